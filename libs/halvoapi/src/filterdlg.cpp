// The four filter dialogs of the element-selection box (kinds, line types, colours by pages
// of 32, line widths) and the Rulmet form of the colour dialog; their templates live in this
// library's resources, the line-type samples and colour swatches are windows of their own.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "binding.h"
#include "halvoapi/ui.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "plat/modres.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "selection.h"

using namespace halvo;
using namespace halvo::sel;

namespace {
// Runs one modal filter dialog over a Flow's state arrays. RunFilterDialog finds the template,
// describes the dialog in an Open and publishes it through g_open, which FilterProc needs to reach
// Init and Command. Init saves a backup and fills the controls; clicks then change the states in
// the Flow itself, or, in the paged colour dialog, stay in the check boxes until ReadPage collects
// them. Ok stores the boxes and sets the confirmed flag, while Cancel copies the backup over the
// states and clears the flag. Samples and swatches are subclassed windows that report clicks to
// the dialog like buttons.
constexpr DWORD kStyle = 0x90C800C0;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The OK buttons are owner-drawn in the scheme's colours; this window layer makes a button
// owner-drawn when it is created, so the templates carry the style already.
constexpr DWORD kOkButton = BS_OWNERDRAW | WS_TABSTOP;

// ---- templates ----------------------------------------------------------------------------------
std::vector<plat::DlgItem> KindItems() {
  std::vector<plat::DlgItem> v;
  for (int k = 0; k < kKindItems; ++k) v.push_back({plat::CTL_BUTTON, 101 + k, "", 3, 6 + 9 * k, 70, 9, kCheck});
  v.push_back({plat::CTL_BUTTON, 100, "All", 78, 6, 50, 12, kPush});
  v.push_back({plat::CTL_BUTTON, 139, "Cancel", 78, 69, 50, 12, kPush});
  v.push_back({plat::CTL_BUTTON, 138, "OK", 78, 84, 50, 12, kOkButton});
  return v;
}
// Two columns of 16: a check box and a sample or swatch per row.
std::vector<plat::DlgItem> GridItems(int all, int cancel, int ok, bool pages) {
  std::vector<plat::DlgItem> v;
  for (int i = 0; i < 32; ++i) {
    // Item 17 falls in column 1, row 1: its check box is 218 at x 90, y 16, and its sample 318 at
    // x 102 on the same row. Init, ShowPage and Command rely on this fixed distance of 100 between
    // the two ids.
    const int col = i / 16, row = i % 16;
    v.push_back({plat::CTL_BUTTON, 201 + i, "", col ? 90 : 5, 5 + 11 * row, 8, 9, kCheck});
    v.push_back({plat::CTL_CUSTOM, 301 + i, nullptr, col ? 102 : 17, 5 + 11 * row, 63, 10, 0});
  }
  if (pages) {
    v.push_back({plat::CTL_BUTTON, 155, "<< 前へ   ", 173, 3, 45, 12, kPush});
    v.push_back({plat::CTL_BUTTON, 156, "    次へ >>", 173, 18, 45, 12, kPush});
    v.push_back({plat::CTL_BUTTON, 233, "", 173, 40, 8, 9, BS_AUTOCHECKBOX | WS_DISABLED});
    v.push_back({plat::CTL_STATIC, 234, "その他の色", 183, 40, 35, 9, 0});
  }
  v.push_back({plat::CTL_BUTTON, all, "All", 173, 123, 45, 12, kPush});
  v.push_back({plat::CTL_BUTTON, cancel, "Cancel", 173, 148, 45, 12, kPush});
  v.push_back({plat::CTL_BUTTON, ok, "OK", 173, 163, 45, 12, kOkButton});
  return v;
}
std::vector<plat::DlgItem> WidthItems() {
  return {{plat::CTL_BUTTON, 301, "細線", 5, 8, 60, 9, kCheck},
          {plat::CTL_BUTTON, 302, "中線", 5, 18, 60, 9, kCheck},
          {plat::CTL_BUTTON, 303, "太線", 5, 28, 60, 9, kCheck},
          {plat::CTL_BUTTON, 200, "All", 71, 8, 45, 12, kPush},
          {plat::CTL_BUTTON, 220, "OK", 71, 30, 45, 12, kOkButton},
          {plat::CTL_BUTTON, 221, "Cancel", 71, 45, 45, 12, kPush}};
}

struct Templates {
  // Declaration order matters in this struct: t takes the vectors' data pointers, dialogs points
  // into t, and set points at dialogs. Members are initialised in that order, and the inner
  // pointers would go on pointing at the old object if a Templates were copied.
  std::vector<plat::DlgItem> kinds = KindItems(), types = GridItems(120, 141, 140, false),
                             colours = GridItems(150, 171, 170, true), widths = WidthItems();
  plat::DialogTemplate t[4] = {
      {0x7E01, "VO_DLG_IN", "System", 12, 129, 104, kStyle, kinds.data(), (int)kinds.size()},
      {0x7E02, "VO_DLG_IN2", "System", 12, 223, 184, kStyle, types.data(), (int)types.size()},
      {0x7E03, "VO_DLG_IN3", "System", 12, 223, 184, kStyle, colours.data(), (int)colours.size()},
      {0x7E04, "VO_DLG_IN4", "System", 12, 128, 201, kStyle, widths.data(), (int)widths.size()}};
  plat::LangDialog dialogs[8] = {
      {plat::kLangJapanese, "Vo_DLG_IN", &t[0]},  {plat::kLangJapanese, "Vo_DLG_IN2", &t[1]},
      {plat::kLangJapanese, "Vo_DLG_IN3", &t[2]}, {plat::kLangJapanese, "Vo_DLG_IN4", &t[3]},
      {plat::kLangEnglishUS, "Vo_DLG_IN", &t[0]}, {plat::kLangEnglishUS, "Vo_DLG_IN2", &t[1]},
      {plat::kLangEnglishUS, "Vo_DLG_IN3", &t[2]}, {plat::kLangEnglishUS, "Vo_DLG_IN4", &t[3]}};
  plat::ModuleResourceSet set{"HalvoApi.dll", nullptr, 0, dialogs, 8};
};
// A function-local static is built on first use, so the load-time constructor below can call this
// without depending on the order in which other statics are initialised.
Templates& T() {
  static Templates t;
  return t;
}
// This library's resources are there from its load on.
__attribute__((constructor)) void RegisterTemplates() { plat::RegisterModuleResources(&T().set); }

// ---- samples and swatches ------------------------------------------------------------------------
class SampleWnd : public CWnd {
 public:
  explicit SampleWnd(bool colour) : colour_(colour) {}
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_USER + 4) {
      mode_ = (int)l;
      return 1;
    }
    // A new value repaints the window at once. ShowPage uses this to recolour the same 32 swatches
    // for another page.
    if (msg == WM_USER + 2) {
      value_ = (int)l;
      Invalidate();
      return 1;
    }
    return CWnd::WindowProc(msg, w, l);
  }
  void OnPaint() override {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    if (colour_) {
      HBRUSH b = CreateSolidBrush((COLORREF)VoGetDrawColor(value_));
      FillRect(dc, &r, b);
      DeleteObject(b);
    } else {
      static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
      // The width must stay 1, since CreatePen gives wider pens a solid line whatever dash style
      // is asked for. Values wrap after five styles: 7 gives index 2, PS_DOT.
      HPEN p = CreatePen(kStyles[value_ % 5], 1, RGB(0, 0, 0));
      HGDIOBJ old = SelectObject(dc, p);
      MoveToEx(dc, r.left + 2, (r.top + r.bottom) / 2, nullptr);
      LineTo(dc, r.right - 2, (r.top + r.bottom) / 2);
      // The old pen goes back first, because a pen still selected into a device context must not
      // be deleted.
      SelectObject(dc, old);
      DeleteObject(p);
    }
    EndPaint(m_hWnd, &ps);
  }
  // Passes a click to the dialog as if a button had been pressed. Command acts on it for colours;
  // for line types an id such as 301 is 100 past the first box, so ItemOfBox rejects it.
  void OnLButtonDown(UINT, CPoint) override {
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKELONG(::GetDlgCtrlID(m_hWnd), BN_CLICKED), (LPARAM)m_hWnd);
  }
  int value() const { return value_; }

 private:
  bool colour_;
  int mode_ = 0, value_ = 0;
};

