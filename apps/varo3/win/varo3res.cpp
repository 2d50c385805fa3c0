/*
 * Holds the program's menus, toolbars, strings, cursor marks, dialogs and bitmaps as constant
 * tables and hands them to the platform layer in one set. Rows are tied to the rest of the program
 * by number alone: a command number links a menu row, a toolbar button and its status text, and a
 * control number links a dialog row to the code that fills it. RegisterVaro3Resources has to run
 * before a window or dialog that uses these tables is opened. It also registers the ledger's own
 * resources.
 */
#include "varo3res.h"

#include <string>
#include <vector>

#include "ferrow3/markcursor.h"
#include "plat/controls.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/statusbar.h"
#include "varo3ids.h"
#include "ledgerdlgs.h"

namespace {

using plat::DlgItem;
using plat::MenuItemRes;

// ---- menus ------------------------------------------------------------------------------
const MenuItemRes kPopup111[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "棚", 0, MF_POPUP},
    {2, "作　　　成", ID_TANA_NEW, 0},
    {2, "年度間複写", ID_TANA_YEARCOPY, 0},
    {1, "変更", ID_TANA_CHG, 0},
    {1, "削除", ID_TANA_DEL, 0},
    {1, "移動", ID_TANA_MOVE, 0},
    {1, "取消", ID_TANA_CANCEL, 0},
};
// The first number in a row is its depth, so the depth 1 rows belong to the nearest MF_POPUP row
// of depth 0 above them, and row order matters. A depth 0 row with a command number, such as the
// address printing one, acts straight from the bar. MF_RIGHTJUSTIFY pushes the last entry to the
// right end of the bar.
const MenuItemRes kShelf113[] = {
    {0, "棚(&T)", 0, MF_POPUP},
    {1, "作　　　成", ID_TANA_NEW, 0},
    {1, "年度間複写", ID_TANA_YEARCOPY, 0},
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "変更", ID_TANA_CHG, 0},
    {1, "削除", ID_TANA_DEL, 0},
    {1, "移動", ID_TANA_MOVE, 0},
    {1, "複写", ID_TANA_COPY, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "取消", ID_TANA_CANCEL, 0},
    {0, "保管(&S)", 0, MF_POPUP},
    {1, "保管", ID_TANA_SAVE, 0},
    {1, "復元", ID_TANA_RESTORE, 0},
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "見積一覧", ID_V3_PREVIEW, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "ｺﾞｼｯｸ", ID_V3_GOTHIC, 0},
    {1, "明朝", ID_V3_MINCHO, 0},
    {0, "住所印刷", ID_TANA_ADDRPRN, 0},
    {0, "ヘルプ", ID_V3_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_TANA_START, MF_RIGHTJUSTIFY},
};
// A reduced bar that offers only shelf creation and the return to the start screen. It uses the
// same command numbers as kShelf113, so the same handlers serve both.
const MenuItemRes kShelf115[] = {
    {0, "棚(&T)", 0, MF_POPUP},
    {1, "作　　　成", ID_TANA_NEW, 0},
    {0, "ｽﾀｰﾄ画面", ID_TANA_START, MF_RIGHTJUSTIFY},
};
// The invoice-side twin of kShelf113, with the same shape but mostly ID_TANA2 numbers. Copy,
// preview, fonts, address printing and help keep the shared numbers, so their handlers must find
// out for themselves which side is showing. The preview entry has the same command as in kShelf113
// but is labelled as a list of invoices instead of estimates.
const MenuItemRes kShelf116[] = {
    {0, "棚(&T)", 0, MF_POPUP},
    {1, "作　　　成", ID_TANA2_NEW, 0},
    {1, "年度間複写", ID_TANA2_YEARCOPY, 0},
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "変更", ID_TANA2_CHG, 0},
    {1, "削除", ID_TANA2_DEL, 0},
    {1, "移動", ID_TANA2_MOVE, 0},
    {1, "複写", ID_TANA_COPY, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "取消", ID_TANA2_CANCEL, 0},
    {0, "保管(&S)", 0, MF_POPUP},
    {1, "保管", ID_TANA2_SAVE, 0},
    {1, "復元", ID_TANA2_RESTORE, 0},
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "請求一覧", ID_V3_PREVIEW, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "ｺﾞｼｯｸ", ID_V3_GOTHIC, 0},
    {1, "明朝", ID_V3_MINCHO, 0},
    {0, "住所印刷", ID_TANA_ADDRPRN, 0},
    {0, "ヘルプ", ID_V3_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_TANA2_START, MF_RIGHTJUSTIFY},
};
// A flat bar with no dropdowns: each row is a depth 0 command, and all of them reuse numbers found
// in kLedger184.
const MenuItemRes kLedger183[] = {
    {0, "印刷", ID_DAI_PRINT, 0},
    {0, "取消", ID_DAI_CANCEL, 0},
    {0, "ヘルプ", ID_V3_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_DAI_START, MF_RIGHTJUSTIFY},
};
// Move is a nested popup. Its two depth 2 rows tell a move between ledgers (ID_DAI_MOVE) from one
// inside the ledger (ID_DAI_INMOVE), and the next depth 1 row, copy, closes that level again.
const MenuItemRes kLedger184[] = {
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "変更", ID_DAI_CHG, 0},
    {1, "削除", ID_DAI_DEL, 0},
    {1, "移動", 0, MF_POPUP},
    {2, "台帳間で", ID_DAI_MOVE, 0},
    {2, "台帳内で", ID_DAI_INMOVE, 0},
    {1, "複写", ID_DAI_COPY, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "取消", ID_DAI_CANCEL, 0},
    {0, "検索", ID_DAI_FIND, 0},
    {0, "印刷", ID_DAI_PRINT, 0},
    {0, "ヘルプ", ID_V3_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_DAI_START, MF_RIGHTJUSTIFY},
};
// The counterpart of kLedger184 with ID_DAI2 numbers for editing, cancelling and returning to the
// start screen. Find, print and help are shared, and the move inside the ledger has its own
// number, ID_DAI_INMOVE2. The list of work items is a menu entry here and not in kLedger184.
const MenuItemRes kLedger185[] = {
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "変更", ID_DAI2_CHG, 0},
    {1, "削除", ID_DAI2_DEL, 0},
    {1, "移動", 0, MF_POPUP},
    {2, "台帳間で", ID_DAI2_MOVE, 0},
    {2, "台帳内で", ID_DAI_INMOVE2, 0},
    {1, "複写", ID_DAI2_COPY, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "取消", ID_DAI2_CANCEL, 0},
    {0, "検索", ID_DAI_FIND, 0},
    {0, "印刷", ID_DAI_PRINT, 0},
    {0, "工事項目一覧", ID_DAI2_256, 0},
    {0, "ヘルプ", ID_V3_HELP, 0},
    {0, "ｽﾀｰﾄ画面", ID_DAI2_START, MF_RIGHTJUSTIFY},
};
// A context menu whose outer row only gives the commands a popup to sit in. Move is a single
// command here and means the move between ledgers, because ID_DAI_INMOVE is not offered.
const MenuItemRes kLedgerPopup112[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "変更", ID_DAI_CHG, 0},
    {1, "削除", ID_DAI_DEL, 0},
    {1, "移動", ID_DAI_MOVE, 0},
    {1, "複写", ID_DAI_COPY, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "取消", ID_DAI_CANCEL, 0},
};
// Pairs each menu number with its rows. CountOf takes the length from the array itself, so rows
// can be added above without a count to keep in step. Numbers need to be unique only within one
// kind of resource: 112 is a menu here and also the IDC_V3_MOVE2 cursor, which lives in another
// table.
const plat::MenuTemplate kMenus[] = {
    {IDR_MENU_LEDGERPOPUP, kLedgerPopup112, plat::CountOf(kLedgerPopup112)},
    {IDR_MENU_POPUP, kPopup111, plat::CountOf(kPopup111)},
    {IDR_MENU_SHELF1, kShelf113, plat::CountOf(kShelf113)},
    {IDR_MENU_SHELF115, kShelf115, plat::CountOf(kShelf115)},
    {IDR_MENU_SHELF2, kShelf116, plat::CountOf(kShelf116)},
    {IDR_MENU_LEDGER183, kLedger183, plat::CountOf(kLedger183)},
    {IDR_MENU_LEDGER1, kLedger184, plat::CountOf(kLedger184)},
    {IDR_MENU_LEDGER2, kLedger185, plat::CountOf(kLedger185)},
};

