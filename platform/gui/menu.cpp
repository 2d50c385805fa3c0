// Menus: the item tree the program edits, the frame's menu bar built from it when it is
// shown (after the commands' update handlers had their say), and pop-up menus at a point.
#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <set>
#include "internal.h"
#include "plat/app.h"
#include "plat/frame.h"
#include "plat/menu.h"

// Keeps menus as plain trees of items and builds toolkit widgets from them when they are needed. A
// handle is the tree's own pointer, and it counts only while it is listed in one shared set, so
// stale and null handles are refused. The editing calls change the tree alone; a menu bar takes
// the changes over when it is built again, a pop-up each time it opens. Commands picked in a bar
// are posted to the owner, while a tracked pop-up stores the choice for its caller. CMenu objects
// wrap these handles and either own one or are shared through a table.
struct PlatMenu {
  struct Item {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    PlatMenu* sub = nullptr;
  };
  std::vector<Item> items;
  bool popup = false;
};

namespace plat::gui {
namespace {
std::set<PlatMenu*> g_menus;
// When set, it is asked for the command in TrackPopupMenu and no menu appears on screen.
plat::PopupMenuAnswerer g_answerer;

PlatMenu* Valid(HMENU m) { return g_menus.count(m) ? m : nullptr; }

PlatMenu* NewMenu(bool popup) {
  auto* m = new PlatMenu;
  m->popup = popup;
  g_menus.insert(m);
  return m;
}

// Submenus go first, while the items naming them still exist. The check at the top ends the
// recursion at items without a submenu and at submenus freed earlier.
void Free(PlatMenu* m) {
  if (!Valid(m)) return;
  for (auto& it : m->items) Free(it.sub);
  g_menus.erase(m);
  delete m;
}

// Finds an item: by position in m, or by command anywhere below m.
bool Locate(PlatMenu* m, UINT item, UINT flags, PlatMenu** owner, size_t* index) {
  if (!Valid(m)) return false;
  // A position counts only in m itself, never in its submenus.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *owner = m;
    *index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    // A command search goes depth first in item order, so the first match wins. Popups and
    // separators never match by id, but a popup's submenu is searched.
    if (!(m->items[i].flags & MF_POPUP) && m->items[i].id == item && !(m->items[i].flags & MF_SEPARATOR)) {
      *owner = m;
      *index = i;
      return true;
    }
    if (m->items[i].sub && Locate(m->items[i].sub, item, flags, owner, index)) return true;
  }
  return false;
}

PlatMenu::Item MakeItem(UINT flags, uintptr_t idOrPopup, const char* text) {
  PlatMenu::Item it;
  // MF_BYPOSITION says how the caller names a place and is no property of the item, so it is not
  // stored.
  it.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) it.sub = (PlatMenu*)idOrPopup;
  else it.id = (UINT)idOrPopup;
  if (text && !(flags & MF_SEPARATOR)) it.text = text;
  return it;
}

// Lets the owner's update handlers set enable, check and text of the items.
void UpdateItems(PlatMenu* m, HWND owner) {
  CWnd* o = CWnd::FromHandlePermanent(owner);
  if (!o) return;
  for (auto& it : m->items) {
    // Popups are passed over: the items of a submenu get their update when that submenu is about
    // to open.
    if (it.flags & (MF_SEPARATOR | MF_POPUP) || !it.id) continue;
    CCmdUI ui;
    ui.m_nID = it.id;
    CMenu* cm = CMenu::FromHandle(m);
    ui.m_pMenu = cm;
    if (!o->OnUpdateCmdMsg(&ui)) continue;
    // Enabling clears both bits, disabling adds MF_GRAYED. The result stays in the tree, so
    // GetMenuState reports it afterwards. Without an answer from the handler the flags stay as
    // they were.
    if (ui.enableSet) it.flags = ui.enabled ? (it.flags & ~(MF_GRAYED | MF_DISABLED)) : (it.flags | MF_GRAYED);
    if (ui.checkSet) it.flags = ui.checked ? (it.flags | MF_CHECKED) : (it.flags & ~MF_CHECKED);
    if (ui.textSet) it.text = ui.text;
  }
}

