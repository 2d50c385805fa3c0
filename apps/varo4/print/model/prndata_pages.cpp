// One page of the print data for the painter, the totals and tax read for the amount
// items, the conditions document, and the amount rules.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "prndata.h"
#include "prnlines.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

namespace {
std::vector<std::string> TempLines() {
  std::vector<std::string> lines;
  ReadTextLines(CMituPrnData::WorkFile("temp.txt"), &lines);
  return lines;
}
double Amount(const std::string& l) { return crt_atof(PrnText(l, kPrnColAmount, 20).c_str()); }

// A tax line in group 1 replaces anything added so far and ends the search: 50 in group 3 followed
// by 200 in group 1 gives 200. With none in group 1, the tax lines of all groups are added up.
int TaxOfLines(const std::vector<std::string>& lines, double* tax) {
  *tax = 0;
  int found = 0;
  for (const std::string& l : lines) {
    if (PrnLineKind(l) != 25) continue;
    found = 1;
    if (PrnLineGroup(l) == 1) {
      *tax = Amount(l);
      break;
    }
    *tax += Amount(l);
  }
  return found;
}

// hasTax tells whether the section holds a line of kind 25, whose amount is still summed if its
// flags allow it.
double SectionTotal(const std::vector<std::string>& lines, int section, int* hasTax) {
  double total = 0;
  *hasTax = 0;
  for (const std::string& l : lines) {
    if (PrnLineGroup(l) != section) continue;
    const int kind = PrnLineKind(l);
    if (kind == 25) *hasTax = 1;
    // A carried line sets the total instead of adding to it, as it stands for the lines before it:
    // 100, 200, carried 300, then 50 gives 350.
    if (IsCarriedKind(kind)) total = Amount(l);
    else if (IsPageSumKind(kind, PrnField(l, 15, 3))) total += Amount(l);
    // A section is summed to its end: with the work items numbered by part, stopping at
    // the first line of part page 1 would leave the first work item with its heading alone.
  }
  return total;
}
}  // namespace

// ---- totals ----------------------------------------------------------------------------------
int IsCarriedKind(int kind) { return kind == 23 ? 1 : 0; }

// A line counts only with bit 2 set in its flags, and even then not when its kind is one of those
// listed.
int IsPageSumKind(int kind, int flags) {
  if ((flags & 2) == 0) return 0;
  switch (kind) {
    case 16: case 18: case 20: case 22: case 23: case 29: case 30: case 47: case 49: case 56: case 57: return 0;
    default: return 1;
  }
}

// Reads the work file on each call; GetUchizeiAmount keeps its answer while page data is held.
int ReadTaxFromPrintLines(double* tax) { return TaxOfLines(TempLines(), tax); }

double ReadPageTotal(int section, int* hasTax) { return SectionTotal(TempLines(), section, hasTax); }

// GetGoukei fills six figures at once; only the amount is wanted here and the rest are dropped.
double ReadEstimateTotal(const char* stemPath, int withTax) {
  auto s = std::make_unique<SheetBlock>();
  ReadSheet1(nullptr, stemPath, s.get());
  double amount = 0, copy = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
  GetGoukei(s.get(), 0, kSheetRows, &amount, &copy, &cost, &profit, &h1, &h2, withTax);
  return amount;
}

namespace {
double EstimateTaxOf(const SheetBlock* s, const char* stemPath, int mode) {
  double tax = 0, costTax = 0;
  GetAllSheetTax(nullptr, s, stemPath, &tax, &costTax, mode);
  return tax;
}

// The row in force; a turned-off row tells the rate only when there is none in force.
int TaxRateOf(const SheetBlock* s) {
  // -1 means no rate was found. The off < 0 test keeps the first turned-off row when there are
  // several.
  int off = -1;
  for (const SheetRow& r : s->rows) {
    if (r.kind == 25) return r.taxRate;
    if (r.kind == 96 && off < 0) off = r.taxRate;
  }
  return off;
}
}  // namespace

double ReadEstimateTax(const char* stemPath, int mode) {
  auto s = std::make_unique<SheetBlock>();
  ReadSheet1(nullptr, stemPath, s.get());
  return EstimateTaxOf(s.get(), stemPath, mode);
}

int ReadEstimateTaxRate(const char* stemPath) {
  auto s = std::make_unique<SheetBlock>();
  // A sheet that could not be read also gives -1, the same as a sheet without a tax row.
  if (ReadSheet1(nullptr, stemPath, s.get()) != 1) return -1;
  return TaxRateOf(s.get());
}

