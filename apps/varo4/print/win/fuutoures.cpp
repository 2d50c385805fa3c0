// Templates and pictures of the envelope, postcard and address-label dialogs.
#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {

using plat::DlgItem;

// Used by every entry of kDialogs. DS_SETFONT goes with the typeface and size each entry carries,
// and DS_CENTER places the window, since the entries give a width and height but no position.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// ES_AUTOHSCROLL lets a text longer than the visible box be typed; without it input would stop at
// the right edge.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Has the same bits as kEdit and serves the cm and mm edits of kPosItems. There is no ES_NUMBER,
// so checking that the text is a number belongs to the code that reads it.
const DWORD kNumEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// The auto style toggles the box by itself on a click, so a handler only has to read the new
// state.
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// An auto radio clears the other radios of its group when clicked. A group runs from one control
// with WS_GROUP to the next, which is why the first radio of each set in the tables adds that
// flag.
const DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// BS_PUSHLIKE makes the radio look like a button that stays pressed while selected, and BS_BITMAP
// makes it show a picture instead of text. That is why these items in kPosItems have no caption.
const DWORD kBmpRadio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;
// A mere frame with a caption: it has no WS_TABSTOP, and it does not form a radio group; only
// WS_GROUP does that.
const DWORD kGroupBox = BS_GROUPBOX;
// LBS_NOTIFY makes the list report selection changes and double clicks to the dialog; without it
// OnCommand would not hear of them.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// The user can pick an entry but not type one. For such a combo the height in the tables, 100,
// covers the opened list and not just the closed field.
const DWORD kComboList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// UDS_AUTOBUDDY attaches the spin to the control created just before it, so in kPosItems each spin
// must stay directly behind its edit. Without UDS_SETBUDDYINT the spin does not write its position
// into the edit by itself.
const DWORD kSpin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;

// ---- 3424 -----------------------------------------------------------------------------------
const DlgItem kNoticeItems[] = {
    {plat::CTL_STATIC, -1,
     "封筒の印刷位置はプリンタによって異なります。\n"
     "初めて印刷するときは、普通紙に試し印刷をして\n"
     "「印字位置」で位置を合わせてから封筒に印刷して下さい。",
     10, 10, 240, 36, SS_LEFT},
    {plat::CTL_BUTTON, IDC_FN_NOMORE, "次回から表示しない。", 10, 54, 120, 11, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 200, 52, 50, 15, kDefPush},
};

// ---- 10006 ----------------------------------------------------------------------------------
#define KIND(n, y) {plat::CTL_BUTTON, IDC_FS_KIND1 + (n) - 1, nullptr, 14, y, 200, 10, kRadio}
// KIND(n, y) gives kind n the id IDC_FS_KIND1 + n - 1, so kind 14 is 3013. Kind 1 is written out
// because it alone needs WS_GROUP. The second frame carries no WS_GROUP, so all fourteen kinds are
// one group, and picking kind 6 clears kind 3; the group ends at IDC_FS_OMOTE. Ids are unique only
// within a dialog: 185 is a push button here and the postal-code edit in ATENA_EDITS.
const DlgItem kShubetuItems[] = {
    {plat::CTL_BUTTON, -1, "長形", 6, 4, 214, 68, kGroupBox},
    {plat::CTL_BUTTON, IDC_FS_KIND1, nullptr, 14, 14, 200, 10, kRadio | WS_GROUP},
    KIND(2, 25), KIND(3, 36), KIND(4, 47), KIND(5, 58),
    {plat::CTL_BUTTON, -1, "角形", 6, 76, 214, 112, kGroupBox},
    KIND(6, 86), KIND(7, 97), KIND(8, 108), KIND(9, 119), KIND(10, 130), KIND(11, 141),
    KIND(12, 152), KIND(13, 163), KIND(14, 174),
    {plat::CTL_BUTTON, -1, "面", 226, 4, 110, 26, kGroupBox},
    {plat::CTL_BUTTON, IDC_FS_OMOTE, "表", 234, 15, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FS_URA, "裏", 280, 15, 40, 10, kRadio},
    {plat::CTL_BUTTON, -1, "在中", 226, 34, 110, 50, kGroupBox},
    {plat::CTL_BUTTON, IDC_FS_ZAICHUU, "在中", 234, 45, 40, 10, kCheck | WS_GROUP},
    {plat::CTL_COMBOBOX, IDC_FS_ZCHOICE, nullptr, 276, 44, 56, 100, kComboList},
    {plat::CTL_EDIT, IDC_FS_ZTEXT, nullptr, 234, 62, 98, 13, kEdit},
    {plat::CTL_BUTTON, IDC_FS_DEVICE, "ﾃﾞﾊﾞｲｽ依存で印刷", 226, 90, 110, 10, kCheck},
    {plat::CTL_LISTBOX, IDC_FS_PAPERS, nullptr, 226, 104, 110, 84, kList},
    {plat::CTL_BUTTON, IDC_FS_ADDRESS, "住所", 6, 194, 50, 15, kPush},
    {plat::CTL_BUTTON, IDC_FS_POSITION, "印字位置", 62, 194, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 230, 194, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 286, 194, 50, 15, kPush},
};
#undef KIND

