/*
 * Describes the print dialogs as constant tables and hands them, together with the pictures, to
 * the platform layer. Style constants feed the item tables, each item table is tied to its id,
 * caption, font and size by a row of kDialogs, and RegisterVaro4PrintResources passes that list on
 * as one set. The tables reach the platform layer only through that call, so it belongs before the
 * first use of these dialogs. The order of items within a table carries meaning: it decides the
 * tab order, the radio groups and which edit a spin button serves.
 */
#include "prnres.h"

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "prnids.h"

namespace {

using plat::DlgItem;

// DS_SETFONT goes with the font name and point size in each kDialogs row. DS_CENTER places the
// window, which is why the rows give a width and height but no position. Only the main print
// dialog adds WS_MAXIMIZEBOX to this.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// ES_AUTOHSCROLL lets the text run past the width of the box; without it typing stops at the right
// edge. Also used for some boxes with a spin button, such as IDC_PAGE_OFFSET, where a minus sign
// can therefore be typed.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// ES_NUMBER refuses typed characters other than digits, so neither a minus sign nor a decimal
// point can be entered. It sets no range and doesn't stop pasted text, so whoever reads the box
// still has to check the value. An empty box is possible too.
const DWORD kNumEdit = ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses while no other push button has the focus. Each table has exactly
// one. In the main print dialog it is IDC_MP_PRINT, while IDOK there is a plain button labelled
// 終了, so Enter prints and doesn't close.
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// The automatic kind flips its own tick on a click, so a handler reads the new state and must not
// toggle it again. Captions with a line break need BS_MULTILINE added, as the detail dialog does.
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Without LBS_NOTIFY the dialog would hear nothing of selections and double clicks in the list.
// LBS_SORT is left out, so entries stay in the order in which they are added.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY ties the spin button to the control created just before it, so in the tables each
// spin row must come directly after its edit; a row put between them would become the buddy
// instead. UDS_SETBUDDYINT writes the position into that edit, and UDS_ALIGNRIGHT sets the arrows
// at its right end. The style carries no range: until one is set, a Win32 spin button runs from
// 100 to 0, with the up arrow counting down.
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT;

// ---- 144 ------------------------------------------------------------------------------
const DlgItem kPrnSelectItems[] = {
    {plat::CTL_STATIC, -1, "印刷ﾌﾟﾘﾝﾀ：", 8, 8, 50, 10, SS_LEFT},
    {plat::CTL_STATIC, IDC_PRNSEL_NAME, "", 60, 8, 150, 10, SS_LEFT | SS_SUNKEN},
    {plat::CTL_LISTBOX, IDC_PRNSEL_LIST, nullptr, 8, 22, 202, 80, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 104, 108, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 160, 108, 50, 15, kPush},
};

// ---- 140 ------------------------------------------------------------------------------
// Seven rows of two items: the label, then per item an edit over its history list.
#define BIKOU_ROW(label, n, e1, l1, e2, l2)                                  \
  {plat::CTL_STATIC, -1, label, 6, 8 + (n) * 44, 34, 10, SS_LEFT},            \
  {plat::CTL_EDIT, e1, nullptr, 42, 6 + (n) * 44, 170, 13, kEdit},            \
  {plat::CTL_LISTBOX, l1, nullptr, 42, 20 + (n) * 44, 170, 26, kList},        \
  {plat::CTL_EDIT, e2, nullptr, 218, 6 + (n) * 44, 170, 13, kEdit},           \
  {plat::CTL_LISTBOX, l2, nullptr, 218, 20 + (n) * 44, 170, 26, kList}
// Rows are 44 units apart. In row n the lists start at 20 + 44n and are 26 high, so row 0 ends at
// 46 and row 1 begins with its edits at 50. The last row, n = 6, ends at 310, just above the
// buttons at 314; an eighth row would need the buttons and the height of IDD_BIKOUSET moved down
// by 44. The ids follow no formula: the fifth row has edit 1078 with list 1077, where the others
// count differently. Some, such as 181 to 185, occur again in kDetailItems, which is fine as ids
// need to be unique only within one dialog.
const DlgItem kBikouItems[] = {
    BIKOU_ROW("備考１", 0, 1073, 1065, 1074, 1066),
    BIKOU_ROW("備考２", 1, 181, 1067, 182, 1068),
    BIKOU_ROW("備考３", 2, 183, 1069, 184, 1070),
    BIKOU_ROW("備考４", 3, 185, 1071, 186, 1072),
    BIKOU_ROW("備考5", 4, 1075, 1076, 1078, 1077),
    BIKOU_ROW("備考6", 5, 187, 1079, 188, 1080),
    BIKOU_ROW("備考7", 6, 189, 1081, 190, 1082),
    {plat::CTL_BUTTON, IDOK, "了解", 282, 314, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 338, 314, 50, 15, kPush},
};
#undef BIKOU_ROW

// ---- 162 ------------------------------------------------------------------------------
const DlgItem kPrintPageItems[] = {
    {plat::CTL_STATIC, -1, "部数", 10, 10, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PAGE_COPIES, nullptr, 60, 8, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_COPIES_SPIN, nullptr, 96, 8, 10, 13, kSpin},
    {plat::CTL_BUTTON, IDC_PAGE_RANGE, "ﾍﾟｰｼﾞ指定", 10, 30, 48, 12, kCheck},
    {plat::CTL_EDIT, IDC_PAGE_FROM, nullptr, 60, 29, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_FROM_SPIN, nullptr, 96, 29, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "～", 110, 31, 10, 10, SS_CENTER},
    {plat::CTL_EDIT, IDC_PAGE_TO, nullptr, 122, 29, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_TO_SPIN, nullptr, 158, 29, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "ﾍﾟｰｼﾞ重み", 10, 52, 48, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PAGE_OFFSET, nullptr, 60, 50, 36, 13, kEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_OFFSET_SPIN, nullptr, 96, 50, 10, 13, kSpin},
    {plat::CTL_BUTTON, IDOK, "了解", 62, 74, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 118, 74, 50, 15, kPush},
};


// ---- 129 ------------------------------------------------------------------------------
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// Without WS_TABSTOP, as a group box takes no input. It is only a drawn frame: the controls inside
// are its siblings, so moving the box doesn't move them, and it has no influence on which radio
// buttons belong together.
const DWORD kGroupBox = BS_GROUPBOX;
// Has an edit field, so text that isn't in the list can be entered. The height given in an item
// row is that of the opened list, not of the closed field.
const DWORD kCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
// Allows only a choice from the list, so the selection is either an existing entry or none. Like
// kCombo it doesn't sort, and an index matches the order of filling.
const DWORD kComboList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Radio buttons drawn as push buttons: the chosen one stays pressed and the others of its group
// spring back. BS_MULTILINE is needed for captions in two lines, such as that of 5234.
const DWORD kPushLike = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_MULTILINE | WS_TABSTOP;
// kSpin without the thousands separator. With kSpin the year 2024 would be written into the edit
// as 2,024, which doesn't read back as a plain number.
const DWORD kDateSpin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;
// A radio group runs from a row with WS_GROUP to the next such row, and choosing one button clears
// the others in that run. 西暦 and 年号 form one pair, 作成日 and 本日 the next; without WS_GROUP on 作成日
// all four would exclude each other. A new radio button therefore belongs inside the run of its
// group. The controls end at x = 260 while the dialog is 640 wide: the rest is free for the
// preview pane, for which there is no row here.
const DlgItem kMituPrnItems[] = {
    {plat::CTL_STATIC, IDC_MP_GROUP_LABEL, "形式ｸﾞﾙｰﾌﾟ", 6, 8, 44, 10, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_MP_GROUP, nullptr, 52, 6, 150, 120, kComboList},
    {plat::CTL_BUTTON, IDC_MP_ZOOM, "拡大", 208, 4, 48, 14, kPush},
    {plat::CTL_BUTTON, IDC_MP_KAGAMI, "鏡項目", 4, 22, 256, 166, kGroupBox},
    {plat::CTL_BUTTON, IDC_MP_DATE, "日付", 10, 34, 30, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_SEIREKI, "西暦", 44, 34, 32, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MP_NENGOU, "年号", 78, 34, 32, 11, kRadio},
    {plat::CTL_BUTTON, IDC_MP_MAKEDATE, "作成日", 120, 34, 40, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MP_TODAY, "本日", 162, 34, 32, 11, kRadio},
    {plat::CTL_BUTTON, IDC_MP_DATEOPT, "単位", 200, 34, 40, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_YEAR, nullptr, 10, 48, 34, 13, kEdit},
    {plat::CTL_UPDOWN, IDC_MP_YEAR_SPIN, nullptr, 44, 48, 10, 13, kDateSpin},
    {plat::CTL_BUTTON, IDC_MP_UNIT_YEAR, "年", 56, 49, 22, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_MONTH, nullptr, 82, 48, 24, 13, kEdit},
    {plat::CTL_UPDOWN, IDC_MP_MONTH_SPIN, nullptr, 106, 48, 10, 13, kDateSpin},
    {plat::CTL_BUTTON, IDC_MP_UNIT_MONTH, "月", 118, 49, 22, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_DAY, nullptr, 144, 48, 24, 13, kEdit},
    {plat::CTL_UPDOWN, IDC_MP_DAY_SPIN, nullptr, 168, 48, 10, 13, kDateSpin},
    {plat::CTL_BUTTON, IDC_MP_UNIT_DAY, "日", 180, 49, 22, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_DATECUT, "日付カット", 206, 49, 50, 11, kCheck},
    {plat::CTL_BUTTON, 1111, "取引先", 10, 68, 44, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_TORIHIKI, nullptr, 56, 66, 140, 13, kEdit},
    {plat::CTL_COMBOBOX, IDC_MP_KEISHOU, nullptr, 200, 66, 54, 80, kCombo},
    {plat::CTL_BUTTON, 1112, "部署名", 10, 84, 44, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_BUSHO, nullptr, 56, 82, 198, 13, kEdit},
    {plat::CTL_BUTTON, 1113, "工事名", 10, 100, 44, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_KOUJI, nullptr, 56, 98, 198, 13, kEdit},
    {plat::CTL_BUTTON, 1114, "件  名", 10, 116, 44, 11, kCheck},
    {plat::CTL_EDIT, IDC_MP_KENMEI, nullptr, 56, 114, 198, 13, kEdit},
    {plat::CTL_EDIT, IDC_MP_NUMTEXT, nullptr, 56, 130, 100, 13, kEdit | WS_DISABLED},
    {plat::CTL_BUTTON, IDC_MP_BIKOU, "備考欄設定", 10, 148, 60, 16, kPush},
    {plat::CTL_BUTTON, IDC_MP_MEMO, "ﾒﾓ欄", 74, 148, 40, 16, kPush},
    {plat::CTL_BUTTON, IDC_MP_BIKOUHIST, "履歴の使用", 120, 150, 60, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_A4, "用紙A4", 10, 194, 44, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MP_B5, "用紙B5", 58, 194, 44, 11, kRadio},
    {plat::CTL_BUTTON, IDC_MP_RENZOKU, "連続紙", 106, 194, 44, 11, kRadio},
    {plat::CTL_BUTTON, 5234, "縦\nＡ", 10, 210, 28, 24, kPushLike | WS_GROUP},
    {plat::CTL_BUTTON, 5235, "縦\nＢ", 40, 210, 28, 24, kPushLike},
    {plat::CTL_BUTTON, 5236, "横A", 70, 210, 28, 24, kPushLike},
    {plat::CTL_BUTTON, 5237, "横B", 100, 210, 28, 24, kPushLike},
    {plat::CTL_BUTTON, IDC_MP_OPTION, "ｵﾌﾟｼｮﾝ", 134, 190, 126, 46, kGroupBox},
    {plat::CTL_BUTTON, IDC_MP_NOKINGAKU, "金額無", 140, 202, 40, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_PAGE, "ﾍﾟｰｼﾞ", 184, 200, 34, 14, kPush},
    {plat::CTL_BUTTON, IDC_MP_DETAIL, "詳細", 220, 200, 34, 14, kPush},
    {plat::CTL_BUTTON, IDC_MP_COLOR, "ｶﾗｰ", 184, 218, 34, 14, kPush},
    {plat::CTL_BUTTON, 5005, "請求\n見積", 4, 242, 28, 26, kPushLike | WS_GROUP},
    {plat::CTL_BUTTON, 5006, "納品", 33, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5007, "表紙", 62, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5008, "原価計算", 91, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5009, "材料\n集計", 120, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5010, "住所\nｼｰﾙ", 149, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5011, "封筒", 178, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5012, "はがき", 207, 242, 28, 26, kPushLike},
    {plat::CTL_BUTTON, 5013, "条件書", 236, 242, 24, 26, kPushLike},
    {plat::CTL_BUTTON, -1, "自由枠", 4, 272, 256, 70, kGroupBox},
    {plat::CTL_BUTTON, IDC_MP_FREE_EDIT, "編集", 10, 284, 34, 11, kCheck},
    {plat::CTL_BUTTON, IDC_FF_MINCHO, "明朝", 48, 284, 32, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FF_GOTHIC, "ｺﾞｼｯｸ", 82, 284, 36, 11, kRadio},
    {plat::CTL_BUTTON, IDC_FF_YOKO, "横", 122, 284, 24, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FF_TATE, "縦", 148, 284, 24, 11, kRadio},
    {plat::CTL_EDIT, IDC_FF_LINES, nullptr, 176, 283, 24, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_FF_LINES_SPIN, nullptr, 200, 283, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "行", 212, 285, 10, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FF_TEXT, nullptr, 10, 298, 164, 40,
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_FF_CLEAR, "ｸﾘｱ", 178, 298, 38, 13, kPush},
    {plat::CTL_BUTTON, IDC_FF_DETAIL, "詳細", 218, 298, 38, 13, kPush},
    {plat::CTL_BUTTON, IDC_FF_SAVE, "保存", 178, 312, 38, 13, kPush},
    {plat::CTL_BUTTON, IDC_FF_LOAD, "読込", 218, 312, 38, 13, kPush},
    {plat::CTL_BUTTON, IDC_MP_HAKUSHI, "白紙", 178, 327, 36, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_HAIKEI, "背景", 218, 327, 36, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_STOP, "中止", 4, 348, 40, 18, kPush},
    {plat::CTL_BUTTON, IDC_MP_PRINT, "印刷", 48, 348, 40, 18, kDefPush},
    {plat::CTL_BUTTON, IDC_MP_PREV, "前へ", 92, 348, 40, 18, kPush},
    {plat::CTL_BUTTON, IDC_MP_NEXT, "次へ", 136, 348, 40, 18, kPush},
    {plat::CTL_BUTTON, IDC_MP_TOFILE, "ﾌｧｲﾙへ", 182, 351, 40, 11, kCheck},
    {plat::CTL_BUTTON, IDC_MP_PRINTER, "ﾌﾟﾘﾝﾀ", 4, 370, 40, 18, kPush},
    {plat::CTL_BUTTON, IDC_MP_EXCEL, "ｴｸｾﾙ", 48, 370, 40, 18, kPush},
    {plat::CTL_BUTTON, IDOK, "終了", 220, 370, 40, 18, kPush},
    {plat::CTL_BUTTON, IDC_MP_PREVIEW_CMD, "ﾌﾟﾚﾋﾞｭ", 180, 370, 36, 18, kPush},
    // Where the last job's file went (the PDF printer).
    {plat::CTL_STATIC, IDC_MP_STATUS, "", 4, 392, 256, 20, SS_LEFT | SS_NOPREFIX},
};

// ---- 177 ------------------------------------------------------------------------------
const DlgItem kDetailItems[] = {
    {plat::CTL_BUTTON, 1112, "ﾚｲｱｳﾄ形式", 6, 4, 200, 30, kGroupBox},
    {plat::CTL_BUTTON, 1304, "分割1", 12, 16, 36, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1305, "分割2", 50, 16, 36, 11, kRadio},
    {plat::CTL_BUTTON, 1306, "分割3", 88, 16, 36, 11, kRadio},
    {plat::CTL_BUTTON, 1307, "連続1", 126, 16, 36, 11, kRadio},
    {plat::CTL_BUTTON, 1308, "連続2", 164, 16, 36, 11, kRadio},
    {plat::CTL_BUTTON, 1058, "非分割\n(原価計算)", 212, 6, 60, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1059, "非分割\n(材料集計)", 276, 6, 60, 20, kCheck | BS_MULTILINE},
    {plat::CTL_STATIC, 1267, "中項目No", 6, 40, 44, 10, SS_LEFT},
    {plat::CTL_STATIC, 1268, "工事項目No", 6, 54, 44, 10, SS_LEFT},
    {plat::CTL_BUTTON, 8105, "数字", 54, 40, 60, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 8106, "ｱﾙﾌｧﾍﾞｯﾄ(大)", 116, 40, 60, 11, kRadio},
    {plat::CTL_BUTTON, 8107, "ｱﾙﾌｧﾍﾞｯﾄ(小)", 178, 40, 60, 11, kRadio},
    {plat::CTL_BUTTON, 8108, "無し", 240, 40, 60, 11, kRadio},
    {plat::CTL_BUTTON, 8109, "数字", 54, 54, 60, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 8110, "ｱﾙﾌｧﾍﾞｯﾄ(大)", 116, 54, 60, 11, kRadio},
    {plat::CTL_BUTTON, 8111, "ｱﾙﾌｧﾍﾞｯﾄ(小)", 178, 54, 60, 11, kRadio},
    {plat::CTL_BUTTON, 8112, "無し", 240, 54, 60, 11, kRadio},
    {plat::CTL_BUTTON, -1, "自社情報", 6, 68, 330, 22, kGroupBox},
    {plat::CTL_BUTTON, 5110, "ﾒｲﾝ", 12, 77, 50, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 5111, "ｻﾌﾞ1", 64, 77, 50, 11, kRadio},
    {plat::CTL_BUTTON, 5112, "ｻﾌﾞ2", 116, 77, 50, 11, kRadio},
    {plat::CTL_BUTTON, 5113, "ｻﾌﾞ3", 168, 77, 50, 11, kRadio},
    {plat::CTL_BUTTON, 5114, "ｻﾌﾞ4", 220, 77, 50, 11, kRadio},
    {plat::CTL_BUTTON, 5115, "ｻﾌﾞ5", 272, 77, 50, 11, kRadio},
    {plat::CTL_BUTTON, -1, "数量の小数点以下表示", 6, 94, 330, 22, kGroupBox},
    {plat::CTL_BUTTON, 1200, "指定無", 12, 103, 56, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1201, "第一位", 72, 103, 56, 11, kRadio},
    {plat::CTL_BUTTON, 1202, "第二位", 132, 103, 56, 11, kRadio},
    {plat::CTL_BUTTON, 1203, "第三位", 192, 103, 56, 11, kRadio},
    {plat::CTL_BUTTON, 1168, "控え印刷", 6, 122, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1040, "ｼﾝﾎﾞﾙ無", 118, 122, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1062, "No無", 230, 122, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1042, "ｼﾝﾎﾞﾙ幅無", 6, 144, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1081, "数量が１の時単価を表示しない", 118, 144, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1286, "数量,単位逆順", 230, 144, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1254, "ﾍﾟｰｼﾞ", 6, 166, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1255, "項目明細別ﾍﾟｰｼﾞ", 118, 166, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1257, "内訳明細別ﾍﾟｰｼﾞ", 230, 166, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1057, "工事総括無", 6, 188, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1616, "値引きの非表示", 118, 188, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1256, "消費税", 230, 188, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1617, "内訳ﾀｲﾄﾙ\n表外表示", 6, 210, 110, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1151, "項目/材料\nの頭揃え", 118, 210, 110, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1618, "内訳ﾀｲﾄﾙ区切", 230, 210, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1620, "円ﾏｰｸ", 6, 232, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1287, "0 表示", 118, 232, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1619, "日付数値のみ非表示", 230, 232, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1621, "内訳のみ連続", 6, 254, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1623, "旧原価計算書ﾚｲｱｳﾄ", 118, 254, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1622, "連続時に項目の金額を０にする", 230, 254, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1624, "連続印刷時に空白挿入なし", 6, 276, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1625, "内訳の中項目名無", 118, 276, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1157, "下段合計の非表示", 230, 276, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1158, "下段罫線の表示", 6, 298, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1159, "項目名の左寄", 118, 298, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1627, "原価計算書の工数2を非表示", 230, 298, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1258, "鏡項目での\n消費税非表示", 6, 320, 110, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1259, "消費税下段表示", 118, 320, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1043, "経費ｼﾝﾎﾞﾙ幅有", 230, 320, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1044, "内訳ﾀｲﾄﾙ改行表示", 6, 342, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1045, "消費税の実行予算に見積予算を反映させる", 118, 342, 110, 11, kCheck | BS_MULTILINE},
    {plat::CTL_STATIC, -1, "合計金額末尾", 6, 370, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 1154, nullptr, 58, 368, 40, 13, kEdit},
    {plat::CTL_BUTTON, 1626, "2ページ目に\n項目明細印字", 110, 368, 80, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1162, "原価計算書", 344, 4, 200, 250, kGroupBox},
    {plat::CTL_STATIC, -1, "工期", 350, 18, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 1000, nullptr, 402, 16, 136, 13, kEdit},
    {plat::CTL_STATIC, -1, "施工場所", 350, 36, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 180, nullptr, 402, 34, 136, 13, kEdit},
    {plat::CTL_STATIC, -1, "設計事務所", 350, 54, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 181, nullptr, 402, 52, 136, 13, kEdit},
    {plat::CTL_STATIC, -1, "請負金額", 350, 72, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 182, nullptr, 402, 70, 136, 13, kEdit},
    {plat::CTL_STATIC, -1, "建物用途", 350, 90, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 183, nullptr, 402, 88, 136, 13, kEdit},
    {plat::CTL_STATIC, -1, "直接工事費", 350, 108, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, 184, nullptr, 402, 106, 136, 13, kEdit},
    {plat::CTL_EDIT, 185, nullptr, 350, 128, 188, 120, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_BUTTON, IDOK, "了解", 434, 398, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 490, 398, 50, 15, kPush},
};

// ---- 169 ------------------------------------------------------------------------------
const DlgItem kFreeFrameItems[] = {
    {plat::CTL_BUTTON, -1, "色", 6, 4, 206, 30, kGroupBox},
    {plat::CTL_BUTTON, 1140, "黒", 12, 16, 24, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1141, "赤", 37, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1142, "緑", 62, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1143, "青", 87, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1144, "紫", 112, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1145, "水", 137, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1146, "黄", 162, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1147, "白", 187, 16, 24, 11, kRadio},
    {plat::CTL_BUTTON, 1301, "標準", 10, 42, 34, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1302, "強調", 46, 42, 34, 11, kRadio},
    {plat::CTL_BUTTON, 1063, "下線\n側線", 86, 38, 40, 20, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, 1300, "ｲﾀﾘｯｸ", 130, 42, 40, 11, kCheck},
    {plat::CTL_BUTTON, 1133, "左端", 10, 64, 34, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 1134, "中央", 46, 64, 34, 11, kRadio},
    {plat::CTL_BUTTON, 1135, "右端", 82, 64, 34, 11, kRadio},
    {plat::CTL_STATIC, -1, "大きさ", 124, 64, 26, 10, SS_LEFT},
    {plat::CTL_EDIT, 1030, nullptr, 152, 62, 30, 13, kEdit},
    {plat::CTL_UPDOWN, 1069, nullptr, 182, 62, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "％", 196, 64, 12, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "箇条", 10, 84, 20, 10, SS_LEFT},
    {plat::CTL_BUTTON, 8105, "無し", 32, 84, 30, 11, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 8106, "数値", 64, 84, 30, 11, kRadio},
    {plat::CTL_BUTTON, 8107, "・", 96, 84, 24, 11, kRadio},
    {plat::CTL_STATIC, -1, "線", 10, 102, 14, 10, SS_LEFT},
    {plat::CTL_BUTTON, 1136, "横", 26, 102, 24, 11, kCheck},
    {plat::CTL_BUTTON, 1036, "縦", 52, 102, 24, 11, kCheck},
    {plat::CTL_BUTTON, 1037, "四角", 78, 102, 30, 11, kCheck},
    {plat::CTL_BUTTON, 1038, "円", 110, 102, 24, 11, kCheck},
    {plat::CTL_EDIT, 1031, nullptr, 140, 100, 30, 13, kEdit},
    {plat::CTL_UPDOWN, 1070, nullptr, 170, 100, 10, 13, kSpin},
    {plat::CTL_BUTTON, 1039, "塗り", 184, 102, 28, 11, kCheck},
    {plat::CTL_BUTTON, 1138, "絵", 10, 122, 24, 11, kCheck},
    {plat::CTL_EDIT, 1139, nullptr, 36, 120, 136, 13, kEdit},
    {plat::CTL_BUTTON, 1148, "参照", 176, 119, 36, 15, kPush},
    {plat::CTL_BUTTON, 1149, "表示順位を上げる", 10, 142, 90, 11, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 106, 160, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 162, 160, 50, 15, kPush},
};

// The sizes and all item positions are dialog units, which scale with the font, so another font or
// point size changes the whole dialog in pixels. The item counts come from the arrays, and a row
// added to a table needs no change here unless it runs past the size: in the detail dialog the
// buttons end at 540 by 413 within 550 by 420.
const plat::DialogTemplate kDialogs[] = {
    {IDD_FREEFRAME, "自由枠詳細", "ＭＳ Ｐゴシック", 9, 218, 182, kModal, kFreeFrameItems, plat::CountOf(kFreeFrameItems)},
    {IDD_PRNDETAIL, "詳細", "ＭＳ Ｐゴシック", 9, 550, 420, kModal, kDetailItems, plat::CountOf(kDetailItems)},
    {IDD_MITUPRN, "印刷", "ＭＳ ゴシック", 10, 640, 414, kModal | WS_MAXIMIZEBOX, kMituPrnItems,
     plat::CountOf(kMituPrnItems)},
    {IDD_PRNSELECT, "ﾌﾟﾘﾝﾀの選択", "ＭＳ ゴシック", 9, 218, 130, kModal, kPrnSelectItems,
     plat::CountOf(kPrnSelectItems)},
    {IDD_BIKOUSET, "備考欄設定", "ＭＳ ゴシック", 9, 396, 336, kModal, kBikouItems, plat::CountOf(kBikouItems)},
    {IDD_PRINTPAGE, "印刷ﾍﾟｰｼﾞ", "ＭＳ ゴシック", 9, 176, 96, kModal, kPrintPageItems,
     plat::CountOf(kPrintPageItems)},
};

// ---- pictures ------------------------------------------------------------------------------------------
#include "prnbitmaps.inc"

}  // namespace

// May be called repeatedly: the first call registers, later ones return at once.
void RegisterVaro4PrintResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is given away and has to stay valid after the return. Static
  // storage also starts as zero, so members not filled in below, such as the cursors, stay null
  // with a count of 0.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  // The table comes from prnbitmaps.inc, included inside the unnamed namespace above; it is
  // therefore private to this source and must stay ahead of this function.
  set.bitmaps = kPrnBitmaps;
  set.bitmapCount = plat::CountOf(kPrnBitmaps);
  // Comes last, once every pointer has been set along with its count.
  plat::RegisterResources(&set);
}
