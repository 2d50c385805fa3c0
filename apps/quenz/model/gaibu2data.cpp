/*
 * Turns a comma-separated price file and two class lists into fixed-column text files in one
 * folder, then serves those to the reader in pages or writes them out as masters. ConvertCsvFile
 * produces 積算資料.TXT; MakeChuukanFiles joins it with CLASS.TXT and CLASS2.TXT into a class list, a
 * type list and one item file per class. The Load functions and WriteGaibu2Masters work from those
 * intermediates alone, so MakeChuukanFiles has to succeed first. The stages are tied together by
 * column offsets, so a field moved in a writer must move in its readers too.
 */
#include "gaibu2data.h"

#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/fields.h"
#include "tirnel3/master.h"

namespace {

const char kCaption[] = "積算資料読み込みｴﾗｰ";
const char kWorkFile[] = "積算資料.TXT";
const char kClassFile[] = "積算資料1.txt";
const char kTypeFile[] = "積算資料2.txt";

// Field widths of 積算資料.TXT: the price file's fields 3-7 and 16-19.
const size_t kWidths[] = {12, 48, 48, 8, 11};

// One checked line of CLASS2.TXT.
struct TypeLine {
  long classCode = 0, subCode = 0;
  std::string typeCode;  // 10 columns
  std::string name;      // 80 columns
};

// Joins both codes into one map key. The factor leaves seven digits for subCode, the width in
// which CLASS2.TXT is parsed: 12 and 34 give 120000034.
long PairKey(long classCode, long subCode) { return classCode * 10000000L + subCode; }

}  // namespace

CGaibu2Bunrui::CGaibu2Bunrui() = default;
CGaibu2Bunrui::~CGaibu2Bunrui() = default;

// The combined code as ten columns, left-aligned, with one zero put in front for classes below
// 100. Class 12, sub 34 is 120034 and becomes "0120034" plus three blanks; class 123, sub 34
// becomes "1230034" plus three blanks. The Load functions turn this text back into the number.
std::string CGaibu2Bunrui::CodeText(long classCode, long subCode) {
  const long code = classCode * 10000 + subCode;
  return classCode >= 100 ? crt_format("%-10ld", code) : crt_format("0%-9ld", code);
}

// Puts a zero before codes below 1000000, the same border as class 100 in CodeText: 120034 gives
// "0120034.txt", 1230034 gives "1230034.txt". Writer and readers both take the name from here, so
// they agree on it.
std::string CGaibu2Bunrui::ItemFileName(long code) {
  return code < 1000000 ? crt_format("0%04ld.txt", code) : crt_format("%04ld.txt", code);
}

void CGaibu2Bunrui::Step(const char* text) {
  if (m_progress) m_progress->Text(text);
}

// Without a progress object nothing can be cancelled.
bool CGaibu2Bunrui::Cancelled() { return m_progress && m_progress->Cancelled(); }

