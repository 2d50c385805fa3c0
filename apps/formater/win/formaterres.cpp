/*
 * Holds the designer's user interface as constant tables and hands them to the platform layer in
 * one ResourceSet. Ids tie the rows together: IDR_FORMATER names the menu, the accelerators and a
 * string, and a toolbar id names both a button list and a bitmap. Many command ids are handled in
 * CFormaterView::OnCommand. RegisterFormaterResources has to run before a window or dialog is
 * created from these tables.
 */
#include "formaterres.h"

#include "formaterids.h"
#include "plat/controls.h"
#include "plat/keys.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "plat/window.h"

// The header's extern declarations give these const arrays external linkage; without that include
// they would be local to this file. The 0 entries count as elements, so this bar has 13 entries
// but 10 buttons.
const unsigned kTargetBarButtons[] = {ID_ORIENT_YOKO, ID_ORIENT_TATE,  0,
                                      ID_PAGE_HYOUSHI, ID_PAGE_KAGAMI, ID_PAGE_KOUMOKU, ID_PAGE_MEISAI,
                                      ID_PAGE_ADRESS,  ID_PAGE_FUUTOU, 0,
                                      ID_PAGE_HAGAKI,  0,              ID_PAGE_JOUKEN};
const int kTargetBarCount = plat::CountOf(kTargetBarButtons);
const unsigned kToolBarButtons[] = {ID_TOOL_SELECT, ID_TOOL_22812, ID_TOOL_22815, ID_TOOL_22813, ID_TOOL_22810, 0,
                                    ID_TOOL_22880,  ID_TOOL_22883, ID_TOOL_22814, ID_TOOL_22827, ID_TOOL_22828,
                                    ID_TOOL_22818,  ID_TOOL_22837};
const int kToolBarCount = plat::CountOf(kToolBarButtons);
const unsigned kKeywordBarButtons[] = {ID_TOOL_22819, ID_TOOL_32895, ID_TOOL_22820, ID_TOOL_22821, ID_TOOL_22874,
                                       ID_TOOL_22822, ID_TOOL_22823, ID_TOOL_22854, ID_TOOL_22855, 0,
                                       ID_TOOL_22859, ID_TOOL_22873, ID_TOOL_22881, ID_TOOL_22888};
const int kKeywordBarCount = plat::CountOf(kKeywordBarButtons);

namespace {

using plat::DlgItem;
using plat::MenuItemRes;

// The first number is the nesting level, and an MF_POPUP row owns the deeper rows that follow it.
// 整列 at level 1 takes the four rows at level 2, and the next level 1 row ends it. Moving a row can
// therefore put it in another popup.
const MenuItemRes kMenu[] = {
    {0, "ｸﾞﾙｰﾌﾟの設定", ID_GROUP_SET, 0},
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "ﾂｰﾙ ﾊﾞｰ(&T)", ID_SHOW_TOOLBAR, 0},
    {1, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", ID_SHOW_STATUSBAR, 0},
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "ﾌﾟﾛﾊﾟﾃｨ(&P)", ID_PROPERTY, 0},
    {1, "最上位へ(&T)", ID_TO_TOP, 0},
    {1, "削    除(&D)", ID_DELETE, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "複写(&C)", ID_COPY, 0},
    {1, "貼付(&T)", ID_PASTE, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "全体移動(&M)", ID_MOVE_ALL, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "中央線(&C)", ID_CENTER_LINE, 0},
    {0, "ﾚｲｱｳﾄ", 0, MF_POPUP},
    {1, "整列", 0, MF_POPUP},
    {2, "右端", ID_ALIGN_RIGHT, 0},
    {2, "左端", ID_ALIGN_LEFT, 0},
    {2, "上端", ID_ALIGN_TOP, 0},
    {2, "下端", ID_ALIGN_BOTTOM, 0},
    {1, "同じｻｲｽﾞに揃える", 0, MF_POPUP},
    {2, "幅", ID_SAME_WIDTH, 0},
    {2, "高さ", ID_SAME_HEIGHT, 0},
    {2, "両方", ID_SAME_BOTH, 0},
    {1, "同ﾀｲﾌﾟに複写", ID_COPY_SISTERS, 0},
    {1, "同ﾀｲﾌﾟに自社情報部の貼り付", ID_PASTE_JISHA, 0},
    {1, "ｺﾝﾃﾝﾂ枠表示", ID_SHOW_FRAMES, 0},
    {0, "保存(&S)", ID_SAVE, 0},
    {0, "保管", ID_GROUP_BACKUP, 0},
    {0, "復元", ID_GROUP_RESTORE, 0},
    {0, "印刷", ID_PRINT, 0},
    {0, "元に戻す", ID_UNDO, MF_RIGHTJUSTIFY},
    {0, "終了(&E)", ID_EXIT, 0},
};
const plat::MenuTemplate kMenus[] = {{IDR_FORMATER, kMenu, plat::CountOf(kMenu)}};

