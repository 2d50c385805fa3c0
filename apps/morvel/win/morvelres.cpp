/*
 * Holds the converter's two dialogs as constant tables and hands them to the platform layer. Each
 * item table lists the controls of one dialog, kMorvelDialogs joins it with title, font, size and
 * style, and RegisterMorvelResources passes that array on in a ResourceSet. Only the first call
 * registers; later ones return at once.
 */
#include "morvelwin.h"

#include "morvelids.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {

using plat::DlgItem;

const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// WS_GROUP is left out here and added to Ver6 alone, so the five radios after it join its group
// and checking one clears the others.
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// LBS_NOTIFY makes a list report selection changes and double clicks to the dialog; without it
// neither would arrive.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The radio ids have a gap: Ver1 to Ver4 are 1000 to 1003, but Ver5 and Ver6 are 1006 and 1007, so
// subtracting 999 does not give the version.
const DlgItem kMorvelItems[] = {
    {plat::CTL_STATIC, IDC_MV_OPENING,
     "積算Ver.6.0へデータを変換します。\n変換元のインストール先を指定して下さい。\n尚、現在の積算Ver.6.0のデータは無くなります。",
     9, 5, 197, 27, SS_LEFT},
    {plat::CTL_BUTTON, -1, "変換元ﾊﾞｰｼﾞｮﾝ", 9, 35, 197, 50, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MV_VER6, "Ver6", 24, 53, 40, 8, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MV_VER5, "Ver5", 87, 53, 40, 8, kRadio},
    {plat::CTL_BUTTON, IDC_MV_VER4, "Ver4", 150, 53, 40, 8, kRadio},
    {plat::CTL_BUTTON, IDC_MV_VER3, "Ver3", 24, 68, 40, 8, kRadio},
    {plat::CTL_BUTTON, IDC_MV_VER2, "Ver2", 87, 68, 40, 8, kRadio},
    {plat::CTL_BUTTON, IDC_MV_VER1, "Ver1", 150, 68, 40, 8, kRadio},
    {plat::CTL_STATIC, -1, "ﾄﾞﾗｲﾌﾞ", 9, 90, 33, 14, SS_LEFT},
    {plat::CTL_STATIC, -1, "ﾌｫﾙﾀﾞ", 46, 90, 160, 14, SS_LEFT},
    {plat::CTL_EDIT, IDC_MV_DRIVE, nullptr, 9, 104, 33, 14, kEdit},
    {plat::CTL_LISTBOX, IDC_MV_DRIVES, nullptr, 9, 122, 33, 75, kList},
    {plat::CTL_EDIT, IDC_MV_FOLDER, nullptr, 46, 104, 160, 14, kEdit},
    {plat::CTL_LISTBOX, IDC_MV_FOLDERS, nullptr, 46, 122, 160, 75, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_STATIC, IDC_MV_STATUS, "", 9, 200, 197, 13, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 44, 225, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 119, 225, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_STATIC, IDC_MV_SERIAL, "管理番号6", 148, 0, 37, 8, SS_LEFT},
};
// The progress box of a conversion: what it does, the bar, 中止.
const DlgItem kProgressItems[] = {
    {plat::CTL_STATIC, IDC_MV_PROGRESS_TEXT, nullptr, 8, 6, 171, 9, SS_LEFT},
    {plat::CTL_STATIC, -1, "0%", 8, 20, 14, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_MV_PROGRESS_BAR, nullptr, 24, 18, 136, 12, SS_BLACKFRAME},
    {plat::CTL_STATIC, -1, "100%", 162, 20, 20, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDCANCEL, "中止", 68, 35, 50, 13, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kMorvelDialogs[] = {
    {IDD_MORVEL_DIALOG, "積算データコンバータ", "ＭＳ ゴシック", 11, 215, 246, kModal, kMorvelItems,
     plat::CountOf(kMorvelItems)},
    {IDD_MORVEL_PROGRESS, "", nullptr, 11, 187, 52, WS_POPUP | WS_BORDER | DS_MODALFRAME, kProgressItems,
     plat::CountOf(kProgressItems)},
};

}  // namespace

void RegisterMorvelResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Registered by address, so it is static and stays valid after the return.
  static plat::ResourceSet set;
  set.dialogs = kMorvelDialogs;
  set.dialogCount = plat::CountOf(kMorvelDialogs);
  plat::RegisterResources(&set);
}
