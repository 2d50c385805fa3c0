// The settings program's command rules without windows: which command opens which
// master editor with what, the per-trade commands, the jump between material editors,
// the toolbar sets and the commands each editor's menu and toolbar hand on.
#pragma once
#include <cstddef>

// The kinds of master editor the view hosts, one at a time.
enum QuenzEditorKind : int {
  QE_LIST = 0,        // construction items and remarks
  QE_ZAI1 = 1,        // construction materials
  QE_TYPES = 2,       // material types
  QE_NAMES = 3,       // material names
  QE_GAIBU1 = 4,      // reader of the first price-data publisher
  QE_GAIBU2 = 5,      // reader of the second price-data publisher
  QE_KINDS = 6,
};

// What an editor command of the main menu opens.
struct QuenzOpenCmd {
  unsigned id;
  QuenzEditorKind kind;
  int trade;            // 1 電気, 2 水道, 3 設備, 4 建築
  int editKind;         // g_nEditKind for the editor: 1 or 2, 0 leaves it
  int listChoice;       // list editor: 2 工事項目 (1 when asked and 階層項目 chosen), 0 remarks
  const char* title;    // list editor's title text
  unsigned toolbar;
};
// nullptr when id opens no editor.
const QuenzOpenCmd* FindOpenCmd(unsigned id);

// Trades as toolbar commands (435-438) and numbers (1-4).
int TradeOfCmd(int tradeCmd);      // 436 2, 437 3, 438 4, anything else 1
int TradeCmdOf(int trade);         // 2 436, 3 437, 4 438, anything else 435
// The trade's name, nullptr for a value other than 435-438.
const char* ShubetuName(int tradeCmd);
// Command 586 (工事項目), 439 (単位設定) or 584 (備考設定) for the trade; 0 when tradeCmd is
// none of 435-438 or cmd none of the three.
unsigned PerTradeCmd(unsigned cmd, int tradeCmd);
// The material editor command of dialog 167's choice (1 工事材料, 2 材料種類, 3 材料名称)
// for the trade; 0 when the trade is none of 435-438.
unsigned ZaiEditCmd(int tradeCmd, int choice);
// The command a jump (1 construction materials, 2 material types, 3 material names) opens
// from the current material-editor command; 0 for another wParam.
unsigned JumpTarget(int wParam, int currentCmd);

// The editor's leave command (基本構成) and toolbar.
unsigned LeaveCmdOf(QuenzEditorKind kind);
unsigned ToolbarOf(QuenzEditorKind kind);
// The editor kind whose leave command id is; -1 when none.
int KindOfLeaveCmd(unsigned id);
// The editor kind whose menu or toolbar hands id on to the editor; -1 when none.
int KindOfForwardedCmd(unsigned id);
// The display-flag toggles the view handles for an editor: 468 (types), 467, 440, 40071
// (names); -1 for another command.
int KindOfToggleCmd(unsigned id);

// The buttons of toolbar set 0-4; nullptr (count 0) for another set.
const unsigned* ToolSetButtons(int set, size_t* count);

// Small helpers of the editors.
int MyMin3(int a, int b, int c);
int MyMax3(int a, int b, int c);
void MySortPair(int* low, int* high, int a, int b);
