// Dialog templates of the entry search and of saving and restoring ledgers.
#include "fdsetdlg/fdsetitems.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tanpfddlg.h"

namespace {

using plat::DlgItem;

// Holds the layouts of six dialogs as constant tables and registers them together, once per
// process. Each item table names its controls by the ids that the dialog classes use, and kDialogs
// ties a table to its dialog id, title, font, size and style. Dialog constructors call
// RegisterTanpFdDialogs before a template is looked up. Ids need to be unique only within one
// dialog, so 164 is the history list in one and the entry list in others.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// WS_GROUP starts a radio group here. The buttons after it use kRadio without that style, so they
// join the group, and checking one clears the others.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// No WS_TABSTOP, so Tab passes over these fields. The restore dialog uses it where the save dialog
// has editable fields.
const DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
// UDS_SETBUDDYINT writes the number into the buddy edit, and UDS_NOTHOUSANDS keeps a year as 2000
// rather than 2,000. UDS_AUTOBUDDY is absent, so the pairing doesn't come from the item order and
// has to be made in code.
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// With LBS_MULTIPLESEL each click toggles a line without Ctrl. LBS_NOINTEGRALHEIGHT keeps the box
// at its given height even if the last line is cut.
const DWORD kSelList =
    LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// A fixed-pitch face: the column titles over the entry lists are single strings spaced with
// blanks, and a proportional font would shift them.
const char* kFace = "ＭＳ ゴシック";

// The five radio ids must stay consecutive and in this order, because OnOK takes the field as id
// minus IDC_TS_NO: 件名 gives 263 - 259 = 4.
const DlgItem kSearch[] = {
    {plat::CTL_STATIC, -1, "検索する文字列", 8, 8, 70, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_TS_TEXT, nullptr, 8, 20, 130, 13, kEdit},
    {plat::CTL_LISTBOX, IDC_TS_HISTORY, nullptr, 8, 38, 130, 68, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_BUTTON, -1, "検索項目", 146, 4, 70, 102, BS_GROUPBOX},
    {plat::CTL_BUTTON, 259, "Ｎｏ", 154, 18, 56, 12, kRadioFirst},
    {plat::CTL_BUTTON, 260, "取引先", 154, 35, 56, 12, kRadio},
    {plat::CTL_BUTTON, 261, "部署名", 154, 52, 56, 12, kRadio},
    {plat::CTL_BUTTON, 262, "工事名", 154, 69, 56, 12, kRadio},
    {plat::CTL_BUTTON, 263, "件名", 154, 86, 56, 12, kRadio},
    {plat::CTL_BUTTON, IDC_TS_FIND, "検索", 8, 114, 48, 15, kDefPush},
    {plat::CTL_BUTTON, IDC_TS_NEXT, "次へ", 62, 114, 48, 15, kPush},
    {plat::CTL_BUTTON, IDC_TS_BACK, "前へ", 116, 114, 48, 15, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "閉じる", 170, 114, 48, 15, kPush},
};

const DlgItem kSave[] = {
    FD_SET_DRIVE_ITEMS(-1, "保管先ﾄﾞﾗｲﾌﾞ", 5),
    {plat::CTL_BUTTON, -1, "保管する見積/請求書", 7, 54, 124, 28, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_V5FD_ALL, "全て", 14, 66, 40, 10, kRadioFirst},
    {plat::CTL_BUTTON, IDC_V5FD_CHOSEN, "選択", 60, 66, 40, 10, kRadio},
    FD_SET_INFO_ITEMS(-1, "保管情報", 100, kEdit, kEdit),
    {plat::CTL_BUTTON, IDC_V5FD_DELETE, "削除", 7, 114, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 162, 114, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 218, 114, 50, 15, kPush},
};

// WS_GROUP on the first year edit ends the radio group above it, so the arrow keys stay among the
// three conditions. Each spin starts where its edit ends, as 14 + 34 = 48 for the year. The check
// box needs BS_MULTILINE for the line break in its caption.
const DlgItem kRestore[] = {
    FD_SET_DRIVE_ITEMS(-1, "復元元ﾄﾞﾗｲﾌﾞ", 5),
    {plat::CTL_BUTTON, -1, "復元条件", 7, 54, 124, 62, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_V5FD_R_ALL, "全て", 14, 66, 34, 10, kRadioFirst},
    {plat::CTL_BUTTON, IDC_V5FD_R_CHOSEN, "選択", 52, 66, 34, 10, kRadio},
    {plat::CTL_BUTTON, IDC_V5FD_R_PERIOD, "期間", 90, 66, 34, 10, kRadio},
    {plat::CTL_EDIT, IDC_V5FD_FROM_Y, "", 14, 80, 34, 12, kEdit | ES_NUMBER | WS_GROUP},
    {plat::CTL_UPDOWN, IDC_V5FD_FROM_YS, nullptr, 48, 80, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_V5FD_FROM_M, "", 60, 80, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_V5FD_FROM_MS, nullptr, 84, 80, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_V5FD_FROM_D, "", 96, 80, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_V5FD_FROM_DS, nullptr, 120, 80, 9, 12, kSpin},
    {plat::CTL_STATIC, -1, "～", 14, 94, 12, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_V5FD_TO_Y, "", 14, 102, 34, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_V5FD_TO_YS, nullptr, 48, 102, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_V5FD_TO_M, "", 60, 102, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_V5FD_TO_MS, nullptr, 84, 102, 9, 12, kSpin},
    {plat::CTL_EDIT, IDC_V5FD_TO_D, "", 96, 102, 24, 12, kEdit | ES_NUMBER},
    {plat::CTL_UPDOWN, IDC_V5FD_TO_DS, nullptr, 120, 102, 9, 12, kSpin},
    FD_SET_INFO_ITEMS(-1, "復元情報", 112, kReadOnly, kReadOnly),
    {plat::CTL_BUTTON, IDC_V5FD_KEEPNO, "復元元のNo\nを使用", 144, 99, 100, 16, kCheck | BS_MULTILINE},
    {plat::CTL_BUTTON, IDC_V5FD_DELETE, "削除", 7, 122, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 162, 122, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 218, 122, 50, 15, kPush},
};

const DlgItem kSaveSel[] = {
    {plat::CTL_STATIC, -1, "     No        日付        取引先           工   事   名           件   名          金額",
     7, 6, 364, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_V5FD_LIST, nullptr, 7, 17, 364, 112, kSelList},
    {plat::CTL_BUTTON, IDC_V5FD_SELALL, "全て", 7, 136, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 265, 136, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 321, 136, 50, 15, kPush},
};

// The titles put 工事名 before 取引先, the reverse of 21002, and have no 件名. The texts of the rows must
// follow the same order.
const DlgItem kRestoreSel[] = {
    {plat::CTL_STATIC, -1, "   No       日付             工事名                   取引先                 金額", 7, 6,
     364, 10, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_V5FD_LIST, nullptr, 7, 17, 364, 112, kSelList},
    {plat::CTL_BUTTON, IDC_V5FD_SELALL, "全て", 7, 136, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 265, 136, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 321, 136, 50, 15, kPush},
};

// There is no 取消 button, but the title bar's close box still ends the dialog without a choice.
const DlgItem kKind[] = {
    {plat::CTL_BUTTON, IDC_V5FD_ESTIMATES, "見積書として", 14, 10, 70, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_V5FD_INVOICES, "請求書として", 14, 26, 70, 12, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 30, 46, 50, 15, kDefPush},
};

// Sizes are in dialog units and must hold the items: in 111 the 取消 button ends at 218 + 50 = 268
// of 275. CountOf takes the item counts from the tables, so an added control needs no change here.
const plat::DialogTemplate kDialogs[] = {
    {IDD_TANPSEARCH, "検索", kFace, 11, 226, 136, kModal, kSearch, plat::CountOf(kSearch)},
    {IDD_TANPFDSAVE, "FDへの保管", kFace, 11, 275, 135, kModal, kSave, plat::CountOf(kSave)},
    {IDD_TANPFDRESTORE, "FDからの復元", kFace, 11, 275, 143, kModal, kRestore, plat::CountOf(kRestore)},
    {IDD_TANPFDSAVESEL, "保管する見積/請求書の選択", kFace, 11, 378, 157, kModal, kSaveSel, plat::CountOf(kSaveSel)},
    {IDD_TANPFDRESTORESEL, "復元元の選択", kFace, 11, 378, 157, kModal, kRestoreSel, plat::CountOf(kRestoreSel)},
    {IDD_TANPRESTOREKIND, "復元", "ＭＳ Ｐゴシック", 9, 110, 68, kModal, kKind, plat::CountOf(kKind)},
};

}  // namespace

// Later calls return at the flag, so each constructor may call it freely. The set is static
// because its address is handed over and must outlive the call.
void RegisterTanpFdDialogs() {
  static plat::ResourceSet set;
  static bool done = false;
  if (done) return;
  done = true;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
