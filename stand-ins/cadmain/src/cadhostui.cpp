// The stand-in's side of a command's conversation with the user: the parameter box as a
// panel of real controls at the left of the view, the wait for events (clicks in the view,
// panel controls, or events a test queues), rubber bands drawn with XOR over the view, the
// highlight, the right-button menu, the database lock and the selection notice.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "cadhost.h"
#include "cadmain_core.h"
#include "cadmain/cadprotocol.h"
#include "halvoapi/records.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvsearch.h"
#include "plat/addrhandle.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/process.h"
#include "plat/window.h"
#include "plat/wnd.h"

// The state behind the host's side of a command dialogue. Clicks, moves and panel controls end as
// entries in events, which message 2051 takes out one at a time. The other fields hold what
// AnswerUi was told to show, and the paint methods read them afresh on every repaint.
struct CadHost::Ui {
  struct Event {
    int32_t code;
    // The layout depends on the code: two doubles (x, y) for 16, 512 and 4096, the last also with
    // an element handle at kVoEventElement; for 8192 a control id and its value as two int32;
    // zeros for 2.
    uint8_t data[24];
  };
  std::deque<Event> events;
  // In mask, set whole by message 2047, bit 0x10 asks for cursor moves and bit 0x1000 turns a left
  // click into an element pick.
  int32_t mask = 0, mask2 = 0;
  bool waiting = false;
  int32_t box = 0;                                   // the parameter box shown (0: none)
  std::map<int, PanelControl> controls;
  // This list owns the objects, while PanelControl keeps only window handles. Messages 2504 and
  // 2505 therefore destroy the windows first and drop the objects afterwards.
  std::vector<std::unique_ptr<CWnd>> windows;        // the controls' objects
  int panelW = 0, panelH = 0;
  std::set<int32_t> highlight;
  int32_t highlightColour = 0;                       // 2519: 0 the default
  std::map<int32_t, int> coloured;                   // elements shown in another colour
  // The key is masked to 0..7, so at most eight lines are kept, and map order is also drawing
  // order.
  std::map<int, QorvElement> rubber;                 // by add index
  int shown = 0;                                     // rubber lines shown
  bool frame = false;
  // Two opposite corners as x, y, x, y in drawing units, converted to pixels only when painting.
  double frameRect[4] = {};
  bool locked = false;
  int selecting = 0;
  // A positive id is an item, kMenuBreak a column break and 0 a separator.
  std::vector<std::pair<int, std::string>> menu;
  int32_t menuMask = 0;
  int menuMode = 0;
  // The configuration block with the panel colours, and its address handle.
  std::vector<uint8_t> config;
  // The handle stands for the address of config's buffer, so config must not be resized while it
  // is registered.
  uint32_t configHandle = 0;
  Ui();
  // The body runs before the members are destroyed, so the handle is released while the buffer
  // still exists.
  ~Ui() { plat::ReleaseAddress(configHandle); }
};

namespace {
// The offset counts bytes, and the four bytes from it must lie inside the block, since nothing
// here checks the range.
void PutColour(std::vector<uint8_t>& b, int at, COLORREF c) { std::memcpy(b.data() + at, &c, 4); }
// The drawing colours: 0 black, 1 white, then hues in steps around the circle.
COLORREF DrawColour(int i) {
  if (i <= 0) return RGB(0, 0, 0);
  if (i == 1) return RGB(255, 255, 255);
  static const COLORREF kFirst[] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255),
                                    RGB(0, 0, 255), RGB(255, 0, 255), RGB(128, 128, 128), RGB(192, 192, 192)};
  if (i < 10) return kFirst[i - 2];
  // Steps of 37 degrees keep neighbouring indexes far apart in hue, and v stays within 128..255.
  // For i = 10: h = 370 % 360 = 10, v = 128 + 130 % 128 = 130, x = 130 * 10 / 60 = 21, giving
  // RGB(130, 21, 0).
  const int h = (i * 37) % 360, v = 128 + (i * 13) % 128;
  // x is the second strongest channel: it climbs from 0 to v over 60 degrees and falls back over
  // the next 60, so the six sectors below join without a jump.
  const int x = v * (60 - std::abs(h % 120 - 60)) / 60;
  if (h < 60) return RGB(v, x, 0);
  if (h < 120) return RGB(x, v, 0);
  if (h < 180) return RGB(0, v, x);
  if (h < 240) return RGB(0, x, v);
  if (h < 300) return RGB(x, 0, v);
  return RGB(v, 0, x);
}
}  // namespace

