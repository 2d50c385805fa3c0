// Dialog tables of the CAD link.
#include "varo4res_cad.h"

#include "cadlinkres.h"
#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_CUSTOM;
using plat::CTL_EDIT;
using plat::CTL_SCROLLBAR;
using plat::CTL_STATIC;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | WS_GROUP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// Read-only fields still let the user select and copy text. Without WS_TABSTOP the Tab key passes
// them by.
constexpr DWORD kShow = ES_AUTOHSCROLL | WS_BORDER | ES_READONLY;

// The id is 1002 + n and #n makes the caption: SLOT(7, 36, 100) is button 1009 with "No7". The 25
// slots thus take 1003 to 1027. The argument has to be a plain number, as it is used both as a
// value and as text.
#define SLOT(n, x, y) {CTL_BUTTON, 1002 + (n), "No" #n, x, y, 26, 14, BS_OWNERDRAW}
// Five slots, 28 units apart: 26 of button and 2 of gap.
#define SLOTROW(a, b, c, d, e, y) SLOT(a, 8, y), SLOT(b, 36, y), SLOT(c, 64, y), SLOT(d, 92, y), SLOT(e, 120, y)

// Three radio groups, each opened by a kRadio1 button: paper type, size and direction. The size
// ids run on only from 8109 to 8112; sizes 4, 5 and 6 are 1121, 1110 and 1304, so the size cannot
// be had by subtracting a base id.
const plat::DlgItem kSelectItems[] = {
    {CTL_BUTTON, -1, "用紙タイプ", 6, 4, 60, 28, BS_GROUPBOX},
    {CTL_BUTTON, 8105, "Ａ", 12, 15, 22, 12, kRadio1 | BS_PUSHLIKE},
    {CTL_BUTTON, 8106, "Ｂ", 38, 15, 22, 12, kRadio | BS_PUSHLIKE},
    {CTL_BUTTON, -1, "用紙ｻｲｽﾞ", 70, 4, 126, 28, BS_GROUPBOX},
    {CTL_BUTTON, 8109, "０", 76, 15, 16, 12, kRadio1},
    {CTL_BUTTON, 8110, "１", 93, 15, 16, 12, kRadio},
    {CTL_BUTTON, 8111, "２", 110, 15, 16, 12, kRadio},
    {CTL_BUTTON, 8112, "３", 127, 15, 16, 12, kRadio},
    {CTL_BUTTON, 1121, "４", 144, 15, 16, 12, kRadio},
    {CTL_BUTTON, 1110, "５", 161, 15, 16, 12, kRadio},
    {CTL_BUTTON, 1304, "６", 178, 15, 16, 12, kRadio},
    {CTL_BUTTON, -1, "方向", 200, 4, 60, 28, BS_GROUPBOX},
    {CTL_BUTTON, 8107, "横", 206, 15, 24, 12, kRadio1},
    {CTL_BUTTON, 8108, "縦", 232, 15, 24, 12, kRadio},
    {CTL_STATIC, -1, "表題", 6, 40, 30, 10, SS_LEFT},
    {CTL_EDIT, 1000, nullptr, 38, 38, 222, 12, kShow},
    {CTL_STATIC, -1, "作成者", 6, 54, 30, 10, SS_LEFT},
    {CTL_EDIT, 180, nullptr, 38, 52, 222, 12, kShow},
    {CTL_STATIC, -1, "備考", 6, 68, 30, 10, SS_LEFT},
    {CTL_EDIT, 181, nullptr, 38, 66, 222, 12, kShow},
    SLOTROW(1, 2, 3, 4, 5, 84),
    SLOTROW(6, 7, 8, 9, 10, 100),
    SLOTROW(11, 12, 13, 14, 15, 116),
    SLOTROW(16, 17, 18, 19, 20, 132),
    SLOTROW(21, 22, 23, 24, 25, 148),
    {CTL_CUSTOM, 1034, nullptr, 152, 84, 108, 78, WS_BORDER},
    {CTL_STATIC, -1, "集計", 6, 172, 24, 10, SS_LEFT},
    {CTL_BUTTON, 1062, "電気", 32, 169, 30, 14, kPush},
    {CTL_BUTTON, 1063, "上水", 64, 169, 30, 14, kPush},
    {CTL_BUTTON, 1066, "下水", 96, 169, 30, 14, kPush},
    {CTL_BUTTON, 1067, "ガス", 128, 169, 30, 14, kPush},
    {CTL_BUTTON, 1068, "空調", 160, 169, 30, 14, kPush},
    {CTL_BUTTON, 1, "編集", 196, 169, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 230, 169, 30, 14, kPush},
};
#undef SLOTROW
#undef SLOT

