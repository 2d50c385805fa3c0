// Dialog tables of the drawing dialogs.
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "cadlinkres.h"
#include "zumendlg.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_CUSTOM;
using plat::CTL_EDIT;
using plat::CTL_STATIC;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// WS_GROUP starts a new radio group and the kRadio buttons after it belong to it, so checking one
// clears only the others of that group. A radio placed before its group's kRadio1 would join the
// group above.
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | WS_GROUP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The ids run without gaps from 1003 for No1 to 1027 for No25, because the dialog computes a slot
// from its id. Owner drawing sends the painting to OnDrawItem. The label is made from the
// argument's text, so n must be a plain number.
#define SLOT(n, x, y) {CTL_BUTTON, 1002 + (n), "No" #n, x, y, 26, 14, BS_OWNERDRAW}
// Five buttons 26 units wide, one every 28 units.
#define SLOTROW(a, b, c, d, e, y) SLOT(a, 8, y), SLOT(b, 36, y), SLOT(c, 64, y), SLOT(d, 92, y), SLOT(e, 120, y)

// The file dialog of a form: its paper radios (A, B, size 0, 横, 縦) and title edit.
#define ZUMEN_FILE_ITEMS(A, B, S0, YOKO, TATE, TITLE) \
    {CTL_BUTTON, -1, "用紙タイプ", 6, 4, 60, 28, BS_GROUPBOX}, \
    {CTL_BUTTON, A, "Ａ", 12, 15, 22, 12, kRadio1 | BS_PUSHLIKE}, \
    {CTL_BUTTON, B, "Ｂ", 38, 15, 22, 12, kRadio | BS_PUSHLIKE}, \
    {CTL_BUTTON, -1, "用紙ｻｲｽﾞ", 70, 4, 126, 28, BS_GROUPBOX}, \
    {CTL_BUTTON, (S0) + 0, "０", 76, 15, 16, 12, kRadio1}, \
    {CTL_BUTTON, (S0) + 1, "１", 93, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, (S0) + 2, "２", 110, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, (S0) + 3, "３", 127, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, (S0) + 4, "４", 144, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, (S0) + 5, "５", 161, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, (S0) + 6, "６", 178, 15, 16, 12, kRadio}, \
    {CTL_BUTTON, -1, "方向", 200, 4, 60, 28, BS_GROUPBOX}, \
    {CTL_BUTTON, YOKO, "横", 206, 15, 24, 12, kRadio1}, \
    {CTL_BUTTON, TATE, "縦", 232, 15, 24, 12, kRadio}, \
    {CTL_STATIC, -1, "表題", 6, 40, 30, 10, SS_LEFT}, \
    {CTL_EDIT, TITLE, nullptr, 38, 38, 222, 12, kEdit}, \
    {CTL_STATIC, -1, "作成者", 6, 54, 30, 10, SS_LEFT}, \
    {CTL_EDIT, 180, nullptr, 38, 52, 222, 12, kEdit}, \
    {CTL_STATIC, -1, "備考", 6, 68, 30, 10, SS_LEFT}, \
    {CTL_EDIT, 181, nullptr, 38, 66, 222, 12, kEdit}, \
    SLOTROW(1, 2, 3, 4, 5, 84), \
    SLOTROW(6, 7, 8, 9, 10, 100), \
    SLOTROW(11, 12, 13, 14, 15, 116), \
    SLOTROW(16, 17, 18, 19, 20, 132), \
    SLOTROW(21, 22, 23, 24, 25, 148), \
    {CTL_CUSTOM, 1034, nullptr, 152, 84, 108, 78, WS_BORDER}, \
    {CTL_BUTTON, -1, "編集操作", 6, 166, 200, 30, BS_GROUPBOX}, \
    {CTL_BUTTON, 152, "削除", 12, 178, 30, 14, kPush}, \
    {CTL_BUTTON, 103, "複写", 44, 178, 30, 14, kPush}, \
    {CTL_BUTTON, 1032, "移動", 76, 178, 30, 14, kPush}, \
    {CTL_BUTTON, 268, "別の棚へ", 110, 180, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP}, \
    {CTL_BUTTON, 1, "編集", 166, 178, 34, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}, \
    {CTL_BUTTON, -1, "集計", 6, 198, 170, 30, BS_GROUPBOX}, \
    {CTL_BUTTON, 1062, "電気", 12, 210, 30, 14, kPush}, \
    {CTL_BUTTON, 1063, "上水", 44, 210, 30, 14, kPush}, \
    {CTL_BUTTON, 1066, "下水", 76, 210, 30, 14, kPush}, \
    {CTL_BUTTON, 1067, "ガス", 108, 210, 30, 14, kPush}, \
    {CTL_BUTTON, 1068, "空調", 140, 210, 30, 14, kPush}, \
    {CTL_BUTTON, 1064, "保存", 212, 172, 48, 14, kPush}, \
    {CTL_BUTTON, 1065, "取込み", 212, 190, 48, 14, kPush}, \
    {CTL_BUTTON, 2, "取消", 212, 212, 48, 14, kPush}

