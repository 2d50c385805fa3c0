// Property sheets: tabbed pages made from dialog templates, created when first shown;
// OK validates the current page and runs OnOK of every page that was shown.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include "internal.h"
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/propsheet.h"

using namespace plat::gui;

namespace {
struct SheetImpl {
  QPointer<QTabBar> tabs;
  QPointer<QStackedWidget> stack;
  QPointer<QPushButton> apply;
  // A page failed to set itself up: the sheet is ending cancelled and applies nothing.
  bool failed = false;
};
}  // namespace

struct PlatSheetAccess {
  static SheetImpl*& Impl(CPropertySheet* s) { return reinterpret_cast<SheetImpl*&>(s->impl_); }
};

// ---- CPropertyPage ---------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr) {
  if (captionId) {
    if (const char* s = plat::FindStringResource(captionId)) {
      m_psp.dwFlags |= PSP_USETITLE;
      m_psp.pszTitle = s;
    }
  }
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
BOOL CPropertyPage::OnApply() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the sheet's buttons; the rest is the page's keyboard.
  if (sheet_ && sheet_->m_hWnd && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    Win* c = Find(msg->hwnd);
    if (msg->wParam == VK_RETURN && c && c->kind == Kind::Edit && (c->style & ES_MULTILINE) && (c->style & ES_WANTRETURN))
      return FALSE;
    if (msg->wParam == VK_RETURN && c && c->kind == Kind::Button && c->parent == m_hWnd &&
        ((c->style & BS_TYPEMASK) == BS_PUSHBUTTON || (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)) {
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(c->ctlId, BN_CLICKED), (LPARAM)c->handle);
      return TRUE;
    }
    ::SendMessage(sheet_->m_hWnd, WM_COMMAND, msg->wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
    return TRUE;
  }
  return IsDialogMessage(m_hWnd, msg);
}

BOOL CPropertyPage::OnCommand(UINT id, UINT code) {
  // The page's own OK and Cancel (there are none on a page) go to the sheet.
  if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED && sheet_ && sheet_->m_hWnd && !::GetDlgItem(m_hWnd, (int)id)) {
    ::SendMessage(sheet_->m_hWnd, WM_COMMAND, id, 0);
    return TRUE;
  }
  return FALSE;
}

// ---- CPropertySheet --------------------------------------------------------------------------------

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : caption_(caption ? caption : ""), parent_(parent), startPage_(selectPage) {
  impl_ = new SheetImpl;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : parent_(parent), startPage_(selectPage) {
  const char* s = plat::FindStringResource(captionId);
  caption_ = s ? s : "";
  impl_ = new SheetImpl;
}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd) {
    if (Win* w = Find(m_hWnd); w && w->obj == this) w->obj = nullptr;
    DestroyTree(m_hWnd);
    m_hWnd = nullptr;
  }
  delete PlatSheetAccess::Impl(this);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
  SheetImpl* impl = PlatSheetAccess::Impl(this);
  if (m_hWnd && impl->tabs) {
    const plat::DialogTemplate* t = plat::FindDialogResource((int)page->TemplateId());
    impl->tabs->addTab(FromSjis(t && t->caption ? t->caption : ""));
  }
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || (size_t)index >= pages_.size()) return;
  CPropertyPage* p = pages_[(size_t)index];
  if (p->m_hWnd) DestroyTree(p->m_hWnd);
  pages_.erase(pages_.begin() + index);
  SheetImpl* impl = PlatSheetAccess::Impl(this);
  if (impl->tabs) impl->tabs->removeTab(index);
  if (active_ == index) active_ = -1;
  else if (active_ > index) --active_;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  return active_ >= 0 && (size_t)active_ < pages_.size() ? pages_[(size_t)active_] : nullptr;
}

