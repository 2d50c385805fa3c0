// The dialog tables of the print, group and personal-layout dialogs.
#include "formaterids.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "printids.h"

namespace {

using plat::DlgItem;

// DS_CENTER places the dialogs, which is why the DLG rows below give a width and height but no
// position.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
// WS_GROUP on the push buttons also closes a radio group listed before them.
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
// A radio group runs from a control with WS_GROUP to the next one that has it. The kRadio items
// must therefore follow their kRadioFirst with no edit, list or push button between them.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
// LBS_NOTIFY reports selection changes and double clicks to the dialog. Without LBS_SORT the rows
// stay in the order they were added.
const DWORD kList = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// CheckRadioButton in the dialog's OnInitDialog covers the id range from Ａ４ to Ｂ５, so these two
// ids must stay next to each other.
const DlgItem kLayoutPrnItems[] = {
    {plat::CTL_BUTTON, -1, "用紙", 8, 6, 120, 40, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_PRN_A4, "Ａ４", 18, 20, 44, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_PRN_B5, "Ｂ５", 70, 20, 44, 12, kRadio},
    {plat::CTL_STATIC, -1, "住所ｼｰﾙ、封筒では、用紙ｻｲｽﾞは関係ありません。", 8, 52, 200, 10, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 146, 8, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 146, 28, 50, 15, kPush},
};

// The label check boxes in two columns, then 左全て, 右全て, 取消 and 終了.
#define SEAL(ID, CAPTION, COL, ROW) {plat::CTL_BUTTON, ID, CAPTION, 10 + (COL) * 80, 8 + (ROW) * 16, 70, 12, kCheck}
// TOP moves the two column buttons alone; 取消 and 終了 stay at the right edge. The last of 7 rows
// starts at 8 + 6 * 16 = 104 and ends at 116, so 124 leaves a gap of 8. With 6 rows the column
// ends at 100 and TOP is 108.
#define SEAL_BUTTONS(TOP)                                                       \
  {plat::CTL_BUTTON, IDC_SEAL_LEFT_ALL, "左全て", 10, TOP, 50, 15, kPush},     \
  {plat::CTL_BUTTON, IDC_SEAL_RIGHT_ALL, "右全て", 90, TOP, 50, 15, kPush},    \
  {plat::CTL_BUTTON, IDCANCEL, "取消", 180, 8, 50, 15, kPush},                 \
  {plat::CTL_BUTTON, IDOK, "終了", 180, 28, 50, 15, kDefPush}

// The ids must be those of kSeal14Ids, with each caption naming column and row. Ids 155 and 156
// are also dialog ids, which does not clash because a control id counts within its own dialog.
const DlgItem kSeal14Items[] = {
    SEAL(1035, "印刷１－１", 0, 0), SEAL(155, "印刷１－２", 0, 1),  SEAL(156, "印刷１－３", 0, 2),
    SEAL(157, "印刷１－４", 0, 3),  SEAL(158, "印刷１－５", 0, 4),  SEAL(1040, "印刷１－６", 0, 5),
    SEAL(1041, "印刷１－７", 0, 6), SEAL(1042, "印刷２－１", 1, 0), SEAL(1043, "印刷２－２", 1, 1),
    SEAL(1044, "印刷２－３", 1, 2), SEAL(1045, "印刷２－４", 1, 3), SEAL(1046, "印刷２－５", 1, 4),
    SEAL(1047, "印刷２－６", 1, 5), SEAL(1048, "印刷２－７", 1, 6), SEAL_BUTTONS(124),
};
// Without 1041 and 1048, 印刷２－１ to 印刷２－６ keep the same ids, 1042 to 1047, in both label dialogs.
const DlgItem kSeal12Items[] = {
    SEAL(1035, "印刷１－１", 0, 0), SEAL(155, "印刷１－２", 0, 1),  SEAL(156, "印刷１－３", 0, 2),
    SEAL(157, "印刷１－４", 0, 3),  SEAL(158, "印刷１－５", 0, 4),  SEAL(1040, "印刷１－６", 0, 5),
    SEAL(1042, "印刷２－１", 1, 0), SEAL(1043, "印刷２－２", 1, 1), SEAL(1044, "印刷２－３", 1, 2),
    SEAL(1045, "印刷２－４", 1, 3), SEAL(1046, "印刷２－５", 1, 4), SEAL(1047, "印刷２－６", 1, 5),
    SEAL_BUTTONS(108),
};

// N counts from 0, one less than the caption: N = 9 is １０, with id 1134 at y = 155. Row 0 opens
// the radio group that the other nine join.
#define GROUP_ROW(N, CAPTION) \
  {plat::CTL_BUTTON, IDC_GROUP_RADIO1 + (N), CAPTION, 10, 20 + (N) * 15, 28, 12, (N) == 0 ? kRadioFirst : kRadio}
// The edit starts one unit above its radio because it is 13 high against 12, which keeps the two
// level.
#define GROUP_NAME(N) {plat::CTL_EDIT, IDC_GROUP_NAME1 + (N), "", 42, 19 + (N) * 15, 150, 13, kEdit}
// All ten radios come before the first name edit. An edit carries WS_GROUP, so listing them row by
// row would cut the group after each radio and let several be checked at once.
const DlgItem kGroupSetteiItems[] = {
    {plat::CTL_STATIC, -1, "編集", 10, 6, 28, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "ｸﾞﾙｰﾌﾟ名", 42, 6, 80, 10, SS_LEFT},
    GROUP_ROW(0, "１"), GROUP_ROW(1, "２"), GROUP_ROW(2, "３"), GROUP_ROW(3, "４"), GROUP_ROW(4, "５"),
    GROUP_ROW(5, "６"), GROUP_ROW(6, "７"), GROUP_ROW(7, "８"), GROUP_ROW(8, "９"), GROUP_ROW(9, "１０"),
    GROUP_NAME(0), GROUP_NAME(1), GROUP_NAME(2), GROUP_NAME(3), GROUP_NAME(4),
    GROUP_NAME(5), GROUP_NAME(6), GROUP_NAME(7), GROUP_NAME(8), GROUP_NAME(9),
    {plat::CTL_BUTTON, IDOK, "了解", 204, 18, 60, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 204, 38, 60, 15, kPush},
    {plat::CTL_BUTTON, IDC_GROUP_COPY, "ｸﾞﾙｰﾌﾟ複写", 204, 120, 60, 15, kPush},
    {plat::CTL_BUTTON, IDC_GROUP_DELETE, "ｸﾞﾙｰﾌﾟ削除", 204, 140, 60, 15, kPush},
};

// IDC_COPY_DST has the same number, 1146, as the delete button of the group dialog; the two never
// stand in one dialog.
const DlgItem kGroupFukushaItems[] = {
    {plat::CTL_STATIC, -1, "複  写  元  ｸﾞ  ﾙ  ｰ  ﾌﾟ", 8, 6, 120, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_COPY_SRC, nullptr, 8, 18, 120, 130, kList},
    {plat::CTL_STATIC, -1, "複  写  先  ｸﾞ  ﾙ  ｰ  ﾌﾟ", 136, 6, 120, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_COPY_DST, nullptr, 136, 18, 120, 130, kList},
    {plat::CTL_BUTTON, IDOK, "複写", 264, 18, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 264, 38, 50, 15, kPush},
};

// X shifts the whole drive column. The free space figure is right-aligned and ends at X + 54, just
// before the percent sign at X + 55. The drive edit is read-only, so the user picks a drive in the
// list.
#define DRIVE_PART(X)                                                                    \
  {plat::CTL_STATIC, -1, "ﾄﾞﾗｲﾌﾞ", X, 6, 60, 10, SS_LEFT},                               \
  {plat::CTL_EDIT, IDC_DRIVE_TEXT, "", X, 18, 60, 13, kEdit | ES_READONLY},             \
  {plat::CTL_LISTBOX, IDC_DRIVE_LIST, nullptr, X, 34, 60, 70, kList},                   \
  {plat::CTL_STATIC, -1, "空き容量", X, 110, 36, 10, SS_LEFT},                            \
  {plat::CTL_STATIC, IDC_FREE_SPACE, "", X + 36, 110, 18, 10, SS_RIGHT},                 \
  {plat::CTL_STATIC, -1, "％", X + 55, 110, 10, 10, SS_LEFT}

const DlgItem kHokanItems[] = {
    {plat::CTL_STATIC, -1, "保管するｸﾞﾙｰﾌﾟ", 8, 6, 120, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_COPY_SRC, nullptr, 8, 18, 130, 110, kList},
    DRIVE_PART(146),
    {plat::CTL_BUTTON, IDOK, "了解", 220, 18, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 220, 38, 50, 15, kPush},
};

// The drive column at 8 reaches to 73, which leaves room for the source list from 80.
const DlgItem kFukugenItems[] = {
    DRIVE_PART(8),
    {plat::CTL_STATIC, -1, "復元元ｸﾞﾙｰﾌﾟ", 80, 6, 110, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_RESTORE_SRC, nullptr, 80, 18, 110, 110, kList},
    {plat::CTL_STATIC, -1, "復元先ｸﾞﾙｰﾌﾟ", 198, 6, 110, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_RESTORE_DST, nullptr, 198, 18, 110, 110, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 316, 18, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 316, 38, 50, 15, kPush},
};

// ES_NUMBER lets the user type digits but no minus, so the sign comes from the two radios.
// IDC_MY_B5 equals IDC_PRN_B5 (1031), but here it is a check box that switches on its own.
const DlgItem kMyKeishikiItems[] = {
    {plat::CTL_BUTTON, IDC_MY_READ, "読込", 10, 8, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_MY_WRITE, "書込", 66, 8, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_MY_PRINT, "印刷", 122, 8, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_MY_PLUS, "＋", 10, 34, 30, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MY_MINUS, "-", 44, 34, 30, 12, kRadio},
    {plat::CTL_STATIC, -1, "上桁", 10, 54, 24, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_MY_UPPER, "", 36, 52, 30, 13, kEdit | ES_NUMBER},
    {plat::CTL_STATIC, -1, "下桁", 76, 54, 24, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_MY_LOWER, "", 102, 52, 30, 13, kEdit | ES_NUMBER},
    {plat::CTL_BUTTON, IDC_MY_B5, "B5", 142, 34, 30, 12, kCheck | WS_GROUP},
    {plat::CTL_BUTTON, IDOK, "OK", 122, 72, 50, 15, kDefPush},
};

// ITEMS must be the array itself, not a pointer to it, for CountOf to find its length.
#define DLG(ID, CAPTION, CX, CY, ITEMS) {ID, CAPTION, nullptr, 9, CX, CY, kModal, ITEMS, plat::CountOf(ITEMS)}
const plat::DialogTemplate kDialogs[] = {
    DLG(IDD_LAYOUT_PRN, "印刷", 206, 68, kLayoutPrnItems),
    DLG(IDD_ADRESS_PRN14, "住所シール印刷", 240, 146, kSeal14Items),
    DLG(IDD_ADRESS_PRN12, "住所シール印刷", 240, 130, kSeal12Items),
    DLG(IDD_GROUP_SETTEI, "形式ｸﾞﾙｰﾌﾟの設定", 274, 176, kGroupSetteiItems),
    DLG(IDD_GROUP_FUKUSHA, "ｸﾞﾙｰﾌﾟの複写", 322, 156, kGroupFukushaItems),
    DLG(IDD_HOKAN, "保管", 278, 134, kHokanItems),
    DLG(IDD_FUKUGEN, "復元", 374, 134, kFukugenItems),
    DLG(IDD_MY_KEISHIKI, "私の形式ﾌｧｲﾙ", 182, 94, kMyKeishikiItems),
};

}  // namespace

// The dialog constructors call this, so the templates are registered before a dialog is shown;
// repeated calls return at once. The set is static because its address is handed over and must
// stay valid after the return.
void RegisterPrintResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
