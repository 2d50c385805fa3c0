// The digitizer monitors and their command functions.
#include "dlg_degimon.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dunmar3/dunmar3.h"
#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "plat/typednum.h"
#include "plat/window.h"
#include "tirnel3/format.h"
#include "varo4ini.h"

namespace {
using plat::DlgItem;
constexpr int S = plat::CTL_STATIC, E = plat::CTL_EDIT, B = plat::CTL_BUTTON;
// NUM right-aligns but sets no ES_NUMBER, so a point or minus sign can be typed; the panel and
// length monitors check such fields in NumberCheck. MON has no WS_VISIBLE, so a new window stays
// hidden until OpenMonitor shows it, and no WS_SYSMENU, so its caption has no close box.
constexpr DWORD EDT = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, NUM = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                CHK = BS_AUTOCHECKBOX | WS_TABSTOP, RAD = BS_AUTORADIOBUTTON, PUSH = BS_PUSHBUTTON | WS_TABSTOP,
                MON = WS_POPUP | WS_CAPTION;

// The display cells of the panel monitor are painted by the window itself (dialog units).
struct CellPlace {
  int id, x, y, cx, cy;
  // Index of a colour pair, used for both m_brush and m_look.text.
  int colour;   // -1: the mode's colour
  bool right;
};
// These ids belong to no control, so GetDlgItem can't reach them: the text lives in members of
// CPavrelMonitor, and PaintCell picks it by id.
const CellPlace kCells[] = {
    {1120, 4, 88, 242, 14, 17, false}, {1121, 46, 18, 90, 12, -1, false}, {1122, 46, 4, 20, 12, 1, true},
    {1123, 68, 4, 178, 12, 2, false},  {1124, 46, 42, 128, 12, 9, false}, {1125, 202, 42, 40, 12, 10, false},
    {1126, 200, 18, 46, 12, -1, true},
};
// Both trace places are corners in dialog units, not position and size: 140 to 246 is 106 units
// wide. DegiTraceRect turns them into client pixels.
const RECT kTraceLength{140, 4, 246, 94};
const RECT kTraceArea{144, 4, 246, 100};

// The gaps in this layout, such as the strip at the top right and the row beside the mode label,
// are filled by the painted cells of kCells; moving a control here means checking that table too.
const DlgItem kPavrel[] = {
    {S, 1257, "ｼｰﾄﾍﾟｰｼﾞ", 4, 6, 40, 8, SS_LEFT},
    {S, 1258, "動作ﾓｰﾄﾞ", 4, 20, 40, 8, SS_LEFT},
    {S, 1266, "測定点数", 150, 20, 46, 8, SS_LEFT},
    {B, -1, "拾出材料", 2, 32, 246, 28, BS_GROUPBOX},
    {S, 1259, "材料名称", 6, 44, 38, 8, SS_LEFT},
    {S, 1260, "芯数", 178, 44, 22, 8, SS_LEFT},
    {S, 1261, "図面尺度", 4, 72, 38, 8, SS_LEFT},
    {E, 1014, "1", 46, 70, 28, 12, NUM},
    {S, -1, "/", 76, 72, 6, 8, SS_LEFT},
    {E, 1015, "50", 84, 70, 40, 12, NUM},
    {B, 1127, "全面ﾓｰﾄﾞ", 130, 71, 52, 10, CHK},
    {E, 1119, nullptr, 184, 70, 62, 12, EDT | ES_READONLY},
    {B, 1004, "", 0, 0, 0, 0, PUSH},
};
// The controls stay left of x = 140, where kTraceLength begins.
const DlgItem kLength[] = {
    {S, 1262, "距離/ｶｳﾝﾄ値", 4, 6, 58, 8, SS_LEFT},
    {E, 1007, "0.0", 64, 4, 50, 12, NUM},
    {S, 1263, "ｍ,ケ", 116, 6, 22, 8, SS_LEFT},
    {S, 1264, "立上,立下,素通し", 4, 22, 58, 8, SS_LEFT},
    {E, 1009, "0.0", 64, 20, 50, 12, NUM},
    {S, 1265, "倍数", 4, 38, 58, 8, SS_LEFT},
    {E, 1008, "1", 64, 36, 30, 12, NUM},
    {B, 1004, "", 0, 0, 0, 0, PUSH},
};
const DlgItem kArea[] = {
    {B, 8105, "平方", 4, 6, 34, 10, RAD | WS_GROUP | WS_TABSTOP},
    {E, 1311, "0.0", 40, 4, 60, 12, NUM | WS_GROUP},
    {B, 8106, "立方", 4, 22, 34, 10, RAD},
    {E, 1312, "0.0", 40, 20, 60, 12, NUM},
    {B, 8107, "枚数", 4, 38, 34, 10, RAD},
    {E, 1010, "0", 40, 36, 60, 12, NUM},
    {S, -1, "高さ", 4, 56, 30, 8, SS_LEFT},
    {E, 1011, nullptr, 40, 54, 40, 12, NUM},
    {S, -1, "縦", 4, 72, 10, 8, SS_LEFT},
    {E, 1012, nullptr, 16, 70, 30, 12, NUM},
    {S, -1, "×横", 48, 72, 16, 8, SS_LEFT},
    {E, 1013, nullptr, 66, 70, 30, 12, NUM},
    {S, -1, "=", 98, 72, 6, 8, SS_LEFT},
    {E, 1016, nullptr, 106, 70, 34, 12, NUM},
    {B, 1313, "再計算", 40, 88, 50, 14, PUSH},
    {B, 1004, "", 0, 0, 0, 0, PUSH},
};
const plat::DialogTemplate kDialogs[] = {
    {3438, "Pavrelﾓﾆﾀ", "ＭＳ ゴシック", 9, 250, 106, MON, kPavrel, plat::CountOf(kPavrel)},
    {10004, "距離ﾓﾆﾀ", "ＭＳ ゴシック", 9, 250, 98, MON, kLength, plat::CountOf(kLength)},
    {10005, "面積ﾓﾆﾀ", "ＭＳ ゴシック", 9, 250, 106, MON, kArea, plat::CountOf(kArea)},
};

// OpenMonitor runs this before Create, which looks the templates up by their ids.
void RegisterDegiResources() {
  RegisterDialogTable(kDialogs);
}

// The open monitors, null when closed. OpenMonitor sets them and PostNcDestroy clears them; the
// monitors also find one another through them, for placing and for the mode's colour.
CPavrelMonitor* g_pavrel = nullptr;
constexpr uintptr_t kFollowTimer = 1;
CDegiLengthMonitor* g_length = nullptr;
CDegiAreaMonitor* g_area = nullptr;

CWnd* MainParent() { return AfxGetMainWnd(); }

// Shows the monitor of the given dialog without taking the focus; one of each kind is open
// at a time. 1: it is open, 0: it could not be made.
template <class Monitor>
int OpenMonitor(Monitor*& open, HWND view, LPARAM data, int templateId) {
  // A second open is a success that changes nothing: the new view and data are dropped. The
  // pointer is set before Create, so it is already valid while OnInitDialog runs, and goes back to
  // null when Create fails.
  if (open) return 1;
  RegisterDegiResources();
  open = new Monitor(view, data);
  if (!open->Create(templateId, MainParent())) {
    delete open;
    open = nullptr;
    return 0;
  }
  // The focus stays where it was, so input goes on in the window the user was working in.
  open->ShowWindow(SW_SHOWNOACTIVATE);
  return 1;
}

// Writes text into the caller's buffer, whose address comes as data. max counts characters without
// the closing zero, so the buffer needs max + 1 bytes: 33 for a max of 32. Longer text is cut; a
// null address is ignored.
void CopyOut(LPARAM data, const std::string& text, size_t max = kDegiMonText - 1) {
  if (!data) return;
  char* out = reinterpret_cast<char*>(data);
  const size_t n = text.size() < max ? text.size() : max;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// Reads data as the address of a zero-terminated string; null counts as empty text, so a text
// command with data 0 clears its target.
const char* TextOf(LPARAM data) { return data ? reinterpret_cast<const char*>(data) : ""; }

// Text beyond the 255 bytes that fit beside the closing zero is cut.
std::string ItemText(CWnd* w, int id) {
  char buf[256] = {};
  w->GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

double ItemValue(CWnd* w, int id) { return crt_atof(ItemText(w, id).c_str()); }

}  // namespace

// ---- common -------------------------------------------------------------------------------------

CDegiMonitorBase::~CDegiMonitorBase() {
  // The brushes are handed out as control backgrounds in OnMessage, so they have to live as long
  // as the window; they are freed here with the object.
  for (HBRUSH& b : m_brush)
    if (b) DeleteObject(b), b = nullptr;
}

// The high part of m_data, above its lower 16 bits, selects the sheet; the panel monitor uses the
// low 16 bits for itself. Run it once per window, from OnInitDialog, as it overwrites the brush
// handles without freeing earlier ones.
void CDegiMonitorBase::LoadLook() {
  m_lookRead = DegiReadSheetLook(static_cast<int>(m_data >> 16), &m_look);
  for (int i = 0; i < 18; ++i) m_brush[i] = CreateSolidBrush(m_look.back[i]);
}

// Called on EN_CHANGE, so it sees the text after each keystroke. The text is rewritten in three
// cases: a leading point gets its zero (".5" becomes "0.500000", then "0.5"), full-width
// characters become ASCII, and wrong input is reported and reduced to digits and points ("1a2"
// becomes "12"). Empty text passes untouched.
void CDegiMonitorBase::NumberCheck(int id) {
  // SetDlgItemText below raises EN_CHANGE again, which leads back here through OnCommand; the flag
  // stops that nested call.
  if (m_checking) return;
  // Full-width digits, sign and point, as an input method left on types them, are the
  // digits they show.
  const std::string typed = ItemText(this, id);
  const std::string text = TypedNumberAscii(typed);
  bool ok = true;
  // The backslash is accepted because its code shows as the yen sign in Japanese fonts.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == ',' || c == '-' || c == '\\')) ok = false;
  m_checking = 1;
  if (ok && !text.empty() && text[0] == '.') {
    char buf[64];
    crt_snprintf(buf, sizeof buf, "%lf", crt_atof(text.c_str()));
    SetDlgItemText(id, DegiTrimZeros(buf));
  } else if (ok && text != typed) {
    SetDlgItemText(id, text.c_str());
  } else if (!ok) {
    MessageBox(m_hWnd, "数値の入力が正しくありません。", "ｴﾗｰ", MB_OK);
    std::string kept;
    for (char c : text)
      if ((c >= '0' && c <= '9') || c == '.') kept += c;
    SetDlgItemText(id, kept.c_str());
  }
  m_checking = 0;
}

// Static texts (and read-only fields, which ask as statics) are written in pair 0 on the
// window's own background.
int CDegiMonitorBase::ControlColourPair(int, UINT msg) { return msg == WM_CTLCOLORSTATIC ? 0 : -1; }

// For the two colour messages w is the control's device context and l its window. The returned
// brush fills the control's background, while SetBkColor covers the cells behind the letters, so
// both must come from the same pair. Pair -1 leaves the message to CDialog.
BOOL CDegiMonitorBase::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLOREDIT) {
    const int pair = ControlColourPair(::GetDlgCtrlID((HWND)l), msg);
    if (pair >= 0 && pair < 18 && m_brush[pair]) {
      SetTextColor((HDC)w, m_look.text[pair]);
      SetBkColor((HDC)w, m_look.back[pair]);
      *result = (LRESULT)m_brush[pair];
      return TRUE;
    }
  }
  return CDialog::OnMessage(msg, w, l, result);
}

