// The material totals' print data: temp1.txt with every counted row of the estimate,
// temp.txt with the totals in pages of 19 lines.
#include "mattotals.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gavrin3/gavrin3.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "prndata.h"
#include "prnlines.h"
#include "tirnel3/format.h"
#include "varo4doc.h"

namespace {

// Counts the lines before pagination. The carry or subtotal line added later makes a page up to 20
// lines long, the number that LoadTotalsPage accepts.
const int kPageLines = 19;
const char kExpenseSummary[] = "経費/その他";
const char kExpenseGroup[] = "経費／その他";
const char kCarry[] = "次  項  へ";
const char kSubtotal[] = "小      計";

// The five kind tests do not overlap, so a row falls into one class at most.
bool IsMaterialKind(int k) { return k == 1 || k == 2 || k == 3 || k == 24 || k == 26 || (k >= 34 && k <= 45); }
bool IsExpenseKind(int k) { return k >= 4 && k <= 9; }
bool IsSupportKind(int k) { return (k >= 10 && k <= 13) || k == 28 || k == 48; }
bool IsLabourKind(int k) { return k == 17 || k == 33; }
// Subtotal rows are written to temp1.txt, but no section of temp.txt takes them, so they are not
// added a second time to the totals.
bool IsSubtotalKind(int k) { return k == 14 || k == 15 || k == 19 || k == 54 || k == 55; }
bool IsWorkKind(int k) { return IsMaterialKind(k) || IsExpenseKind(k) || IsSupportKind(k) || IsLabourKind(k) || IsSubtotalKind(k); }

// A text left-aligned in its field; an empty text is one blank, padded like any other.
// A longer text is cut at the field so that the columns stay in place; the cut keeps
// whole characters (a double-byte character that would be split goes, its place blank).
std::string Field(const std::string& text, size_t width) {
  std::string t = text.empty() ? std::string(" ") : text;
  if (t.size() > width) {
    size_t keep = 0;
    // With width 3 and the text "ab区", keep reaches 2; the next character needs two bytes and
    // would end at 4, so it is dropped and one blank is added.
    while (keep < width) {
      const size_t step = IsDBCSLeadByte((unsigned char)t[keep]) && keep + 1 < t.size() ? 2 : 1;
      if (keep + step > width) break;
      keep += step;
    }
    t.resize(keep);
  }
  t.append(width - t.size(), ' ');
  return t;
}

// Reads back what Field wrote. The trailing blanks go, so a text stored as blanks returns empty,
// and so does a column beyond the end of a short line.
std::string Cut(const std::string& line, size_t at, size_t width) {
  if (at >= line.size()) return std::string();
  std::string t = line.substr(at, width);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

std::string Work(const char* name) { return CMituPrnData::WorkFile(name); }

// Finds the entry by both keys or appends one with zero sums, so tables keep the order of first
// appearance. The pointer is good only until the next call, since an append can move the vector's
// storage.
MatTotalsRow* Find(std::vector<MatTotalsRow>* table, const std::string& key, const std::string& key2 = std::string()) {
  for (MatTotalsRow& r : *table)
    if (r.key == key && r.key2 == key2) return &r;
  table->push_back(MatTotalsRow{key, key2, std::string(), 0, 0, 0});
  return &table->back();
}

// Margin in percent of the amount: amount 1000 and cost 800 give "20.0", cost 1200 gives "-20.0".
// A zero amount gives an empty text and avoids the division.
std::string Rate(long long amount, long long cost) {
  if (amount == 0) return std::string();
  return crt_format("%.1lf", 100 - (double)cost / (double)amount * 100);
}

}  // namespace

// The first row of kind 23 gives the multiplier for its whole sheet; later ones are ignored.
// Without such a row the factor is 1.
double GetUnitCount(const SheetBlock* sheet) {
  for (const SheetRow& r : sheet->rows)
    if (r.kind == 23) return r.estimateQty;
  return 1.0;
}

// ---- temp1.txt ------------------------------------------------------------------------------
void WriteMaterialRows(FILE* out, CVaro4Doc* doc, const SheetBlock* sheet, double factor) {
  for (int row = 0; row < kSheetRows; ++row) {
    const int kind = sheet->rows[row].kind;
    if (!IsWorkKind(kind)) continue;
    char cell[8][256] = {};
    // The cells arrive in the order name, spec, quantity, unit, amount, cost, group, work; the
    // indexes used below follow this list.
    const int cols[8] = {1, 2, 4, 5, 7, 11, 19, 20};
    for (int k = 0; k < 8; ++k) doc->GetCellTextOf(sheet, row, cols[k], 0, cell[k]);
    std::string group = cell[6], work = cell[7];
    // Rows of kind 3 are gathered under one fixed group and work name, whatever their cells hold.
    if (kind == 3) {
      group = "その他";
      work = "手入力";
    }
    // The field widths put the columns at 0, 3, 6, 71, 136, 201, 266, 276, 289 and 304, where
    // ReadWorkLine cuts them, so both must change together. Amount and cost are rounded to whole
    // numbers here, after the factor, so later totals are sums of rounded rows.
    std::string line = Field(crt_format("%d", kind), 3) + Field("0", 3) + Field(group, 65) + Field(work, 65) +
                       Field(cell[0], 65) + Field(cell[1], 65) +
                       Field(crt_format("%.2lf", crt_atof(cell[2]) * factor), 10) + Field(cell[3], 13) +
                       Field(crt_format("%.0lf", crt_atof(cell[4]) * factor), 15) +
                       Field(crt_format("%.0lf", crt_atof(cell[5]) * factor), 15) + "\n";
    std::fputs(line.c_str(), out);
  }
}

// Walks the estimate's three sheet levels and writes each sheet's rows ahead of those of its child
// sheets. The factor passed down is the product of the unit counts and parent quantities on the
// way, so a child row counts as often as its sheet is used.
int CollectMaterialRows(CVaro4Doc* doc, const char* stemPath) {
  FILE* out = plat::fopen(Work("temp1.txt").c_str(), "w");
  if (!out) return 0;
  auto s1 = std::make_unique<SheetBlock>();
  auto s2 = std::make_unique<SheetBlock>();
  auto s3 = std::make_unique<SheetBlock>();
  std::memset(s1.get(), 0, sizeof(SheetBlock));
  ReadSheet1(nullptr, stemPath, s1.get());
  const double f1 = GetUnitCount(s1.get());
  WriteMaterialRows(out, doc, s1.get(), f1);
  for (const SheetRow& r1 : s1->rows) {
    // Rows of kind 21 lead to a second-level sheet through childSlot.
    if (r1.kind != 21) continue;
    // The buffer is reused for each child, so it is cleared to keep the rows of the previous sheet
    // out.
    std::memset(s2.get(), 0, sizeof(SheetBlock));
    ReadSheet2(nullptr, stemPath, s2.get(), r1.childSlot);
    const double f2 = GetUnitCount(s2.get());
    const double q1 = r1.estimateQty;
    // With f1 = 2, a parent quantity of 3 and f2 = 4, a quantity of 1 in the child is written as
    // 24.00.
    WriteMaterialRows(out, doc, s2.get(), f1 * f2 * q1);
    for (const SheetRow& r2 : s2->rows) {
      // Rows of kind 31 lead from the second level to the third.
      if (r2.kind != 31) continue;
      std::memset(s3.get(), 0, sizeof(SheetBlock));
      ReadSheet3(nullptr, stemPath, s3.get(), r2.childSlot);
      const double f3 = GetUnitCount(s3.get());
      // The third level takes over the whole second-level factor and adds its own unit count and
      // the quantity of r2.
      WriteMaterialRows(out, doc, s3.get(), f1 * f2 * f3 * q1 * r2.estimateQty);
    }
  }
  std::fclose(out);
  return 1;
}

// Only the three-column kind field is required. Later columns missing from a short line become
// empty texts and zero numbers.
bool ReadWorkLine(const char* text, MatWorkLine* out) {
  const std::string line = text ? text : "";
  if (line.size() < 3) return false;
  out->kind = std::atoi(Cut(line, 0, 3).c_str());
  out->group = Cut(line, 6, 65);
  out->work = Cut(line, 71, 65);
  out->name = Cut(line, 136, 65);
  out->spec = Cut(line, 201, 65);
  out->qty = crt_atof(Cut(line, 266, 10).c_str());
  out->unit = Cut(line, 276, 13);
  out->amount = std::strtoll(Cut(line, 289, 15).c_str(), nullptr, 10);
  out->cost = std::strtoll(Cut(line, 304, 15).c_str(), nullptr, 10);
  return true;
}

std::vector<MatWorkLine> ReadWorkLines() {
  std::vector<std::string> text;
  std::vector<MatWorkLine> lines;
  ReadTextLines(Work("temp1.txt"), &text);
  for (const std::string& t : text) {
    MatWorkLine l;
    if (ReadWorkLine(t.c_str(), &l)) lines.push_back(l);
  }
  return lines;
}

// ---- temp.txt ------------------------------------------------------------------------------------
std::string FormatTotalsLine(int page, int kind, int section, const std::string& name, const std::string& spec,
                             const std::string& qty, const std::string& unit, const std::string& amount,
                             const std::string& cost, const std::string& rate, const std::string& group) {
  // Columns start at 0, 3, 5, 8, 73, 138, 148, 161, 176, 191 and 201. The page functions below cut
  // lines at these fixed places, so a changed width has to be followed there.
  return Field(crt_format("%d", page), 3) + Field(crt_format("%d", kind), 2) + Field(crt_format("%d", section), 3) +
         Field(name, 65) + Field(spec, 65) + Field(qty, 10) + Field(unit, 13) + Field(amount, 15) + Field(cost, 15) +
         Field(rate, 10) + Field(group, 65) + "\n";
}

static void PutLine(MatTotalsState* st, FILE* out, int kind, int section, const std::string& name,
                    const std::string& spec, const std::string& qty, const std::string& unit,
                    const std::string& amount, const std::string& cost, const std::string& rate,
                    const std::string& group) {
  // The page follows from the lines already written: counter 18 is still page 1, counter 19 starts
  // page 2. Lines have to pass through here for the numbering to hold.
  const int page = st->lineCounter / kPageLines + 1;
  std::fputs(FormatTotalsLine(page, kind, section, name, spec, qty, unit, amount, cost, rate, group).c_str(), out);
  ++st->lineCounter;
}

void WriteTotalsLine(MatTotalsState* st, FILE* out, int kind, int section, const MatTotalsRow& row,
                     const std::string& group) {
  // Line kinds 1 to 3 show the quantity or count kept in the row; the named sections, kinds 4 to
  // 6, show "1".
  const std::string qty = kind <= 3 ? crt_format("%.2lf", row.qty) : std::string("1");
  // Materials are indented by two blanks under their kind's heading.
  const std::string name = kind == 3 ? "  " + row.key : row.key;
  PutLine(st, out, kind, section, name, row.key2, qty, row.unit, crt_format("%lld", row.amount),
          crt_format("%lld", row.cost), Rate(row.amount, row.cost), group);
}

void WriteBlankTotalsLine(MatTotalsState* st, FILE* out, int section) {
  // Line kind 9 is left out of the page sums.
  PutLine(st, out, 9, section, "", "", "", "", "", "", "", "");
}

// Counts the distinct work names among the group's material lines; this becomes the group's
// quantity in the summary.
int CountKindsInGroup(const std::vector<MatWorkLine>& lines, const std::string& group) {
  std::vector<std::string> seen;
  for (const MatWorkLine& l : lines) {
    if (!IsMaterialKind(l.kind) || l.group != group) continue;
    bool found = false;
    for (const std::string& s : seen) found |= s == l.work;
    if (!found) seen.push_back(l.work);
  }
  return (int)seen.size();
}

// Uses the same name and spec key as WriteKindMaterials, so the count equals the number of
// material lines printed under the heading.
int CountMaterialsInKind(const std::vector<MatWorkLine>& lines, const std::string& group, const std::string& work) {
  std::vector<MatTotalsRow> seen;
  for (const MatWorkLine& l : lines)
    if (IsMaterialKind(l.kind) && l.group == group && l.work == work) Find(&seen, l.name, l.spec);
  return (int)seen.size();
}

// Besides writing the summary it leaves the group list in *groups, whose order BuildMaterialTotals
// follows for the detail sections.
int WriteGroupSummary(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines,
                      std::vector<MatTotalsRow>* groups) {
  groups->clear();
  for (const MatWorkLine& l : lines) {
    MatTotalsRow* e = nullptr;
    if (IsMaterialKind(l.kind)) e = Find(groups, l.group);
    else if (IsExpenseKind(l.kind) || IsSupportKind(l.kind) || IsLabourKind(l.kind)) e = Find(groups, kExpenseSummary);
    if (!e) continue;
    e->amount += l.amount;
    e->cost += l.cost;
  }
  // Set after the sums because the counts need a finished list of groups. The expense entry counts
  // as 1.
  for (MatTotalsRow& e : *groups) e.qty = e.key == kExpenseSummary ? 1.0 : CountKindsInGroup(lines, e.key);
  for (size_t i = 0; i < groups->size(); ++i)
    if ((*groups)[i].key == kExpenseSummary) {
      // Moves the expense entry behind the material groups, which keep their order. It is copied
      // first because erase overwrites its place.
      const MatTotalsRow keep = (*groups)[i];
      groups->erase(groups->begin() + (long)i);
      groups->push_back(keep);
      break;
    }
  for (const MatTotalsRow& e : *groups) WriteTotalsLine(st, out, 1, 1, e, "");
  return (int)groups->size();
}

int WriteKindMaterials(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section,
                       const std::string& group, const std::string& work) {
  std::vector<MatTotalsRow> table;
  for (const MatWorkLine& l : lines) {
    if (!IsMaterialKind(l.kind) || l.group != group || l.work != work) continue;
    // A grown table shows that Find appended an entry, so the unit comes from the first line with
    // that name and spec.
    const size_t before = table.size();
    MatTotalsRow* e = Find(&table, l.name, l.spec);
    if (table.size() != before) e->unit = l.unit;
    e->qty += l.qty;
    e->amount += l.amount;
    e->cost += l.cost;
  }
  for (const MatTotalsRow& e : table) WriteTotalsLine(st, out, 3, section, e, group);
  return (int)table.size();
}

int WriteGroupDetail(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section,
                     const std::string& group) {
  std::vector<MatTotalsRow> kinds;
  for (const MatWorkLine& l : lines) {
    // Expense, support and labour lines are passed over here; they have their own sections.
    if (!IsMaterialKind(l.kind) || l.group != group) continue;
    MatTotalsRow* e = Find(&kinds, l.work);
    e->amount += l.amount;
    e->cost += l.cost;
  }
  int written = 0;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The heading's quantity is the number of different materials below it, not a sum of their
    // quantities.
    kinds[i].qty = CountMaterialsInKind(lines, group, kinds[i].key);
    // The blank line separates kinds, so there is none before the first.
    if (i > 0) {
      WriteBlankTotalsLine(st, out, section);
      ++written;
    }
    WriteTotalsLine(st, out, 2, section, kinds[i], group);
    written += 1 + WriteKindMaterials(st, out, lines, section, group, kinds[i].key);
  }
  return written;
}

