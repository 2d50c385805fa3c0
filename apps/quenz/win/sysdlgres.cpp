// The dialog templates of the system save and restore: 128 システム保管, 1021 システム復元,
// 156 ｼｽﾃﾑ保管/復元(年別), 139 復元元材料ﾏｽﾀの選択 and 1022 定期ﾊﾞｯｸｱｯﾌﾟの復元. Ids and
// texts are the program's; positions in dialog units are ours.
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "sysarchive.h"

namespace {
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The system clears the other automatic radio buttons of the same group when one is chosen. A
// group runs from a control with WS_GROUP up to the next one that has it, so the tables must set
// it on the first radio button and on the control after the last.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
// LBS_NOTIFY lets the dialog hear of selections and double clicks; LBS_NOINTEGRALHEIGHT keeps the
// list at the height given instead of shrinking it to whole rows.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Four radio buttons with consecutive ids, 12 units apart, placed from the corner of their group
// box. SYS_TRADES(11251, 62, 46) puts 電気 (11251) at 68, 58 and 建築 (11254) at 68, 94. Each use
// takes up four ids, so the first ids of two uses must lie at least 4 apart. The body ends without
// a comma; the place of use supplies it.
#define SYS_TRADES(first, x, y)                                                                 \
  {plat::CTL_BUTTON, (first), "電気", (x) + 6, (y) + 12, 36, 10, kRadio},                      \
      {plat::CTL_BUTTON, (first) + 1, "水道", (x) + 6, (y) + 24, 36, 10, kRadio},              \
      {plat::CTL_BUTTON, (first) + 2, "設備", (x) + 6, (y) + 36, 36, 10, kRadio},              \
      {plat::CTL_BUTTON, (first) + 3, "建築", (x) + 6, (y) + 48, 36, 10, kRadio}

// The 24 radio buttons of 128 and 1021, one group from "データ" on.
#define SYS_RADIOS                                                                              \
  {plat::CTL_BUTTON, IDC_SYS_DATA, "データ", 10, 32, 50, 10, kRadio | WS_GROUP},                \
      {plat::CTL_BUTTON, -1, "ﾕｰｻﾞ材料", 8, 46, 50, 64, BS_GROUPBOX}, SYS_TRADES(11247, 8, 46), \
      {plat::CTL_BUTTON, -1, "標準材料", 62, 46, 50, 64, BS_GROUPBOX}, SYS_TRADES(11251, 62, 46), \
      {plat::CTL_BUTTON, -1, "外部1材料", 116, 46, 50, 64, BS_GROUPBOX}, SYS_TRADES(11255, 116, 46), \
      {plat::CTL_BUTTON, -1, "外部2材料", 170, 46, 50, 64, BS_GROUPBOX}, SYS_TRADES(11259, 170, 46), \
      {plat::CTL_BUTTON, IDC_SYS_SYMBOLS, "材料ｼﾝﾎﾞﾙ", 10, 116, 60, 10, kRadio},                \
      {plat::CTL_BUTTON, -1, "その他ﾏｽﾀ", 224, 46, 90, 64, BS_GROUPBOX},                        \
      {plat::CTL_STATIC, -1, "工事項目\n経費,備考等", 266, 60, 46, 20, SS_LEFT},               \
      SYS_TRADES(IDC_SYS_OTHERS_FIRST, 224, 46),                                                \
      {plat::CTL_BUTTON, IDC_SYS_LAYOUTS, "形式ﾌｧｲﾙ", 80, 116, 60, 10, kRadio},                 \
      {plat::CTL_BUTTON, IDC_SYS_JISHA, "自社情報", 150, 116, 60, 10, kRadio}

// WS_GROUP on 了解 closes the radio group that SYS_RADIOS opens at データ. The combo box height of 80
// includes its dropped-down list.
const plat::DlgItem k128[] = {
    {plat::CTL_STATIC, -1, "保管先FDﾄﾞﾗｲﾌﾞ", 8, 10, 60, 8, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_SYS_DRIVE, nullptr, 70, 8, 60, 80, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
    {plat::CTL_STATIC, -1, "残容量", 150, 10, 28, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_SYS_FREE, nullptr, 180, 8, 30, 12, ES_RIGHT | ES_READONLY | WS_BORDER},
    {plat::CTL_STATIC, -1, "％", 214, 10, 10, 8, SS_LEFT},
    SYS_RADIOS,
    {plat::CTL_BUTTON, IDOK, "了解", 206, 134, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 264, 134, 50, 14, kPush},
};
// The same radio block as in 128, but here 復元取消 follows it and so carries the WS_GROUP that ends
// the group. If the buttons are reordered, the style has to stay on whichever comes first after
// the radios.
const plat::DlgItem k1021[] = {
    {plat::CTL_STATIC, -1, "復元元FDﾄﾞﾗｲﾌﾞ", 8, 10, 60, 8, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_SYS_DRIVE, nullptr, 70, 8, 60, 80, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
    SYS_RADIOS,
    {plat::CTL_BUTTON, IDC_SYS_UNDO, "復元取消", 8, 134, 60, 14, kPush | WS_GROUP},
    {plat::CTL_BUTTON, IDOK, "了解", 206, 134, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 264, 134, 50, 14, kPush},
};
// List id 1055 is used again in k139; ids need to be unique only within one dialog.
const plat::DlgItem k156[] = {
    {plat::CTL_LISTBOX, 1055, nullptr, 8, 8, 90, 110, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 106, 8, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 106, 26, 50, 14, kPush},
    {plat::CTL_STATIC, -1, "正規なｺﾏﾝﾄﾞではありません。\n本仕様は今後変更されます。", 106, 60, 90, 40, SS_LEFT},
};
const plat::DlgItem k139[] = {
    {plat::CTL_STATIC, -1, "復元元材料ﾏｽﾀ", 8, 6, 100, 8, SS_LEFT},
    {plat::CTL_LISTBOX, 1055, nullptr, 8, 16, 120, 110, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 136, 16, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 136, 34, 50, 14, kPush},
};
// The four radio buttons have the ids of the ﾕｰｻﾞ材料 group in SYS_RADIOS but are written out, being
// 40 wide instead of 36. WS_GROUP on 電気 and on 了解 bounds them. LBS_SORT orders the list by text,
// so a row's index need not match the order in which rows were added.
const plat::DlgItem k1022[] = {
    {plat::CTL_BUTTON, -1, "ﾕｰｻﾞﾃﾞｰﾀ", 8, 6, 150, 124, BS_GROUPBOX},
    {plat::CTL_LISTBOX, 1193, nullptr, 14, 18, 138, 90, kList | LBS_SORT},
    {plat::CTL_BUTTON, 202, "全て", 14, 112, 40, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {plat::CTL_BUTTON, -1, "ﾕｰｻﾞ材料", 164, 6, 56, 64, BS_GROUPBOX},
    {plat::CTL_BUTTON, 11247, "電気", 170, 18, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, 11248, "水道", 170, 30, 40, 10, kRadio},
    {plat::CTL_BUTTON, 11249, "設備", 170, 42, 40, 10, kRadio},
    {plat::CTL_BUTTON, 11250, "建築", 170, 54, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 170, 96, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 170, 116, 50, 14, kPush},
};
// Sizes are in dialog units, which scale with the font named in the row, so another font or point
// size resizes the whole dialog. Controls have to fit the size given: in 128 the lowest buttons
// end at 134 + 14 = 148, within the height of 154.
const plat::DialogTemplate kDialogs[] = {
    {128, "システム保管", "ＭＳ Ｐゴシック", 9, 322, 154, kDlg, k128, plat::CountOf(k128)},
    {1021, "システム復元", "ＭＳ Ｐゴシック", 9, 322, 154, kDlg, k1021, plat::CountOf(k1021)},
    {156, "ｼｽﾃﾑ保管/復元(年別)", "ＭＳ Ｐゴシック", 9, 200, 126, kDlg, k156, plat::CountOf(k156)},
    {139, "復元元材料ﾏｽﾀの選択", "ＭＳ Ｐゴシック", 9, 194, 134, kDlg, k139, plat::CountOf(k139)},
    {1022, "定期ﾊﾞｯｸｱｯﾌﾟの復元", "ＭＳ Ｐゴシック", 9, 228, 136, kDlg, k1022, plat::CountOf(k1022)},
};
}  // namespace

// Has to run before one of these dialogs is opened by its number. The tables are constants at
// namespace scope, so pointers to them stay valid for the whole run.
void RegisterSysDialogs() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }
