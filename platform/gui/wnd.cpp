// CWnd: the framework's window object over a handle.
#include <algorithm>
#include <QScreen>
#include <QWidget>
#include <QGuiApplication>
#include "internal.h"
#include "plat/toolplace.h"
#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/menu.h"

using namespace plat::gui;

namespace plat::gui {
// Builds the Win record, registers it to get a handle, ties it to obj, and then makes the Qt
// widget and links it to its parent. obj->m_hWnd is set before MakeCustomWidget runs, so object
// and record already point at each other while the widget is being made. CreateEx shows the widget
// later, after WM_CREATE.
HWND CreateCustom(CWnd* obj, DWORD style, DWORD exStyle, const char* title, const QRect& r,
                  HWND parent, int id) {
  plat::InitWindowLayer();
  auto w = std::make_unique<Win>();
  w->kind = Kind::Custom;
  w->style = style;
  w->exStyle = exStyle;
  w->parent = parent;
  w->ctlId = id;
  w->text = title ? title : "";
  Win* pw = Find(parent);
  if (pw) { w->baseX = pw->baseX; w->baseY = pw->baseY; }
  // The record moves into NewWindow and w is empty afterwards, so it has to be looked up again
  // through its handle.
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  win->obj = obj;
  if (obj) obj->m_hWnd = h;
  // WS_CHILD counts only with a known parent. With an unknown one the window is built as a
  // top-level window; with a parent but no WS_CHILD, the parent becomes its owner.
  bool child = (style & WS_CHILD) && pw;
  QWidget* widget = MakeCustomWidget(win, child ? (QWidget*)pw->client : nullptr);
  if (pw && child) pw->children.push_back(h);
  if (!child) {
    widget->setWindowTitle(CaptionText(win->text));
    if (pw && pw->widget) {
      // Qt::Window keeps the widget a window of its own; without that flag setParent would embed
      // it in the owner.
      widget->setParent(pw->widget->window(), Qt::Window | ((style & WS_CAPTION) ? Qt::WindowFlags() : Qt::FramelessWindowHint));
    } else if (!(style & WS_CAPTION) && (style & WS_POPUP)) {
      widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    if (pw) pw->children.push_back(h);
  }
  // One positive side is enough to use the rectangle. A top-level window is kept at least one
  // pixel each way, so 200 x 0 becomes 200 x 1. With neither side positive the position is ignored
  // too, and a top-level window gets 640 x 480.
  if (r.width() > 0 || r.height() > 0) {
    if (child) widget->setGeometry(r);
    else { widget->move(r.topLeft()); widget->resize(r.size().expandedTo(QSize(1, 1))); }
  } else if (!child) {
    widget->resize(640, 480);
  }
  if (!child && (exStyle & WS_EX_NOACTIVATE)) KeepOffTheKeyboard(win, true);
  if (!child) RegisterTopLevel(win);
  return h;
}
}  // namespace plat::gui

namespace {
// The fallback for AfxGetMainWnd when there is no application object or it has no main window set.
CWnd* g_mainWnd = nullptr;
// Kept until the program ends, so a pointer that FromHandle gave out before SubclassWindow still
// points at a live object, though one without a window.
std::vector<std::unique_ptr<CWnd>> g_retired;   // platform objects replaced by a program's
}  // namespace

CWnd::CWnd() = default;

// The object is unhooked from its record before the window is destroyed, because the derived part
// is already gone and messages sent during the teardown must not reach it. A window that was
// merely subclassed stays alive.
CWnd::~CWnd() {
  if (g_mainWnd == this) g_mainWnd = nullptr;
  Win* w = Find(m_hWnd);
  if (!w) return;
  if (w->obj == this) w->obj = nullptr;
  if (ownsWindow_) DestroyTree(m_hWnd);
  m_hWnd = nullptr;
}

// Makes the object on first request and keeps it in the record, so later calls return the same
// pointer until a program's object takes its place. An unknown handle gives nullptr.
CWnd* CWnd::FromHandle(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w) return nullptr;
  if (!w->obj) {
    w->obj = MakeControlObject(w->kind);
    w->obj->m_hWnd = hwnd;
    w->platObj = true;
  }
  return w->obj;
}

