// The CAD's colour scheme as the plug-ins' dialogs use it, the owner-drawn colour buttons,
// the dialog background and control colours, and the command-panel type.
#include <cstring>

#include "binding.h"
#include "halvoapi/ui.h"
#include "exportlist.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "scheme.h"

namespace halvo {
namespace {
// Keeps one colour scheme for the whole library and draws buttons, bevels and backgrounds from it.
// The colours are copied out of a configuration block at fixed byte offsets, or set directly by
// QvCadApi_SetColor. Storing the block's pointer copies nothing: the colours are read when
// Volib_InitCadApi runs, or at the first Ensure, which the getters and drawing calls make. The
// button calls differ in the colours they choose and all end in DrawButton.
struct Scheme {
  COLORREF panel = 0, dlgBack = 0, okText = 0, okBack = 0, okDisabled = 0;
  COLORREF btnText[3] = {}, btnBack[3] = {}, btnDisabled[3] = {};
  COLORREF pushBtn = 0, lamp = 0, scroll = 0, scrollLR = 0, scrollUP = 0;
  HBRUSH brush = nullptr;
  bool loaded = false;
  const uint8_t* config = nullptr;
  int32_t initValue = 0;
  int32_t panelType = 0;
};
Scheme& K() {
  static Scheme k;
  return k;
}

// K().config must not be null here; Load checks it before the first call. The copy by bytes puts
// no alignment demand on the block.
COLORREF At(int offset) {
  COLORREF c;
  std::memcpy(&c, K().config + offset, 4);
  return c;
}

// Without a block the colours keep their present values, black at the start, but the brush is
// still made and the scheme counts as loaded. A block given later is therefore read only by
// another Volib_InitCadApi.
void Load() {
  Scheme& k = K();
  if (k.config) {
    k.panel = At(6916), k.dlgBack = At(6948);
    k.okText = At(6980), k.okBack = At(6984), k.okDisabled = At(6988);
    // The three button sets lie 96 bytes apart. Set 2 has its text at 7076 + 192 = 7268, its
    // background at 7272 and its disabled colour at 7276.
    for (int i = 0; i < 3; ++i)
      k.btnText[i] = At(7076 + 96 * i), k.btnBack[i] = At(7080 + 96 * i), k.btnDisabled[i] = At(7084 + 96 * i);
    k.pushBtn = At(7368), k.lamp = At(7464), k.scroll = At(7560), k.scrollLR = At(7656), k.scrollUP = At(7752);
  }
  // Load can run more than once, so the earlier brush is deleted first. A handle returned before a
  // reload must be fetched again.
  if (k.brush) DeleteObject(k.brush);
  k.brush = CreateSolidBrush(k.panel);
  k.loaded = true;
}

// The brush goes with the library.
__attribute__((destructor)) void ReleaseBrush() {
  if (K().brush) DeleteObject(K().brush);
  // Load and this function test the field before deleting, so null prevents a second delete.
  K().brush = nullptr;
}

// LineTo leaves out the end point: a line from x 0 to x 10 colours pixels 0 to 9. Bevel's
// coordinates count on this.
void Line(HDC dc, COLORREF c, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The old pen goes back first, since a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void ButtonText(HDC dc, const RECT& r, const char* text, COLORREF c) {
  RECT t = r;
  SetTextColor(dc, c);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// An ordinary button is raised by 2 at rest and sunken by 1 when pressed; a latched one has the
// two swapped. A null item or device context draws nothing, and the caption is cut to 511
// characters.
void DrawButton(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text, COLORREF disabled, bool latched) {
  if (!dis || !dis->hDC) return;
  Ensure();
  HDC dc = dis->hDC;
  const RECT r = dis->rcItem;
  char caption[512] = {};
  if (dis->hwndItem) GetWindowText(dis->hwndItem, caption, sizeof caption);
  const int normal = latched ? -1 : 2, pressed = latched ? 2 : -1;
  Fill(dc, r, back);
  Bevel(dc, r, normal);
  ButtonText(dc, r, caption, text);
  // The pressed look is drawn only for a button with the focus, and the disabled colour only for
  // one without it. The disabled caption is painted over the normal one.
  if (dis->itemState & ODS_FOCUS) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &r, black);
    DeleteObject(black);
    RECT f = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    DrawFocusRect(dc, &f);
    if (dis->itemState & ODS_SELECTED) {
      // The fill also wipes the first focus rectangle. DrawFocusRect inverts pixels, so drawing it
      // twice without the fill would remove it.
      Fill(dc, r, back);
      Bevel(dc, r, pressed);
      ButtonText(dc, r, caption, text);
      DrawFocusRect(dc, &f);
    }
  } else if (dis->itemState & ODS_DISABLED) {
    ButtonText(dc, r, caption, disabled);
  }
}

bool SetIndex(int32_t i) { return i >= 0 && i < 3; }
}  // namespace

void Ensure() {
  if (!K().loaded) Load();
}

// Rings are drawn from the outside in on a copy of the caller's rectangle. Depth 0 draws nothing.
void Bevel(HDC dc, RECT r, int depth) {
  const bool raised = depth > 0;
  const int n = raised ? depth : -depth;
  for (int k = 0; k < n; ++k) {
    COLORREF light, dark;
    if (n == 1) {
      light = RGB(255, 255, 255), dark = RGB(128, 128, 128);
    } else {
      // Both shades darken inwards. For depth 2 the outer ring has light 255 and dark 127, the
      // inner one light 192 + 31 = 223 and dark 255 / 3 = 85.
      const int l = 192 + 63 / (k + 1), d = 255 / (k + 2);
      light = PALETTERGB(l, l, l), dark = PALETTERGB(d, d, d);
    }
    const COLORREF topLeft = raised ? light : dark;
    COLORREF bottomRight = raised ? dark : light;
    // A sunken bevel of two or more rings closes with a nearly black inner edge at the bottom
    // right.
    if (!raised && n > 1 && k == n - 1) bottomRight = RGB(1, 1, 1);
    Line(dc, topLeft, r.left, r.top, r.right, r.top);
    Line(dc, topLeft, r.left, r.top, r.left, r.bottom);
    // Starts one pixel in, because the left line already covers the bottom left corner. The right
    // line likewise leaves the top right corner to the top line.
    Line(dc, bottomRight, r.left + 1, r.bottom - 1, r.right, r.bottom - 1);
    Line(dc, bottomRight, r.right - 1, r.top + 1, r.right - 1, r.bottom);
    r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
  }
}

int32_t PanelType() { return K().panelType; }

}  // namespace halvo