const plat::ToolbarTemplate kToolbars[] = {
    {IDR_TB_TARGET, 24, 24, kTargetBarButtons, kTargetBarCount},
    {IDR_TB_TOOLS, 24, 24, kToolBarButtons, kToolBarCount},
    {IDR_TB_KEYWORDS, 24, 24, kKeywordBarButtons, kKeywordBarCount},
};

// Keys send the same ids as the menu and the move palette, so they run the same handlers. Ctrl+P
// opens the properties, not the printout. ID_PERSONAL has no row in the menu or the toolbars.
const plat::AccelRes kAccels[] = {
    {plat::FVIRTKEY | plat::FCONTROL, 'P', ID_PROPERTY},
    {plat::FVIRTKEY, VK_DELETE, ID_DELETE},
    {plat::FVIRTKEY | plat::FCONTROL, 'S', ID_SAVE},
    {plat::FVIRTKEY | plat::FCONTROL | plat::FALT, 'M', ID_PERSONAL},
    {plat::FVIRTKEY, VK_UP, ID_MOVE_UP},
    {plat::FVIRTKEY, VK_DOWN, ID_MOVE_DOWN},
    {plat::FVIRTKEY, VK_RIGHT, ID_MOVE_RIGHT},
    {plat::FVIRTKEY, VK_LEFT, ID_MOVE_LEFT},
};
const plat::AccelTable kAccelTables[] = {{IDR_FORMATER, kAccels, plat::CountOf(kAccels)}};

// In the command strings the part before \n is the status bar text and the part after it the
// tooltip, as MFC splits them.
const plat::StringRes kStrings[] = {
    {IDR_FORMATER, "形式編集"},
    {0xE000, "formater"},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_ORIENT_YOKO, "横向きの用紙を編集します\n横"},
    {ID_ORIENT_TATE, "縦向きの用紙を編集します\n縦"},
    {ID_PAGE_HYOUSHI, "表紙を編集します\n表紙"},
    {ID_PAGE_KAGAMI, "鏡を編集します\n鏡"},
    {ID_PAGE_KOUMOKU, "項目を編集します\n項目"},
    {ID_PAGE_MEISAI, "明細を編集します\n明細"},
    {ID_PAGE_ADRESS, "住所シールを編集します\n住所シール"},
    {ID_PAGE_FUUTOU, "封筒を編集します\n封筒"},
    {ID_PAGE_HAGAKI, "はがきを編集します\nはがき"},
    {ID_PAGE_JOUKEN, "条件書を編集します\n条件書"},
    {ID_TOOL_SELECT, "コンテンツを選択します\n選択"},
    {ID_SAVE, "レイアウトを保存します\n保存"},
    {ID_UNDO, "直前の変更を元に戻します\n元に戻す"},
    {ID_EXIT, "メインメニューに戻ります。\n終了"},
    {ID_TOOL_22812, "横ラインコンテンツ\n横線"},
    {ID_TOOL_22815, "縦ラインコンテンツ\n縦線"},
    {ID_TOOL_22813, "四角形コンテンツ\n四角形"},
    {ID_TOOL_22810, "テキストコンテンツ\nテキスト"},
    {ID_TOOL_22814, "絵コンテンツ\n絵"},
    {ID_TOOL_22827, "日付コンテンツ\n日付"},
    {ID_TOOL_22828, "見積もり／請求Ｎｏコンテンツ\nＮｏ"},
    {ID_TOOL_22818, "合計金額コンテンツ\n合計金額"},
    {ID_TOOL_22837, "消費税コンテンツ\n消費税"},
    {ID_TOOL_22819, "取引先コンテンツ\n取引先"},
    {ID_TOOL_22820, "工事名コンテンツ\n工事名"},
    {ID_TOOL_22821, "件名コンテンツ\n件名"},
    {ID_TOOL_22874, "備考コンテンツ ４つの識別子をもっています。\n備考"},
    {ID_TOOL_22822, "ページコンテンツ\nページ"},
    {ID_TOOL_22823, "表コンテンツ\n表"},
    {ID_TOOL_22855, "取引先の住所を表示します。\n住所"},
    {ID_TOOL_22859, "取引先電話およびＦＡＸ番号を表示します。\n電話"},
};

