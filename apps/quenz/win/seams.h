// The view's commands that run a dialog or module of their own: one function each, so the
// view stays free of their headers. The view runs the 1030 brackets around them.
#pragma once

#include "plat/wintypes.h"

class CQuenzView;

int RunInitialSettings(CQuenzView* view);                    // 482 初期設定 (initcmd.cpp)
int RunCompanyInfo(CQuenzView* view, bool shift);            // 7031 自社情報 (Shift: サブ)
int RunSymbolRead(CQuenzView* view, int kind);               // 521 (1), 523 (2) ｼﾝﾎﾞﾙ読込
int RunDigitizerSettings(CQuenzView* view);                  // 1006 ﾃﾞｼﾞﾀｲｻﾞ設定
int RunSystemSave(CQuenzView* view);                         // 567
int RunSystemRestore(CQuenzView* view);                      // 2872
int RunBackupRestore(CQuenzView* view);                      // 2873
// 11037 工事項目選択: on IDOK *choice 1 階層項目 or 2 工事項目.
int RunKoujiSelDialog(CQuenzView* view, int* choice);
int RunTanniMstDialog(CQuenzView* view, int trade);          // 101 単位設定
// (The two above run their dialogs: dlg_bikouatr.cpp and dlg_tannimst.cpp.)
int RunZaiListPrnDialog(CQuenzView* view, int trade);        // 1029 材料一覧印刷 (dlg_zailistprn.cpp)
int RunGaibuFileSetDialog(CQuenzView* view, int trade, int kind);   // 124, kind 2 or 3
int RunReadStdMst(CQuenzView* view);                         // 492 標準ﾏｽﾀ
int RunConvOldMstByTrade(CQuenzView* view);                  // 40090
int RunConvOldMstByTrade2(CQuenzView* view);                 // 40077
int RunConvOldMstByNumber(CQuenzView* view);                 // 40068
