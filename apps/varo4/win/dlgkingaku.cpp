// Right-aligned numbers in the number displays of the sheet dialogs and palettes.
#include "dlgkingaku.h"

#include "plat/paint.h"
#include "plat/window.h"
#include "plat/winfont.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

namespace {
void DrawRight(HDC dc, const RECT& box, const char* text) {
  LOGFONT lf{};
  MakeLogFont(&lf, "ＭＳ ゴシック", box.bottom - box.top, 0, 400, 0, 0, 0);
  SetBkMode(dc, TRANSPARENT);
  RECT r = box;
  DrawText2(dc, text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 100, 1, RGB(0, 0, 0), &lf, 0, 0);
}

// Clears the control and hands its client area and a DC on it to draw.
template <class Draw>
void DrawIntoItem(HWND dialog, int id, Draw draw) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  InvalidateRect(item, nullptr, TRUE);
  UpdateWindow(item);
  RECT r{};
  GetClientRect(item, &r);
  HDC dc = GetDC(item);
  if (!dc) return;
  draw(dc, r);
  ReleaseDC(item, dc);
}
}  // namespace

void DrawKingakuText(HDC dc, const RECT& box, const char* text) {
  DrawRight(dc, box, KanmaFormat_2(text ? text : ""));
}

void DrawDlgItemKingaku(HWND dialog, int id, const char* text) {
  DrawIntoItem(dialog, id, [&](HDC dc, const RECT& r) { DrawKingakuText(dc, r, text); });
}

void DrawDlgItemNumber(HWND dialog, int id, const char* text) {
  DrawIntoItem(dialog, id, [&](HDC dc, const RECT& r) { DrawRight(dc, r, text ? text : ""); });
}