// Changes the position only; the size stays. Without a panel window the monitor remains where it
// was created.
void CDegiMonitorBase::HangBelowPanel() {
  if (!g_pavrel || !g_pavrel->m_hWnd) return;
  RECT p{}, me{};
  g_pavrel->GetWindowRect(&p);
  GetWindowRect(&me);
  MoveWindow(p.left, p.bottom, me.right - me.left, me.bottom - me.top, TRUE);
}

// Cuts the text in place and returns the same pointer: "10.50" becomes "10.5" and "3.000" becomes
// "3". Text without a point is left alone, or "100" would turn into "1".
char* DegiTrimZeros(char* text) {
  if (!std::strchr(text, '.')) return text;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == '0') text[--n] = 0;
  if (n > 0 && text[n - 1] == '.') text[--n] = 0;
  return text;
}

// Returns a static string and, if colour is not null, the mode's colour pair. A mode outside 0 to
// 6 is treated as 0; modes 5 and 6 share pair 8.
const char* DegiModeName(int mode, int* colour) {
  static const char* const kNames[] = {"拾い出し", "連続距離", "途中距離", "カウント", "図面尺度補正", "立上げ,立下げ", "面積"};
  static const int kColours[] = {3, 4, 5, 6, 7, 8, 8};
  if (mode < 0 || mode > 6) mode = 0;
  if (colour) *colour = kColours[mode];
  return kNames[mode];
}