// Gives only an object the program attached itself; unlike FromHandle it never creates one.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  Win* w = Find(hwnd);
  return w && !w->platObj ? w->obj : nullptr;
}

CWnd* CWnd::FindWindow(const char* cls, const char* title) {
  return FromHandle(::FindWindow(cls, title));
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* context) {
  return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

// PreCreateWindow may change the fields of cs, so the window is built from cs and not from the
// arguments. The id is not part of cs and goes through unchanged. The class name reaches
// PreCreateWindow and the WM_CREATE handler but is not passed to CreateCustom.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  cs.x = rect.left; cs.y = rect.top;
  cs.cx = rect.right - rect.left; cs.cy = rect.bottom - rect.top;
  cs.style = (LONG)style;
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  if (!PreCreateWindow(cs)) return FALSE;
  HWND h = CreateCustom(this, (DWORD)cs.style, cs.dwExStyle, cs.lpszName,
                        QRect(cs.x, cs.y, cs.cx, cs.cy), cs.hwndParent, (int)id);
  ownsWindow_ = true;
  createdHere_ = true;
  Win* w = Find(h);
  // WM_CREATE is delivered by a direct call, once m_hWnd is valid, so the handler can create child
  // windows. A result of -1 cancels the creation.
  if (WindowProc(WM_CREATE, 0, (LPARAM)&cs) == -1) {
    DestroyTree(h);
    return FALSE;
  }
  // The handler may have destroyed the window, so the old pointer is not reused; a missing record
  // makes CreateEx return FALSE.
  w = Find(h);
  if (w && w->widget && (cs.style & WS_VISIBLE)) w->widget->show();
  return w != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, (int)id)) : FALSE;
}

// Puts this object in place of the one attached to the window. A platform object is retired, not
// deleted. ownsWindow_ is cleared because the window was made by someone else and must outlive
// this object.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->obj && w->platObj) {
    w->obj->m_hWnd = nullptr;
    g_retired.emplace_back(w->obj);
  }
  w->obj = this;
  w->platObj = false;
  m_hWnd = hwnd;
  ownsWindow_ = false;
  return TRUE;
}

// The window itself survives. With no object in its record, the next FromHandle makes a platform
// object for it.
HWND CWnd::UnsubclassWindow() {
  HWND h = m_hWnd;
  if (Win* w = Find(h); w && w->obj == this) w->obj = nullptr;
  m_hWnd = nullptr;
  return h;
}

const MSG* CWnd::GetCurrentMessage() { return CurrentMessage(); }

LRESULT CWnd::CallDefault(UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(m_hWnd, msg, w, l); }

