// Window handles: the table of live windows, their widgets, parents and children, and
// the handle-level calls on state, geometry and text.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include "internal.h"
#include "plat/toolplace.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/typednum.h"

namespace plat::gui {
namespace {
std::mutex g_mu;
std::unordered_map<uintptr_t, std::shared_ptr<Win>> g_windows;
uintptr_t g_next = 0x100;
}  // namespace

std::string ToSjis(const QString& s) { return plat::Utf8ToSjis(s.toStdString()); }
QString FromSjis(const std::string& s) { return QString::fromStdString(plat::SjisToUtf8(s)); }
QString FromSjis(const char* s) { return s ? FromSjis(std::string(s)) : QString(); }
QString CaptionText(const std::string& sjis) {
  return sjis.empty() ? QString(QChar(0x200B)) : FromSjis(sjis);
}
int SjisLen(const QString& s) { return (int)ToSjis(s).size(); }

Win* Find(HWND h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(g_mu);
  auto it = g_windows.find((uintptr_t)h);
  if (it == g_windows.end() || it->second->destroying) return nullptr;
  return it->second.get();
}

bool IsLive(HWND h) { return Find(h) != nullptr; }

std::vector<HWND> AllWindows() {
  std::lock_guard<std::mutex> lock(g_mu);
  std::vector<HWND> out;
  for (auto& kv : g_windows)
    if (!kv.second->destroying) out.push_back((HWND)kv.first);
  return out;
}

bool IsProxyHandle(HWND h) {
  std::lock_guard<std::mutex> lock(g_mu);
  auto it = g_windows.find((uintptr_t)h);
  return it != g_windows.end() && it->second->kind == Kind::Proxy;
}

bool ProxyTarget(HWND h, std::string* server, long* remoteHandle, long* pid) {
  std::lock_guard<std::mutex> lock(g_mu);
  auto it = g_windows.find((uintptr_t)h);
  if (it == g_windows.end() || it->second->kind != Kind::Proxy) return false;
  *server = it->second->server;
  *remoteHandle = it->second->remoteHandle;
  *pid = it->second->remotePid;
  return true;
}

bool IsClosing(HWND h) {
  std::lock_guard<std::mutex> lock(g_mu);
  auto it = g_windows.find((uintptr_t)h);
  return it == g_windows.end() || it->second->destroying || it->second->closing.load();
}

void MarkClosing(HWND h, bool closing) {
  {
    std::lock_guard<std::mutex> lock(g_mu);
    auto it = g_windows.find((uintptr_t)h);
    if (it == g_windows.end()) return;
    it->second->closing = closing;
  }
  if (closing) CancelSends(h);
}

HWND NewWindow(std::unique_ptr<Win> w) {
  std::lock_guard<std::mutex> lock(g_mu);
  HWND h = (HWND)(g_next += 4);
  w->handle = h;
  g_windows.emplace((uintptr_t)h, std::shared_ptr<Win>(std::move(w)));
  return h;
}

static void Forget(HWND h) {
  std::shared_ptr<Win> keep;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    auto it = g_windows.find((uintptr_t)h);
    if (it == g_windows.end()) return;
    keep = it->second;
    g_windows.erase(it);
  }
}

void Bind(Win* w, QWidget* widget, QWidget* client) {
  w->widget = widget;
  w->client = client ? client : widget;
  widget->setProperty("platHwnd", QVariant::fromValue((qulonglong)(uintptr_t)w->handle));
  if (w->client != widget)
    w->client->setProperty("platHwnd", QVariant::fromValue((qulonglong)(uintptr_t)w->handle));
}

HWND HandleOf(const QWidget* widget) {
  for (const QWidget* p = widget; p; p = p->parentWidget()) {
    QVariant v = p->property("platHwnd");
    if (v.isValid()) {
      HWND h = (HWND)(uintptr_t)v.toULongLong();
      if (Find(h)) return h;
    }
  }
  return nullptr;
}

