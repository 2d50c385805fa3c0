// Modal dialogs answered in the user's place, for tests: the window layer runs each through
// its dialog hooks (plat/hooks.h) while a driver is in place.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/propsheet.h"

namespace plat::test {
// Drives modal dialogs in tests: when dialog `templateId` opens (after OnInitDialog),
// the next queued action for that id runs with the dialog; it sets controls and presses
// buttons (PressButton). A dialog that is still open after its actions, or opens with no
// action queued, is cancelled (IDCANCEL) and recorded, so that nothing blocks a test.
// Property sheets are addressed by their first page's template id. While a driver is in
// place a message box answers its default button at once.
class DialogDriver {
 public:
  DialogDriver();    // installs itself
  ~DialogDriver();   // removes itself
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  void On(int templateId, std::function<void(CDialog&)> action);
  // The common file dialog: returns the chosen suite path, "" to cancel.
  void OnFileDialog(std::function<std::string(CFileDialog&)> action);
  const std::vector<int>& opened() const { return opened_; }       // template ids in order
  const std::vector<int>& unanswered() const { return unanswered_; }
  static DialogDriver* Current();
  // For the window layer's dialog hooks.
  bool Run(CDialog& dlg, int id);   // false when no action was queued for id
  std::string RunFile(CFileDialog& dlg, bool* had);
  void NoteOpened(int id);
  void NoteUnanswered(int id);
 private:
  std::vector<std::pair<int, std::function<void(CDialog&)>>> actions_;
  std::vector<std::function<std::string(CFileDialog&)>> fileActions_;
  std::vector<int> opened_, unanswered_;
};
// Sets a control's text / check as the user would (notifications are sent).
void SetControlText(CWnd& dlg, int id, const char* sjis);
void SetCheck(CWnd& dlg, int id, int check);
void SelectItem(CWnd& dlg, int id, int index);   // list or combo box: selects and notifies
// Presses a button: the dialog gets WM_COMMAND (id, BN_CLICKED) as from a click; a button
// the program disabled takes no press.
void PressButton(CWnd& dlg, int id);
// A dialog the driver gets for a property sheet is the sheet's current page; these reach
// the sheet.
void PressSheetOK(CPropertySheet& sheet);
BOOL SelectSheetPage(CPropertySheet& sheet, int index);
}  // namespace plat::test
