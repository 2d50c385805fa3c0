/*
 * Holds the program's menus, toolbar, accelerators, strings, cursors and dialogs as constant
 * tables and registers them as one set. Each table row ties a resource id to an array and its
 * length, and code elsewhere asks for the resource by that id. The command ids are what join the
 * parts: a menu item, a toolbar button and a status text with the same id belong to one command.
 * RegisterVaro5Resources must run before the frame, the view or a dialog looks anything up. The
 * cursors differ from the rest, as they are built from small drawings at run time.
 */
#include "varo5res.h"

#include <string>
#include <vector>

#include "ferrow3/markcursor.h"
#include "plat/controls.h"
#include "plat/keys.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "varo5ids.h"

namespace {

using plat::DlgItem;
using plat::MenuItemRes;

// ---- menus -------------------------------------------------------------------------------
#define LEDGER_MENU_ITEMS                               \
  {0, "新規台帳作成", ID_V5_NEWLEDGER, 0},              \
  {0, "変更", ID_V5_CHANGE, 0},                         \
  {0, "削除", ID_V5_DELETE, 0},                         \
  {0, "移動", ID_V5_MOVE, 0},                           \
  {0, "複写", 0, MF_POPUP},                             \
  {1, "別の台帳へ(上)", ID_V5_COPYUP, 0},               \
  {1, "別の台帳へ(下)", ID_V5_COPYDOWN, 0},             \
  {0, "取消", ID_V5_CANCEL, 0},                         \
  {0, "検索", ID_V5_FIND, 0},                           \
  {0, "保管", ID_V5_SAVE, 0},                           \
  {0, "復元", ID_V5_RESTORE, 0},                        \
  {0, "印刷", ID_V5_PRINT, 0},                          \
  {0, "ヘルプ", ID_V5_HELP, 0},                         \
  {0, "vidira", ID_V5_PASTIME, MF_RIGHTJUSTIFY},        \
  {0, "ｽﾀｰﾄ画面", ID_V5_START, MF_RIGHTJUSTIFY}

// The first number of an item is its depth: the two copy commands at depth 1 sit inside the
// MF_POPUP item above them. That item has id 0 because it opens a submenu and sends no command.
const MenuItemRes kMenu2[] = {LEDGER_MENU_ITEMS};
// Menus 2 and 3 come from the same macro, so a change to the item list reaches both. They remain
// separate resources: the view loads menu 3 and may delete its help item without touching menu 2.
const MenuItemRes kMenu3[] = {LEDGER_MENU_ITEMS};
#undef LEDGER_MENU_ITEMS
// Menu 4 belongs to the sheet editor; VARO5 keeps it loaded only for its removals.
const MenuItemRes kMenu4[] = {
    {0, "ヘルプ", ID_V5_SHEETHELP, 0},
    {0, "歩掛挿入", ID_V5_BUKAKE, 0},
};
// The depth 0 item is a mere holder; the commands to show are its children at depth 1. They reuse
// the ids of the menu bar, so the same handlers serve both.
const MenuItemRes kPopup102[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "新規台帳作成", ID_V5_NEWLEDGER, 0},
    {1, "変更", ID_V5_CHANGE, 0},
    {1, "削除", ID_V5_DELETE, 0},
    {1, "移動", ID_V5_MOVE, 0},
    {1, "複写（上へ）", ID_V5_COPYUP, 0},
    {1, "複写(下へ)", ID_V5_COPYDOWN, 0},
    {1, "取り消し", ID_V5_CANCEL, 0},
};
// The ids here are the ones passed to LoadMenu. An array missing from this table is not
// registered, even if it is defined above.
const plat::MenuTemplate kMenus[] = {
    {IDR_VARO5, kMenu2, plat::CountOf(kMenu2)},
    {IDR_MENU_LEDGER, kMenu3, plat::CountOf(kMenu3)},
    {IDR_MENU_SHEET, kMenu4, plat::CountOf(kMenu4)},
    {IDR_POPUP_LEDGER, kPopup102, plat::CountOf(kPopup102)},
};

