// The continuous forms, the tax line at the foot of the last page, the closing total, the
// page count and the breakdown headings.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "prndata.h"
#include "prnlines.h"
#include "startparam.h"
#include "varo4doc.h"

// Turns the sheets of a statement into the print-line file temp.txt, with temp_title.txt beside
// it, and then finishes that file in passes. The build walks the level-1 sheet and its child
// sheets depth first, and one line position shared through the state decides the page of each row.
// Once both files are closed, the passes read temp.txt back: the tax line moves to the foot, form
// 5 gets its closing total, and the pages are counted last because the tax pass can add one. The
// part count and the heading lookup only read lines already written.
struct CMituPrnData::RenzokuState {
  FILE* prn = nullptr;
  FILE* title = nullptr;
  std::string base;
  int x = 0, first = 0, later = 0, form = 4;
};

// Writes one sheet and recurses into a child sheet right after the row that owns it, so sub-rows
// follow their parent in the file. st->x is the running line position for all levels; with a copy
// per level, the rows after a child sheet would be given the wrong page.
void CMituPrnData::WriteRenzokuRows(FILE* prn, FILE* title, const SheetBlock* s, int level, int n,
                                    RenzokuState* st) {
  const int end = WhatIsEndOfData(s);
  const int group = level == 1 ? 1 : 0;
  int k = 0;
  for (int row = 0; row < end; ++row) {
    const SheetRow& r = s->rows[row];
    const int page = PageOfLine(st->x, st->first, st->later, st->form);
    const int code = PageCodeOfPage(page);
    // An empty row inside the data still takes up a line. It leaves the loop here, so it is not
    // tested for a page break.
    if (r.kind == 0) {
      char buf[kPrnLineMax];
      WritePrnLine(prn, title, buf, page, st->x, " ", " ", " ", " ", " ", " ", " ", " ", code, 0, 0, 0, 7, 1, 1.0);
      ++st->x;
      continue;
    }
    const int zero = m_RenzokuKoumokuZero == 1 && Varo4StartParam.tanpyou != 1;
    char label[32] = "";
    std::string prefix = level == 2 ? "  " : level == 3 ? "    " : "";
    int child = -1;
    if (level == 1 && r.kind == 21) {
      prefix = MakeItemLabel(n, label);
      WriteRowLine(prn, title, s, row, page, st->x + 1, prefix.c_str(), code, group, 1.0, 0, zero);
      child = r.childSlot;
    } else if (level == 2 && r.kind == 31) {
      // k starts again for each level-2 sheet: three kind 31 rows under item 2 are labelled from
      // the pairs 2 and 1, 2 and 2, 2 and 3.
      prefix = std::string("  ") + MakeSubItemLabel(n, ++k, label);
      WriteRowLine(prn, title, s, row, page, st->x + 1, prefix.c_str(), code, group, 1.0, 0, zero);
      child = r.childSlot;
    } else {
      WriteRowLine(prn, title, s, row, page, st->x + 1, prefix.c_str(), code, group, 1.0, 0, 0);
    }
    ++st->x;
    // Only levels 1 and 2 set a child, so the recursion ends at level 3.
    if (child >= 0) {
      auto sub = std::make_unique<SheetBlock>();
      if (level == 1) ReadSheet2(m_DataOwner, st->base.c_str(), sub.get(), child);
      else ReadSheet3(m_DataOwner, st->base.c_str(), sub.get(), child);
      WriteRenzokuRows(prn, title, sub.get(), level + 1, n, st);
      if (level == 1) {
        // The blank line separates items, so none follows the last one. Its page is worked out
        // afresh because the recursion has moved st->x.
        if (m_RenzokuNoBlank != 1 && HasRowsAfter(s, row + 1)) {
          const int p = PageOfLine(st->x, st->first, st->later, st->form);
          WriteBlankLines(prn, title, p, PageCodeOfPage(p), 1, 1);
          ++st->x;
        }
        ++n;
      }
    }
    // Tested after the child sheets, so the sub-rows of a break row still come before the break.
    // No filler is written; moving the position is enough to start the next page.
    if (IsPageBreakRow(s, row)) st->x = NextPageStart(st->x, st->first, st->later);
  }
}