Win* TopLevelOf(Win* w) {
  while (w && w->parent && !(w->style & WS_POPUP) && w->kind != Kind::Frame &&
         !(w->kind == Kind::Dialog && !(w->style & WS_CHILD))) {
    Win* p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w;
}

QWidget* ParentWidget(HWND parent) {
  Win* p = Find(parent);
  return p ? (QWidget*)p->client : nullptr;
}

void DestroyTree(HWND h) {
  Win* w = Find(h);
  if (!w) return;
  MarkClosing(h, true);
  // Children first go (WM_DESTROY reaches the parent before its children on Windows;
  // the order the programs see is the parent's WM_DESTROY, then the children's).
  Deliver(w, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) DestroyTree(k);
  for (auto& t : w->timers) delete t.second;
  w->timers.clear();
  if (w->kind == Kind::Frame || (!(w->style & WS_CHILD) && w->kind != Kind::Proxy))
    UnregisterTopLevel(w);
  if (Win* p = Find(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), h), c.end());
  }
  if (GetCapture() == h) ReleaseCapture();
  Deliver(w, WM_NCDESTROY, 0, 0);
  // The main window going ends the program's message loop.
  if (CWnd* m = AfxGetMainWnd(); m && m->m_hWnd == h) PostQuitMessage(0);
  CWnd* obj = w->obj;
  bool platObj = w->platObj;
  w->obj = nullptr;
  w->destroying = true;
  if (w->onDestroy) w->onDestroy();
  QWidget* widget = w->widget;
  if (widget) {
    widget->hide();
    widget->setProperty("platHwnd", QVariant());
    LeaveActivation(widget);
    widget->deleteLater();
  }
  Forget(h);
  if (obj) {
    if (obj->m_hWnd == h) obj->m_hWnd = nullptr;
    if (platObj) delete obj;
    else obj->PostNcDestroy();
  }
}

// SW_SHOWMINNOACTIVE (7) and SW_SHOWNA (8) by their Windows numbers, besides SW_SHOWNOACTIVATE.
bool IsNoActivateShow(int cmd) { return cmd == SW_SHOWNOACTIVATE || cmd == 7 || cmd == 8; }

// Whether the next showing of a top-level window may activate it. The window system reads
// the choice from the native window (a window manager then neither focuses nor raises it
// over the active one), so it is put there as well as on the widget.
void ShowWithoutActivation(Win* w, bool noActivate) {
  QWidget* wd = w ? w->widget : nullptr;
  if (!wd || !wd->isWindow()) return;
  wd->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
  if (QWindow* native = wd->windowHandle()) native->setProperty("_q_showWithoutActivating", noActivate);
}

// A palette the user clicks must not take the keyboard from the window he types in. The
// window manager activates a window on a click in its own time, often after the button
// acted and handed the focus back; a window that asks for no input is never activated.
void KeepOffTheKeyboard(Win* w, bool off) {
  QWidget* wd = w ? w->widget.data() : nullptr;
  if (!wd || !wd->isWindow()) return;
  if (((wd->windowFlags() & Qt::WindowDoesNotAcceptFocus) != 0) == off) return;
  const bool shown = wd->isVisible();
  wd->setWindowFlag(Qt::WindowDoesNotAcceptFocus, off);  // hides a shown window
  if (shown) {
    wd->setAttribute(Qt::WA_ShowWithoutActivating, true);
    wd->show();
  }
}

}  // namespace plat::gui

using namespace plat::gui;

BOOL IsWindow(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->kind == Kind::Proxy) return ProxyAlive(w) ? TRUE : FALSE;
  return TRUE;
}

BOOL DestroyWindow(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w || w->kind == Kind::Proxy) return FALSE;
  DestroyTree(hwnd);
  return TRUE;
}

// A shown child that moves, shrinks or hides uncovers part of its parent. Windows that
// paint themselves keep an image of their client area, and that image still holds what
// lay under the child when it was last painted: the uncovered part is made invalid, so
// the parent paints it again with what it holds now.
static void UncoverParent(Win* w, const QRect& before, bool hiding) {
  QWidget* wd = w ? w->widget.data() : nullptr;
  if (!wd || wd->isWindow() || before.isEmpty()) return;
  Win* p = Find(w->parent);
  QWidget* from = wd->parentWidget();
  if (!p || !p->client || !from) return;
  QRegion uncovered(before);
  if (!hiding) uncovered -= QRegion(wd->geometry());
  if (uncovered.isEmpty()) return;
  const QPoint shift = p->client->mapFromGlobal(from->mapToGlobal(QPoint(0, 0)));
  for (const QRect& q : uncovered.translated(shift)) {
    RECT r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    InvalidateRect(p->handle, &r, TRUE);
  }
}