// Shared by labour, expenses and support: lines accepted by takes are summed by name alone,
// ignoring the spec, and each name becomes one line with the unit 式.
static int WriteNamedSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section,
                             int lineKind, bool (*takes)(int)) {
  std::vector<MatTotalsRow> table;
  for (const MatWorkLine& l : lines) {
    if (!takes(l.kind)) continue;
    MatTotalsRow* e = Find(&table, l.name);
    e->unit = "式";
    e->amount += l.amount;
    e->cost += l.cost;
  }
  for (const MatTotalsRow& e : table) WriteTotalsLine(st, out, lineKind, section, e, kExpenseGroup);
  return (int)table.size();
}

int WriteLabourSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section) {
  return WriteNamedSection(st, out, lines, section, 4, IsLabourKind);
}
int WriteExpenseSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section) {
  return WriteNamedSection(st, out, lines, section, 5, IsExpenseKind);
}
int WriteSupportSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section) {
  return WriteNamedSection(st, out, lines, section, 6, IsSupportKind);
}

// ---- the build ------------------------------------------------------------------------------------
int BuildMaterialTotals(MatTotalsState* st, CVaro4Doc* doc, const char* stemPath) {
  // Opened before anything is collected, so a failure here leaves temp1.txt as it was.
  FILE* out = plat::fopen(Work("temp.txt").c_str(), "w");
  if (!out) return 0;
  CollectMaterialRows(doc, stemPath);
  const std::vector<MatWorkLine> lines = ReadWorkLines();
  // The state may come from an earlier build, and page numbers are derived from this counter.
  st->lineCounter = 0;
  const bool split = st->split == 1;
  // Split: a section that wrote lines is padded with blank lines to the end of its page.
  auto close = [&](int section, int before) {
    // In split mode a section without lines adds no page and reports false, so its number is used
    // again. A section ending at counter 24 gets 14 blank lines, up to 38; one ending exactly at
    // 38 gets none.
    if (split) {
      if (st->lineCounter == before) return false;
      while (st->lineCounter % kPageLines != 0) WriteBlankTotalsLine(st, out, section);
      return true;
    }
    // Without split, sections run on and one blank line separates them.
    WriteBlankTotalsLine(st, out, section);
    return true;
  };
  std::vector<MatTotalsRow> groups;
  int before = st->lineCounter;
  WriteGroupSummary(st, out, lines, &groups);
  close(1, before);
  // Section 1 is the summary.
  int s = 2;
  for (const MatTotalsRow& g : groups) {
    before = st->lineCounter;
    // In split mode a group without material lines, such as the expense entry, writes nothing here
    // and takes up no section number.
    WriteGroupDetail(st, out, lines, s, g.key);
    if (close(s, before)) ++s;
  }
  before = st->lineCounter;
  // The three share one section number, so in split mode they run on together and end in one
  // subtotal.
  WriteLabourSection(st, out, lines, s);
  WriteExpenseSection(st, out, lines, s);
  WriteSupportSection(st, out, lines, s);
  if (close(s, before)) ++s;
  // Closed before pagination, which reads temp.txt again by name.
  std::fclose(out);
  // Rounds up: 19 lines make one page, 20 make two, none make zero.
  st->pageCount = (st->lineCounter + kPageLines - 1) / kPageLines;
  PaginateMaterialTotals(st);
  return 1;
}

