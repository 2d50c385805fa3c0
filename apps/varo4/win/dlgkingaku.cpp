// Right-aligned amounts in the number displays of the sheet dialogs.
#include "dlgkingaku.h"

#include "plat/paint.h"
#include "plat/window.h"
#include "plat/winfont.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

void DrawKingakuText(HDC dc, const RECT& box, const char* text) {
  LOGFONT lf{};
  MakeLogFont(&lf, "ＭＳ ゴシック", box.bottom - box.top, 0, 400, 0, 0, 0);
  SetBkMode(dc, TRANSPARENT);
  RECT r = box;
  DrawText2(dc, KanmaFormat_2(text ? text : ""), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 100, 1,
            RGB(0, 0, 0), &lf, 0, 0);
}

void DrawDlgItemKingaku(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  InvalidateRect(item, nullptr, TRUE);
  UpdateWindow(item);
  RECT r{};
  GetClientRect(item, &r);
  HDC dc = GetDC(item);
  if (!dc) return;
  DrawKingakuText(dc, r, text);
  ReleaseDC(item, dc);
}