CadHost::Ui::Ui() : config(kCadConfigBlockBytes, 0) {
  // A grey panel, a blue OK button with white text, three button sets.
  PutColour(config, 6916, RGB(212, 208, 200));
  PutColour(config, 6948, RGB(228, 226, 220));
  PutColour(config, 6980, RGB(255, 255, 255));
  PutColour(config, 6984, RGB(40, 80, 160));
  PutColour(config, 6988, RGB(160, 160, 160));
  const COLORREF sets[3] = {RGB(200, 220, 240), RGB(220, 240, 200), RGB(240, 220, 200)};
  // The sets lie 96 bytes apart, so the third one starts at 7268.
  for (int i = 0; i < 3; ++i) {
    PutColour(config, 7076 + 96 * i, RGB(0, 0, 0));
    PutColour(config, 7080 + 96 * i, sets[i]);
    PutColour(config, 7084 + 96 * i, RGB(128, 128, 128));
  }
  PutColour(config, 7368, RGB(236, 233, 216));
  PutColour(config, 7464, RGB(0, 200, 0));
  PutColour(config, 7560, RGB(200, 200, 200));
  PutColour(config, 7656, RGB(190, 190, 190));
  PutColour(config, 7752, RGB(180, 180, 180));
  // Registration comes last and uses the buffer's final address, as the vector got its full size
  // in the initialiser.
  configHandle = plat::RegisterAddress(config.data());
}

// Ui is defined in this source, so it is created and deleted here, where the type is complete.
CadHost::Ui* NewHostUi(CadHost*) { return new CadHost::Ui; }
void DeleteHostUi(CadHost::Ui* ui) { delete ui; }

namespace {
// Message records carry addresses as 32-bit handles, which are turned back into pointers here. The
// cast checks nothing: T is the caller's claim about what lies there, and callers test the result
// for null.
template <class T>
T* Named(int32_t handle) {
  return (T*)plat::ResolveAddress((uint32_t)handle);
}
// Copies at most 256 characters, so a text without a terminator cannot run on; a handle that
// resolves to null gives an empty string.
std::string TextOf(int32_t handle) {
  const char* s = Named<const char>(handle);
  if (!s) return {};
  return std::string(s, strnlen(s, 256));
}
// A double fills two int32 slots and may start at an odd one, where it need not be aligned for a
// double, hence the memcpy.
double D(const int32_t* r, int at) {
  double v;
  std::memcpy(&v, r + at, 8);
  return v;
}
}  // namespace

// Exactly 24 bytes are copied, so a caller's buffer must be at least that long; null leaves the
// data zero.
void CadHost::PushEvent(int32_t code, const void* data24) {
  Ui::Event e{code, {}};
  if (data24) std::memcpy(e.data, data24, 24);
  ui_->events.push_back(e);
}

// The drawing area is the client area less a 4 pixel margin and the panel. With no view and no box
// it is 4, 4, 396, 296; a panel 92 wide moves the left edge to 96. Painting and clicks both use
// it, so they agree on positions.
RECT CadHost::ViewRect() const {
  RECT c{0, 0, 400, 300};
  if (view_) GetClientRect(view_, &c);
  return RECT{c.left + 4 + PanelWidth(), c.top + 4, c.right - 4, c.bottom - 4};
}