CDialog* DegiPavrelMonitor() { return g_pavrel; }
CDialog* DegiLengthMonitor() { return g_length; }
CDialog* DegiAreaMonitor() { return g_area; }

// A monitor other than the open area monitor gets the length monitor's place. Position and size
// are mapped separately, so the rounding to pixels of the size does not depend on where the
// rectangle lies.
RECT DegiTraceRect(CDialog* monitor) {
  const RECT base = monitor == g_area ? kTraceArea : kTraceLength;
  RECT at{base.left, base.top, base.left, base.top}, wh{0, 0, base.right - base.left, base.bottom - base.top};
  monitor->MapDialogRect(&at);
  monitor->MapDialogRect(&wh);
  return RECT{at.left, at.top, at.left + wh.right, at.top + wh.bottom};
}

// Fits the measured points into the rectangle at one scale for both axes, so shapes keep their
// proportions, and turns y round because it grows downwards on the screen. The points are fetched
// anew at every call; nothing is kept between paints.
void DegiDrawTrace(HDC dc, int left, int top, int w, int h, int state, bool area) {
  if (w <= 0 || h <= 0) return;
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH greenBrush = CreateSolidBrush(RGB(0, 255, 0));
  HBRUSH redBrush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, green);
  HGDIOBJ oldBrush = SelectObject(dc, greenBrush);

  double maxX = 0, minX = 0, maxY = 0, minY = 0;
  // The last argument is 1 just for state 7 of the area monitor, the state that also draws the
  // point from CalcDegiErrPosGet.
  GetDegiAreaMaxMin(&maxX, &minX, &maxY, &minY, area && state == 7 ? 1 : 0);
  // Radius of the point marks, a hundredth of the width in whole pixels: 250 pixels give 2.
  const int r = w / 100;
  // Measured units per pixel on each axis. The larger one becomes the common scale so that both
  // extents fit. An extent of zero, as with a single point, would lead to a division by zero and
  // is replaced by 1.
  double sx = std::fabs(maxX - minX) / w, sy = std::fabs(maxY - minY) / h;
  if (sx == 0) sx = 1.0;
  if (sy == 0) sy = 1.0;
  double scale, dx, dy;
  if (sx > sy) {
    // The axis with the larger ratio fills the area and the other is centred. With x from 0 to
    // 200, y from 0 to 50 and a 100 x 100 area, sx is 2 and sy 0.5, so scale is 2 and dy is -(100
    // - 25) / 2 = -37.5: y = 0 lands at 62 and y = 50 at 37 below top.
    scale = sx;
    dx = 0;
    dy = -(h - (maxY - minY) / sx) / 2;
  } else {
    scale = sy;
    dx = (w - (maxX - minX) / sy) / 2;
    dy = 0;
  }
  auto place = [&](double x, double y, int* px, int* py) {
    *px = left + static_cast<int>((x - minX) / scale + dx);
    *py = top + static_cast<int>(h + dy - (y - minY) / scale);
  };
  auto circle = [&](int px, int py) { Ellipse(dc, px - r, py - r, px + r, py + r); };
  const int n = CalcDegiPosCntGet();
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0;
    CalcDegiPosGet(&x, &y, i);
    int px, py;
    place(x, y, &px, &py);
    SelectObject(dc, green);
    // The area monitor and states 2 and 5 join the points into one line. State 3 takes them in
    // pairs, 0-1, 2-3 and so on, with no line between pairs. Other states of the length monitor
    // show just the marks.
    if (area || state == 2 || state == 5) {
      if (i == 0)
        MoveToEx(dc, px, py, nullptr);
      else
        LineTo(dc, px, py);
    } else if (state == 3) {
      if (i % 2 == 0)
        MoveToEx(dc, px, py, nullptr);
      else
        LineTo(dc, px, py);
    }
    SelectObject(dc, black);
    circle(px, py);
    // Leaves the pen position on this point, where the next LineTo starts.
    MoveToEx(dc, px, py, nullptr);
  }
  // A red line leads from the last accepted point to the one from CalcDegiErrPosGet, which gets a
  // red mark.
  if (area && state == 7 && n > 0) {
    double x = 0, y = 0, ex = 0, ey = 0;
    CalcDegiPosGet(&x, &y, n - 1);
    CalcDegiErrPosGet(&ex, &ey);
    int px, py, qx, qy;
    place(x, y, &px, &py);
    place(ex, ey, &qx, &qy);
    SelectObject(dc, red);
    SelectObject(dc, redBrush);
    MoveToEx(dc, px, py, nullptr);
    LineTo(dc, qx, qy);
    circle(qx, qy);
  } else if (area && state == 8 && n > 0) {
    // Polygon closes the outline from the last point to the first by itself and fills it with the
    // selected brush.
    std::vector<POINT> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      double x = 0, y = 0;
      CalcDegiPosGet(&x, &y, i);
      int px, py;
      place(x, y, &px, &py);
      pts[static_cast<size_t>(i)] = POINT{px, py};
    }
    SelectObject(dc, green);
    SelectObject(dc, greenBrush);
    Polygon(dc, pts.data(), n);
    // The marks drawn in the loop above now lie under the fill, so they are drawn again on top.
    SelectObject(dc, black);
    for (const POINT& p : pts) circle(p.x, p.y);
  }
  // The old pen and brush go back first, since a GDI object must not be deleted while it is
  // selected into a device context.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(black);
  DeleteObject(green);
  DeleteObject(red);
  DeleteObject(greenBrush);
  DeleteObject(redBrush);
}

