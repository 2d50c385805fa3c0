// Guides of the screen preview: the paper, an envelope's flap, a postcard's stamp and
// code boxes and the labels of an address-label sheet. Nothing of it is printed.
#include "layoutrender/lytrender.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/settings_print.h"

namespace {

void Outline(HDC dc, int l, int t, int r, int b) {
  ::MoveToEx(dc, l, t, nullptr);
  ::LineTo(dc, r, t);
  ::LineTo(dc, r, b);
  ::LineTo(dc, l, b);
  ::LineTo(dc, l, t);
}

}  // namespace

void CLytRender::DrawPaperFrame(CDC* dc, int offsetX, int offsetY, double scale) {
  if (IsMyPrinterDC(dc)) return;
  const double l = offsetX + paperRect[3], t = offsetY + paperRect[0];
  const double w = (paperRect[2] - paperRect[3]) * scale, h = (paperRect[1] - paperRect[0]) * scale;
  HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ old = ::SelectObject(*dc, pen);
  Outline(*dc, (int)l, (int)t, (int)(l + w), (int)(t + h));
  ::SelectObject(*dc, old);
  ::DeleteObject(pen);
}

void CLytRender::DrawFuutouFrame(CDC* dc, int portrait, int front, int flapLength, int offsetX, int offsetY,
                                 double scale) {
  if (IsMyPrinterDC(dc)) return;
  DrawPaperFrame(dc, offsetX, offsetY, scale);
  const double l = offsetX + paperRect[3], t = offsetY + paperRect[0];
  const double w = (paperRect[2] - paperRect[3]) * scale, h = (paperRect[1] - paperRect[0]) * scale;
  const int f = (int)(flapLength * scale), g = f / 3;
  POINT p[4];
  if (portrait == 1) {
    const int dir = front == 1 ? -1 : 1;  // the flap above the top edge, or the fold under it
    p[0] = {(LONG)l, (LONG)t};
    p[1] = {(LONG)(l + g), (LONG)(t + dir * f)};
    p[2] = {(LONG)(l + w - g), (LONG)(t + dir * f)};
    p[3] = {(LONG)(l + w), (LONG)t};
  } else {
    const int dir = front == 1 ? 1 : -1;  // the flap right of the right edge, or the fold left of it
    p[0] = {(LONG)(l + w), (LONG)(t + h)};
    p[1] = {(LONG)(l + w + dir * f), (LONG)(t + h - g)};
    p[2] = {(LONG)(l + w + dir * f), (LONG)(t + g)};
    p[3] = {(LONG)(l + w), (LONG)t};
  }
  ::MoveToEx(*dc, p[0].x, p[0].y, nullptr);
  for (int i = 1; i < 4; ++i) ::LineTo(*dc, p[i].x, p[i].y);
}

void CLytRender::DrawHagakiFrame(CDC* dc, int offsetX, int offsetY, double, double scale) {
  if (IsMyPrinterDC(dc)) return;
  // The marks stand where a layout's contents stand: in shares of the printable area, a
  // tenth of a millimetre of the 100 x 148 mm card being a thousandth of its width and a
  // 1480th of its height. A layout's code digits placed on the card's boxes then sit in
  // these boxes on every device, and the boxes stay within the card.
  const double l = offsetX + paperRect[3], t = offsetY + paperRect[0];
  const double w = (paperRect[2] - paperRect[3]) * scale, h = (paperRect[1] - paperRect[0]) * scale;
  struct Box {
    int x, y, w, h;
  } boxes[8];
  boxes[0] = {85, 77, 187, 223};
  int x = 437;
  for (int i = 0; i < 7; ++i) {
    if (i > 0) x += 61 + (i == 3 ? 15 : 5);
    boxes[1 + i] = {x, 120, 61, i < 3 ? 85 : 80};
  }
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = ::SelectObject(*dc, pen);
  for (const Box& b : boxes) {
    const double bl = l + w * b.x / 1000, bt = t + h * b.y / 1480;
    Outline(*dc, (int)bl, (int)bt, (int)(bl + w * b.w / 1000), (int)(bt + h * b.h / 1480));
  }
  ::SelectObject(*dc, old);
  ::DeleteObject(pen);
}

void CLytRender::DrawAdressSheetFrame(CDC* dc, const int* used, int current, int second, int sheetKind,
                                      int offsetX, int offsetY, double scale) {
  if (IsMyPrinterDC(dc)) return;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  GetAdressSheetAttrIni(sheetKind, &a, &b, &c, &d, &e);
  const int rows = sheetKind == 1 ? 7 : 6;
  const double l = offsetX + paperRect[3], t = offsetY + paperRect[0];
  const double w = (paperRect[2] - paperRect[3]) * scale, h = (paperRect[1] - paperRect[0]) * scale;
  const int corner = (int)(scale * 10);
  auto labelRect = [&](int row, int col) {
    const double top = t + row * (b / 2970.0 * h) + e / 2970.0 * h;
    const double left = l + (col == 0 ? c : d) / 2100.0 * w;
    RECT r;
    r.left = (LONG)left;
    r.top = (LONG)top;
    r.right = (LONG)(left + a / 2100.0 * w) + 1;
    r.bottom = (LONG)(top + b / 2970.0 * h) + 1;
    return r;
  };
  auto draw = [&](const RECT& r, COLORREF colour) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(*dc, pen);
    ::RoundRect(*dc, r.left, r.top, r.right, r.bottom, corner, corner);
    ::SelectObject(*dc, old);
    ::DeleteObject(pen);
  };
  HGDIOBJ oldBrush = ::SelectObject(*dc, ::GetStockObject(HOLLOW_BRUSH));
  for (int col = 0; col < 2; ++col)
    for (int row = 0; row < rows; ++row)
      if (used && used[row * 2 + col]) draw(labelRect(row, col), RGB(0, 0, 0));
  if (second != -1 && scale == 1) draw(labelRect(second / 2, second % 2), RGB(255, 0, 0));
  if (current != -1) draw(labelRect(current / 2, current % 2), RGB(0, 255, 0));
  ::SelectObject(*dc, oldBrush);
}