void RefreshMaterialTotals(MatTotalsState* st, CVaro4Doc* doc, const char* stemPath) {
  // Holding Shift skips the rebuild, so the existing temp.txt stays in use.
  if (IsShiftKeyDown()) return;
  BuildMaterialTotals(st, doc, stemPath);
}

// ---- pages -------------------------------------------------------------------------------------------
namespace {
// These three read the leading columns of 3, 2 and 3 characters that FormatTotalsLine writes.
int LinePage(const std::string& l) { return std::atoi(l.substr(0, 3).c_str()); }
int LineKind(const std::string& l) { return std::atoi(l.substr(3, 2).c_str()); }
int LineSection(const std::string& l) { return std::atoi(l.substr(5, 3).c_str()); }
}  // namespace

// Used without split: a change of page number puts a carry line at the end of the page just
// finished. The last page gets none.
void InsertCarryLines(const std::vector<std::string>& lines, FILE* out) {
  // Page 0 means that no line has been seen yet, which keeps a carry line from preceding the first
  // page.
  int page = 0;
  for (const std::string& l : lines) {
    const int p = LinePage(l);
    if (page != 0 && p != page)
      std::fputs(FormatTotalsLine(page, 8, LineSection(l), kCarry, "", "", "", "", "", "", "").c_str(), out);
    page = p;
    std::fputs((l + "\n").c_str(), out);
  }
}