// ---- toolbar 2 (0 is a separator) --------------------------------------------------------
const UINT kTb2[] = {ID_V5_NEWLEDGER, 0, ID_V5_CHANGE, ID_V5_DELETE, ID_V5_MOVE, ID_V5_COPYUP, 0, ID_V5_CANCEL,
                     0, ID_V5_FIND, 0, ID_V5_SAVE, ID_V5_RESTORE, 0, ID_V5_PRINT, ID_V5_ADDRESS, 0, ID_V5_START};
// The button array has 18 places, 6 of them separators, which leaves 12 commands. ID_V5_ADDRESS is
// offered here but in none of the menus, while ID_V5_COPYDOWN is in the menus but not here.
const plat::ToolbarTemplate kToolbars[] = {{IDR_VARO5, 30, 30, kTb2, plat::CountOf(kTb2)}};
// The bitmap carries the same id as the toolbar it belongs to, so the two ids have to be changed
// together.
const plat::BitmapRes kBitmaps[] = {{IDR_VARO5, "res\\tb2.bmp", nullptr, 0}};

// ---- accelerators 2 ------------------------------------------------------------------------
const plat::AccelRes kAccels[] = {
    {plat::FVIRTKEY | plat::FCONTROL, 'C', 0xE122},       {plat::FVIRTKEY | plat::FCONTROL, VK_INSERT, 0xE122},
    {plat::FVIRTKEY | plat::FCONTROL, 'V', 0xE125},       {plat::FVIRTKEY | plat::FSHIFT, VK_INSERT, 0xE125},
    {plat::FVIRTKEY | plat::FCONTROL, 'X', 0xE123},       {plat::FVIRTKEY | plat::FSHIFT, VK_DELETE, 0xE123},
    {plat::FVIRTKEY | plat::FCONTROL, 'Z', 0xE12B},       {plat::FVIRTKEY | plat::FALT, VK_BACK, 0xE12B},
    {plat::FVIRTKEY, VK_F6, 0xE150},                      {plat::FVIRTKEY | plat::FSHIFT, VK_F6, 0xE151},
    {plat::FVIRTKEY | plat::FCONTROL, 'T', ID_V5_CTRLT},  {plat::FVIRTKEY | plat::FCONTROL, 'S', ID_V5_SCREENSIZE},
    {plat::FVIRTKEY | plat::FCONTROL | plat::FSHIFT, 'S', ID_V5_SCREENSIZE2},
};
// Several commands have two keys: Ctrl+C and Ctrl+Insert both send 0xE122, for example. Ctrl+S is
// tied to ID_V5_SCREENSIZE, not to ID_V5_SAVE, and adding Shift selects ID_V5_SCREENSIZE2 instead.
const plat::AccelTable kAccelTables[] = {{IDR_VARO5, kAccels, plat::CountOf(kAccels)}};

// ---- strings -------------------------------------------------------------------------------
const plat::StringRes kStrings[] = {
    {IDR_VARO5, "varo5\n\nVaro5\n\n\nVaro5.Document\nVaro5 Document"},
    {0xE000, "varo5"},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_V5_NEWLEDGER, "新しく台帳を作成します。"},
    {ID_V5_MOVE, "台帳または見積/請求書を移動する。"},
    {ID_V5_DELETE, "台帳または見積/請求書を削除する。"},
    {ID_V5_CHANGE, "台帳または見積/請求書を変更する。"},
    {ID_V5_CANCEL, "編集ﾓｰﾄﾞを取り消す。"},
    {ID_V5_SAVE, "台帳の見積/請求書をＦＤに保管する。"},
    {ID_V5_RESTORE, "台帳の見積/請求書をＦＤから復元する。"},
    {ID_V5_PASTIME, "ちょっと一休み。"},
    {ID_V5_PRINT, "台帳の見積/請求書を印刷する。"},
    {ID_V5_COPYDOWN, "見積/請求書を、台帳の最下段へ複写する。"},
    {ID_V5_COPYUP, "見積/請求書を、台帳の最上段へ複写する。"},
};