// Returns 1 even when single lines were refused; they are counted in m_skipped and reported once
// at the end. Read and write failures clear the folder and return 0.
int CGaibu2Bunrui::ConvertCsvFile(const char* path) {
  m_skipped = 0;
  // The work file comes first: a source that cannot be opened leaves it empty. Lines are
  // read, converted and written one at a time.
  GaibuWorkFile out(m_folder + kWorkFile);
  GaibuLineReader in(path);
  std::string line, record;
  bool tooLong = false, written = true;
  if (in.ok()) in.Next(&line, &tooLong);   // the heading
  while (written && in.ok() && in.Next(&line, &tooLong)) {
    if (line.empty()) continue;
    std::vector<std::string> f = tooLong ? std::vector<std::string>() : tirnel3::SplitFields(line, ',');
    // A short line gets empty fields, so the indexes up to 18 below exist. A line that was too
    // long is not split at all and is refused through tooLong.
    f.resize(20);
    long classCode = 0, subCode = 0;
    // The item files later hold the price in ten columns with one decimal, so a price that does
    // not fit that form is refused here, as is one whose text exceeds the eleven columns of the
    // work file.
    double price = 0;
    // The material-type code is text of the work file's five columns.
    const bool ok = !tooLong && ParseGaibuCode(f[16], 3, &classCode) && ParseGaibuCode(f[17], 4, &subCode) &&
                    f[18].size() <= 5 && f[6].size() <= 11 && ParseGaibuNumber(f[6], &price) &&
                    GaibuFitsFixed(price, 1, 10);
    if (!ok) {
      ++m_skipped;   // the rest of the file is read
      continue;
    }
    // Layout that MakeChuukanFiles reads back: 26 blanks, then the five fields at columns 26, 38,
    // 86, 134 and 142, 76 blanks from 153, one column at 229, class code at 230, sub code at 233,
    // type code at 237. Changing a width or a run of blanks shifts every offset after it.
    record.assign(26, ' ');
    for (int k = 0; k < 5; ++k) AppendGaibuField(&record, f[2 + k], kWidths[k]);
    record.append(76, ' ');
    AppendGaibuField(&record, f[15], 1);
    AppendGaibuField(&record, f[16], 3);
    AppendGaibuField(&record, f[17], 4);
    AppendGaibuField(&record, f[18], 5);
    record.append(46, ' ');
    record += kGaibuEol;
    written = out.Put(record);
  }
  if (!in.ok() || in.failed()) {
    // A source that could not be read whole converts nothing: half a price list is no list.
    out.Close();
    ClearGaibuFolder(m_folder);
    ShowGaibuReadError(kCaption, GaibuFileName(path));
    return 0;
  }
  // Close stands first so that it runs even after a failed Put; otherwise the work file would
  // still be open while the folder is cleared.
  if (!out.Close() || !written) {
    ClearGaibuFolder(m_folder);
    MessageBox(nullptr, (std::string(kWorkFile) + "を書き込めません。").c_str(), kCaption, MB_OK | MB_ICONERROR);
    return 0;
  }
  if (m_skipped > 0)
    MessageBox(nullptr, crt_format("%sの正しくない%d行は読み込んでいません。", GaibuFileName(path).c_str(), m_skipped).c_str(),
               kCaption, MB_OK | MB_ICONWARNING);
  return 1;
}