// Repeats the message being dispatched with its original parameters. The handle check matters when
// a handler is called directly, as CreateEx does: the current message may then belong to another
// window, and the result is 0.
LRESULT CWnd::Default() {
  const MSG* m = CurrentMessage();
  if (!m || m->hwnd != m_hWnd) return 0;
  return CallDefault(m->message, m->wParam, m->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWnd::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
BOOL CWnd::OnCommand(UINT, UINT) { return FALSE; }
BOOL CWnd::OnUpdateCommand(CCmdUI*) { return FALSE; }
BOOL CWnd::OnCmdMsg(UINT id, UINT code) { return OnCommand(id, code); }
BOOL CWnd::OnUpdateCmdMsg(CCmdUI* ui) { return OnUpdateCommand(ui); }

// OnMessage sees each message first, and a nonzero return ends the processing with the result it
// stored. Otherwise the switch unpacks the parameters for the matching handler. Messages without a
// case, and commands nobody took, go on to Default.
LRESULT CWnd::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  LRESULT r = 0;
  if (OnMessage(msg, w, l, &r)) return r;
  switch (msg) {
    case WM_CREATE: return OnCreate((LPCREATESTRUCT)l);
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd((HDC)w);
    case WM_SIZE: OnSize((UINT)w, LOWORD((uintptr_t)l), HIWORD((uintptr_t)l)); return 0;
    case WM_MOVE: OnMove(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;
    case WM_TIMER: OnTimer(w); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)w, CPoint(l)); return 0;
    case WM_LBUTTONUP: OnLButtonUp((UINT)w, CPoint(l)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk((UINT)w, CPoint(l)); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown((UINT)w, CPoint(l)); return 0;
    case WM_RBUTTONUP: OnRButtonUp((UINT)w, CPoint(l)); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk((UINT)w, CPoint(l)); return 0;
    case WM_MBUTTONDOWN: OnMButtonDown((UINT)w, CPoint(l)); return 0;
    case WM_MBUTTONUP: OnMButtonUp((UINT)w, CPoint(l)); return 0;
    case WM_MOUSEMOVE: OnMouseMove((UINT)w, CPoint(l)); return 0;
    // The wheel distance is signed: a high word of 0xFF88 has to become -120, not 65416.
    case WM_MOUSEWHEEL: return OnMouseWheel(LOWORD(w), (short)HIWORD(w), CPoint(l));
    case WM_KEYDOWN: OnKeyDown((UINT)w, LOWORD((uintptr_t)l), HIWORD((uintptr_t)l)); return 0;
    case WM_KEYUP: OnKeyUp((UINT)w, LOWORD((uintptr_t)l), HIWORD((uintptr_t)l)); return 0;
    case WM_CHAR: OnChar((UINT)w, LOWORD((uintptr_t)l), HIWORD((uintptr_t)l)); return 0;
    case WM_SYSKEYDOWN: OnSysKeyDown((UINT)w, LOWORD((uintptr_t)l), HIWORD((uintptr_t)l)); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle((HWND)w)); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle((HWND)w)); return 0;
    case WM_HSCROLL: OnHScroll(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(FromHandle((HWND)l))); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(w), HIWORD(w), reinterpret_cast<CScrollBar*>(FromHandle((HWND)l))); return 0;
    case WM_SETCURSOR: return OnSetCursor(FromHandle((HWND)w), LOWORD((uintptr_t)l), HIWORD((uintptr_t)l));
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle((HWND)l)); return 0;
    case WM_SHOWWINDOW: OnShowWindow((BOOL)w, (UINT)l); return 0;
    case WM_ACTIVATE: OnActivate(LOWORD(w), FromHandle((HWND)l), HIWORD(w)); return 0;
    case WM_DRAWITEM: OnDrawItem((int)w, (DRAWITEMSTRUCT*)l); return TRUE;
    case WM_MEASUREITEM: OnMeasureItem((int)w, (MEASUREITEMSTRUCT*)l); return TRUE;
    case WM_SYSCOMMAND: OnSysCommand((UINT)w, l); return 0;
    case WM_COMMAND:
      if (OnCmdMsg(LOWORD(w), HIWORD(w))) return 0;
      break;
    default: break;
  }
  return Default();
}

