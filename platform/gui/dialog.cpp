// Dialogs: building a dialog from its template, modal and modeless runs, the dialog
// keyboard, data exchange and validation with the framework's messages, and the test
// driver of modal dialogs.
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <qdrawutil.h>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include "internal.h"
#include "plat/inputgate.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/typednum.h"
#include "plat/dialog.h"
#include "plat/hooks.h"
#include "plat/numberfield.h"
#include "plat/msgbox.h"

namespace plat::gui {
namespace {

// Turns a dialog template into Qt widgets with a tree of Win records, runs it and moves data
// between its controls and the program's variables. DoModal and Create both go through
// CreateDialogWindow, BuildDialog and InitDialog; DoModal then waits in RunModal until EndModal
// records a result in g_modal, the table shared by handle. Enter, Escape and the close box become
// messages, so the program's handlers decide what happens. Handlers may destroy the window along
// the way, which is why the code looks its handle up again after calling out.
class DialogWidget : public QDialog {
 public:
  DialogWidget(HWND h, QWidget* parent) : QDialog(parent), h_(h) {}
  // The base is not called, so Qt does not hide the dialog by itself; the program's IDCANCEL
  // handler decides.
  void reject() override {
    if (Win* w = Find(h_)) Deliver(w, WM_COMMAND, IDCANCEL, 0);
  }
  void accept() override {}
  // The edge a dialog without a title bar draws itself: 1 a line, 2 a raised dialog frame.
  void SetEdge(int edge) { edge_ = edge; }
 protected:
  void paintEvent(QPaintEvent* e) override {
    QDialog::paintEvent(e);
    if (edge_ <= 0) return;
    QPainter p(this);
    if (edge_ == 1) {
      p.setPen(Qt::black);
      // drawRect with a one-pixel pen covers one pixel more than the given width and height, so a
      // 100 x 80 dialog is drawn with 99 x 79 to keep the right and bottom lines inside.
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
      qDrawWinPanel(&p, rect(), palette(), false);
    }
  }
  void closeEvent(QCloseEvent* e) override {
    // The event is refused in any case; the window goes only if the WM_CLOSE handler ends or
    // destroys it.
    e->ignore();
    if (Win* w = Find(h_)) Deliver(w, WM_CLOSE, 0, 0);
  }
  // The base is not called, so QDialog's own handling of Enter and Escape does not run beside
  // HandleInput.
  void keyPressEvent(QKeyEvent* e) override {
    // Keys that reach the dialog itself (no control has the focus).
    if (Win* w = Find(h_)) HandleInput(w, this, e, false);
  }
 private:
  HWND h_;
  int edge_ = 0;
};

}  // namespace

QDialog* MakeDialogWidget(HWND h, QWidget* parent) { return new DialogWidget(h, parent); }

namespace {

// The loop pointer is set only while RunModal's loop object exists. A dialog whose window vanishes
// without EndDialog keeps the result -1.
struct ModalState {
  QEventLoop* loop = nullptr;
  int result = -1;
  bool ended = false;
};
// An entry lives from BeginModal until the result has been read. Nested dialogs add entries while
// RunModal holds a reference to its own, which std::map allows because inserting does not move
// elements.
std::map<HWND, ModalState> g_modal;

}  // namespace

void DialogUnits(const char* face, int points, double* bx, double* by) {
  QFont f = FaceFont(face, points > 0 ? points : 9);
  QFontMetrics fm(f);
  int sum = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  *bx = (sum / 26.0 + 1) / 2.0;
  *by = fm.height();
}

// Four horizontal units make one base width and eight vertical units one base height. With bases 6
// and 12, the item 50, 7, 110, 12 becomes 75, 11, 165, 18: 10.5 rounds away from zero. Position
// and size are rounded separately.
QRect DluRect(double bx, double by, int x, int y, int cx, int cy) {
  return QRect((int)std::lround(x * bx / 4), (int)std::lround(y * by / 8),
               (int)std::lround(cx * bx / 4), (int)std::lround(cy * by / 8));
}

// The window of a child dialog is one widget; a top-level one has an outer dialog around the
// client area that holds the controls. The controls' handles are kept in w->children in template
// order, and the tab order and the first focus follow from that order.
QWidget* BuildDialog(Win* w, const DialogTemplate& t, QWidget* parentWidget, bool child) {
  w->kind = Kind::Dialog;
  w->style = t.style | (child ? (DWORD)WS_CHILD : 0u);
  w->text = t.caption ? t.caption : "";
  DialogUnits(t.font, t.pointSize, &w->baseX, &w->baseY);
  QFont font = FaceFont(t.font, t.pointSize > 0 ? t.pointSize : 9);
  QWidget* outer;
  QWidget* client;
  int edge = 0;   // the width of the edge a dialog without a title bar draws
  if (child) {
    outer = client = MakeCustomWidget(w, parentWidget);
  } else {
    auto* dlg = new DialogWidget(w->handle, parentWidget);
    dlg->setWindowTitle(CaptionText(w->text));
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (t.style & WS_SYSMENU) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    if (t.style & WS_MINIMIZEBOX && !(t.style & WS_CHILD)) flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & WS_MAXIMIZEBOX && !(t.style & WS_CHILD)) flags |= Qt::WindowMaximizeButtonHint;
    // A pop-up dialog without WS_CAPTION has no title bar: the window manager leaves it
    // undecorated and the dialog draws its own edge around the template's area.
    if ((t.style & WS_POPUP) && (t.style & WS_CAPTION) != WS_CAPTION) {
      flags = Qt::Dialog | Qt::FramelessWindowHint;
      // The edge lies outside the template's area: it becomes the layout margin and is added twice
      // to the outer size, so a 200 x 100 client with a raised frame of 2 sits in a 204 x 104
      // window.
      edge = (t.style & DS_MODALFRAME) ? 2 : (t.style & WS_BORDER) ? 1 : 0;
      dlg->SetEdge(edge);
    }
    dlg->setWindowFlags(flags);
    auto* lay = new QVBoxLayout(dlg);
    lay->setContentsMargins(edge, edge, edge, edge);
    client = MakeCustomWidget(w, dlg);
    lay->addWidget(client);
    outer = dlg;
    Bind(w, outer, client);
  }
  client->setFocusPolicy(Qt::NoFocus);
  outer->setFont(font);
  client->setFont(font);
  QRect size = DluRect(w->baseX, w->baseY, 0, 0, t.cx, t.cy);
  // A dialog with a maximise box or a sizing border takes the size it is given (maximised,
  // the whole screen); the others keep their template's size.
  const QSize outerSize = size.size() + QSize(2 * edge, 2 * edge);
  if (child || (t.style & (WS_MAXIMIZEBOX | WS_THICKFRAME))) outer->resize(outerSize);
  else outer->setFixedSize(outerSize);
  client->resize(size.size());
  for (int i = 0; i < t.itemCount; ++i) {
    const DlgItem& it = t.items[i];
    auto cw = std::make_unique<Win>();
    cw->style = it.style | WS_CHILD | WS_VISIBLE;
    cw->parent = w->handle;
    cw->ctlId = it.id;
    cw->baseX = w->baseX;
    cw->baseY = w->baseY;
    HWND ch = NewWindow(std::move(cw));
    Win* c = Find(ch);
    QWidget* cwid = MakeControl(c, it, client);
    cwid->setFont(font);
    QRect r = DluRect(w->baseX, w->baseY, it.x, it.y, it.cx, it.cy);
    // A combo box's template height includes its dropped list, so it is not used for the closed
    // control. That gets the larger of Qt's own height and 12 units: with a base height of 12, at
    // least 18 pixels.
    if (c->kind == Kind::ComboBox) r.setHeight(std::max(cwid->sizeHint().height(), (int)std::lround(12 * w->baseY / 8)));
    cwid->setGeometry(r);
    w->children.push_back(ch);
    if (c->kind == Kind::UpDown && c->buddy) AttachBuddy(c);
    if (it.id == IDOK || (c->kind == Kind::Button && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)) {
      if ((it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) w->defId = it.id;
    }
    cwid->show();
  }
  if (!child) RegisterTopLevel(w);
  // Owner-drawn list boxes ask their dialog for the height of their items first.
  for (HWND ch : w->children) {
    Win* c = Find(ch);
    if (!c || c->kind != Kind::ListBox || !(c->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) continue;
    // The structure starts with the font's height plus 2, so a dialog that does not answer leaves
    // a usable item height. The message comes before WM_INITDIALOG, so its handler cannot count on
    // members set there.
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, (UINT)c->ctlId, 0, (UINT)c->widget->width(),
                          (UINT)QFontMetrics(font).height() + 2, 0};
    Deliver(w, WM_MEASUREITEM, (WPARAM)c->ctlId, (LPARAM)&mis);
    c->itemHeight = (int)mis.itemHeight;
  }
  // The tab order is the order of the template.
  QWidget* prev = nullptr;
  for (HWND ch : w->children) {
    Win* c = Find(ch);
    // Controls that take no focus are passed over, and prev stays on the last one that does, so
    // the chain has no gaps.
    if (!c || !c->client || c->client->focusPolicy() == Qt::NoFocus) continue;
    if (prev) QWidget::setTabOrder(prev, c->client);
    prev = c->client;
  }
  return outer;
}

const plat::hook::DialogHooks* DialogsDriven() {
  const plat::hook::DialogHooks* d = plat::hook::Hooks(plat::hook::g_dialogs);
  return d && d->driven() ? d : nullptr;
}

// Runs the next scripted action for a dialog; cancels it when nothing more is queued.
void DriveStep(CDialog* target, HWND h, int scriptId, std::function<void(int)> end) {
  const plat::hook::DialogHooks* d = DialogsDriven();
  if (!d || !Find(h)) return;
  // The action may end or destroy the dialog, so its state is looked up afresh by handle; an
  // iterator taken before the call could be stale.
  bool had = d->act(*target, scriptId);
  auto it = g_modal.find(h);
  bool open = Find(h) && it != g_modal.end() && !it->second.ended;
  if (!open) return;
  if (!had) {
    d->unanswered(scriptId);
    end(IDCANCEL);
    return;
  }
  QTimer::singleShot(0, [target, h, scriptId, end] { DriveStep(target, h, scriptId, end); });
}

// A dialog of texts and push buttons only: one click on it acts.
static bool IsQuestion(const Win* dialog) {
  // A check box, radio button, group box, edit or list makes the answer false. Texts and handles
  // that are gone do not count, so a dialog without controls is a question too.
  for (HWND c : dialog->children) {
    const Win* k = Find(c);
    if (!k || k->kind == Kind::Static) continue;
    if (k->kind != Kind::Button) return false;
    const DWORD type = k->style & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) return false;
  }
  return true;
}

