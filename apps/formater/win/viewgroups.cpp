// The view's group, save, restore and print commands: each offers to save a modified
// layout first, then opens its dialog.
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "groupdlgs.h"
#include "printdlgs.h"
#include "tirnel3/settings_print.h"

// Works on the one edit target that the application holds. The group command changes it, reloads
// and has the frame renew its title, while backup, restore and print only hand the target or its
// group to their dialogs. When OfferSave returns false, a command ends before any dialog is made.
// Printing picks its dialog by the target's page, and for the address page also by
// GetAdressSheetIni.
void CFormaterView::OnGroupSet() {
  if (!OfferSave()) return;
  EditTarget& t = FormaterApp()->m_target;
  CGroupSetteiDlg dlg(this);
  dlg.group = t.group;
  if (dlg.DoModal() != IDOK) return;
  // The target takes the group only after OK, and before LoadTarget, which is given no argument.
  t.group = dlg.group;
  LoadTarget();
  if (CWnd* frame = GetParentFrame()) frame->SendMessage(WM_FORMATER_TITLE);
}

void CFormaterView::OnGroupBackup() {
  if (!OfferSave()) return;
  CHokanDlg dlg(FormaterApp()->m_target.group, this);
  dlg.DoModal();
}

void CFormaterView::OnGroupRestore() {
  if (!OfferSave()) return;
  CFukugenDlg dlg(FormaterApp()->m_target.group, this);
  dlg.DoModal();
}

void CFormaterView::OnPrint() {
  if (!OfferSave()) return;
  const EditTarget& t = FormaterApp()->m_target;
  if (t.pageCmd == ID_PAGE_ADRESS) {
    if (GetAdressSheetIni() == 2) {
      CAdressSheetPrn12Dlg dlg(t.group, this);
      dlg.DoModal();
    } else {
      CAdressSheetPrnDlg dlg(t.group, this);
      dlg.DoModal();
    }
    return;
  }
  CLayoutPrnDlg dlg(t, this);
  dlg.DoModal();
}