// ---- the open dialog -----------------------------------------------------------------------------
struct Open {
  Flow* flow = nullptr;
  Filter which = kKinds;
  // Points straight into the Flow's array, so every change is visible there before OK; that is why
  // the backup is needed.
  int32_t* states = nullptr;
  int count = 0;
  int firstBox = 0;        // id of item 0's check box
  int shown = 0;           // items with a check box (widths: 3; colours: a page of 32)
  int all = 0, ok = 0, cancel = 0;
  bool pages = false;      // the main colour dialog
  std::vector<int32_t> backup;
  // Owns the window objects behind the subclassed controls. They must outlive the dialog, and do,
  // because the Open is destroyed only after the modal call returns.
  std::vector<std::unique_ptr<SampleWnd>> samples;
};
Open* g_open = nullptr;

const char* Msg(int n) {
  const char* s = VoGetMsgDB(n);
  return s ? s : "";
}

// Maps a check box id to an index into states, or -1 for other controls. On page 2 of the paged
// dialog, id 206 is box 5 and so item 69.
int ItemOfBox(const Open& o, int id) {
  const int i = id - o.firstBox;
  if (i < 0 || i >= o.shown) return -1;
  return o.pages ? 32 * o.flow->page + i : i;
}

// Shows the states of flow->page in the 32 boxes and swatches. Whatever the boxes held is
// overwritten, so ReadPage has to run first if the user may have clicked.
void ShowPage(HWND dlg, Open& o) {
  for (int i = 0; i < 32; ++i) {
    const int c = 32 * o.flow->page + i;
    SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 4, 0, 1);
    SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 2, 0, c);
    CheckDlgButton(dlg, 201 + i, o.states[c] == kSelected ? BST_CHECKED : BST_UNCHECKED);
  }
}
// The page's check boxes into the states.
void ReadPage(HWND dlg, Open& o) {
  for (int i = 0; i < 32; ++i) {
    int32_t& s = o.states[32 * o.flow->page + i];
    // An excluded item keeps its state whatever its box shows, so paging and OK cannot turn it
    // into a selected or cleared one.
    if (s != kExcluded) s = IsDlgButtonChecked(dlg, 201 + i) ? kSelected : kCleared;
  }
}

