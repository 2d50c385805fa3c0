/*
 * Draws the estimate and customer lists one page at a time, on screen or on a printer. Each
 * DrawPage first stores the page rectangle and scroll position through Begin, then draws title,
 * headings, grid and the rows of m_Page. Positions are fractions of the page, which DrawCellText
 * and DrawLine turn into device units from that stored state, so nothing may be drawn before
 * Begin. The grid is always complete, while the row loops stop when the data runs out.
 */
#include "listpages.h"

#include <cmath>

#include "plat/crt.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

namespace {

// Page fractions are sums of small steps: the noise is taken off before they are scaled.
double RoundTo(double v, int decimals) {
  // Adding 0.5 and taking the floor rounds to the nearest step. With 5 decimals, 0.095 - 0.04
  // becomes 5500 after scaling and returns as 0.055, whatever noise the subtraction left.
  const double f = std::pow(10.0, decimals);
  return std::floor(v * f + 0.5) / f;
}

// The cast cuts towards zero, so this rounds to nearest only for values that are not negative, as
// page fractions times page sizes are.
int Rounded(double v) { return (int)(v + 0.5); }

const char kMincho[] = "ＭＳ 明朝";

}  // namespace

// The number flag picks the drawing routine. Numbers go to DrawNumberFit, which gets no lineMode,
// so that argument matters for other texts only.
void DrawListText(CDC* dc, const char* text, RECT box, int flags, int lineMode, int height, bool number) {
  LOGFONT lf;
  MakeLogFont(&lf, kMincho, height, 0, 400, 0, 0, 0);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (number)
    DrawNumberFit(dc->m_hDC, text, &box, (UINT)flags, RGB(0, 0, 0), &lf);
  else
    DrawText2(dc, text, &box, flags, 100, lineMode, RGB(0, 0, 0), &lf, 0, 1);
  // The caller's background mode is put back, as the same device context serves the whole page.
  dc->SetBkMode(oldMode);
}

// Must run before DrawCellText or DrawLine, which take the page size, origin and scroll offset
// from these two members.
void CAdressListPageBase::Begin(const RECT& page, POINT scroll) {
  m_PageRect = page;
  m_Scroll = scroll;
}

// Scales a box of fractions to the page. On a page 1000 wide and 1400 high at zoom 1 with no
// offsets, x 0.04 to 0.095 and y 0.115 to 0.143 give left 40, top 161, width 55 and height 39.
// With size 7 the font height is 0.028 * 1400 * 7 / 10 = 27.44, cut to 27: size is in tenths of
// the box height.
void CAdressListPageBase::DrawCellText(CDC* dc, const char* text, double x0, double x1, double y0, double y1, int flags,
                                       int lineMode, int size, int x, int y, int zoom, bool number) {
  const double top = RoundTo(y0, 10), bottom = RoundTo(y1, 5), left = RoundTo(x0, 5);
  const double width = RoundTo(x1 - x0, 5), height = RoundTo(bottom - top, 5);
  const int W = m_PageRect.right - m_PageRect.left, H = m_PageRect.bottom - m_PageRect.top;
  int ox = x + m_PageRect.left, oy = y + m_PageRect.top;
  // Only the doubled view is scrolled; at other zooms the stored scroll position has no effect.
  if (zoom == 2) {
    ox -= m_Scroll.x;
    oy -= m_Scroll.y;
  }
  RECT box;
  box.left = ox + Rounded(zoom * W * left);
  box.top = oy + Rounded(zoom * H * top);
  // Right and bottom are measured from the rounded left and top, so boxes of equal fractions get
  // equal device sizes wherever they stand.
  box.right = box.left + Rounded(zoom * W * width);
  box.bottom = box.top + Rounded(zoom * H * height);
  // Right-aligned text is kept off the grid line, by 4 units when the caller gave an offset and by
  // 1 when x and y are both 0.
  if (flags & 2) box.right -= (x != 0 || y != 0) ? 4 : 1;
  if (lineMode == 0) box.left += 4;
  DrawListText(dc, text, box, flags, lineMode, (int)(height * zoom * H * size / 10), number);
}