// ---- the page data of one build --------------------------------------------------------------
struct CMituPrnData::PageData {
  // The lines are a snapshot of the work file; the indexes below are built from them once and
  // refer to them by position, so lines must not change afterwards.
  std::vector<std::string> lines;
  std::vector<int> pageOf;                              // the page number of each line
  std::unordered_map<int, size_t> firstOfPage;          // page -> its first line
  // Filled by GetGroupAmount when a section is first asked for.
  std::unordered_map<int, std::pair<double, int>> sections;   // section -> total, tax line
  int taxFound = -1;                                    // -1 not yet looked for
  double tax = 0;
  std::map<std::string, EstimateFigures> estimates;     // by stem path

  explicit PageData(std::vector<std::string> all) : lines(std::move(all)) {
    pageOf.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      pageOf.push_back(PrnLinePageNo(lines[i]));
      // emplace leaves an existing entry alone, so the first line of each page stays recorded.
      firstOfPage.emplace(pageOf.back(), i);
    }
  }
  // The first line of the page, lines.size() when there is none.
  size_t First(int page) const {
    auto it = firstOfPage.find(page);
    return it == firstOfPage.end() ? lines.size() : it->second;
  }
};

// Drops the held data whether holding is switched on or off. While it is held the work file is not
// read again, so call this after each new build or the old pages will be served.
void CMituPrnData::HoldPageData(bool hold) {
  m_HoldPageData = hold;
  m_PageData.reset();
}

// Without holding, each call reads the file anew and the data lives only as long as the caller's
// pointer.
std::shared_ptr<CMituPrnData::PageData> CMituPrnData::PageLines() {
  if (m_PageData) return m_PageData;
  auto data = std::make_shared<PageData>(TempLines());
  if (m_HoldPageData) m_PageData = data;
  return data;
}

std::shared_ptr<const std::vector<std::string>> CMituPrnData::PrintLines() {
  std::shared_ptr<PageData> d = PageLines();
  // This pointer shares ownership of the whole page data while pointing at its lines, so they stay
  // valid even if the held data is dropped meanwhile.
  return std::shared_ptr<const std::vector<std::string>>(d, &d->lines);
}

// Figures are remembered by path only while page data is held; otherwise every call reads the
// estimate again and the print lines are not touched.
CMituPrnData::EstimateFigures CMituPrnData::GetEstimateFigures(const std::string& stemPath) {
  std::shared_ptr<PageData> held = m_HoldPageData ? PageLines() : nullptr;
  if (held) {
    auto it = held->estimates.find(stemPath);
    if (it != held->estimates.end()) return it->second;
  }
  EstimateFigures f;
  auto s = std::make_unique<SheetBlock>();
  const int read = ReadSheet1(nullptr, stemPath.c_str(), s.get());
  double copy = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
  GetGoukei(s.get(), 0, kSheetRows, &f.total, &copy, &cost, &profit, &h1, &h2, 1);
  f.tax = EstimateTaxOf(s.get(), stemPath.c_str(), 1);
  // The rate falls back to -1 when the sheet could not be read.
  f.rate = read == 1 ? TaxRateOf(s.get()) : -1;
  if (held) held->estimates.emplace(stemPath, f);
  return f;
}

// The total and the tax flag are worked out once per section and kept with the page data; only the
// total is returned.
double CMituPrnData::GetGroupAmount(int group) {
  const std::shared_ptr<PageData> d = PageLines();
  auto it = d->sections.find(group);
  if (it == d->sections.end()) {
    int hasTax = 0;
    const double total = SectionTotal(d->lines, group, &hasTax);
    it = d->sections.emplace(group, std::make_pair(total, hasTax)).first;
  }
  return it->second.first;
}

// Tells whether a tax line exists, 1 or 0, not its amount; the amount stays in the page data.
int CMituPrnData::GetUchizeiAmount() {
  const std::shared_ptr<PageData> d = PageLines();
  if (d->taxFound < 0) d->taxFound = TaxOfLines(d->lines, &d->tax);
  return d->taxFound;
}

// ---- one page ----------------------------------------------------------------------------------
int CMituPrnData::GetPageFirstLineNo(int page) {
  const std::shared_ptr<PageData> d = PageLines();
  const size_t i = d->First(page);
  // A page without lines gives 0.
  return i < d->lines.size() ? PrnLineLineNo(d->lines[i]) : 0;
}

int CMituPrnData::ReadPageCode(int page) {
  const std::shared_ptr<PageData> d = PageLines();
  const size_t i = d->First(page);
  // A page without lines is given code 2, the one the paginator uses for the cover.
  return i < d->lines.size() ? PrnLinePageCode(d->lines[i]) : 2;
}

