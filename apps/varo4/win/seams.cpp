// The dialogs that commands open, until each comes: the same answer for all of them.
#include "seams.h"

#include "plat/msgbox.h"
#include "varo4view.h"

namespace {
PrintHookFn g_printHook = nullptr;

int Unavailable(CVaro4View* view) {
  MessageBox(view ? view->m_hWnd : nullptr, "この機能は使用できません。", "確認", MB_OK);
  return IDCANCEL;
}
}  // namespace

int RunNebikiDialog(CVaro4View* v, NebikiSetting*, int*, int*) { return Unavailable(v); }
int SortSheetRows(CVaro4View* v) { return Unavailable(v); }
int RunSupportDialog(CVaro4View* v) { return Unavailable(v); }
int RunLabourFactorDialog(CVaro4View* v) { return Unavailable(v); }
int RunFontScaleDialog(CVaro4View* v, int*) { return Unavailable(v); }
int RunCursorMoveSheet(CVaro4View* v) { return Unavailable(v); }
int RunSaleRateDialog(CVaro4View* v) { return Unavailable(v); }
int RunMarkupDialog(CVaro4View* v, int*, double*) { return Unavailable(v); }
int RunLabourColumnDialog(CVaro4View* v) { return Unavailable(v); }
int RunItemSelDialog(CVaro4View* v) { return Unavailable(v); }
int RunEditSwitchDialog(CVaro4View* v, int) { return Unavailable(v); }
int RunZaiSearchDialog(CVaro4View* v) { return Unavailable(v); }
int RunMergeCondDialog(CVaro4View* v) { return Unavailable(v); }
int RunZaiMerge(CVaro4View* v) { return Unavailable(v); }
int RunInsertDialog(CVaro4View* v, int) { return Unavailable(v); }
int RunDigitizer(CVaro4View* v) { return Unavailable(v); }
int RunItemDebugDialog(CVaro4View* v) { return Unavailable(v); }
int RunRoumuDialog(CVaro4View* v, int, RoumuDialogValues*) { return Unavailable(v); }
int RunMaekinDialog(CVaro4View* v, char*, double*) { return Unavailable(v); }
int RunTosuuDialog(CVaro4View* v, char*, int*, char*) { return Unavailable(v); }
int RunPrintHook(CVaro4View* v, const PrintCopySet* set) {
  return g_printHook ? g_printHook(v, set) : Unavailable(v);
}
void SetPrintHook(PrintHookFn hook) { g_printHook = hook; }