void Place(HWND dlg) {
  POINT c{};
  GetCursorPos(&c);
  RECT r{};
  GetWindowRect(dlg, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Up and left of the cursor, kept inside the work area of the screen that holds it; a
  // dialog larger than the area keeps its top left corner inside.
  RECT a{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  GetWorkAreaAt(c, &a);
  int x = std::max<int>(c.x - 100, a.left), y = std::max<int>(c.y - 100, a.top);
  // With a right edge of 1280, a width of 450 and the cursor at 1000, x starts at 900; 1350 passes
  // 1279, so it becomes 829. The max keeps a dialog that is too wide at the left edge.
  if (x + w > a.right - 1) x = std::max<int>(a.right - 1 - w, a.left);
  if (y + h > a.bottom - 1) y = std::max<int>(a.bottom - 1 - h, a.top);
  SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Init(HWND dlg, Open& o) {
  static const int kCaption[4] = {5703, 5711, 5712, 0};
  SetWindowText(dlg, o.which == kWidths ? "線幅" : Msg(kCaption[o.which]));
  SetDlgItemText(dlg, o.all, Msg(5710));
  SetDlgItemText(dlg, o.ok, Msg(5516));
  SetDlgItemText(dlg, o.cancel, Msg(5517));
  // Taken before any control can change a state; Cancel restores exactly these count values.
  o.backup.assign(o.states, o.states + o.count);
  CWnd* parent = CWnd::FromHandle(dlg);
  if (o.which == kKinds) {
    static const int kLabels[8] = {5704, 5705, 5706, 5707, 7005, 7006, 5708, 7008};
    for (int k = 0; k < kKindItems; ++k)
      SetDlgItemText(dlg, 101 + k, k < 8 ? Msg(kLabels[k]) : k == 8 ? "寸法グループ" : "作図部品");
  }
  if (o.which == kLineTypes || o.which == kColours) {
    const int n = o.pages ? 32 : o.shown;
    for (int i = 0; i < n; ++i) {
      auto s = std::make_unique<SampleWnd>(o.which == kColours);
      // Subclassing comes before the WM_USER messages, which would otherwise reach the control's
      // former window procedure and not SampleWnd. Only objects that were attached are kept.
      if (s->SubclassDlgItem(301 + i, parent)) o.samples.push_back(std::move(s));
      if (o.which == kLineTypes) {
        SetDlgItemText(dlg, 201 + i, Msg(5713 + i));
        SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 4, 0, 1);
        // Line types and the Rulmet colours number their samples from 1, so row 0 shows value 1.
        // The paged dialog sends its values from ShowPage, counted from 0.
        SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 2, 0, i + 1);
      } else if (!o.pages) {
        SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 4, 0, 1);
        SendMessage(GetDlgItem(dlg, 301 + i), WM_USER + 2, 0, i + 1);
      }
    }
    // The Rulmet form has 23 rows: the others stay hidden.
    for (int i = n; i < 32; ++i) ShowWindow(GetDlgItem(dlg, 201 + i), SW_HIDE), ShowWindow(GetDlgItem(dlg, 301 + i), SW_HIDE);
  }
  if (o.pages) {
    ShowWindow(GetDlgItem(dlg, 233), SW_HIDE);
    ShowWindow(GetDlgItem(dlg, 234), SW_HIDE);
    ShowPage(dlg, o);
  } else {
    for (int i = 0; i < o.shown; ++i)
      CheckDlgButton(dlg, o.firstBox + i, o.states[i] == kSelected ? BST_CHECKED : BST_UNCHECKED);
  }
  Volib_ChgBtnStyleOwnerDraw(dlg, o.ok);
  Place(dlg);
}

