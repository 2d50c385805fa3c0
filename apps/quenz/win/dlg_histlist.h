// Dialog 21004: the input-history drop list of the cell editor, a borderless popup with the
// owner-drawn list 1055. Created hidden with its owner; choosing an item sends 0x409 with
// its index to the owner. It deletes itself when its window goes.
#pragma once
#include "plat/controls.h"
#include "plat/dialog.h"

class CHistListDlg : public CDialog {
 public:
  explicit CHistListDlg(CWnd* owner);
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override { delete this; }
  CListBox* List() { return static_cast<CListBox*>(GetDlgItem(1055)); }
  CWnd* m_pOwner = nullptr;
};
