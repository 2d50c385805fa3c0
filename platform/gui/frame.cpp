// The frame window, the view, the document and the single-document template.
#include <QCloseEvent>
#include <QMainWindow>
#include <QShortcut>
#include <QVBoxLayout>
#include "internal.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/frame.h"

namespace plat::gui {
namespace {

// Carries the document, view and frame classes on Qt main windows. A template makes the document
// and the frame, creating the frame makes the view, and the view's widget fills the frame's
// central widget. Qt's close and resize events go on as window messages to the window found by its
// handle. Commands and their update queries go to the active view, its document, the frame and the
// application, in that order, and stop at the first that takes them. These objects hold plain
// pointers to one another, so the order in which they are set and cleared matters.
class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(HWND h) : h_(h) {}
 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignored, so Qt does not close the window by itself: the WM_CLOSE handler decides, and
    // OnClose may refuse.
    e->ignore();
    if (Win* w = Find(h_)) Deliver(w, WM_CLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    if (Win* w = Find(h_)) {
      // The size sent is that of the client area, not the main window's size that the event
      // carries.
      QRect c = ClientRect(w);
      Deliver(w, WM_SIZE, isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(c.width(), c.height()));
    }
  }
 private:
  // The handle, not the Win pointer: each event looks it up again and sends nothing once the
  // window is gone.
  HWND h_;
};

// One per frame, made in its constructor and deleted in its destructor. doc and tmpl are borrowed:
// the template sets them and deletes the document itself.
struct FrameImpl {
  // Turns null by itself when Qt deletes the widget; FrameCreateView tests it before use.
  QPointer<QWidget> central;
  std::function<CView*()> makeView;
  CDocument* doc = nullptr;
  CDocTemplate* tmpl = nullptr;
  // Children of the frame's widget, listed so that the next LoadAccelTable can replace them.
  std::vector<QShortcut*> accels;
  CMenu menu;
};

// Ctrl+S comes as FVIRTKEY | FCONTROL with key 'S': Key_A + 18 is Key_S, joined with Qt::CTRL. A
// virtual key without a counterpart here gives an empty sequence, which LoadAccelTable skips.
QKeySequence AccelKey(const plat::AccelRes& a) {
  int mods = 0;
  if (a.flags & plat::FSHIFT) mods |= Qt::SHIFT;
  if (a.flags & plat::FCONTROL) mods |= Qt::CTRL;
  if (a.flags & plat::FALT) mods |= Qt::ALT;
  int key = 0;
  WORD k = a.key;
  // Without FVIRTKEY the entry holds a character, not a virtual key code.
  if (!(a.flags & plat::FVIRTKEY)) return QKeySequence(QChar(k));
  if (k >= 'A' && k <= 'Z') key = Qt::Key_A + (k - 'A');
  else if (k >= '0' && k <= '9') key = Qt::Key_0 + (k - '0');
  else if (k >= VK_F1 && k <= VK_F12) key = Qt::Key_F1 + (k - VK_F1);
  else {
    switch (k) {
      case VK_DELETE: key = Qt::Key_Delete; break;
      case VK_INSERT: key = Qt::Key_Insert; break;
      case VK_RETURN: key = Qt::Key_Return; break;
      case VK_ESCAPE: key = Qt::Key_Escape; break;
      case VK_BACK: key = Qt::Key_Backspace; break;
      case VK_TAB: key = Qt::Key_Tab; break;
      case VK_HOME: key = Qt::Key_Home; break;
      case VK_END: key = Qt::Key_End; break;
      case VK_PRIOR: key = Qt::Key_PageUp; break;
      case VK_NEXT: key = Qt::Key_PageDown; break;
      case VK_LEFT: key = Qt::Key_Left; break;
      case VK_RIGHT: key = Qt::Key_Right; break;
      case VK_UP: key = Qt::Key_Up; break;
      case VK_DOWN: key = Qt::Key_Down; break;
      case VK_SPACE: key = Qt::Key_Space; break;
      default: return QKeySequence();
    }
  }
  return QKeySequence(key | mods);
}

// The caption of a frame as its style asks: the close button and the window menu only
// with WS_SYSMENU, the minimise and maximise buttons only with their boxes besides;
// none for a pop-up frame without WS_CAPTION.
Qt::WindowFlags FrameWindowFlags(DWORD style) {
  // A pop-up frame without a caption has no border either, as a pop-up window.
  if ((style & WS_POPUP) && !(style & WS_CAPTION)) return Qt::Window | Qt::FramelessWindowHint;
  // CustomizeWindowHint switches off Qt's default set of title bar buttons, so that only those
  // added below appear.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

}  // namespace
}  // namespace plat::gui