namespace {
void PaintTraceArea(CDegiMonitorBase* m, HDC dc, bool area) {
  RECT r = DegiTraceRect(m);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &r, white);
  DeleteObject(white);
  // A point at the largest x falls on the right edge, and half of its mark would spill over the
  // fields; the clip region prevents this. SelectClipRgn works with a copy, so the region is still
  // ours to delete.
  HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  SelectClipRgn(dc, clip);
  DegiDrawTrace(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m->m_drawState, area);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

// OnEraseBkgnd reports the erasing as done without painting, so the paint handlers must fill the
// background themselves before anything else.
void PaintBackground(CDegiMonitorBase* m, HDC dc) {
  RECT c{};
  m->GetClientRect(&c);
  FillRect(dc, &c, m->m_brush[0]);
}
}  // namespace

// ---- panel monitor ------------------------------------------------------------------------------

CPavrelMonitor::CPavrelMonitor(HWND view, LPARAM data) : CDegiMonitorBase(view, data) {}

// LoadLook has to come first, as the labels and brushes come from it. An empty label in the
// sheet's look leaves the template's text in place.
BOOL CPavrelMonitor::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadLook();
  if (m_lookRead) {
    const int ids[] = {1257, 1258, 1259, 1260, 1261};
    for (int i = 0; i < 5; ++i)
      if (!m_look.labels[i].empty()) SetDlgItemText(ids[i], m_look.labels[i].c_str());
    // Labels 5 to 8 belong to the length monitor, so the sixth label of this window is number 9.
    if (!m_look.labels[9].empty()) SetDlgItemText(1266, m_look.labels[9].c_str());
  }
  // The low 16 bits of the opening data: 1 hides the read-only field 1119.
  if ((m_data & 0xFFFF) == 1)
    if (CWnd* w = GetDlgItem(1119)) w->ShowWindow(SW_HIDE);
  if (CWnd* b = GetDlgItem(1004)) b->ShowWindow(SW_HIDE);
  m_page = 1;
  m_mode = 0;
  m_points = "0";
  int l = 0, t = 0, rr = 0, bb = 0, check = 0;
  // Position and check box as OnDestroy stored them. The corner is limited to 0-1000 and 0-500, so
  // a stored left of 1200 opens at 1000; the stored size is not used.
  GetHistPavrelPos(&l, &t, &rr, &bb, &check);
  CheckDlgButton(1127, check ? 1 : 0);
  l = l < 0 ? 0 : l > 1000 ? 1000 : l;
  t = t < 0 ? 0 : t > 500 ? 500 : t;
  RECT me{};
  GetWindowRect(&me);
  MoveWindow(l, t, me.right - me.left, me.bottom - me.top, TRUE);
  SetTimer(kFollowTimer, 200);
  return TRUE;
}