void RecountAll(Open& o) {
  int any0 = 0;
  // Only cleared items count against "all selected": a list of selected and excluded items still
  // sets the flag.
  for (int i = 0; i < o.count; ++i) any0 |= o.states[i] == kCleared;
  o.flow->allSelected[o.which] = !any0;
}

void All(HWND dlg, Open& o) {
  if (o.pages) {
    ReadPage(dlg, o);
    bool every = true;
    // The paged dialog decides from the states of all its pages, not just the visible one. One
    // cleared item anywhere makes the button select everything; with none left it clears
    // everything, and excluded items stay as they are.
    for (int i = 0; i < o.count; ++i) every &= o.states[i] != kCleared;
    for (int i = 0; i < o.count; ++i)
      if (o.states[i] != kExcluded) o.states[i] = every ? kCleared : kSelected;
    ShowPage(dlg, o);
    return;
  }
  // Here the flag decides the direction, so Command has to refresh it with RecountAll after each
  // single click. It is then flipped to match what was done.
  const bool clear = o.flow->allSelected[o.which] != 0;
  for (int i = 0; i < o.count; ++i)
    if (o.states[i] != kExcluded) o.states[i] = clear ? kCleared : kSelected;
  for (int i = 0; i < o.shown; ++i)
    CheckDlgButton(dlg, o.firstBox + i, o.states[i] == kSelected ? BST_CHECKED : BST_UNCHECKED);
  o.flow->allSelected[o.which] = !clear;
}

void Ok(HWND dlg, Open& o) {
  // The caller learns of OK or Cancel from this flag, as RunFilterDialog returns 1 for both.
  o.flow->confirmed[o.which] = 1;
  if (o.pages) {
    ReadPage(dlg, o);
  } else {
    for (int i = 0; i < o.shown; ++i)
      if (o.states[i] != kExcluded) o.states[i] = IsDlgButtonChecked(dlg, o.firstBox + i) ? kSelected : kCleared;
  }
  EndDialog(dlg, IDOK);
}

void Cancel(HWND dlg, Open& o) {
  std::memcpy(o.states, o.backup.data(), o.backup.size() * sizeof(int32_t));
  o.flow->confirmed[o.which] = 0;
  EndDialog(dlg, IDCANCEL);
}