using halvo::Ensure;
using halvo::K;

// Only the pointer is kept, so the block must stay valid for as long as Load may run. Load reads
// up to byte 7755.
const void* Volib_SetTheConfigDataPtr(const void* block) {
  K().config = (const uint8_t*)block;
  return block;
}

// Loads again even when the scheme is already loaded, which picks up a changed block. The brush
// stays the library's, and the caller must not delete it.
HBRUSH Volib_InitCadApi(int32_t value) {
  K().initValue = value;
  halvo::Load();
  return K().brush;
}

// c must hold three colours for types 0 to 3, in the order background, text, disabled, and seven
// for any other type. Type 2 fills button set 1. A null c changes nothing, and the result is 0
// either way.
int32_t QvCadApi_SetColor(int32_t type, const COLORREF* c) {
  if (!c) return 0;
  halvo::Scheme& k = K();
  if (type == 0) {
    k.okBack = c[0], k.okText = c[1], k.okDisabled = c[2];
  } else if ((uint32_t)type >= 1 && (uint32_t)type <= 3) {
    k.btnBack[type - 1] = c[0], k.btnText[type - 1] = c[1], k.btnDisabled[type - 1] = c[2];
  } else {
    k.panel = c[0], k.dlgBack = c[1], k.pushBtn = c[2], k.lamp = c[3];
    k.scroll = c[4], k.scrollLR = c[5], k.scrollUP = c[6];
  }
  return 0;
}

// Each getter loads the scheme first, so it can be called before Volib_InitCadApi.
#define HALVO_GETTER(name, field) \
  COLORREF name() {               \
    Ensure();                     \
    return K().field;             \
  }
HALVO_GETTER(Volib_GetPanelColor, panel)
HALVO_GETTER(Hv_Volib_GetDlgBkgndColor, dlgBack)
HALVO_GETTER(Hv_Volib_GetOkBtnTextColor, okText)
HALVO_GETTER(Hv_Volib_GetOkBtnBackgroundColor, okBack)
HALVO_GETTER(Hv_Volib_GetOkBtnDisabledColor, okDisabled)
HALVO_GETTER(Hv_Volib_GetPanelPushBtnColor, pushBtn)
HALVO_GETTER(Hv_Volib_GetPanelCheckBtnLampColor, lamp)
HALVO_GETTER(Hv_Volib_GetScrollBtnColor, scroll)
HALVO_GETTER(Hv_Volib_GetScrollBtnColorLR, scrollLR)
HALVO_GETTER(Hv_Volib_GetScrollBtnColorUP, scrollUP)
#undef HALVO_GETTER