// Client pixels of a painted cell. An unknown id gives false and leaves r as it was.
bool CPavrelMonitor::CellRect(int id, RECT* r) const {
  for (const CellPlace& c : kCells)
    if (c.id == id) {
      RECT at{c.x, c.y, c.x, c.y}, wh{0, 0, c.cx, c.cy};
      MapDialogRect(&at);
      MapDialogRect(&wh);
      *r = RECT{at.left, at.top, at.left + wh.right, at.top + wh.bottom};
      return true;
    }
  return false;
}

// Fills the cell and writes its member's text in a font as high as the cell. A colour of -1 in the
// table is replaced by the current mode's pair, so cells 1121 and 1126 change colour with the
// mode.
void CPavrelMonitor::PaintCell(HDC dc, int id) {
  RECT r{};
  const CellPlace* place = nullptr;
  for (const CellPlace& c : kCells)
    if (c.id == id) place = &c;
  if (!place || !CellRect(id, &r)) return;
  int colour = place->colour;
  if (colour < 0) DegiModeName(m_mode, &colour);
  FillRect(dc, &r, m_brush[colour]);
  std::string text;
  switch (id) {
    case 1120: text = m_message; break;
    case 1121: text = DegiModeName(m_mode, nullptr); break;
    case 1122: text = crt_format("%d", m_page); break;
    case 1123: text = m_pageName; break;
    case 1124: text = m_name; break;
    case 1125: text = m_size; break;
    case 1126: text = m_points; break;
  }
  HFONT font = CreateFont(r.bottom - r.top, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ 明朝");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_look.text[colour]);
  r.left += 2;   // the text keeps off the cell's edges
  r.right -= 2;
  // DT_NOPREFIX keeps an ampersand in a name visible instead of turning it into an underline.
  DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (place->right ? DT_RIGHT : DT_LEFT));
  SelectObject(dc, old);
  DeleteObject(font);
}

// The drawing scale's two fields in pair 7.
int CPavrelMonitor::ControlColourPair(int id, UINT msg) {
  if (msg == WM_CTLCOLOREDIT && (id == 1014 || id == 1015)) return 7;
  return CDegiMonitorBase::ControlColourPair(id, msg);
}

// Marks the cell for the next WM_PAINT, which draws from the members; whoever changes a member
// shown in a cell has to call this as well. No erase is asked for, as PaintCell fills the whole
// cell.
void CPavrelMonitor::RepaintCell(int id) {
  RECT r{};
  if (m_hWnd && CellRect(id, &r)) ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CPavrelMonitor::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  PaintBackground(this, dc);
  for (const CellPlace& c : kCells) PaintCell(dc, c.id);
  EndPaint(m_hWnd, &ps);
}

// Clears the code and number members and puts the scale back to 1/50. Page, mode, names, message
// and the point count keep their values.
void CPavrelMonitor::Reset() {
  m_code.clear();
  m_n1.clear();
  m_n2.clear();
  m_n3.clear();
  m_cellCode.clear();
  SetDlgItemText(1014, "1");
  SetDlgItemText(1015, "50");
  RepaintCell(1126);
}