void ShowPrompt(HWND owner, UINT id) {
  if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(owner))) {
    if (id) f->SetMessageText(id);
    else f->SetMessageText((const char*)nullptr);
  }
}

void Fill(QMenu* qm, PlatMenu* m, HWND owner, UINT* chosen);

// The bar's items carry their position in the menu (plus one), for GetMenuItemRect.
const char* const kPosProperty = "platMenuPos";

// Serves both bars and menus. A null chosen means that a picked command is posted to the owner;
// otherwise its id is written there, so the pointer must outlive the widgets.
void AddItems(QWidget* target, PlatMenu* m, HWND owner, UINT* chosen) {
  auto* mainBar = qobject_cast<QMenuBar*>(target);
  QMenuBar* right = nullptr;
  // Positions count every item, also separators, which a bar does not show. With File, a separator
  // and Help, Help carries 3 and is found as position 2. The added one keeps position 0 apart from
  // a missing property, which reads as 0.
  for (size_t pos = 0; pos < m->items.size(); ++pos) {
    auto& it = m->items[pos];
    // From a right-justified item on, the bar's items go to a second bar that stands in its
    // right corner (placed there once full: the corner is laid out by its size then).
    if (mainBar && !right && (it.flags & MF_RIGHTJUSTIFY)) {
      right = new QMenuBar(mainBar);
      right->setNativeMenuBar(false);
      target = right;
    }
    if (it.flags & MF_SEPARATOR) {
      if (auto* qm = qobject_cast<QMenu*>(target)) qm->addSeparator();
      continue;
    }
    QString text = FromSjis(it.text);
    if (it.flags & MF_POPUP) {
      QMenu* sub;
      if (auto* bar = qobject_cast<QMenuBar*>(target)) {
        sub = bar->addMenu(text);
        sub->menuAction()->setProperty(kPosProperty, (int)pos + 1);
      } else {
        sub = static_cast<QMenu*>(target)->addMenu(text);
      }
      PlatMenu* s = it.sub;
      sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
      // A submenu is filled anew at each opening: the owner may first change it in
      // WM_INITMENUPOPUP, then the update handlers run, then the entries are made. The menu may
      // have been destroyed since the bar was built, hence the check.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, s, owner, chosen] {
        if (!Valid(s)) return;
        if (Win* o = Find(owner)) Deliver(o, WM_INITMENUPOPUP, (WPARAM)s, 0);
        Fill(sub, s, owner, chosen);
      });
      QObject::connect(sub, &QMenu::aboutToHide, sub, [owner] { ShowPrompt(owner, 0); });
      continue;
    }
    auto* a = new QAction(text, target);
    // The handlers below keep a copy of the id, since a reference into the item vector would
    // dangle after an edit.
    UINT id = it.id;
    a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    if (it.flags & MF_CHECKED) { a->setCheckable(true); a->setChecked(true); }
    QObject::connect(a, &QAction::triggered, a, [owner, id, chosen] {
      if (chosen) *chosen = id;
      else PostMessage(owner, WM_COMMAND, id, 0);
    });
    QObject::connect(a, &QAction::hovered, a, [owner, id] { ShowPrompt(owner, id); });
    // mainBar stays set after the switch to the right-hand bar, so the items there are marked too.
    if (mainBar) a->setProperty(kPosProperty, (int)pos + 1);
    target->addAction(a);
  }
  if (right) {
    mainBar->setCornerWidget(right, Qt::TopRightCorner);
    right->show();
  }
}

void Fill(QMenu* qm, PlatMenu* m, HWND owner, UINT* chosen) {
  // actions() returns a copy of the list, so entries can be removed while it is walked.
  for (QAction* a : qm->actions()) {
    qm->removeAction(a);
    a->deleteLater();
  }
  // This must come before AddItems, which reads the flags and texts set here.
  UpdateItems(m, owner);
  AddItems(qm, m, owner, chosen);
}