// ---- toolbars (0 is a separator, which counts as a position) -------------------------------
const UINT kTb2[] = {ID_TANA_NEW, 0, ID_TANA_CHG, ID_TANA_DEL, ID_TANA_MOVE, ID_TANA_COPY, 0, ID_TANA_CANCEL,
                     0, ID_TANA_FIND, 0, ID_TANA_SAVE, ID_TANA_RESTORE, 0, ID_TANA_ADDRPRN, 0, ID_V3_PREVIEW,
                     0, ID_V3_HELP, 0, ID_TANA_START};
// Because separators count, a button's position differs from its rank among the buttons:
// ID_DAI_PRINT is the eighth button but stands at position 10, counting from 0. Inserting a button
// or a separator shifts the position of everything after it.
const UINT kTb3[] = {ID_DAI_CHG, ID_DAI_DEL, ID_DAI_MOVE, ID_DAI_COPY, 0, ID_DAI_CANCEL, 0, ID_DAI_FIND,
                     ID_DAI_SORT, 0, ID_DAI_PRINT, ID_DAI_256, 0, ID_DAI_TANA, 0, ID_V3_HELP, 0, ID_DAI_CUSTOMER, 0,
                     ID_DAI_START};
// This bar has the find command alone, under the same number as in kTb3, so one handler serves
// both.
const UINT kTb4[] = {ID_DAI_FIND};
// The toolbar numbers 2, 3 and 4 are also the values carried in wParam by WM_V3_SCREEN; the view
// posts 2 for the shelf and 3 for the ledger. Renumbering a bar therefore means changing those
// posts too.
const plat::ToolbarTemplate kToolbars[] = {
    {IDR_TB_SHELF, 30, 30, kTb2, plat::CountOf(kTb2)},
    {IDR_TB_LEDGER, 30, 30, kTb3, plat::CountOf(kTb3)},
    {IDR_TB_LEDGER34, 30, 30, kTb4, plat::CountOf(kTb4)},
};