namespace {
// The drawing point at a client point of the view; false when the view shows nothing.
bool ToDrawing(QorvDbHandle* h, const RECT& r, const double* part, int x, int y, double* px, double* py,
               double* scale) {
  double cx, cy, s;
  ViewTransform(h, r, part, &cx, &cy, &s);
  // Written this way the test also rejects a scale that is not a number, and keeps the divisions
  // below from dividing by zero.
  if (!(s > 0)) return false;
  // The centre uses whole-pixel halves just as PaintOverlay does, so a click maps back to where a
  // point was drawn. With the area 4, 4, 396, 296 the centre is 200, 150; at scale 2 around the
  // origin, pixel 220, 130 becomes 10, 10, as y grows upwards in the drawing.
  const double ox = r.left + (r.right - r.left) / 2, oy = r.top + (r.bottom - r.top) / 2;
  *px = cx + (x - ox) / s, *py = cy - (y - oy) / s, *scale = s;
  return true;
}
}  // namespace

void CadHost::MoveInView(int x, int y) {
  if (!(ui_->mask & 0x10)) return;
  double px, py, s;
  if (!ToDrawing(db_.get(), ViewRect(), viewPart(), x, y, &px, &py, &s)) return;
  uint8_t data[24] = {};
  std::memcpy(data, &px, 8);
  std::memcpy(data + 8, &py, 8);
  // Consecutive moves collapse into the newest, so a slow command does not work through stale
  // positions. Only the last entry is looked at, so a move queued before a click keeps its place.
  if (!ui_->events.empty() && ui_->events.back().code == 16) ui_->events.pop_back();
  PushEvent(16, data);
}

// A right click opens the menu or queues code 2. A left click queues 4096 with an element when
// picks are asked for, otherwise 512 with just the point.
void CadHost::ClickView(int x, int y, bool right) {
  if (right) {
    // While no rubber band follows the cursor, a command's right-button menu opens at the
    // point and its chosen item arrives as a panel control of that id; closing the menu
    // without a choice does nothing.
    if (ui_->menuMode && !(ui_->mask & 0x10) && HasMenuItem()) {
      if (const int id = ShowMenu(x, y)) {
        int32_t data[6] = {id, 0, 0, 0, 0, 0};
        PushEvent(8192, data);
      }
      return;
    }
    PushEvent(2, nullptr);
    return;
  }
  double px, py, s;
  if (!ToDrawing(db_.get(), ViewRect(), viewPart(), x, y, &px, &py, &s)) return;
  uint8_t data[24] = {};
  std::memcpy(data, &px, 8);
  std::memcpy(data + 8, &py, 8);
  if (ui_->mask & 0x1000) {
    // A pick: the element nearest the point within 4 pixels.
    const QorvPoint p{px, py, 0};
    QorvMark* m = nullptr;
    int32_t elm = 0;
    // Dividing by the scale turns pixels into drawing units: at scale 2 the search reaches 2
    // units. A miss leaves elm at 0 and the event is still queued, so the command learns of the
    // failed pick.
    if (QorvGetElementMarkByPoint(&p, 4 / s, &m, db_.get(), nullptr) > 0 && m) {
      QorvElemNode* n = QorvGetNextMark(nullptr, m);
      elm = n ? (int32_t)QorvRefOf(n, db_.get()) : 0;
    }
    // The mark is released only after the element's reference has been read through it.
    if (m) QorvDestroyMark(m);
    std::memcpy(data + kVoEventElement, &elm, 4);
    PushEvent(4096, data);
    return;
  }
  PushEvent(512, data);
}

// A menu of nothing but separators and breaks counts as empty, and the right click then queues
// code 2 instead.
bool CadHost::HasMenuItem() const {
  for (const auto& i : ui_->menu)
    if (i.first > 0) return true;
  return false;
}

int CadHost::ShowMenu(int x, int y) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  // A column break is not an entry of its own but a flag on the item after it, so it is remembered
  // until that item arrives.
  UINT breakNext = 0;
  bool any = false;
  for (const auto& [id, text] : ui_->menu) {
    if (id > 0) {
      AppendMenu(menu, MF_STRING | breakNext, (uintptr_t)id, text.c_str());
      breakNext = 0, any = true;
    } else if (id == kMenuBreak) {
      // Breaks and separators ahead of the first item are dropped, so the menu cannot open with an
      // empty column or a line.
      breakNext = any ? MF_MENUBREAK : 0;
    } else if (any) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    }
  }
  // The click is in client coordinates, but TrackPopupMenu wants screen coordinates.
  POINT at{x, y};
  if (view_) ClientToScreen(view_, &at);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message; 0
  // means the menu was closed without a choice.
  const int chosen = (int)TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                         at.x, at.y, 0, view_, nullptr);
  DestroyMenu(menu);
  return chosen;
}