void BuildBar(Win* w) {
  auto* mw = qobject_cast<QMainWindow*>(w->widget);
  if (!mw) return;
  QMenuBar* bar = mw->menuBar();
  // Clearing the bar leaves its corner widget alone, so the old right-hand bar is taken out
  // separately. It is hidden at once because deleteLater waits for the event loop.
  bar->clear();
  if (QWidget* right = bar->cornerWidget(Qt::TopRightCorner)) {
    bar->setCornerWidget(nullptr, Qt::TopRightCorner);
    right->hide();
    right->deleteLater();
  }
  PlatMenu* m = Valid((PlatMenu*)w->menu);
  bar->setVisible(m != nullptr);
  // No update handlers run here: the bar's own items show the flags stored in the tree.
  if (m) AddItems(bar, m, w->handle, nullptr);
}

// Holds only the wrappers made by CMenu::FromHandle. A CMenu that got its menu through Attach is
// not listed, so FromHandle gives a different object for the same handle.
std::map<HMENU, CMenu*> g_wrappers;
}  // namespace
}  // namespace plat::gui

using namespace plat::gui;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

HMENU LoadMenu(HINSTANCE, const char* name) {
  // The name is a number in pointer form, as MAKEINTRESOURCE makes it; it is not read as a string.
  const plat::MenuTemplate* t = plat::FindMenuResource((int)(uintptr_t)name);
  if (!t) return nullptr;
  PlatMenu* root = NewMenu(false);
  // stack[d] is the menu that takes items of depth d. For a popup A at depth 0, an item at depth 1
  // and an item at depth 0, the stack grows to root and A, the second item goes into A, and the
  // third cuts the stack back to root.
  std::vector<PlatMenu*> stack{root};
  for (int i = 0; i < t->itemCount; ++i) {
    const plat::MenuItemRes& r = t->items[i];
    size_t depth = (size_t)std::max(0, r.depth);
    if (depth + 1 > stack.size()) continue;   // a level skipped: malformed, left out
    stack.resize(depth + 1);
    PlatMenu* into = stack.back();
    PlatMenu::Item it;
    it.flags = r.flags;
    it.id = r.id;
    // A template entry without text becomes a separator, whatever its flags say.
    if (!r.text) it.flags |= MF_SEPARATOR;
    else it.text = r.text;
    if (r.flags & MF_POPUP) {
      it.sub = NewMenu(true);
      into->items.push_back(it);
      stack.push_back(it.sub);
    } else {
      into->items.push_back(it);
    }
  }
  return root;
}

BOOL DestroyMenu(HMENU menu) {
  if (!Valid(menu)) return FALSE;
  auto w = g_wrappers.find(menu);
  // The wrapper's handle is cleared first, so a CMenu pointer the program still holds does not
  // name a freed menu.
  if (w != g_wrappers.end()) { w->second->m_hMenu = nullptr; g_wrappers.erase(w); }
  Free(menu);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  PlatMenu* m = Valid(menu);
  if (!m || pos < 0 || (size_t)pos >= m->items.size()) return nullptr;
  return m->items[(size_t)pos].sub;
}

int GetMenuItemCount(HMENU menu) {
  PlatMenu* m = Valid(menu);
  return m ? (int)m->items.size() : -1;
}

// A popup gives 0xFFFFFFFF, the same as a bad position, and a separator gives 0.
UINT GetMenuItemID(HMENU menu, int pos) {
  PlatMenu* m = Valid(menu);
  if (!m || pos < 0 || (size_t)pos >= m->items.size()) return 0xFFFFFFFF;
  const auto& it = m->items[(size_t)pos];
  if (it.flags & MF_POPUP) return 0xFFFFFFFF;
  if (it.flags & MF_SEPARATOR) return 0;
  return it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), item, flags, &owner, &i)) return 0xFFFFFFFF;
  const auto& it = owner->items[i];
  UINT f = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  // A popup adds its number of items from bit 8 up: three items add 0x300.
  if ((it.flags & MF_POPUP) && it.sub) f |= (UINT)it.sub->items.size() << 8;
  return f;
}