// Fills m_PageRows and tells whether the page is followed by more: with summary 1 any later line
// counts, otherwise only one of the same group. The last page gives 0.
int CMituPrnData::ReadPageRows(int page, double* closing, int summary) {
  for (LytPrintRow& r : m_PageRows) r = LytPrintRow();
  const std::shared_ptr<PageData> d = PageLines();
  const std::vector<std::string>& lines = d->lines;
  // Nothing before the page's first line belongs to it.
  const size_t from = d->First(page);
  const int firstNo = from < lines.size() ? PrnLineLineNo(lines[from]) : 0;
  int n = 0, counter = firstNo, firstGroup = -1;
  for (size_t at = from; at < lines.size(); ++at) {
    const std::string& l = lines[at];
    if (d->pageOf[at] != page) {
      // Reached only if no line of the page could be read so far.
      if (firstGroup < 0) continue;
      return (summary == 1 || PrnLineGroup(l) == firstGroup) ? 1 : 0;
    }
    int pg, part, lineNo, code, kind, attr, group, colour, rounding;
    double qty = 0;
    char name[136] = "", sym[61] = "", spec[61] = "", qtyText[61] = "", unit[61] = "", price[61] = "",
         amount[61] = "", remark[61] = "";
    if (!ReadPrnLine(l.c_str(), &pg, &part, &lineNo, name, sym, spec, qtyText, unit, price, amount, remark, &code,
                     &kind, &attr, &group, &colour, &rounding, &qty))
      continue;
    if (firstGroup < 0) {
      firstGroup = group;
      // Pages are numbered within their part by the paginator itself.
      m_CurPartPage = part;
      m_CurPageCode = code;
    }
    // Rows beyond the table are dropped, but the loop must go on to reach the line after the page,
    // which decides the result.
    if (n >= LYT_MAX_PRINT_ROWS) continue;
    LytPrintRow& r = m_PageRows[n];
    // The first row takes its number from the file and the others count on from it: 21, 22, 23.
    // When the page starts with 999, the number of the blank lines, rows on pages below 10 keep
    // the number written in the file.
    if (n == 0) {
      r.lineNo = firstNo;
    } else if (counter == 999 && page < 10) {
      r.lineNo = lineNo;
    } else {
      r.lineNo = ++counter;
    }
    r.name = name;
    r.symbolCode = sym;
    r.spec = spec;
    r.quantity = crt_atof(qtyText);
    r.unit = unit;
    // With amounts suppressed the price is 0 and the amount "0"; only kind 47 keeps its text.
    if (m_NoKingaku) {
      r.unitPrice = 0;
      r.amount = kind == 47 ? amount : "0";
    } else {
      r.unitPrice = crt_atof(price);
      r.amount = amount;
    }
    r.remarks = remark;
    r.kind = kind;
    r.attr = attr;
    r.colourCode = colour;
    r.keep12 = code;
    r.keep13 = group;
    // Comes after the branch above, so the blank also replaces a suppressed price of 0.
    if (m_TankaFlag == 1 && r.quantity == 1.0) r.unitPrice = LYT_BLANK_CELL;
    *closing = qty;
    ++n;
  }
  return 0;
}

// Clears the table first, so a file that cannot be read leaves it empty and gives 0.
int CMituPrnData::ReadJoukenTable(const char* stem) {
  for (auto& row : m_JoukenTable)
    for (auto& t : row) t.clear();
  const std::string path = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + stem + ".WVZ";
  std::vector<std::string> lines;
  if (!ReadTextLines(path, &lines)) return 0;
  for (size_t i = 1; i < lines.size() && i <= 100; ++i)
    for (int c = 0; c < 10; ++c) {
      // Ten columns of 40 bytes each; a line too short for a column gives an empty text instead of
      // a failing substr.
      const std::string part = (size_t)(c * 40) < lines[i].size() ? lines[i].substr(c * 40, 40) : std::string();
      char out[48];
      MyTrim(out, part.c_str());
      m_JoukenTable[i - 1][c] = out;
    }
  return 1;
}

// ---- amount rules --------------------------------------------------------------------------------
std::string RoundByTaxMode(double v, int Q, int counter, const std::string& previous) {
  // A whole value returns unchanged in every mode. Otherwise mode 0 takes off 0.5 before the
  // format rounds, so 10.7 becomes 10.2 and gives 10; mode 1 adds it, so 10.3 gives 11; mode 2
  // rounds to the nearest. Another mode returns previous.
  v = WithoutYenNoise(v);
  if (v == std::floor(v)) return crt_format("%.0lf", v);
  // Swaps down and up for the net amount, so that the tax left over is the part rounded by the
  // mode.
  if (counter && (Q == 0 || Q == 1)) Q = 1 - Q;
  switch (Q) {
    case 0: return crt_format("%.0lf", v - 0.5);
    case 1: return crt_format("%.0lf", v + 0.5);
    case 2: return crt_format("%.0lf", v);
    default: return previous;
  }
}