// ---- 10007, 159, 157: the addressee edits ---------------------------------------------------
#define ATENA_EDITS(X, Y)                                                             \
  {plat::CTL_STATIC, 1267, "〒", X, Y + 2, 40, 10, SS_LEFT},                          \
  {plat::CTL_EDIT, IDC_AT_POST, nullptr, X + 44, Y, 60, 13, kEdit},                    \
  {plat::CTL_BUTTON, IDC_AT_LOOKUP, "郵便番号参照", X + 110, Y - 1, 70, 15, kPush},    \
  {plat::CTL_STATIC, 1267, "都道府県", X, Y + 18, 40, 10, SS_LEFT},                   \
  {plat::CTL_EDIT, IDC_AT_KEN, nullptr, X + 44, Y + 16, 80, 13, kEdit},                \
  {plat::CTL_STATIC, 1267, "市町村名", X, Y + 34, 40, 10, SS_LEFT},                   \
  {plat::CTL_EDIT, IDC_AT_CITY, nullptr, X + 44, Y + 32, 180, 13, kEdit},              \
  {plat::CTL_STATIC, 1267, "町 域", X, Y + 50, 40, 10, SS_LEFT},                      \
  {plat::CTL_EDIT, IDC_AT_TOWN, nullptr, X + 44, Y + 48, 180, 13, kEdit},              \
  {plat::CTL_STATIC, 1267, "番地", X, Y + 66, 40, 10, SS_LEFT},                       \
  {plat::CTL_EDIT, IDC_AT_BANCHI, nullptr, X + 44, Y + 64, 180, 13, kEdit},            \
  {plat::CTL_STATIC, 1267, "ｱﾊﾟｰﾄ", X, Y + 82, 40, 10, SS_LEFT},                      \
  {plat::CTL_EDIT, IDC_AT_APART, nullptr, X + 44, Y + 80, 180, 13, kEdit},             \
  {plat::CTL_STATIC, 1267, "取引先", X, Y + 98, 40, 10, SS_LEFT},                     \
  {plat::CTL_EDIT, IDC_AT_TORIHIKI, nullptr, X + 44, Y + 96, 180, 13, kEdit},          \
  {plat::CTL_STATIC, 1267, "部署", X, Y + 114, 40, 10, SS_LEFT},                      \
  {plat::CTL_EDIT, IDC_AT_BUSHO, nullptr, X + 44, Y + 112, 180, 13, kEdit},            \
  {plat::CTL_STATIC, 1267, "TEL", X, Y + 130, 40, 10, SS_LEFT},                       \
  {plat::CTL_EDIT, IDC_AT_TEL, nullptr, X + 44, Y + 128, 80, 13, kEdit},               \
  {plat::CTL_STATIC, 1267, "FAX", X + 130, Y + 130, 20, 10, SS_LEFT},                 \
  {plat::CTL_EDIT, IDC_AT_FAX, nullptr, X + 150, Y + 128, 74, 13, kEdit}

// The macro adds 21 items: ten captions, ten edits and the lookup button. With X and Y at 8 the
// last edit starts at x 158, y 136 and ends at 232 by 149, which fits the width of 240 and leaves
// the buttons at y 154 free. A taller macro would need these buttons, and the stamp frame of the
// label dialogs, moved down.
const DlgItem kAtesakiItems[] = {
    ATENA_EDITS(8, 8),
    {plat::CTL_BUTTON, IDOK, "了解", 126, 154, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 182, 154, 50, 15, kPush},
};

// Plain check boxes rather than radios, since several label positions can be chosen for one print.
#define SEAL_BOX(id, text, x, y) {plat::CTL_BUTTON, id, text, x, y, 50, 10, kCheck}
// The combo and the edit reuse the ids of dialog 10006, so ShowZaichuu and ReadZaichuu need only
// the id of the on/off box as a parameter. That box differs: 1035, its id in 10006, is already the
// first label box here, so the stamp uses 1038.
#define SEAL_STAMP(Y)                                                              \
  {plat::CTL_BUTTON, -1, "在中", 8, Y, 224, 30, kGroupBox},                         \
  {plat::CTL_BUTTON, IDC_AS_ZAICHUU, "在中", 16, Y + 13, 36, 10, kCheck},           \
  {plat::CTL_COMBOBOX, IDC_FS_ZCHOICE, nullptr, 56, Y + 12, 70, 100, kComboList},   \
  {plat::CTL_EDIT, IDC_FS_ZTEXT, nullptr, 132, Y + 11, 94, 13, kEdit}