// The arguments are the ids that differ between the two forms; those written inside the macro are
// common to both. Sizes take seven ids from the third argument on, here 1118 to 1124, which must
// stay free for them.
const plat::DlgItem kFileItems[] = {ZUMEN_FILE_ITEMS(1114, 1115, 1118, 1116, 1117, 110)};
// The same layout with the ledger's own ids; its sizes run from 3023 to 3029.
const plat::DlgItem kTanpFileItems[] = {ZUMEN_FILE_ITEMS(3019, 3020, 3023, 3021, 3022, 179)};
#undef ZUMEN_FILE_ITEMS
#undef SLOTROW
#undef SLOT

// Slot n has its radio at 242 + n and its preview at 1036 + n, so the two ranges are 243 to 267
// and 1037 to 1061. Only slot 1 opens a group, which makes all 25 radios exclude one another and
// OnOK find at most one target.
#define MSLOT(n, label, x, y)                                                                \
  {CTL_BUTTON, 242 + (n), label, x, y, 44, 10, (n) == 1 ? kRadio1 | WS_TABSTOP : kRadio}, \
      {CTL_CUSTOM, 1036 + (n), nullptr, x, (y) + 11, 44, 32, WS_BORDER}
// Lays out slots a to a + 4. The labels count from 0, so MROW(6, 52) takes kMoveLabels[5] to [9].
// Rows are 46 units apart, enough for the radio and the preview, which ends 43 units below the
// row's top.
#define MROW(a, y)                                                                    \
  MSLOT(a, kMoveLabels[(a) - 1], 6, y), MSLOT(a + 1, kMoveLabels[a], 54, y),              \
      MSLOT(a + 2, kMoveLabels[(a) + 1], 102, y), MSLOT(a + 3, kMoveLabels[(a) + 2], 150, y), \
      MSLOT(a + 4, kMoveLabels[(a) + 3], 198, y)

// The labels need a table because MROW passes sums such as a + 1, which the preprocessor would
// turn into text unevaluated.
const char* const kMoveLabels[25] = {"No 1", "No 2", "No 3", "No 4", "No 5", "No 6", "No 7", "No 8", "No 9",
                                     "No10", "No11", "No12", "No13", "No14", "No15", "No16", "No17", "No18",
                                     "No19", "No20", "No21", "No22", "No23", "No24", "No25"};

const plat::DlgItem kMoveItems[] = {
    MROW(1, 6), MROW(6, 52), MROW(11, 98), MROW(16, 144), MROW(21, 190),
    {CTL_BUTTON, 1, "了解", 138, 238, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 192, 238, 50, 14, kPush},
};
#undef MROW
#undef MSLOT

// The order matters: ZumenTemplates takes entries 0 and 1 and ZumenMoveTemplate entry 2 by index.
const plat::DialogTemplate kDialogs[] = {
    {IDD_ZUMENFILE, "図面ﾌｧｲﾙの選択", "ＭＳ Ｐゴシック", 9, 266, 234, kDialogStyle, kFileItems, plat::CountOf(kFileItems)},
    {IDD_TANPZUMENFILE, "図面ﾌｧｲﾙの選択", "ＭＳ Ｐゴシック", 9, 266, 234, kDialogStyle, kTanpFileItems,
     plat::CountOf(kTanpFileItems)},
    {IDD_ZUMENMOVE, "図面移動複写", "ＭＳ Ｐゴシック", 9, 248, 258, kDialogStyle, kMoveItems, plat::CountOf(kMoveItems)},
};
}  // namespace

// With both flags off, the preview size is passed unswapped and an import is copied without a
// header check.
const ZumenForm kZumenCabinet{IDD_ZUMENFILE, IDC_ZF_A, IDC_ZF_B, IDC_ZF_YOKO, IDC_ZF_TATE, IDC_ZF_SIZE0, IDC_ZF_TITLE, false, false};
// With both flags on, the preview size is passed with its sides swapped and an import must have a
// header that loads.
const ZumenForm kZumenLedger{IDD_TANPZUMENFILE, IDC_TZF_A, IDC_TZF_B, IDC_TZF_YOKO, IDC_TZF_TATE, IDC_TZF_SIZE0,
                             IDC_TZF_TITLE, true, true};

// The form is recognised by its address, not its contents: a copy of kZumenLedger would get the
// cabinet's template. The sets are built at the first call and last until the program ends, so the
// reference stays valid.
const plat::ResourceSet& ZumenTemplates(const ZumenForm& form) {
  static const plat::ResourceSet sets[] = {CadlinkOneDialog(kDialogs[0]), CadlinkOneDialog(kDialogs[1])};
  return sets[&form == &kZumenLedger ? 1 : 0];
}

const plat::ResourceSet& ZumenMoveTemplate() {
  // Built once at the first call, so the returned reference outlives each dialog.
  static const plat::ResourceSet set = CadlinkOneDialog(kDialogs[2]);
  return set;
}