int GetMenuString(HMENU menu, UINT item, char* buf, int size, UINT flags) {
  PlatMenu* owner;
  size_t i;
  // Emptied before the search, so the caller has a valid string even when no item is found.
  if (buf && size > 0) buf[0] = 0;
  if (!Locate(Valid(menu), item, flags, &owner, &i)) return 0;
  const std::string& t = owner->items[i].text;
  // Without a usable buffer the full length is returned, so a caller can ask for the size first.
  if (!buf || size <= 0) return (int)t.size();
  // One byte is kept for the end mark: a text of 10 bytes in a buffer of 8 gives 7 bytes and
  // returns 7.
  size_t n = std::min(t.size(), (size_t)size - 1);
  memcpy(buf, t.data(), n);
  buf[n] = 0;
  return (int)n;
}

// flags both says how the item is named and gives the new state. The old check bit is returned,
// and all bits set when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), item, flags, &owner, &i)) return (DWORD)-1;
  UINT& f = owner->items[i].flags;
  DWORD old = f & MF_CHECKED;
  f = (flags & MF_CHECKED) ? (f | MF_CHECKED) : (f & ~MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), item, flags, &owner, &i)) return -1;
  UINT& f = owner->items[i].flags;
  BOOL old = (BOOL)(f & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so flags with neither of them enables the item.
  f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const char* text) {
  PlatMenu* m = Valid(menu);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, uintptr_t idOrPopup, const char* text) {
  PlatMenu* m = Valid(menu);
  if (!m) return FALSE;
  PlatMenu* owner = m;
  size_t i = m->items.size();
  if (flags & MF_BYPOSITION) {
    // Any position past the end, 0xFFFFFFFF included, appends: position 5 in a menu of three items
    // leaves i at 3.
    if (pos != 0xFFFFFFFF && pos < m->items.size()) i = pos;
  } else if (!Locate(m, pos, flags, &owner, &i)) {
    owner = m;
    i = m->items.size();
  }
  owner->items.insert(owner->items.begin() + (long)i, MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, uintptr_t idOrPopup, const char* text) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), pos, flags, &owner, &i)) return FALSE;
  // The whole item is replaced: a check mark or grey state lasts only if flags repeats it.
  owner->items[i] = MakeItem(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), pos, flags, &owner, &i)) return FALSE;
  // Only the item goes. A submenu it had remains a valid menu, for the caller to use again or
  // destroy.
  owner->items.erase(owner->items.begin() + (long)i);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags) {
  PlatMenu* owner;
  size_t i;
  if (!Locate(Valid(menu), pos, flags, &owner, &i)) return FALSE;
  // Read before the erase, which ends the item. The submenu is destroyed only after the tree no
  // longer points to it.
  PlatMenu* sub = owner->items[i].sub;
  owner->items.erase(owner->items.begin() + (long)i);
  if (sub) DestroyMenu(sub);
  return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  // An unknown or null handle is stored as null, and BuildBar then hides the bar. The former menu
  // is not destroyed.
  w->menu = Valid(menu);
  BuildBar(w);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Win* w = Find(hwnd);
  // Checked again, since the menu may have been destroyed after SetMenu.
  return w ? Valid((PlatMenu*)w->menu) : nullptr;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, LPRECT rect) {
  Win* w = Find(hwnd);
  auto* mw = w ? qobject_cast<QMainWindow*>(w->widget) : nullptr;
  if (!mw || !rect || !menu || (HMENU)w->menu != menu) return FALSE;
  QMenuBar* bar = mw->menuBar();
  for (QMenuBar* b : {bar, qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner))}) {
    if (!b) continue;
    for (QAction* a : b->actions()) {
      if (a->property(kPosProperty).toInt() != (int)pos + 1) continue;
      QRect g = b->actionGeometry(a);
      if (g.isEmpty()) return FALSE;
      // The rectangle is in screen coordinates, with right and bottom one past the item: left 10
      // and width 40 give right 50.
      QPoint tl = b->mapToGlobal(g.topLeft());
      *rect = RECT{tl.x(), tl.y(), tl.x() + g.width(), tl.y() + g.height()};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL DrawMenuBar(HWND hwnd) {
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  BuildBar(w);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  PlatMenu* m = Valid(menu);
  if (!m) return FALSE;
  UINT chosen = 0;
  if (g_answerer) {
    // Fill does this for a menu on screen; here the answerer has to find the same states.
    UpdateItems(m, owner);
    chosen = g_answerer(menu, x, y);
  } else {
    plat::EnsureApplication();
    QWidget* parent = nullptr;
    if (Win* o = Find(owner); o && o->widget) parent = o->widget->window();
    QMenu qm(parent);
    Fill(&qm, m, owner, &chosen);
    // The size depends on the entries, so it is taken after Fill. For x 300 and width 120, right
    // alignment opens the menu at 180 and centring at 240.
    QSize sz = qm.sizeHint();
    QPoint at(x, y);
    if (flags & TPM_RIGHTALIGN) at.rx() -= sz.width();
    else if (flags & TPM_CENTERALIGN) at.rx() -= sz.width() / 2;
    if (flags & TPM_BOTTOMALIGN) at.ry() -= sz.height();
    else if (flags & TPM_VCENTERALIGN) at.ry() -= sz.height() / 2;
    // Taken before the menu opens, so that the loop below notices only requests that come later.
    const unsigned quits = QuitRequests();
    qm.exec(at);
    // After a quit request that came before it the toolkit ends the menu's loop at once:
    // the menu stays until the user takes an item or closes it. One that comes while it
    // is open closes it.
    while (qm.isVisible() && QuitRequests() == quits) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ShowPrompt(owner, 0);
  }
  // The caller gets the id itself, 0 when nothing was picked, and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return (BOOL)chosen;
  if (chosen && owner) PostMessage(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

namespace plat {
void SetPopupMenuAnswerer(PopupMenuAnswerer answerer) { g_answerer = std::move(answerer); }
}  // namespace plat

// ---- CMenu -------------------------------------------------------------------------------------

CMenu::~CMenu() {
  if (owned_ && m_hMenu) ::DestroyMenu(m_hMenu);
  // Searched by object rather than by handle, because m_hMenu may be null by now.
  for (auto it = g_wrappers.begin(); it != g_wrappers.end(); ++it)
    if (it->second == this) { g_wrappers.erase(it); break; }
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!Valid(menu)) return nullptr;
  auto it = g_wrappers.find(menu);
  if (it != g_wrappers.end()) return it->second;
  auto* c = new CMenu;   // lives as long as the menu (DestroyMenu lets it go)
  c->m_hMenu = menu;
  g_wrappers[menu] = c;
  return c;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))); }

// Takes ownership: the destructor destroys the menu unless Detach is called before. A null handle
// changes nothing.
BOOL CMenu::Attach(HMENU menu) {
  if (!menu) return FALSE;
  m_hMenu = menu;
  owned_ = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU m = m_hMenu;
  m_hMenu = nullptr;
  owned_ = false;
  return m;
}

BOOL CMenu::DestroyMenu() {
  // Giving up the handle first keeps the destructor from destroying the menu a second time.
  HMENU m = Detach();
  return m ? ::DestroyMenu(m) : FALSE;
}

// An item without a submenu gives null, as FromHandle refuses a null handle.
CMenu* CMenu::GetSubMenu(int pos) const { return FromHandle(::GetSubMenu(m_hMenu, pos)); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Texts longer than 511 bytes are cut, and the returned length is that of the cut text.
  char buf[512];
  int n = ::GetMenuString(m_hMenu, item, buf, sizeof buf, flags);
  text = buf;
  return n;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