// Copies one page and adds its closing line. The sums and the section number belong to the caller
// and live on between calls, so a section of several pages ends in one subtotal over all of them.
// Pages must therefore be passed in ascending order from 1.
bool WriteSectionPage(MatTotalsState* st, const std::vector<std::string>& lines, int page, FILE* out,
                      long long* amount, long long* cost, int* section) {
  int nextSection = -1;
  bool more = false;
  for (const std::string& l : lines) {
    const int p = LinePage(l);
    if (p == page) {
      std::fputs((l + "\n").c_str(), out);
      const int k = LineKind(l);
      // Kind 3 is left out because the heading of kind 2 already contains its materials; adding
      // both would double the sum.
      if (k == 1 || k == 2 || k == 4 || k == 5 || k == 6 || k == 7) {
        *amount += std::strtoll(Cut(l, 161, 15).c_str(), nullptr, 10);
        *cost += std::strtoll(Cut(l, 176, 15).c_str(), nullptr, 10);
      }
    } else if (p == page + 1 && !more) {
      more = true;
      // The first line of the next page tells whether the section continues there.
      nextSection = LineSection(l);
    }
  }
  const std::string yen = st->yenMark ? "\\" : "";
  // Within a section the page ends in a carry line and the sums are kept. At a change of section,
  // or on the last page, the subtotal is printed and the sums start again from zero.
  if (more && nextSection == *section) {
    std::fputs(FormatTotalsLine(page, 8, *section, kCarry, "", "", "", "", "", "", "").c_str(), out);
  } else {
    std::fputs(FormatTotalsLine(page, 8, *section, kSubtotal, "", "", "", yen + crt_format("%lld", *amount),
                                yen + crt_format("%lld", *cost), "", "")
                   .c_str(),
               out);
    *amount = *cost = 0;
  }
  if (more) *section = nextSection;
  return more;
}