// Reads and checks the class lists first, then writes the class list, the type list and the item
// files in that order. Errors and cancelling all go through failed, which skips the remaining
// steps, clears the folder and still closes the progress display.
int CGaibu2Bunrui::MakeChuukanFiles() {
  OpenProgress();
  bool failed = false;
  auto fail = [&](const std::string& text, const char* caption, UINT icon) {
    MessageBox(nullptr, text.c_str(), caption, MB_OK | icon);
    failed = true;
  };
  Step("大分類を抜き出しています。");
  m_classes.clear();
  std::vector<std::string> classLines, typeLines, workLines;
  std::vector<TypeLine> types;
  if (!ReadGaibuLines(m_folder + "CLASS.TXT", &classLines)) {
    fail("積算資料ＣＤがありません。", kCaption, MB_ICONERROR);
  } else {
    // Every line is checked before anything is written.
    std::vector<Gaibu2Class> all;
    for (size_t i = 0; i < classLines.size() && !failed; ++i) {
      const std::string& l = classLines[i];
      if (l.empty()) continue;
      long c = 0, s = 0;
      if (l.size() > kGaibuLineMax || !ParseGaibuCode(l.substr(0, 3), 3, &c) ||
          !ParseGaibuCode(GaibuColumn(l, 3, 4), 4, &s)) {
        ShowGaibuLineError(kCaption, "CLASS.TXT", (int)i + 1);
        failed = true;
        break;
      }
      all.push_back({(int)c, (int)s, GaibuField(GaibuColumn(l, 10, std::string::npos), 80)});
    }
    // CLASS2.TXT is optional: when it cannot be read, types stays empty and the type list is
    // written without lines.
    if (!failed && ReadGaibuLines(m_folder + "CLASS2.TXT", &typeLines)) {
      for (size_t i = 0; i < typeLines.size() && !failed; ++i) {
        const std::string& l = typeLines[i];
        if (l.size() > kGaibuLineMax) {
          ShowGaibuLineError(kCaption, "CLASS2.TXT", (int)i + 1);
          failed = true;
        }
        // The first line is a heading and is not parsed, though its length has been checked above.
        // CLASS.TXT has no such exception; its first line counts as a class.
        if (i == 0 || l.empty() || failed) continue;
        TypeLine t;
        if (!ParseGaibuCode(l.substr(0, 3), 3, &t.classCode) || !ParseGaibuCode(GaibuColumn(l, 3, 7), 7, &t.subCode)) {
          ShowGaibuLineError(kCaption, "CLASS2.TXT", (int)i + 1);
          failed = true;
          break;
        }
        t.typeCode = GaibuField(GaibuColumn(l, 10, 10), 10);
        t.name = GaibuField(GaibuColumn(l, 21, std::string::npos), 80);
        types.push_back(std::move(t));
      }
    }
    // The result is not tested: without work lines every class simply gets an empty item file.
    if (!failed) ReadGaibuLines(m_folder + kWorkFile, &workLines);
    if (!failed) {
      bool warned = false;
      for (size_t i = 0; i < all.size(); ++i) {
        // Drops a class only when it repeats its direct neighbour, so a class that returns after
        // another one stays in the list twice. The test precedes the limit, so a repeat of the
        // last accepted class does not raise the warning.
        if (i > 0 && all[i].classCode == all[i - 1].classCode && all[i].subCode == all[i - 1].subCode) continue;
        if ((int)m_classes.size() == kGaibu2ClassMax) {
          if (!warned) MessageBox(nullptr, "大分類が５００を超えました。", "警告", MB_OK | MB_ICONWARNING);
          warned = true;
          break;
        }
        m_classes.push_back(all[i]);
      }
    }
  }
  const int n = (int)m_classes.size();
  if (!failed) {
    Step("大分類の中間ファイルを作成しています。");
    Cancelled();
    std::string out;
    for (const Gaibu2Class& c : m_classes) {
      const std::string code = CodeText(c.classCode, c.subCode);
      out += code + c.name + code + kGaibuEol;
    }
    if (!WriteGaibuText(m_folder + kClassFile, out)) fail("中間ファイルを書き込めません。", kCaption, MB_ICONERROR);
  }
  if (!failed) {
    Step("中分類の中間ファイルを作成しています。");
    std::unordered_map<long, size_t> first;
    // Walking backwards lets the earliest line overwrite later ones, so first ends up holding the
    // index where each class begins.
    for (size_t j = types.size(); j-- > 0;) first[PairKey(types[j].classCode, types[j].subCode)] = j;
    std::string out;
    for (int i = 0; i < n && !failed; ++i) {
      if (m_progress) m_progress->Percent(GaibuPercent(i, n));
      if (Cancelled()) {
        failed = true;
        break;
      }
      const Gaibu2Class& c = m_classes[i];
      auto at = first.find(PairKey(c.classCode, c.subCode));
      if (at == first.end()) continue;
      const std::string* last = nullptr;
      for (size_t j = at->second; j < types.size(); ++j) {
        const TypeLine& t = types[j];
        const bool same = t.classCode == c.classCode && t.subCode == c.subCode;
        // Consecutive lines of a class with the same type code give one line. last points into
        // types, which must not change during this loop.
        if (same && (!last || t.typeCode != *last)) {
          out += CodeText(t.classCode, t.subCode) + t.typeCode + t.name + kGaibuEol;
          last = &t.typeCode;
        } else if (!same && t.classCode != c.classCode && t.subCode != c.subCode) {
          break;
        }
      }
    }
    if (!failed && !WriteGaibuText(m_folder + kTypeFile, out)) fail("中間ファイルを書き込めません。", kCaption, MB_ICONERROR);
  }
  if (!failed) {
    Step("小分類の中間ファイルを作成しています。");
    std::unordered_map<long, size_t> first;
    std::vector<long> keys(workLines.size());
    // Filled backwards for the same reason as in the type step. The keys are kept per line so the
    // loop below can tell where a class's run ends without parsing again.
    for (size_t j = workLines.size(); j-- > 0;) {
      keys[j] = PairKey(GaibuAtol(GaibuColumn(workLines[j], 230, 3)), GaibuAtol(GaibuColumn(workLines[j], 233, 4)));
      first[keys[j]] = j;
    }
    for (int i = 0; i < n && !failed; ++i) {
      if (m_progress) m_progress->Percent(GaibuPercent(i, n));
      if (Cancelled()) {
        failed = true;
        break;
      }
      const Gaibu2Class& c = m_classes[i];
      const long key = PairKey(c.classCode, c.subCode);
      const std::string code = CodeText(c.classCode, c.subCode);
      std::string out;
      auto at = first.find(key);
      // Takes the unbroken run from the class's first line; keys K, K, L, K give two items for K.
      // A class without work lines starts at the end and yields no items.
      for (size_t j = at == first.end() ? workLines.size() : at->second; j < workLines.size() && keys[j] == key; ++j) {
        const std::string& w = workLines[j];
        double price = 0;
        ParseGaibuNumber(GaibuColumn(w, 142, 11), &price);
        // Widens the work columns to the item layout: code at 0, type at 10, name at 20, spec at
        // 100, unit at 180, price at 190. The 40 blanks from column 200 cover the remark that
        // LoadGaibu2Items reads, so it comes back empty.
        out += code + GaibuField(GaibuColumn(w, 237, 5), 10) + GaibuField(GaibuColumn(w, 38, 48), 80) +
               GaibuField(GaibuColumn(w, 86, 48), 80) + GaibuField(GaibuColumn(w, 134, 8), 10) +
               GaibuFixed(price, 1, 10) + std::string(40, ' ') + kGaibuEol;
      }
      // Written even when out is empty, so after success each entry of m_classes has its item
      // file.
      if (!WriteGaibuText(m_folder + ItemFileName(c.classCode * 10000L + c.subCode), out))
        fail("中間ファイルを書き込めません。", kCaption, MB_ICONERROR);
    }
  }
  if (failed) ClearGaibuFolder(m_folder);
  CloseProgress();
  return failed ? 0 : 1;
}

// Returns no rows when the class list is missing, and stops at kGaibu2ClassMax.
std::vector<Gaibu2ClassRow> LoadGaibu2Classes(const std::string& folder) {
  std::vector<Gaibu2ClassRow> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + kClassFile, &lines);
  for (const std::string& l : lines) {
    if ((int)rows.size() == kGaibu2ClassMax) break;
    rows.push_back({GaibuAtol(GaibuColumn(l, 0, 10)), GaibuTrimRight(GaibuColumn(l, 10, 80))});
  }
  return rows;
}

std::vector<Gaibu2TypeRow> LoadGaibu2Types(const std::string& folder, long code) {
  std::vector<Gaibu2TypeRow> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + kTypeFile, &lines);
  for (const std::string& l : lines) {
    // The limit counts matching rows, not lines read, so classes earlier in the file do not use it
    // up.
    if ((int)rows.size() == kGaibu2TypeMax) break;
    if (GaibuAtol(GaibuColumn(l, 0, 10)) != code) continue;
    rows.push_back({code, GaibuField(GaibuColumn(l, 10, 10), 10), GaibuTrimRight(GaibuColumn(l, 20, 80))});
  }
  return rows;
}

std::vector<Gaibu2ItemRow> LoadGaibu2Items(const std::string& folder, long code, const std::string& typeCode) {
  std::vector<Gaibu2ItemRow> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + CGaibu2Bunrui::ItemFileName(code), &lines);
  // Both sides are brought to ten columns before comparing, so a type code passed without its
  // trailing blanks still matches.
  const std::string want = GaibuField(typeCode, 10);
  for (const std::string& l : lines) {
    if ((int)rows.size() == kGaibu2ItemMax) break;
    if (GaibuField(GaibuColumn(l, 10, 10), 10) != want) continue;
    Gaibu2ItemRow r;
    r.name = GaibuTrimRight(GaibuColumn(l, 20, 80));
    r.spec = GaibuTrimRight(GaibuColumn(l, 100, 80));
    r.unit = GaibuTrimRight(GaibuColumn(l, 180, 10));
    ParseGaibuNumber(GaibuColumn(l, 190, 10), &r.price);
    r.remark = GaibuTrimRight(GaibuColumn(l, 200, 10));
    rows.push_back(std::move(r));
  }
  return rows;
}