// ---- dialogs -------------------------------------------------------------------------
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// A page is a child window inside the sheet, so it has no popup or frame style; its caption
// becomes the tab label.
const DWORD kPage = WS_CHILD | WS_CAPTION | DS_SETFONT;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// WS_GROUP opens a radio group that runs to the next control with WS_GROUP. Checking an automatic
// radio button clears the others of its group, so the first button of a group needs this style and
// the rest must use kRadio.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kSideFirst = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP;
const DWORD kSide = BS_AUTORADIOBUTTON | BS_PUSHLIKE;

// The WS_GROUP on IDC_RADIO_1105 separates the type radios from the document radios; without it,
// choosing Ｂﾀｲﾌﾟ would clear the document. CEditSelectDlg works with the first and last id of each
// group, so the ids must stay consecutive.
const DlgItem kEditSelectItems[] = {
    {plat::CTL_BUTTON, -1, "帳票", 8, 6, 86, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_DOC_MITSU, "見積書", 18, 20, 66, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_DOC_SEIKYUU, "請求書", 18, 34, 66, 12, kRadio},
    {plat::CTL_BUTTON, IDC_DOC_NOUHIN, "納品書", 18, 48, 66, 12, kRadio},
    {plat::CTL_BUTTON, -1, "タイプ", 102, 6, 86, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_RADIO_1105, "Ａﾀｲﾌﾟ", 112, 20, 66, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_RADIO_1106, "Ｂﾀｲﾌﾟ", 112, 34, 66, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 82, 76, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 138, 76, 50, 15, kPush},
};

// There is no cancel button, but Esc and the close box still end the dialog with IDCANCEL, and
// LoadTarget then keeps the detail type it had.
const DlgItem kDetailTypeItems[] = {
    {plat::CTL_BUTTON, IDC_RADIO_1105, "材料非入力ﾀｲﾌﾟ", 14, 12, 100, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_RADIO_1106, "材料入力ﾀｲﾌﾟ", 14, 28, 100, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 120, 12, 50, 15, kDefPush},
};

const DlgItem kHagakiItems[] = {
    {plat::CTL_BUTTON, IDC_RADIO_1105, "表", 14, 12, 60, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_RADIO_1106, "裏", 14, 28, 60, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 86, 10, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 86, 28, 50, 15, kPush},
};

// The kind radios of a page: caption, note and postal class on one row each.
#define KIND_ROW(ID, STYLE, CAPTION, NOTE, CLASS, TOP)                     \
  {plat::CTL_BUTTON, ID, CAPTION, 10, TOP, 104, 12, STYLE},               \
  {plat::CTL_STATIC, -1, NOTE, 118, TOP + 2, 96, 10, SS_LEFT},            \
  {plat::CTL_STATIC, -1, CLASS, 216, TOP + 2, 50, 10, SS_LEFT}

// Two items without a trailing comma; the table that uses the macro adds it. The pair forms its
// own radio group, because the first kind row after it has WS_GROUP again.
#define SIDE_BUTTONS                                                        \
  {plat::CTL_BUTTON, IDC_SIDE_OMOTE, "表", 10, 6, 40, 14, kSideFirst},     \
  {plat::CTL_BUTTON, IDC_SIDE_URA, "裏", 54, 6, 40, 14, kSide}

