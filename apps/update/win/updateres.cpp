/*
 * Holds the layouts and strings of the updater's three dialogs as constant tables and registers
 * them once. The dialog classes find their layout by the IDD_ id and their controls by the IDC_
 * ids, so a changed id must fit both the tables and the handlers. Registration has to come before
 * the first window or dialog that uses them, which is why OpenUpdateWindow starts with it.
 */
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "updateids.h"
#include "updatewin.h"

namespace {

using plat::DlgItem;

const DWORD kModal = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kNotes = ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
// LBS_NOTIFY makes the lists send LBN_SELCHANGE, on which the browsing depends; without LBS_SORT
// the entries stay in the order added.
const DWORD kList = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

const DlgItem kStartItems[] = {
    {plat::CTL_STATIC, IDC_UPD_PICTURE, "", 8, 8, 100, 150, SS_BLACKFRAME},
    {plat::CTL_STATIC, -1, "ｲﾝｽﾄｰﾙを開始します。\n下記の注意項目を確認して下さい。", 116, 8, 200, 20, SS_LEFT},
    {plat::CTL_EDIT, IDC_UPD_NOTES, nullptr, 116, 32, 200, 104, kNotes},
    {plat::CTL_BUTTON, IDOK, "開始", 210, 142, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 266, 142, 50, 15, kPush},
};
// 戻る has an id of its own here, so that leaving with IDCANCEL is not taken for a step back.
const DlgItem kDestItems[] = {
    {plat::CTL_STATIC, IDC_UPD_PICTURE, "", 8, 8, 100, 170, SS_BLACKFRAME},
    {plat::CTL_EDIT, IDC_UPD_NOTES, nullptr, 116, 8, 200, 44, kNotes},
    {plat::CTL_STATIC, -1, "ｲﾝｽﾄｰﾙ先\n      ﾄﾞﾗｲﾌﾞ", 116, 58, 60, 20, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_UPD_DRIVES, nullptr, 116, 80, 60, 78, kList},
    {plat::CTL_STATIC, -1, "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞ", 184, 58, 132, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_UPD_DEST, nullptr, 184, 68, 132, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_LISTBOX, IDC_UPD_FOLDERS, nullptr, 184, 84, 132, 74, kList},
    {plat::CTL_BUTTON, IDC_UPD_BACK, "戻る", 210, 164, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "次へ", 266, 164, 50, 15, kDefPush},
};
// 戻る is IDCANCEL here, so Esc also returns to the destination dialog.
const DlgItem kConfirmItems[] = {
    {plat::CTL_STATIC, IDC_UPD_PICTURE, "", 8, 8, 100, 120, SS_BLACKFRAME},
    {plat::CTL_STATIC, -1, "更新先：", 116, 20, 40, 10, SS_LEFT},
    {plat::CTL_STATIC, IDC_UPD_NOTES, "", 156, 20, 160, 30, SS_LEFT},
    // 更新 comes first: the dialog opens with the focus on it, so that Enter answers the
    // button drawn as the default one rather than 戻る.
    {plat::CTL_BUTTON, IDOK, "更新", 266, 112, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "戻る", 210, 112, 50, 15, kPush},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_UPDATE_START, "マスタ調整機能付", nullptr, 9, 324, 164, kModal, kStartItems, plat::CountOf(kStartItems)},
    {IDD_UPDATE_DEST, "アップデート", nullptr, 9, 324, 186, kModal, kDestItems, plat::CountOf(kDestItems)},
    {IDD_UPDATE_CONFIRM, "アップデート", nullptr, 9, 324, 134, kModal, kConfirmItems, plat::CountOf(kConfirmItems)},
};
const plat::StringRes kStrings[] = {
    {IDR_UPDATE_DOC, "UpDate"},
    {0xE000, "UpDate"},
};

}  // namespace

void RegisterUpdateResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static, so that the address passed on stays valid after the return.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  plat::RegisterResources(&set);
}