BOOL CPavrelMonitor::OnCommand(UINT id, UINT code) {
  if ((id == 1014 || id == 1015) && code == EN_CHANGE) {
    NumberCheck(static_cast<int>(id));
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPavrelMonitor::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  FollowMe();
}

// The window layer tells no moves of top-level windows: a short timer looks for them.
void CPavrelMonitor::OnTimer(uintptr_t id) {
  if (id == kFollowTimer) {
    FollowMe();
    return;
  }
  CDialog::OnTimer(id);
}

// Puts the open length and area monitors at the panel's lower left corner, keeping their sizes. A
// monitor already there is not moved, so the timer, five times a second, causes no needless
// repainting.
void CPavrelMonitor::FollowMe() {
  RECT me{};
  GetWindowRect(&me);
  for (CDialog* d : {static_cast<CDialog*>(g_length), static_cast<CDialog*>(g_area)}) {
    if (!d || !d->m_hWnd) continue;
    RECT r{};
    d->GetWindowRect(&r);
    if (r.left != me.left || r.top != me.bottom) d->MoveWindow(me.left, me.bottom, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

// Position and check box are read here because the window and its controls still exist;
// OnInitDialog takes them up at the next opening.
void CPavrelMonitor::OnDestroy() {
  KillTimer(kFollowTimer);
  RECT r{};
  GetWindowRect(&r);
  SetHistPavrelPos(r.left, r.top, r.right, r.bottom, IsDlgButtonChecked(1127) ? 1 : 0);
  CDialog::OnDestroy();
}

// The global is cleared before the object goes, so later commands find no monitor and return 0,
// and OpenMonitor can make a new one.
void CPavrelMonitor::PostNcDestroy() {
  if (g_pavrel == this) g_pavrel = nullptr;
  delete this;
}

// One entry for all panel commands. Mode 1 reads a value into the buffer at data, mode 2 repaints,
// mode 3 sets the caption, and the remaining modes carry out or set what code says. Opening, code
// 10 in mode 0, is handled before the check for a window; everything else returns 0 while the
// monitor is closed.
int PavrelMonitorCmd(HWND view, int code, LPARAM data, int mode) {
  if (mode == 0 && code == 10) return OpenMonitor(g_pavrel, view, data, 3438);
  CPavrelMonitor* m = g_pavrel;
  if (!m || !m->m_hWnd) return 0;
  if (mode == 1) {
    std::string out;
    // Values are returned as text, numbers too: page 3 comes back as "3". An unknown code empties
    // the buffer and returns 0.
    switch (code) {
      case 1: out = crt_format("%d", m->m_page); break;
      case 2: out = crt_format("%d", m->m_mode); break;
      case 3: out = ItemText(m, 1014); break;
      case 4: out = ItemText(m, 1015); break;
      case 5: out = m->m_name; break;
      case 9: out = m->m_size; break;
      case 13: out = m->m_code; break;
      case 14: out = m->m_n1; break;
      case 15: out = m->m_n2; break;
      case 16: out = m->m_n3; break;
      case 37: out = m->m_cellCode; break;
      case 39: out = m->m_points; break;
      case 41: out = m->IsDlgButtonChecked(1127) ? "1" : "0"; break;
      default: CopyOut(data, ""); return 0;
    }
    CopyOut(data, out);
    return 1;
  }
  if (mode == 2) {
    // Code 39, the point count, is the one code with an effect here, but other codes also return
    // 1.
    if (code == 39) m->RepaintCell(1126);
    return 1;
  }
  if (mode == 3) {
    static const char* const kTrades[] = {"(電気)", "(水道)", "(設備)", "(建築)"};
    std::string caption = "Tarnok";
    // data from 1 to 4 picks the trade; another value leaves the caption without one.
    if (data >= 1 && data <= 4) caption += kTrades[data - 1];
    m->SetWindowText(caption.c_str());
    return 1;
  }
  // What data means depends on code: a number for page, mode and codes 14 to 16 and 37, the
  // address of a text for names, scale and point count. The members copy the text, so the caller's
  // buffer need not outlive the call.
  switch (code) {
    case 1: m->m_page = static_cast<int>(data); m->RepaintCell(1122); break;
    case 2:
      m->m_mode = static_cast<int>(data);
      m->RepaintCell(1121);
      // The point count is unchanged, but its cell is painted in the mode's colour.
      m->RepaintCell(1126);
      // The length monitor's distance field shows the mode's colour.
      if (g_length && g_length->m_hWnd)
        if (CWnd* f = g_length->GetDlgItem(1007)) ::InvalidateRect(f->m_hWnd, nullptr, TRUE);
      break;
    case 3: m->SetDlgItemText(1014, TextOf(data)); break;
    case 4: m->SetDlgItemText(1015, TextOf(data)); break;
    case 5: m->m_name = TextOf(data); m->RepaintCell(1124); break;
    case 9: m->m_size = TextOf(data); m->RepaintCell(1125); break;
    // Destroying the window ends in PostNcDestroy, which deletes the object, so m must not be
    // touched afterwards; hence the direct return.
    case 11: m->DestroyWindow(); return 1;
    case 12: m->m_pageName = TextOf(data); m->RepaintCell(1123); break;
    case 13: m->m_code = TextOf(data); break;
    case 14: m->m_n1 = crt_format("%d", static_cast<int>(data)); break;
    case 15: m->m_n2 = crt_format("%d", static_cast<int>(data)); break;
    case 16: m->m_n3 = crt_format("%d", static_cast<int>(data)); break;
    case 37: m->m_cellCode = crt_format("%d", static_cast<int>(data)); break;
    case 38: m->SetDlgItemText(1119, TextOf(data)); break;
    case 39: m->m_points = TextOf(data); m->RepaintCell(1126); break;
    // Toggles the check box; data is not looked at.
    case 41: m->CheckDlgButton(1127, m->IsDlgButtonChecked(1127) ? 0 : 1); break;
    case 96: m->ShowWindow(data ? SW_SHOWNOACTIVATE : SW_HIDE); break;
    case 97: m->m_message = TextOf(data); m->RepaintCell(1120); break;
    case 98: m->Reset(); break;
    default: return 0;
  }
  return 1;
}

// ---- length monitor -----------------------------------------------------------------------------

CDegiLengthMonitor::CDegiLengthMonitor(HWND view, LPARAM data) : CDegiMonitorBase(view, data) {}

BOOL CDegiLengthMonitor::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadLook();
  if (m_lookRead) {
    const int ids[] = {1262, 1263, 1264, 1265};
    // This window's four labels are numbers 5 to 8 of the sheet's look.
    for (int i = 0; i < 4; ++i)
      if (!m_look.labels[5 + i].empty()) SetDlgItemText(ids[i], m_look.labels[5 + i].c_str());
  }
  if (CWnd* b = GetDlgItem(1004)) b->ShowWindow(SW_HIDE);
  HangBelowPanel();
  m_drawState = 0;
  return TRUE;
}

BOOL CDegiLengthMonitor::OnCommand(UINT id, UINT code) {
  if ((id == 1007 || id == 1008 || id == 1009) && code == EN_CHANGE) {
    NumberCheck(static_cast<int>(id));
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CDegiLengthMonitor::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  PaintBackground(this, dc);
  PaintTraceArea(this, dc, false);
  EndPaint(m_hWnd, &ps);
}

// Distance in the colour of the panel's current mode (the area mode in pair 0), the
// multiplier in pair 15, rise and fall in pair 8.
int CDegiLengthMonitor::ControlColourPair(int id, UINT msg) {
  if (msg == WM_CTLCOLOREDIT) {
    if (id == 1007) {
      const int mode = g_pavrel ? g_pavrel->m_mode : 0;
      int pair = 0;
      // Mode 6 would give pair 8, the colour of field 1009, so it is left at pair 0.
      if (mode != 6) DegiModeName(mode, &pair);
      return pair;
    }
    if (id == 1008) return 15;
    if (id == 1009) return 8;
  }
  return CDegiMonitorBase::ControlColourPair(id, msg);
}

// Builds the multiplier from single digits, with two at most. From "1" the digit 2 gives "12"; a
// further 5 would give 125, so the entry starts again at "5". A value of 0 is replaced by the
// digit, and -1 sets 0, so the next digit starts a new number.
void CDegiLengthMonitor::AddMultiplierDigit(int d) {
  if (d == -1) {
    SetDlgItemText(1008, "0");
    return;
  }
  const int m = crt_atoi(ItemText(this, 1008).c_str());
  std::string text;
  if (m != 0) {
    text = crt_format("%d%d", m, d);
    if (crt_atoi(text.c_str()) >= 100) text = crt_format("%d", d);
  } else {
    text = crt_format("%d", d);
  }
  SetDlgItemText(1008, text.c_str());
}

void CDegiLengthMonitor::PostNcDestroy() {
  if (g_length == this) g_length = nullptr;
  delete this;
}

// Works like PavrelMonitorCmd, with just mode 1 kept apart for reading; modes other than 1 set or
// carry out.
int DegiLengthMonitorCmd(HWND view, int code, LPARAM data, int mode) {
  if (mode == 0 && code == 10) return OpenMonitor(g_length, view, data, 10004);
  CDegiLengthMonitor* m = g_length;
  if (!m || !m->m_hWnd) return 0;
  if (mode == 1) {
    const int id = code == 6 ? 1007 : code == 7 ? 1009 : code == 8 ? 1008 : 0;
    if (!id) {
      CopyOut(data, "");
      return 0;
    }
    // The caller's buffer needs 101 bytes here.
    CopyOut(data, ItemText(m, id), 100);
    return 1;
  }
  switch (code) {
    case 6: m->SetDlgItemText(1007, TextOf(data)); break;
    case 7: m->SetDlgItemText(1009, TextOf(data)); break;
    // Setting and reading differ for code 8: data is one digit to append, or -1, not the new
    // multiplier.
    case 8: m->AddMultiplierDigit(static_cast<int>(data)); break;
    case 11: m->DestroyWindow(); return 1;
    case 47: {
      // The new state takes effect at the repaint, which also fetches the points, so sending this
      // code again shows points added since. Just the trace is invalidated, which spares the
      // fields a repaint.
      m->m_drawState = static_cast<int>(data);
      RECT r = DegiTraceRect(m);
      ::InvalidateRect(m->m_hWnd, &r, FALSE);
      break;
    }
    case 96: m->ShowWindow(data ? SW_SHOWNOACTIVATE : SW_HIDE); break;
    case 98:
      m->SetDlgItemText(1007, "0.0");
      m->SetDlgItemText(1009, "0.0");
      m->SetDlgItemText(1008, "1");
      break;
    default: return 0;
  }
  return 1;
}

// ---- area monitor -------------------------------------------------------------------------------

CDegiAreaMonitor::CDegiAreaMonitor(HWND view, LPARAM data) : CDegiMonitorBase(view, data) {}

BOOL CDegiAreaMonitor::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadLook();
  if (CWnd* b = GetDlgItem(1004)) b->ShowWindow(SW_HIDE);
  HangBelowPanel();
  // State 6 joins the points by lines, without the extra point of state 7 or the fill of state 8.
  m_drawState = 6;
  CheckRadioButton(8105, 8107, 8105);
  return TRUE;
}

// Computes board size, number of boards and volume from the area in 1311. The order matters: 1016
// is written first and read back, so the count uses the size rounded to two decimals. Area 10 with
// 0.91 x 1.82 gives 1.66, not 1.6562, and so 6.02 boards; a height of 2.5 gives 25.00. A board
// size of 0 gives a count of 0.00.
void CDegiAreaMonitor::Recalc() {
  const double a = ItemValue(this, 1311);
  SetDlgItemText(1016, crt_format("%.2lf", ItemValue(this, 1012) * ItemValue(this, 1013)).c_str());
  const double board = ItemValue(this, 1016);
  SetDlgItemText(1010, crt_format("%.2lf", board != 0 ? a / board : 0.0).c_str());
  SetDlgItemText(1312, crt_format("%.2lf", ItemValue(this, 1011) * a).c_str());
}

// Zeroes the results and fetches height and board sides as stored by OnDestroy. OnInitDialog does
// not do this, so a new window has its sizes blank until command 98 arrives.
void CDegiAreaMonitor::Reset() {
  SetDlgItemText(1311, "0.0");
  SetDlgItemText(1312, "0.0");
  SetDlgItemText(1010, "0");
  double h = 1, l = 1, w = 1;
  GetHistPavrelArea(&h, &l, &w);
  SetDlgItemText(1011, crt_format("%.2lf", h).c_str());
  SetDlgItemText(1012, crt_format("%.2lf", l).c_str());
  SetDlgItemText(1013, crt_format("%.2lf", w).c_str());
  SetDlgItemText(1016, crt_format("%.2lf", ItemValue(this, 1012) * ItemValue(this, 1013)).c_str());
}

BOOL CDegiAreaMonitor::OnCommand(UINT id, UINT code) {
  // Changes in the height and side fields have no effect on the results by themselves; they count
  // at this button or at the next area from command 43.
  if (id == 1313) {
    Recalc();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CDegiAreaMonitor::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  PaintBackground(this, dc);
  PaintTraceArea(this, dc, true);
  EndPaint(m_hWnd, &ps);
}

void CDegiAreaMonitor::OnDestroy() {
  // The sizes are read from the fields, so this must happen while the controls still exist; Reset
  // brings them back.
  SetHistPavrelArea(ItemValue(this, 1011), ItemValue(this, 1012), ItemValue(this, 1013));
  CDialog::OnDestroy();
}

void CDegiAreaMonitor::PostNcDestroy() {
  if (g_area == this) g_area = nullptr;
  delete this;
}

// Same scheme as the other two monitors: code 10 in mode 0 opens, mode 1 reads, other modes set or
// carry out.
int DegiAreaMonitorCmd(HWND view, int code, LPARAM data, int mode) {
  if (mode == 0 && code == 10) return OpenMonitor(g_area, view, data, 10005);
  CDegiAreaMonitor* m = g_area;
  if (!m || !m->m_hWnd) return 0;
  if (mode == 1) {
    if (code != 46) {
      CopyOut(data, "");
      return 0;
    }
    // Returns the result chosen by the radio buttons: 8106 the volume, 8107 the number of boards,
    // otherwise the area. The buffer needs 33 bytes.
    const int id = m->IsDlgButtonChecked(8106) ? 1312 : m->IsDlgButtonChecked(8107) ? 1010 : 1311;
    CopyOut(data, ItemText(m, id), 32);
    return 1;
  }
  switch (code) {
    // A new area recalculates the other results, whereas codes 44 and 45 overwrite volume or count
    // directly, and those values last until the next Recalc.
    case 43:
      m->SetDlgItemText(1311, TextOf(data));
      m->Recalc();
      break;
    case 44: m->SetDlgItemText(1312, TextOf(data)); break;
    case 45: m->SetDlgItemText(1010, TextOf(data)); break;
    case 11: m->DestroyWindow(); return 1;
    case 47: {
      m->m_drawState = static_cast<int>(data);
      RECT r = DegiTraceRect(m);
      ::InvalidateRect(m->m_hWnd, &r, FALSE);
      break;
    }
    case 96: m->ShowWindow(data ? SW_SHOWNOACTIVATE : SW_HIDE); break;
    case 98: m->Reset(); break;
    default: return 0;
  }
  return 1;
}
