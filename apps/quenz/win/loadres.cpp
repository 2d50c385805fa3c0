// The templates of the master-loading dialogs. Ids and texts are the program's; positions
// in dialog units are ours.
#include "loadids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"

namespace {
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
using plat::DlgItem;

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
const DlgItem k136[] = {
    {plat::CTL_BUTTON, -1, "変換する種別", 8, 6, 196, 28, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_TRADE_DENKI, "電気", 16, 17, 40, 12, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_TRADE_SUIDOU, "水道", 62, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_SETUBI, "設備", 108, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TRADE_KENCHIKU, "建築", 154, 17, 40, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 98, 42, 50, 15, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 152, 42, 50, 15, kPush},
};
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
const plat::DialogTemplate kDialogs[] = {
    {IDD_STDMSTREAD, "材料マスタの読込", "ＭＳ Ｐゴシック", 9, 220, 190, kDlg, k153, plat::CountOf(k153)},
    {IDD_ZAIHENKAN, "材料変換", "ＭＳ Ｐゴシック", 9, 212, 64, kDlg, k136, plat::CountOf(k136)},
    {IDD_KOUJIZAIADD, "その他のﾏｽﾀの工事材料追加", "ＭＳ Ｐゴシック", 9, 240, 52, kDlg, k127, plat::CountOf(k127)},
    {IDD_KOUJISHURUIADD, "その他のﾏｽﾀの工事種類追加", "ＭＳ Ｐゴシック", 9, 240, 52, kDlg, k1027,
     plat::CountOf(k1027)},
};
}  // namespace

void RegisterLoadDialogs() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }

int TradeOfRadios(CWnd& dlg) {
  if (dlg.IsDlgButtonChecked(IDC_TRADE_SUIDOU)) return 2;
  if (dlg.IsDlgButtonChecked(IDC_TRADE_SETUBI)) return 3;
  if (dlg.IsDlgButtonChecked(IDC_TRADE_KENCHIKU)) return 4;
  return 1;
}