// The part of its parent a child covers now: empty for a hidden one.
static QRect Covered(Win* w) {
  QWidget* wd = w ? w->widget.data() : nullptr;
  if (!wd || wd->isWindow() || !wd->parentWidget()) return QRect();
  return wd->isVisibleTo(wd->parentWidget()) ? wd->geometry() : QRect();
}

// A window hidden uncovers its parent's part under it; a top-level window that held the
// keyboard passes it on.
static void Hide(Win* w) {
  const QRect shown = Covered(w);
  w->widget->hide();
  UncoverParent(w, shown, true);
  LeaveActivation(w->widget);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  BOOL was = w->widget->isVisible();
  // A palette or tool window shown this way leaves the keyboard with the window the user
  // types in: the window system is told not to activate it when it appears.
  if (cmd != SW_HIDE) ShowWithoutActivation(w, IsNoActivateShow(cmd));
  switch (cmd) {
    case SW_HIDE:
      Hide(w);
      break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case 7: w->widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->widget->showMaximized(); break;
    case SW_RESTORE: w->widget->showNormal(); break;
    default:
      if (w->widget->isWindow() && (w->widget->isMinimized())) w->widget->showNormal();
      else w->widget->show();
      break;
  }
  if (cmd != SW_HIDE) w->style |= WS_VISIBLE; else w->style &= ~WS_VISIBLE;
  return was;
}

BOOL IsWindowVisible(HWND hwnd) {
  Win* w = Find(hwnd);
  return w && w->widget && w->widget->isVisible();
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  BOOL wasDisabled = !w->widget->isEnabled();
  w->widget->setEnabled(enable != 0);
  if (enable) w->style &= ~WS_DISABLED; else w->style |= WS_DISABLED;
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Win* w = Find(hwnd);
  return w && w->widget && w->widget->isEnabled();
}

BOOL IsIconic(HWND hwnd) {
  Win* w = Find(hwnd);
  return w && w->widget && w->widget->isMinimized();
}

BOOL IsZoomed(HWND hwnd) {
  Win* w = Find(hwnd);
  return w && w->widget && w->widget->isMaximized();
}

HWND GetParent(HWND hwnd) {
  if (!CheckWindowThread("GetParent")) return nullptr;
  Win* w = Find(hwnd);
  return w ? w->parent : nullptr;
}

HWND GetTopLevelWindow(HWND hwnd) {
  if (!CheckWindowThread("GetTopLevelWindow")) return nullptr;
  Win* w = TopLevelOf(Find(hwnd));
  return w ? w->handle : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!CheckWindowThread("IsChild")) return FALSE;
  for (Win* w = Find(hwnd); w; w = Find(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!CheckWindowThread("GetDlgItem")) return nullptr;
  Win* d = Find(dialog);
  if (!d) return nullptr;
  for (HWND c : d->children)
    if (Win* k = Find(c); k && k->ctlId == id) return c;
  // Controls of a dialog's pages or group containers live one level down.
  for (HWND c : d->children)
    if (Win* k = Find(c); k && k->kind == Kind::Custom && (k->style & WS_CHILD) && k->ctlId == 0)
      if (HWND h = GetDlgItem(c, id)) return h;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Win* w = Find(hwnd);
  return w ? w->ctlId : 0;
}

namespace plat::gui {
HWND& LastFocus() {
  static HWND focus = nullptr;
  return focus;
}
}  // namespace plat::gui

HWND SetFocus(HWND hwnd) {
  HWND old = GetFocus();
  Win* w = Find(hwnd);
  if (w) LastFocus() = hwnd;
  if (w && w->client) {
    QWidget* target = w->client;
    if (QWidget* top = target->window(); top && !top->isActiveWindow() && top->isVisible())
      top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
  }
  return old;
}

HWND GetFocus() {
  // The window system knows the focus only in an active window; without one (headless)
  // the focus is the one the program set last.
  if (QWidget* f = QApplication::focusWidget())
    if (HWND h = HandleOf(f)) return h;
  return Find(LastFocus()) ? LastFocus() : nullptr;
}