using namespace plat::gui;

// Reaches the frame's impl_ as a FrameImpl, also for code outside the class such as CDocTemplate
// and FrameCreateView.
struct PlatFrameAccess {
  static FrameImpl*& Impl(CFrameWnd* f) { return reinterpret_cast<FrameImpl*&>(f->impl_); }
};

// ---- CFrameWnd -------------------------------------------------------------------------------------

CFrameWnd::CFrameWnd() { impl_ = new FrameImpl; }

CFrameWnd::~CFrameWnd() {
  if (m_hWnd) {
    // The window lets go of this object first: it is already being destroyed, and a PostNcDestroy
    // reached through the window would delete it again.
    if (Win* w = Find(m_hWnd); w && w->obj == this) w->obj = nullptr;
    DestroyTree(m_hWnd);
    m_hWnd = nullptr;
  }
  delete PlatFrameAccess::Impl(this);
}

BOOL CFrameWnd::Create(const char*, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char* menuName) {
  plat::InitWindowLayer();
  CREATESTRUCT cs{};
  cs.x = rect.left; cs.y = rect.top;
  cs.cx = rect.right - rect.left; cs.cy = rect.bottom - rect.top;
  cs.style = (LONG)style;
  cs.lpszName = title;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  // PreCreateWindow may change cs or refuse. Nothing has been made yet, so a refusal leaves
  // nothing to undo; from here on size, style, title and parent come from cs, not from the
  // arguments.
  if (!PreCreateWindow(cs)) return FALSE;
  m_frameStyle = (DWORD)cs.style;
  auto w = std::make_unique<Win>();
  w->kind = Kind::Frame;
  // The FWS_ bits concern only the frame's title; m_frameStyle keeps them for OnUpdateFrameTitle.
  w->style = (DWORD)cs.style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
  w->text = cs.lpszName ? cs.lpszName : title_.str();
  w->parent = cs.hwndParent;
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  // Object and handle are tied together before WM_CREATE, whose handlers already work with m_hWnd.
  win->obj = this;
  m_hWnd = h;
  ownsWindow_ = true;
  createdHere_ = true;
  auto* fw = new FrameWidget(h);
  auto* central = new QWidget(fw);
  auto* lay = new QVBoxLayout(central);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  fw->setCentralWidget(central);
  // Must be set before WM_CREATE, as OnCreate puts the view into this widget's layout.
  PlatFrameAccess::Impl(this)->central = central;
  Bind(win, fw, central);
  fw->setWindowTitle(CaptionText(win->text));
  // Done while the window is still hidden: Qt hides a visible widget when its flags change.
  fw->setWindowFlags(FrameWindowFlags((DWORD)cs.style));
  // LoadFrame passes an empty rectangle, so its frames take the default size unless
  // PreCreateWindow fills one in.
  if (cs.cx > 0 && cs.cy > 0) fw->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
  else fw->resize(1024, 720);
  if (menuName) {
    FrameImpl* impl = PlatFrameAccess::Impl(this);
    if (impl->menu.LoadMenu((UINT)(uintptr_t)menuName)) ::SetMenu(h, impl->menu.m_hMenu);
  }
  RegisterTopLevel(win);
  if (WindowProc(WM_CREATE, 0, (LPARAM)&cs) == -1) {
    DestroyTree(h);
    m_hWnd = nullptr;
    return FALSE;
  }
  // A WM_CREATE handler may have destroyed the window, and then fw must not be touched.
  if (!Find(h)) return FALSE;
  // Without WS_VISIBLE the frame stays hidden until it is shown later, as ActivateFrame does for
  // the template's frames.
  if (cs.style & WS_VISIBLE) {
    if (cs.style & WS_MAXIMIZE) fw->showMaximized();
    else fw->show();
  }
  return TRUE;
}