// The pointer leads into the map and holds only until message 2504 or 2505 clears the controls.
const CadHost::PanelControl* CadHost::Panel(int id) const {
  auto it = ui_->controls.find(id);
  return it == ui_->controls.end() ? nullptr : &it->second;
}
std::vector<int> CadHost::PanelIds() const {
  std::vector<int> ids;
  for (const auto& c : ui_->controls) ids.push_back(c.first);
  return ids;
}
// Without a box the width is 0, whatever panelW still holds, so the drawing gets the room back.
int CadHost::PanelWidth() const { return ui_->box ? ui_->panelW : 0; }
std::vector<int32_t> CadHost::Highlighted() const { return {ui_->highlight.begin(), ui_->highlight.end()}; }
bool CadHost::Locked() const { return ui_->locked; }
int CadHost::Selecting() const { return ui_->selecting; }
const std::vector<std::pair<int, std::string>>& CadHost::MenuItems() const { return ui_->menu; }
int32_t CadHost::EventMask() const { return ui_->mask; }
int CadHost::RubberCount() const { return ui_->shown; }

// The buttons do not switch each other off, so each one is set here from the group's value, the
// index of the chosen button. A value outside the range leaves all of them off.
void CadHost::ShowRadio(const PanelControl& c) {
  for (size_t i = 0; i < c.radios.size(); ++i)
    SendMessage(c.radios[i], BM_SETCHECK, (int32_t)i == c.value ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Does in code what a user does with the mouse: it changes the value, brings the real control into
// line and queues the same 8192 event as PanelCommand. An unknown id is ignored.
void CadHost::UsePanelControl(int id, int choice) {
  auto it = ui_->controls.find(id);
  if (it == ui_->controls.end()) return;
  PanelControl& c = it->second;
  if (c.kind == 2511) c.value = c.value ? 0 : 1;               // a check button toggles
  // A negative choice keeps the group's current value but still queues the event.
  if (c.kind == 2510 && choice >= 0) c.value = choice, ShowRadio(c);
  if (c.hwnd && c.kind == 2511) CheckDlgButton(main_, id, c.value ? BST_CHECKED : BST_UNCHECKED);
  int32_t data[6] = {id, c.value, 0, 0, 0, 0};
  PushEvent(8192, data);
}

// Turns a control's command notification into an 8192 event. False means the command does not
// belong to the panel, so the caller can treat it otherwise.
bool CadHost::PanelCommand(unsigned, uintptr_t w, intptr_t l) {
  const int id = (int)(w & 0xFFFF);
  auto it = ui_->controls.find(id);
  // From the control itself, or from another program naming only the id.
  if (!ui_->box || it == ui_->controls.end()) return false;
  PanelControl& c = it->second;
  // All buttons of a radio group share one id, so only the sender's window handle tells which was
  // pressed.
  const auto radio = std::find(c.radios.begin(), c.radios.end(), (HWND)l);
  // A sender that is neither the control nor one of its radio buttons merely has the same id and
  // is refused.
  if (l && (HWND)l != c.hwnd && radio == c.radios.end()) return false;
  if (radio != c.radios.end()) c.value = (int32_t)(radio - c.radios.begin()), ShowRadio(c);
  // The check box has already toggled itself by now, so its state is read rather than flipped.
  if (c.kind == 2511) c.value = IsDlgButtonChecked(main_, id) ? 1 : 0;
  int32_t data[6] = {id, c.value, 0, 0, 0, 0};
  PushEvent(8192, data);
  return true;
}

namespace {
COLORREF RubberColour() { return RGB(255, 255, 0); }
}  // namespace

namespace {
// The colour a highlight takes when the command names none.
constexpr COLORREF kHighlight = RGB(255, 0, 255);
}  // namespace

void CadHost::PaintMarked(HDC dc) {
  Ui& u = *ui_;
  if (u.highlight.empty() && u.coloured.empty()) return;
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, db_.get());
  if (!info) return;
  auto entry = [&](int i) {
    const QorvColorEntry& e = info->colors[i];
    return RGB(e.red & 0xFF, e.green & 0xFF, e.blue & 0xFF);
  };
  // The coloured elements by colour, then the highlight over them.
  std::map<int, std::vector<int32_t>> byColour;
  // Highlighted elements are left out here because they are drawn below in the highlight colour.
  // Node filters out handles that no longer name an element.
  for (const auto& [handle, colour] : u.coloured)
    if (!u.highlight.count(handle) && Node(handle)) byColour[colour].push_back(handle);
  const RECT r = ViewRect();
  for (const auto& [colour, elements] : byColour) DrawInColour(dc, db_.get(), r, viewPart(), elements, entry(colour));
  std::vector<int32_t> lit;
  for (int32_t handle : u.highlight)
    if (Node(handle)) lit.push_back(handle);
  const int named = u.highlightColour;
  DrawInColour(dc, db_.get(), r, viewPart(), lit, named > 0 && named <= 256 ? entry(named) : kHighlight);
}

// Marked elements go first in normal drawing mode; the rubber lines and the frame are then XORed
// over the result.
void CadHost::PaintOverlay(HDC dc) {
  PaintMarked(dc);
  if (!ui_->shown && !ui_->frame) return;
  const RECT r = ViewRect();
  double cx, cy, s;
  ViewTransform(db_.get(), r, viewPart(), &cx, &cy, &s);
  const double ox = r.left + (r.right - r.left) / 2, oy = r.top + (r.bottom - r.top) / 2;
  // These two are the inverse of ToDrawing: at scale 2 around the origin, x = 10 lands 20 pixels
  // right of the centre.
  auto X = [&](double x) { return (int)(ox + (x - cx) * s); };
  auto Y = [&](double y) { return (int)(oy - (y - cy) * s); };
  // XOR keeps the lines visible on differing backgrounds: yellow stays yellow on black and turns
  // blue on white. The old mode is put back at the end, because the device context belongs to the
  // caller.
  const int old = SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RubberColour());
  HGDIOBJ oldPen = SelectObject(dc, pen);
  int n = 0;
  for (const auto& e : ui_->rubber) {
    // The count covers stored entries in index order, so an entry skipped below for its kind still
    // uses up one of the shown places.
    if (n++ >= ui_->shown) break;
    const QorvElement& el = e.second;
    using namespace qorv_rec;
    if (Kind(el) != 1) continue;
    MoveToEx(dc, X(F64(el, QE_X1)), Y(F64(el, QE_Y1)), nullptr);
    LineTo(dc, X(F64(el, QE_X2)), Y(F64(el, QE_Y2)));
  }
  if (ui_->frame) {
    const double* f = ui_->frameRect;
    // LineTo leaves out its end pixel, so in this closed path no corner is XORed twice and
    // cancelled.
    MoveToEx(dc, X(f[0]), Y(f[1]), nullptr);
    LineTo(dc, X(f[2]), Y(f[1]));
    LineTo(dc, X(f[2]), Y(f[3]));
    LineTo(dc, X(f[0]), Y(f[3]));
    LineTo(dc, X(f[0]), Y(f[1]));
  }
  // The pen must be out of the device context before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetROP2(dc, old);
}

