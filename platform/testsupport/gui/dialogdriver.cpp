// Modal dialogs answered in the user's place (plat/dialogdriver.h), through the window
// layer's dialog hooks (plat/hooks.h); the controls set and buttons pressed as the user does.
#include "plat/dialogdriver.h"

#include "internal.h"
#include "plat/hooks.h"
#include "plat/uiseams.h"
#include "plat/window.h"

using namespace plat::gui;

namespace {
// Not owned; set and cleared by the DialogDriver object itself. Null means no dialog is driven.
plat::test::DialogDriver* g_driver = nullptr;
std::function<void(HWND, bool)> g_shownHook;
std::atomic<int64_t> g_drawnEarlierMs{0};

bool Driven() { return g_driver != nullptr; }
void Opened(int id) {
  if (g_driver) g_driver->NoteOpened(id);
}
bool Act(CDialog& dialog, int id) { return g_driver && g_driver->Run(dialog, id); }
void Unanswered(int id) {
  if (g_driver) g_driver->NoteUnanswered(id);
}
std::string FileChosen(CFileDialog& dialog, bool* had) {
  if (g_driver) return g_driver->RunFile(dialog, had);
  *had = false;
  return std::string();
}
void Shown(void* hwnd, bool drawn) {
  // Calls a copy, so the hook may replace or clear g_shownHook while it is running.
  if (std::function<void(HWND, bool)> hook = g_shownHook) hook((HWND)hwnd, drawn);
}
int64_t DrawnEarlierMs() { return g_drawnEarlierMs.load(); }

// The entries are matched by position with the members of DialogHooks. Static storage keeps the
// address stored by Register valid.
const plat::hook::DialogHooks kDialogHooks{Driven, Opened, Act, Unanswered, FileChosen, Shown, DrawnEarlierMs};

// May be called repeatedly, as it stores the same table each time.
void Register() { plat::hook::g_dialogs.store(&kDialogHooks); }
}  // namespace

namespace plat::test {

// The newest driver takes over; the one before it is not restored when this one goes.
DialogDriver::DialogDriver() {
  Register();
  g_driver = this;
}
DialogDriver::~DialogDriver() {
  // An older driver destroyed late must not switch off a newer one.
  if (g_driver == this) g_driver = nullptr;
}
DialogDriver* DialogDriver::Current() { return g_driver; }

void DialogDriver::On(int templateId, std::function<void(CDialog&)> action) {
  actions_.emplace_back(templateId, std::move(action));
}

void DialogDriver::OnFileDialog(std::function<std::string(CFileDialog&)> action) {
  fileActions_.push_back(std::move(action));
}

// Each action answers one dialog, in the order added: two On calls for the same template serve its
// first and second opening. False means no action was left for this id.
bool DialogDriver::Run(CDialog& dlg, int id) {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    if (it->first != id) continue;
    // Moved out and erased before the call, since the action may open another dialog or call On,
    // and either can change actions_ and invalidate the iterator.
    auto action = std::move(it->second);
    actions_.erase(it);
    action(dlg);
    return true;
  }
  return false;
}

std::string DialogDriver::RunFile(CFileDialog& dlg, bool* had) {
  // File dialogs have no template id here, so -1 stands for them in both lists.
  opened_.push_back(-1);
  if (fileActions_.empty()) {
    *had = false;
    unanswered_.push_back(-1);
    return std::string();
  }
  // Oldest first, and taken off the list before running, for the same reason as in Run.
  auto action = std::move(fileActions_.front());
  fileActions_.erase(fileActions_.begin());
  *had = true;
  return action(dlg);
}

void DialogDriver::NoteOpened(int id) { opened_.push_back(id); }
void DialogDriver::NoteUnanswered(int id) { unanswered_.push_back(id); }

void SetControlText(CWnd& dlg, int id, const char* sjis) {
  HWND h = ::GetDlgItem(dlg.m_hWnd, id);
  Win* w = Find(h);
  if (!w) return;
  if (w->kind == Kind::ComboBox) {
    SendMessage(h, WM_SETTEXT, 0, (LPARAM)sjis);
    // The handle is looked up again because handling WM_SETTEXT may have destroyed the window,
    // leaving w dangling.
    if (Win* again = Find(h)) Notify(again, CBN_EDITCHANGE);
    return;
  }
  SendMessage(h, WM_SETTEXT, 0, (LPARAM)sjis);
  if (Win* again = Find(h)) again->modified = true;
}

void SetCheck(CWnd& dlg, int id, int check) {
  HWND h = ::GetDlgItem(dlg.m_hWnd, id);
  Win* w = Find(h);
  if (!w) return;
  SendMessage(h, BM_SETCHECK, (WPARAM)check, 0);
  if (check && (w->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) ApplyRadioGroup(w);
  if (Win* again = Find(h)) Notify(again, BN_CLICKED);
}

// The notification follows the selection, so the dialog's handler already sees the new item.
// Anything that is not a combo box is treated as a list box.
void SelectItem(CWnd& dlg, int id, int index) {
  HWND h = ::GetDlgItem(dlg.m_hWnd, id);
  Win* w = Find(h);
  if (!w) return;
  if (w->kind == Kind::ComboBox) {
    SendMessage(h, CB_SETCURSEL, (WPARAM)(intptr_t)index, 0);
    if (Win* again = Find(h)) Notify(again, CBN_SELCHANGE);
  } else {
    SendMessage(h, LB_SETCURSEL, (WPARAM)(intptr_t)index, 0);
    if (Win* again = Find(h)) Notify(again, LBN_SELCHANGE);
  }
}

void PressButton(CWnd& dlg, int id) {
  HWND h = ::GetDlgItem(dlg.m_hWnd, id);
  Win* w = Find(h);
  if (w && w->kind == Kind::Button) {
    // A disabled button ignores the press, as it would a user's click.
    if (w->widget && !w->widget->isEnabled()) return;
    ClickButton(w);
    return;
  }
  // Ids without a button control still reach the dialog as a command; h is null when no such
  // control exists.
  SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)h);
}

void PressSheetOK(CPropertySheet& sheet) { ::SendMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0); }
BOOL SelectSheetPage(CPropertySheet& sheet, int index) { return sheet.SetActivePage(index); }

// Registers the table too, so the hook works without a DialogDriver. An empty function turns it
// off.
void SetModalShownHook(std::function<void(HWND, bool)> hook) {
  Register();
  g_shownHook = std::move(hook);
}

// Stays in force until the next call; passing 0 restores the starting value.
void TakeQuestionsAsDrawnEarlier(int64_t ms) {
  Register();
  g_drawnEarlierMs.store(ms);
}

}  // namespace plat::test