// The backslash is the code that Japanese code pages show as the yen sign.
std::string MoneyText(double v, const std::string& suffix) {
  return std::string("\\") + KanmaFormat_1(v, 0) + suffix;
}

PrnAmountResult KingakuRule(const PrnAmountInput& in) {
  PrnAmountResult out;
  out.drawn = 1;
  double A = in.A, X = 0;
  bool raised = false;
  std::string S = crt_format("%.0lf", A);
  if (in.sheetHasTax == 1 && in.kagamiTax == 1) {
    if (in.M == 1) {
      // Adds the tax on top: A = 1000 at R = 10 gives X = 100 and A = 1100. raised records that X
      // already is the tax, so it is not worked out again from the raised amount.
      X = in.R / 100.0 * A;
      A += X;
      raised = true;
    }
    S = RoundByTaxMode(A, in.Q, 0, S);
  }
  if (in.M == 3) {
    const double r = in.T != 0 ? in.Rp : in.R;
    const double N = A / (r / 100.0 + 1);
    // The net is rounded opposite to the mode and the tax is the rest. A = 1000 at 10 percent
    // gives 909.09; in mode 0 the net goes up to 910 and the tax is 90, which is 90.9 rounded
    // down.
    const std::string U = RoundByTaxMode(N, in.Q, 1, crt_format("%.0lf", N));
    out.taxText = crt_format("%.0lf", A - crt_atof(U.c_str()));
    if (A != 0 && in.D == 1) out.second = std::string(" (税抜\\") + KanmaFormat_1(crt_atof(U.c_str()), 0) + ")";
  } else {
    // Takes the tax contained in A: 1100 at Rp = 10 gives 1100 - 1000 = 100. With M = 1 and
    // nothing added above, the next line takes R percent of A instead.
    double Y = in.M == 1 ? X : A - A / (in.Rp / 100.0 + 1);
    if (in.M == 1 && !raised) Y = in.R / 100.0 * A;
    out.Y = Y;
    // A tax given in T wins over the computed one and is not put through the rounding mode.
    out.taxText = in.T != 0 ? crt_format("%.0lf", in.T) : RoundByTaxMode(Y, in.Q, 0, "");
    if (A != 0 && (in.hasUchizei || (in.sheetHasTax == 1 && in.kagamiTax == 1)) && in.D == 1)
      out.second = crt_format(" (%s\\%s)", in.insideTaxName.c_str(), KanmaFormat_1(crt_atof(out.taxText.c_str()), 0));
  }
  // taxText and Y are already set at this point; only the amount text stays empty.
  if (A == 0) return out;   // the caption alone
  out.amount = MoneyText(crt_atof(S.c_str()), in.suffix);
  return out;
}

// The amount with its contained tax taken off where the conditions ask for it. With no T, A = 1100
// at R = 10 holds 100 of tax and prints 1000. A zero amount returns before any of this.
PrnAmountResult Kingaku2Rule(const PrnAmountInput& in) {
  PrnAmountResult out;
  out.drawn = 1;
  double A = in.A;
  if (A == 0) return out;
  const double Y = in.T != 0 ? in.T : A - A / (in.R / 100.0 + 1);
  const std::string S = RoundByTaxMode(Y, in.Q, 0, crt_format("%.0lf", Y));
  // In all other cases A is printed as it came, without the tax being taken off.
  const bool reduce = (in.sheetHasTax == 1 && !(in.M == 1 && in.kagamiTax == 1)) ||
                      (in.sheetHasTax == 0 && in.M == 3) || (in.sheetHasTax == 0 && in.M == 2 && in.T != 0);
  if (reduce) A -= std::floor(crt_atof(S.c_str()));
  out.amount = MoneyText(A, in.suffix);
  return out;
}

// The printed figure comes from taxText, while Y only decides whether anything is printed. Rp is
// both read and written: it becomes R when the sheet has tax and T is 0, and the caller sees the
// change.
PrnAmountResult TaxRule(const PrnAmountInput& in, const std::string& taxText, double* Rp) {
  PrnAmountResult out;
  out.drawn = 1;
  double Y = in.T;
  if (in.sheetHasTax == 1) {
    if (in.T == 0) *Rp = in.R;
    if (in.M == 1) {
      if (in.kagamiTax == 1) Y = in.R / 100.0 * in.A;
    } else {
      Y = in.A - in.A / (*Rp / 100.0 + 1);
    }
  } else if (in.M == 3) {
    Y = in.A - in.A / (in.R / 100.0 + 1);
  } else if (in.kagamiTax == 1) {
    Y = in.R / 100.0 * in.A;
  }
  out.Y = Y;
  if (Y != 0) out.amount = MoneyText(crt_atof(taxText.c_str()), in.suffix);
  return out;
}