// The macro supplies the upper part of the dialog; the rows written out here start at y 96. Enter
// means add and Esc means do not add, through the standard ids 1 and 2.
const plat::DlgItem kShuukeiItems[] = {
    CADLINK_SHUUKEI_TABLE,
    {CTL_BUTTON, 1118, "既存ﾃﾞｰﾀを削除して追加", 6, 96, 120, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {CTL_STATIC, -1,
     "   ﾕｰｻﾞ材料と集計材料が、ﾏｯﾁしない場合、基本構成の歩掛材料の図面ﾃｰﾌﾞﾙで、参照ﾃｰﾌﾞﾙを作成して下さい。",
     6, 110, 392, 18, SS_LEFT},
    {CTL_BUTTON, 1298, "該当なし材料の登録", 6, 132, 90, 14, kPush},
    {CTL_BUTTON, 1, "追加する", 250, 132, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "追加しない", 326, 132, 70, 14, kPush},
};

// Cells of 28 units on a pitch of 30: SYM(167, 5, 1) lies at x 6 + 150 = 156 and y 24 + 30 = 54.
#define SYM(id, col, row) {CTL_BUTTON, id, nullptr, 6 + (col) * 30, 24 + (row) * 30, 28, 28, BS_OWNERDRAW}
// The 24 cells form three rows of eight, and the scroll bar beside them matches their height, 24
// to 112. Their ids have jumps (153, 1007, 155, then 159 to 161), so a cell's position must be
// looked up, not calculated from its id.
const plat::DlgItem kSymbolItems[] = {
    {CTL_BUTTON, 8105, "積算", 6, 6, 40, 12, BS_AUTORADIOBUTTON | WS_GROUP | BS_PUSHLIKE},
    {CTL_BUTTON, 8106, "ＣＡＤ", 48, 6, 40, 12, BS_AUTORADIOBUTTON | BS_PUSHLIKE},
    {CTL_BUTTON, 183, "ｼﾞｬﾝﾙ選択", 100, 6, 60, 12, kPush},
    SYM(153, 0, 0), SYM(1007, 1, 0), SYM(155, 2, 0), SYM(156, 3, 0),
    SYM(157, 4, 0), SYM(158, 5, 0), SYM(159, 6, 0), SYM(161, 7, 0),
    SYM(162, 0, 1), SYM(163, 1, 1), SYM(164, 2, 1), SYM(165, 3, 1),
    SYM(166, 4, 1), SYM(167, 5, 1), SYM(424, 6, 1), SYM(425, 7, 1),
    SYM(426, 0, 2), SYM(427, 1, 2), SYM(428, 2, 2), SYM(429, 3, 2),
    SYM(430, 4, 2), SYM(431, 5, 2), SYM(432, 6, 2), SYM(433, 7, 2),
    {CTL_SCROLLBAR, 182, nullptr, 248, 24, 10, 88, SBS_VERT},
    {CTL_BUTTON, 1, "了解", 150, 118, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 206, 118, 50, 14, kPush},
};
#undef SYM

const plat::DialogTemplate kDialogs[] = {
    {IDD_RZFSYMBOL, "シンボル選択", "ＭＳ Ｐゴシック", 9, 264, 138, kDialog, kSymbolItems,
     plat::CountOf(kSymbolItems)},
    {IDD_RZFSELECT, "図面ﾌｧｲﾙの選択", "ＭＳ Ｐゴシック", 9, 266, 190, kDialog, kSelectItems,
     plat::CountOf(kSelectItems)},
    {IDD_RZFSHUUKEI, "集計挿入", "ＭＳ Ｐゴシック", 9, 404, 152, kDialog, kShuukeiItems,
     plat::CountOf(kShuukeiItems)},
};

// ---- pictures ------------------------------------------------------------------------------------------
#include "cadbitmaps.inc"
}  // namespace

// The dialog table is handed over on each call, ahead of the guard; the guard covers the bitmaps
// only.
void RegisterVaro4CadResources() {
  RegisterDialogTable(kDialogs);
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed on; static storage also leaves the fields not set here at
  // zero.
  static plat::ResourceSet set;
  set.bitmaps = kCadBitmaps;
  set.bitmapCount = plat::CountOf(kCadBitmaps);
  plat::RegisterResources(&set);
}
