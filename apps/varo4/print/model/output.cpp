/*
 * Turns print settings and table lines into the contents and names of files. The text functions
 * return a whole file as one string, which WriteOutputText can then put on disk; the two table
 * texts share Join, steered by a separator number such as GetOutputSeparator returns. Nothing is
 * remembered between calls, and ExcelFormPath looks for files only through the function it is
 * given.
 */
#include "output.h"

#include <cstring>

#include "plat/appdata.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/format.h"
#include "plat/cp932.h"

int GetOutputSeparator(const char* path) {
  std::string p = path ? path : "";
  const size_t slash = p.find_last_of("\\/:");
  const size_t dot = p.rfind('.');
  // A dot in front of the last separator belongs to a folder, so "C:\a.csv\list" gives 1, as do a
  // null path and a name without a dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 1;
  std::string ext = p.substr(dot);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return ext == ".CSV" ? 2 : 1;
}

std::string ProposedOutputName(const std::string& koujimei, const std::string& kenmei) {
  std::string name = koujimei + "(" + kenmei + ")";
  for (char& c : name)
    if (c == '"') c = '_';
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  FileNameFormat(buf.data());
  return buf.data();
}

namespace {

// The last separator that is not the trail byte of a double-byte character.
size_t LastSeparator(const std::string& p) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = (unsigned char)p[i];
    // The second byte of some CP932 characters has the value of a backslash (表 is 95 5C), so the
    // byte after a lead byte is passed over untested.
    if (IsDBCSLeadByte(c)) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') last = i;
  }
  return last;
}

}  // namespace

int MakeUniqueFileName(std::string* path) {
  const size_t sep = LastSeparator(*path);
  const std::string folder = sep == std::string::npos ? "" : path->substr(0, sep + 1);
  std::string name = path->substr(folder.size());
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  if (dot != std::string::npos) name.resize(dot);
  std::string candidate = folder + name + ext;
  int changed = 0;
  for (int n = 1; _access(candidate.c_str(), 0) == 0; ++n) {
    // Each try starts again from the original name, so suffixes do not pile up: list.csv,
    // list～その1.csv, list～その2.csv.
    candidate = folder + crt_format("%s～その%d", name.c_str(), n) + ext;
    changed = 1;
  }
  *path = candidate;
  return changed;
}

std::string HandoffFolder() {
  const std::string base = plat::RoamingAppDataFolder();
  if (base.empty()) return "";
  return base + "\\uldra\\WORK\\";
}

std::string ExcelFormPath(const ExcelFormInput& in, const std::function<bool(const std::string&)>& exists) {
  std::string base;
  switch (in.formId) {
    case 5234: base = in.a4 ? "縦A-A4" : "縦A-B5"; break;
    case 5235: base = in.a4 ? "縦B-A4" : "縦B-B5"; break;
    case 5237: base = in.a4 ? "横B-A4" : "横B-B5"; break;
    default: base = in.a4 ? "横A-A4" : "横A-B5"; break;
  }
  if (in.kind != 5005 && in.kind != 5006) return "";
  if (!in.hasFormB) return in.folder + "形式\\" + base + ".XLS";
  const std::string dir = in.folder + crt_format("形式\\%d\\", in.group);
  const std::string plain = dir + base + ".XLS";
  if (in.kind == 5005 && in.isEstimate == 1) return plain;
  // Kind 5006 with group 2, form 5235 and A4 asks for 形式\2\縦B-A4n.XLS and falls back to
  // 形式\2\縦B-A4.XLS.
  const std::string suffixed = dir + base + (in.kind == 5006 ? "n" : "s") + ".XLS";
  return exists(suffixed) ? suffixed : plain;
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string StatementTitle(int docKind, int hasStatic3, const std::string& packed) {
  auto part = [&](int n) {
    char p1[200] = {}, p2[200] = {}, p3[200] = {};
    Split3text(packed.c_str(), p1, p2, p3);
    return std::string(n == 1 ? p1 : n == 2 ? p2 : p3);
  };
  auto begins = [&](const char* s) { return packed.compare(0, std::strlen(s), s) == 0; };
  if (docKind == 3) {
    // Stricter than the test below: a text beginning with "10" gives the estimate and the invoice
    // their own titles but leaves the delivery note with the fixed one.
    if (hasStatic3 && (begins("11") || begins("0") || begins("2"))) return part(3);
    return "御 納 品 書";
  }
  const bool packedTitle = hasStatic3 && (begins("1") || begins("0") || begins("2"));
  if (docKind == 2) return packedTitle ? part(2) : "御 請 求 書";
  return packedTitle ? part(1) : "御 見 積 書";
}

std::string StatementHeadText(const StatementHead& h) {
  std::string out;
  if (h.datePrinted) out += (h.dateCut ? h.year + "," + h.month + "," + h.day : h.dateText) + "\n";
  // The number and the amount keep their lines even with nothing to show, while an unprinted date,
  // customer or name drops out with its line.
  out += (h.mituNo.empty() ? std::string(" ") : h.mituNo) + "\n";
  if (!h.customer.empty()) out += h.customer + "\n";
  if (h.koujiOn) out += h.koujimei + "\n";
  if (h.kenmeiOn) out += h.kenmei + "\n";
  out += (h.noAmount ? std::string() : crt_format("%.0lf", h.total)) + "\n";
  out += StatementTitle(h.docKind, h.hasStatic3, h.static3) + "\n";
  return out;
}

namespace {

bool InRange(int page, int first, int last) { return page == 0 || (page >= first && page <= last); }

std::string Join(const std::string* cells, int n, int separator) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += separator == 2 ? "," : "\t";
    out += separator == 2 ? CsvCell(cells[i]) : cells[i];
  }
  return out + "\n";
}