// ---- strings ---------------------------------------------------------------------------------
const plat::StringRes kStrings[] = {
    {IDR_VARO3, "varo3"},
    {0xE000, "varo3"},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {IDS_NOCUSTOMER, "この棚には、取り引き先が登録されていません。"},
    {IDS_NOMOREGROUP, "これ以上ｸﾞﾙｰﾌﾟ棚を作ることはできません。"},
    {IDS_NOGROUP, "この棚には、グループが登録されていません。"},
    {IDS_NOESTIMATE, "この取り引き棚に、見積もり書類を入れられません。"},
    {IDS_NOENTRY, "この欄には、見積もりがありません。"},
    {ID_TANA_NEW, "棚を作成します\n作成"},
    {ID_TANA_CHG, "棚・取引先を変更します\n変更"},
    {ID_TANA_DEL, "年・棚・取引先を削除します\n削除"},
    {ID_TANA_MOVE, "棚・取引先を移動します\n移動"},
    {ID_TANA_COPY, "棚・取引先を複写します\n複写"},
    {ID_TANA_CANCEL, "操作を取り消します\n取消"},
    {ID_TANA_FIND, "見積/請求書を検索します\n検索"},
    {ID_TANA_SAVE, "外部媒体に保管します\n保管"},
    {ID_TANA_RESTORE, "外部媒体から復元します\n復元"},
    {ID_TANA_ADDRPRN, "住所を印刷します\n住所印刷"},
    {ID_V3_PREVIEW, "一覧の表示を切り替えます\n見積一覧"},
    {ID_V3_HELP, "操作説明書を開きます\nヘルプ"},
    {ID_TANA_START, "スタート画面に戻ります\nｽﾀｰﾄ画面"},
    {ID_DAI_CHG, "見積/請求書を変更します\n変更"},
    {ID_DAI_DEL, "見積/請求書を削除します\n削除"},
    {ID_DAI_MOVE, "見積/請求書を移動します\n移動"},
    {ID_DAI_COPY, "見積/請求書を複写します\n複写"},
    {ID_DAI_CANCEL, "操作を取り消します\n取消"},
    {ID_DAI_FIND, "見積/請求書を検索します\n検索"},
    {ID_DAI_SORT, "一覧を並べ替えます\n並べ替え"},
    {ID_DAI_PRINT, "一括印刷します\n印刷"},
    {ID_DAI_256, "工事項目一覧を印刷します\n工事項目一覧"},
    {ID_DAI2_256, "工事項目一覧を印刷します\n工事項目一覧"},
    {ID_DAI_TANA, "棚一覧に戻ります\n棚一覧"},
    {ID_DAI_CUSTOMER, "取引先を選択し直します\n取引先へ"},
    {ID_DAI_START, "スタート画面に戻ります\nｽﾀｰﾄ画面"},
};