// Title, menu and accelerators share one resource id. A title already set is kept; otherwise the
// string resource gives its first line, so "Editor\nText" becomes "Editor".
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
  resourceId_ = resourceId;
  if (title_.IsEmpty()) {
    if (const char* s = plat::FindStringResource(resourceId)) {
      std::string t = s;
      size_t nl = t.find('\n');
      if (nl != std::string::npos) t.resize(nl);
      title_ = t;
    } else if (AfxGetApp() && AfxGetApp()->m_pszAppName) {
      title_ = AfxGetApp()->m_pszAppName;
    }
  }
  const char* menu = plat::FindMenuResource((int)resourceId) ? MAKEINTRESOURCE(resourceId) : nullptr;
  if (!Create(nullptr, title_, style, RECT{0, 0, 0, 0}, parent, menu)) return FALSE;
  // Needs the widget that Create made. The result is ignored, since a frame may have no
  // accelerators.
  LoadAccelTable(resourceId);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id) {
  const plat::AccelTable* t = plat::FindAccelResource((int)id);
  Win* w = Find(m_hWnd);
  // Tested before the old shortcuts are deleted: an unknown id leaves the present ones working.
  if (!t || !w || !w->widget) return FALSE;
  FrameImpl* impl = PlatFrameAccess::Impl(this);
  for (QShortcut* s : impl->accels) delete s;
  impl->accels.clear();
  HWND h = m_hWnd;
  for (int i = 0; i < t->entryCount; ++i) {
    QKeySequence k = AccelKey(t->entries[i]);
    if (k.isEmpty()) continue;
    auto* s = new QShortcut(k, w->widget);
    s->setContext(Qt::WindowShortcut);
    // Sent with 1 in the high word of wParam, which marks an accelerator; a menu command has 0
    // there.
    UINT cmd = t->entries[i].command;
    // The command runs as the key is dispatched, before the keys typed behind it are read:
    // a dialog it opens takes them.
    QObject::connect(s, &QShortcut::activated, s, [h, cmd] { ::SendMessage(h, WM_COMMAND, MAKEWPARAM(cmd, 1), 0); });
    impl->accels.push_back(s);
  }
  return TRUE;
}

CMenu* CFrameWnd::GetFrameMenu() const { return &PlatFrameAccess::Impl(const_cast<CFrameWnd*>(this))->menu; }

// The template and the application drop their pointers before the frame deletes itself, so a frame
// must come from new. The template keeps its document and makes a new frame at the next
// OpenDocumentFile.
void CFrameWnd::PostNcDestroy() {
  if (FrameImpl* impl = PlatFrameAccess::Impl(this); impl && impl->tmpl) impl->tmpl->FrameGone(this);
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

// The document may refuse before anything is touched. Closing empties it but does not delete it.
void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  if (doc) doc->OnCloseDocument();
  DestroyWindow();
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code) {
  // A view without a window is passed over, and with it its document.
  if (activeView_ && activeView_->m_hWnd && activeView_->OnCmdMsg(id, code)) return TRUE;
  if (OnCommand(id, code)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCommand(id, code);
}

BOOL CFrameWnd::OnUpdateCmdMsg(CCmdUI* ui) {
  if (activeView_ && activeView_->m_hWnd && activeView_->OnUpdateCmdMsg(ui)) return TRUE;
  if (OnUpdateCommand(ui)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnUpdateCommand(ui);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = activeView_;
  // Both fields change before the notifications, so a handler that asks for the active view gets
  // the new one.
  activeView_ = view;
  m_pViewActive = view;
  if (notify && old != view) {
    if (old) old->OnActivateView(FALSE, view, old);
    if (view) view->OnActivateView(TRUE, view, old);
  }
}

CDocument* CFrameWnd::GetActiveDocument() const {
  // An active view's answer counts even when it is null; the template's document serves only while
  // no view is active.
  if (activeView_) return activeView_->GetDocument();
  return PlatFrameAccess::Impl(const_cast<CFrameWnd*>(this))->doc;
}

CWnd* CFrameWnd::GetMessageBar() const {
  Win* w = Find(m_hWnd);
  if (!w) return nullptr;
  for (HWND c : w->children)
    if (auto* sb = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(c))) return sb;
  return nullptr;
}

// A null text brings back the idle message, from the string resource if there is one.
void CFrameWnd::SetMessageText(const char* text) {
  auto* sb = dynamic_cast<CStatusBar*>(GetMessageBar());
  if (!sb) return;
  if (!text) {
    const char* idle = plat::FindStringResource(AFX_IDS_IDLEMESSAGE);
    text = idle ? idle : "\x83\x8C\x83\x66\x83\x42";
  }
  sb->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT stringId) {
  const char* s = plat::FindStringResource(stringId);
  if (!s) { SetMessageText((const char*)nullptr); return; }
  // Only the part before the first newline is shown: "Open a file\nOpen" gives "Open a file".
  std::string t = s;
  size_t nl = t.find('\n');
  if (nl != std::string::npos) t.resize(nl);
  SetMessageText(t.c_str());
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (Win* w = Find(m_hWnd); w && w->widget) w->widget->updateGeometry();
}

void CFrameWnd::ShowControlBar(CWnd* bar, BOOL show, BOOL) {
  if (bar) bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(m_frameStyle & FWS_ADDTOTITLE) || !addToTitle) return;
  CDocument* doc = GetActiveDocument();
  // Built from the frame's own title each time, so document names do not pile up: "a.txt" and
  // "Editor" give "a.txt - Editor".
  std::string title = title_.str();
  if (doc) {
    if (m_frameStyle & FWS_PREFIXTITLE) title = doc->GetTitle().str() + " - " + title;
    else title = doc->GetTitle().str() + " - " + title;
  }
  ::SetWindowText(m_hWnd, title.c_str());
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1) {
    CWinApp* app = AfxGetApp();
    cmdShow = app ? app->m_nCmdShow : SW_SHOWNORMAL;
  }
  Win* w = Find(m_hWnd);
  // SW_SHOWNORMAL would restore a maximised window to its normal size; SW_SHOW leaves it
  // maximised.
  if (w && w->widget && w->widget->isMaximized() && cmdShow == SW_SHOWNORMAL) cmdShow = SW_SHOW;
  ShowWindow(cmdShow);
  SetForegroundWindow();
}