void Command(HWND dlg, Open& o, int id) {
  if (id == o.ok) return Ok(dlg, o);
  // IDCANCEL is what Windows sends for Esc and the close box, so both restore the backup just as
  // the Cancel button does.
  if (id == o.cancel || id == IDCANCEL) return Cancel(dlg, o);
  if (id == o.all) return All(dlg, o);
  if (o.pages && (id == 155 || id == 156)) {
    ReadPage(dlg, o);
    // Adding 7 modulo 8 steps back without going negative: page 0 goes to 7, and forward from 7
    // leads to 0. The old page is read before this line, while flow->page still names it.
    o.flow->page = (o.flow->page + (id == 155 ? 7 : 1)) % 8;
    ShowPage(dlg, o);
    return;
  }
  if (o.which == kColours && id >= 301 && id < 301 + o.shown) {
    // A swatch: the colour against its check box.
    const int box = 201 + (id - 301);
    const int item = ItemOfBox(o, box);
    if (item < 0) return;
    // A click on the swatch leaves the check box untouched, so the new setting is the opposite of
    // what the box shows. In the paged dialog only the box changes here; ReadPage stores it later.
    const bool on = o.states[item] != kExcluded && !IsDlgButtonChecked(dlg, box);
    CheckDlgButton(dlg, box, on ? BST_CHECKED : BST_UNCHECKED);
    if (!o.pages && o.states[item] != kExcluded) o.states[item] = on ? kSelected : kCleared, RecountAll(o);
    return;
  }
  const int item = ItemOfBox(o, id);
  if (item < 0) return;
  if (o.pages) {
    // The automatic check box has already switched itself on by now, so for an excluded item the
    // mark is taken off again.
    if (o.states[item] == kExcluded) CheckDlgButton(dlg, id, BST_UNCHECKED);
    return;
  }
  if (o.states[item] == kExcluded) {
    CheckDlgButton(dlg, id, BST_UNCHECKED);
    return;
  }
  // Stored at once, unlike in the paged dialog, because RecountAll works from the states and not
  // from the boxes.
  o.states[item] = IsDlgButtonChecked(dlg, id) ? kSelected : kCleared;
  RecountAll(o);
}

INT_PTR FilterProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
  Open* o = g_open;
  if (!o) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      Init(dlg, *o);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED || HIWORD(w) == 0) Command(dlg, *o, Volib_wParamToCtrlID(w));
      return TRUE;
    case WM_DRAWITEM: {
      auto* dis = (const DRAWITEMSTRUCT*)l;
      if (dis && (int)dis->CtlID == o->ok) {
        Volib_ColorBtn_DrawItem_OkBtn(dis);
        return TRUE;
      }
      return FALSE;
    }
    case WM_ERASEBKGND:
      return Volib_OnEraseBkgnd(dlg, (HDC)w);
    case WM_CTLCOLORSTATIC:
      return (INT_PTR)Volib_OnCtlColor(dlg, (HDC)w, (HWND)l, 6);
    default:
      return FALSE;
  }
}
}  // namespace

namespace halvo::sel {
int RunFilterDialog(Flow& f, Filter which) {
  // Indexed by the Filter value, whose order differs from the numbers in the names: the second
  // entry is the colour dialog, IN3.
  static const char* const kNames[4] = {"Vo_DLG_IN", "Vo_DLG_IN3", "Vo_DLG_IN2", "Vo_DLG_IN4"};
  HMODULE module = f.rulmet ? GetModuleHandle("Rulmet_LIB.DLL") : RegisterModuleResources(&T().set);
  const WORD lang = Send(2649, 0, 0) == 1 ? plat::kLangEnglishUS : plat::kLangJapanese;
  HRSRC r = module ? FindResourceEx(module, RT_DIALOG, kNames[which], lang) : nullptr;
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  const auto* t = g ? (const plat::DialogTemplate*)LockResource(g) : nullptr;
  // The one case that returns 0: no module or no matching template, so no dialog appeared and the
  // Flow is unchanged.
  if (!t) return 0;
  Open o;
  o.flow = &f;
  o.which = which;
  switch (which) {
    case kKinds:
      o.states = f.kinds, o.count = kKindItems, o.firstBox = 101, o.shown = kKindItems;
      o.all = 100, o.ok = 138, o.cancel = 139;
      break;
    case kLineTypes:
      o.states = f.lineTypes, o.count = kLineTypeItems, o.firstBox = 201, o.shown = 32;
      o.all = 120, o.ok = 140, o.cancel = 141;
      break;
    case kColours:
      o.states = f.colours, o.count = f.ColourCount(), o.firstBox = 201;
      // Without rulmet the colours are paged, 32 boxes at a time; with it one fixed set of
      // kRulmetColours boxes is shown, and clicks go straight into the states.
      o.pages = !f.rulmet;
      o.shown = f.rulmet ? kRulmetColours : 32;
      o.all = 150, o.ok = 170, o.cancel = 171;
      break;
    case kWidths:
      o.states = f.widths, o.count = kWidthItems, o.firstBox = 301, o.shown = 3;
      o.all = 200, o.ok = 220, o.cancel = 221;
      break;
  }
  // The previous pointer is put back after the modal call, so a filter dialog opened while another
  // is running leaves the outer one its own Open.
  Open* outer = g_open;
  g_open = &o;
  DialogBoxIndirectParam(nullptr, t, S().cad, FilterProc, 0);
  g_open = outer;
  return 1;
}
}  // namespace halvo::sel
