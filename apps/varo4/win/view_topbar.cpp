// The top bar (item path, labour unit prices, totals) and the expense panel of the
// estimate view, and their redraw functions.
#include <cstring>
#include <string>

#include "gavrin3/gavrin3.h"
#include "plat/afxgdi.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "startparam.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "varo4doc.h"
#include "varo4view.h"

namespace {
// Paints the strip above the sheet and the expense panel, and marks their parts for repainting.
// Each part is found by a number given to GetTopBarRect or by a panel row, so a Draw function and
// the Redraw function for the same part must use the same number. The Draw functions read the
// document or the expense slots afresh on each paint; the Redraw functions invalidate, and for the
// two totals paint at once. The totals also leave their painted text in m_drawnTotals.
void Text(HDC dc, const char* text, RECT r, UINT flags, COLORREF colour, const char* face, int height, int weight) {
  LOGFONT lf{};
  MakeLogFont(&lf, face, height, 0, weight, 0, 0, 0);
  DrawText2(dc, text, &r, (int)flags, 100, 1, colour, &lf, 0, 0);
}
// A text read whole (an amount, an item name) is never cut: one that does not fit its box
// is drawn smaller.
void Fitted(HDC dc, const char* text, RECT r, COLORREF colour, const char* face, int height, int weight) {
  LOGFONT lf{};
  MakeLogFont(&lf, face, height, 0, weight, 0, 0, 0);
  DrawNumberFit(dc, text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, colour, &lf);
}
void Frame3d(HDC dc, const RECT& r, COLORREF tl, COLORREF br) { CDC::FromHandle(dc)->Draw3dRect(&r, tl, br); }
const UINT kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
const UINT kLeft = DT_VCENTER | DT_SINGLELINE;
const UINT kCenter = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Room between a right-aligned text of the top bar and the line or window edge beside it:
// a bold face's last character reaches past its advance, and a total flush against the
// window's edge reads as cut.
int TextRoom(int rowH) { return rowH / 4 > 3 ? rowH / 4 : 3; }
// The margin comes off both sides: with rowH 20 it is 5, with rowH 12 the minimum of 3. A box not
// wider than both margins stays as it is, so left never passes right.
RECT InsetForText(RECT r, int rowH) {
  const int m = TextRoom(rowH);
  if (r.right - r.left > 2 * m) {
    r.left += m;
    r.right -= m;
  }
  return r;
}
}  // namespace

void CVaro4View::DrawTitleArea(HDC dc) {
  RECT r;
  GetTopBarRect(0, &r);
  // Integer steps: an area 41 high gives 41 / 2 = 20, then 20 * 90 / 100 = 18.
  const int h = (r.bottom - r.top) / 2 * 90 / 100;
  RECT up{r.left, r.top, r.right, r.top + (r.bottom - r.top) / 2};
  RECT low{r.left, up.bottom, r.right, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  // An item name is drawn whole inside the blue frame: smaller when it is too long for it.
  up = InsetForText(up, m_rowH);
  low = InsetForText(low, m_rowH);
  Fitted(dc, m_koumokuTitle[0].c_str(), up, RGB(0, 0, 0), m_fontFace.c_str(), h, 800);
  Fitted(dc, m_koumokuTitle[1].c_str(), low, RGB(0, 0, 0), m_fontFace.c_str(), h, 800);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  const int R = m_rowH, right = r.right;
  // The lines are measured from 0, 0 and m_rowH, the texts from r; the two fit together only while
  // area 0 starts at the window's corner and is two rows high.
  MoveToEx(dc, 0, R, nullptr);
  LineTo(dc, right - 1, R);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, right - 1, 0);
  LineTo(dc, right - 1, 2 * R - 1);
  LineTo(dc, 0, 2 * R - 1);
  LineTo(dc, 0, 0);
  // The pen has to be out of the DC before it is deleted, because GDI does not delete a selected
  // pen.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CVaro4View::DrawRoumuSagyou(HDC dc) {
  const CVaro4Doc* doc = GetDocument();
  const int h = m_rowH * 90 / 100;
  // Each kind belongs to the area at the same index: kind 17 to area 8, kind 33 to area 10. The
  // first row of the kind gives both prices; without one they stay 0.
  const int kinds[2] = {17, 33};
  const int regions[2] = {8, 10};
  for (int i = 0; i < 2; ++i) {
    double price = 0, cost = 0;
    if (doc && doc->m_cur)
      for (int r = 0; r < 300; ++r)
        if (doc->m_cur->rows[r].kind == kinds[i]) {
          price = doc->m_cur->rows[r].unitPrice;
          cost = doc->m_cur->rows[r].costUnitPrice;
          break;
        }
    RECT rc;
    GetTopBarRect(regions[i], &rc);
    RECT up{rc.left, rc.top, rc.right, rc.top + (rc.bottom - rc.top) / 2};
    RECT low{rc.left, up.bottom, rc.right, rc.bottom};
    SetBkMode(dc, TRANSPARENT);
    Fitted(dc, FormatAmount(price, 0).c_str(), up, RGB(0, 0, 0), m_fontFace.c_str(), h, 800);
    Fitted(dc, FormatAmount(cost, 0).c_str(), low, RGB(0, 0, 0), m_fontFace.c_str(), h, 800);
  }
}

