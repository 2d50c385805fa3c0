/*
 * Turns a comma-separated price list into material masters by way of fixed-column text files in a
 * work folder. ConvertCsvFile writes the work file, and MakeChuukanFiles checks it again and
 * splits it into a class file, a type file and one item file per class. The Load functions read
 * these for display, and WriteGaibu1Masters builds the masters from them. The column offsets are
 * the contract between the steps: a width changed in a writer has to change in every reader. A
 * conversion that fails or is cancelled clears the work folder, so that no partial set is taken up
 * later.
 */
#include "gaibu1data.h"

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

const char* const kGaibu1RegionNames[kGaibu1Regions] = {"関東", "近畿", "中部", "北海道", "東北",
                                                       "北陸", "中国", "四国", "九州", "沖縄"};

namespace {

const char kCaption[] = "全日読み込みｴﾗｰ";
const char kWorkFile[] = "全日.TXT";
const char kClassFile[] = "全日1.txt";
const char kTypeFile[] = "全日2.txt";

// A price or labour factor that the fixed columns hold: a number of at most ten
// characters whose formatted value keeps to ten as well.
bool FitsNumber(const std::string& text, int decimals) {
  double v = 0;
  return text.size() <= 10 && ParseGaibuNumber(text, &v) && GaibuFitsFixed(v, decimals, 10);
}

// Both class codes stay at 99 or below because they are joined into one identifier as a * 100 + b.
// With b = 100, class 12/100 would get the identifier 1300 of class 13/0.
bool FitsClassCode(const std::string& text) {
  long v = 0;
  return ParseGaibuCode(text, 10, &v) && v <= 99;
}

// The fields of one material: codes A, B, C, 20 prices, two labour factors.
bool CheckMaterial(const std::string& a, const std::string& b, const std::string& c,
                   const std::string* prices, const std::string& f1, const std::string& f2) {
  long v = 0;
  // Code C is not part of the identifier, so it only has to be a code of at most ten characters.
  if (!FitsClassCode(a) || !FitsClassCode(b) || !ParseGaibuCode(c, 10, &v)) return false;
  for (int i = 0; i < 2 * kGaibu1Regions; ++i)
    if (!FitsNumber(prices[i], 1)) return false;
  return FitsNumber(f1, 3) && FitsNumber(f2, 3);
}

bool CheckWorkLine(const std::string& l) {
  if (l.size() > kGaibuLineMax) return false;
  std::string prices[2 * kGaibu1Regions];
  // Columns of a work line: codes at 0, 10 and 20, class name at 30, type name at 110, item name
  // at 190, spec at 270, unit at 350, twenty prices from 360, labour factors at 560 and 570.
  for (int i = 0; i < 2 * kGaibu1Regions; ++i) prices[i] = GaibuColumn(l, 360 + 10 * i, 10);
  return CheckMaterial(GaibuColumn(l, 0, 10), GaibuColumn(l, 10, 10), GaibuColumn(l, 20, 10), prices,
                       GaibuColumn(l, 560, 10), GaibuColumn(l, 570, 10));
}

int IdOf(const std::string& line) {
  return CGaibu1Bunrui::BunruiAtoi(GaibuColumn(line, 0, 10).c_str()) * 100 +
         CGaibu1Bunrui::BunruiAtoi(GaibuColumn(line, 10, 10).c_str());
}

// The result of the parse is not looked at. The lines FormatShoubunrui hands in have passed
// CheckWorkLine before; the readers of the intermediate files rely on what it wrote.
double NumberAt(const std::string& line, size_t col) {
  double v = 0;
  ParseGaibuNumber(GaibuColumn(line, col, 10), &v);
  return v;
}

}  // namespace

CGaibu1Bunrui::CGaibu1Bunrui() = default;
CGaibu1Bunrui::~CGaibu1Bunrui() = default;

int CGaibu1Bunrui::BunruiAtoi(const char* text) {
  std::string s = text;
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  s.erase(0, i);
  // A leading quote takes the last character with it, whatever that is: "012" in quotes becomes
  // 012. A lone quote leaves an empty text.
  if (!s.empty() && s[0] == '"') {
    s.erase(0, 1);
    if (!s.empty()) s.pop_back();
  }
  return (int)BunruiAtol(s.c_str());
}