// ---- CView -----------------------------------------------------------------------------------------

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
  // No notification: this view is being destroyed and must not get OnActivateView any more.
  if (auto* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
}

// Climbs through all parents, so a view nested in other windows finds its frame too.
CFrameWnd* CView::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return f;
  return nullptr;
}

void CView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  OnDraw(dc);
  EndPaint(m_hWnd, &ps);
}

// The view ends with its window, so it must come from new.
void CView::PostNcDestroy() { delete this; }

BOOL CView::OnCmdMsg(UINT id, UINT code) {
  if (OnCommand(id, code)) return TRUE;
  return m_pDocument && m_pDocument->OnCommand(id, code);
}

BOOL CView::OnUpdateCmdMsg(CCmdUI* ui) {
  if (OnUpdateCommand(ui)) return TRUE;
  return m_pDocument && m_pDocument->OnUpdateCommand(ui);
}

// ---- CDocument -------------------------------------------------------------------------------------

CDocument::~CDocument() {
  // Views may outlive the document; with a null pointer their destructors do not call RemoveView
  // on it.
  for (CView* v : views_) v->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(FALSE);
  // The literal is UTF-8, while titles are held in Shift-JIS.
  if (title_.IsEmpty()) title_ = plat::Utf8ToSjis("無題");
  return TRUE;
}

// Reads no file: it empties the document and names it after the path. Loading is up to a derived
// class.
BOOL CDocument::OnOpenDocument(const char* path) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  std::string p = path ? path : "";
  // A plain byte search could stop inside a character, as the second byte of a Shift-JIS pair may
  // be 0x5C, the backslash. "C:\data\a.txt" is cut at 7 and gives "a.txt".
  size_t cut = plat::SjisFindLast(p, '\\');
  title_ = cut == std::string::npos ? p : p.substr(cut + 1);
  return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }

void CDocument::SetTitle(const char* title) {
  title_ = title ? title : "";
  for (CView* v : views_)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

void CDocument::AddView(CView* view) {
  // A view added twice is listed once, so UpdateAllViews calls it once.
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  // The view may already belong to another document through that one's AddView; that link is kept.
  if (view->m_pDocument == this) view->m_pDocument = nullptr;
}

// The sender is left out, as the view that already shows the change; null reaches every view.
// OnUpdate must not add or remove views, which would upset the loop.
void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject) {
  for (CView* v : views_)
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

// pos counts from 1, and 0 means the end. With two views, 1 gives the first and sets 2, then 2
// gives the second and sets 0.
CView* CDocument::GetNextView(intptr_t& pos) const {
  if (pos <= 0 || (size_t)pos > views_.size()) { pos = 0; return nullptr; }
  CView* v = views_[(size_t)pos - 1];
  pos = (size_t)pos < views_.size() ? pos + 1 : 0;
  return v;
}

// ---- CDocTemplate ----------------------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT resourceId, std::function<CDocument*()> makeDoc,
                           std::function<CFrameWnd*()> makeFrame, std::function<CView*()> makeView)
    : resourceId_(resourceId), makeDoc_(std::move(makeDoc)), makeFrame_(std::move(makeFrame)),
      makeView_(std::move(makeView)) {}

