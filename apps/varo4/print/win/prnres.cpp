#include "prnres.h"

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "prnids.h"

namespace {

using plat::DlgItem;

const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kNumEdit = ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_SETBUDDYINT;

// ---- 144 ------------------------------------------------------------------------------
const DlgItem kPrnSelectItems[] = {
    {plat::CTL_STATIC, -1, "印刷ﾌﾟﾘﾝﾀ：", 8, 8, 50, 10, SS_LEFT},
    {plat::CTL_STATIC, IDC_PRNSEL_NAME, "", 60, 8, 150, 10, SS_LEFT | SS_SUNKEN},
    {plat::CTL_LISTBOX, IDC_PRNSEL_LIST, nullptr, 8, 22, 202, 80, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 104, 108, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 160, 108, 50, 15, kPush},
};

// ---- 140 ------------------------------------------------------------------------------
// Seven rows of two items: the label, then per item an edit over its history list.
#define BIKOU_ROW(label, n, e1, l1, e2, l2)                                  \
  {plat::CTL_STATIC, -1, label, 6, 8 + (n) * 44, 34, 10, SS_LEFT},            \
  {plat::CTL_EDIT, e1, nullptr, 42, 6 + (n) * 44, 170, 13, kEdit},            \
  {plat::CTL_LISTBOX, l1, nullptr, 42, 20 + (n) * 44, 170, 26, kList},        \
  {plat::CTL_EDIT, e2, nullptr, 218, 6 + (n) * 44, 170, 13, kEdit},           \
  {plat::CTL_LISTBOX, l2, nullptr, 218, 20 + (n) * 44, 170, 26, kList}
const DlgItem kBikouItems[] = {
    BIKOU_ROW("備考１", 0, 1073, 1065, 1074, 1066),
    BIKOU_ROW("備考２", 1, 181, 1067, 182, 1068),
    BIKOU_ROW("備考３", 2, 183, 1069, 184, 1070),
    BIKOU_ROW("備考４", 3, 185, 1071, 186, 1072),
    BIKOU_ROW("備考5", 4, 1075, 1076, 1078, 1077),
    BIKOU_ROW("備考6", 5, 187, 1079, 188, 1080),
    BIKOU_ROW("備考7", 6, 189, 1081, 190, 1082),
    {plat::CTL_BUTTON, IDOK, "了解", 282, 314, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 338, 314, 50, 15, kPush},
};
#undef BIKOU_ROW

// ---- 162 ------------------------------------------------------------------------------
const DlgItem kPrintPageItems[] = {
    {plat::CTL_STATIC, -1, "部数", 10, 10, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PAGE_COPIES, nullptr, 60, 8, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_COPIES_SPIN, nullptr, 96, 8, 10, 13, kSpin},
    {plat::CTL_BUTTON, IDC_PAGE_RANGE, "ﾍﾟｰｼﾞ指定", 10, 30, 48, 12, kCheck},
    {plat::CTL_EDIT, IDC_PAGE_FROM, nullptr, 60, 29, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_FROM_SPIN, nullptr, 96, 29, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "～", 110, 31, 10, 10, SS_CENTER},
    {plat::CTL_EDIT, IDC_PAGE_TO, nullptr, 122, 29, 36, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_TO_SPIN, nullptr, 158, 29, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "ﾍﾟｰｼﾞ重み", 10, 52, 48, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_PAGE_OFFSET, nullptr, 60, 50, 36, 13, kEdit},
    {plat::CTL_UPDOWN, IDC_PAGE_OFFSET_SPIN, nullptr, 96, 50, 10, 13, kSpin},
    {plat::CTL_BUTTON, IDOK, "了解", 62, 74, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 118, 74, 50, 15, kPush},
};

const plat::DialogTemplate kDialogs[] = {
    {IDD_PRNSELECT, "ﾌﾟﾘﾝﾀの選択", "ＭＳ ゴシック", 9, 218, 130, kModal, kPrnSelectItems,
     plat::CountOf(kPrnSelectItems)},
    {IDD_BIKOUSET, "備考欄設定", "ＭＳ ゴシック", 9, 396, 336, kModal, kBikouItems, plat::CountOf(kBikouItems)},
    {IDD_PRINTPAGE, "印刷ﾍﾟｰｼﾞ", "ＭＳ ゴシック", 9, 176, 96, kModal, kPrintPageItems,
     plat::CountOf(kPrintPageItems)},
};

}  // namespace

void RegisterVaro4PrintResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
