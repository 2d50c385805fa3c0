// Templates of the ledger's dialogs: sort and find.
#include "ledgerdlgs.h"
#include "plat/controls.h"
#include "plat/resources.h"

namespace {

using plat::DlgItem;
// Both dialogs share this frame style. DS_SETFONT says that the template names a font.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// WS_GROUP opens a radio group that runs up to the next control with WS_GROUP, and an automatic
// radio button clears the others of its group. The first button of a choice therefore takes this
// style and the rest take kRadio, listed directly after it.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;

// Three independent choices: direction, key and how numbers are compared. Item order matters,
// since moving a kRadio line past another kRadioFirst would join it to the wrong choice. Frames
// have id -1 because no code needs to address them.
const DlgItem kNarabe[] = {
    {plat::CTL_BUTTON, -1, "順序", 8, 6, 70, 46, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MN_ASC, "昇順", 16, 18, 56, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MN_DESC, "降順", 16, 34, 56, 12, kRadio},
    {plat::CTL_BUTTON, -1, "項目", 84, 6, 90, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MN_NO, "見積/請求No", 92, 18, 78, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MN_DATE, "日付", 92, 34, 78, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MN_KINGAKU, "金額", 92, 50, 78, 12, kRadio},
    {plat::CTL_BUTTON, -1, "No の比較", 180, 6, 84, 46, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MN_NUMERIC, "数値として", 188, 18, 72, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MN_TEXT, "文字列として", 188, 34, 72, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 156, 76, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 212, 76, 50, 15, kPush},
};

// No item is IDOK here: the search button is the default one, and IDCANCEL closes the dialog.
const DlgItem kKensaku[] = {
    {plat::CTL_STATIC, -1, "検索する文字列", 8, 8, 80, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_MK_TEXT, nullptr, 8, 20, 150, 13, kEdit},
    {plat::CTL_LISTBOX, IDC_MK_HIST, nullptr, 8, 36, 150, 80, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_BUTTON, -1, "検索項目", 166, 6, 70, 76, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MK_NO, "Ｎｏ", 174, 18, 56, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MK_CUST, "取引先", 174, 34, 56, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MK_KOUJI, "工事名", 174, 50, 56, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MK_KENMEI, "件名", 174, 66, 56, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MK_SEARCH, "検索", 8, 122, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDC_MK_PREV, "前へ", 64, 122, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_MK_NEXT, "次へ", 120, 122, 50, 15, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "閉じる", 186, 122, 50, 15, kPush},
};

// The two numbers before the style are width and height, and must enclose the items. The sort
// dialog's lowest button ends at 76 + 15 = 91 of 98, its rightmost at 212 + 50 = 262 of 272.
const plat::DialogTemplate kLedgerDialogs[] = {
    {IDD_MITUNARABE, "並び替え", nullptr, 0, 272, 98, kModal, kNarabe, plat::CountOf(kNarabe)},
    {IDD_MITUKENSAKU, "検索", nullptr, 0, 244, 144, kModal, kKensaku, plat::CountOf(kKensaku)},
};

}  // namespace

// May be called repeatedly; calls after the first return at once, so the set is registered a
// single time.
void RegisterLedgerResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed over and has to stay valid after this function returns.
  static plat::ResourceSet set;
  set.dialogs = kLedgerDialogs;
  set.dialogCount = plat::CountOf(kLedgerDialogs);
  plat::RegisterResources(&set);
}