// Uses the same origin as DrawCellText but cuts instead of rounding, so a line may lie one unit
// before the box edge. On a page 1006 wide, 0.095 gives 95.57: the line is at 95, the box at 96.
void CAdressListPageBase::DrawLine(CDC* dc, double x0, double y0, double x1, double y1, int x, int y, int zoom) {
  const int W = m_PageRect.right - m_PageRect.left, H = m_PageRect.bottom - m_PageRect.top;
  int ox = x + m_PageRect.left, oy = y + m_PageRect.top;
  if (zoom == 2) {
    ox -= m_Scroll.x;
    oy -= m_Scroll.y;
  }
  dc->MoveTo(ox + (int)(zoom * W * x0), oy + (int)(zoom * H * y0));
  dc->LineTo(ox + (int)(zoom * W * x1), oy + (int)(zoom * H * y1));
}

// The boxes of title and date are a full page wide and run past the right edge. With flags 4 the
// text starts at the left, so the box width does not confine it.
void CAdressListPageBase::DrawTitleAndDate(CDC* dc, const char* title, int x, int y, int zoom) {
  DrawCellText(dc, title, 0.07, 1.07, 0.08, 0.105, 4, 1, 10, x, y, zoom);
  char yy[8] = {}, mm[8] = {}, dd[8] = {};
  // The year alone decides: a month or day set without it is ignored and the clock is used. Set
  // parts are cut to 7 bytes by the buffers.
  if (m_Today[0].empty()) {
    GetDate(yy, mm, dd);
  } else {
    std::snprintf(yy, sizeof yy, "%s", m_Today[0].c_str());
    std::snprintf(mm, sizeof mm, "%s", m_Today[1].c_str());
    std::snprintf(dd, sizeof dd, "%s", m_Today[2].c_str());
  }
  DrawCellText(dc, crt_format("%s年%s月%s日", yy, mm, dd).c_str(), 0.8, 1.8, 0.08, 0.105, 4, 1, 10, x, y, zoom);
}

// ---- Estimate list ---------------------------------------------------------------------------------
namespace {

// One column between two page fractions. The flags and lineMode are for its data cells; headings
// are all drawn centred with lineMode 1.
struct MituColumn {
  double x0, x1;
  const char* header;
  int flags, lineMode;
};

}  // namespace

