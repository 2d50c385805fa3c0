/*
 * Paints the button from solid fills alone: two rectangles offset by one pixel make the light and
 * dark edges, the face covers their middle, and the label goes over it last, counted from 1, so
 * slot 0 reads "No. 1".
 */
#include "slotbutton.h"

#include <cstdio>

#include "plat/gdi.h"

void DrawDrawingSlotButton(HDC dc, const RECT& r, int slot, bool chosen, bool exists) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), grey = CreateSolidBrush(0x7F7F7F);
  RECT tl = r, br = r;
  tl.right -= 1;
  tl.bottom -= 1;
  br.left += 1;
  br.top += 1;
  // Raised: light at the top left; sunken the other way round.
  FillRect(dc, &br, chosen ? white : grey);
  FillRect(dc, &tl, chosen ? grey : white);
  DeleteObject(white);
  DeleteObject(grey);
  RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  HBRUSH fill = CreateSolidBrush(exists ? RGB(255, 255, 0) : 0xBFBFBF);
  FillRect(dc, &face, fill);
  DeleteObject(fill);
  char label[16];
  snprintf(label, sizeof label, "No.%2d", slot + 1);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, label, -1, &face, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}