void CPropertySheet::SetTitle(const char* title) {
  caption_ = title ? title : "";
  if (m_hWnd) ::SetWindowText(m_hWnd, caption_);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) return SetActivePage((int)i);
  return FALSE;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || (size_t)index >= pages_.size()) return FALSE;
  SheetImpl* impl = PlatSheetAccess::Impl(this);
  if (!m_hWnd) { startPage_ = (UINT)index; return TRUE; }
  if (index == active_) return TRUE;
  if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd && !cur->OnKillActive()) {
    if (impl->tabs) { impl->tabs->blockSignals(true); impl->tabs->setCurrentIndex(active_); impl->tabs->blockSignals(false); }
    return FALSE;
  }
  CPropertyPage* page = pages_[(size_t)index];
  try {
    if (!page->m_hWnd) {
      HWND h = CreateDialogWindow(page, page->TemplateId(), this, true, impl->stack);
      if (!h) return FALSE;
      Win* pw = Find(h);
      pw->style &= ~WS_VISIBLE;
      impl->stack->addWidget(pw->widget);
      Deliver(pw, WM_INITDIALOG, 0, 0, Dispatch::ToCaller);
    }
    if (!page->OnSetActive()) {
      if (impl->tabs) { impl->tabs->blockSignals(true); impl->tabs->setCurrentIndex(active_); impl->tabs->blockSignals(false); }
      return FALSE;
    }
  } catch (...) {
    // The page's fields are half filled: the page goes and the sheet ends cancelled, so
    // that no OK or apply takes them. The failure goes on to be reported.
    if (page->m_hWnd) DestroyTree(page->m_hWnd);
    if (impl->tabs) { impl->tabs->blockSignals(true); impl->tabs->setCurrentIndex(active_); impl->tabs->blockSignals(false); }
    impl->failed = true;
    EndDialog(IDCANCEL);
    throw;
  }
  active_ = index;
  if (Win* pw = Find(page->m_hWnd)) {
    impl->stack->setCurrentWidget(pw->widget);
    InitialFocus(pw);
  }
  if (impl->tabs) { impl->tabs->blockSignals(true); impl->tabs->setCurrentIndex(index); impl->tabs->blockSignals(false); }
  return TRUE;
}

BOOL CPropertySheet::PressOK() {
  if (PlatSheetAccess::Impl(this)->failed) return FALSE;
  CPropertyPage* cur = GetActivePage();
  if (cur && cur->m_hWnd && !cur->OnKillActive()) return FALSE;
  for (CPropertyPage* p : pages_)
    if (p->m_hWnd) p->OnOK();
  for (CPropertyPage* p : pages_)
    if (p->m_hWnd) p->OnApply();
  EndDialog(IDOK);
  return TRUE;
}