void PaginateMaterialTotals(MatTotalsState* st) {
  // With one page or none, temp.txt stays as it was built, with no carry or subtotal line.
  if (st->pageCount <= 1) return;
  std::vector<std::string> lines;
  ReadTextLines(Work("temp.txt"), &lines);
  FILE* out = plat::fopen(Work("temp3.txt").c_str(), "w");
  if (!out) return;
  if (st->split == 1) {
    long long amount = 0, cost = 0;
    int section = 1;
    // The call in the condition does the work; it returns false once no following page exists,
    // after writing the last one.
    for (int page = 1; WriteSectionPage(st, lines, page, out, &amount, &cost, &section); ++page) {
    }
  } else {
    InsertCarryLines(lines, out);
  }
  std::fclose(out);
  // The old file is removed first because a Windows rename does not replace an existing target.
  _unlink(Work("temp.txt").c_str());
  _rename(Work("temp3.txt").c_str(), Work("temp.txt").c_str());
}

// Clears all rows first, so a short or absent page leaves no texts of the previous one. Returns
// the line kind of the page's first line, or -1 when the page has no lines.
int LoadTotalsPage(MatTotalsState* st, int page) {
  for (auto& row : st->page)
    for (auto& t : row) t.clear();
  std::vector<std::string> lines;
  ReadTextLines(Work("temp.txt"), &lines);
  int first = -1, r = 0;
  for (const std::string& l : lines) {
    if (LinePage(l) != page) continue;
    if (first < 0) first = LineKind(l);
    // Room for the 19 counted lines and the closing line.
    if (r >= 20) break;
    std::string* row = st->page[r++];
    row[0] = Cut(l, 8, 65);
    row[1] = Cut(l, 73, 65);
    row[2] = Cut(l, 138, 10);
    row[3] = Cut(l, 148, 13);
    row[4] = Cut(l, 161, 15);
    row[5] = Cut(l, 176, 15);
    row[6] = Cut(l, 191, 10);
    // Only the first 30 of the group column's 65 bytes are taken.
    row[7] = Cut(l, 201, 30);
  }
  return first;
}