HWND GetActiveWindow() {
  // A hidden window is not active, whatever the window system last said (a closed
  // dialog's widget would otherwise answer for its owner).
  QWidget* a = QApplication::activeWindow();
  return a && a->isVisible() ? HandleOf(a) : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  Win* w = Find(hwnd);
  if (w && w->widget) w->widget->window()->activateWindow();
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->window()->raise();
  w->widget->window()->activateWindow();
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL BringWindowToTop(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->raise();
  return TRUE;
}

namespace plat::gui {
QRect ClientRect(Win* w) {
  if (!w || !w->client) return QRect();
  return QRect(0, 0, w->client->width(), w->client->height());
}
}  // namespace plat::gui

BOOL GetClientRect(HWND hwnd, RECT* r) {
  Win* w = Find(hwnd);
  if (!w || !r) return FALSE;
  QRect c = ClientRect(w);
  *r = RECT{0, 0, c.width(), c.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  Win* w = Find(hwnd);
  if (!w || !w->widget || !r) return FALSE;
  QWidget* wd = w->widget;
  QRect g = wd->isWindow() ? wd->frameGeometry() : QRect(wd->mapToGlobal(QPoint(0, 0)), wd->size());
  *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  QWidget* wd = w->widget;
  if (wd->isWindow()) {
    // The rectangle is the window's outside, title bar and borders included, as
    // GetWindowRect gives it: the inside is what the frame leaves of it.
    const QRect outside = wd->frameGeometry(), inside = wd->geometry();
    wd->move(x, y);
    wd->resize(std::max(cx - (outside.width() - inside.width()), 1),
               std::max(cy - (outside.height() - inside.height()), 1));
  } else {
    const QRect before = Covered(w);
    wd->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
    UncoverParent(w, before, false);
  }
  return TRUE;
}

// Changing a window's flags hides it: a shown window is shown again.
static void SetStaysOnTop(QWidget* wd, bool on) {
  if (!wd->isWindow() || bool(wd->windowFlags() & Qt::WindowStaysOnTopHint) == on) return;
  const bool shown = wd->isVisible();
  wd->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) wd->show();
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return FALSE;
  const QRect before = Covered(w);
  if (!(flags & SWP_NOMOVE)) w->widget->move(x, y);
  if (!(flags & SWP_NOSIZE)) w->widget->resize(std::max(cx, 0), std::max(cy, 0));
  UncoverParent(w, before, false);
  if (!(flags & SWP_NOZORDER)) {
    QWidget* wd = w->widget;
    // A window placed at the bottom is no longer always on top.
    if (after == HWND_TOPMOST) SetStaysOnTop(wd, true);
    else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) SetStaysOnTop(wd, false);
    if (after == HWND_BOTTOM) wd->lower();
    else wd->raise();
  }
  if (flags & SWP_SHOWWINDOW) {
    ShowWithoutActivation(w, (flags & SWP_NOACTIVATE) != 0);
    w->widget->show();
  }
  if (flags & SWP_HIDEWINDOW) Hide(w);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Win* w = Find(hwnd);
  if (!w || !w->widget || !wp) return FALSE;
  QWidget* wd = w->widget;
  QRect n = wd->isWindow() ? wd->normalGeometry() : wd->geometry();
  if (n.isEmpty()) n = wd->geometry();
  wp->length = sizeof *wp;
  wp->flags = 0;
  wp->showCmd = wd->isMinimized() ? SW_SHOWMINIMIZED : wd->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  wp->ptMinPosition = POINT{-1, -1};
  wp->ptMaxPosition = POINT{-1, -1};
  wp->rcNormalPosition = RECT{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  Win* w = Find(hwnd);
  if (!w || !w->widget || !wp) return FALSE;
  const RECT& r = wp->rcNormalPosition;
  if (r.right > r.left && r.bottom > r.top) {
    w->widget->move(r.left, r.top);
    w->widget->resize(r.right - r.left, r.bottom - r.top);
  }
  ShowWindow(hwnd, (int)wp->showCmd);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  Win* w = Find(hwnd);
  if (!w || !w->client || !pt) return FALSE;
  QPoint g = w->client->mapToGlobal(QPoint(pt->x, pt->y));
  pt->x = g.x(); pt->y = g.y();
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  Win* w = Find(hwnd);
  if (!w || !w->client || !pt) return FALSE;
  QPoint l = w->client->mapFromGlobal(QPoint(pt->x, pt->y));
  pt->x = l.x(); pt->y = l.y();
  return TRUE;
}

HWND WindowFromPoint(POINT pt) {
  QWidget* wd = QApplication::widgetAt(QPoint(pt.x, pt.y));
  return wd ? HandleOf(wd) : nullptr;
}

int GetSystemMetrics(int index) {
  plat::EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
  QRect a = s ? s->availableGeometry() : g;
  switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CYMENU: return 20;
    case SM_CXFULLSCREEN: return a.width();
    case SM_CYFULLSCREEN: return a.height() - 23;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
  }
  return 0;
}

