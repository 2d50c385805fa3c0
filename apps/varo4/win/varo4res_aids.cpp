// Dialog tables of the editing aids: item selection 131 and 11043.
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

const plat::DialogTemplate kDialogs[] = {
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
