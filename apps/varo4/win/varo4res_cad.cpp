// Dialog tables of the CAD link.
#include "varo4res_cad.h"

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
constexpr DWORD kShow = ES_AUTOHSCROLL | WS_BORDER | ES_READONLY;

#define SLOT(n, x, y) {CTL_BUTTON, 1002 + (n), "No" #n, x, y, 26, 14, BS_OWNERDRAW}
#define SLOTROW(a, b, c, d, e, y) SLOT(a, 8, y), SLOT(b, 36, y), SLOT(c, 64, y), SLOT(d, 92, y), SLOT(e, 120, y)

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

#define ROW(k, y)                                                                   \
  {CTL_STATIC, 186 + (k), nullptr, 6, y, 80, 10, SS_LEFT | WS_BORDER},              \
      {CTL_STATIC, 191 + (k), nullptr, 88, y, 70, 10, SS_LEFT | WS_BORDER},         \
      {CTL_STATIC, 196 + (k), nullptr, 160, y, 40, 10, SS_RIGHT | WS_BORDER},       \
      {CTL_STATIC, 201 + (k), nullptr, 202, y, 60, 10, SS_LEFT | WS_BORDER},        \
      {CTL_STATIC, 206 + (k), nullptr, 264, y, 60, 10, SS_LEFT | WS_BORDER},        \
      {CTL_STATIC, 211 + (k), nullptr, 326, y, 60, 10, SS_LEFT | WS_BORDER}

