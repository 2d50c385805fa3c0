// The master editors' resources: the popup menus of the right button, the mode cursors
// (an arrow with the mode's mark at its lower right) and the dialogs 11037 工事項目選択,
// 169 備考属性 and 101 単位設定. Ids and texts are the program's; positions in dialog
// units are ours.
#include <string>

#include "mstdlgids.h"
#include "plat/controls.h"
#include "plat/cursor.h"
#include "plat/dialog.h"
#include "plat/menu.h"
#include "plat/resources.h"

namespace {
using plat::MenuItemRes;

// The first field is the nesting depth: the popup at 0, its items at 1. The two popups offer the
// same commands under different ids (取消 is 572 here, 466 in the next), so an editor's popup has to
// match the ids it handles.
const MenuItemRes kPopup136[] = {
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 575, 0}, {1, "削除", 574, 0}, {1, "移動", 576, 0}, {1, "複写", 40059, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 572, 0},
};
const MenuItemRes kPopup130[] = {
    {0, "編集", 0, MF_POPUP},
    {1, "挿入", 463, 0}, {1, "削除", 462, 0}, {1, "移動", 465, 0}, {1, "複写", 460, 0},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "取消", 466, 0},
};
const plat::MenuTemplate kMenus[] = {
    {IDR_POPUP_ZAI1, kPopup136, plat::CountOf(kPopup136)},
    {IDR_POPUP_LIST, kPopup130, plat::CountOf(kPopup130)},
};

// The arrow all mode cursors share, and the 7 x 5 mark each puts at its lower right.
const char* const kArrowRows[16] = {
    "X...............", "XX..............", "X.X.............", "X..X............",
    "X...X...........", "X....X..........", "X.....X.........", "X......X........",
    "X....XXXX.......", "X..X.X..........", "X.X.X.X.........", "XX..X..X........",
    "X....X..X.......", "........X.......", "................", "................",
};
// Each row must be exactly 7 characters. It replaces 7 characters of a 16-character line, so a row
// of 5 would leave a line of 14.
struct ModeMark {
  int id;
  const char* rows[5];
};
const ModeMark kMarks[] = {
    {150, {"XXXX...", "X..X...", "X..XXXX", "XXXX..X", "...XXXX"}},   // Copy1
    {151, {"...XXXX", "...X..X", "XXXX..X", "X..XXXX", "XXXX..."}},   // Copy2
    {199, {"XX...XX", ".XX.XX.", "..XXX..", ".XX.XX.", "XX...XX"}},   // Del
    {104, {"...X...", "...X...", "XXXXXXX", "...X...", "...X..."}},   // Insert
    {200, {"XXXXX..", "....X..", "..X.X.X", "...XXX.", "....X.."}},   // Sheetjmp
    {108, {"...X...", "..XXX..", ".X.X.X.", "...X...", "...X..."}},   // Move1
    {129, {"...X...", "...X...", ".X.X.X.", "..XXX..", "...X..."}},   // Move2
};
// Sizes the arrays in Cursors() and the registered count, so a new mark needs only its entry in
// kMarks.
constexpr int kMarkCount = sizeof kMarks / sizeof kMarks[0];

// The cursor resources drawn from the arrow and the marks, made once.
const plat::CursorRes* Cursors() {
  // The four arrays form a chain: a cursor points to its art, the art to the row pointers, and
  // those to the characters of the strings. They are static so that the chain outlives the call,
  // and the strings must not change afterwards.
  static std::string rows[kMarkCount][16];
  static const char* pointers[kMarkCount][16];
  static plat::CursorArt arts[kMarkCount];
  static plat::CursorRes cursors[kMarkCount];
  for (int m = 0; m < kMarkCount; ++m) {
    for (int r = 0; r < 16; ++r) {
      rows[m][r] = kArrowRows[r];
      if (r >= 10 && r < 15) rows[m][r].replace(9, 7, kMarks[m].rows[r - 10]);
      // Taken after the replacement, because changing a string can invalidate its earlier c_str().
      pointers[m][r] = rows[m][r].c_str();
    }
    arts[m] = plat::CursorArt{0, 0, pointers[m], 16};
    cursors[m] = plat::CursorRes{kMarks[m].id, nullptr, &arts[m]};
  }
  return cursors;
}


constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Automatic radio buttons clear the others of their group, so the templates must mark where a
// group starts and ends.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// WS_GROUP on the first radio button opens the group and on 了解 closes it, so the arrow keys stay
// among the choices. The order of the items is also the tab order.
const plat::DlgItem k11037[] = {
    {plat::CTL_BUTTON, -1, "編集する項目", 8, 6, 104, 50, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MST_RADIO1, "階層項目", 18, 20, 80, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MST_RADIO2, "工事項目", 18, 36, 80, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 8, 62, 48, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 64, 62, 48, 14, kPush},
};
const plat::DlgItem k169[] = {
    {plat::CTL_BUTTON, -1, "備考の属性", 8, 6, 236, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_MST_RADIO1, "無指定", 18, 20, 220, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_MST_RADIO2, "単価、金額を0に設定 （縦、横ライン計算なし）", 18, 34, 220, 10, kRadio},
    {plat::CTL_BUTTON, IDC_MST_RADIO3, "単価、金額を印刷しない設定 （縦ライン計算なし）", 18, 48, 220, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 132, 74, 52, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 192, 74, 52, 14, kPush},
};
// Sixteen fields in four rows of four: x is 8 + 39 * column and y is 8 + 18 * row, so field 137 in
// column 3, row 2 stands at 125, 44. The ids rise unevenly, so a field's place can't be computed
// from its id. The scroll bar ends at 76, level with the bottom of the last row.
const plat::DlgItem k101[] = {
    {plat::CTL_EDIT, 147, nullptr, 8, 8, 35, 14, kEdit},
    {plat::CTL_EDIT, 105, nullptr, 47, 8, 35, 14, kEdit},
    {plat::CTL_EDIT, 109, nullptr, 86, 8, 35, 14, kEdit},
    {plat::CTL_EDIT, 112, nullptr, 125, 8, 35, 14, kEdit},
    {plat::CTL_EDIT, 116, nullptr, 8, 26, 35, 14, kEdit},
    {plat::CTL_EDIT, 119, nullptr, 47, 26, 35, 14, kEdit},
    {plat::CTL_EDIT, 122, nullptr, 86, 26, 35, 14, kEdit},
    {plat::CTL_EDIT, 124, nullptr, 125, 26, 35, 14, kEdit},
    {plat::CTL_EDIT, 128, nullptr, 8, 44, 35, 14, kEdit},
    {plat::CTL_EDIT, 132, nullptr, 47, 44, 35, 14, kEdit},
    {plat::CTL_EDIT, 135, nullptr, 86, 44, 35, 14, kEdit},
    {plat::CTL_EDIT, 137, nullptr, 125, 44, 35, 14, kEdit},
    {plat::CTL_EDIT, 141, nullptr, 8, 62, 35, 14, kEdit},
    {plat::CTL_EDIT, 142, nullptr, 47, 62, 35, 14, kEdit},
    {plat::CTL_EDIT, 144, nullptr, 86, 62, 35, 14, kEdit},
    {plat::CTL_EDIT, 146, nullptr, 125, 62, 35, 14, kEdit},
    {plat::CTL_SCROLLBAR, IDC_TANNI_SCROLL, nullptr, 164, 8, 10, 68, SBS_VERT},
    {plat::CTL_BUTTON, IDOK, "了解", 66, 84, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 124, 84, 50, 14, kPush},
};
// Each size leaves 8 units to the right of and below the outermost items: in the first, the
// buttons end at 112 and 76 in a box of 120 by 84. Moving an item outwards means enlarging the box
// here too.
const plat::DialogTemplate kDialogs[] = {
    {IDD_KOUJISEL, "工事項目選択", "ＭＳ Ｐゴシック", 9, 120, 84, kDlg, k11037, plat::CountOf(k11037)},
    {IDD_BIKOUATR, "備考属性", "ＭＳ Ｐゴシック", 9, 252, 96, kDlg, k169, plat::CountOf(k169)},
    {IDD_TANNIMST, "単位設定", "ＭＳ Ｐゴシック", 9, 182, 106, kDlg, k101, plat::CountOf(k101)},
};

}  // namespace

// Registers the menus, cursors and dialogs above once; later calls return at the flag. That also
// keeps Cursors() from running again and rewriting strings whose characters are already pointed
// to.
void RegisterMstEditResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed over, so it stays valid after the return.
  static plat::ResourceSet set;
  set.menus = kMenus;
  set.menuCount = plat::CountOf(kMenus);
  set.cursors = Cursors();
  set.cursorCount = kMarkCount;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