long CGaibu1Bunrui::BunruiAtol(const char* text) {
  while (*text == ' ') ++text;
  // At most three zeros go, so a four-digit code of zeros keeps its last digit: "0007" becomes "7"
  // and "0000" becomes "0".
  for (int k = 0; k < 3 && *text == '0'; ++k) ++text;
  return GaibuLeadingNumber(text);
}

// Class 1/5 has the identifier 105 and the file "0105.txt".
std::string CGaibu1Bunrui::ItemFileName(int id) { return crt_format("%04d.txt", id); }

// Without a progress window nothing can be cancelled.
bool CGaibu1Bunrui::Cancelled() { return m_progress && m_progress->Cancelled(); }

int CGaibu1Bunrui::ConvertCsvFile(const char* path) {
  // Field numbers (1-based) of 全日.TXT's columns and their widths.
  static const int kFields[] = {3, 5, 7, 6, 8, 9, 10, 13};
  // The widths add up to 360, the column where CheckWorkLine and FormatShoubunrui expect the first
  // price.
  static const size_t kWidths[] = {10, 10, 10, 80, 80, 80, 80, 10};
  // The work file comes first: a source that cannot be opened leaves it empty. Lines are
  // read, checked, converted and written one at a time.
  GaibuWorkFile out(m_folder + kWorkFile);
  GaibuLineReader in(path);
  std::string line, record;
  bool tooLong = false, written = true;
  if (in.ok()) in.Next(&line, &tooLong);   // the heading
  // The count starts at 2 after the heading and takes in empty lines too, so an error message
  // names the line as an editor shows it.
  for (int number = 2; written && in.ok() && in.Next(&line, &tooLong); ++number) {
    if (line.empty()) continue;
    std::vector<std::string> f = tooLong ? std::vector<std::string>() : tirnel3::SplitFields(line, ',');
    // A short or overlong line is filled up with empty fields, since the code below reads up to
    // f[43] without looking at the size.
    f.resize(45);
    std::string prices[2 * kGaibu1Regions];
    for (int r = 0; r < kGaibu1Regions; ++r) {
      // The first ten prices come from f[15] to f[24], the second ten from f[34] to f[43]; they
      // are stored as two blocks of one price per region.
      prices[r] = f[15 + r];
      prices[kGaibu1Regions + r] = f[34 + r];
    }
    // The line after the heading becomes the heading of 全日.TXT, which nothing reads.
    if (tooLong || (number >= 3 && !CheckMaterial(f[2], f[4], f[6], prices, f[25], f[32]))) {
      // The work file is closed before the folder it lies in is cleared.
      out.Close();
      ClearGaibuFolder(m_folder);
      ShowGaibuLineError(kCaption, GaibuFileName(path), number);
      return 0;
    }
    record.clear();
    for (int k = 0; k < 8; ++k) AppendGaibuField(&record, f[kFields[k] - 1], kWidths[k]);
    for (const std::string& p : prices) AppendGaibuField(&record, p, 10);
    AppendGaibuField(&record, f[25], 10);
    AppendGaibuField(&record, f[32], 10);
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
  // Close comes first in the condition so that it also runs after a failed Put, before the folder
  // is cleared.
  if (!out.Close() || !written) {
    ClearGaibuFolder(m_folder);
    MessageBox(nullptr, (std::string(kWorkFile) + "を書き込めません。").c_str(), kCaption, MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

// The codes are parsed once per line, and the later passes compare plain numbers instead of
// cutting the columns again.
CGaibu1Bunrui::Codes CGaibu1Bunrui::CodesOf(const std::string& line) {
  return Codes{BunruiAtoi(GaibuColumn(line, 0, 10).c_str()), BunruiAtoi(GaibuColumn(line, 10, 10).c_str()),
               BunruiAtoi(GaibuColumn(line, 20, 10).c_str())};
}

// A class is opened wherever the pair of codes differs from the line before, not once per pair:
// 1/1, 1/2, 1/1 gives three entries, the third with the identifier of the first. The name is taken
// from the line that opens the class. Past the limit the user is told once and the remaining
// classes are dropped, but the conversion goes on.
void CGaibu1Bunrui::ReadDaibunrui(const std::vector<Codes>& codes, const std::vector<std::string>& lines) {
  m_classes.clear();
  // No checked line is expected to carry -1, so the first line opens a class even when its codes
  // are 0/0.
  int lastA = -1, lastB = -1;
  for (size_t j = 0; j < codes.size(); ++j) {
    const int a = codes[j].a, b = codes[j].b;
    if (a == lastA && b == lastB) continue;
    if ((int)m_classes.size() == kGaibu1ClassMax) {
      MessageBox(nullptr, "大分類が５００を超えました。", "警告", MB_OK | MB_ICONWARNING);
      break;
    }
    m_classes.push_back({a, b, GaibuField(GaibuColumn(lines[j], 30, 80), 80)});
    lastA = a;
    lastB = b;
  }
}

// Each line holds the identifier at column 0, the name at 10 and the identifier again at 90;
// LoadGaibu1Classes reads the first two.
std::string CGaibu1Bunrui::WriteDaibunruiFile() const {
  std::string out;
  for (const Class& c : m_classes) {
    const int id = c.a * 100 + c.b;
    out += crt_format("%-10d", id) + c.name + crt_format("%-10d", id) + kGaibuEol;
  }
  return out;
}

// Returns the number of lines when the class is not found, and then leaves *c as it was.
size_t CGaibu1Bunrui::SeekBunrui(const std::vector<Codes>& codes, size_t from, int a, int b, int* c) {
  for (size_t j = from; j < codes.size(); ++j) {
    if (codes[j].a == a && codes[j].b == b) {
      *c = codes[j].c;
      return j;
    }
  }
  return codes.size();
}

// Identifier at column 0, code C at 10, type name at 20, as LoadGaibu1Types and WriteGaibu1Masters
// read them.
std::string CGaibu1Bunrui::FormatChuubunrui(const std::string& line) {
  return crt_format("%-10d%-10d", IdOf(line), BunruiAtoi(GaibuColumn(line, 20, 10).c_str())) +
         GaibuField(GaibuColumn(line, 110, 80), 80) + kGaibuEol;
}

// The item line starts with the identifier and code C, then name at 20, spec at 100, unit at 180,
// the first price block at 190, the second at 290 and the labour factors at 390 and 400.
// LoadGaibu1Items and WriteGaibu1Masters cut it at these places.
std::string CGaibu1Bunrui::FormatShoubunrui(const std::string& line) {
  std::string out = crt_format("%-10d%-10d", IdOf(line), BunruiAtoi(GaibuColumn(line, 20, 10).c_str()));
  out += GaibuField(GaibuColumn(line, 190, 80), 80) + GaibuField(GaibuColumn(line, 270, 80), 80) +
         GaibuField(GaibuColumn(line, 350, 10), 10);
  for (int i = 0; i < 2 * kGaibu1Regions; ++i) out += GaibuFixed(NumberAt(line, 360 + 10 * i), 1, 10);
  out += GaibuFixed(NumberAt(line, 560), 3, 10) + GaibuFixed(NumberAt(line, 570), 3, 10) + kGaibuEol;
  return out;
}

void CGaibu1Bunrui::WriteChuubunrui(std::string* out, const std::vector<std::string>& lines,
                                    const std::vector<Codes>& codes, size_t first, int k) const {
  const Class& cls = m_classes[k];
  int current = 0;
  size_t j = SeekBunrui(codes, first, cls.a, cls.b, &current);
  if (j == codes.size()) return;
  *out += FormatChuubunrui(lines[j]);
  for (++j; j < codes.size(); ++j) {
    const Codes& x = codes[j];
    // C is compared with the last one written only. Codes 1, 2, 1 within a class give three lines,
    // of which WriteGaibu1Masters takes the first for each code.
    if (x.a == cls.a && x.b == cls.b && x.c != current) {
      current = x.c;
      *out += FormatChuubunrui(lines[j]);
    } else if (x.a != cls.a && x.b != cls.b) {
      break;
    }
  }
}

std::string CGaibu1Bunrui::WriteShoubunruiFile(const std::vector<std::string>& lines, const std::vector<Codes>& codes,
                                               size_t first, int k) const {
  const Class& cls = m_classes[k];
  int c = 0;
  std::string out;
  // Takes the unbroken run of lines that starts at the first place of the class. When the class is
  // not found, the loop does not start and the text stays empty.
  for (size_t j = SeekBunrui(codes, first, cls.a, cls.b, &c); j < codes.size(); ++j) {
    if (codes[j].a != cls.a || codes[j].b != cls.b) break;
    out += FormatShoubunrui(lines[j]);
  }
  return out;
}

// There is no early return after the progress is opened: each failure sets a flag that the later
// stages test, so the clearing of the folder and CloseProgress at the end are reached on every
// path.
int CGaibu1Bunrui::MakeChuukanFiles() {
  OpenProgress();
  bool failed = false;
  auto step = [this](const char* text) {
    if (m_progress) m_progress->Text(text);
  };
  auto writeFailed = [&]() {
    MessageBox(nullptr, "中間ファイルを書き込めません。", kCaption, MB_OK | MB_ICONERROR);
    failed = true;
  };
  step("大分類を抜き出しています。");
  std::vector<std::string> lines;
  if (!ReadGaibuLines(m_folder + kWorkFile, &lines)) {
    MessageBox(nullptr, "全日材料ＣＤがありません。", kCaption, MB_OK | MB_ICONERROR);
    failed = true;
  }
  // The heading is never read; every other line is checked before anything is written.
  std::vector<std::string> body;
  for (size_t i = 1; i < lines.size() && !failed; ++i) {
    if (lines[i].empty()) continue;
    if (!CheckWorkLine(lines[i])) {
      // The index counts from 0 with the heading at 0, so i + 1 is the line's number in the file.
      ShowGaibuLineError(kCaption, kWorkFile, (int)i + 1);
      failed = true;
      break;
    }
    body.push_back(std::move(lines[i]));
  }
  std::vector<Codes> codes;
  codes.reserve(body.size());
  for (const std::string& l : body) codes.push_back(CodesOf(l));
  if (!failed) {
    ReadDaibunrui(codes, body);
    step("大分類の中間ファイルを作成しています。");
    Cancelled();
    if (!WriteGaibuText(m_folder + kClassFile, WriteDaibunruiFile())) writeFailed();
  }
  const int n = (int)m_classes.size();
  std::unordered_map<int, size_t> first;
  for (size_t j = codes.size(); j-- > 0;) first[codes[j].a * 100 + codes[j].b] = j;
  auto firstOf = [&](int k) {
    auto at = first.find(m_classes[k].a * 100 + m_classes[k].b);
    // The end position makes SeekBunrui report the class as not found at once.
    return at == first.end() ? body.size() : at->second;
  };
  if (!failed) {
    step("中分類の中間ファイルを作成しています。");
    std::string out;
    for (int k = 0; k < n && !failed; ++k) {
      if (m_progress) m_progress->Percent(GaibuPercent(k, n));
      // A cancel takes the way of a failure, but without a message.
      if (Cancelled()) failed = true;
      else WriteChuubunrui(&out, body, codes, firstOf(k), k);
    }
    if (!failed && !WriteGaibuText(m_folder + kTypeFile, out)) writeFailed();
  }
  if (!failed) {
    step("小分類の中間ファイルを作成しています。");
    for (int k = 0; k < n && !failed; ++k) {
      if (m_progress) m_progress->Percent(GaibuPercent(k, n));
      // A class that was opened twice is written twice to the same file, with the same text,
      // because both entries start at the same first line.
      if (Cancelled()) failed = true;
      else if (!WriteGaibuText(m_folder + ItemFileName(m_classes[k].a * 100 + m_classes[k].b), WriteShoubunruiFile(body, codes, firstOf(k), k)))
        writeFailed();
    }
  }
  if (failed) ClearGaibuFolder(m_folder);
  CloseProgress();
  return failed ? 0 : 1;
}

// The class file stands for the whole set: it is written first, and a run that fails after it
// clears the folder.
int IsGaibu1ChuukanFile(const std::string& folder) { return plat::FileExists(folder + kClassFile) ? 1 : 0; }

std::vector<Gaibu1ClassRow> LoadGaibu1Classes(const std::string& folder) {
  std::vector<Gaibu1ClassRow> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + kClassFile, &lines);
  for (const std::string& l : lines) {
    if ((int)rows.size() == kGaibu1ClassMax) break;
    rows.push_back({CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 0, 10).c_str()), GaibuTrimRight(GaibuColumn(l, 10, 80))});
  }
  return rows;
}

std::vector<Gaibu1TypeRow> LoadGaibu1Types(const std::string& folder, int id) {
  std::vector<Gaibu1TypeRow> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + kTypeFile, &lines);
  for (const std::string& l : lines) {
    // The limit counts the rows of the wanted class, not the lines read.
    if ((int)rows.size() == kGaibu1TypeMax) break;
    if (CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 0, 10).c_str()) != id) continue;
    rows.push_back({id, CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 10, 10).c_str()), GaibuTrimRight(GaibuColumn(l, 20, 80))});
  }
  return rows;
}

