/*
 * Imports the lines of a delimited text file as items of a material type, and adds or deletes the
 * types and construction materials around them. An import checks the whole file, then fills item
 * slots in memory, opening a further type whenever one is full. Only after the last line are the
 * names file and, if types were added, the type list rewritten and swapped in together. The
 * caller's lists serve as the state of the masters: they are changed to match what was written and
 * put back when an addition fails.
 */
#include "gaibuimport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "gaibucommon.h"
#include "stdmstinstall.h"
#include "tirnel3/fields.h"
#include "tirnel3/format.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

// The row number is the item index of job.assign, and LineImporter::Fill relies on the order: 0-2
// texts, 3-5 sale prices, 6-8 cost prices, 9-12 and 13 labor rates. The bounds 1e8 and 100 are
// exclusive; the texts have 0 because they are not range-checked.
const ImportItemInfo kImportItemInfo[kImportItems] = {
    {500, 1042, "名称", "", 0},          {501, 110, "規格", "", 0},           {502, 111, "単位", "", 0},
    {503, 1043, "単価1", "売価1", 1e8},  {504, 113, "単価2", "売価2", 1e8},  {505, 114, "単価3", "売価3", 1e8},
    {506, 115, "原価1", "原価1", 1e8},   {507, 116, "原価2", "原価2", 1e8},  {508, 117, "原価3", "原価3", 1e8},
    {509, 118, "歩掛1-1", "歩掛1-1", 100}, {510, 119, "歩掛1-2", "歩掛1-2", 100}, {511, 120, "歩掛1-3", "歩掛1-3", 100},
    {512, 121, "歩掛1-4", "歩掛1-4", 100}, {513, 122, "歩掛2", "歩掛2", 100},
};

namespace {
}  // namespace

// Blank lines are kept, so positions agree with the line numbers shown to the user. A last line
// without a line end counts too, and an empty file gives no lines.
std::vector<std::string> ImportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Gives 0 when the file cannot be read, -1 when its first line is malformed and 1 otherwise; an
// empty file gives 1 with no columns.
int ReadImportFirstLine(const std::string& path, char separator, std::vector<std::string>* columns) {
  columns->clear();
  FILE* f = plat::fopen(path.c_str(), "rb");
  if (!f) return 0;
  // The longest line the import takes, its line end, and one byte to tell a longer one.
  char buf[kImportLineMax + 3];
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return 0;
  std::string bytes(buf, n);
  const size_t end = bytes.find('\n');
  if (end != std::string::npos) bytes.resize(end + 1);
  const std::vector<std::string> lines = ImportLines(bytes);
  if (lines.empty()) return 1;
  // A first line that fills the buffer without an LF is still at least kImportLineMax + 2 bytes
  // long after losing a CR, so it is refused here as too long.
  if (FirstBadImportLine({lines[0]}, separator) != 0) return -1;
  *columns = tirnel3::SplitFields(lines[0], separator, kImportColumns);
  // Column 0 stays as it was read; the others are converted in a terminated buffer, because
  // BaiToHan works on a C string in place.
  for (size_t i = 1; i < columns->size(); ++i) {
    std::vector<char> b((*columns)[i].begin(), (*columns)[i].end());
    b.push_back(0);
    BaiToHan(b.data());
    (*columns)[i] = b.data();
  }
  return 1;
}

int FirstBadImportLine(const std::vector<std::string>& lines, char separator) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // A NUL inside a line would end the text early once it passes through the C string functions
    // further on.
    bool bad = l.size() > (size_t)kImportLineMax || l.find('\0') != std::string::npos;
    // Walk the fields as the splitter does: a quoted field must close.
    bool fieldStart = true, quoted = false;
    for (size_t p = 0; p < l.size() && !bad; ++p) {
      const unsigned char c = (unsigned char)l[p];
      if (IsDBCSLeadByte(c)) {
        // A lead byte needs its second byte within the line. Both are skipped together, so the
        // second is not taken for a separator or quote.
        if (p + 1 >= l.size()) bad = true;
        ++p;
        fieldStart = false;
        continue;
      }
      if (quoted) {
        if (c == '"') quoted = false;
      } else if (c == (unsigned char)separator) {
        fieldStart = true;
        // A quote opens a quoted field only at the start of the field: ab"c is accepted as it
        // stands, while "abc without a closing quote makes the line bad.
        continue;
      } else if (c == '"' && fieldStart) {
        quoted = true;
      }
      fieldStart = false;
    }
    if (bad || quoted) return (int)i + 1;
  }
  return 0;
}

