// The framework's window object. A CWnd owns one window (m_hWnd) and receives its
// messages through WindowProc, which calls OnMessage first and then the handler
// virtuals below; what no handler takes goes to Default() (the window's own behaviour).
//
// Handlers keep the shape the programs describe them in:
//   BOOL OnCommand(UINT id, UINT code)    WM_COMMAND: menu, toolbar and accelerator
//                                          commands (code 0 / 1) and control
//                                          notifications (BN_CLICKED, EN_CHANGE ...);
//                                          TRUE when handled.
//   BOOL OnUpdateCommand(CCmdUI* ui)       enable / check state of a command's menu item
//                                          and toolbar button; TRUE when handled.
//   BOOL OnMessage(msg, w, l, LRESULT* r)  any message first (the programs' private
//                                          messages such as 1025 or 2024); TRUE stops it.
// Commands of a frame are routed as the framework does: active view, its document,
// the frame, the application.
#pragma once
#include <string>
#include "plat/cstring.h"
#include "plat/cursor.h"
#include "plat/geometry.h"
#include "plat/window.h"

// Handles of the drawing layer (plat/gdi.h).
typedef struct PlatDC* HDC;
typedef struct PlatBitmap* HBITMAP;

class CWnd;
class CMenu;
class CScrollBar;
class CDataExchange;

// The state of one command's user-interface item, for OnUpdateCommand.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;   // set while a menu is updated
  CWnd* m_pOther = nullptr;   // the toolbar or status bar, else nullptr
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE) { enabled = on != 0; enableSet = true; }
  virtual void SetCheck(int check = 1) { checked = check; checkSet = true; }
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const char* text) { this->text = text ? text : ""; textSet = true; }
  // What the handlers said (the platform applies it).
  bool enabled = true, enableSet = false;
  int checked = 0;
  bool checkSet = false;
  std::string text;
  bool textSet = false;
};

struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  void* hMenu;
  HWND hwndParent;
  int cy, cx, y, x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object of a handle: the program's object when it has one, else a platform object
  // of the control's class (CEdit, CListBox, ...) or a plain CWnd. nullptr for no window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);  // only objects that own their window
  static CWnd* FindWindow(const char* className, const char* title);  // plat/window.h FindWindow

  // Creates a plain child window (painted by its object) or a top-level window.
  virtual BOOL Create(const char* className, const char* windowName, DWORD style,
                      const RECT& rect, CWnd* parent, UINT id, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Attaches an existing control of a dialog to this object (the object then gets the
  // control's messages and notifications first).
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();
  BOOL Attach(HWND hwnd) { return SubclassWindow(hwnd); }
  HWND Detach() { return UnsubclassWindow(); }

  // ---- message entry points ----
  virtual LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l);
  virtual BOOL PreTranslateMessage(MSG* msg);   // before the message is dispatched; TRUE eats it
  virtual BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result);
  virtual BOOL OnCommand(UINT id, UINT code);
  virtual BOOL OnUpdateCommand(CCmdUI* ui);
  // Routes a command through the framework's targets (a frame tries its view and
  // document first); TRUE when someone handled it.
  virtual BOOL OnCmdMsg(UINT id, UINT code);
  virtual BOOL OnUpdateCmdMsg(CCmdUI* ui);
  LRESULT Default();      // the window's own handling of the message being handled
  virtual void PostNcDestroy() {}
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }

  // ---- handler virtuals (called by WindowProc) ----
  virtual int OnCreate(LPCREATESTRUCT cs) { return 0; }
  virtual void OnDestroy() { Default(); }
  virtual void OnClose() { Default(); }
  virtual void OnPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(HDC dc) { return (BOOL)Default(); }
  virtual void OnSize(UINT type, int cx, int cy) { Default(); }
  virtual void OnMove(int x, int y) { Default(); }
  virtual void OnTimer(uintptr_t id) { Default(); }
  virtual void OnLButtonDown(UINT flags, CPoint pt) { Default(); }
  virtual void OnLButtonUp(UINT flags, CPoint pt) { Default(); }
  virtual void OnLButtonDblClk(UINT flags, CPoint pt) { Default(); }
  virtual void OnRButtonDown(UINT flags, CPoint pt) { Default(); }
  virtual void OnRButtonUp(UINT flags, CPoint pt) { Default(); }
  virtual void OnRButtonDblClk(UINT flags, CPoint pt) { Default(); }
  virtual void OnMButtonDown(UINT flags, CPoint pt) { Default(); }
  virtual void OnMButtonUp(UINT flags, CPoint pt) { Default(); }
  virtual void OnMouseMove(UINT flags, CPoint pt) { Default(); }
  virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) { return (BOOL)Default(); }
  virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
  virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags) { Default(); }
  virtual void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
  virtual void OnSysKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
  virtual void OnSetFocus(CWnd* oldWnd) { Default(); }
  virtual void OnKillFocus(CWnd* newWnd) { Default(); }
  virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
  virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { return (BOOL)Default(); }
  virtual void OnCaptureChanged(CWnd* wnd) { Default(); }
  virtual void OnShowWindow(BOOL show, UINT status) { Default(); }
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized) { Default(); }
  virtual void OnDrawItem(int id, struct DRAWITEMSTRUCT* dis) { Default(); }
  virtual void OnMeasureItem(int id, struct MEASUREITEMSTRUCT* mis) { Default(); }
  virtual void OnSysCommand(UINT id, LPARAM l) { Default(); }

  // ---- window operations ----
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetTopLevelParent() const { return FromHandle(::GetTopLevelWindow(m_hWnd)); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  void SetForegroundWindow() { ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int w, int h, UINT flags) {
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, w, h, flags);
  }
  void CenterWindow(CWnd* alternateOwner = nullptr);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const { return ::GetWindowPlacement(m_hWnd, wp); }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp) { return ::SetWindowPlacement(m_hWnd, wp); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  DWORD GetStyle() const { return ::GetWindowLong(m_hWnd, GWL_STYLE); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

  void SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }
  void GetWindowText(CString& text) const;
  int GetWindowText(char* buf, int size) const { return ::GetWindowText(m_hWnd, buf, size); }
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int id, const char* text) { ::SetDlgItemText(m_hWnd, id, text); }
  int GetDlgItemText(int id, CString& text) const;
  int GetDlgItemText(int id, char* buf, int size) const { return (int)::GetDlgItemText(m_hWnd, id, buf, size); }
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
  }
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
  int GetCheckedRadioButton(int first, int last);
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return ::SendDlgItemMessage(m_hWnd, id, msg, w, l);
  }
  int DlgDirList(char* pathSpec, int listId, int staticId, UINT type) {
    return ::DlgDirList(m_hWnd, pathSpec, listId, staticId, type);
  }
  CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;

  LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(m_hWnd, msg, w, l); }
  BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessage(m_hWnd, msg, w, l); }
  uintptr_t SetTimer(uintptr_t id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(uintptr_t id) { return ::KillTimer(m_hWnd, id); }

  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
  void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  void RedrawWindow() { Invalidate(); UpdateWindow(); }
  void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr) {
    ::ScrollWindow(m_hWnd, dx, dy, scroll, clip);
  }
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
  int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
  void SetScrollRange(int bar, int mn, int mx, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, mn, mx, redraw); }
  void GetScrollRange(int bar, int* mn, int* mx) const { ::GetScrollRange(m_hWnd, bar, mn, mx); }
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, bar, info, redraw); }
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) { info->fMask = mask; return ::GetScrollInfo(m_hWnd, bar, info); }
  void ShowScrollBar(int bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }

  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar();

  // Dialog data exchange (dialogs, property pages and form-like windows).
  virtual void DoDataExchange(CDataExchange* dx) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The message being handled (valid inside WindowProc).
  static const MSG* GetCurrentMessage();

 protected:
  friend struct PlatWindowAccess;
  LRESULT CallDefault(UINT msg, WPARAM w, LPARAM l);
  bool ownsWindow_ = false;   // the object's window goes when the object goes
  bool createdHere_ = false;  // made by Create / CreateEx
};

// Window handles of the framework's main objects.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);

// Owner-draw records (WM_DRAWITEM / WM_MEASUREITEM). hDC is a device context of the
// drawing layer, valid during the message.
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 1, ODS_GRAYED = 2, ODS_DISABLED = 4, ODS_CHECKED = 8, ODS_FOCUS = 16 };
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;          // valid during the message
  RECT rcItem;
  uintptr_t itemData;
};
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  uintptr_t itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