// The caption digits are column and row, with rows 13 units apart from y 16: 印刷23 is in the right
// column at 16 + 2 * 13 = 42. The ids must agree with kSeal14Boxes, which lists them in this same
// order, left column first.
const DlgItem kSeal14Items[] = {
    ATENA_EDITS(8, 8),
    SEAL_STAMP(150),
    {plat::CTL_BUTTON, -1, "印刷位置", 240, 4, 130, 112, kGroupBox},
    SEAL_BOX(1035, "印刷11", 248, 16), SEAL_BOX(155, "印刷12", 248, 29), SEAL_BOX(156, "印刷13", 248, 42),
    SEAL_BOX(157, "印刷14", 248, 55), SEAL_BOX(158, "印刷15", 248, 68), SEAL_BOX(1040, "印刷16", 248, 81),
    SEAL_BOX(1041, "印刷17", 248, 94),
    SEAL_BOX(1042, "印刷21", 310, 16), SEAL_BOX(1043, "印刷22", 310, 29), SEAL_BOX(1044, "印刷23", 310, 42),
    SEAL_BOX(1045, "印刷24", 310, 55), SEAL_BOX(1046, "印刷25", 310, 68), SEAL_BOX(1047, "印刷26", 310, 81),
    SEAL_BOX(1048, "印刷27", 310, 94),
    {plat::CTL_BUTTON, IDC_AS_LEFTALL, "左全て", 248, 122, 56, 15, kPush},
    {plat::CTL_BUTTON, IDC_AS_RIGHTALL, "右全て", 310, 122, 56, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "設定", 262, 166, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 318, 166, 50, 15, kPush},
};

// Six rows a column, so 1041 and 1048 are left out and the frame is 13 units lower in height. The
// remaining ids keep the captions they have in the 14-label table, but their index shifts: 1042 is
// entry 7 of kSeal14Boxes and entry 6 of kSeal12Boxes.
const DlgItem kSeal12Items[] = {
    ATENA_EDITS(8, 8),
    SEAL_STAMP(150),
    {plat::CTL_BUTTON, -1, "印刷位置", 240, 4, 130, 99, kGroupBox},
    SEAL_BOX(1035, "印刷11", 248, 16), SEAL_BOX(155, "印刷12", 248, 29), SEAL_BOX(156, "印刷13", 248, 42),
    SEAL_BOX(157, "印刷14", 248, 55), SEAL_BOX(158, "印刷15", 248, 68), SEAL_BOX(1040, "印刷16", 248, 81),
    SEAL_BOX(1042, "印刷21", 310, 16), SEAL_BOX(1043, "印刷22", 310, 29), SEAL_BOX(1044, "印刷23", 310, 42),
    SEAL_BOX(1045, "印刷24", 310, 55), SEAL_BOX(1046, "印刷25", 310, 68), SEAL_BOX(1047, "印刷26", 310, 81),
    {plat::CTL_BUTTON, IDC_AS_LEFTALL, "左全て", 248, 110, 56, 15, kPush},
    {plat::CTL_BUTTON, IDC_AS_RIGHTALL, "右全て", 310, 110, 56, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "設定", 262, 166, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 318, 166, 50, 15, kPush},
};
#undef SEAL_BOX
#undef SEAL_STAMP
#undef ATENA_EDITS