namespace {
// The test matters because InvalidateRect with a null window would redraw every window on the
// screen. Erasing the background gives the XOR lines a fresh picture to go over.
void Repaint(HWND w) {
  if (w) InvalidateRect(w, nullptr, TRUE);
}
}  // namespace

// Answers one host message. Depending on the message, l is a number, an element or mark handle, or
// the address of a record whose int32 slots are read as r[n]; r may be used only in the last case.
intptr_t CadHost::AnswerUi(unsigned msg, uintptr_t w, intptr_t l, bool* known) {
  Ui& u = *ui_;
  int32_t* r = (int32_t*)l;
  *known = true;
  switch (msg) {
    // ---- the parameter box ----
    case 2504: {  // a new box; lParam its name
      for (auto& c : u.controls)
        if (c.second.hwnd) DestroyWindow(c.second.hwnd);
      u.controls.clear();
      u.windows.clear();
      // Any nonzero number means a box is open. Opening one over another counts on, while closing
      // resets to 0, so the next is 1 again.
      u.box = u.box + 1;
      u.panelW = 8, u.panelH = 8;
      Repaint(view_);
      return u.box;
    }
    case 2505:
      for (auto& c : u.controls)
        if (c.second.hwnd) DestroyWindow(c.second.hwnd);
      u.controls.clear();
      u.windows.clear();
      u.box = 0;
      Repaint(view_);
      return 1;
    case 2508:  // the box's size: the panel keeps to its controls
      return 1;
    case 2509: case 2510: case 2511: case 2512: case 2513: case 2560: case 2628: case 2656: {
      // Controls are accepted only while a box is open, so 2504 has to come first.
      if (!r || !u.box) return 0;
      PanelControl c;
      c.id = r[28], c.kind = (int)msg, c.text = TextOf(r[29]);
      // Positions are shifted by the 4 pixel margin, and the panel grows to leave 8 pixels beyond
      // the control. At position 0 with width 80 it spans 4..84, making the panel at least 92
      // wide.
      c.rect = RECT{r[30] + 4, r[31] + 4, r[30] + 4 + r[32], r[31] + 4 + r[33]};
      c.value = msg == 2511 ? (r[34] ? 1 : 0) : 0;
      u.panelW = std::max(u.panelW, (int)c.rect.right + 8);
      u.panelH = std::max(u.panelH, (int)c.rect.bottom + 8);
      // Without a main window no real control is made, but the entry is still stored, so
      // UsePanelControl and the value messages keep working.
      if (main_) {
        CWnd* parent = CWnd::FromHandle(main_);
        std::unique_ptr<CWnd> obj;
        if (msg == 2512 || msg == 2656) {
          auto lb = std::make_unique<CListBox>();
          lb->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, c.rect, parent, (UINT)c.id);
          obj = std::move(lb);
        } else if (msg == 2513) {
          auto ed = std::make_unique<CEdit>();
          ed->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, c.rect, parent, (UINT)c.id);
          obj = std::move(ed);
        } else if (msg == 2628) {
          auto cb = std::make_unique<CComboBox>();
          cb->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, c.rect, parent, (UINT)c.id);
          obj = std::move(cb);
        } else if (msg == 2560) {
          auto st = std::make_unique<CStatic>();
          st->Create(c.text.c_str(), WS_CHILD | WS_VISIBLE, c.rect, parent, (UINT)c.id);
          obj = std::move(st);
        } else if (msg == 2510) {
          // A radio group: its text holds the choices separated by commas, side by side.
          std::vector<std::string> parts;
          // "A,B,C" gives three parts; an empty text gives one empty part, so n below is never 0.
          for (size_t at = 0;;) {
            const size_t comma = c.text.find(',', at);
            parts.push_back(c.text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
          }
          const int n = (int)parts.size(), width = (int)(c.rect.right - c.rect.left);
          for (int i = 0; i < n; ++i) {
            // Multiplying before dividing spreads the rounding and leaves no gaps: a width of 100
            // for three buttons gives edges at 0, 33, 66 and 100.
            const RECT one{c.rect.left + width * i / n, c.rect.top, c.rect.left + width * (i + 1) / n, c.rect.bottom};
            auto bt = std::make_unique<CButton>();
            // Only the first button carries WS_GROUP, which marks where the group starts for
            // keyboard movement.
            bt->Create(parts[i].c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON | (i ? 0 : WS_GROUP), one,
                       parent, (UINT)c.id);
            c.radios.push_back(bt->m_hWnd);
            u.windows.push_back(std::move(bt));
          }
          c.hwnd = c.radios.empty() ? nullptr : c.radios[0];
          ShowRadio(c);
        } else {
          const DWORD style = msg == 2511 ? BS_AUTOCHECKBOX : BS_PUSHBUTTON;
          auto bt = std::make_unique<CButton>();
          bt->Create(c.text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, c.rect, parent, (UINT)c.id);
          obj = std::move(bt);
        }
        // The handle is copied before obj is moved away below. For a radio group obj is empty, as
        // its buttons were already handed to windows and hwnd was set above.
        if (obj) c.hwnd = obj->m_hWnd;
        if (c.hwnd && msg == 2511) CheckDlgButton(main_, c.id, c.value ? BST_CHECKED : BST_UNCHECKED);
        if (obj) u.windows.push_back(std::move(obj));
      }
      u.controls[c.id] = c;
      Repaint(view_);
      return 1;
    }
    case 2556: case 2557: case 2558: {  // get (s4 0) or set (s4 1) the value at the address of s5
      if (!r) return 0;
      auto it = u.controls.find(r[1]);
      // The value travels through an address handle in slot 5; an unknown control or an unresolved
      // address answers 0 and changes nothing.
      int32_t* v = Named<int32_t>(r[5]);
      if (it == u.controls.end() || !v) return 0;
      if (r[4]) {
        it->second.value = *v;
        // Setting a value also updates the real control, but queues no event.
        if (it->second.hwnd && msg == 2557) CheckDlgButton(main_, r[1], *v ? BST_CHECKED : BST_UNCHECKED);
        if (msg == 2556) ShowRadio(it->second);
      } else {
        *v = it->second.value;
      }
      return 1;
    }
    case 2562: {  // a control off (s4 0) or on
      if (!r) return 0;
      auto it = u.controls.find(r[1]);
      if (it == u.controls.end()) return 0;
      if (it->second.hwnd) EnableWindow(it->second.hwnd, r[4] ? TRUE : FALSE);
      return 1;
    }
    case 2554: case 2561: case 2626: case 2627: {  // edit and combo texts (s2 the buffer or text)
      if (!r) return 0;
      auto it = u.controls.find(r[1]);
      if (it == u.controls.end()) return 0;
      if (msg == 2561 || msg == 2627) {
        it->second.text = TextOf(r[2]);
        if (it->second.hwnd) SetWindowText(it->second.hwnd, it->second.text.c_str());
      } else if (char* out = Named<char>(r[2])) {
        // The terminator is copied too. Stored texts come from TextOf, so the caller's buffer may
        // need up to 257 bytes.
        std::memcpy(out, it->second.text.c_str(), it->second.text.size() + 1);
      }
      return 1;
    }
    case 2563: case 2591: case 2618: case 2646:
      return 1;
    // ---- events ----
    case 2381: case 2046: case 2514:
      return 1;
    case 2047:
      // The new mask replaces the old one; bits are not added up.
      u.mask = (int32_t)l;
      return 1;
    // Blocks until an event is queued, then returns its code and writes its data into the caller's
    // record. It answers 0 when onWait gives up, the main window is gone or the program is
    // quitting.
    case 2051: {
      if (!l) return 0;
      while (u.events.empty()) {
        // With a hook set, no window messages are handled here: the hook must queue events itself
        // or return false to end the wait.
        if (onWait) {
          if (!onWait()) return 0;
          continue;
        }
        if (!main_ || !IsWindow(main_)) return 0;
        // Clicks and panel controls arrive as input, not as posted messages: the wait looks
        // at both, and rests briefly when neither brought anything.
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
          if (m.message == WM_QUIT) {
            // The quit message was taken off the queue, so it is posted again for the outer
            // message loop to see.
            PostQuitMessage((int)m.wParam);
            return 0;
          }
          TranslateMessage(&m);
          DispatchMessage(&m);
          continue;
        }
        // Handling input may itself queue an event, so the queue is checked again before sleeping.
        if (plat::ProcessPendingEvents() == 0 && u.events.empty()) Sleep(10);
      }
      const Ui::Event e = u.events.front();
      u.events.pop_front();
      std::memcpy((uint8_t*)l + kVoEventData, e.data, 24);
      return e.code;
    }
    // ---- rubber bands ----
    case 2383: {
      const QorvElement* e = r ? Named<QorvElement>(r[13]) : nullptr;
      if (!e) return 0;
      // The element is copied, so the command may reuse its own record afterwards. An index of 9
      // lands in place 1.
      u.rubber[r[4] & 7] = *e;
      return 1;
    }
    case 2384:
      // Clamped to the number of stored lines; a null record hides them without forgetting them.
      u.shown = r ? std::min((int)r[4], (int)u.rubber.size()) : 0;
      Repaint(view_);
      return 1;
    case 2385:
      if (!r) return 0;
      u.frame = true;
      // Each coordinate is a double over two slots, so the four start at 15, 17, 21 and 23.
      u.frameRect[0] = D(r, 15), u.frameRect[1] = D(r, 17), u.frameRect[2] = D(r, 21), u.frameRect[3] = D(r, 23);
      Repaint(view_);
      return 1;
    // ---- highlight ----
    case 2375:
      if (!Node((int32_t)l)) return 0;
      u.highlight.insert((int32_t)l);
      Repaint(view_);
      return 1;
    case 2376:
      u.highlight.erase((int32_t)l);
      Repaint(view_);
      return 1;
    case 2377:
      u.highlight.clear();
      Repaint(view_);
      return 1;
    case 2379: case 2380:   // the highlight of a mark set shown (2503 did the work)
      return 1;
    case 2519:   // the highlight colour: the colour + 257 x a second value, 0 the default
      // The remainder drops the second value: 260 = 3 + 257 * 1 gives colour 3.
      u.highlightColour = (int)(l % 257);
      Repaint(view_);
      return 1;
    case 2341: case 2638: {   // an element (s10) or a mark set's elements in colour s4
      if (!r) return 0;
      const int colour = r[4];
      if (colour < 0 || colour > 256) return 0;
      if (msg == 2341) {
        if (!Node(r[10])) return 0;
        u.coloured[r[10]] = colour;
      } else {
        QorvMark* m = Mark(r[10]);
        if (!m) return 0;
        // The colour is stored for each element in the set at this moment; later changes to the
        // set do not affect it.
        for (QorvElemNode* n = QorvGetNextMark(nullptr, m); n; n = QorvGetNextMark(n, m))
          u.coloured[(int32_t)QorvRefOf(n, db_.get())] = colour;
      }
      Repaint(view_);
      return 1;
    }
    case 2374:   // the whole drawing again: the elements shown in another colour go back
      u.coloured.clear();
      Repaint(view_);
      return 0;   // as it always answered
    case 2503: {
      QorvMark* m = Mark((int32_t)l);
      if (!m) return 0;
      for (QorvElemNode* n = QorvGetNextMark(nullptr, m); n; n = QorvGetNextMark(n, m)) {
        const int32_t h = (int32_t)QorvRefOf(n, db_.get());
        // A nonzero w adds the set's elements to the highlight and zero takes them out, leaving
        // other elements as they were.
        if (w) u.highlight.insert(h);
        else u.highlight.erase(h);
      }
      Repaint(view_);
      return 1;
    }
    // ---- right-button menu ----
    case 2599:
      u.menu.clear();
      return 1;
    case 2600:
      u.menuMode = (int)l;
      return 1;
    case 2601:  // s10: 1 an item (s11 its id, s2 its text), 2 a separator, 4 a column break
      if (!r) return 0;
      if (r[10] == 1) u.menu.emplace_back(r[11], TextOf(r[2]));
      else u.menu.emplace_back(r[10] == 4 ? kMenuBreak : 0, std::string());
      return 1;
    case 2613: case 2623:
      if (msg == 2623) u.menuMask = (int32_t)l;
      return 1;
    // ---- lock and notice ----
    case 2526:
      u.locked = true;
      return 1;
    case 2527:
      u.locked = false;
      return 1;
    case 2635:
      u.selecting = (int)l;
      return 1;
    case 2537:
      return 1;
    case 2625:
      if (w == 100) return (intptr_t)DrawColour((int)l);
      // The block is answered as its address handle, not as a pointer, so the receiver must
      // resolve it.
      if (w == kCadConfigBlockColours) return (intptr_t)u.configHandle;
      return (intptr_t)RGB(192, 192, 192);
    default:
      *known = false;
      return 0;
  }
}