const plat::DlgItem kShuukeiItems[] = {
    {CTL_STATIC, -1, "集計材料数", 6, 6, 50, 10, SS_LEFT},
    {CTL_STATIC, 185, nullptr, 58, 6, 30, 10, SS_RIGHT | WS_BORDER},
    {CTL_STATIC, -1, "名称", 6, 20, 80, 10, SS_CENTER},
    {CTL_STATIC, -1, "規格", 88, 20, 70, 10, SS_CENTER},
    {CTL_STATIC, -1, "数量", 160, 20, 40, 10, SS_CENTER},
    {CTL_STATIC, -1, "材料ｸﾞﾙｰﾌﾟ", 202, 20, 60, 10, SS_CENTER},
    {CTL_STATIC, -1, "工事材料", 264, 20, 60, 10, SS_CENTER},
    {CTL_STATIC, -1, "工事種類", 326, 20, 60, 10, SS_CENTER},
    ROW(0, 32), ROW(1, 44), ROW(2, 56), ROW(3, 68), ROW(4, 80),
    {CTL_SCROLLBAR, 184, nullptr, 388, 32, 10, 58, SBS_VERT},
    {CTL_BUTTON, 1118, "既存ﾃﾞｰﾀを削除して追加", 6, 96, 120, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {CTL_STATIC, -1,
     "   ﾕｰｻﾞ材料と集計材料が、ﾏｯﾁしない場合、基本構成の歩掛材料の図面ﾃｰﾌﾞﾙで、参照ﾃｰﾌﾞﾙを作成して下さい。",
     6, 110, 392, 18, SS_LEFT},
    {CTL_BUTTON, 1298, "該当なし材料の登録", 6, 132, 90, 14, kPush},
    {CTL_BUTTON, 1, "追加する", 250, 132, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "追加しない", 326, 132, 70, 14, kPush},
};
#undef ROW

constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const plat::DlgItem kZaiRegItems[] = {
    {CTL_STATIC, -1, "追加図面材料", 6, 4, 100, 10, SS_LEFT},
    {plat::CTL_LISTBOX, 171, nullptr, 6, 15, 110, 110, kList},
    {CTL_STATIC, -1, "登録先ﾕｰｻﾞ工事材料、種類、名称", 122, 4, 200, 10, SS_LEFT},
    {plat::CTL_LISTBOX, 235, nullptr, 122, 15, 90, 110, kList},
    {plat::CTL_LISTBOX, 166, nullptr, 216, 15, 90, 110, kList},
    {plat::CTL_LISTBOX, 167, nullptr, 310, 15, 110, 110, kList},
    {CTL_STATIC, -1, "名称", 6, 132, 24, 10, SS_LEFT},
    {CTL_EDIT, 1124, nullptr, 32, 130, 150, 12, kEdit},
    {CTL_STATIC, -1, "規格", 6, 146, 24, 10, SS_LEFT},
    {CTL_EDIT, 138, nullptr, 32, 144, 150, 12, kEdit},
    {CTL_STATIC, -1, "単位", 6, 160, 24, 10, SS_LEFT},
    {CTL_EDIT, 139, nullptr, 32, 158, 50, 12, kEdit},
    {CTL_BUTTON, 1000, "売 価", 6, 176, 40, 12, kPush},
    {CTL_EDIT, 128, nullptr, 48, 176, 50, 12, kEdit},
    {CTL_BUTTON, 1002, "原 価1", 6, 190, 40, 12, kPush},
    {CTL_EDIT, 219, nullptr, 48, 190, 50, 12, kEdit},
    {CTL_BUTTON, 1003, "原 価2", 6, 204, 40, 12, kPush},
    {CTL_EDIT, 220, nullptr, 48, 204, 50, 12, kEdit},
    {CTL_BUTTON, 1004, "原 価3", 6, 218, 40, 12, kPush},
    {CTL_EDIT, 221, nullptr, 48, 218, 50, 12, kEdit},
    {CTL_BUTTON, 1006, "歩掛1-1", 104, 176, 40, 12, kPush},
    {CTL_EDIT, 213, nullptr, 146, 176, 50, 12, kEdit},
    {CTL_BUTTON, 1005, "歩掛1-2", 104, 190, 40, 12, kPush},
    {CTL_EDIT, 214, nullptr, 146, 190, 50, 12, kEdit},
    {CTL_BUTTON, 1008, "歩掛1-3", 104, 204, 40, 12, kPush},
    {CTL_EDIT, 215, nullptr, 146, 204, 50, 12, kEdit},
    {CTL_BUTTON, 1009, "歩掛1-4", 104, 218, 40, 12, kPush},
    {CTL_EDIT, 216, nullptr, 146, 218, 50, 12, kEdit},
    {CTL_BUTTON, 1007, "歩 掛2", 104, 232, 40, 12, kPush},
    {CTL_EDIT, 217, nullptr, 146, 232, 50, 12, kEdit},
    {CTL_CUSTOM, 164, nullptr, 206, 130, 96, 16, WS_BORDER},
    {CTL_BUTTON, 1167, "７", 206, 150, 22, 16, kPush},
    {CTL_BUTTON, 1178, "８", 230, 150, 22, 16, kPush},
    {CTL_BUTTON, 1179, "９", 254, 150, 22, 16, kPush},
    {CTL_BUTTON, 1181, "CL", 278, 150, 24, 16, kPush},
    {CTL_BUTTON, 1164, "４", 206, 168, 22, 16, kPush},
    {CTL_BUTTON, 1175, "５", 230, 168, 22, 16, kPush},
    {CTL_BUTTON, 1176, "６", 254, 168, 22, 16, kPush},
    {CTL_BUTTON, 1183, "・", 278, 168, 24, 16, kPush},
    {CTL_BUTTON, 1161, "１", 206, 186, 22, 16, kPush},
    {CTL_BUTTON, 1162, "２", 230, 186, 22, 16, kPush},
    {CTL_BUTTON, 1163, "３", 254, 186, 22, 16, kPush},
    {CTL_BUTTON, 1160, "０", 206, 204, 22, 16, kPush},
    {CTL_BUTTON, 1182, "００", 230, 204, 22, 16, kPush},
    {CTL_BUTTON, 1180, "０００", 254, 204, 48, 16, kPush},
    {CTL_BUTTON, 1011, nullptr, 310, 130, 34, 16, kPush},
    {CTL_BUTTON, 1012, nullptr, 346, 130, 34, 16, kPush},
    {CTL_BUTTON, 1013, nullptr, 382, 130, 34, 16, kPush},
    {CTL_BUTTON, 1014, nullptr, 310, 148, 34, 16, kPush},
    {CTL_BUTTON, 1015, nullptr, 346, 148, 34, 16, kPush},
    {CTL_BUTTON, 1016, nullptr, 382, 148, 34, 16, kPush},
    {CTL_BUTTON, 1017, nullptr, 310, 166, 34, 16, kPush},
    {CTL_BUTTON, 1018, nullptr, 346, 166, 34, 16, kPush},
    {CTL_BUTTON, 1019, nullptr, 382, 166, 34, 16, kPush},
    {CTL_SCROLLBAR, 1020, nullptr, 418, 130, 8, 52, SBS_VERT},
    {CTL_BUTTON, 1, "追加", 310, 228, 54, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "戻る", 370, 228, 54, 16, kPush},
};

#define SYM(id, col, row) {CTL_BUTTON, id, nullptr, 6 + (col) * 30, 24 + (row) * 30, 28, 28, BS_OWNERDRAW}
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
    {IDD_CADZAIREG, "図面材料の登録", "ＭＳ Ｐゴシック", 9, 430, 252, kDialog, kZaiRegItems,
     plat::CountOf(kZaiRegItems)},
    {IDD_RZFSELECT, "図面ﾌｧｲﾙの選択", "ＭＳ Ｐゴシック", 9, 266, 190, kDialog, kSelectItems,
     plat::CountOf(kSelectItems)},
    {IDD_RZFSHUUKEI, "集計挿入", "ＭＳ Ｐゴシック", 9, 404, 152, kDialog, kShuukeiItems,
     plat::CountOf(kShuukeiItems)},
};

// ---- pictures ------------------------------------------------------------------------------------------
#include "cadbitmaps.inc"
}  // namespace

void RegisterVaro4CadResources() {
  RegisterDialogTable(kDialogs);
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.bitmaps = kCadBitmaps;
  set.bitmapCount = plat::CountOf(kCadBitmaps);
  plat::RegisterResources(&set);
}