// A set index outside 0-2 reads black.
COLORREF Hv_Volib_GetBtnTextColor(int32_t i) {
  Ensure();
  return halvo::SetIndex(i) ? K().btnText[i] : 0;
}
COLORREF Hv_Volib_GetBtnBackgroundColor(int32_t i) {
  Ensure();
  return halvo::SetIndex(i) ? K().btnBack[i] : 0;
}
COLORREF Hv_Volib_GetBtnDisabledColor(int32_t i) {
  Ensure();
  return halvo::SetIndex(i) ? K().btnDisabled[i] : 0;
}
HBRUSH Hv_Volib_GetPanelColorBrush() {
  Ensure();
  return K().brush;
}

int32_t QvCadApi_ColorBtn_DrawItem(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text, COLORREF disabled) {
  halvo::DrawButton(dis, back, text, disabled, false);
  return 1;
}
int32_t QvCadApi_ColorBtn_DrawItemSelected(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text,
                                           COLORREF disabled) {
  halvo::DrawButton(dis, back, text, disabled, true);
  return 1;
}
int32_t Volib_ColorBtn_DrawItem(const DRAWITEMSTRUCT* dis, COLORREF back, COLORREF text) {
  return QvCadApi_ColorBtn_DrawItem(dis, back, text, Hv_Volib_GetOkBtnDisabledColor());
}
int32_t Volib_ColorBtn_DrawItem_OkBtn(const DRAWITEMSTRUCT* dis) {
  Ensure();
  return QvCadApi_ColorBtn_DrawItem(dis, K().okBack, K().okText, K().okDisabled);
}
// Set i's background and text with the OK button's disabled colour.
int32_t Volib_ColorBtn_DrawItem_Btn(const DRAWITEMSTRUCT* dis, int32_t i) {
  Ensure();
  return QvCadApi_ColorBtn_DrawItem(dis, Hv_Volib_GetBtnBackgroundColor(i), Hv_Volib_GetBtnTextColor(i),
                                    K().okDisabled);
}
int32_t Volib_ColorBtn_DrawItem_BtnSelected(const DRAWITEMSTRUCT* dis, int32_t i) {
  Ensure();
  return QvCadApi_ColorBtn_DrawItemSelected(dis, Hv_Volib_GetBtnBackgroundColor(i), Hv_Volib_GetBtnTextColor(i),
                                            K().okDisabled);
}

// Returns the style from before the change, so a caller can put it back, or 0 when the dialog has
// no such control.
DWORD Volib_ChgBtnStyleOwnerDraw(HWND dialog, int32_t id) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  const DWORD old = GetWindowLong(c, GWL_STYLE);
  SetWindowLong(c, GWL_STYLE, old | BS_OWNERDRAW);
  return old;
}
HALVO_SAME(QvCadApi_ChgBtnStyleOwnerDraw, Volib_ChgBtnStyleOwnerDraw)

HBRUSH Volib_OnCtlColor(HWND, HDC dc, HWND control, int32_t type) {
  Ensure();
  // Type 3 is answered for control 138 alone and type 6 for any control. Null means that no brush
  // was chosen and the colours of dc were not touched.
  if (type == 3) {
    if (GetDlgCtrlID(control) != 138) return nullptr;
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    return K().brush;
  }
  if (type == 6) {
    SetBkColor(dc, K().panel);
    SetTextColor(dc, RGB(0, 0, 0));
    return K().brush;
  }
  return nullptr;
}

int32_t Volib_OnEraseBkgnd(HWND window, HDC dc) {
  Ensure();
  RECT r{};
  GetClientRect(window, &r);
  r.right += 1, r.bottom += 1;   // the right and bottom edges too
  halvo::Fill(dc, r, K().panel);
  return 1;
}

void Volib_OnDrawItem() {}

// OK (or the default button) stands for the control that has the focus.
int32_t Volib_wParamToCtrlID_DefBtn(uintptr_t wParam, int32_t defaultId) {
  // The id is the low 16 bits. With wParam 0x00010001, default 1 and the focus on control 1005,
  // the result is 1005; with no focus it stays 1.
  const int32_t id = (int32_t)(wParam & 0xFFFF);
  if (id != defaultId) return id;
  HWND f = GetFocus();
  if (!f) return id;
  const int32_t focused = GetDlgCtrlID(f);
  return focused != id ? focused : id;
}
int32_t Volib_wParamToCtrlID(uintptr_t wParam) { return Volib_wParamToCtrlID_DefBtn(wParam, 1); }

int32_t Volib_SetCmdPanelType(int32_t type) { return K().panelType = type; }
int32_t Hv_Volib_GetCmdPanelType() { return K().panelType; }

HALVO_SCHEME_EXPORTS(HALVO_SECOND)