int RunModal(HWND h, CDialog* actionTarget, int scriptId, std::function<void(int)> end) {
  Win* w = Find(h);
  if (!w) return -1;
  ModalState& st = g_modal[h];   // made here unless EndDialog came first
  plat::gui::BoxCall call(w->widget);
  if (const plat::hook::DialogHooks* d = DialogsDriven()) {
    d->opened(scriptId);
    QTimer::singleShot(0, [actionTarget, h, scriptId, end] { DriveStep(actionTarget, h, scriptId, end); });
  }
  // EndDialog called during WM_INITDIALOG has already set ended; the dialog is then never shown
  // and its result is returned directly.
  if (!st.ended) {
    const unsigned quits = QuitRequests();
    QEventLoop loop;
    st.loop = &loop;
    if (w->widget) {
      w->widget->setWindowModality(Qt::ApplicationModal);
      // A question takes no click until it has been on the screen a moment, counted from
      // its first picture there, however late the window system shows it.
      const bool question = IsQuestion(w);
      if (!DialogsDriven() && question) plat::gui::TakeNoHastyClicks(w->widget);
      TypeaheadFor(w->widget);
      w->widget->show();
      if (QGuiApplication::platformName() != "offscreen") w->widget->raise();
      w->widget->activateWindow();
      if (const plat::hook::DialogHooks* k = plat::hook::Hooks(plat::hook::g_dialogs)) k->shown(h, false);
      // A click the user gave before the dialog was on the screen does not answer it, nor
      // does a key given before a question. The keys typed after the one that opened any
      // other dialog are its own.
      if (!DialogsDriven()) {
        {
          std::unique_ptr<KeepTypeahead> keep(question ? nullptr : new KeepTypeahead);
          plat::gui::TakeInputOnceDrawn(w->widget);
        }
        if (Win* again = Find(h); again && again->widget) HandTypeaheadTo(again->widget, question);
      } else {
        HandTypeaheadTo(w->widget, true);
      }
      if (const plat::hook::DialogHooks* k = plat::hook::Hooks(plat::hook::g_dialogs); k && Find(h)) k->shown(h, true);
    }
    // Checked again because the dialog can be ended while it is being shown; exec would then wait
    // for a quit that has already been given.
    if (!st.ended && Find(h)) loop.exec(QEventLoop::DialogExec);
    // The loop is a local object: EndModal must not find a pointer to it once this block is left.
    st.loop = nullptr;
    // A quit request that came before the dialog makes the toolkit end every loop at once,
    // also this one: the dialog still waits until it is ended (or its window goes). One
    // that comes while it is open ends it, as the quit message ends a modal loop.
    while (!st.ended && Find(h) && QuitRequests() == quits)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  int r = g_modal[h].result;
  g_modal.erase(h);
  return r;
}

// Indexing makes the entry. It must exist before WM_INITDIALOG is sent: EndModal ignores a handle
// without one, and an EndDialog from OnInitDialog would be lost.
void BeginModal(HWND h) { g_modal[h]; }

void EndModal(HWND h, int result) {
  auto it = g_modal.find(h);
  if (it == g_modal.end()) return;
  it->second.result = result;
  it->second.ended = true;
  // The loop is told first: a hide that fails (memory short inside the toolkit) still ends
  // the dialog instead of leaving its loop waiting for good.
  if (it->second.loop) it->second.loop->quit();
  if (Win* w = Find(h); w && w->widget) {
    BoxCallEnding(w->widget);
    w->widget->hide();
    LeaveActivation(w->widget);
  }
}

bool IsModalRunning(HWND h) {
  auto it = g_modal.find(h);
  return it != g_modal.end() && !it->second.ended;
}

HWND CreateDialogWindow(CDialog* obj, UINT templateId, CWnd* parent, bool child, QWidget* hostWidget) {
  const DialogTemplate* t = FindDialogResource((int)templateId);
  if (!t) return nullptr;
  plat::InitWindowLayer();
  auto w = std::make_unique<Win>();
  w->parent = parent ? parent->m_hWnd : nullptr;
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  // Object and handle are tied before BuildDialog, because building can already send
  // WM_MEASUREITEM to the dialog.
  win->obj = obj;
  obj->m_hWnd = h;
  QWidget* pw = hostWidget;
  if (!pw && parent) {
    if (Win* p = Find(parent->m_hWnd); p && p->widget) pw = p->widget->window();
  }
  BuildDialog(win, *t, pw, child);
  if (child) {
    if (Win* p = Find(parent ? parent->m_hWnd : nullptr)) p->children.push_back(h);
  }
  return h;
}

// Runs the dialog's initialisation. One that failed leaves fields half filled: the
// dialog goes (never to be ended with OK on them) and the user is told why; false then.
// A modeless dialog's object stays its creator's, who learns that Create failed.
bool InitDialog(Win* w, BOOL* focus, bool modeless) {
  // Kept apart from w, which may be freed by the time the handler returns or throws.
  const HWND h = w->handle;
  try {
    *focus = (BOOL)Deliver(w, WM_INITDIALOG, 0, 0, Dispatch::ToCaller);
    return true;
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    if (Win* again = Find(h)) {
      // The tie is cut on both sides before the destruction, so that DestroyTree no longer reaches
      // the creator's object through the window.
      if (modeless && again->obj) {
        again->obj->m_hWnd = nullptr;
        again->obj = nullptr;
      }
      DestroyTree(h);
    }
    ReportHandlerFailure(failure, WM_INITDIALOG, h);
    return false;
  }
}

// Takes the first enabled tab stop in template order. The callers run it only when WM_INITDIALOG
// answered nonzero; an OnInitDialog that set the focus itself returns FALSE to keep it.
void InitialFocus(Win* w) {
  for (HWND c : w->children) {
    Win* k = Find(c);
    if (k && (k->style & WS_TABSTOP) && k->widget && k->widget->isEnabled()) {
      SetFocus(c);
      if (auto* le = qobject_cast<QLineEdit*>(k->client)) le->selectAll();
      return;
    }
  }
}

}  // namespace plat::gui