// Returns 0 after a message when a row count cannot be used, otherwise 1. first is the number of
// rows on page 1 and later the number on each page after it.
int CMituPrnData::BuildPrintDataRenzoku(const char* stem, int first, int later, int form) {
  if (first == -1) return MessageBox(m_DataOwner, "鏡形式ファイルがありません。", "形式", MB_OK | MB_ICONERROR), 0;
  if (later == -1) return MessageBox(m_DataOwner, "項目形式ファイルがありません。", "形式", MB_OK | MB_ICONERROR), 0;
  // MoveTaxLineDown may open a new page and put the tax line on its line later - 1, which does not
  // exist when later is 0 or 1.
  if (later == 0 || later == 1)
    return MessageBox(m_DataOwner, "項目形式ファイルに表部がありません。", "形式", MB_OK | MB_ICONERROR), 0;
  const std::string temp = WorkFile("temp.txt"), title = WorkFile("temp_title.txt");
  RenzokuState st;
  st.prn = plat::fopen(temp.c_str(), "w");
  st.title = plat::fopen(title.c_str(), "w");
  st.base = StemPath(stem);
  st.first = first;
  st.later = later;
  st.form = form;
  auto l1 = std::make_unique<SheetBlock>();
  ReadSheet1(m_DataOwner, st.base.c_str(), l1.get());
  if (st.prn) WriteRenzokuRows(st.prn, st.title, l1.get(), 1, 1, &st);
  // The passes below reopen temp.txt by name, so buffered lines must be on disk and the handle
  // released first.
  if (st.prn) std::fclose(st.prn);
  if (st.title) std::fclose(st.title);
  // The tax pass fills a short last page up to one line below full, which leaves exactly the last
  // line for the total of form 5. In the other order the total would no longer be at the end.
  if (m_TaxGedan == 1) MoveTaxLineDown(first, later);
  if (form == 5) FillLastPageTotal(first, later);
  m_PageCount = CountPages();
  return 1;
}

// ---- the tax line at the foot and the closing total ---------------------------------------------
namespace {
struct ParsedLine {
  int page = 0, part = 0, lineNo = 0, code = 0, kind = 0, attr = 0, group = 0, colour = 0, rounding = 0;
  double qty = 0;
  char name[136] = "", codeText[61] = "", spec[61] = "", qtyText[61] = "", unit[61] = "", price[61] = "",
       amount[61] = "", remark[61] = "";
  bool ok = false;
};
ParsedLine Parse(const std::string& l) {
  ParsedLine p;
  p.ok = ReadPrnLine(l.c_str(), &p.page, &p.part, &p.lineNo, p.name, p.codeText, p.spec, p.qtyText, p.unit,
                     p.price, p.amount, p.remark, &p.code, &p.kind, &p.attr, &p.group, &p.colour, &p.rounding,
                     &p.qty) == 1;
  return p;
}
// A line of the continuous forms with page and line put in.
std::string Reformat(const ParsedLine& p, int page, int lineNo, int code, int group) {
  char buf[kPrnLineMax];
  PrnLineTexts t{p.name, p.codeText, p.spec, p.qtyText, p.unit, p.price, p.amount, p.remark};
  FormatPrnLine(buf, page, lineNo, t, code, p.kind, p.attr, group, p.colour, p.rounding, p.qty);
  return buf;
}
std::string Filler(int page, int lineNo, int code, int group) {
  char buf[kPrnLineMax];
  PrnLineTexts t{" ", " ", " ", " ", " ", " ", " ", " "};
  FormatPrnLine(buf, page, lineNo, t, code, 98, 0, group, 7, 1, 1.0);
  return buf;
}
}  // namespace

void CMituPrnData::MoveTaxLineDown(int first, int later) {
  const std::string temp = WorkFile("temp.txt"), temp1 = WorkFile("temp1.txt");
  std::vector<std::string> lines;
  if (!ReadTextLines(temp, &lines)) return;
  std::string out;
  int k = 0, prevPage = -1;
  bool kept = false;
  ParsedLine tax;
  for (const std::string& l : lines) {
    const int page = PrnLinePageNo(l);
    const int before = page == prevPage ? k : 0;   // lines of this page before this one
    const int rows = page == 1 ? first : later;
    if (PrnLineKind(l) == 25 && !kept) {
      tax = Parse(l);
      kept = tax.ok;
      if (before + 2 == rows) {
        out += l + "\n";
        kept = false;   // it stands at the foot already
      } else {
        out += Filler(page, PrnLineLineNo(l), PrnLinePageCode(l), PrnLineGroup(l));
      }
    } else {
      out += l + "\n";
    }
    k = before + 1;
    prevPage = page;
  }
  if (!lines.empty()) {
    const std::string& last = lines.back();
    int page = PrnLinePageNo(last), code = PrnLinePageCode(last), group = PrnLineGroup(last);
    int no = PrnLineLineNo(last);
    int rows = page == 1 ? first : later;
    if (rows - k - 1 <= 0 && kept) {
      // A full last page: the tax line goes to the foot of a page of its own rather than
      // being lost.
      ++page;
      code = PageCodeOfPage(page);
      rows = later;
      k = 0;
    }
    if (rows - k - 1 > 0) {
      for (int i = 0; i < rows - k - 2; ++i) out += Filler(page, no++, code, group);
      out += kept ? Reformat(tax, page, no, code, group) : Filler(page, no, code, group);
    }
  }
  FILE* f = plat::fopen(temp1.c_str(), "w");
  if (!f) return;
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
  // MoveFile does not replace an existing file, so the old temp.txt has to go first.
  DeleteFile(temp.c_str());
  MoveFile(temp1.c_str(), temp.c_str());
}

