// The printer chooser "ﾌﾟﾘﾝﾀの選択": the printers of the ten printer slots of the suite
// settings in a list, the one on the selected line named in a static text, and 了解 takes
// the slot of that line. Unset slots are left out of the list, so every line keeps the
// slot it was read from. Each program keeps the template in its own resources (registered
// before the dialog runs) and names its dialog and list.
#pragma once
#include <string>

#include "plat/dialog.h"

class CPrnChooseDlg : public CDialog {
 public:
  enum : int { kNameId = 1095 };  // the static text of the printer shown as chosen
  CPrnChooseDlg(CWnd* parent, UINT dialogId, int listId);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  int m_PrinterSlot = 1;  // in: the slot in use; out (IDOK): the slot chosen
  // When the slot in use has no line: true shows the first line as chosen, false shows
  // nothing chosen and 了解 asks for a printer.
  bool m_FirstWhenUnlisted = false;

  // The list text of a slot's "device,driver,port" text: the device (leading commas
  // skipped), under the name the machine's printer list gives it (the PDF printer's names
  // its folder); "" for an unset slot.
  static std::string ListName(const char* printerText);

 private:
  void ShowChosen();
  int listId_;
  int slots_[10] = {};  // the slot of each line
  int lines_ = 0;
};