BOOL GetWorkAreaAt(POINT pt, RECT* area) {
  if (!area) return FALSE;
  plat::EnsureApplication();
  QScreen* s = QGuiApplication::screenAt(QPoint(pt.x, pt.y));
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return FALSE;
  const QRect a = s->availableGeometry();
  *area = RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

DWORD GetWindowLong(HWND hwnd, int index) {
  Win* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return w->style | (IsWindowVisible(hwnd) ? (DWORD)WS_VISIBLE : 0u);
    case GWL_EXSTYLE: return w->exStyle;
    case GWL_ID: return (DWORD)w->ctlId;
  }
  if (index >= 0 && index % 4 == 0 && (size_t)index / 4 < w->extra.size()) return w->extra[(size_t)index / 4];
  return 0;
}

DWORD SetWindowLong(HWND hwnd, int index, DWORD value) {
  Win* w = Find(hwnd);
  if (!w) return 0;
  DWORD old = GetWindowLong(hwnd, index);
  if (index == GWL_STYLE) {
    w->style = value;
    if (w->widget) w->widget->setVisible((value & WS_VISIBLE) != 0);
  } else if (index == GWL_EXSTYLE) {
    w->exStyle = value;
    KeepOffTheKeyboard(w, (value & WS_EX_NOACTIVATE) != 0);
  } else if (index == GWL_ID) {
    w->ctlId = (int)value;
  } else if (index >= 0 && index % 4 == 0 && index < 4096) {
    // Extra values: as many as a window asks for, grown on first use.
    if ((size_t)index / 4 >= w->extra.size()) w->extra.resize((size_t)index / 4 + 1);
    w->extra[(size_t)index / 4] = value;
  }
  return old;
}

// ---- Text ----------------------------------------------------------------------------------

BOOL SetWindowText(HWND hwnd, const char* text) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = 0;
  if (!Find(hwnd)) return 0;
  return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)size, (LPARAM)buf);
}

int GetWindowTextLength(HWND hwnd) {
  if (!Find(hwnd)) return 0;
  return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SetWindowText(h, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buf, int size) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) { if (buf && size > 0) buf[0] = 0; return 0; }
  return (UINT)GetWindowText(h, buf, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char buf[32];
  if (isSigned) snprintf(buf, sizeof buf, "%d", (int)value);
  else snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemText(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char buf[64];
  if (translated) *translated = FALSE;
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, buf, sizeof buf);
  // Full-width digits and signs, as an input method left on types them, read as theirs.
  const std::string ascii = TypedNumberAscii(buf);
  const char* p = ascii.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (isSigned && *p == '-') { neg = true; ++p; }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (unsigned)(*p++ - '0');
    if (v > (isSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (isSigned && !neg && v > 0x7FFFFFFFULL) return 0;
  if (translated) *translated = TRUE;
  return neg ? (UINT)(-(long long)v) : (UINT)v;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return FALSE;
  SendMessage(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h ? (UINT)SendMessage(h, BM_GETCHECK, 0, 0) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND h = GetDlgItem(dialog, id)) SendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM w, LPARAM l) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SendMessage(h, msg, w, l) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid) {
  Win* w = Find(hwnd);
  DWORD p = 0;
  if (w) p = w->kind == Kind::Proxy ? (DWORD)w->remotePid : (DWORD)QCoreApplication::applicationPid();
  if (pid) *pid = p;
  return w ? 1 : 0;
}