std::vector<Gaibu1Item> LoadGaibu1Items(const std::string& folder, int id, int c) {
  std::vector<Gaibu1Item> rows;
  std::vector<std::string> lines;
  ReadGaibuLines(folder + CGaibu1Bunrui::ItemFileName(id), &lines);
  for (const std::string& l : lines) {
    if ((int)rows.size() == kGaibu1ItemMax) break;
    // The file belongs to one class already, so only code C is compared.
    if (CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 10, 10).c_str()) != c) continue;
    Gaibu1Item it;
    it.name = GaibuTrimRight(GaibuColumn(l, 20, 80));
    it.spec = GaibuTrimRight(GaibuColumn(l, 100, 80));
    it.unit = GaibuTrimRight(GaibuColumn(l, 180, 10));
    for (int r = 0; r < kGaibu1Regions; ++r) {
      it.tan[r] = NumberAt(l, 190 + 10 * r);
      it.fuku[r] = NumberAt(l, 290 + 10 * r);
    }
    it.bugake1 = NumberAt(l, 390);
    it.bugake2 = NumberAt(l, 400);
    rows.push_back(std::move(it));
  }
  return rows;
}

// Mode 2 takes the prices from tan, any other mode from fuku. A region number out of range falls
// back to region 0: regions 1, -1 and 10 give the prices of 1, 0 and 0.
void GetRegionPrices(const int regions[3], int mode, const double tan[], const double fuku[], double out[3]) {
  const double* block = mode == 2 ? tan : fuku;
  for (int i = 0; i < 3; ++i) {
    const int r = regions[i] < 0 || regions[i] >= kGaibu1Regions ? 0 : regions[i];
    out[i] = block[r];
  }
}