void CPropertySheet::PressCancel() {
  for (CPropertyPage* p : pages_)
    if (p->m_hWnd && !p->OnQueryCancel()) return;
  for (CPropertyPage* p : pages_)
    if (p->m_hWnd) p->OnCancel();
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(UINT id, UINT code) {
  if (id == IDOK) { PressOK(); return TRUE; }
  if (id == IDCANCEL) { PressCancel(); return TRUE; }
  if (id == 0x3021 /* the apply button */) {
    if (PlatSheetAccess::Impl(this)->failed) return TRUE;
    CPropertyPage* cur = GetActivePage();
    if (cur && cur->m_hWnd && !cur->OnKillActive()) return TRUE;
    for (CPropertyPage* p : pages_) if (p->m_hWnd) { p->OnOK(); p->OnApply(); }
    return TRUE;
  }
  return FALSE;
}

void CPropertySheet::EndDialog(int result) {
  if (IsModalRunning(m_hWnd)) EndModal(m_hWnd, result);
}

INT_PTR CPropertySheet::DoModal() {
  plat::InitWindowLayer();
  if (pages_.empty()) return -1;
  // What the user types from here on, while the sheet is prepared and shown, is its own.
  TypeaheadHold typeahead;
  CWnd* parent = parent_ ? parent_ : AfxGetMainWnd();
  auto w = std::make_unique<Win>();
  w->kind = Kind::Dialog;
  w->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  w->text = caption_.str();
  w->parent = parent ? parent->m_hWnd : nullptr;
  HWND h = NewWindow(std::move(w));
  Win* win = Find(h);
  win->obj = this;
  m_hWnd = h;
  ownsWindow_ = true;
  SheetImpl* impl = PlatSheetAccess::Impl(this);
  QWidget* pw = nullptr;
  if (Win* p = parent ? Find(parent->m_hWnd) : nullptr; p && p->widget) pw = p->widget->window();
  QDialog* dlg = MakeDialogWidget(h, pw);
  dlg->setWindowTitle(FromSjis(caption_.str()));
  dlg->setFont(UiFont(9));
  auto* lay = new QVBoxLayout(dlg);
  // A sheet keeps the size its pages and buttons give it, as a dialog does: the window
  // manager then frames it without a sizing strip under its buttons.
  lay->setSizeConstraint(QLayout::SetFixedSize);
  auto* tabs = new QTabBar(dlg);
  auto* stack = new QStackedWidget(dlg);
  impl->tabs = tabs;
  impl->stack = stack;
  QSize pageSize(0, 0);
  for (CPropertyPage* p : pages_) {
    const plat::DialogTemplate* t = plat::FindDialogResource((int)p->TemplateId());
    std::string title = (p->m_psp.dwFlags & PSP_USETITLE) && p->m_psp.pszTitle ? p->m_psp.pszTitle
                        : t && t->caption ? t->caption : "";
    tabs->addTab(FromSjis(title));
    if (t) {
      double bx, by;
      DialogUnits(t->font, t->pointSize, &bx, &by);
      pageSize = pageSize.expandedTo(DluRect(bx, by, 0, 0, t->cx, t->cy).size());
    }
  }
  stack->setFixedSize(pageSize);
  lay->addWidget(tabs);
  lay->addWidget(stack);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton("OK", dlg);
  auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), dlg);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) {
    auto* apply = new QPushButton(QString::fromUtf8("適用(&A)"), dlg);
    apply->setAutoDefault(false);
    row->addWidget(apply);
    impl->apply = apply;
    QObject::connect(apply, &QPushButton::clicked, apply, [h] { ::SendMessage(h, WM_COMMAND, 0x3021, 0); });
  }
  lay->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, ok, [h] { ::SendMessage(h, WM_COMMAND, IDOK, 0); });
  QObject::connect(cancel, &QPushButton::clicked, cancel, [h] { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); });
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this, h](int i) {
    // A click on a tab: nothing of a page's failure may unwind the toolkit's code.
    try {
      SetActivePage(i);
    } catch (...) {
      ReportHandlerFailure(std::current_exception(), WM_NOTIFY, h);
    }
  });
  Bind(win, dlg, dlg);
  RegisterTopLevel(win);
  active_ = -1;
  impl->failed = false;
  try {
    OnInitDialog();
    int start = startPage_ < pages_.size() ? (int)startPage_ : 0;
    if (!SetActivePage(start)) SetActivePage(0);
  } catch (...) {
    // A sheet or first page that failed to set itself up is never shown: it ends cancelled.
    std::exception_ptr failure = std::current_exception();
    if (Find(h)) DestroyTree(h);
    m_hWnd = nullptr;
    active_ = -1;
    ReportHandlerFailure(failure, WM_INITDIALOG, h);
    return IDCANCEL;
  }
  // The layout gives the sheet the size it is shown at before it is centred by it.
  lay->activate();
  CenterWindow(parent);
  int id = m_nScriptId ? m_nScriptId : (int)pages_[0]->TemplateId();
  BeginModal(h);
  int r = RunModal(h, GetActivePage(), id, [this](int res) { EndDialog(res); });
  if (Find(h)) DestroyTree(h);
  m_hWnd = nullptr;
  active_ = -1;
  return r;
}