void CMituListPage::DrawPage(CDC* dc, int x, int y, const RECT& page, POINT scroll, int zoom) {
  Begin(page, scroll);
  const bool seikyuu = m_DataKind == 2;
  DrawTitleAndDate(dc, crt_format(seikyuu ? "  %04d年 請求先一覧" : "  %04d年 見積先一覧", m_Year).c_str(), x, y, zoom);
  // The first seven columns must stay in the order of texts[] below, and the money columns must
  // start at index 7, because the row loop pairs them by index.
  std::vector<MituColumn> cols = {
      {0.04, 0.095, seikyuu ? "請求No" : "見積No", 6, 1}, {0.095, 0.26, "取引先名", 4, 0},
      {0.26, 0.425, "工事名", 4, 0},  {0.425, 0.59, "件名", 4, 0},   {0.59, 0.655, "作成日", 5, 1},
      {0.655, 0.72, "印刷日", 5, 1},  {0.72, 0.785, "入金日", 5, 1}, {0.785, 0.843, "労務費1", 6, 1},
  };
  if (m_Roumu2Off == 0) {
    cols.push_back({0.843, 0.901, "労務費2", 6, 1});
    cols.push_back({0.901, 0.959, seikyuu ? "請求金額" : "見積金額", 6, 1});
  } else {
    // Without the second labour column the amount takes over its space, so the table still ends at
    // 0.959.
    cols.push_back({0.843, 0.959, seikyuu ? "請求金額" : "見積金額", 6, 1});
  }
  for (const MituColumn& c : cols) DrawCellText(dc, c.header, c.x0, c.x1, 0.115, 0.143, 5, 1, 7, x, y, zoom);
  // 29 lines bound 28 bands: the heading and 27 rows. The last lies at 0.115 + 0.028 * 28 = 0.899,
  // where the vertical lines end.
  for (int k = 0; k <= 28; ++k) DrawLine(dc, 0.04, 0.115 + 0.028 * k, 0.959, 0.115 + 0.028 * k, x, y, zoom);
  DrawLine(dc, cols[0].x0, 0.115, cols[0].x0, 0.899, x, y, zoom);
  for (const MituColumn& c : cols) DrawLine(dc, c.x1, 0.115, c.x1, 0.899, x, y, zoom);
  // Band 0 holds the headings, so r starts at 1 and the index takes 1 off again. Page 1, r 1 gives
  // row 27, the first after the 27 of page 0.
  for (int r = 1; r <= kMituRowsPerPage; ++r) {
    const size_t i = (size_t)m_Page * kMituRowsPerPage + (size_t)r - 1;
    if (i >= m_Rows.size()) break;
    const MituListRow& row = m_Rows[i];
    const double y0 = 0.115 + 0.028 * r, y1 = 0.115 + 0.028 * (r + 1);
    const std::string texts[] = {row.mituNo, row.name, row.kouji, row.kenmei, row.date, row.prnDate, row.payDate};
    for (size_t c = 0; c < 7; ++c)
      DrawCellText(dc, texts[c].c_str(), cols[c].x0, cols[c].x1, y0, y1, cols[c].flags, cols[c].lineMode, 6, x, y,
                   zoom);
    // Holds two or three values, matching the columns pushed above, with the amount last in both
    // cases. The test on m_Roumu2Off has to agree with the one that built cols.
    std::vector<double> money = {row.roumu1};
    if (m_Roumu2Off == 0) money.push_back(row.roumu2);
    money.push_back(row.kingaku);
    for (size_t m = 0; m < money.size(); ++m) {
      const MituColumn& c = cols[7 + m];
      const bool amount = m + 1 == money.size();
      // Above 10000000 the amount is set smaller, but only in the narrow column. Exactly 10000000
      // keeps size 6, and the wide column always does.
      const int size = amount && m_Roumu2Off == 0 && row.kingaku > 10000000 ? 4 : 6;
      DrawCellText(dc, KanmaFormat_1(money[m], 0), c.x0, c.x1, y0, y1, c.flags, c.lineMode, size, x, y, zoom, true);
    }
  }
  DrawCellText(dc, crt_format("-%2d-", m_Page + 1).c_str(), 0.9, 1.0, 0.899, 0.927, 4, 1, 7, x, y, zoom);
}