// ---- cursors: an arrow with the operation's mark ---------------------------------------------
const ferrow3::CursorMark kMarks[] = {
    {IDC_V3_DEL, {"X.....X", ".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X.", "X.....X"}},
    {IDC_V3_COPY1, {"XXXX...", "X..X...", "X.XXXX.", "XXX..X.", "..X..X.", "..XXXX.", "......."}},
    {IDC_V3_COPY2, {"XXXX...", "X..X...", "X.XXXX.", "XXXXXX.", "..XXXX.", "..XXXX.", "......."}},
    {IDC_V3_MOVE1, {"...X...", "..XXX..", "...X...", "XXXXXXX", "...X...", "..XXX..", "...X..."}},
    {IDC_V3_MOVE2, {"...X...", "...XX..", "XXXXXX.", "XXXXXXX", "XXXXXX.", "...XX..", "...X..."}},
    {IDC_V3_CHG, {"XXXXX..", "X...X..", "X.XXXXX", "X.X...X", "XXX...X", "..X...X", "..XXXXX"}},
    {IDC_V3_SAVE, {"XXXXXXX", "X.XXX.X", "X.....X", "X.....X", "X.XXX.X", "X.XXX.X", "XXXXXXX"}},
    {IDC_V3_RESTORE, {"XXXXXXX", "X.....X", "X.XXX.X", "X.XXX.X", "X.....X", "X.XXX.X", "XXXXXXX"}},
    {IDC_V3_MOVERZF1, {"XXXXXXX", "X.....X", "X..X..X", "X.XXX.X", "X..X..X", "X.....X", "XXXXXXX"}},
    {IDC_V3_COPYRZF1, {"XXXXXXX", "X.....X", "X.XXX.X", "X.X.X.X", "X.XXX.X", "X.....X", "XXXXXXX"}},
    {IDC_V3_CADSEL, {"...X...", "...X...", "...X...", "XXXXXXX", "...X...", "...X...", "...X..."}},
    {IDC_V3_DOCSEL, {"XXXXX..", "X...XX.", "X....X.", "X.XX.X.", "X....X.", "X.XX.X.", "XXXXXX."}},
    {IDC_V3_DOCDEL, {"XXXXX..", "XX.XXX.", "X.X..X.", "X..X.X.", "X...XX.", "X....X.", "XXXXXX."}},
};

// Builds the cursor set from the marks on the first call and returns the same object afterwards.
// Being static, it lives until the program ends, so the pointer that res() gives to the
// registration stays usable. Each mark is seven strings of seven characters, where X is a set dot;
// a new mark must keep that size.
const ferrow3::MarkCursorSet& Cursors() {
  static const ferrow3::MarkCursorSet set(kMarks, plat::CountOf(kMarks));
  return set;
}

// ---- dialogs ------------------------------------------------------------------------------
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// The shared edit style scrolls sideways, so text longer than the box can still be typed.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Without WS_TABSTOP, Tab passes over read-only fields and goes on to the controls that can be
// used.
const DWORD kRoEdit = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The default button answers Enter. Each dialog below gives this style to exactly one button, and
// where something is to be deleted that button is the cancelling one.
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Labels carry -1 because no code needs to find them, while a control that is read or filled has a
// real number. A null text marks a control whose content is set at run time. The order of the rows
// is also the Tab order in a Win32 dialog, so moving a row changes how the keyboard walks through
// the form.
const DlgItem kTanaNew[] = {
    {plat::CTL_STATIC, -1, "新しく作る棚を入力してください。", 10, 8, 180, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "棚:", 10, 26, 20, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_GRPNAME, nullptr, 32, 24, 110, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 70, 48, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 126, 48, 50, 15, kPush},
};
// The name box has the same control number, IDC_GRPNAME, as in the creating and deleting dialogs,
// so code that reads or fills it can be alike for all three.
const DlgItem kTanaName[] = {
    {plat::CTL_STATIC, -1, "変更する棚名：", 10, 14, 60, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_GRPNAME, nullptr, 72, 12, 110, 13, kEdit},
    {plat::CTL_BUTTON, IDOK, "了解", 76, 36, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 132, 36, 50, 15, kPush},
};
// The name is read-only, so the user can check which shelf is meant but not pick another. IDOK is
// the deleting button and IDCANCEL is the default, so pressing Enter on opening keeps the shelf.
const DlgItem kTanaDel[] = {
    {plat::CTL_STATIC, -1, "削除すると棚の取引先及び見積/請求内容全てが削除されます。", 10, 8, 230, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "削除する棚：", 10, 28, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_GRPNAME, nullptr, 62, 26, 110, 13, kRoEdit},
    {plat::CTL_BUTTON, IDOK, "削除する", 120, 50, 56, 15, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "削除しない", 182, 50, 56, 15, kDefPush},
};
// There is no IDOK here: three buttons with their own numbers choose between deleting the
// estimates, the invoices or the shelf, so the handler must tell them apart by number. Enter falls
// on cancel. The address box spells out its styles instead of using kRoEdit, because
// ES_AUTOHSCROLL would stop a multiline edit from wrapping its text at the right edge.
const DlgItem kTorihikiDel[] = {
    {plat::CTL_BUTTON, -1, "取引先情報", 6, 4, 248, 118, BS_GROUPBOX},
    {plat::CTL_STATIC, -1, "取引先名", 12, 18, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_NAME, nullptr, 56, 16, 190, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "部署名等", 12, 34, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_BUSHO, nullptr, 56, 32, 190, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "〒", 12, 50, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_YUBIN, nullptr, 56, 48, 60, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "住所", 12, 66, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_ADDR, nullptr, 56, 64, 190, 24, ES_MULTILINE | ES_READONLY | WS_BORDER},
    {plat::CTL_STATIC, -1, "TEL", 12, 94, 20, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_TEL, nullptr, 36, 92, 90, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "FAX", 132, 94, 20, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TD_FAX, nullptr, 156, 92, 90, 13, kRoEdit},
    {plat::CTL_BUTTON, IDC_TD_MITU, "見積書を削除", 6, 128, 58, 15, kPush},
    {plat::CTL_BUTTON, IDC_TD_SEIK, "請求書を削除", 68, 128, 58, 15, kPush},
    {plat::CTL_BUTTON, IDC_TD_TANA, "棚を削除", 130, 128, 58, 15, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 196, 128, 58, 15, kDefPush},
};
// Everything about the document is shown read-only; the one thing the user can set is the checkbox
// that asks for the estimate or invoice number to be counted up. Its state has to be read before
// the dialog closes. Cancel is the default button.
const DlgItem kEditKakunin[] = {
    {plat::CTL_STATIC, -1, "見積/請求No", 10, 10, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_EK_NO, nullptr, 64, 8, 120, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "工事名\n（件名）", 10, 26, 50, 20, SS_LEFT},
    {plat::CTL_EDIT, IDC_EK_KOUJI, nullptr, 64, 24, 180, 13, kRoEdit},
    {plat::CTL_EDIT, IDC_EK_KENMEI, nullptr, 64, 38, 180, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "取引先", 10, 58, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_EK_CUST, nullptr, 64, 56, 180, 13, kRoEdit},
    {plat::CTL_STATIC, -1, "部署名等", 10, 74, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_EK_BUSHO, nullptr, 64, 72, 180, 13, kRoEdit},
    {plat::CTL_BUTTON, IDC_EK_COUNTUP, "見積/請求Noをｶｳﾝﾄｱｯﾌﾟする", 10, 92, 150, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {plat::CTL_BUTTON, IDOK, "了解", 138, 110, 50, 15, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 194, 110, 50, 15, kDefPush},
};
// UDS_SETBUDDYINT makes the spin control write its value into the source year box, but without
// UDS_AUTOBUDDY the two have to be joined in code. UDS_NOTHOUSANDS keeps a year such as 2024 from
// appearing as 2,024. ES_NUMBER limits typing to digits and sets no range, so the value still
// needs checking. The target year is a label with a number, so it can be filled but not edited.
const DlgItem kYearCopy[] = {
    {plat::CTL_STATIC, -1, "複写先年度", 10, 12, 50, 10, SS_LEFT},
    {plat::CTL_STATIC, IDC_YC_TARGET, nullptr, 64, 12, 40, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "複写元年度", 10, 30, 50, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_YC_SOURCE, nullptr, 64, 28, 40, 13, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_YC_SPIN, nullptr, 104, 28, 10, 13, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {plat::CTL_STATIC, -1, "複写はｸﾞﾙｰﾌﾟ及び取引先棚情報のみを複写します。", 10, 48, 200, 10, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 100, 64, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 156, 64, 50, 15, kPush},
};
// The customer form of dialogs 105 and 107.
#define CUSTOMER_FORM                                                                                  \
    {plat::CTL_STATIC, -1, "取引先名", 10, 10, 44, 10, SS_LEFT},                                      \
    {plat::CTL_EDIT, IDC_TK_NAME, nullptr, 56, 8, 160, 13, kEdit},                                     \
    {plat::CTL_STATIC, -1, "部署名等", 10, 26, 44, 10, SS_LEFT},                                      \
    {plat::CTL_EDIT, IDC_TK_BUSHO, nullptr, 56, 24, 160, 13, kEdit},                                   \
    {plat::CTL_STATIC, -1, "〒", 10, 42, 44, 10, SS_LEFT},                                             \
    {plat::CTL_EDIT, IDC_TK_YUBIN, nullptr, 56, 40, 50, 13, kEdit},                                    \
    {plat::CTL_BUTTON, IDC_TK_YUBINREF, "〒番号参照", 110, 40, 50, 13, kPush},                         \
    {plat::CTL_STATIC, -1, "都道府県", 10, 58, 44, 10, SS_LEFT},                                      \
    {plat::CTL_EDIT, IDC_TK_KEN, nullptr, 56, 56, 50, 13, kEdit},                                      \
    {plat::CTL_STATIC, -1, "市町村名", 10, 74, 44, 10, SS_LEFT},                                      \
    {plat::CTL_EDIT, IDC_TK_SHI, nullptr, 56, 72, 100, 13, kEdit},                                     \
    {plat::CTL_STATIC, -1, "町域名", 10, 90, 44, 10, SS_LEFT},                                        \
    {plat::CTL_EDIT, IDC_TK_CHOU, nullptr, 56, 88, 160, 13, kEdit},                                    \
    {plat::CTL_STATIC, -1, "番地", 10, 106, 44, 10, SS_LEFT},                                         \
    {plat::CTL_EDIT, IDC_TK_BANCHI, nullptr, 56, 104, 100, 13, kEdit},                                 \
    {plat::CTL_BUTTON, IDC_TK_HOJO_BANCHI, "補助入力", 160, 104, 40, 13, kPush},                      \
    {plat::CTL_STATIC, -1, "ｱﾊﾟｰﾄ名等", 10, 122, 44, 10, SS_LEFT},                                    \
    {plat::CTL_EDIT, IDC_TK_APART, nullptr, 56, 120, 160, 13, kEdit},                                  \
    {plat::CTL_STATIC, -1, "電話", 10, 138, 44, 10, SS_LEFT},                                         \
    {plat::CTL_EDIT, IDC_TK_TEL, nullptr, 56, 136, 80, 13, kEdit},                                     \
    {plat::CTL_BUTTON, IDC_TK_HOJO_TEL, "補助入力", 140, 136, 40, 13, kPush},                         \
    {plat::CTL_STATIC, -1, "ＦＡＸ", 10, 154, 44, 10, SS_LEFT},                                       \
    {plat::CTL_EDIT, IDC_TK_FAX, nullptr, 56, 152, 80, 13, kEdit},                                     \
    {plat::CTL_BUTTON, IDC_TK_HOJO_FAX, "補助入力", 140, 152, 40, 13, kPush},                         \
    {plat::CTL_STATIC, -1, "歩掛１", 10, 172, 30, 10, SS_LEFT},                                       \
    {plat::CTL_EDIT, IDC_TK_BUKAKE1, nullptr, 42, 170, 30, 13, kEdit},                                 \
    {plat::CTL_SCROLLBAR, IDC_TK_BAR1, nullptr, 72, 170, 9, 13, SBS_VERT},                             \
    {plat::CTL_STATIC, -1, "歩掛２", 90, 172, 30, 10, SS_LEFT},                                       \
    {plat::CTL_EDIT, IDC_TK_BUKAKE2, nullptr, 122, 170, 30, 13, kEdit},                                \
    {plat::CTL_SCROLLBAR, IDC_TK_BAR2, nullptr, 152, 170, 9, 13, SBS_VERT},                            \
    {plat::CTL_BUTTON, IDC_TK_REFLECT, "住所を見積/請求書へ反映させる。", 10, 190, 160, 12,           \
     BS_AUTOCHECKBOX | WS_TABSTOP},                                                                    \
    {plat::CTL_LISTBOX, IDC_TK_HIST, nullptr, 224, 8, 110, 180, LBS_NOTIFY | WS_VSCROLL | WS_BORDER},  \
    {plat::CTL_BUTTON, IDOK, "了解", 224, 196, 50, 15, kDefPush},                                      \
    {plat::CTL_BUTTON, IDCANCEL, "取消", 284, 196, 50, 15, kPush}

// Both customer dialogs expand the same macro, so a control added to the form appears in each of
// them, with the same number and place. Only the dialog number and the title differ, and these are
// given in kDialogs.
const DlgItem kTorihikiNew[] = {CUSTOMER_FORM};
const DlgItem kTorihikiChg[] = {CUSTOMER_FORM};
#undef CUSTOMER_FORM

// A digit key's number is 10 plus its digit: zero is 10 and seven is 17, so subtracting 10 gives
// the digit back. Most of the sign and word keys have numbers from 20 to 29, with CE at 26, but
// the 番地 key is IDC_HJ_BANCHI, 167, and does not follow that run. WS_GROUP on the first radio
// button puts the half-width and full-width choices in one group, so choosing one clears the
// other.
const DlgItem kHojoInput[] = {
    {plat::CTL_EDIT, IDC_HJ_EDIT, nullptr, 8, 8, 150, 13, kEdit},
    {plat::CTL_BUTTON, IDC_HJ_HAN, "半角", 8, 26, 40, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {plat::CTL_BUTTON, IDC_HJ_ZEN, "全角", 52, 26, 40, 12, BS_AUTORADIOBUTTON},
    {plat::CTL_BUTTON, 17, "７", 8, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, 18, "８", 34, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, 19, "９", 60, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, 21, "（", 86, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, 22, "）", 112, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, 14, "４", 8, 62, 24, 16, kPush},
    {plat::CTL_BUTTON, 15, "５", 34, 62, 24, 16, kPush},
    {plat::CTL_BUTTON, 16, "６", 60, 62, 24, 16, kPush},
    {plat::CTL_BUTTON, 24, "―", 86, 62, 24, 16, kPush},
    {plat::CTL_BUTTON, 28, "ノ", 112, 62, 24, 16, kPush},
    {plat::CTL_BUTTON, 11, "１", 8, 80, 24, 16, kPush},
    {plat::CTL_BUTTON, 12, "２", 34, 80, 24, 16, kPush},
    {plat::CTL_BUTTON, 13, "３", 60, 80, 24, 16, kPush},
    {plat::CTL_BUTTON, 20, "番", 86, 80, 24, 16, kPush},
    {plat::CTL_BUTTON, 25, "号", 112, 80, 24, 16, kPush},
    {plat::CTL_BUTTON, 10, "０", 8, 98, 50, 16, kPush},
    {plat::CTL_BUTTON, 27, "の", 60, 98, 24, 16, kPush},
    {plat::CTL_BUTTON, 29, "丁目", 86, 98, 24, 16, kPush},
    {plat::CTL_BUTTON, IDC_HJ_BANCHI, "番地", 112, 98, 24, 16, kPush},
    {plat::CTL_BUTTON, IDC_HJ_CE, "CE", 138, 44, 24, 16, kPush},
    {plat::CTL_BUTTON, IDOK, "設定", 60, 120, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 112, 120, 50, 15, kPush},
};
// Each size must enclose the rows it points to. The customer form reaches 334 across, from the
// list at 224 plus 110, and 211 down, from the buttons at 196 plus 15, which fits in 342 by 218.
// If CUSTOMER_FORM grows, both of its entries need the new size.
const plat::DialogTemplate kDialogs[] = {
    {IDD_TANANEW, "新しく棚を作成する。", nullptr, 0, 200, 70, kModal, kTanaNew, plat::CountOf(kTanaNew)},
    {IDD_TANANAME, "棚名称を変更する。", nullptr, 0, 192, 58, kModal, kTanaName, plat::CountOf(kTanaName)},
    {IDD_TANADEL, "棚を削除します。", nullptr, 0, 248, 72, kModal, kTanaDel, plat::CountOf(kTanaDel)},
    {IDD_TORIHIKIDEL, "取引先内容を削除する", nullptr, 0, 260, 150, kModal, kTorihikiDel, plat::CountOf(kTorihikiDel)},
    {IDD_EDITKAKUNIN, "", nullptr, 0, 254, 132, kModal, kEditKakunin, plat::CountOf(kEditKakunin)},
    {IDD_TORIHIKINEW, "取引先を作成する", nullptr, 0, 342, 218, kModal, kTorihikiNew, plat::CountOf(kTorihikiNew)},
    {IDD_TORIHIKICHG, "取引先を修正する", nullptr, 0, 342, 218, kModal, kTorihikiChg, plat::CountOf(kTorihikiChg)},
    {IDD_HOJOINPUT, "", nullptr, 0, 170, 142, kModal, kHojoInput, plat::CountOf(kHojoInput)},
    {IDD_YEARCOPY, "年度間複写", nullptr, 0, 214, 86, kModal, kYearCopy, plat::CountOf(kYearCopy)},
};

// A toolbar's picture is registered under the same number as its button row, which is how the two
// are matched. The paths are relative, so the files are looked for under a res folder.
const plat::BitmapRes kBitmaps[] = {
    {IDR_TB_SHELF, "res\\tb2.bmp", nullptr, 0},
    {IDR_TB_LEDGER, "res\\tb3.bmp", nullptr, 0},
    {IDR_TB_LEDGER34, "res\\tb4.bmp", nullptr, 0},
    {IDB_SEIKYUU_LIST, "res\\tb154.bmp", nullptr, 0},
};

}  // namespace

// Collects the tables into one set and registers it, at most once per run.
void RegisterVaro3Resources() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call during registration also returns at once.
  done = true;
  // Static because its address is handed over below; a local set would be gone once this function
  // returned.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.menus = kMenus;
  set.menuCount = plat::CountOf(kMenus);
  set.toolbars = kToolbars;
  set.toolbarCount = plat::CountOf(kToolbars);
  set.strings = kStrings;
  set.stringCount = plat::CountOf(kStrings);
  set.bitmaps = kBitmaps;
  set.bitmapCount = plat::CountOf(kBitmaps);
  // The first use of Cursors() builds the set here. The pointer and the count have to come from
  // the same object.
  set.cursors = Cursors().res();
  set.cursorCount = Cursors().count();
  plat::RegisterResources(&set);
  // Placed behind the same guard, so repeated calls do not register the ledger's resources again
  // from here.
  RegisterLedgerResources();
}