// ---- cursors: an arrow with the mode's mark -------------------------------------------------
const ferrow3::CursorMark kMarks[] = {
    {IDC_V5_DEL, {"X.....X", ".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X.", "X.....X"}},
    {IDC_V5_COPY1, {"XXXX...", "X..X...", "X.XXXX.", "XXX..X.", "..X..X.", "..XXXX.", "......."}},
    {IDC_V5_COPY2, {"XXXX...", "X..X...", "X.XXXX.", "XXXXXX.", "..XXXX.", "..XXXX.", "......."}},
    {IDC_V5_MOVE1, {"...X...", "..XXX..", "...X...", "XXXXXXX", "...X...", "..XXX..", "...X..."}},
    {IDC_V5_MOVE2, {"...X...", "...XX..", "XXXXXX.", "XXXXXXX", "XXXXXX.", "...XX..", "...X..."}},
    {IDC_V5_CHG, {"XXXXX..", "X...X..", "X.XXXXX", "X.X...X", "XXX...X", "..X...X", "..XXXXX"}},
    {IDC_V5_SAVE, {"XXXXXXX", "X.XXX.X", "X.....X", "X.....X", "X.XXX.X", "X.XXX.X", "XXXXXXX"}},
    {IDC_V5_RESTORE, {"XXXXXXX", "X.....X", "X.XXX.X", "X.XXX.X", "X.....X", "X.XXX.X", "XXXXXXX"}},
    {IDC_V5_MOVERZF1, {"XXXXXXX", "X.....X", "X..X..X", "X.XXX.X", "X..X..X", "X.....X", "XXXXXXX"}},
    {IDC_V5_COPYRZF1, {"XXXXXXX", "X.....X", "X.XXX.X", "X.X.X.X", "X.XXX.X", "X.....X", "XXXXXXX"}},
    {IDC_V5_ZAIREG, {"XXXXXXX", "X.....X", "X.....X", "X.....X", "X.....X", "X.....X", "XXXXXXX"}},
    {IDC_V5_INSERT, {"...X...", "...X...", "...X...", "XXXXXXX", "...X...", "...X...", "...X..."}},
    {IDC_V5_NEBIKI, {".......", ".......", ".......", "XXXXXXX", ".......", ".......", "......."}},
    {IDC_V5_SHOUKEI, {"XXXXXXX", ".......", ".......", "XXXXXXX", ".......", ".......", "......."}},
    {IDC_V5_KC1, {"X......", "X......", "X......", "X......", "X......", "X......", "XXXXXXX"}},
    {IDC_V5_KC2, {"XX.....", "XX.....", "XX.....", "XX.....", "XX.....", "XX.....", "XXXXXXX"}},
    {IDC_V5_KC3, {"XXX....", "XXX....", "XXX....", "XXX....", "XXX....", "XXX....", "XXXXXXX"}},
    {IDC_V5_KAIPAGE, {"XXXXXXX", "X.....X", "X.....X", "XXXXXXX", "X.....X", "X.....X", "XXXXXXX"}},
    {IDC_V5_CHUUKEI, {"XXXXXXX", ".......", "XXXXXXX", ".......", "XXXXXXX", ".......", "......."}},
    {IDC_V5_RUIKEI, {"XXXXXXX", "XXXXXXX", ".......", "XXXXXXX", "XXXXXXX", ".......", "......."}},
    {IDC_V5_DELBLOCK1, {"XXXXXXX", "XX...XX", "X.X.X.X", "X..X..X", "X.X.X.X", "XX...XX", "XXXXXXX"}},
    {IDC_V5_DELBLOCK2, {"XXXXXXX", "XXXXXXX", "XXX.XXX", "XX...XX", "XXX.XXX", "XXXXXXX", "XXXXXXX"}},
};

// Builds the set on the first call and returns the same object afterwards. It is static so that
// the array from res() still exists after registration. Each mark is a grid of seven rows by seven
// columns in which X is a set point, and its id must match the one LoadCursors in the view asks
// for.
const ferrow3::MarkCursorSet& Cursors() {
  static const ferrow3::MarkCursorSet set(kMarks, plat::CountOf(kMarks));
  return set;
}

