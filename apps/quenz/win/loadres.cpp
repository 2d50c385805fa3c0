// The templates of the master-loading dialogs (153, 136, 124, 126, 127, 1027). Ids and texts are the program's; positions
// in dialog units are ours.
#include "loadids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"

namespace {
// The frame shared by all six dialogs: a popup with caption, close box and modal border.
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// An auto radio clears the others of its group by itself. A group starts at an item with WS_GROUP
// and ends before the next such item, so the tables below set WS_GROUP on the first radio and
// again on a control after the last one.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The default button is the one Enter presses; each table gives this style to its IDOK button
// alone.
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_NOTIFY makes the list box tell the dialog about selection changes and double clicks.
constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
using plat::DlgItem;

// Two radio groups share this dialog. The trades 291 to 295 end at the check box IDC_SM_USERSIDE
// and the layouts 296 to 298 end at IDOK, both of which carry WS_GROUP; without those marks the
// groups would run on into the controls that follow. Items with id -1 are only labels and frames
// that no code looks up.
const DlgItem k153[] = {
    {plat::CTL_BUTTON, IDC_SM_ZAI, "標準材料部材ﾏｽﾀ", 10, 10, 100, 12, kCheck},
    {plat::CTL_BUTTON, -1, "種別", 20, 24, 190, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_TRADE_DENKI, "電気", 28, 34, 40, 12, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_TRADE_SUIDOU, "水道", 72, 34, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_SETUBI, "設備", 116, 34, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_KENCHIKU, "建築", 160, 34, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_SM_USERSIDE, "ﾕｰｻﾞ材料側にも読込", 28, 54, 120, 12, kCheck | WS_GROUP},
    {plat::CTL_BUTTON, IDC_SM_OTHER, "工事項目,備考,単位ﾏｽﾀ等", 10, 72, 140, 12, kCheck},
    {plat::CTL_BUTTON, IDC_SM_SYMBOL, "標準材料部材ｼﾝﾎﾞﾙ", 10, 88, 140, 12, kCheck},
    {plat::CTL_BUTTON, IDC_SM_MAIL, "郵便番号ﾏｽﾀ", 10, 104, 140, 12, kCheck},
    {plat::CTL_BUTTON, IDC_SM_LAYOUT, "形式ﾌｧｲﾙﾏｽﾀ", 10, 120, 140, 12, kCheck},
    {plat::CTL_BUTTON, -1, "", 20, 134, 190, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_SM_LAYOUT1, "標準1", 28, 144, 44, 12, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_SM_LAYOUT2, "標準2", 76, 144, 44, 12, kRadio},
    {plat::CTL_BUTTON, IDC_SM_LAYOUT3, "Numbrel Ver 2.XX", 124, 144, 84, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 106, 168, 50, 15, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 160, 168, 50, 15, kPush},
};
// The trade radios have the same ids as in dialog 153, which lets TradeOfRadios read either
// dialog.
const DlgItem k136[] = {
    {plat::CTL_BUTTON, -1, "変換する種別", 8, 6, 196, 28, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_TRADE_DENKI, "電気", 16, 17, 40, 12, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_TRADE_SUIDOU, "水道", 62, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_SETUBI, "設備", 108, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_KENCHIKU, "建築", 154, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 98, 42, 50, 15, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 152, 42, 50, 15, kPush},
};
// Dialogs 127 and 1027 differ only in the label and the caption. Both name their edit field
// IDC_ADD_NAME, so the same code can read the name from either; a change of layout here belongs in
// the next table too.
const DlgItem k127[] = {
    {plat::CTL_STATIC, -1, "新規工事材料名", 8, 10, 70, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_ADD_NAME, nullptr, 80, 8, 150, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 126, 30, 50, 15, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 180, 30, 50, 15, kPush},
};
const DlgItem k1027[] = {
    {plat::CTL_STATIC, -1, "新規工事種類名", 8, 10, 70, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_ADD_NAME, nullptr, 80, 8, 150, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 126, 30, 50, 15, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 180, 30, 50, 15, kPush},
};
// The separator radios end at the column list, which carries WS_GROUP for that reason. Radios 500
// to 513 form one group although an edit field stands between each two, because only WS_GROUP ends
// a group, here at IDOK. Each radio and its read-only field make one row, 12 units below the last:
// row n has its radio at y = 6 + 12n, so 513, row 13, is at 162. The height of 60 of the combo box
// includes its dropped list.
const DlgItem k124[] = {
    {plat::CTL_STATIC, -1, "ﾌｧｲﾙ名", 8, 6, 40, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_GF_FILE, nullptr, 8, 16, 100, 13, kEdit | ES_READONLY},
    {plat::CTL_LISTBOX, IDC_GF_FILES, nullptr, 8, 32, 100, 84, kList},
    {plat::CTL_COMBOBOX, IDC_GF_EXT, nullptr, 8, 120, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {plat::CTL_STATIC, IDC_GF_PATH, "", 116, 6, 110, 8, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_GF_DIRS, nullptr, 116, 16, 110, 100, kList},
    {plat::CTL_BUTTON, -1, "区切り", 116, 118, 110, 40, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_GF_COMMA, "ｶﾝﾏ区切り", 122, 128, 90, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_GF_TAB, "ﾀﾌﾞ区切り", 122, 138, 90, 10, kRadio},
    {plat::CTL_BUTTON, IDC_GF_SPACE, "ｽﾍﾟｰｽ区切り", 122, 148, 90, 10, kRadio},
    {plat::CTL_STATIC, -1, "外部ﾌｧｲﾙの内容", 234, 6, 100, 8, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_GF_COLUMNS, nullptr, 234, 16, 100, 142, kList | WS_GROUP},
    {plat::CTL_BUTTON, 500, "名称", 342, 6, 44, 10, kRadio | WS_GROUP},
    {plat::CTL_EDIT, 1042, nullptr, 388, 5, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 501, "規格", 342, 18, 44, 10, kRadio},
    {plat::CTL_EDIT, 110, nullptr, 388, 17, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 502, "単位", 342, 30, 44, 10, kRadio},
    {plat::CTL_EDIT, 111, nullptr, 388, 29, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 503, "単価1", 342, 42, 44, 10, kRadio},
    {plat::CTL_EDIT, 1043, nullptr, 388, 41, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 504, "単価2", 342, 54, 44, 10, kRadio},
    {plat::CTL_EDIT, 113, nullptr, 388, 53, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 505, "単価3", 342, 66, 44, 10, kRadio},
    {plat::CTL_EDIT, 114, nullptr, 388, 65, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 506, "原価1", 342, 78, 44, 10, kRadio},
    {plat::CTL_EDIT, 115, nullptr, 388, 77, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 507, "原価2", 342, 90, 44, 10, kRadio},
    {plat::CTL_EDIT, 116, nullptr, 388, 89, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 508, "原価3", 342, 102, 44, 10, kRadio},
    {plat::CTL_EDIT, 117, nullptr, 388, 101, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 509, "歩掛1-1", 342, 114, 44, 10, kRadio},
    {plat::CTL_EDIT, 118, nullptr, 388, 113, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 510, "歩掛1-2", 342, 126, 44, 10, kRadio},
    {plat::CTL_EDIT, 119, nullptr, 388, 125, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 511, "歩掛1-3", 342, 138, 44, 10, kRadio},
    {plat::CTL_EDIT, 120, nullptr, 388, 137, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 512, "歩掛1-4", 342, 150, 44, 10, kRadio},
    {plat::CTL_EDIT, 121, nullptr, 388, 149, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, 513, "歩掛2", 342, 162, 44, 10, kRadio},
    {plat::CTL_EDIT, 122, nullptr, 388, 161, 90, 11, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_BUTTON, IDOK, "了解", 374, 176, 50, 15, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 428, 176, 50, 15, kPush},
};
// Two columns of the same shape, groups on the left and kinds on the right; the right one is the
// left one moved by 138 units, so x = 8 becomes 146 and x = 60 becomes 198. The name fields above
// the lists are read-only, so their text comes from code and not from typing. The percentages have
// ids of their own because they are filled in at run time. Button ids 3 to 6 stay clear of IDOK
// (1) and IDCANCEL (2).
const DlgItem k126[] = {
    {plat::CTL_STATIC, -1, "工事材料", 8, 6, 60, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_GT_GROUPNAME, nullptr, 8, 16, 130, 13, kEdit | ES_READONLY},
    {plat::CTL_LISTBOX, IDC_GT_GROUPS, nullptr, 8, 32, 130, 120, kList},
    {plat::CTL_BUTTON, IDC_GT_ADDGROUP, "工事材料の追加", 8, 156, 64, 14, kPush},
    {plat::CTL_BUTTON, IDC_GT_DELGROUP, "工事材料の削除", 74, 156, 64, 14, kPush},
    {plat::CTL_STATIC, -1, "材料種類", 146, 6, 60, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_GT_KINDNAME, nullptr, 146, 16, 130, 13, kEdit | ES_READONLY},
    {plat::CTL_LISTBOX, IDC_GT_KINDS, nullptr, 146, 32, 130, 120, kList},
    {plat::CTL_BUTTON, IDC_GT_ADDKIND, "工事種類の追加", 146, 156, 64, 14, kPush},
    {plat::CTL_BUTTON, IDC_GT_DELKIND, "工事種類の削除", 212, 156, 64, 14, kPush},
    {plat::CTL_STATIC, -1, "追加可能残量", 8, 176, 50, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_GT_KINDROOM, "", 60, 176, 20, 8, SS_RIGHT},
    {plat::CTL_STATIC, -1, "％", 82, 176, 10, 8, SS_LEFT},
    {plat::CTL_STATIC, -1, "追加可能残量", 146, 176, 50, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_GT_NAMEROOM, "", 198, 176, 20, 8, SS_RIGHT},
    {plat::CTL_STATIC, -1, "％", 220, 176, 10, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "取り込み", 172, 190, 50, 15, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 226, 190, 50, 15, kPush},
};
// Each row ties a dialog id to its caption, font, size in dialog units and item table. CountOf
// takes the length from the array itself, so adding an item needs no change here, but the size
// must still hold it: in dialog 124 the fields end at 388 + 90 = 478 of 486 units.
const plat::DialogTemplate kDialogs[] = {
    {IDD_GAIBUFILESET, "外部ﾌｧｲﾙの読み込み設定", "ＭＳ Ｐゴシック", 9, 486, 198, kDlg, k124, plat::CountOf(k124)},
    {IDD_GAIBUTORIKOMI, "外部ﾌｧｲﾙの取り込み", "ＭＳ Ｐゴシック", 9, 284, 212, kDlg, k126, plat::CountOf(k126)},
    {IDD_STDMSTREAD, "材料マスタの読込", "ＭＳ Ｐゴシック", 9, 220, 190, kDlg, k153, plat::CountOf(k153)},
    {IDD_ZAIHENKAN, "材料変換", "ＭＳ Ｐゴシック", 9, 212, 64, kDlg, k136, plat::CountOf(k136)},
    {IDD_KOUJIZAIADD, "その他のﾏｽﾀの工事材料追加", "ＭＳ Ｐゴシック", 9, 240, 52, kDlg, k127, plat::CountOf(k127)},
    {IDD_KOUJISHURUIADD, "その他のﾏｽﾀの工事種類追加", "ＭＳ Ｐゴシック", 9, 240, 52, kDlg, k1027,
     plat::CountOf(k1027)},
};
}  // namespace

// The tables are constants with static lifetime, so pointers to them stay valid for the whole run.
void RegisterLoadDialogs() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

// Tests the radios one by one because the ids have a gap: 293 - 291 + 1 would give 3, while 293 is
// trade 2. At most one radio of the group is checked, so the order of the tests does not matter.
int TradeOfRadios(CWnd& dlg) {
  if (dlg.IsDlgButtonChecked(IDC_TRADE_SUIDOU)) return 2;
  if (dlg.IsDlgButtonChecked(IDC_TRADE_SETUBI)) return 3;
  if (dlg.IsDlgButtonChecked(IDC_TRADE_KENCHIKU)) return 4;
  // Reached for 291 and also when no radio is checked, so a caller cannot tell the two apart.
  return 1;
}