// Returns 1 after the commit, 0 when cancelled and -1 when the classes cannot be grouped; write
// and read failures return what GaibuWriteFailed gives. leftOut counts the entries that did not
// get into the masters. Every master goes through set, and Commit comes last, so an early return
// commits nothing.
int WriteGaibu2Masters(const std::string& folder, const std::string& masterFolder, bool toUnitPrice,
                       GaibuProgress* progress, int* leftOut) {
  *leftOut = 0;
  if (progress) progress->Text("大分類を作成しています。");
  GaibuMasterSet set(masterFolder);
  char line[600];

  // Construction materials, one per class; a class code that comes again is left out.
  std::vector<std::string> lines;
  if (!ReadGaibuLinesIfAny(folder + kClassFile, &lines)) return GaibuWriteFailed();
  GaibuGroups groups;
  if (!AddGaibuGroups(lines, [](const std::string& l) { return GaibuAtol(GaibuColumn(l, 0, 10)); }, &set, &groups, leftOut))
    return -1;
  std::map<long, int>& numberOf = groups.numberOf;
  // codes[i] has to be the class that numberOf numbers i + 1: types are filed under numberOf,
  // items and their file name under i + 1.
  const std::vector<long>& codes = groups.codes;

  // Material types: numbered within their class in 積算資料2.txt order; a class's run that
  // comes again after another class is left out, as its construction material is.
  if (progress) progress->Text("中分類を作成しています。");
  if (!ReadGaibuLinesIfAny(folder + kTypeFile, &lines)) return GaibuWriteFailed();
  std::map<long, std::map<std::string, int>> typeNo;  // class code -> type code -> number
  std::map<long, std::set<std::string>> overTypes;    // types left out: their items too
  std::set<long> done;
  std::string mst2;
  long current = -1;
  int running = 0;
  bool skipRun = false;
  for (const std::string& l : lines) {
    const long code = GaibuAtol(GaibuColumn(l, 0, 10));
    // running stays 0 during a skipped run, so this block is entered again on each of its lines;
    // current is then already in done and the run stays skipped. With runs A, B, A, the second A
    // finds itself in done. Past this point numberOf is known to contain code.
    if (code != current || running == 0) {
      if (current >= 0) done.insert(current);
      current = code;
      running = 0;
      skipRun = done.count(code) > 0 || !numberOf.count(code);
    }
    if (skipRun) continue;
    ++running;
    const std::string typeCode = GaibuField(GaibuColumn(l, 10, 10), 10);
    if (running > kZaiKindMax) {
      ++*leftOut;
      // Remembers the type so that its items are counted as left out too, unless an earlier line
      // gave the same type code a number.
      if (!typeNo[code].count(typeCode)) overTypes[code].insert(typeCode);
      continue;
    }
    ZaiKindRec k{};
    k.kindCode = running;
    CutGaibuText(k.name, sizeof k.name, GaibuColumn(l, 20, 80), 59);
    const char* text = FormatMst2(line, &k, numberOf[code]);
    // An empty text means the record was refused. Its number is already used, so the next type
    // leaves a gap.
    if (!*text) {
      ++*leftOut;
      if (!typeNo[code].count(typeCode)) overTypes[code].insert(typeCode);
      continue;
    }
    // emplace keeps the first number when a type code returns within the class, so all its items
    // go to the first entry.
    typeNo[code].emplace(typeCode, running);
    mst2 += text;
  }
  set.Add("zairyou2.mst", mst2);

  // Material names, one item file per construction material.
  const int n = (int)codes.size();
  for (int i = 0; i < n; ++i) {
    if (GaibuItemStepCancelled(progress, i, n)) return 0;
    const long code = codes[i];
    const std::string itemFile = folder + CGaibu2Bunrui::ItemFileName(code);
    if (!plat::FileExists(itemFile)) continue;
    if (!ReadGaibuLines(itemFile, &lines)) return GaibuWriteFailed();
    const std::map<std::string, int>& types = typeNo[code];
    std::map<int, int> itemNo;
    std::string mst3;
    for (const std::string& l : lines) {
      const std::string typeCode = GaibuField(GaibuColumn(l, 10, 10), 10);
      auto t = types.find(typeCode);
      // Items of a type that was left out are counted; items whose type code never appeared in the
      // type list are dropped without counting.
      if (t == types.end()) {
        if (overTypes[code].count(typeCode)) ++*leftOut;
        continue;
      }
      // Items are numbered from 1 within each type, also when lines of different types alternate.
      const int no = ++itemNo[t->second];
      if (no > kZaiItemMax) {
        ++*leftOut;
        continue;
      }
      ZaiItemRec r{};
      r.itemNo = no;
      r.classLetter = ' ';
      r.linkLetter = ' ';
      CutGaibuText(r.name, sizeof r.name, GaibuTrimRight(GaibuColumn(l, 20, 80)), 59);
      std::strcpy(r.subText, " ");
      CutGaibuText(r.spec, sizeof r.spec, GaibuTrimRight(GaibuColumn(l, 100, 80)), 59);
      CutGaibuText(r.unit, sizeof r.unit, GaibuTrimRight(GaibuColumn(l, 180, 10)), 7);
      double price = 0;
      ParseGaibuNumber(GaibuColumn(l, 190, 10), &price);
      // The one price fills all three sale prices or all three cost prices; the other three stay 0
      // from the initialisation.
      for (int p = 0; p < 3; ++p) {
        if (toUnitPrice) r.salePrices[p] = price;
        else r.costPrices[p] = price;
      }
      const char* text = FormatMst3(line, &r, i + 1, t->second);
      if (!*text) {
        ++*leftOut;
        continue;
      }
      mst3 += text;
    }
    set.Add(crt_format("zai%03d-3.mst", i + 1), mst3);
  }
  if (!set.Commit()) return GaibuWriteFailed(set.WhyNot());
  return 1;
}