// ---- 10008 ----------------------------------------------------------------------------------
const DlgItem kPosItems[] = {
    {plat::CTL_BUTTON, -1, "印字位置", 6, 4, 216, 46, kGroupBox},
    {plat::CTL_BUTTON, IDC_FP_POS1, nullptr, 14, 14, 46, 32, kBmpRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FP_POS2, nullptr, 64, 14, 46, 32, kBmpRadio},
    {plat::CTL_BUTTON, IDC_FP_POS3, nullptr, 114, 14, 46, 32, kBmpRadio},
    {plat::CTL_BUTTON, IDC_FP_POS4, nullptr, 164, 14, 46, 32, kBmpRadio},
    {plat::CTL_BUTTON, -1, "挿入位置", 6, 54, 216, 46, kGroupBox},
    {plat::CTL_BUTTON, IDC_FP_INS1, nullptr, 14, 64, 46, 32, kBmpRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FP_INS2, nullptr, 64, 64, 46, 32, kBmpRadio},
    {plat::CTL_BUTTON, IDC_FP_INS3, nullptr, 114, 64, 46, 32, kBmpRadio},
    {plat::CTL_BUTTON, IDC_FP_ALL, "全ての縦印刷をこの設定にする", 6, 104, 216, 15, kPush},
    {plat::CTL_BUTTON, -1, "位置調整", 6, 124, 220, 58, kGroupBox},
    {plat::CTL_BUTTON, IDC_FP_MANUAL, "ﾏﾆｭｱﾙ", 14, 135, 50, 10, kCheck},
    {plat::CTL_STATIC, -1, "横", 30, 150, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FP_XCM, nullptr, 30, 162, 28, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_FP_XCM_SPIN, nullptr, 58, 162, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "cm", 70, 164, 12, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FP_XMM, nullptr, 84, 162, 20, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_FP_XMM_SPIN, nullptr, 104, 162, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "mm", 116, 164, 12, 10, SS_LEFT},
    {plat::CTL_STATIC, -1, "縦", 132, 150, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FP_YCM, nullptr, 132, 162, 28, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_FP_YCM_SPIN, nullptr, 160, 162, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "cm", 172, 164, 12, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FP_YMM, nullptr, 186, 162, 20, 13, kNumEdit},
    {plat::CTL_UPDOWN, IDC_FP_YMM_SPIN, nullptr, 206, 162, 10, 13, kSpin},
    {plat::CTL_STATIC, -1, "mm", 216, 164, 12, 10, SS_LEFT},
    {plat::CTL_BUTTON, -1, "印刷用紙", 230, 4, 80, 60, kGroupBox},
    {plat::CTL_BUTTON, IDC_FP_A4, "A4", 238, 16, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_FP_B4, "B4", 238, 30, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_FP_A3, "A3", 238, 44, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_FP_INSERT, "ｵﾘｴﾝﾃｰｼｮﾝﾓｰﾄﾞ", 230, 72, 80, 10, kCheck},
    {plat::CTL_BUTTON, IDOK, "了解", 258, 148, 50, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 258, 167, 50, 15, kPush},
};

// ---- 180 ------------------------------------------------------------------------------------
const DlgItem kHagakiItems[] = {
    {plat::CTL_BUTTON, -1, "印刷面", 6, 4, 120, 30, kGroupBox},
    {plat::CTL_BUTTON, IDC_HG_OMOTE, "表", 16, 16, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_HG_URA, "裏", 70, 16, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 6, 40, 56, 15, kDefPush},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 70, 40, 56, 15, kPush},
};

// Each entry pairs an id with its item table, and CountOf takes the length from the array, so a
// control added to a table needs no count changed here. Width and height are not derived: a
// control placed beyond them would be cut off.
const plat::DialogTemplate kDialogs[] = {
    {IDD_FUUTOUNOTICE, "封筒印刷について", "ＭＳ Ｐゴシック", 9, 260, 74, kModal, kNoticeItems,
     plat::CountOf(kNoticeItems)},
    {IDD_FUUTOUSHUBETU, "封筒種別", "ＭＳ Ｐゴシック", 9, 342, 214, kModal, kShubetuItems,
     plat::CountOf(kShubetuItems)},
    {IDD_ATESAKI, "宛先", "ＭＳ Ｐゴシック", 9, 240, 176, kModal, kAtesakiItems, plat::CountOf(kAtesakiItems)},
    {IDD_FUUTOUPOS, "印字位置設定", "ＭＳ Ｐゴシック", 9, 314, 188, kModal, kPosItems, plat::CountOf(kPosItems)},
    {IDD_HAGAKI, "はがき", "ＭＳ Ｐゴシック", 9, 132, 60, kModal, kHagakiItems, plat::CountOf(kHagakiItems)},
    {IDD_ADRESSSEAL, "住所シール印刷", "ＭＳ Ｐゴシック", 9, 376, 188, kModal, kSeal14Items,
     plat::CountOf(kSeal14Items)},
    {IDD_ADRESSSEAL12, "住所シール印刷", "ＭＳ Ｐゴシック", 9, 376, 188, kModal, kSeal12Items,
     plat::CountOf(kSeal12Items)},
};

#include "fuutoubitmaps.inc"

}  // namespace

// Does its work on the first call and returns at once on later ones, so several dialog
// constructors can call it without registering the set twice.
void RegisterFuutouResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed to RegisterResources; a local object would be gone when
  // this function returns.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  // This table comes from fuutoubitmaps.inc, which is included inside the unnamed namespace and
  // therefore stays private to this source.
  set.bitmaps = kFuutouBitmaps;
  set.bitmapCount = plat::CountOf(kFuutouBitmaps);
  plat::RegisterResources(&set);
}