// Centres on the top-level window of the alternate or the parent, or on the primary screen's free
// area when neither gives a visible one.
void CWnd::CenterWindow(CWnd* alternate) {
  Win* w = Find(m_hWnd);
  if (!w || !w->widget) return;
  QRect area;
  CWnd* owner = alternate ? alternate : GetParent();
  if (Win* o = owner ? Find(owner->m_hWnd) : nullptr; o && o->widget && o->widget->isVisible()) {
    QWidget* ow = o->widget->window();
    area = ow->frameGeometry();
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  if (area.isEmpty()) return;
  QSize sz = w->widget->frameGeometry().size();
  QPoint tl = area.center() - QPoint(sz.width() / 2, sz.height() / 2);
  if (w->widget->isWindow()) {
    // A window centred on an owner that hangs off the screen stays on the screen, its top
    // left corner first when it is larger than the screen.
    QScreen* s = QGuiApplication::screenAt(area.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (s) {
      const QRect avail = s->availableGeometry();
      // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919, a 300
      // wide window wanted at 1700 moves to 1620. A 2000 wide one would get -80, and the outer max
      // brings it back to 0.
      tl.setX(std::max(std::min(tl.x(), avail.right() + 1 - sz.width()), avail.left()));
      tl.setY(std::max(std::min(tl.y(), avail.bottom() + 1 - sz.height()), avail.top()));
    }
    w->widget->move(tl);
  }
  else w->widget->move(w->widget->parentWidget()->mapFromGlobal(tl));
}

void CWnd::ClientToScreen(LPRECT r) const {
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPRECT r) const {
  POINT a{r->left, r->top}, b{r->right, r->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *r = RECT{a.x, a.y, b.x, b.y};
}

// A bit in both masks ends up set, since add is applied last. The widget is touched only when the
// visible or disabled bit is named in a mask; other bits are just recorded. FALSE also means that
// nothing changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  Win* w = Find(m_hWnd);
  if (!w) return FALSE;
  DWORD old = w->style;
  w->style = (old & ~remove) | add;
  if ((remove | add) & WS_VISIBLE && w->widget) w->widget->setVisible((w->style & WS_VISIBLE) != 0);
  if ((remove | add) & WS_DISABLED && w->widget) w->widget->setEnabled(!(w->style & WS_DISABLED));
  return old != w->style;
}

void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLength(m_hWnd);
  std::string buf((size_t)n + 1, '\0');
  int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
  buf.resize((size_t)std::max(got, 0));
  text = CString(std::move(buf));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  HWND h = ::GetDlgItem(m_hWnd, id);
  if (!h) { text.Empty(); return 0; }
  // Borrows the handle to reuse GetWindowText without having FromHandle create a lasting object.
  // The handle is taken out again before tmp is destroyed, so that its destructor does not act on
  // the control.
  CWnd tmp;
  tmp.m_hWnd = h;
  tmp.GetWindowText(text);
  tmp.m_hWnd = nullptr;
  return text.GetLength();
}

int CWnd::GetCheckedRadioButton(int first, int last) {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

// Collects the direct children that are tab stops, visible within the dialog and enabled, then
// steps from ctl with wrap-around. A null ctl gives the first stop, or the last when going back.
CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const {
  Win* d = Find(m_hWnd);
  if (!d) return nullptr;
  std::vector<HWND> stops;
  for (HWND c : d->children)
    if (Win* k = Find(c); k && (k->style & WS_TABSTOP) && k->widget && k->widget->isVisibleTo(d->widget) &&
                          k->widget->isEnabled())
      stops.push_back(c);
  if (stops.empty()) return nullptr;
  HWND cur = ctl ? ctl->m_hWnd : nullptr;
  auto it = std::find(stops.begin(), stops.end(), cur);
  if (it == stops.end() && cur) {
    // From a control that is no stop itself (a radio button the arrows reached): the next
    // stop after it in the dialog's order, or the one before it going back.
    const std::vector<HWND>& all = d->children;
    auto pos = std::find(all.begin(), all.end(), cur);
    if (pos != all.end()) {
      const size_t at = (size_t)(pos - all.begin()), n = all.size();
      for (size_t k = 1; k < n; ++k) {
        // Adding n keeps the unsigned sum from going below zero. With n = 5 and at = 1, going back
        // visits 0, 4, 3, 2; k stops short of n, so cur itself is not tried.
        HWND c = all[previous ? (at + n - k) % n : (at + k) % n];
        if (std::find(stops.begin(), stops.end(), c) != stops.end()) return FromHandle(c);
      }
    }
  }
  size_t i;
  if (it == stops.end()) i = previous ? stops.size() - 1 : 0;
  else {
    size_t at = (size_t)(it - stops.begin());
    i = previous ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  }
  return FromHandle(stops[i]);
}

// A CUserException thrown during the exchange becomes FALSE; other exceptions pass through. Values
// exchanged before the throw are not rolled back here.
BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (CUserException&) {
    return FALSE;
  }
  return TRUE;
}

CWnd* AfxGetMainWnd() {
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd) return app->m_pMainWnd;
  return g_mainWnd;
}

// Stores the window in both places, so AfxGetMainWnd finds it even without an application object.
void AfxSetMainWnd(CWnd* wnd) {
  g_mainWnd = wnd;
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = wnd;
}