// Each KIND_ROW expands to three items, so this table has 2 + 5 * 3 = 17. The static texts between
// the radios carry no WS_GROUP and so do not break the group.
const DlgItem kNagaItems[] = {
    SIDE_BUTTONS,
    KIND_ROW(IDC_RADIO_1105, kRadioFirst, "長形１号   142x332", "Ｂ４横３つ折り", "定形外郵便", 28),
    KIND_ROW(IDC_RADIO_1106, kRadio, "長形２号   119x277", "Ｂ５縦２つ折り", "定形外郵便", 42),
    KIND_ROW(IDC_RADIO_1107, kRadio, "長形３号   120x235", "Ａ４横３つ折り", "定形郵便", 56),
    KIND_ROW(IDC_RADIO_1108, kRadio, "長形４０号  90x225", "Ａ４横４つ折り", "定形郵便", 70),
    KIND_ROW(IDC_RADIO_1109, kRadio, "長形４号    90x205", "Ｂ５横４つ折り", "定形郵便", 84),
};
// Both pages use IDC_RADIO_1105 to IDC_RADIO_1109 for different envelopes, so an id means a kind
// only together with its page. The ids then jump to IDC_RADIO_1118, so a kind cannot be had by
// subtracting ids. These nine rows and the five of 長形 make the 14 values of fuutouKind.
const DlgItem kKakuItems[] = {
    SIDE_BUTTONS,
    KIND_ROW(IDC_RADIO_1105, kRadioFirst, "角形０号  287x382", "Ｂ４ｻｲｽﾞ対応(大きめ)", "定形外郵便", 28),
    KIND_ROW(IDC_RADIO_1106, kRadio, "角形１号  270x382", "Ｂ４ｻｲｽﾞ対応", "定形外郵便", 42),
    KIND_ROW(IDC_RADIO_1107, kRadio, "角形２号  240x332", "Ａ４ｻｲｽﾞ対応(大きめ)", "定形外郵便", 56),
    KIND_ROW(IDC_RADIO_1108, kRadio, "角形３号　216x277 ", "Ａ４ｻｲｽﾞ対応", "定形外郵便", 70),
    KIND_ROW(IDC_RADIO_1109, kRadio, "角形４号　197x267 ", "Ｂ５ｻｲｽﾞ対応(大きめ)", "定形外郵便", 84),
    KIND_ROW(IDC_RADIO_1118, kRadio, "角形５号　190x240 ", "Ｂ５ｻｲｽﾞ対応", "定形外郵便", 98),
    KIND_ROW(IDC_RADIO_1119, kRadio, "角形６号　162x229 ", "Ａ５ｻｲｽﾞ対応(大きめ)", "定形外郵便", 112),
    KIND_ROW(IDC_RADIO_1120, kRadio, "角形７号　142x205 ", "Ａ５ｻｲｽﾞ対応", "定形外郵便", 126),
    KIND_ROW(IDC_RADIO_1121, kRadio, "角形８号　119x197 ", "Ｂ６ｻｲｽﾞ対応", "定形郵便", 140),
};

// For the modeless palettes: no DS_CENTER, since the view gives Open a position.
const DWORD kPalette = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// UDS_AUTOBUDDY takes the control just before the spin as its buddy, so each spin row must
// directly follow its edit row. UDS_SETBUDDYINT writes the position into that edit, and
// UDS_NOTHOUSANDS keeps 1000 from appearing as 1,000.
const DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY;
const DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const DlgItem kZentaiItems[] = {
    {plat::CTL_STATIC, -1, "縦方向：", 10, 12, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_ZENTAI_TATE, "", 52, 10, 44, 12, kNumber},
    {plat::CTL_UPDOWN, IDC_ZENTAI_TATE_SPIN, nullptr, 96, 10, 10, 12, kSpin},
    {plat::CTL_STATIC, -1, "横方向：", 10, 30, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_ZENTAI_YOKO, "", 52, 28, 44, 12, kNumber},
    {plat::CTL_UPDOWN, IDC_ZENTAI_YOKO_SPIN, nullptr, 96, 28, 10, 12, kSpin},
    {plat::CTL_BUTTON, IDOK, "了解", 118, 8, 44, 14, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 118, 26, 44, 14, kPush},
};

// The move palette: the four directions around the step button.
const DlgItem kIdouItems[] = {
    {plat::CTL_BUTTON, ID_MOVE_UP, "↑", 24, 4, 18, 14, kPush},
    {plat::CTL_BUTTON, ID_MOVE_LEFT, "←", 4, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, IDC_STEP_SET, "●", 24, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, ID_MOVE_RIGHT, "→", 44, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, ID_MOVE_DOWN, "↓", 24, 36, 18, 14, kPush},
};