// ---- dialogs ---------------------------------------------------------------------------------
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// ES_AUTOHSCROLL lets a text run on past the visible width; without it typing would stop at the
// right border.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The default button is the one Enter presses, so each dialog gives this style to one button, its
// IDOK.
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// WS_GROUP opens a new radio group, and the automatic style clears the other buttons of that group
// on a click. Tab stops at the first button, and the arrow keys move within the group.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// Has no WS_GROUP, so such a button joins the group opened before it. Its place in the item array
// therefore matters.
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// UDS_SETBUDDYINT writes the position into the paired edit field, and UDS_NOTHOUSANDS keeps a year
// from appearing as 2,024. UDS_AUTOBUDDY is not among the styles, so these flags do not pair a
// spin control with its field by themselves.
const DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// LBS_NOTIFY makes the box report selection changes and double clicks to its dialog. Without
// LBS_SORT the lines stay in the order in which they are added.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Positions and sizes are in dialog units and scale with the dialog font. Item order is also the
// Tab order. Labels use -1 because no code needs to find them, while numbered controls are looked
// up by id and must be unique within their dialog.
const DlgItem kDaichouNew[] = {
    {plat::CTL_BUTTON, -1, "種類", 8, 4, 120, 28, BS_GROUPBOX},
    {plat::CTL_BUTTON, 3019, "見積書", 16, 16, 50, 12, kRadioFirst},
    {plat::CTL_BUTTON, 3020, "請求書", 70, 16, 50, 12, kRadio},
    {plat::CTL_STATIC, -1, "台帳名", 8, 40, 30, 10, SS_LEFT},
    {plat::CTL_EDIT, 102, nullptr, 40, 38, 88, 13, kEdit},
    {plat::CTL_LISTBOX, 258, nullptr, 136, 8, 100, 72, kList},
    {plat::CTL_BUTTON, 212, "台帳名を取引先にする", 8, 58, 120, 12, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 130, 86, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 186, 86, 50, 15, kPush},
};
// Edit field 102 and check box 212 keep the ids they have in the creation dialog. The radio
// buttons for the kind are absent, so this dialog offers no way to change it.
const DlgItem kDaichouChg[] = {
    {plat::CTL_STATIC, -1, "台帳名", 8, 12, 30, 10, SS_LEFT},
    {plat::CTL_EDIT, 102, nullptr, 40, 10, 96, 13, kEdit},
    {plat::CTL_BUTTON, 212, "台帳名を取引先にする", 8, 30, 120, 12, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 34, 52, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 90, 52, 50, 15, kPush},
};
// Shared by the creation and the change dialog, so both keep the same field ids and layout; the
// parameter is there because the first label has a different id in each. Every spin control starts
// where its edit field ends: 50 + 36 = 86 for the year, 110 + 24 = 134 for the month, 158 + 24 =
// 182 for the day. A backslash must stay the last character of each continued line.
#define ENTRY_FIELDS(noLabelId)                                                           \
  {plat::CTL_STATIC, noLabelId, "見積No", 8, 10, 40, 10, SS_LEFT},                         \
  {plat::CTL_EDIT, 120, nullptr, 50, 8, 80, 13, kEdit},                                   \
  {plat::CTL_STATIC, -1, "取引先", 8, 26, 40, 10, SS_LEFT},                                \
  {plat::CTL_EDIT, 104, nullptr, 50, 24, 170, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "部署名", 8, 42, 40, 10, SS_LEFT},                                \
  {plat::CTL_EDIT, 105, nullptr, 50, 40, 170, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "工事名", 8, 58, 40, 10, SS_LEFT},                                \
  {plat::CTL_EDIT, 113, nullptr, 50, 56, 170, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "件  名", 8, 74, 40, 10, SS_LEFT},                                \
  {plat::CTL_EDIT, 155, nullptr, 50, 72, 170, 13, kEdit},                                 \
  {plat::CTL_STATIC, -1, "作成日", 8, 92, 40, 10, SS_LEFT},                                \
  {plat::CTL_EDIT, 116, nullptr, 50, 90, 36, 13, kEdit | ES_NUMBER},                      \
  {plat::CTL_UPDOWN, 219, nullptr, 86, 90, 10, 13, kSpin},                                \
  {plat::CTL_STATIC, -1, "年", 98, 92, 10, 10, SS_LEFT},                                   \
  {plat::CTL_EDIT, 117, nullptr, 110, 90, 24, 13, kEdit | ES_NUMBER},                     \
  {plat::CTL_UPDOWN, 220, nullptr, 134, 90, 10, 13, kSpin},                               \
  {plat::CTL_STATIC, -1, "月", 146, 92, 10, 10, SS_LEFT},                                  \
  {plat::CTL_EDIT, 118, nullptr, 158, 90, 24, 13, kEdit | ES_NUMBER},                     \
  {plat::CTL_UPDOWN, 221, nullptr, 182, 90, 10, 13, kSpin},                               \
  {plat::CTL_STATIC, -1, "日", 194, 92, 10, 10, SS_LEFT}

