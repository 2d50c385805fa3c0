// The dialogs the estimate window's commands open, each a single function.
#pragma once
#include "plat/wintypes.h"

class CVaro4View;
struct NebikiSetting;
struct PrintCopySet;

// 3435 値引き設定: on IDOK *s holds the settings, *range and *ignoreTotals the two boxes.
int RunNebikiDialog(CVaro4View* view, NebikiSetting* s, int* range, int* ignoreTotals);
int SortSheetRows(CVaro4View* view);              // the row sort itself
int RunSupportDialog(CVaro4View* view);           // 121, support materials from the master
int RunFontScaleDialog(CVaro4View* view, int scales[7]);   // 141
int RunCursorMoveSheet(CVaro4View* view);         // 補助入力遷移
int RunSaleRateDialog(CVaro4View* view);          // 売価率
// 155: starts from *choice; on IDOK *choice 0-3 and, for 3, *percent.
int RunMarkupDialog(CVaro4View* view, int* choice, double* percent);
int RunLabourColumnDialog(CVaro4View* view);      // 歩掛の変更
int RunItemSelDialog(CVaro4View* view);           // 131 / 11043
int RunEditSwitchDialog(CVaro4View* view, int level);   // 171
int RunZaiSearchDialog(CVaro4View* view);         // 208
int RunMergeCondDialog(CVaro4View* view);         // 168
int RunZaiMerge(CVaro4View* view, UINT id);       // 20000 (with Shift: 168), 20001, 20002
int RunInsertDialog(CVaro4View* view, int which); // 3426 work items, 11044 single sheet, 124 text
int RunDigitizer(CVaro4View* view);               // 20003
int RunCadSessionCommand(CVaro4View* view);       // 32830
int RunItemDebugDialog(CVaro4View* view);         // 3436
// 106 労務単価の変更: the values of one labour set, edited; IDOK when 設定 was chosen.
struct RoumuDialogValues {
  int choice = 0;
  char name[32] = {};
  char unit[32] = {};
  double price = 0, cost = 0;
  int allItems = 0, rounding = 0, flag = 0;
};
int RunRoumuDialog(CVaro4View* view, int kind, RoumuDialogValues* values);
// 11042 前金設定: *amount in, the entered amount out; 125 戸数設定 answers 181 when set.
// text: 100 bytes; *amount shown, the entered one out.
int RunMaekinDialog(CVaro4View* view, char* text, double* amount);
// name and unit: 100 bytes each.
int RunTosuuDialog(CVaro4View* view, char* name, int* count, char* unit);
// The print hook: prints the prepared copies (dialog 129). SetPrintHook puts another
// printer in its place (nullptr: the default again).
using PrintHookFn = int (*)(CVaro4View* view, const PrintCopySet* set);
int RunPrintHook(CVaro4View* view, const PrintCopySet* set);
void SetPrintHook(PrintHookFn hook);