// The size palette: 小 and 大 at the edge they change.
const DlgItem kSizeItems[] = {
    {plat::CTL_BUTTON, IDC_SIZE_TOP, "小", 24, 4, 18, 14, kPush},
    {plat::CTL_BUTTON, IDC_SIZE_LEFT, "小", 4, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, IDC_STEP_SET, "●", 24, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, IDC_SIZE_RIGHT, "大", 44, 20, 18, 14, kPush},
    {plat::CTL_BUTTON, IDC_SIZE_BOTTOM, "大", 24, 36, 18, 14, kPush},
};

const DlgItem kStepItems[] = {
    {plat::CTL_STATIC, -1, "変更ｻｲｽﾞ分量", 10, 12, 56, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_STEP_EDIT, "", 68, 10, 34, 12, kNumber},
    {plat::CTL_UPDOWN, IDC_STEP_SPIN, nullptr, 102, 10, 10, 12, kSpin},
    {plat::CTL_BUTTON, IDOK, "了解", 120, 6, 44, 14, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 120, 24, 44, 14, kPush},
};

// With SS_BITMAP the text #165 names a bitmap by its resource number, so a bitmap has to be
// registered under that number.
const DlgItem kKeikokuItems[] = {
    {plat::CTL_STATIC, -1, "#165", 10, 10, 20, 20, SS_BITMAP},
    {plat::CTL_STATIC, IDC_KEIKOKU_TEXT, "← 指示ﾎﾞｯｸｽを選択して下さい。", 36, 16, 130, 10, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 66, 38, 50, 14, kDefPush},
};

// Each row pairs an item array with the count of the same array; a mismatch would drop controls or
// read past the end. The two envelope pages share the size 272 by 158, which fits the longer one:
// its last row starts at 28 + 8 * 14 = 140 and ends at 152.
const plat::DialogTemplate kDialogs[] = {
    {IDD_ZENTAI_IDOU, "全体移動", nullptr, 9, 172, 48, kModal, kZentaiItems, plat::CountOf(kZentaiItems)},
    {IDD_CONTENTS_IDOU, "ｺﾝﾃﾝﾂ移動", nullptr, 9, 66, 54, kPalette, kIdouItems, plat::CountOf(kIdouItems)},
    {IDD_CONTENTS_SIZE, "ｺﾝﾃﾝﾂｻｲｽﾞ", nullptr, 9, 66, 54, kPalette, kSizeItems, plat::CountOf(kSizeItems)},
    {IDD_SIZE_STEP, "変更ｻｲｽﾞ量設定", nullptr, 9, 172, 44, kModal, kStepItems, plat::CountOf(kStepItems)},
    {IDD_KEIKOKU, "警告", nullptr, 9, 182, 58, kModal, kKeikokuItems, plat::CountOf(kKeikokuItems)},
    {IDD_EDIT_SELECT, "編集項目の選択", nullptr, 9, 196, 98, kModal, kEditSelectItems,
     plat::CountOf(kEditSelectItems)},
    {IDD_DETAIL_TYPE, "項目明細ﾀｲﾌﾟ", nullptr, 9, 180, 48, kModal, kDetailTypeItems,
     plat::CountOf(kDetailTypeItems)},
    {IDD_HAGAKI, "はがき", nullptr, 9, 146, 50, kModal, kHagakiItems, plat::CountOf(kHagakiItems)},
    {IDD_FUUTOU_NAGA, "長形", nullptr, 9, 272, 158, kPage, kNagaItems, plat::CountOf(kNagaItems)},
    {IDD_FUUTOU_KAKU, "角形", nullptr, 9, 272, 158, kPage, kKakuItems, plat::CountOf(kKakuItems)},
};

const plat::BitmapRes kBitmaps[] = {
    {IDR_TB_TARGET, "res/tb129.bmp", nullptr, 0},
    {IDR_TB_TOOLS, "res/tb130.bmp", nullptr, 0},
    {IDR_TB_KEYWORDS, "res/tb133.bmp", nullptr, 0},
    {IDB_KEIKOKU, "res/warn165.bmp", nullptr, 0},
};

}  // namespace

// Fills one ResourceSet from the tables and registers it. Later calls return at once, so
// OpenDesigner may run again without registering twice.
void RegisterFormaterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because RegisterResources gets its address: the set, like the tables it points to,
  // stays valid after this call.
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
  plat::RegisterResources(&set);
}
