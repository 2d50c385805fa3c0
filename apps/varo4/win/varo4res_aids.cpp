// Dialog tables of the editing aids: item selection 131 and 11043, merge conditions 168
// and the jump 113.
#include "dlg_aidsmall.h"
#include "dlg_koumokusel.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_LISTBOX;
using plat::CTL_STATIC;

constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const plat::DlgItem kSelItems[] = {
    {CTL_BUTTON, 1011, "全項目", 7, 6, 40, 12, kCheck},
    {CTL_BUTTON, 8105, "電気", 60, 7, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 8106, "水道", 92, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 8107, "設備", 124, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 8108, "建築", 156, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 1113, "労務費無", 200, 7, 50, 10, kCheck | WS_DISABLED},
    {CTL_BUTTON, -1, "階層項目", 7, 22, 158, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11001, nullptr, 13, 33, 146, 64, kList},
    {CTL_STATIC, -1, "↑", 80, 99, 10, 8, SS_CENTER},
    {CTL_BUTTON, 1082, "階層項目ﾏｽﾀ", 13, 99, 60, 10, kCheck},
    {CTL_LISTBOX, 1003, nullptr, 13, 110, 146, 52, kList},
    {CTL_BUTTON, 4, "階層項目削除", 13, 165, 70, 13, kPush},
    {CTL_BUTTON, -1, "工事項目", 169, 22, 158, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11002, nullptr, 175, 33, 146, 64, kList},
    {CTL_STATIC, -1, "↑", 242, 99, 10, 8, SS_CENTER},
    {CTL_BUTTON, 1036, "工事項目ﾏｽﾀ", 175, 99, 60, 10, kCheck},
    {CTL_LISTBOX, 1004, nullptr, 175, 110, 146, 52, kList},
    {CTL_BUTTON, 5, "工事項目削除", 175, 165, 70, 13, kPush},
    {CTL_BUTTON, 2, "全項目へ", 7, 190, 70, 15, kPush},
    {CTL_BUTTON, 1, "材料入力へ", 132, 190, 70, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, ID_KOUMOKU_TO_LIST, "見積請求一覧へ", 257, 190, 70, 15, kPush},
};

const plat::DlgItem kSel2Items[] = {
    {CTL_BUTTON, 1011, "全項目", 7, 6, 40, 12, kCheck},
    {CTL_BUTTON, 1113, "労務費無", 60, 7, 50, 10, kCheck},
    {CTL_BUTTON, -1, "工事項目", 7, 22, 165, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11001, nullptr, 13, 33, 153, 64, kList},
    {CTL_STATIC, -1, "↑", 84, 99, 10, 8, SS_CENTER},
    {CTL_LISTBOX, 1003, nullptr, 13, 110, 153, 52, kList},
    {CTL_BUTTON, 3, "項目削除", 13, 165, 60, 13, kPush},
    {CTL_BUTTON, 2, "全項目へ", 7, 190, 52, 15, kPush},
    {CTL_BUTTON, 1, "材料入力へ", 63, 190, 52, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, ID_KOUMOKU_TO_LIST, "見積請求一覧へ", 119, 190, 53, 15, kPush},
};

const plat::DlgItem kMergeCondItems[] = {
    {CTL_BUTTON, 1124, "名称", 10, 8, 36, 10, kCheck},
    {CTL_BUTTON, 138, "規格", 48, 8, 36, 10, kCheck},
    {CTL_BUTTON, 139, "単位", 86, 8, 36, 10, kCheck},
    {CTL_BUTTON, 1036, "単価", 124, 8, 36, 10, kCheck},
    {CTL_BUTTON, 1037, "原単価", 162, 8, 40, 10, kCheck},
    {CTL_BUTTON, 1077, "歩掛1", 10, 22, 36, 10, kCheck},
    {CTL_BUTTON, 1078, "歩掛2", 48, 22, 36, 10, kCheck},
    {CTL_STATIC, 1267, "　考慮しない項目については、最初の材料の値をその値とします。", 10, 36, 212, 8, SS_LEFT},
    {CTL_BUTTON, 1, "了解", 118, 46, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 172, 46, 50, 13, kPush},
};

const plat::DlgItem kJumpItems[] = {
    {CTL_BUTTON, 120, "行番号", 10, 10, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 121, "ﾍﾟｰｼﾞﾏｰｸ", 10, 28, 50, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 122, "最終行", 10, 46, 50, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_EDIT, 108, nullptr, 66, 8, 40, 12, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {plat::CTL_UPDOWN, 1014, nullptr, 106, 8, 10, 12, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT},
    {plat::CTL_COMBOBOX, 1254, nullptr, 66, 26, 50, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {CTL_BUTTON, 1, "了解", 24, 64, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 82, 64, 50, 13, kPush},
};

const plat::DialogTemplate kDialogs[] = {
    {IDD_ZAIMERGECOND, "材料重複条件", "ＭＳ Ｐゴシック", 11, 229, 63, kDialog, kMergeCondItems, plat::CountOf(kMergeCondItems)},
    {IDD_JUMP, "飛び先指定", "ＭＳ ゴシック", 11, 156, 83, kDialog, kJumpItems, plat::CountOf(kJumpItems)},
    {IDD_KOUMOKUSEL, "編集項目選択", "ＭＳ Ｐゴシック", 11, 334, 212, kDialog, kSelItems, plat::CountOf(kSelItems)},
    {IDD_KOUMOKUSEL2, "編集項目選択", "ＭＳ Ｐゴシック", 11, 179, 213, kDialog, kSel2Items, plat::CountOf(kSel2Items)},
};
}  // namespace

void RegisterVaro4AidsResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