const std::string kCostTitles[14] = {"名称", "規格", "数量", "単位", "単価", "見積予算", "実行数量",
                                     "原価", "実行予算", "工数1", "延工数1", "工数2", "延工数2", "割掛"};

}  // namespace

std::string CostStatementText(const std::vector<CostLine>& lines, int separator, int firstPage, int lastPage) {
  const bool csv = separator == 2;
  const std::string empty[14];
  std::string out;
  // The first line taken is compared with page 2: if its page is another one, fill runs with count
  // 0 and comma output opens with a title row and 14 empty rows.
  int pageMemory = 2, count = 0;
  auto title = [&] {
    if (csv) out += Join(kCostTitles, 14, separator);
  };
  auto blank = [&] {
    if (csv) out += Join(empty, 14, separator);
  };
  // Brings a page up to 14 rows, so 12 lines are followed by 2 empty ones. In tab output title and
  // blank add nothing and only count moves on.
  auto fill = [&] {
    while (count < 14) {
      if (count == 0) title();
      blank();
      ++count;
    }
  };
  for (const CostLine& l : lines) {
    if (!InRange(l.page, firstPage, lastPage)) continue;
    if (l.page != pageMemory) {
      fill();
      count = 0;
    }
    if (count == 0) title();
    // Tab output stops after 延工数1, the eleventh column.
    out += Join(l.texts, csv ? 14 : 11, separator);
    ++count;
    pageMemory = l.page;
  }
  if (count > 0) fill();
  return out;
}

std::string MaterialTotalsText(const std::vector<TotalsLine>& lines, int separator, int firstPage, int lastPage) {
  std::string out;
  for (const TotalsLine& l : lines)
    if (InRange(l.page, firstPage, lastPage)) out += Join(l.texts, 7, separator);
  return out;
}

std::string SpreadsheetExtraText(const SpreadsheetExtra& e) {
  std::string out;
  for (const std::string& c : e.company) out += c + "\n";
  for (int i = 0; i < 7; ++i) {
    std::string remark = e.remarks[2 * i];
    if (!remark.empty()) remark += "　　　";
    remark += e.remarks[2 * i + 1];
    std::string quoted;
    for (char c : remark) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    // Remarks are quoted whatever they hold, so an empty pair still gives a line and the seven
    // keep their places.
    out += "\"" + quoted + "\"\n";
  }
  for (const std::string& a : e.address) out += a;
  out += "\n";
  // The comma is written even without a tax caption, which keeps the post code second on its line.
  out += (e.hasTax ? e.taxCaption : std::string()) + "," + e.postCode + "\n";
  if (e.bushoOn) out += e.busho + "\n";
  return out;
}

bool WriteOutputText(const std::string& path, const std::string& text) {
  FILE* f = plat::fopen(path.c_str(), "w+");
  if (!f) return false;
  const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so that the file is closed even after a short write; a failure while it
  // flushes the buffer also gives false.
  return fclose(f) == 0 && ok;
}
