// The material-totals page: a header line, the captions and twenty ruled rows of materials
// with their quantities, budgets and profit rates, on the built-in statement grid.
#include <string>

#include "mituprndlg.h"
#include "tirnel3/format.h"

namespace {
// Box divides by these extents, so every coordinate on this page is given on a sheet 257 wide and
// 182 high.
const double kW = 257.0, kH = 182.0;
// The fields of FracRect are filled as top, bottom, right, left, an order that differs from the
// parameters; swapping two of them still compiles.
FracRect Box(double left, double top, double right, double bottom) {
  return FracRect{top / kH, bottom / kH, right / kW, left / kW};
}
// Row 0 starts at 33.5, just under the captions, and row 19 ends at 157 + 6.5 = 163.5, the lowest
// rule.
double RowTop(int p) { return 33.5 + 6.5 * p; }
const double kRight = 15 + 0.9 * 257;   // 246.3
}  // namespace

void CMituPrnDlg::RefreshTotals(const char* stem) {
  // Both options have to be in m_MatTotals before the refresh, which also yields the page count.
  m_MatTotals.split = Checked(1059) ? 2 : 1;
  m_MatTotals.yenMark = m_YenMark;
  RefreshMaterialTotals(&m_MatTotals, Doc(), StemPath(stem).c_str());
  m_PageCount = m_MatTotals.pageCount;
}

void CMituPrnDlg::DrawMaterialTotalsPage(CDC* dc, int x, int y, double scale) {
  // Header and rows read m_MatTotals.page, so the current page is loaded first.
  LoadTotalsPage(&m_MatTotals, m_CurPage);
  DrawMaterialTotalsHeader(dc, x, y, scale);
  DrawMaterialTotalsRows(dc, x, y, scale);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  // 22 rules: the caption row and twenty rows, from 27 to 27 + 6.5 * 21 = 163.5.
  for (int k = 0; k <= 21; ++k) GridLine(dc, 239, 27 + 6.5 * k, 18, 27 + 6.5 * k, x, y, scale);
  for (double cx : {18.0, 120.0, 145.0, 178.0, 211.0, 239.0}) GridLine(dc, cx, 163.5, cx, 27, x, y, scale);
  // The pen must leave the DC before its destructor runs.
  dc->SelectObject(old);
  DrawStatementTitle(dc, 3, x, y, scale);
  DrawStatementNo(dc, x, y, scale);
  DrawStatementPageNo(dc, x, y, scale);
}

void CMituPrnDlg::DrawMaterialTotalsHeader(CDC* dc, int x, int y, double scale) {
  // Page 1 takes its heading from the dialog's edits, later pages from cell 7 of their first row.
  const std::string head = m_CurPage == 1 ? "取引先：" + EditText(135) + "  工事名：" + EditText(136)
                                          : m_MatTotals.page[0][7];
  DrawBoxText(dc, head.c_str(), Box(15, 20.5, kRight, 27), 36, 1, 7, x, y, scale);
  const struct { const char* text; double from, to; } caps[] = {
      {"名        称", 18, 70}, {"規        格", 70, 120}, {"数　量", 120, 145},
      {"見積予算", 145, 178},   {"実行予算", 178, 211},   {"利益率", 211, 239}};
  for (const auto& c : caps) DrawBoxText(dc, c.text, Box(c.from, 27, c.to, 33.5), 37, 1, 7, x, y, scale);
}

void CMituPrnDlg::DrawMaterialTotalsRows(CDC* dc, int x, int y, double scale) {
  const bool noAmount = IsNoAmount();
  for (int p = 0; p < 20; ++p) {
    const std::string* r = m_MatTotals.page[p];
    const double top = RowTop(p), bottom = top + 6.5;
    std::string name = r[0];
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    // Without a second text the name may run on to 120; the last row uses the captions' format 37.
    DrawBoxText(dc, name.c_str(), Box(18, top, r[1].empty() ? 120 : 70, bottom), p == 19 ? 37 : 36, 0, 7, x, y,
                scale);
    DrawBoxText(dc, r[1].c_str(), Box(70, top, 120, bottom), 36, 0, 7, x, y, scale);
    const std::string qty = r[2].empty() ? std::string() : std::string(KanmaFormat_2(r[2].c_str()));
    DrawBoxText(dc, (qty + r[3]).c_str(), Box(120, top, 145, bottom), 38, 1, 7, x, y, scale);
    // The grid and captions stay; just the last three cells are left blank.
    if (noAmount) continue;
    const std::string amount = r[4].empty() ? r[4] : std::string(KanmaFormat_2(r[4].c_str()));
    const std::string cost = r[5].empty() ? r[5] : std::string(KanmaFormat_2(r[5].c_str()));
    DrawBoxText(dc, amount.c_str(), Box(145, top, 178, bottom), 38, 1, 7, x, y, scale);
    DrawBoxText(dc, cost.c_str(), Box(178, top, 211, bottom), 38, 1, 7, x, y, scale);
    DrawBoxText(dc, r[6].c_str(), Box(211, top, 239, bottom), 38, 1, 7, x, y, scale);
  }
}