// ---- Customer list -----------------------------------------------------------------------------------
void CTorihikiListPage::DrawPage(CDC* dc, int x, int y, const RECT& page, POINT scroll, int zoom) {
  Begin(page, scroll);
  DrawTitleAndDate(dc, crt_format("  %04d年 取引先一覧", m_Year).c_str(), x, y, zoom);
  struct Head {
    double x0, x1;
    const char* text;
  };
  // A customer takes two lines of 0.025 each. These are the headings of the upper line, the next
  // table those of the lower, and the cell bounds in the row loop repeat both.
  static const Head first[] = {{0.10, 0.38, "取引先名"}, {0.38, 0.61, "部署名"}, {0.61, 0.71, "電話"},
                               {0.71, 0.81, "FAX"},      {0.81, 0.87, "歩掛1"},  {0.87, 0.93, "歩掛2"}};
  static const Head second[] = {{0.10, 0.156, "〒"},    {0.156, 0.24, "都道府県"}, {0.24, 0.38, "市町村"},
                                {0.38, 0.61, "町域名"}, {0.61, 0.71, "番地"},      {0.71, 0.93, "アパート名"}};
  for (const Head& h : first) DrawCellText(dc, h.text, h.x0, h.x1, 0.115, 0.14, 5, 1, 7, x, y, zoom);
  for (const Head& h : second) DrawCellText(dc, h.text, h.x0, h.x1, 0.14, 0.165, 5, 1, 7, x, y, zoom);
  // Every row gets its number, even where no customer follows. It spans both lines, and page 1
  // begins with 1 * 14 + 1 = 15.
  for (int k = 1; k <= kTorihikiRowsPerPage; ++k) {
    const double y0 = 0.115 + 0.05 * k;
    DrawCellText(dc, crt_format("%2d", m_Page * kTorihikiRowsPerPage + k).c_str(), 0.07, 0.10, y0, y0 + 0.05, 5, 1, 5,
                 x, y, zoom);
  }
  for (int i = 0; i <= kTorihikiRowsPerPage; ++i) {
    DrawLine(dc, 0.07, 0.115 + 0.05 * i, 0.93, 0.115 + 0.05 * i, x, y, zoom);
    // The line between a customer's two halves starts at 0.10, leaving the number cell undivided.
    DrawLine(dc, 0.10, 0.14 + 0.05 * i, 0.93, 0.14 + 0.05 * i, x, y, zoom);
  }
  // Closes the table: the heading block and 14 customers make 15 blocks, and 0.115 + 0.05 * 15 =
  // 0.865.
  DrawLine(dc, 0.07, 0.865, 0.93, 0.865, x, y, zoom);
  // The halves have different columns, so each block draws its verticals in two pieces, firstX
  // over the upper 0.025 and secondX over the lower.
  static const double firstX[] = {0.07, 0.10, 0.38, 0.61, 0.71, 0.81, 0.87, 0.93};
  static const double secondX[] = {0.07, 0.10, 0.156, 0.24, 0.38, 0.61, 0.71, 0.93};
  for (int i = 0; i <= kTorihikiRowsPerPage; ++i) {
    const double y0 = 0.115 + 0.05 * i;
    for (double vx : firstX) DrawLine(dc, vx, y0, vx, y0 + 0.025, x, y, zoom);
    for (double vx : secondX) DrawLine(dc, vx, y0 + 0.025, vx, y0 + 0.05, x, y, zoom);
  }
  for (int k = 1; k <= kTorihikiRowsPerPage; ++k) {
    const size_t i = (size_t)m_Page * kTorihikiRowsPerPage + (size_t)k - 1;
    if (i >= m_Rows.size()) break;
    const TorihikiListRow& r = m_Rows[i];
    // Top, middle and bottom of the customer's block; for k = 1 they are 0.165, 0.19 and 0.215.
    const double a = 0.115 + 0.05 * k, b = a + 0.025, c = b + 0.025;
    DrawCellText(dc, r.name.c_str(), 0.10, 0.38, a, b, 4, 0, 6, x, y, zoom);
    DrawCellText(dc, r.busho.c_str(), 0.38, 0.61, a, b, 4, 0, 6, x, y, zoom);
    DrawCellText(dc, r.tel.c_str(), 0.61, 0.71, a, b, 5, 1, 6, x, y, zoom);
    DrawCellText(dc, r.fax.c_str(), 0.71, 0.81, a, b, 5, 1, 6, x, y, zoom);
    // The cast drops any fraction, so 85.7 would print as 85%.
    DrawCellText(dc, crt_format("%d%%", (int)r.bukake1).c_str(), 0.81, 0.87, a, b, 5, 1, 6, x, y, zoom, true);
    DrawCellText(dc, crt_format("%d%%", (int)r.bukake2).c_str(), 0.87, 0.93, a, b, 5, 1, 6, x, y, zoom, true);
    DrawCellText(dc, r.yubin.c_str(), 0.10, 0.156, b, c, 5, 1, 6, x, y, zoom);
    DrawCellText(dc, r.ken.c_str(), 0.156, 0.24, b, c, 4, 0, 6, x, y, zoom);
    DrawCellText(dc, r.shi.c_str(), 0.24, 0.38, b, c, 4, 0, 6, x, y, zoom);
    DrawCellText(dc, r.chou.c_str(), 0.38, 0.61, b, c, 4, 0, 6, x, y, zoom);
    DrawCellText(dc, r.banchi.c_str(), 0.61, 0.71, b, c, 5, 1, 6, x, y, zoom);
    DrawCellText(dc, r.apart.c_str(), 0.71, 0.93, b, c, 4, 0, 6, x, y, zoom);
  }
  DrawCellText(dc, crt_format("-%2d-", m_Page + 1).c_str(), 0.85, 1.05, 0.865, 0.89, 4, 1, 7, x, y, zoom);
}