void CMituPrnData::FillLastPageTotal(int first, int later) {
  const std::string temp = WorkFile("temp.txt");
  std::vector<std::string> lines;
  if (!ReadTextLines(temp, &lines) || lines.empty()) return;
  const std::string& last = lines.back();
  const int page = PrnLinePageNo(last), code = PrnLinePageCode(last), group = PrnLineGroup(last);
  int k = 0;
  // Restarts at each line of another page, so k ends as the number of lines on the last page.
  for (const std::string& l : lines) k = PrnLinePageNo(l) == page ? k + 1 : 0;
  const int rows = page == 1 ? first : later;
  if (rows - k <= 0) return;
  FILE* f = plat::fopen(temp.c_str(), "a");
  if (!f) return;
  int no = PrnLineLineNo(last);
  for (int i = 0; i < rows - k - 1; ++i) std::fputs(Filler(page, no++, code, group).c_str(), f);
  char buf[kPrnLineMax];
  PrnLineTexts t{"合  計", " ", " ", " ", " ", " ", " ", " "};
  FormatPrnLine(buf, page, no, t, code, 53, 0, group, 7, 1, 1.0);
  std::fputs(buf, f);
  std::fclose(f);
}

// ---- page count and headings ----------------------------------------------------------------------
int CMituPrnData::CountPages() {
  // Both counts are highest page numbers found, not numbers of lines; index 1 is for page code 4
  // and index 0 for the other codes.
  m_PartPageCount[0] = m_PartPageCount[1] = 0;
  int high = 0;
  std::vector<std::string> lines;
  ReadTextLines(WorkFile("temp.txt"), &lines);
  for (const std::string& l : lines) {
    high = std::max(high, PrnLinePageNo(l));
    int& part = m_PartPageCount[PrnLinePageCode(l) == 4 ? 1 : 0];
    part = std::max(part, PrnLinePartPage(l));
  }
  // Reached with no lines, also when temp.txt cannot be read.
  if (high <= 0) return m_FormIsA ? 1 : 0;
  return high;
}

// Finds the run of rising part page numbers around the page and returns its highest number. For
// part numbers 1, 2, 3, 1, 2 the fifth page gives 2 and the second gives 3. A page that is not in
// the lines gives 0.
int CMituPrnData::PartPageCountOf(int page) {
  const auto held = PrintLines();
  const std::vector<std::string>& lines = *held;
  std::vector<std::pair<int, int>> pages;   // each page and its number within its part
  for (const std::string& l : lines) {
    const int p = PrnLinePageNo(l);
    if (pages.empty() || pages.back().first != p) pages.push_back({p, PrnLinePartPage(l)});
  }
  size_t i = 0;
  while (i < pages.size() && pages[i].first != page) ++i;
  if (i == pages.size()) return 0;
  // A part starts at its page 1 and runs while the numbers go on.
  size_t start = i, end = i;
  while (start > 0 && pages[start].second > 1 && pages[start - 1].second < pages[start].second) --start;
  while (end + 1 < pages.size() && pages[end + 1].second > pages[end].second) ++end;
  int count = 0;
  for (size_t k = start; k <= end; ++k) count = std::max(count, pages[k].second);
  return count;
}

// Copies the name text of the first line of the group. out needs room for 120 bytes and the
// terminator, and is an empty string when the file or the group is not found.
char* CMituPrnData::GetTitleLine(int group, char* out) {
  out[0] = 0;
  std::vector<std::string> lines;
  if (!ReadTextLines(WorkFile("temp_title.txt"), &lines)) return out;
  for (const std::string& l : lines)
    if (PrnLineGroup(l) == group) {
      const std::string t = plat::SjisCut(PrnText(l, kPrnColName, 120), 120);
      std::memcpy(out, t.data(), t.size());
      out[t.size()] = 0;
      break;
    }
  return out;
}