using namespace plat::gui;

// ---- CDialog -----------------------------------------------------------------------------------

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}
CDialog::~CDialog() = default;

LRESULT CDialog::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    LRESULT r = 0;
    // If OnMessage takes the message, OnInitDialog does not run, and neither does the
    // UpdateData(FALSE) in it that fills the controls, unless the handler does that itself.
    if (OnMessage(msg, w, l, &r)) return r;
    return OnInitDialog();
  }
  return CWnd::WindowProc(msg, w, l);
}

INT_PTR CDialog::DoModal() {
  // What the user types from here on, while the dialog is prepared and shown, is its own.
  TypeaheadHold typeahead;
  CWnd* parent = parent_ ? parent_ : AfxGetMainWnd();
  HWND h = CreateDialogWindow(this, templateId_, parent, false, nullptr);
  if (!h) return -1;
  modal_ = true;
  ownsWindow_ = true;
  BeginModal(h);
  Win* w = Find(h);
  if (w && w->widget) CenterWindow(parent);
  BOOL focus = FALSE;
  // A failed start reports itself as IDCANCEL, while a missing template gives -1. InitDialog has
  // destroyed the window, so only the modal entry and the object's own state are left to clear.
  if (!InitDialog(w, &focus, false)) {
    EndModal(h, IDCANCEL);
    g_modal.erase(h);
    modal_ = false;
    m_hWnd = nullptr;
    return IDCANCEL;
  }
  if (Win* again = Find(h); again && focus) InitialFocus(again);
  int r = RunModal(h, this, (int)templateId_, [this](int res) { EndDialog(res); });
  modal_ = false;
  // Ending a dialog only hides it; the window is destroyed here, after the loop has returned, so
  // handlers still running at EndDialog keep a valid window.
  if (Find(h)) DestroyTree(h);
  m_hWnd = nullptr;
  return r;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  templateId_ = templateId;
  parent_ = parent;
  HWND h = CreateDialogWindow(this, templateId, parent ? parent : AfxGetMainWnd(), false, nullptr);
  if (!h) return FALSE;
  ownsWindow_ = true;
  modal_ = false;
  Win* w = Find(h);
  CenterWindow(parent ? parent : AfxGetMainWnd());
  BOOL focus = FALSE;
  if (!InitDialog(w, &focus, true)) {
    m_hWnd = nullptr;
    return FALSE;
  }
  // The first pointer may be stale: the initialisation can destroy the window and still return
  // normally, in which case Create fails.
  w = Find(h);
  if (!w) return FALSE;
  const plat::DialogTemplate* t = plat::FindDialogResource((int)templateId);
  if (t && (t->style & WS_VISIBLE) && w->widget) w->widget->show();
  if (focus) InitialFocus(w);
  return TRUE;
}

