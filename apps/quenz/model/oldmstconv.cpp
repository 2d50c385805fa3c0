/*
 * Converts the material, expense and small master files of an old installation into the current
 * ones for one trade. ConvertOldTrade drives it: Begin opens a staged replacement, the converters
 * and copiers put their results into staged files, and Commit swaps them in together. Material
 * lines run from LineReader through an OldMstLibrary reader into StagedWriter. All steps share one
 * OldMstConversion, which keeps the first error message; a step that gives false ends the run, and
 * that message is shown to the user.
 */
#include "oldmstconv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "oldmst/oldmstline.h"
#include "plat/library.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "stdmstinstall.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

namespace {

// The names files "zai" + three digits + "-3.mst" (split so that no trigraph forms).
const char* const kNamesFiles = "zai??" "?-3.mst";
const char* const kTradeNames[] = {"電気", "水道", "設備", "建築"};
// Any trade outside 1..4 becomes 1, which also keeps the index t - 1 into kTradeNames valid.
int TradeOrOne(int t) { return t >= 1 && t <= 4 ? t : 1; }

// ByTrade takes the default branch and so reads with V500.
OldMstReader ReaderOf(OldMstEntry entry) {
  switch (entry) {
    case OldMstEntry::ByTrade2: return OldMstReader::V400;
    case OldMstEntry::ByNumber: return OldMstReader::V300;
    default: return OldMstReader::V500;
  }
}

bool LoadReader(OldMstConversion& c, const char* name, OldMstLibrary* r) {
  if (!r->Load(name)) return c.Fail("材料変換ﾌﾟﾛｸﾞﾗﾑ[" + std::string(OldMstReaderName(c.entry())) + "]がありません。");
  return true;
}

// Lines of a source file, each without its line end (CR LF or LF); a line longer than
// 999 bytes is read in pieces of 999 as the old readers take them.
class LineReader {
 public:
  // A folder under the name is no source: it is not read as a file.
  explicit LineReader(const std::string& path) {
    ok_ = plat::ReadWholeFile(path, bytes_);
    // Text-mode reading ends at Ctrl-Z.
    const size_t z = bytes_.find('\x1a');
    if (z != std::string::npos) bytes_.resize(z);
  }
  bool ok() const { return ok_; }
  // A line of 2500 bytes comes out as pieces of 999, 999 and 502 bytes; only the last step moves
  // past the line feed. number() counts these pieces, so after an overlong line it runs ahead of
  // the line numbers an editor would show.
  bool Next(std::string* line) {
    if (!ok_ || at_ >= bytes_.size()) return false;
    size_t end = bytes_.find('\n', at_);
    const size_t stop = end == std::string::npos ? bytes_.size() : end;
    size_t len = stop - at_;
    if (len > 999) {
      line->assign(bytes_, at_, 999);
      at_ += 999;
    } else {
      line->assign(bytes_, at_, len);
      at_ = end == std::string::npos ? bytes_.size() : end + 1;
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string bytes_;
  size_t at_ = 0;
  bool ok_ = false;
  int number_ = 0;
};

// The converted lines of one file, written into its staged target in one piece (CR LF
// line ends, as a text-mode write gives them). The staged files are flushed to the disk
// together before the swap.
class StagedWriter {
 public:
  explicit StagedWriter(const std::string& staged) : path_(staged) {}
  // The text is only gathered here; the file is not touched before Close. False means that no
  // staged path was given, so a failed Stage shows at the first line put.
  bool Put(const char* line) {
    for (const char* p = line; *p; ++p) {
      if (*p == '\n') text_ += '\r';
      text_ += *p;
    }
    return !path_.empty();
  }
  bool Close() {
    if (path_.empty()) return false;
    // Binary mode, because Put has already turned each LF into CR LF and text mode would add a
    // second CR.
    FILE* f = plat::fopen(path_.c_str(), "wb");
    if (!f) return false;
    // With nothing put, an empty file is still created; ConvKeihiMst relies on this.
    const bool wrote = text_.empty() || std::fwrite(text_.data(), 1, text_.size(), f) == text_.size();
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    // fclose stands first in the condition so that the file is closed even when writing or
    // flushing failed.
    return (std::fclose(f) == 0) && wrote && flushed;
  }

 private:
  std::string path_, text_;
};

std::string LineRefusal(const std::string& path, int line) {
  return "[" + path + "]の" + std::to_string(line) + "行目を変換できません。";
}

// Converts every line of source into the staged target through convert, which gives the
// current line or "" when the old one cannot become one.
template <class Convert>
bool ConvertFile(OldMstConversion& c, const std::string& target, const std::string& source, Convert convert) {
  LineReader in(source);
  if (!in.ok()) return c.Fail("変換元の材料ﾏｽﾀ[" + source + "]がありません。");
  StagedWriter out(c.Stage(target));
  std::string line;
  while (in.Next(&line)) {
    // Empty lines are dropped from the result, but the reader has counted them, so the number in a
    // refusal still fits the source.
    if (line.empty()) continue;
    const std::string converted = convert(line);
    // One line that cannot be converted fails the whole file and with it the conversion; lines are
    // not skipped silently.
    if (converted.empty()) return c.Fail(LineRefusal(source, in.number()));
    if (!out.Put(converted.c_str())) return c.Fail("変換に失敗しました。");
  }
  if (!out.Close()) return c.Fail("変換に失敗しました。");
  return true;
}

// A missing source counts as success and stages nothing, since an old installation need not have
// each of these files.
bool CopyIfThere(OldMstConversion& c, const std::string& target, const std::string& source) {
  if (plat::FileSize(source) < 0) return true;  // none there, or a folder
  const std::string staged = c.Stage(target);
  if (staged.empty() || !CopyFile(source.c_str(), staged.c_str(), FALSE)) return c.Fail("変換に失敗しました。");
  return true;
}

}  // namespace

const char* OldMstReaderName(OldMstEntry entry) { return OldMstReaderFile(ReaderOf(entry)); }

OldMstConversion::OldMstConversion(OldMstEntry entry, int trade) : entry_(entry), trade_(TradeOrOne(trade)) {}
OldMstConversion::~OldMstConversion() = default;

// Has to run before any converter: until swap_ exists, Stage gives an empty path and the writers
// and copiers fail on it.
bool OldMstConversion::Begin() {
  swap_ = std::make_unique<plat::StagedReplace>(plat::StagingFolderFor((const char*)GetMstDrv(trade_, -1)));
  return swap_->Begin() || Fail("変換に失敗しました。");
}

bool OldMstConversion::Commit() {
  if (Failed() || !swap_) return false;
  // The staged files are flushed to the disk before the swap, so that a power loss after it does
  // not leave replaced masters whose contents were never written.
  if (!plat::SyncFileSystemOf(swap_->StagingFolder()) || !swap_->Commit()) return Fail("変換に失敗しました。");
  return true;
}

// Keeps the first message, which names the cause, when later steps fail as a consequence. It
// returns false so that a caller can fail and return in one statement.
bool OldMstConversion::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

std::string OldMstConversion::Stage(const std::string& target) { return swap_ ? swap_->Stage(target) : ""; }
void OldMstConversion::Clear(const std::string& target) {
  if (swap_) swap_->Clear(target);
}

bool ConvZaiMst1(OldMstConversion& c, const std::string& target, const std::string& source) {
  OldMstLibrary r(ReaderOf(c.entry()));
  if (!LoadReader(c, "SetMst1Data", &r)) return false;
  return ConvertFile(c, target + "zairyou1.mst", source + "zairyou1.mst",
                     [&](const std::string& line) { return r.GroupLine(line); });
}

bool ConvZaiMst2(OldMstConversion& c, const std::string& target, const std::string& source) {
  OldMstLibrary r(ReaderOf(c.entry()));
  if (!LoadReader(c, "SetMst2Data", &r)) return false;
  return ConvertFile(c, target + "zairyou2.mst", source + "zairyou2.mst",
                     [&](const std::string& line) { return r.KindLine(line); });
}

bool ConvZaiMst3(OldMstConversion& c, const std::string& target, const std::string& source) {
  OldMstLibrary r(ReaderOf(c.entry()));
  if (!LoadReader(c, "SetMst3Data", &r)) return false;
  const std::vector<plat::FileInfo> sources = plat::ListFiles(source + kNamesFiles);
  // Names are compared in folded form, so a target file that differs from its source only in ASCII
  // case is not cleared.
  std::set<std::string> names;
  for (const plat::FileInfo& f : sources)
    if (!f.isDir) names.insert(plat::SjisFoldAscii(f.name));
  // Names files of the target that the source lacks are gone afterwards.
  for (const plat::FileInfo& f : plat::ListFiles(target + kNamesFiles))
    if (!f.isDir && !names.count(plat::SjisFoldAscii(f.name))) c.Clear(target + f.name);
  for (const plat::FileInfo& f : sources) {
    if (f.isDir) continue;
    const bool ok = ConvertFile(c, target + f.name, source + f.name, [&](const std::string& line) {
      return r.ItemLine(line, OldLetters::FlagAndBlank);
    });
    if (!ok) return false;
  }
  return true;
}

bool CopyKoujiMst(OldMstConversion& c, const std::string& target, const std::string& source) {
  return CopyIfThere(c, target + "kouji1.mst", source + "kouji1.mst") &&
         CopyIfThere(c, target + "kouji2.mst", source + "kouji2.mst");
}
// Here the old side has a single construction-item file, so both current lists start with the same
// contents.
bool CopyKoujiMstFromOne(OldMstConversion& c, const std::string& target, const std::string& source) {
  return CopyIfThere(c, target + "kouji1.mst", source + "kouji.mst") &&
         CopyIfThere(c, target + "kouji2.mst", source + "kouji.mst");
}
bool CopyTanniMst(OldMstConversion& c, const std::string& t, const std::string& s) {
  return CopyIfThere(c, t + "tanni.mst", s + "tanni.mst");
}
bool CopyBikouMst(OldMstConversion& c, const std::string& t, const std::string& s) {
  return CopyIfThere(c, t + "bikou.mst", s + "bikou.mst");
}
bool CopyHokyuMst(OldMstConversion& c, const std::string& t, const std::string& s) {
  return CopyIfThere(c, t + "hokyu.mst", s + "hokyu.mst");
}
bool CopyKeihiMst(OldMstConversion& c, const std::string& t, const std::string& s) {
  return CopyIfThere(c, t + "keihi.mst", s + "keihi.mst");
}

// The first two commas separate the fields and the amount takes all the rest. A further comma
// therefore ends up in the amount, where ConvKeihiLine refuses it as no whole number. On false the
// three outputs are left unchanged.
bool SplitKeihiLine(const std::string& line, std::string* code, std::string* name, std::string* amount) {
  const size_t a = line.find(',');
  if (a == std::string::npos) return false;
  const size_t b = line.find(',', a + 1);
  if (b == std::string::npos) return false;
  *code = line.substr(0, a);
  *name = line.substr(a + 1, b - a - 1);
  *amount = line.substr(b + 1);
  return true;
}

namespace {
// A whole number text (blanks around, an optional sign); false for anything else or one
// that does not fit 64 bits.
bool WholeNumber(const std::string& text, long long* value) {
  const char* s = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it, so an old ERANGE would make a good
  // number fail.
  errno = 0;
  *value = std::strtoll(s, &end, 10);
  // end stays at s when there are no digits, so an empty or blank field is refused rather than
  // read as 0.
  if (end == s || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\r') ++end;
  return *end == 0 && std::strspn(s, " ") < text.size();
}
}  // namespace

// Codes 0..8 become 1..9 and six fixed fields are added: "2,運搬費,5000" gives
// "3,運搬費,5000,1,0,0,0,0,0" and a line feed. The amount is printed anew from its value, so blanks
// and leading zeros around it disappear. The empty result for a bad line is what ConvertFile takes
// as a refusal.
std::string ConvKeihiLine(const std::string& line) {
  std::string code, name, amount;
  if (!SplitKeihiLine(line, &code, &name, &amount)) return "";
  long long c = 0, a = 0;
  if (!WholeNumber(code, &c) || c < 0 || c > 8 || !WholeNumber(amount, &a)) return "";
  // A 64-bit amount has at most 20 characters; with the 14 fixed ones and the terminator, tail
  // needs 35 of its 48 bytes. The name is joined as a string and so has no length limit here.
  char head[32], tail[48];
  std::snprintf(head, sizeof head, "%d,", (int)c + 1);
  std::snprintf(tail, sizeof tail, ",%lld,1,0,0,0,0,0\n", a);
  return head + name + tail;
}

bool ConvKeihiMst(OldMstConversion& c, const std::string& target, const std::string& source) {
  if (!plat::FileExists(source + "keihi.mst")) {
    // The old installation has no expenses: the trade has none afterwards.
    StagedWriter out(c.Stage(target + "keihi.mst"));
    return out.Close() || c.Fail("変換に失敗しました。");
  }
  return ConvertFile(c, target + "keihi.mst", source + "keihi.mst", ConvKeihiLine);
}

// folder is joined as it stands and must end with its separator. Trade 2 with sub 1 gives
// "Master\水道\1\" below it, while ByNumber gives "Master\2\" and ignores sub.
std::string OldMaterialFolder(OldMstEntry entry, const std::string& folder, int trade, int sub) {
  const int t = TradeOrOne(trade);
  if (entry == OldMstEntry::ByNumber) return folder + "Master\\" + std::to_string(t) + "\\";
  return folder + "Master\\" + kTradeNames[t - 1] + "\\" + std::to_string(sub) + "\\";
}

std::string OldOtherFolder(OldMstEntry entry, const std::string& folder, int trade) {
  const int t = TradeOrOne(trade);
  if (entry == OldMstEntry::ByNumber) return folder + "Master\\" + std::to_string(t) + "\\";
  return folder + "Master\\" + kTradeNames[t - 1] + "\\";
}

bool ConvertOldTrade(HWND owner, OldMstEntry entry, const std::string& folder, int trade) {
  const int t = TradeOrOne(trade);
  OldMstConversion c(entry, t);
  const std::string user = (const char*)GetMstDrv(t, 0), standard = (const char*)GetMstDrv(t, 1),
                    other = (const char*)GetMstDrv(t, -1);
  const std::string mat1 = OldMaterialFolder(entry, folder, t, 1), from = OldOtherFolder(entry, folder, t);
  // The && chain stops at the first converter that fails, so the later ones do not run and the
  // message kept is that of the failing file.
  auto materials = [&](const std::string& to, const std::string& src) {
    return ConvZaiMst1(c, to, src) && ConvZaiMst2(c, to, src) && ConvZaiMst3(c, to, src);
  };
  bool ok = c.Begin();
  if (ok && folder.find('"') != std::string::npos) ok = c.Fail("変換元の材料ﾏｽﾀ[" + folder + "]がありません。");
  if (ok) {
    switch (entry) {
      case OldMstEntry::ByTrade:
      case OldMstEntry::ByTrade2:
        ok = materials(user, mat1);
        // ByTrade2 has a second material folder, sub 2, which goes to the standard master; the
        // other entries leave that master alone.
        if (ok && entry == OldMstEntry::ByTrade2) ok = materials(standard, OldMaterialFolder(entry, folder, t, 2));
        ok = ok && CopyKoujiMst(c, other, from) && CopyKeihiMst(c, other, from) && CopyBikouMst(c, other, from) &&
             CopyHokyuMst(c, other, from) && CopyTanniMst(c, other, from);
        break;
      case OldMstEntry::ByNumber:
        // The numbered layout differs in three ways: one file feeds both construction-item lists,
        // the expenses are converted line by line instead of copied, and hokyu.mst is not taken
        // over. Its materials lie in the same folder as the other masters, so mat1 equals from.
        ok = CopyKoujiMstFromOne(c, other, from) && ConvKeihiMst(c, other, from) && CopyBikouMst(c, other, from) &&
             CopyTanniMst(c, other, from) && materials(user, mat1);
        break;
    }
  }
  // The swap is tried only after all steps gave true; otherwise c is destroyed without a Commit.
  if (ok) ok = c.Commit();
  if (!ok) {
    MessageBox(owner, c.Error().c_str(), "材料変換", MB_OK);
    return false;
  }
  return true;
}