// Returns 1 once the masters are committed and 0 when the user cancels; the other returns are
// failures. The new files are gathered in one set and committed together as the last step, so
// leaving earlier commits none of them. leftOut counts what did not fit into the masters.
int WriteGaibu1Masters(const std::string& folder, const std::string& masterFolder, const int regions[3], int mode,
                       GaibuProgress* progress, int* leftOut) {
  *leftOut = 0;
  if (progress) progress->Text("大分類を作成しています。");
  GaibuMasterSet set(masterFolder);
  char line[600];
  std::vector<std::string> lines;

  // Construction materials: one per class identifier (a returning one is left out).
  if (!ReadGaibuLinesIfAny(folder + kClassFile, &lines)) return GaibuWriteFailed();
  GaibuGroups groups;
  if (!AddGaibuGroups(lines, [](const std::string& l) { return (long)CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 0, 10).c_str()); },
                      &set, &groups, leftOut))
    return -1;
  const std::map<long, int>& groupOf = groups.numberOf;
  const std::vector<long>& ids = groups.codes;

  // Material types: code C, once per class at its first place.
  if (progress) progress->Text("中分類を作成しています。");
  if (!ReadGaibuLinesIfAny(folder + kTypeFile, &lines)) return GaibuWriteFailed();
  // The first set holds the types that went into the master, the second those left out. Items of a
  // type in the second are counted as left out too, while items of a type in neither are passed
  // over uncounted.
  std::set<std::pair<int, long>> written, over;  // (group, C)
  std::map<int, int> kindCount;
  std::string mst2;
  for (const std::string& l : lines) {
    auto g = groupOf.find(CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 0, 10).c_str()));
    // A type whose class received no group is skipped without being counted here.
    if (g == groupOf.end()) continue;
    const long c = CGaibu1Bunrui::BunruiAtol(GaibuColumn(l, 10, 10).c_str());
    const std::pair<int, long> key(g->second, c);
    if (written.count(key) || over.count(key)) continue;
    ZaiKindRec k{};
    k.kindCode = (int32_t)c;
    CutGaibuText(k.name, sizeof k.name, GaibuColumn(l, 20, 80), 59);
    // A full group and a record that cannot be formatted both end in an empty text and are handled
    // alike below.
    const char* text = kindCount[g->second] < kZaiKindMax ? FormatMst2(line, &k, g->second) : "";
    if (!*text) {
      ++*leftOut;
      over.insert(key);
      continue;
    }
    ++kindCount[g->second];
    written.insert(key);
    mst2 += text;
  }
  set.Add("zairyou2.mst", mst2);

  const int n = (int)ids.size();
  for (int i = 0; i < n; ++i) {
    if (GaibuItemStepCancelled(progress, i, n)) return 0;
    const std::string itemFile = folder + CGaibu1Bunrui::ItemFileName(ids[i]);
    if (!plat::FileExists(itemFile)) continue;
    if (!ReadGaibuLines(itemFile, &lines)) return GaibuWriteFailed();
    // Group numbers follow the order of the identifiers, counted from 1. A class without an item
    // file keeps its number, so the later groups do not move up.
    const int group = i + 1;
    std::map<long, int> itemNo;
    std::string mst3;
    for (const std::string& l : lines) {
      const long c = CGaibu1Bunrui::BunruiAtoi(GaibuColumn(l, 10, 10).c_str());
      const std::pair<int, long> key(group, c);
      if (!written.count(key)) {
        if (over.count(key)) ++*leftOut;
        continue;
      }
      // Items are numbered from 1 within each code C. The number is used up before the record is
      // formatted: if the second of three rows cannot be formatted, the other two keep 1 and 3.
      const int no = ++itemNo[c];
      if (no > kZaiItemMax) {
        ++*leftOut;
        continue;
      }
      ZaiItemRec r{};
      r.itemNo = no;
      r.classLetter = ' ';
      r.linkLetter = ' ';
      CutGaibuText(r.name, sizeof r.name, GaibuColumn(l, 20, 80), 59);
      std::strcpy(r.subText, " ");
      CutGaibuText(r.spec, sizeof r.spec, GaibuColumn(l, 100, 80), 59);
      CutGaibuText(r.unit, sizeof r.unit, GaibuColumn(l, 180, 10), 7);
      double tan[kGaibu1Regions], fuku[kGaibu1Regions], prices[3];
      for (int k = 0; k < kGaibu1Regions; ++k) {
        tan[k] = NumberAt(l, 190 + 10 * k);
        fuku[k] = NumberAt(l, 290 + 10 * k);
      }
      GetRegionPrices(regions, mode, tan, fuku, prices);
      for (int p = 0; p < 3; ++p) r.costPrices[p] = prices[p];
      r.laborRates1[0] = (float)NumberAt(l, 390);
      r.laborRate2 = (float)NumberAt(l, 400);
      const char* text = FormatMst3(line, &r, group, (int)c);
      if (!*text) {
        ++*leftOut;
        continue;
      }
      mst3 += text;
    }
    // Group 3 goes to "zai003-3.mst", and the file is added even when no item was taken.
    set.Add(crt_format("zai%03d-3.mst", group), mst3);
  }
  if (!set.Commit()) return GaibuWriteFailed(set.WhyNot());
  return 1;
}