// A modeless dialog is only hidden here and keeps its window, so a modeless class destroys it in
// its own OnOK and OnCancel.
void CDialog::EndDialog(int result) {
  if (IsModalRunning(m_hWnd)) EndModal(m_hWnd, result);
  else if (Win* w = Find(m_hWnd); w && w->widget) {
    w->widget->hide();
    LeaveActivation(w->widget);
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(UINT id, UINT code) {
  // BN_CLICKED is 0, so the bare IDCANCEL that DialogWidget::reject delivers passes this test as a
  // click on the button does.
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) { OnOK(); return TRUE; }
  if (id == IDCANCEL) { OnCancel(); return TRUE; }
  return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessage(m_hWnd, msg); }

void CDialog::NextDlgCtrl() const {
  if (CWnd* n = GetNextDlgTabItem(GetFocus(), FALSE)) ::SetFocus(n->m_hWnd);
}
void CDialog::PrevDlgCtrl() const {
  if (CWnd* n = GetNextDlgTabItem(GetFocus(), TRUE)) ::SetFocus(n->m_hWnd);
}
void CDialog::GotoDlgCtrl(CWnd* ctl) {
  if (!ctl) return;
  ::SetFocus(ctl->m_hWnd);
  if (Win* w = Find(ctl->m_hWnd))
    if (auto* le = qobject_cast<QLineEdit*>(w->client)) le->selectAll();
}
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
void CDialog::MapDialogRect(LPRECT r) const {
  Win* w = Find(m_hWnd);
  // Without a window, bases of 6 and 12 are assumed. The rectangle 4, 8, 44, 24 then becomes 6,
  // 12, 66, 36.
  double bx = w ? w->baseX : 6, by = w ? w->baseY : 12;
  QRect q = DluRect(bx, by, r->left, r->top, r->right - r->left, r->bottom - r->top);
  *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
}

// ---- The dialog keyboard ------------------------------------------------------------------------

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  Win* d = Find(dialog);
  if (!d || !msg) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // The key press of Tab or Escape has its own handling below; its character is swallowed here so
  // that it does not reach the control as text.
  if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == 27)) return TRUE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  // The control the key is for: a direct child of the dialog.
  HWND ctl = msg->hwnd;
  while (ctl && GetParent(ctl) != dialog) ctl = GetParent(ctl);
  // For a window nested inside a control, the climb stops at the dialog's direct child. A message
  // to the dialog itself climbs past it, so ctl and c end up null.
  Win* c = Find(ctl);
  switch (msg->wParam) {
    case VK_TAB: {
      if (GetKeyState(VK_CONTROL) < 0) return FALSE;
      CWnd* dw = CWnd::FromHandle(dialog);
      CWnd* next = dw->GetNextDlgTabItem(c ? CWnd::FromHandle(ctl) : nullptr, GetKeyState(VK_SHIFT) < 0);
      if (next) {
        ::SetFocus(next->m_hWnd);
        if (Win* n = Find(next->m_hWnd))
          if (auto* le = qobject_cast<QLineEdit*>(n->client)) le->selectAll();
      }
      return TRUE;
    }
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
      // Within a group of buttons the arrows move the focus, round the group; an automatic
      // radio button that gets it is checked as if clicked. Other controls keep their arrows.
      if (!c || c->kind != Kind::Button) return FALSE;
      std::vector<HWND> group = GroupOf(c);
      auto at = std::find(group.begin(), group.end(), ctl);
      if (at == group.end()) return FALSE;
      bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      size_t n = group.size(), i = (size_t)(at - group.begin());
      for (size_t step = 1; step < n; ++step) {
        // Adding n before the subtraction keeps the index from going below zero: with n = 3 and i
        // = 0, back gives 2 and forward gives 1. Steps 1 to n - 1 try each other member once, so a
        // group with no usable neighbour keeps the focus.
        HWND h = group[back ? (i + n - step) % n : (i + step) % n];
        Win* k = Find(h);
        if (!k || !k->widget || !k->client || k->client->focusPolicy() == Qt::NoFocus) continue;
        if (!k->widget->isVisibleTo(d->widget) || !k->widget->isEnabled()) continue;
        ::SetFocus(h);
        if (Win* again = Find(h); again && again->kind == Kind::Button && (again->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          ClickButton(again);
        else if (auto* le = qobject_cast<QLineEdit*>(k->client))
          le->selectAll();
        break;
      }
      return TRUE;
    }
    case VK_RETURN: {
      if (c && c->kind == Kind::Edit && (c->style & ES_MULTILINE) && (c->style & ES_WANTRETURN)) return FALSE;
      int id;
      // A focused push button answers Enter itself; from other controls the key goes to the
      // default button, or to IDOK if the dialog names none.
      if (c && c->kind == Kind::Button && ((c->style & BS_TYPEMASK) == BS_PUSHBUTTON ||
                                           (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ||
                                           (c->style & BS_TYPEMASK) == BS_OWNERDRAW)) {
        id = c->ctlId;
      } else {
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD((uintptr_t)def) == DC_HASDEFID ? (int)LOWORD((uintptr_t)def) : (int)IDOK;
      }
      HWND b = GetDlgItem(dialog, id);
      if (b && !IsWindowEnabled(b)) return TRUE;
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)b);
      return TRUE;
    }
    case VK_ESCAPE: {
      HWND b = GetDlgItem(dialog, IDCANCEL);
      if (b && !IsWindowEnabled(b)) return TRUE;
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)b);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// ---- Data exchange -------------------------------------------------------------------------------