CDocTemplate::~CDocTemplate() {
  // The frame may outlive the template, and its PostNcDestroy would otherwise call FrameGone on a
  // deleted object.
  if (frame_) PlatFrameAccess::Impl(frame_)->tmpl = nullptr;
  delete doc_;
}

void CDocTemplate::DeleteDocument() {
  CDocument* doc = doc_;
  // Cleared first, so that nothing run by the document's destructor finds it here.
  doc_ = nullptr;
  delete doc;
}

void CDocTemplate::FrameGone(CFrameWnd* frame) {
  if (frame_ == frame) frame_ = nullptr;
}

// Holds one document and one frame: the first call makes them, later calls load into the same
// ones. Returns null if the frame cannot be created or the document refuses.
CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  if (!doc_) {
    doc_ = makeDoc_ ? makeDoc_() : new CDocument;
    doc_->template_ = this;
  }
  bool first = false;
  if (!frame_ || !frame_->m_hWnd) {
    first = true;
    frame_ = makeFrame_ ? makeFrame_() : new CFrameWnd;
    FrameImpl* impl = PlatFrameAccess::Impl(frame_);
    // Set before LoadFrame, because OnCreate runs inside it and makes the view from these.
    impl->makeView = makeView_;
    impl->doc = doc_;
    impl->tmpl = this;
    CWinApp* app = AfxGetApp();
    // Set early so that handlers run during creation already find a main window; taken back if
    // LoadFrame fails.
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame_;
    if (!frame_->LoadFrame(resourceId_, (DWORD)WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
      if (app && app->m_pMainWnd == frame_) app->m_pMainWnd = nullptr;
      delete frame_;
      frame_ = nullptr;
      return nullptr;
    }
    // The view, unless the frame made it in OnCreate already.
    if (!frame_->GetActiveView() && makeView_) FrameCreateView(frame_);
  }
  BOOL ok = path ? doc_->OnOpenDocument(path) : doc_->OnNewDocument();
  if (!ok) return nullptr;
  // Only after a successful open, so a refused file does not pass its path on.
  if (path) doc_->SetPathName(path);
  // Views of a new frame get OnInitialUpdate once the document is filled; on later loads they get
  // OnUpdate.
  if (first)
    for (CView* v : doc_->Views()) v->OnInitialUpdate();
  else
    doc_->UpdateAllViews(nullptr);
  frame_->OnUpdateFrameTitle(TRUE);
  if (makeVisible) frame_->ActivateFrame();
  return doc_;
}

namespace plat::gui {
// Makes the template's view as the frame's client (AFX_IDW_PANE_FIRST).
void FrameCreateView(CFrameWnd* frame) {
  FrameImpl* impl = PlatFrameAccess::Impl(frame);
  // May be reached twice, from OnCreate and then from OpenDocumentFile; the second call finds the
  // view and does nothing.
  if (!impl->makeView || frame->GetActiveView()) return;
  CView* view = impl->makeView();
  // Before Create, so the view's creation handlers can already reach the document.
  if (impl->doc) impl->doc->AddView(view);
  // Empty, as the central widget's layout gives the view its size.
  RECT r{0, 0, 0, 0};
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, frame, AFX_IDW_PANE_FIRST)) {
    // The view's destructor also takes it off the document's list again.
    delete view;
    return;
  }
  if (Win* v = Find(view->m_hWnd); v && v->widget && impl->central) impl->central->layout()->addWidget(v->widget);
  frame->SetActiveView(view, FALSE);
}
}  // namespace plat::gui

// An override that leaves out this call gets its view from OpenDocumentFile afterwards. A frame
// made without a template has no makeView and gets none.
int CFrameWnd::OnCreate(LPCREATESTRUCT) {
  FrameCreateView(this);
  return 0;
}
