/*
 * Runs CZaiListPrnDlg modally over the view and returns its result.
 */
#include "seams.h"

#include "dlg_zailistprn.h"
#include "quenzview.h"

int RunZaiListPrnDialog(CQuenzView* v, int trade) {
  CZaiListPrnDlg dlg(v, trade);
  return (int)dlg.DoModal();
}
