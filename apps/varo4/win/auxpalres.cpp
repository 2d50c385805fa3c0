// Templates of the auxiliary input palettes (101, 3437, 3425, 110, 11040), the labour-factor
// change 164, the insert count 143, the support materials 121, the amount
// adjustment 3422 and its confirmation 21010, the expense editors 118, 11041, 119, 3423 and the pages of the cursor-move sheets (3427-3430, 10003, 11039; 146, 147,
// 151, 158).
#include "dlg_auxpal.h"

#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::DlgItem;
// Describes the dialogs and sheet pages as static tables and registers them by number. Each item
// array lists a dialog's controls as type, id, text, position, size and style. The dialog table
// joins an array to its title, font, size and window style, and the single function at the end
// hands that table over. Two orders inside an array carry meaning: a spin control takes the edit
// just before it as its partner, and a radio group runs from one WS_GROUP control to the next.
// Some arrays serve two dialogs, so a change to one shows in both.
constexpr int S = plat::CTL_STATIC, B = plat::CTL_BUTTON, L = plat::CTL_LISTBOX, C = plat::CTL_COMBOBOX;
// RAD leaves out WS_GROUP and WS_TABSTOP on purpose. Only the first button of a set adds them,
// which makes the set one tab stop and lets the arrow keys move within it. DISPLAY is a sunken
// white static, so the figures it shows cannot be typed into. A PAGE is a child window, and its
// caption serves as the tab title on a property sheet.
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP, CHK = BS_AUTOCHECKBOX | WS_TABSTOP, RAD = BS_AUTORADIOBUTTON,
                PAL = WS_POPUP | WS_CAPTION | WS_SYSMENU, DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                PAGE = WS_CHILD | WS_CAPTION, COMBO = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                DISPLAY = SS_SUNKEN | SS_WHITERECT;