namespace {

// The framework's standard messages (a program's string table may replace them).
enum : UINT { AFX_IDP_PARSE_INT = 0xF110, AFX_IDP_PARSE_REAL = 0xF111, AFX_IDP_PARSE_INT_RANGE = 0xF112,
              AFX_IDP_PARSE_REAL_RANGE = 0xF113, AFX_IDP_PARSE_STRING_SIZE = 0xF114,
              AFX_IDP_PARSE_BYTE = 0xF116, AFX_IDP_PARSE_UINT = 0xF117 };

std::string Prompt(UINT id) {
  if (const char* s = plat::FindStringResource(id)) return s;
  const char* utf8 = "";
  switch (id) {
    case AFX_IDP_PARSE_INT: utf8 = "整数を入力してください。"; break;
    case AFX_IDP_PARSE_REAL: utf8 = "数値を入力してください。"; break;
    case AFX_IDP_PARSE_INT_RANGE: utf8 = "%1 から %2 までの整数を入力してください。"; break;
    case AFX_IDP_PARSE_REAL_RANGE: utf8 = "%1 から %2 までの数値を入力してください。"; break;
    case AFX_IDP_PARSE_STRING_SIZE: utf8 = "%1 文字以内で入力してください。"; break;
    case AFX_IDP_PARSE_BYTE: utf8 = "0 から 255 までの整数を入力してください。"; break;
    case AFX_IDP_PARSE_UINT: utf8 = "正の整数を入力してください。"; break;
  }
  return plat::Utf8ToSjis(utf8);
}

// Does not return: Fail throws, so callers may use the value after it without another test. The
// message comes first, because nothing after Fail would run. Limits 0 and 200 turn "%1 から %2" into
// "0 から 200".
void FailWith(CDataExchange* dx, UINT id, const std::string& a = {}, const std::string& b = {}) {
  std::string text = Prompt(id);
  size_t p;
  if ((p = text.find("%1")) != std::string::npos) text.replace(p, 2, a);
  if ((p = text.find("%2")) != std::string::npos) text.replace(p, 2, b);
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

std::string Text(CDataExchange* dx, int id) {
  HWND h = dx->PrepareEditCtrl(id);
  int n = GetWindowTextLength(h);
  // One byte more than the length, for the terminator; the text is then cut to what was really
  // copied, and a negative count gives an empty string.
  std::string s((size_t)n + 1, '\0');
  int got = GetWindowText(h, s.data(), n + 1);
  s.resize((size_t)std::max(got, 0));
  return s;
}

void SetText(CDataExchange* dx, int id, const std::string& s) {
  HWND h = dx->PrepareEditCtrl(id);
  SetWindowText(h, s.c_str());
}

// Blanks, a number, blanks, nothing else; full-width digits and signs read as theirs.
bool ScanLong(const std::string& s, long long* v, bool allowSign) {
  long long x;
  if (!ReadTypedInteger(s, &x)) return false;
  // The sign itself is looked for in the ASCII form, so a full-width minus counts too, and "-0" is
  // refused for an unsigned field although its value is 0.
  if (!allowSign && TypedNumberAscii(s).find('-') != std::string::npos) return false;
  *v = x;
  return true;
}

bool ScanDouble(const std::string& s, double* v) { return ReadTypedNumber(s, v); }

// The range is checked on the wide value before it is narrowed: 300 typed for a BYTE fails, where
// a plain cast would store 44. A failed check throws, so the variable keeps its old value.
template <typename T>
void ExchangeInt(CDataExchange* dx, int id, T& value, long long lo, long long hi, UINT failId, bool isSigned) {
  if (dx->m_bSaveAndValidate) {
    long long v;
    if (!ScanLong(Text(dx, id), &v, isSigned) || v < lo || v > hi) FailWith(dx, failId);
    value = (T)v;
  } else {
    SetText(dx, id, isSigned ? crt_format("%lld", (long long)value) : crt_format("%llu", (unsigned long long)value));
  }
}

// DBL_DIG (15) or FLT_DIG (6) significant digits hide the rounding of binary fractions: 0.1f held
// as a double shows as 0.1 with 6 digits and not as 0.100000001490116.
std::string FormatNumber(double v, int digits) { return crt_format("%.*g", digits, v); }

}  // namespace

// Remembers the control for Fail and for DDV_MaxChars, so each check belongs right after the
// exchange of its own field. The edit flag is cleared here and set again by PrepareEditCtrl.
HWND CDataExchange::PrepareCtrl(int id) {
  m_idLastControl = id;
  m_bEditLastControl = false;
  return ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  m_bEditLastControl = true;
  return h;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (h) {
      ::SetFocus(h);
      if (m_bEditLastControl) SendMessage(h, EM_SETSEL, 0, -1);
    }
  }
  // Leaves DoDataExchange at once: the fields before this one are already stored, those after it
  // are not read.
  throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bSaveAndValidate) value = Text(dx, id);
  else SetText(dx, id, value.str());
}
void DDX_Text(CDataExchange* dx, int id, int& v) { ExchangeInt(dx, id, v, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT, true); }
void DDX_Text(CDataExchange* dx, int id, long& v) { ExchangeInt(dx, id, v, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT, true); }
void DDX_Text(CDataExchange* dx, int id, short& v) { ExchangeInt(dx, id, v, -32768, 32767, AFX_IDP_PARSE_INT, true); }
void DDX_Text(CDataExchange* dx, int id, UINT& v) { ExchangeInt(dx, id, v, 0, UINT32_MAX, AFX_IDP_PARSE_UINT, false); }
void DDX_Text(CDataExchange* dx, int id, BYTE& v) { ExchangeInt(dx, id, v, 0, 255, AFX_IDP_PARSE_BYTE, false); }
void DDX_Text(CDataExchange* dx, int id, double& v) {
  if (dx->m_bSaveAndValidate) {
    double d;
    if (!ScanDouble(Text(dx, id), &d)) FailWith(dx, AFX_IDP_PARSE_REAL);
    v = d;
  } else {
    SetText(dx, id, FormatNumber(v, DBL_DIG));
  }
}
void DDX_Text(CDataExchange* dx, int id, float& v) {
  if (dx->m_bSaveAndValidate) {
    double d;
    if (!ScanDouble(Text(dx, id), &d)) FailWith(dx, AFX_IDP_PARSE_REAL);
    v = (float)d;
  } else {
    SetText(dx, id, FormatNumber(v, FLT_DIG));
  }
}
void DDX_Text(CDataExchange* dx, int id, char* buf, int size) {
  if (dx->m_bSaveAndValidate) {
    std::string s = Text(dx, id);
    plat::SjisCopyCut(buf, s.c_str(), (size_t)size);
  } else {
    SetText(dx, id, buf ? buf : "");
  }
}