// Blanks are removed after the cut, since the cut itself can leave some at the end. The result has
// at most n bytes, and callers copy it with its NUL, so the target needs n + 1.
std::string ImportCut(const std::string& text, size_t n) {
  std::string s = plat::SjisCut(text, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// For 1, 2 and 4 in use the result is 3. Numbers outside 1 to limit are ignored, which lets empty
// slots with item number 0 be passed in; 0 comes back when all are taken.
int SmallestFreeNumber(const std::vector<int>& used, int limit) {
  std::vector<bool> taken((size_t)limit + 1, false);
  for (int u : used)
    if (u >= 1 && u <= limit) taken[(size_t)u] = true;
  for (int i = 1; i <= limit; ++i)
    if (!taken[(size_t)i]) return i;
  return 0;
}

namespace {

void Box(HWND owner, const std::string& text, const char* caption, UINT type = MB_OK) {
  MessageBox(owner, text.c_str(), caption, type);
}

// The slot after the last slot with an item number.
int NextSlot(const std::vector<ZaiItemRec>& slots) {
  // Gaps are not reused: with items in slots 0 and 5 the result is 6. An empty list gives 0, a
  // used last slot gives the size of the list.
  int r = 0;
  for (int i = 0; i < (int)slots.size(); ++i)
    if (slots[(size_t)i].itemNo != 0) r = i + 1;
  return r;
}


// A line with its line end as the master files hold it ("" stays "").
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// The lines of a master file without those drop() says go, then tail; "" for a missing file.
bool Rewritten(const std::string& path, const std::function<bool(const std::string&)>& drop, const std::string& tail,
               std::string* out) {
  std::string old;
  // A missing file is a normal start, but one that exists and cannot be read must stop the write;
  // otherwise the new file would hold only tail and lose the old lines.
  if (plat::FileExists(path) && !plat::ReadWholeFile(path, old)) return false;
  out->clear();
  out->reserve(old.size() + tail.size());
  size_t at = 0;
  while (at < old.size()) {
    size_t end = old.find('\n', at);
    end = end == std::string::npos ? old.size() : end + 1;
    const std::string line = old.substr(at, end - at);
    if (!drop(line)) *out += line;
    at = end;
  }
  *out += tail;
  return true;
}

int Column(const std::string& line, size_t at, size_t width) {
  // A line too short for the column reads as 0.
  return line.size() > at ? crt_atoi(line.substr(at, width).c_str()) : 0;
}

// The names file of the group with the lines of the written types replaced by names, and,
// when types were added, zairyou2.mst with the group's types replaced by kinds: swapped
// in together or not at all.
bool WriteImport(const GaibuImportJob& job, const ZaiGroupRec& group, const std::vector<int>& kindCodes,
                 const std::string& names, const std::vector<ZaiKindRec>* kinds, std::string* whyNot) {
  const std::string folder = (const char*)GetMstDrv(job.trade, job.kind);
  char file[32];
  std::snprintf(file, sizeof file, "zai%03d-3.mst", (int)group.fileNo);
  std::string namesFile, kindsFile;
  const std::set<int> codes(kindCodes.begin(), kindCodes.end());
  // Lines of the same file that belong to another group or to a type not filled by this import are
  // kept unchanged.
  if (!Rewritten(folder + file,
                 [&](const std::string& l) { return Column(l, 15, 4) == group.groupCode && codes.count(Column(l, 19, 4)); },
                 names, &namesFile))
    return false;
  if (kinds) {
    std::string tail;
    for (const ZaiKindRec& k : *kinds) {
      char out[160] = {};
      // The formatter takes a pointer it could write through, so it gets a copy and the caller's
      // list stays as it is.
      ZaiKindRec rec = k;
      tail += Crlf(FormatMst2(out, &rec, group.groupCode));
    }
    if (!Rewritten(folder + "zairyou2.mst", [&](const std::string& l) { return Column(l, 0, 4) == group.groupCode; },
                   tail, &kindsFile))
      return false;
  }
  // Both new texts are complete in memory by now, so an unreadable old file ends the function
  // before any staging starts.
  plat::StagedReplace swap(plat::StagingFolderFor(folder));
  // Reads errno when it is called, so it has to follow the failed step directly, with errno zeroed
  // before that step.
  auto failed = [&](const std::string& path) {
    *whyNot = GaibuWhyNot(swap, path, errno);
    return false;
  };
  errno = 0;
  if (!swap.Begin()) return failed(swap.StagingFolder());
  const std::string stagedNames = swap.Stage(folder + file);
  errno = 0;
  if (stagedNames.empty() || !plat::WriteWholeFile(stagedNames, namesFile)) return failed(stagedNames);
  if (kinds) {
    const std::string stagedKinds = swap.Stage(folder + "zairyou2.mst");
    errno = 0;
    if (stagedKinds.empty() || !plat::WriteWholeFile(stagedKinds, kindsFile)) return failed(stagedKinds);
  }
  errno = 0;
  // The one point where the masters change: names and types come in by the same commit, so no item
  // can refer to a type missing from the list.
  return swap.Commit() || failed(folder);
}

// One object serves a whole import, which makes the limit on range messages count over all lines.
// It keeps a reference to the job, which must outlive it.
class LineImporter {
 public:
  LineImporter(HWND owner, const GaibuImportJob& job) : owner_(owner), job_(job) {}

  void Fill(const std::string& line, ZaiItemRec* rec, int itemNo) {
    const std::vector<std::string> f = tirnel3::SplitFields(line, job_.separator, kImportColumns);
    auto text = [&](int item) {
      const int c = job_.assign[item];
      // An item without a column, or a line with too few, gives an empty text, which becomes 0 for
      // the numbers.
      return c >= 0 && c < (int)f.size() ? f[(size_t)c] : std::string();
    };
    *rec = ZaiItemRec{};
    rec->itemNo = itemNo;
    rec->classLetter = ' ';
    rec->linkLetter = ' ';
    auto put = [&](char* field, int item, size_t n, bool half) {
      std::string s = text(item);
      // Converted before the cut: half-width text can be shorter, so more of it fits into the
      // field.
      if (half) {
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back(0);
        BaiToHan(buf.data());
        s = buf.data();
      }
      s = ImportCut(s, n);
      std::memcpy(field, s.c_str(), s.size() + 1);
    };
    put(rec->name, 0, 60, job_.halfWidth);
    put(rec->spec, 1, 60, job_.halfWidth);
    put(rec->unit, 2, 8, false);
    double v[kImportItems] = {};
    // Name and spec must be in the record by now, because CheckRange shows them in its message.
    for (int i = 3; i < kImportItems; ++i) v[i] = CheckRange(rec->name, rec->spec, i, crt_atof(text(i).c_str()));
    for (int i = 0; i < 3; ++i) {
      rec->salePrices[i] = v[3 + i];
      rec->costPrices[i] = v[6 + i];
    }
    for (int i = 0; i < 4; ++i) rec->laborRates1[i] = (float)v[9 + i];
    rec->laborRate2 = (float)v[13];
  }

  double CheckRange(const char* name, const char* spec, int item, double v) {
    const ImportItemInfo& info = kImportItemInfo[item];
    // Written so that a value that is no number fails as well. A labor rate of 99.9 passes; 100
    // and -1 are both replaced by 0.
    if (v >= 0 && v < info.high) return v;
    // After 20 boxes only the message stops; values out of range still become 0.
    if (messages_ < 20) {
      Box(owner_,
          std::string(name) + ":" + spec + "の" + info.rangeName +
              "で,読み込み値が上限を超えています。\n(本ﾒｯｾｰｼﾞが２０回以上でると以降はこのﾒｯｾｰｼﾞを表示しません。)",
          "外部読込");
      ++messages_;
    }
    return 0;
  }

 private:
  HWND owner_;
  const GaibuImportJob& job_;
  int messages_ = 0;
};

}  // namespace

// kinds is changed only after a successful write, so any early return leaves the caller's list
// matching the masters. ranToEnd is set also for an empty file, where nothing is written.
GaibuImportResult ImportGaibuFile(HWND owner, const GaibuImportJob& job, const ZaiGroupRec& group,
                                  std::vector<ZaiKindRec>& kinds, int kindIndex) {
  GaibuImportResult res;
  std::string bytes;
  if (kindIndex < 0 || kindIndex >= (int)kinds.size()) return res;
  if (!plat::FileExists(job.file) || plat::IsDirectory(job.file) || !plat::ReadWholeFile(job.file, bytes)) {
    Box(owner, "[" + job.file + "]ファイルが開けません。", "取り込み");
    return res;
  }
  const std::vector<std::string> lines = ImportLines(bytes);
  // The whole file is checked before the first line is used, so one bad line refuses the import
  // with nothing changed.
  if (const int bad = FirstBadImportLine(lines, job.separator)) {
    Box(owner, std::to_string(bad) + "行目が正しくありません。", "取り込み");
    return res;
  }
  std::vector<ZaiItemRec> slots(kZaiItemMax);
  const int fileNo = group.fileNo, groupCode = group.groupCode;
  int k = kindIndex;
  if (GetZaiMst3(slots.data(), fileNo, groupCode, kinds[(size_t)k].kindCode, nullptr, job.trade, job.kind) < 0)
    slots.assign(kZaiItemMax, ZaiItemRec{});
  // Room for the overflow types the file needs, before anything is written.
  int next = NextSlot(slots), overflow = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (next == kZaiItemMax) {
      ++overflow;
      next = 0;
    }
    ++next;
  }
  if ((int)kinds.size() + overflow > kZaiKindMax) {
    Box(owner, "材料種類が150件を超えるため取り込めません。", "取り込み");
    return res;
  }
  LineImporter importer(owner, job);
  // Taken from the starting type before k moves on, so later names count up as その1, その2 instead of
  // growing from one another.
  const std::string base = kinds[(size_t)k].name;
  if (lines.empty()) {
    res.ranToEnd = true;
    return res;
  }
  // Every filled type in memory first; the masters are written once at the end.
  struct Filled {
    int kindCode;
    std::vector<ZaiItemRec> slots;
    int count;
  };
  std::vector<Filled> filled;
  std::vector<ZaiKindRec> newKinds = kinds;
  int n = 0, r = -1;
  for (const std::string& line : lines) {
    r = NextSlot(slots);
    if (r == kZaiItemMax) {
      // A starting type that was already full passes here too, and its lines are written again
      // from the loaded slots.
      filled.push_back({newKinds[(size_t)k].kindCode, slots, kZaiItemMax});
      ++n;
      std::vector<int> codes;
      for (const ZaiKindRec& kr : newKinds) codes.push_back(int{kr.kindCode});   // copied out of the packed record
      ZaiKindRec add{};
      // Cannot give 0: the check above has made sure that the list stays within kZaiKindMax even
      // with all added types.
      add.kindCode = SmallestFreeNumber(codes, kZaiKindMax);
      const std::string name = ImportCut(base + " その" + std::to_string(n), 60);
      std::memcpy(add.name, name.c_str(), name.size() + 1);
      newKinds.push_back(add);
      k = (int)newKinds.size() - 1;
      slots.assign(kZaiItemMax, ZaiItemRec{});
      r = 0;
    }
    std::vector<int> used;
    used.reserve(slots.size());
    for (const ZaiItemRec& s : slots) used.push_back(int{s.itemNo});
    // Slot and item number are chosen separately: the record goes behind the last used slot, while
    // its number may fill a gap, such as 3 when 1, 2 and 4 are in use.
    importer.Fill(line, &slots[(size_t)r], SmallestFreeNumber(used, kZaiItemMax));
    ++res.linesImported;
  }
  // The last type is still only in slots when the loop ends. r is the slot filled last, hence the
  // count r + 1.
  filled.push_back({newKinds[(size_t)k].kindCode, slots, r + 1});
  std::vector<std::pair<int, const ZaiItemRec*>> written;
  std::vector<int> codes;
  for (const Filled& f : filled) codes.push_back(f.kindCode);
  std::string names;
  for (const Filled& f : filled)
    for (int i = 0; i < f.count; ++i) {
      char out[400] = {};
      ZaiItemRec rec = f.slots[(size_t)i];
      names += Crlf(FormatMst3(out, &rec, groupCode, f.kindCode));
    }
  std::string whyNot;
  // The type list is passed only when it grew; otherwise zairyou2.mst is not touched.
  if (!WriteImport(job, group, codes, names, newKinds.size() != kinds.size() ? &newKinds : nullptr, &whyNot)) {
    Box(owner, GaibuWriteFailedText(whyNot), "ｴﾗｰ");
    return res;
  }
  kinds = newKinds;
  res.written = true;
  res.typesWritten = codes;
  res.ranToEnd = true;
  return res;
}

// Gives the index of the new type, -1 when the list is full and -2 when the write failed.
int AddImportKind(std::vector<ZaiKindRec>& kinds, const ZaiGroupRec& group, const std::string& name, int trade,
                  int kind, std::string* whyNot) {
  if ((int)kinds.size() >= kZaiKindMax) return -1;
  std::vector<int> codes;
  for (const ZaiKindRec& k : kinds) codes.push_back(int{k.kindCode});
  ZaiKindRec rec{};
  rec.kindCode = SmallestFreeNumber(codes, kZaiKindMax);
  const std::string cut = ImportCut(name, 60);
  std::memcpy(rec.name, cut.c_str(), cut.size() + 1);
  kinds.push_back(rec);
  // The writer takes the whole list, so the new type is appended first and removed again if the
  // write fails.
  if (!UpdateZaiMst2_1(kinds.data(), group.groupCode, (int)kinds.size(), trade, kind)) {
    // The master writers keep only their last failure, so it is fetched before another of them can
    // run.
    if (whyNot) *whyNot = GaibuWhyNotOfMasterWriter();
    kinds.pop_back();
    return -2;
  }
  return (int)kinds.size() - 1;
}

int AddImportGroup(std::vector<ZaiGroupRec>& groups, const std::string& name, int trade, int kind,
                   std::string* whyNot) {
  if ((int)groups.size() >= kZaiGroupMax) return -1;
  // Codes and file numbers are searched separately and can differ: with codes 1 and 2 on files 1
  // and 3, the new group gets code 3 and file 2.
  std::vector<int> codes, files;
  for (const ZaiGroupRec& g : groups) {
    codes.push_back(int{g.groupCode});   // the records are packed: fields are copied out
    files.push_back(int{g.fileNo});
  }
  ZaiGroupRec rec{};
  rec.groupCode = SmallestFreeNumber(codes, kZaiGroupMax);
  // Its own names file: a number no construction material of the list uses.
  rec.fileNo = (int16_t)SmallestFreeNumber(files, kZaiGroupMax);
  const std::string cut = ImportCut(name, 60);
  std::memcpy(rec.name, cut.c_str(), cut.size() + 1);
  groups.push_back(rec);
  // The first construction material of an outside master that has no folder yet.
  plat::MakeDirs((const char*)GetMstDrv(trade, kind));
  if (!UpdateZaiMst1(groups.data(), (int)groups.size(), trade, kind)) {
    if (whyNot) *whyNot = GaibuWhyNotOfMasterWriter();
    groups.pop_back();
    return -2;
  }
  return (int)groups.size() - 1;
}

bool DeleteImportGroup(std::vector<ZaiGroupRec>& groups, int index, int trade, int kind, std::string* whyNot) {
  if (index < 0 || index >= (int)groups.size()) return false;
  const auto failed = [&] {
    // Keeps the first reason: when both later steps fail, the box tells about the earlier one.
    // This needs *whyNot emptied at the start.
    if (whyNot && whyNot->empty()) *whyNot = GaibuWhyNotOfMasterWriter();
    return false;
  };
  if (whyNot) whyNot->clear();
  const ZaiGroupRec g = groups[(size_t)index];
  std::vector<ZaiGroupRec> rest = groups;
  rest.erase(rest.begin() + index);
  ZaiGroupRec none{};
  // The writer gets a valid pointer even when the last group goes; the count of 0 says that none
  // is unused by mistake.
  if (!UpdateZaiMst1(rest.empty() ? &none : rest.data(), (int)rest.size(), trade, kind)) return failed();
  // From here the group counts as deleted. If a later step fails, the function returns false
  // although the list has already lost the entry.
  groups = rest;
  // A file number still used by a remaining group means that the names file may hold its items
  // too, so the deletion below takes another path.
  const bool shared = std::any_of(rest.begin(), rest.end(), [&](const ZaiGroupRec& o) { return o.fileNo == g.fileNo; });
  // A failure here does not stop the names from being deleted; the result is true only when both
  // steps worked.
  const bool kindsGone = DelZaiMst2_1(g.groupCode, trade, kind) || failed();
  const bool namesGone = (shared ? DelZaiMst3Group(g.fileNo, g.groupCode, trade, kind)
                                 : DelZaiMst3_1(g.fileNo, g.groupCode, -1, trade, kind)) ||
                         failed();
  return kindsGone && namesGone;
}