// 101 remarks.
const DlgItem kBikou[] = {
    {L, 104, nullptr, 4, 4, 150, 120, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {B, 8105, "電気", 4, 128, 36, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "水道", 42, 128, 36, 10, RAD},
    {B, 8107, "設備", 80, 128, 36, 10, RAD}, {B, 8108, "建築", 118, 128, 36, 10, RAD},
};

// 3437 labour factors of the current material.
const DlgItem kBukake[] = {
    {B, 8105, "", 6, 4, 60, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "", 6, 16, 60, 10, RAD},
    {B, 8107, "", 6, 28, 60, 10, RAD}, {B, 8108, "", 6, 40, 60, 10, RAD},
    {B, IDOK, "設定", 4, 56, 34, 14, PUSH | WS_GROUP}, {B, IDCANCEL, "取消", 40, 56, 34, 14, PUSH},
};

// 3425 counter.
const DlgItem kCounter[] = {
    {S, 108, nullptr, 4, 4, 92, 16, DISPLAY},
    {B, 239, "カウント\n アップ", 4, 24, 92, 30, PUSH | BS_MULTILINE},
    {B, 238, "ﾀﾞｳﾝ", 4, 56, 45, 14, PUSH}, {B, 240, "ｸﾘｱ", 51, 56, 45, 14, PUSH},
    {B, 1287, "値を0に戻す", 4, 73, 92, 10, CHK},
    {B, IDOK, "設定", 4, 86, 45, 14, PUSH}, {B, IDCANCEL, "取消", 51, 86, 45, 14, PUSH},
};

// 110 calculator.
const DlgItem kDenCal[] = {
    {S, 108, nullptr, 4, 4, 120, 16, DISPLAY},
    {B, 17, "7", 4, 24, 22, 14, PUSH}, {B, 18, "8", 28, 24, 22, 14, PUSH}, {B, 19, "9", 52, 24, 22, 14, PUSH},
    {B, 23, "÷", 78, 24, 22, 14, PUSH}, {B, 26, "CE", 102, 24, 22, 14, PUSH},
    {B, 14, "4", 4, 40, 22, 14, PUSH}, {B, 15, "5", 28, 40, 22, 14, PUSH}, {B, 16, "6", 52, 40, 22, 14, PUSH},
    {B, 21, "×", 78, 40, 22, 14, PUSH},
    {B, 11, "1", 4, 56, 22, 14, PUSH}, {B, 12, "2", 28, 56, 22, 14, PUSH}, {B, 13, "3", 52, 56, 22, 14, PUSH},
    {B, 24, "―", 78, 56, 22, 14, PUSH}, {B, 25, "＝", 102, 40, 22, 46, PUSH},
    {B, 10, "0", 4, 72, 22, 14, PUSH}, {B, 27, "00", 28, 72, 22, 14, PUSH}, {B, 20, "000", 52, 72, 22, 14, PUSH},
    {B, 22, "＋", 78, 72, 22, 14, PUSH}, {B, 30, "・", 102, 88, 22, 14, PUSH},
    {B, 1287, "値を0に戻す", 4, 90, 70, 10, CHK},
    {B, IDOK, "設定", 4, 104, 58, 14, PUSH}, {B, IDCANCEL, "取消", 66, 104, 58, 14, PUSH},
};

// 11040 expense categories.
const DlgItem kKubun[] = {
    {B, 153, "A", 4, 4, 22, 16, PUSH}, {B, 1007, "B", 28, 4, 22, 16, PUSH}, {B, 155, "C", 52, 4, 22, 16, PUSH},
    {B, 156, "D", 4, 22, 22, 16, PUSH}, {B, 157, "E", 28, 22, 22, 16, PUSH}, {B, 158, "F", 52, 22, 22, 16, PUSH},
};

// 164 labour-factor change.
const DlgItem kBukakeChg[] = {
    {B, 8105, "歩掛１", 10, 8, 50, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "歩掛２", 10, 22, 50, 10, RAD},
    {B, 8107, "歩掛３", 10, 36, 50, 10, RAD}, {B, 8108, "歩掛４", 10, 50, 50, 10, RAD},
    {B, IDOK, "了解", 72, 8, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP}, {B, IDCANCEL, "取消", 72, 26, 44, 14, PUSH},
};

// One row of a move page: a caption, the list of target columns and the three row moves.
#define MOVE_ROW(y, label, list, r0)                                                               \
  {S, -1, label, 6, (y) + 2, 52, 8, SS_LEFT}, {C, list, nullptr, 60, (y), 60, 120, COMBO},         \
      {B, r0, "同行", 126, (y) + 1, 32, 10, RAD | WS_GROUP | WS_TABSTOP},                           \
      {B, (r0) + 1, "１行上", 160, (y) + 1, 36, 10, RAD}, {B, (r0) + 2, "１行下", 198, (y) + 1, 36, 10, RAD}

// Twelve rows stand 14 units apart, from 6 to 160, and each expands to five controls. The lists
// use ids 1036 to 1047 and the row choices 1006 to 1035 and 1048 to 1053, so none collide. The
// third argument is the first of three ids in a row: 単価 with 1006 also takes 1007 and 1008. The
// list height of 120 includes the dropped-down part, so closed lists do not cover the rows below.
const DlgItem kMoveCalc[] = {
    MOVE_ROW(6, "拾数", 1044, 1048),      MOVE_ROW(20, "見積/請求", 1045, 1051), MOVE_ROW(34, "単価", 1046, 1006),
    MOVE_ROW(48, "金額", 1047, 1009),     MOVE_ROW(62, "原単価", 1036, 1012),    MOVE_ROW(76, "原金額", 1037, 1015),
    MOVE_ROW(90, "利益額", 1038, 1018),   MOVE_ROW(104, "歩掛1", 1039, 1021),    MOVE_ROW(118, "歩掛2", 1040, 1024),
    MOVE_ROW(132, "工数1", 1041, 1027),   MOVE_ROW(146, "工数2", 1042, 1030),    MOVE_ROW(160, "割掛", 1043, 1033),
};
// Ids are unique only within a page. Here 1022 and 1023 are lists, while on the calculator page
// the same numbers are row choices of 歩掛1, so code shared between the pages must know which one it
// serves.
const DlgItem kMoveCounter[] = {MOVE_ROW(6, "拾数", 1022, 1000), MOVE_ROW(20, "見積/請求", 1023, 1003)};
// Used by both 3429 and 151, which differ only in page size. The row has to fit the smaller page,
// 240 by 60 units.
const DlgItem kMoveUnit[] = {MOVE_ROW(6, "単位", 1022, 1000)};
// Used by both 3430 and 158. Its ids equal those of the unit page, so only the page number tells
// the two apart.
const DlgItem kMoveRemark[] = {MOVE_ROW(6, "備考", 1022, 1000)};
// Has the same ids as the counter page, but its rows stand for the two labour factors rather than
// quantities.
const DlgItem kMoveBukake[] = {MOVE_ROW(6, "歩掛1", 1022, 1000), MOVE_ROW(20, "歩掛2", 1023, 1003)};
// One row with the same ids as the unit and remark pages; only 11039 uses it.
const DlgItem kMoveKubun[] = {MOVE_ROW(6, "区分", 1022, 1000)};
// The rows keep the ids they have in kMoveCalc and only move up by 14 units: 見積/請求 is still 1045
// with 1051 to 1053. Code that works by id can therefore treat both pages alike, provided it
// allows for the nine rows that are absent here.
const DlgItem kMove5Calc[] = {MOVE_ROW(6, "見積/請求", 1045, 1051), MOVE_ROW(20, "単価", 1046, 1006),
                              MOVE_ROW(34, "金額", 1047, 1009)};
// This is the second row of kMoveCounter moved to the top. It keeps 1023 and 1003 to 1005, so a
// lookup of 1022 or 1000 finds no control on this page.
const DlgItem kMove5Counter[] = {MOVE_ROW(6, "見積/請求", 1023, 1003)};
#undef MOVE_ROW

// 143 insert count.
const DlgItem kInsertCount[] = {
    {S, -1, "挿入行", 6, 8, 26, 8, SS_LEFT},
    {plat::CTL_EDIT, 1000, nullptr, 34, 6, 28, 12, ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP},
    {plat::CTL_UPDOWN, 1014, nullptr, 62, 6, 9, 12, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
    {B, IDOK, "了解", 4, 24, 32, 13, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP}, {B, IDCANCEL, "取消", 39, 24, 32, 13, PUSH},
};

// 121 support materials.
const DlgItem kSijizaiNames[] = {
    {B, 155, "2", 8, 8, 20, 10, CHK}, {plat::CTL_EDIT, 143, nullptr, 30, 6, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {B, 156, "3", 8, 24, 20, 10, CHK}, {plat::CTL_EDIT, 144, nullptr, 30, 22, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {B, 157, "4", 8, 40, 20, 10, CHK}, {plat::CTL_EDIT, 145, nullptr, 30, 38, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {B, 158, "5", 8, 56, 20, 10, CHK}, {plat::CTL_EDIT, 146, nullptr, 30, 54, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {B, -1, "端数", 6, 72, 128, 24, BS_GROUPBOX},
    {B, 4090, "無", 12, 82, 22, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 4091, "十", 36, 82, 22, 10, RAD},
    {B, 4092, "百", 60, 82, 22, 10, RAD}, {B, 4093, "千", 84, 82, 22, 10, RAD}, {B, 4094, "万", 108, 82, 22, 10, RAD},
    {B, 148, "設定", 20, 104, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP}, {B, IDCANCEL, "取消", 74, 104, 46, 14, PUSH},
};

// 3422 amount adjustment.
const DlgItem kKingaku[] = {
    {S, 1083, nullptr, 8, 8, 24, 8, SS_RIGHT}, {S, -1, "行～", 34, 8, 18, 8, SS_LEFT},
    {S, 1084, nullptr, 54, 8, 24, 8, SS_RIGHT}, {S, -1, "行", 80, 8, 10, 8, SS_LEFT},
    {B, 1035, "全材料", 100, 7, 50, 10, CHK},
    {S, -1, "\\", 8, 24, 10, 10, SS_LEFT}, {S, 1289, nullptr, 20, 22, 130, 14, DISPLAY},
    {B, 1079, "金額で", 8, 42, 50, 10, RAD | WS_GROUP | WS_TABSTOP},
    {S, 164, nullptr, 20, 54, 130, 14, DISPLAY},
    {B, 1167, "7", 20, 72, 28, 14, PUSH}, {B, 1178, "8", 50, 72, 28, 14, PUSH}, {B, 1179, "9", 80, 72, 28, 14, PUSH},
    {B, 1164, "4", 20, 88, 28, 14, PUSH}, {B, 1175, "5", 50, 88, 28, 14, PUSH}, {B, 1176, "6", 80, 88, 28, 14, PUSH},
    {B, 1161, "1", 20, 104, 28, 14, PUSH}, {B, 1162, "2", 50, 104, 28, 14, PUSH}, {B, 1163, "3", 80, 104, 28, 14, PUSH},
    {B, 1160, "0", 20, 120, 28, 14, PUSH}, {B, 1180, "000", 50, 120, 28, 14, PUSH}, {B, 1181, "CL", 80, 120, 28, 14, PUSH},
    {B, 1080, "%で", 160, 42, 40, 10, RAD},
    {plat::CTL_EDIT, 1081, nullptr, 172, 54, 30, 12, ES_NUMBER | ES_RIGHT | WS_BORDER | WS_TABSTOP},
    {plat::CTL_UPDOWN, 1033, nullptr, 202, 54, 9, 12, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
    {S, -1, "%", 214, 56, 10, 8, SS_LEFT},
    {B, 8105, " 80%", 172, 72, 34, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, " 85%", 210, 72, 34, 10, RAD},
    {B, 8107, " 90%", 172, 84, 34, 10, RAD}, {B, 8108, " 95%", 210, 84, 34, 10, RAD},
    {B, 8109, "105%", 172, 96, 34, 10, RAD}, {B, 8110, "110%", 210, 96, 34, 10, RAD},
    {B, 8111, "115%", 172, 108, 34, 10, RAD}, {B, 8112, "120%", 210, 108, 34, 10, RAD},
    {B, -1, "端数", 166, 122, 82, 24, BS_GROUPBOX},
    {B, 114, "千", 170, 132, 18, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 115, "百", 189, 132, 18, 10, RAD},
    {B, 116, "十", 208, 132, 18, 10, RAD}, {B, 118, "無", 227, 132, 18, 10, RAD},
    {B, IDOK, "了解", 60, 154, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP}, {B, IDCANCEL, "取消", 140, 154, 50, 14, PUSH},
};

// 21010 confirmation of an adjustment.
const DlgItem kKakunin[] = {
    {S, -1, "金額調整を確定しますか？", 10, 10, 150, 10, SS_LEFT},
    {B, IDOK, "確定", 8, 30, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {B, 6, "元に戻す", 60, 30, 48, 14, PUSH}, {B, IDCANCEL, "取消", 112, 30, 48, 14, PUSH},
};

// Expense editors: 118 single line, 11041 / 119 / 3423 the lists.
constexpr DWORD KLIST = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// KNUM aligns right but does not set ES_NUMBER, so a decimal point or a minus sign can be typed.
// Whoever reads the field has to parse the text and cannot count on digits alone.
constexpr DWORD KNAME = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, KNUM = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY picks the control created just before the spin, so an item placed between the edit
// and the spin would become the partner instead. UDS_SETBUDDYINT writes whole numbers, so a step
// of the spin replaces a typed fraction.
constexpr DWORD KSPIN = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
// The name and rate edits have the ids 137 and 134, as in the list editors. The rounding choices
// do not: here they are 8105 to 8109, while the lists use 4090 to 4094 and give the 8105 range to
// other choices. The WS_GROUP on the OK button ends the rounding group.
const DlgItem kKeihiName[] = {
    {S, -1, "名称", 8, 10, 24, 8, SS_LEFT}, {plat::CTL_EDIT, 137, nullptr, 36, 8, 130, 12, KNAME},
    {S, -1, "率", 8, 28, 24, 8, SS_LEFT}, {plat::CTL_EDIT, 134, nullptr, 36, 26, 36, 12, KNUM},
    {plat::CTL_UPDOWN, 1014, nullptr, 72, 26, 9, 12, KSPIN}, {S, -1, "%", 84, 28, 10, 8, SS_LEFT},
    {B, 1035, "丸め", 110, 27, 40, 10, CHK},
    {B, -1, "端数", 6, 44, 160, 24, BS_GROUPBOX},
    {B, 8105, "無", 12, 54, 26, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "十", 42, 54, 26, 10, RAD},
    {B, 8107, "百", 72, 54, 26, 10, RAD}, {B, 8108, "千", 102, 54, 26, 10, RAD}, {B, 8109, "万", 132, 54, 26, 10, RAD},
    {B, IDOK, "了解", 30, 76, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP}, {B, IDCANCEL, "取消", 92, 76, 50, 14, PUSH},
};
// The value edit must stay the last item, because KEIHI_ROUNDING begins with the spin that
// attaches to it. The label is a parameter since edit 134 holds a rate in two of the editors and
// an amount in the third. The list is owner-drawn but keeps its strings, so the text of an entry
// can still be read back from it.
#define KEIHI_LIST_HEAD(valueLabel)                                                                         \
  {L, 135, nullptr, 6, 6, 240, 112, KLIST}, {S, -1, "名称", 6, 124, 24, 8, SS_LEFT},                        \
      {plat::CTL_EDIT, 137, nullptr, 32, 122, 110, 12, KNAME}, {S, -1, valueLabel, 148, 124, 20, 8, SS_LEFT}, \
      {plat::CTL_EDIT, 134, nullptr, 170, 122, 60, 12, KNUM}
// None of these buttons starts a group, so the rounding group before them runs on until the next
// WS_GROUP. In kKeihiRate that is radio 8105, which needs the flag: without it, choosing a
// calculation base would clear the rounding choice.
#define KEIHI_LIST_BUTTONS                                                                                  \
  {B, 4, "追加", 6, 180, 36, 14, PUSH}, {B, 175, "更新", 46, 180, 36, 14, PUSH},                             \
      {B, 152, "削除", 86, 180, 36, 14, PUSH}, {B, 1119, "↑", 126, 180, 20, 14, PUSH},                       \
      {B, 154, "↓", 148, 180, 20, 14, PUSH}, {B, IDOK, "了解", 172, 180, 36, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}, \
      {B, IDCANCEL, "取消", 210, 180, 36, 14, PUSH}
// The spin follows the rate edit, whose buddy it becomes.
#define KEIHI_ROUNDING                                                                                          \
  {plat::CTL_UPDOWN, 1014, nullptr, 230, 122, 9, 12, KSPIN}, {B, -1, "端数", 6, 140, 240, 22, BS_GROUPBOX},    \
      {B, 4090, "無", 14, 150, 26, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 4091, "十", 60, 150, 26, 10, RAD},     \
      {B, 4092, "百", 106, 150, 26, 10, RAD}, {B, 4093, "千", 152, 150, 26, 10, RAD},                           \
      {B, 4094, "万", 198, 150, 26, 10, RAD}
// The order of the three macros matters, as the spin has to follow the value edit directly. The
// seven bases form one radio group, so one rate has a single base. They start at 252, right of the
// 240-unit list, and end at 342 within the width of 348.
const DlgItem kKeihiRate[] = {
    KEIHI_LIST_HEAD("率%"), KEIHI_ROUNDING, KEIHI_LIST_BUTTONS,
    {B, 8105, "1.材料費合計", 252, 8, 90, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "2.材料費+労務費", 252, 22, 90, 10, RAD},
    {B, 8107, "3.労務費合計", 252, 36, 90, 10, RAD}, {B, 8108, "4.当該行までの合計", 252, 50, 90, 10, RAD},
    {B, 8109, "5.項目合計", 252, 64, 90, 10, RAD}, {B, 8110, "6.項目合計+材料費", 252, 78, 90, 10, RAD},
    {B, 8111, "7.材料原価合計", 252, 92, 90, 10, RAD},
};
// Uses the list, rounding and buttons of kKeihiRate, but 8105 to 8110 are check boxes here, so
// several categories can be chosen together. Code that reads these ids as a single radio choice
// would not fit this dialog.
const DlgItem kKeihiKubun[] = {
    KEIHI_LIST_HEAD("率%"), KEIHI_ROUNDING, KEIHI_LIST_BUTTONS,
    {B, 8105, "A", 252, 8, 30, 10, CHK}, {B, 8106, "B", 252, 22, 30, 10, CHK}, {B, 8107, "C", 252, 36, 30, 10, CHK},
    {B, 8108, "D", 252, 50, 30, 10, CHK}, {B, 8109, "E", 252, 64, 30, 10, CHK}, {B, 8110, "F", 252, 78, 30, 10, CHK},
};
// An amount needs no rounding, so the rounding block is left out and the spin with it. Ids 1014
// and 4090 to 4094 do not exist in this dialog, and code shared with the rate editors must not
// expect them.
const DlgItem kKeihiKingaku[] = {KEIHI_LIST_HEAD("金額"), KEIHI_LIST_BUTTONS};
#undef KEIHI_LIST_HEAD
#undef KEIHI_LIST_BUTTONS
#undef KEIHI_ROUNDING

// A fixed-pitch font. Dialog units are derived from the font, so a change of font or point size
// rescales every position and size of the dialogs that use it.
const char kGothic[] = "ＭＳ ゴシック";
// The proportional counterpart of the font above. Both names must be spelled as the system knows
// them, full-width letters and spaces included, or another font is substituted.
const char kPGothic[] = "ＭＳ Ｐゴシック";

// The fields are number, title, font, point size, width, height, window style, items and item
// count. The count is taken from the array itself, so adding a control needs no second change.
// Dialog numbers and control ids are separate ranges: 146 is a page here and also an edit inside
// dialog 121. The width and height must hold the outermost control of the array, including the
// longer of two pages that share one.
const plat::DialogTemplate kDialogs[] = {
    {101, "備考設定", kGothic, 10, 158, 142, PAL, kBikou, plat::CountOf(kBikou)},
    {3437, "歩掛", kGothic, 10, 78, 74, PAL, kBukake, plat::CountOf(kBukake)},
    {3425, "ｶｳﾝﾀ", kGothic, 10, 100, 104, PAL, kCounter, plat::CountOf(kCounter)},
    {110, "電卓", kGothic, 10, 128, 122, PAL, kDenCal, plat::CountOf(kDenCal)},
    {11040, "経費区分", kGothic, 10, 78, 42, PAL, kKubun, plat::CountOf(kKubun)},
    {143, "挿入", kPGothic, 11, 75, 41, DLG, kInsertCount, plat::CountOf(kInsertCount)},
    {121, "支持材/付属品", kGothic, 11, 140, 126, DLG, kSijizaiNames, plat::CountOf(kSijizaiNames)},
    {3422, "金額調整", kPGothic, 9, 256, 176, DLG, kKingaku, plat::CountOf(kKingaku)},
    {21010, "金額調整確認", kPGothic, 9, 168, 52, DLG, kKakunin, plat::CountOf(kKakunin)},
    {118, "経費設定", kPGothic, 9, 172, 96, DLG, kKeihiName, plat::CountOf(kKeihiName)},
    {11041, "経費設定", kPGothic, 9, 348, 200, DLG, kKeihiRate, plat::CountOf(kKeihiRate)},
    {119, "経費設定", kPGothic, 9, 290, 200, DLG, kKeihiKubun, plat::CountOf(kKeihiKubun)},
    {3423, "経費設定", kPGothic, 9, 252, 200, DLG, kKeihiKingaku, plat::CountOf(kKeihiKingaku)},
    {164, "歩掛の変更", kPGothic, 9, 124, 68, DLG, kBukakeChg, plat::CountOf(kBukakeChg)},
    {3427, "電卓補助入力", kPGothic, 9, 330, 176, PAGE, kMoveCalc, plat::CountOf(kMoveCalc)},
    {3428, "ｶｳﾝﾀ補助入力", kPGothic, 9, 330, 176, PAGE, kMoveCounter, plat::CountOf(kMoveCounter)},
    {3429, "単位補助入力", kPGothic, 9, 330, 176, PAGE, kMoveUnit, plat::CountOf(kMoveUnit)},
    {3430, "備考補助入力", kPGothic, 9, 330, 176, PAGE, kMoveRemark, plat::CountOf(kMoveRemark)},
    {10003, "歩掛補助入力", kPGothic, 9, 330, 176, PAGE, kMoveBukake, plat::CountOf(kMoveBukake)},
    {11039, "区分補助入力", kPGothic, 9, 330, 176, PAGE, kMoveKubun, plat::CountOf(kMoveKubun)},
    {146, "電卓補助入力", kPGothic, 9, 240, 60, PAGE, kMove5Calc, plat::CountOf(kMove5Calc)},
    {147, "ｶｳﾝﾀ補助入力", kPGothic, 9, 240, 60, PAGE, kMove5Counter, plat::CountOf(kMove5Counter)},
    {151, "単位補助入力", kPGothic, 9, 240, 60, PAGE, kMoveUnit, plat::CountOf(kMoveUnit)},
    {158, "備考補助入力", kPGothic, 9, 240, 60, PAGE, kMoveRemark, plat::CountOf(kMoveRemark)},
};
}  // namespace

// Has to run before one of these dialogs is opened by its number. The templates, item arrays and
// strings have static storage, so pointers to them stay valid for the rest of the run.
void RegisterAuxPaletteResources() {
  RegisterDialogTable(kDialogs);
}