// Buttons 201 to 204 form one radio group, opened by 201. The list box starts at 228, just right
// of the shared fields, which end at 220.
const DlgItem kTanpMituNew[] = {
    ENTRY_FIELDS(125),
    {plat::CTL_BUTTON, -1, "工事種別", 8, 108, 212, 26, BS_GROUPBOX},
    {plat::CTL_BUTTON, 201, "電気", 16, 119, 44, 12, kRadioFirst},
    {plat::CTL_BUTTON, 202, "水道", 66, 119, 44, 12, kRadio},
    {plat::CTL_BUTTON, 203, "設備", 116, 119, 44, 12, kRadio},
    {plat::CTL_BUTTON, 204, "建築", 166, 119, 44, 12, kRadio},
    {plat::CTL_BUTTON, 168, "総合見積書/請求書", 8, 140, 110, 12, kCheck},
    {plat::CTL_LISTBOX, 164, nullptr, 228, 8, 120, 128, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 242, 140, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 298, 140, 50, 15, kPush},
};
// Adds nothing but the two buttons to the shared fields, so the trade and the combined-document
// check box can be set at creation only, as far as these two dialogs go.
const DlgItem kTanpMituChg[] = {
    ENTRY_FIELDS(122),
    {plat::CTL_BUTTON, IDOK, "了解", 114, 112, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 170, 112, 50, 15, kPush},
};
#undef ENTRY_FIELDS

// The numbers after the font name are its size, then the dialog's width and height. A control that
// is moved or added must fit inside them: in the first dialog the buttons end at 86 + 15 = 101 of
// 108. CountOf takes the item count from the array, so it needs no upkeep.
const plat::DialogTemplate kDialogs[] = {
    {IDD_DAICHOUNEW, "新しく台帳を作成する", "ＭＳ ゴシック", 11, 244, 108, kModal, kDaichouNew,
     plat::CountOf(kDaichouNew)},
    {IDD_DAICHOUCHG, "台帳の内容を変更する", "ＭＳ ゴシック", 11, 146, 74, kModal, kDaichouChg,
     plat::CountOf(kDaichouChg)},
    {IDD_TANPMITUNEW, "新しく見積書を作成する", "ＭＳ ゴシック", 11, 356, 162, kModal, kTanpMituNew,
     plat::CountOf(kTanpMituNew)},
    {IDD_TANPMITUCHG, "見積書内容を変更する", "ＭＳ ゴシック", 11, 228, 134, kModal, kTanpMituChg,
     plat::CountOf(kTanpMituChg)},
};

}  // namespace

// Registers once; later calls return at once, so each path that opens the main window may call it.
void RegisterVaro5Resources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed to the registry: a local set would be gone when this
  // function returns.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.menus = kMenus;
  set.menuCount = plat::CountOf(kMenus);
  set.toolbars = kToolbars;
  set.toolbarCount = plat::CountOf(kToolbars);
  set.accels = kAccelTables;
  set.accelCount = plat::CountOf(kAccelTables);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  // The pointer and the count must come from the same set, which Cursors() ensures by returning
  // one object for both calls.
  set.cursors = Cursors().res();
  set.cursorCount = Cursors().count();
  // Comes last, when each table and its count have been filled in.
  plat::RegisterResources(&set);
}
