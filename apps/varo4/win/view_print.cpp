/*
 * Turns the prepared print copies into the print dialog's input, one entry per copy in the same
 * order, and runs the dialog modally.
 */
#include "view_print.h"

#include "mituprndlg.h"
#include "printcopy.h"
#include "prnres.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4view.h"

int RunMituPrnDialog(CVaro4View* view, const PrintCopySet* set) {
  if (!set) return 0;
  RegisterVaro4PrintResources();
  MituPrnInput in;
  in.copyFolder = PrintCopyFolder();
  in.batch = Varo4StartParam.runMode == 2 ? 1 : 0;
  CVaro4Doc* doc = view ? view->GetDocument() : nullptr;
  in.taxMode = doc ? doc->TaxBlock.kindMode : 0;
  for (const PrintCopy& c : set->entries) {
    MituPrnEntry e;
    e.stem = c.stem;
    // customer, department, 工事名, 件名, number, creation date
    e.torihikisaki = c.texts[0];
    e.busho = c.texts[1];
    e.koujimei = c.texts[2];
    e.kenmei = c.texts[3];
    e.mituNo = c.texts[4];
    e.makeDate = c.texts[5];
    // Points into the caller's set, not at a copy, so the set must stay unchanged until DoModal
    // returns.
    if (c.hasRecord) e.record = &c.record;
    in.entries.push_back(e);
  }
  CMituPrnDlg dlg(view);
  dlg.SetInput(in);
  dlg.DoModal();
  // DoModal's result is dropped: 1 does not tell whether the user printed.
  return 1;
}
