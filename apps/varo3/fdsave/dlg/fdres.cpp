// Dialog templates of the save and restore dialogs.
#include "fddlg.h"
#include "fdsetdlg/fdsetitems.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {

using plat::DlgItem;

// DS_SETFONT makes the template carry a typeface and size, which is why each entry of kDialogs
// supplies kFace and 11. DS_CENTER places the window, so the entries give a width and height but
// no position.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// The auto styles let Windows flip the check marks itself, so the dialogs only read them back with
// IsDlgButtonChecked.
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY is absent, so an arrow does not attach itself to the edit before it: the pairing
// has to be made in code, from the matching id tables of the restore dialog. UDS_NOTHOUSANDS keeps
// a year as 2024, not 2,024.
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
const char* kFace = "ＭＳ ゴシック";

// WS_GROUP on 全て opens the radio group and WS_GROUP on the check box after 選択 closes it. Keep the
// two radios adjacent and in this order, or clicks and arrow keys pair the wrong buttons.
const DlgItem kSaveItems[] = {
    FD_SET_DRIVE_ITEMS(IDC_FD_DRIVEBOX, "保管先ﾄﾞﾗｲﾌﾞ", 5),
    {plat::CTL_BUTTON, IDC_FD_ALL, "全て", 14, 60, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FD_CHOSEN, "選択", 60, 60, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_FD_COST, "原価項目等は複写しない", 14, 76, 117, 10, kCheck | WS_GROUP},
    FD_SET_INFO_ITEMS(IDC_FD_INFOBOX, "保管情報", 100, kEdit, kEdit),
    {plat::CTL_BUTTON, IDC_FD_DELETE, "削除", 7, 114, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 162, 114, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 218, 114, 50, 15, kPush},
};

// The radio group ends at the first year field, which carries WS_GROUP. Each arrow starts where
// its edit ends: 14 + 34 = 48, 60 + 24 = 84, 96 + 24 = 120. Moving or widening an edit means
// moving its arrow too.
const DlgItem kRestoreItems[] = {
    FD_SET_DRIVE_ITEMS(IDC_FD_DRIVEBOX, "復元元ﾄﾞﾗｲﾌﾞ", 5),
    {plat::CTL_BUTTON, IDC_FD_CONDITIONS, "復元条件", 7, 54, 124, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_FD_ALL, "全て", 14, 66, 34, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FD_CHOSEN, "選択", 52, 66, 34, 10, kRadio},
    {plat::CTL_BUTTON, IDC_FD_PERIOD, "期間", 90, 66, 34, 10, kRadio},
    {plat::CTL_EDIT, IDC_FD_FROM_Y, "", 14, 80, 34, 12, kEdit | ES_NUMBER | WS_GROUP},
    {plat::CTL_UPDOWN, IDC_FD_FROM_YS, nullptr, 48, 80, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_FD_FROM_M, "", 60, 80, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_FD_FROM_MS, nullptr, 84, 80, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_FD_FROM_D, "", 96, 80, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_FD_FROM_DS, nullptr, 120, 80, 9, 12, kSpin},
    {plat::CTL_STATIC, IDC_FD_TILDE, "～", 14, 94, 12, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_FD_TO_Y, "", 14, 102, 34, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_FD_TO_YS, nullptr, 48, 102, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_FD_TO_M, "", 60, 102, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_FD_TO_MS, nullptr, 84, 102, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_FD_TO_D, "", 96, 102, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_FD_TO_DS, nullptr, 120, 102, 9, 12, kSpin},
    FD_SET_INFO_ITEMS(IDC_FD_INFOBOX, "復元情報", 112, kEdit, kEdit),
    {plat::CTL_BUTTON, IDC_FD_KEEPNO, "復元元のNo\nを使用", 144, 99, 100, 16, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, IDC_FD_DELETE, "削除", 7, 122, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 162, 122, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 218, 122, 50, 15, kPush},
};

// Shared by both selection dialogs. The list has no LBS_SORT, so an item's index stays equal to
// its index in the dialog's rows; drawing and OK both rely on that. LBS_MULTIPLESEL is what makes
// "select all" and GetSelItems work.
const DlgItem kSelItems[] = {
    {plat::CTL_STATIC, -1,
     "     No        日付        取引先                     工   事   名                金額", 7, 6, 364, 10,
     SS_LEFT},
    {plat::CTL_LISTBOX, IDC_FD_LIST, nullptr, 7, 17, 364, 112,
     LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_FD_SELALL, "全て", 7, 136, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 265, 136, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 321, 136, 50, 15, kPush},
};

// The sizes follow from the items: the save dialog's 取消 ends at 218 + 50 = 268 and 114 + 15 = 129,
// which leaves margins of 7 and 6 in 275 by 135. Adding a row of controls means raising the height
// here as well.
const plat::DialogTemplate kDialogs[] = {
    {IDD_FDSAVE, "FDへの保管", kFace, 11, 275, 135, kModal, kSaveItems, plat::CountOf(kSaveItems)},
    {IDD_FDRESTORE, "FDからの復元", kFace, 11, 275, 143, kModal, kRestoreItems, plat::CountOf(kRestoreItems)},
    {IDD_FDSAVESEL, "保管する見積/請求書の選択", kFace, 11, 378, 157, kModal, kSelItems, plat::CountOf(kSelItems)},
    {IDD_FDRESTORESEL, "復元する見積/請求書の選択", kFace, 11, 378, 157, kModal, kSelItems,
     plat::CountOf(kSelItems)},
};

}  // namespace

// Each dialog constructor calls this, so the flag lets only the first call register. The set is
// static because its address is handed over and must stay valid after the return.
void RegisterFdDialogs() {
  static plat::ResourceSet set;
  static bool done = false;
  if (done) return;
  done = true;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