namespace {

// The typed number of a dialog's edit, or the framework's message with the edit focused
// and its text selected.
template <typename Read>
bool ReadField(HWND h, UINT failId, Read read) {
  // Outside a data exchange, failure is a false result and not an exception. A missing control
  // also brings the message, but there is nothing to focus.
  std::string text;
  if (h) {
    text.assign((size_t)GetWindowTextLength(h) + 1, '\0');
    text.resize((size_t)std::max(GetWindowText(h, text.data(), (int)text.size()), 0));
  }
  if (h && read(text)) return true;
  AfxMessageBox(Prompt(failId).c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (h) {
    ::SetFocus(h);
    SendMessage(h, EM_SETSEL, 0, -1);
  }
  return false;
}

}  // namespace

bool ReadNumberEdit(HWND edit, double* value) {
  return ReadField(edit, AFX_IDP_PARSE_REAL, [&](const std::string& t) { return ReadTypedNumber(t, value); });
}

bool ReadNumberField(HWND dialog, int id, double* value) { return ReadNumberEdit(::GetDlgItem(dialog, id), value); }

bool ReadIntegerEdit(HWND edit, int* value) {
  return ReadField(edit, AFX_IDP_PARSE_INT, [&](const std::string& t) {
    long long v;
    if (!ReadTypedInteger(t, &v) || v < INT32_MIN || v > INT32_MAX) return false;
    *value = (int)v;
    return true;
  });
}

bool ReadIntegerField(HWND dialog, int id, int* value) { return ReadIntegerEdit(::GetDlgItem(dialog, id), value); }

bool ReadIntegerEdit(HWND edit, int lo, int hi, int* value) {
  // Read into a local first, so that *value is written only when the number is in range. The inner
  // call has already shown its own message when the text is no integer, so one failure never
  // brings two boxes.
  int v = 0;
  if (!ReadIntegerEdit(edit, &v)) return false;
  if (v >= lo && v <= hi) {
    *value = v;
    return true;
  }
  std::string text = Prompt(AFX_IDP_PARSE_INT_RANGE);
  for (const auto& [mark, n] : {std::pair{"%1", lo}, std::pair{"%2", hi}})
    if (const size_t p = text.find(mark); p != std::string::npos) text.replace(p, 2, std::to_string(n));
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  ::SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  return false;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = (int)SendMessage(h, BM_GETCHECK, 0, 0);
  else SendMessage(h, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Radio(CDataExchange* dx, int firstId, int& value) {
  HWND h = dx->PrepareCtrl(firstId);
  Win* first = Find(h);
  if (!first) return;
  // -1 stays if no button is checked. In the other direction a value of -1 matches no index and
  // clears them all.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND r : GroupOf(first)) {
    Win* w = Find(r);
    if (!w || w->kind != Kind::Button || !(((w->style & BS_TYPEMASK) == BS_RADIOBUTTON) ||
                                           ((w->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)))
      continue;
    if (dx->m_bSaveAndValidate) {
      if (w->checked) value = index;
    } else {
      SendMessage(r, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = (int)SendMessage(h, CB_GETCURSEL, 0, 0);
  else SendMessage(h, CB_SETCURSEL, (WPARAM)(intptr_t)index, 0);
}

static void ExchangeCBString(CDataExchange* dx, int id, CString& value, bool exact) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    int n = GetWindowTextLength(h);
    // The control's own text comes first; the selected item is asked only when that text is empty,
    // and with no selection either the value becomes empty.
    if (n > 0) {
      std::string s((size_t)n + 1, '\0');
      s.resize((size_t)GetWindowText(h, s.data(), n + 1));
      value = s;
    } else {
      int i = (int)SendMessage(h, CB_GETCURSEL, 0, 0);
      if (i >= 0) {
        int len = (int)SendMessage(h, CB_GETLBTEXTLEN, (WPARAM)i, 0);
        std::string s((size_t)len + 1, '\0');
        SendMessage(h, CB_GETLBTEXT, (WPARAM)i, (LPARAM)s.data());
        s.resize((size_t)len);
        value = s;
      } else {
        value.Empty();
      }
    }
  } else {
    // -1 starts the search at the first item. CB_FINDSTRING accepts an item that merely begins
    // with the value, so "AB" can select "ABC"; the exact form does not. Text without a match is
    // put into the control itself.
    int i = (int)SendMessage(h, exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, (WPARAM)-1, (LPARAM)value.c_str());
    if (i >= 0) SendMessage(h, CB_SETCURSEL, (WPARAM)i, 0);
    else SetWindowText(h, value.c_str());
  }
}
void DDX_CBString(CDataExchange* dx, int id, CString& value) { ExchangeCBString(dx, id, value, false); }
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) { ExchangeCBString(dx, id, value, true); }

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = (int)SendMessage(h, LB_GETCURSEL, 0, 0);
  else SendMessage(h, LB_SETCURSEL, (WPARAM)(intptr_t)index, 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    int i = (int)SendMessage(h, LB_GETCURSEL, 0, 0);
    if (i < 0) { value.Empty(); return; }
    int len = (int)SendMessage(h, LB_GETTEXTLEN, (WPARAM)i, 0);
    std::string s((size_t)len + 1, '\0');
    SendMessage(h, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize((size_t)len);
    value = s;
  } else {
    SendMessage(h, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.c_str());
  }
}

void DDX_Scroll(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = GetScrollPos(h, SB_CTL);
  else SetScrollPos(h, SB_CTL, value, TRUE);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Runs at every exchange in both directions, so only the first attaches the control. That is
  // normally the UpdateData(FALSE) in OnInitDialog: a control member is ready only after the base
  // OnInitDialog has run.
  if (!control.m_hWnd) control.SubclassWindow(dx->PrepareCtrl(id));
}

// Loading limits what can be typed, and saving checks the length again. The unit is bytes: a limit
// of 40 holds 20 full-width characters of two bytes each in Shift-JIS.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxBytes) {
  if (dx->m_bSaveAndValidate) {
    if (value.GetLength() > maxBytes) FailWith(dx, AFX_IDP_PARSE_STRING_SIZE, crt_format("%d", maxBytes));
  } else if (dx->m_idLastControl) {
    HWND h = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl);
    if (Win* w = Find(h)) SendMessage(h, w->kind == Kind::ComboBox ? CB_LIMITTEXT : EM_LIMITTEXT, (WPARAM)maxBytes, 0);
  }
}

// Both ends belong to the range, so 200 passes a check of 0 to 200 and 201 fails. Nothing is
// checked while the controls are being filled.
template <typename T>
static void CheckRange(CDataExchange* dx, T v, T lo, T hi, bool real) {
  if (!dx->m_bSaveAndValidate || (v >= lo && v <= hi)) return;
  if (real) FailWith(dx, AFX_IDP_PARSE_REAL_RANGE, FormatNumber((double)lo, DBL_DIG), FormatNumber((double)hi, DBL_DIG));
  else FailWith(dx, AFX_IDP_PARSE_INT_RANGE, crt_format("%lld", (long long)lo), crt_format("%lld", (long long)hi));
}
void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxShort(CDataExchange* dx, short v, short lo, short hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE v, BYTE lo, BYTE hi) { CheckRange(dx, v, lo, hi, false); }
void DDV_MinMaxDouble(CDataExchange* dx, double v, double lo, double hi) { CheckRange(dx, v, lo, hi, true); }
void DDV_MinMaxFloat(CDataExchange* dx, float v, float lo, float hi) { CheckRange(dx, v, lo, hi, true); }