void CVaro4View::DrawZenkeiTitle(HDC dc) {
  RECT r;
  GetTopBarRect(13, &r);
  DrawBmp(dc, r, "goukei_title11.bmp");
  SetBkMode(dc, TRANSPARENT);
  Text(dc, "計", r, kCenter, RGB(0, 0, 0), "ＭＳ ゴシック", m_rowH * 70 / 100, 400);
  Frame3d(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
}

void CVaro4View::DrawKaisoukeiTitle(HDC dc) {
  RECT r;
  GetTopBarRect(11, &r);
  DrawBmp(dc, r, "goukei_title21.bmp");
  const CVaro4Doc* doc = GetDocument();
  const int level = doc ? doc->m_level : 1;
  // Level 1, or no document, gives an empty title; DrawKaisoukei shows dashes for the same case.
  const char* text = level == 2 ? "全　計" : level == 3 ? "階層計" : "";
  SetBkMode(dc, TRANSPARENT);
  Text(dc, text, r, kCenter, RGB(0, 0, 0), "ＭＳ ゴシック", m_rowH * 70 / 100, 400);
  Frame3d(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
}

void CVaro4View::DrawZenkei(HDC dc) {
  CVaro4Doc* doc = GetDocument();
  double amount = 0, amount2 = 0, cost = 0;
  // On levels 2 and 3 this also carries the totals into the parent row, so the parent
  // total drawn next is current whatever was painted before.
  if (doc && doc->m_cur) doc->GetSheetGoukei(&amount, &amount2, &cost, 0, 300);
  // Whole yen first; the texts are as long as the digits (a damaged sheet's total can
  // have hundreds).
  const std::string shown = FormatAmount(crt_atof(crt_format("%.0lf", amount).c_str()), 0);
  RECT r;
  GetTopBarRect(14, &r);
  SetBkMode(dc, TRANSPARENT);
  Fitted(dc, shown.c_str(), InsetForText(r, m_rowH), RGB(0, 0, 255), m_fontFace.c_str(), m_rowH * 70 / 100, 800);
  m_drawnTotals[0] = shown;
}

void CVaro4View::DrawKaisoukei(HDC dc) {
  CVaro4Doc* doc = GetDocument();
  RECT r;
  GetTopBarRect(12, &r);
  SetBkMode(dc, TRANSPARENT);
  r = InsetForText(r, m_rowH);
  if (!doc || doc->m_level <= 1 || !doc->m_parent) {
    Text(dc, "---", r, kRight, RGB(0, 0, 0), m_fontFace.c_str(), m_rowH * 70 / 100, 800);
    m_drawnTotals[1] = "---";
    return;
  }
  // The parent row is brought up to date here too: the parent total never depends on
  // whether the sheet total was painted first.
  double a = 0, a2 = 0, c = 0;
  // The three results are not used; the call is made for what it writes into the parent row, so it
  // must stay ahead of GetParentGoukei.
  if (doc->m_cur) doc->GetSheetGoukei(&a, &a2, &c, 0, 300);
  double amount = 0, amount2 = 0, cost = 0;
  doc->GetParentGoukei(&amount, &amount2, &cost, 0, 300);
  // The amount is rounded through text: 1234.6 becomes "1235" and then 1235.0 before it is
  // formatted.
  const std::string shown = FormatAmount(crt_atof(crt_format("%.0lf", amount).c_str()), 0);
  Fitted(dc, shown.c_str(), r, RGB(0, 0, 255), m_fontFace.c_str(), m_rowH * 70 / 100, 800);
  m_drawnTotals[1] = shown;
}

// ---- expense panel -------------------------------------------------------------------------------------------
namespace {
const COLORREF kGrey = RGB(100, 100, 100);
// Spans two rectangles only when a is the upper left one and b the lower right one; it does not
// compare edges.
RECT Union(const RECT& a, const RECT& b) { return RECT{a.left, a.top, b.right, b.bottom}; }
void Dotted(HDC dc, int x1, int x2, int y) {
  // GDI draws PS_DOT only with a pen of width 1; a wider one would come out solid.
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y, nullptr);
  LineTo(dc, x2, y);
  SelectObject(dc, old);
  DeleteObject(pen);
}
// The loop runs to the end, so the last flag set to 1 wins: with v[1] and v[4] both set the text
// is 項目合計. Without a flag it is empty.
const char* BaseText(const KeihiSlot& s) {
  static const char* const kTexts[7] = {"材料費合計", "材料費+労務費", "労務費合計", "当該行までの合計", "項目合計",
                                        "項目合計+材料費", "材料原価費合計"};
  const char* t = "";
  for (int i = 0; i < 7; ++i)
    if (s.v[i] == 1) t = kTexts[i];
  return t;
}
}  // namespace

// The blocks rely on the transparent mode set here and do not set it themselves.
void CVaro4View::DrawKeihiPanel(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  DrawKeihiBlock1(dc);
  DrawKeihiBlock2(dc);
  DrawKeihiBlock3(dc);
  DrawKeihiBlock4(dc);
  DrawKeihiBlock5(dc);
}

namespace {
// A count of 0 leaves out the texts but still draws the three frames. Here v[0] means the rounding
// mark, not the first text of BaseText.
void SingleBlock(CVaro4View* v, HDC dc, int row, const KeihiSlot& s, int count) {
  RECT name, rate, b0, b5;
  v->GetKeihiNameRect(&name, row);
  v->GetKeihiRateRect(&rate, row);
  v->GetKeihiBaseRect(&b0, row, 0);
  v->GetKeihiBaseRect(&b5, row, 5);
  const RECT base = Union(b0, b5);
  const int h = v->m_rowH * 70 / 100;
  const char* face = v->m_fontFace.c_str();
  if (count > 0) {
    Text(dc, s.name, name, kLeft, RGB(0, 0, 0), face, h, 400);
    const std::string t = crt_format("%.0lf%%", s.rate);
    Text(dc, t.c_str(), rate, kRight, RGB(0, 0, 0), face, h, 400);
    if (s.v[0] == 1) Text(dc, "まるめ対象", base, kCenter, RGB(0, 0, 0), face, h, 400);
  }
  Frame3d(dc, name, kGrey, RGB(0, 0, 0));
  Frame3d(dc, rate, kGrey, RGB(0, 0, 0));
  Frame3d(dc, base, kGrey, RGB(0, 0, 0));
}
}  // namespace

// The five blocks share m_keihiSlots: 0 is block 1, 1 to 20 block 2, 21 to 40 block 3, 41 block 4
// and from 42 on block 5, while m_keihiCounts has one count per block.
void CVaro4View::DrawKeihiBlock1(HDC dc) { SingleBlock(this, dc, 14, m_keihiSlots[0], m_keihiCounts[0]); }

void CVaro4View::DrawKeihiBlock4(HDC dc) { SingleBlock(this, dc, 21, m_keihiSlots[41], m_keihiCounts[3]); }

void CVaro4View::DrawKeihiBlock2(HDC dc) {
  const int p = m_pKeihiScroll[0] && m_pKeihiScroll[0]->m_hWnd ? m_pKeihiScroll[0]->GetScrollPos() : 0;
  const int h = m_rowH * 70 / 100;
  for (int i = 0; i < 3; ++i) {
    const int row = 15 + i;
    RECT name, rate, b0, b5;
    GetKeihiNameRect(&name, row);
    GetKeihiRateRect(&rate, row);
    GetKeihiBaseRect(&b0, row, 0);
    GetKeihiBaseRect(&b5, row, 5);
    // The limit of 20 keeps a scrolled block inside its own slots: at p = 18 the third line asks
    // for entry 20 and stays empty, as slot 21 belongs to block 3.
    if (p + i < m_keihiCounts[1] && p + i < 20) {
      const KeihiSlot& s = m_keihiSlots[1 + p + i];
      Text(dc, s.name, name, kLeft, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      const std::string t = crt_format("%.0lf%%", s.rate);
      Text(dc, t.c_str(), rate, kRight, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      Text(dc, BaseText(s), Union(b0, b5), kCenter, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
    }
    Dotted(dc, name.left, b5.right, name.top);
  }
  RECT n0, n2, r0, r2, a0, a2;
  GetKeihiNameRect(&n0, 15);
  GetKeihiNameRect(&n2, 17);
  GetKeihiRateRect(&r0, 15);
  GetKeihiRateRect(&r2, 17);
  GetKeihiBaseRect(&a0, 15, 0);
  GetKeihiBaseRect(&a2, 17, 5);
  // One frame goes round all three lines, drawn last so that it covers the dotted line along the
  // top of the first.
  Frame3d(dc, Union(n0, n2), kGrey, RGB(0, 0, 0));
  Frame3d(dc, Union(r0, r2), kGrey, RGB(0, 0, 0));
  Frame3d(dc, Union(a0, a2), kGrey, RGB(0, 0, 0));
}

void CVaro4View::DrawKeihiBlock3(HDC dc) {
  const int p = m_pKeihiScroll[1] && m_pKeihiScroll[1]->m_hWnd ? m_pKeihiScroll[1]->GetScrollPos() : 0;
  const int h = m_rowH * 70 / 100;
  static const char* const kLetters[6] = {"A", "B", "C", "D", "E", "F"};
  for (int i = 0; i < 3; ++i) {
    const int row = 18 + i;
    RECT name, rate;
    GetKeihiNameRect(&name, row);
    GetKeihiRateRect(&rate, row);
    if (p + i < m_keihiCounts[2] && p + i < 20) {
      const KeihiSlot& s = m_keihiSlots[21 + p + i];
      Text(dc, s.name, name, kLeft, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      const std::string t = crt_format("%.0lf%%", s.rate);
      Text(dc, t.c_str(), rate, kRight, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      for (int k = 0; k < 6; ++k) {
        RECT b;
        GetKeihiBaseRect(&b, row, k);
        // The red goes in before the letter, or it would cover it. All six letters are drawn for a
        // used line, whether marked or not.
        if (s.v[k] == 1) {
          HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
          FillRect(dc, &b, red);
          DeleteObject(red);
        }
        Text(dc, kLetters[k], b, kCenter, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      }
    }
    if (i > 0) {
      RECT b5;
      GetKeihiBaseRect(&b5, row, 5);
      Dotted(dc, name.left, b5.right, name.top);
    }
  }
  RECT n0, n2, r0, r2;
  GetKeihiNameRect(&n0, 18);
  GetKeihiNameRect(&n2, 20);
  GetKeihiRateRect(&r0, 18);
  GetKeihiRateRect(&r2, 20);
  Frame3d(dc, Union(n0, n2), kGrey, RGB(0, 0, 0));
  Frame3d(dc, Union(r0, r2), kGrey, RGB(0, 0, 0));
  for (int k = 0; k < 6; ++k) {
    RECT a, b;
    GetKeihiBaseRect(&a, 18, k);
    GetKeihiBaseRect(&b, 20, k);
    Frame3d(dc, Union(a, b), kGrey, RGB(0, 0, 0));
  }
}

void CVaro4View::DrawKeihiBlock5(HDC dc) {
  const int p = m_pKeihiScroll[2] && m_pKeihiScroll[2]->m_hWnd ? m_pKeihiScroll[2]->GetScrollPos() : 0;
  const int h = m_rowH * 70 / 100;
  for (int i = 0; i < 8; ++i) {
    const int row = 22 + i;
    RECT name, value;
    GetKeihiNameRect(&name, row);
    GetKeihiRateRect(&value, row);
    if (p + i < m_keihiCounts[4] && p + i < 20) {
      const KeihiSlot& s = m_keihiSlots[42 + p + i];
      Text(dc, s.name, name, kLeft, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
      // In this block rate holds an amount of money, so it is formatted as one and has no percent
      // sign.
      Text(dc, FormatAmount(s.rate, 0).c_str(), value, kRight, RGB(0, 0, 0), m_fontFace.c_str(), h, 400);
    }
    Dotted(dc, name.left, value.right, name.top);
  }
  RECT n0, n7, v0, v7;
  GetKeihiNameRect(&n0, 22);
  GetKeihiNameRect(&n7, 29);
  GetKeihiRateRect(&v0, 22);
  GetKeihiRateRect(&v7, 29);
  Frame3d(dc, Union(n0, n7), kGrey, RGB(0, 0, 0));
  Frame3d(dc, Union(v0, v7), kGrey, RGB(0, 0, 0));
}

// ---- redraws ----------------------------------------------------------------------------------------------------
void CVaro4View::RedrawTitleArea() {
  if (!m_hWnd) return;
  RECT r;
  // TRUE asks for the background to be erased; the texts are drawn transparently, so old ones
  // would otherwise show through the new.
  InvalidateRect(GetTopBarRect(0, &r), TRUE);
}

void CVaro4View::RedrawRoumuSagyou() {
  if (!m_hWnd) return;
  RECT r;
  InvalidateRect(GetTopBarRect(8, &r), TRUE);
  InvalidateRect(GetTopBarRect(10, &r), TRUE);
}

void CVaro4View::RedrawZenkei(int withLabel) {
  if (!m_hWnd) return;
  RECT r;
  InvalidateRect(GetTopBarRect(14, &r), TRUE);
  if (withLabel == 1) InvalidateRect(GetTopBarRect(13, &r), TRUE);
  // Paints at once instead of waiting for the message queue, so the sheet must be recalculated
  // before the call.
  UpdateWindow();
}

void CVaro4View::RedrawKaisoukei(int withLabel) {
  if (!m_hWnd) return;
  RECT r;
  InvalidateRect(GetTopBarRect(12, &r), TRUE);
  // The title depends on m_level, so a change of level needs withLabel 1; any other value leaves
  // the title alone.
  if (withLabel == 1) InvalidateRect(GetTopBarRect(11, &r), TRUE);
  UpdateWindow();
}

namespace {
// Covers one panel row from the name to base part 5, which is enough for blocks 1 and 4 with their
// single line.
void RowRedraw(CVaro4View* v, int row) {
  RECT a, b;
  v->GetKeihiNameRect(&a, row);
  v->GetKeihiBaseRect(&b, row, 5);
  RECT r{a.left, a.top, b.right, a.bottom};
  v->InvalidateRect(&r, TRUE);
}
}  // namespace

void CVaro4View::RedrawKeihiPanel1() { if (m_hWnd) RowRedraw(this, 14); }
void CVaro4View::RedrawKeihiPanel4() { if (m_hWnd) RowRedraw(this, 21); }
void CVaro4View::RedrawKeihiPanel2() {
  if (!m_hWnd) return;
  RECT r;
  // Blocks 2, 3 and 5 have several lines, so the whole block is invalidated.
  GetKeihiBlock2Rect(&r);
  InvalidateRect(&r, TRUE);
}
void CVaro4View::RedrawKeihiPanel3() {
  if (!m_hWnd) return;
  RECT r;
  GetKeihiBlock3Rect(&r);
  InvalidateRect(&r, TRUE);
}
void CVaro4View::RedrawKeihiPanel5() {
  if (!m_hWnd) return;
  RECT r;
  GetKeihiBlock5Rect(&r);
  InvalidateRect(&r, TRUE);
}
