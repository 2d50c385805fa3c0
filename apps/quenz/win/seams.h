// The commands of the settings program whose work comes with later parts of the program.
// Each is one function that its dialog or module takes the place of; until then it says
// "この機能は使用できません。" (caption "確認"), changes nothing and answers IDCANCEL. The
// view runs the 1030 brackets around them as it will around the real ones.
#pragma once
#include <string>
#include <vector>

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
int RunZaiListPrnDialog(CQuenzView* view, int trade);        // 1029 材料一覧印刷
int RunGaibuFileSetDialog(CQuenzView* view, int trade, int kind);   // 124, kind 2 or 3
int RunReadStdMst(CQuenzView* view);                         // 492 標準ﾏｽﾀ
int RunConvOldMstByTrade(CQuenzView* view);                  // 40090
int RunConvOldMstByTrade2(CQuenzView* view);                 // 40077
int RunConvOldMstByNumber(CQuenzView* view);                 // 40068
// An editor kind that NewQuenzEditor does not make yet.
int ReportEditorUnavailable(CQuenzView* view);

// The material tools of the material-types and material-names editors.
class CZaiMst2Wnd;
class CZaiMst3Wnd;
int RunKubunSet(CZaiMst2Wnd* editor);        // 40074 区分
int RunCostAdjust(CZaiMst3Wnd* editor);      // 444 原価
int RunPriceAdjust(CZaiMst3Wnd* editor);     // 455 単価
int RunZaiFind(CZaiMst3Wnd* editor);         // 40088 材料検索
int RunZaiNamePrint(CZaiMst3Wnd* editor);    // 477 印刷

// The names of the functions above that said "not available", oldest first (for tests
// that look at which one a command reached).
std::vector<std::string>& QuenzSeamLog();
