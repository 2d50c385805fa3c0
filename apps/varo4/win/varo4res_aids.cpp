// Dialog tables of the editing aids: item selection 131 and 11043, merge conditions 168
// and the jump 113.
#include "dlg_aidsmall.h"
#include "dlg_koumokusel.h"
#include "dlg_rowattr.h"
#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_LISTBOX;
using plat::CTL_STATIC;

// LBS_NOTIFY is what makes a list report selection changes and double clicks to its dialog.
// LBS_NOINTEGRALHEIGHT keeps the height given in the tables, so the controls placed below a list
// still line up.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// The auto style lets the box toggle its own check mark; the dialog only has to read the state.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Two columns of the same build, the right one 162 units further on: chosen items above (11001,
// 11002), the source list below (1003, 1004), and an arrow showing the way up. The trade radios
// 8105 to 8108 are one group because only the first has WS_GROUP. Buttons 1 and 2 have the
// standard OK and Cancel ids, so Enter stands for the move to material input and Esc for the one
// to all items. 1113 starts disabled and has to be enabled by code.
const plat::DlgItem kSelItems[] = {
    {CTL_BUTTON, 1011, "全項目", 7, 6, 40, 12, kCheck},
    {CTL_BUTTON, 8105, "電気", 60, 7, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 8106, "水道", 92, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 8107, "設備", 124, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 8108, "建築", 156, 7, 30, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 1113, "労務費無", 200, 7, 50, 10, kCheck | WS_DISABLED},
    {CTL_BUTTON, -1, "階層項目", 7, 22, 158, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11001, nullptr, 13, 33, 146, 64, kList},
    {CTL_STATIC, -1, "↑", 80, 99, 10, 8, SS_CENTER},
    {CTL_BUTTON, 1082, "階層項目ﾏｽﾀ", 13, 99, 60, 10, kCheck},
    {CTL_LISTBOX, 1003, nullptr, 13, 110, 146, 52, kList},
    {CTL_BUTTON, 4, "階層項目削除", 13, 165, 70, 13, kPush},
    {CTL_BUTTON, -1, "工事項目", 169, 22, 158, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11002, nullptr, 175, 33, 146, 64, kList},
    {CTL_STATIC, -1, "↑", 242, 99, 10, 8, SS_CENTER},
    {CTL_BUTTON, 1036, "工事項目ﾏｽﾀ", 175, 99, 60, 10, kCheck},
    {CTL_LISTBOX, 1004, nullptr, 175, 110, 146, 52, kList},
    {CTL_BUTTON, 5, "工事項目削除", 175, 165, 70, 13, kPush},
    {CTL_BUTTON, 2, "全項目へ", 7, 190, 70, 15, kPush},
    {CTL_BUTTON, 1, "材料入力へ", 132, 190, 70, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, ID_KOUMOKU_TO_LIST, "見積請求一覧へ", 257, 190, 70, 15, kPush},
};

// The narrow form with a single column. Ids do not carry over one to one: 11001 is the
// construction item list here, while in kSelItems that list is 11002 and 11001 belongs to the
// hierarchy items. Delete is button 3 instead of 4 or 5, and 1113 starts enabled.
const plat::DlgItem kSel2Items[] = {
    {CTL_BUTTON, 1011, "全項目", 7, 6, 40, 12, kCheck},
    {CTL_BUTTON, 1113, "労務費無", 60, 7, 50, 10, kCheck},
    {CTL_BUTTON, -1, "工事項目", 7, 22, 165, 160, BS_GROUPBOX},
    {CTL_LISTBOX, 11001, nullptr, 13, 33, 153, 64, kList},
    {CTL_STATIC, -1, "↑", 84, 99, 10, 8, SS_CENTER},
    {CTL_LISTBOX, 1003, nullptr, 13, 110, 153, 52, kList},
    {CTL_BUTTON, 3, "項目削除", 13, 165, 60, 13, kPush},
    {CTL_BUTTON, 2, "全項目へ", 7, 190, 52, 15, kPush},
    {CTL_BUTTON, 1, "材料入力へ", 63, 190, 52, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, ID_KOUMOKU_TO_LIST, "見積請求一覧へ", 119, 190, 53, 15, kPush},
};

// One check box per field to compare when materials are merged; as the note 1267 tells the user, a
// field left out takes the first material's value. The boxes stand 38 units apart (10, 48, 86,
// 124, 162). Ids count only within their dialog: 1036 is the unit price here but a master list
// switch in kSelItems.
const plat::DlgItem kMergeCondItems[] = {
    {CTL_BUTTON, 1124, "名称", 10, 8, 36, 10, kCheck},
    {CTL_BUTTON, 138, "規格", 48, 8, 36, 10, kCheck},
    {CTL_BUTTON, 139, "単位", 86, 8, 36, 10, kCheck},
    {CTL_BUTTON, 1036, "単価", 124, 8, 36, 10, kCheck},
    {CTL_BUTTON, 1037, "原単価", 162, 8, 40, 10, kCheck},
    {CTL_BUTTON, 1077, "歩掛1", 10, 22, 36, 10, kCheck},
    {CTL_BUTTON, 1078, "歩掛2", 48, 22, 36, 10, kCheck},
    {CTL_STATIC, 1267, "　考慮しない項目については、最初の材料の値をその値とします。", 10, 36, 212, 8, SS_LEFT},
    {CTL_BUTTON, 1, "了解", 118, 46, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 172, 46, 50, 13, kPush},
};

// Order matters. UDS_AUTOBUDDY ties the spin 1014 to the control just before it, so it must
// directly follow the edit 108. WS_GROUP on that edit closes the radio group opened by 120. The
// combo box height of 80 includes its dropped-down list, which is why it may overlap the buttons
// at 64.
const plat::DlgItem kJumpItems[] = {
    {CTL_BUTTON, 120, "行番号", 10, 10, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 121, "ﾍﾟｰｼﾞﾏｰｸ", 10, 28, 50, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 122, "最終行", 10, 46, 50, 10, BS_AUTORADIOBUTTON},
    {plat::CTL_EDIT, 108, nullptr, 66, 8, 40, 12, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {plat::CTL_UPDOWN, 1014, nullptr, 106, 8, 10, 12, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT},
    {plat::CTL_COMBOBOX, 1254, nullptr, 66, 26, 50, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {CTL_BUTTON, 1, "了解", 24, 64, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 82, 64, 50, 13, kPush},
};

// Opens a new radio group. The kRadio buttons that follow belong to it until the next control with
// WS_GROUP, and choosing one clears the others of that group only.
constexpr DWORD kRadio1 = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// ES_NUMBER accepts typed digits only, so neither a minus sign nor a decimal point can be typed.
constexpr DWORD kNum = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// UDS_SETBUDDYINT makes the spin write its position into the edit before it in the table; nothing
// may be put between the two.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT;

// Expands to three items: label, yes button a and no button b, all at height top. YESNO(0,
// "経費対象：", 117, 118, 58) gives yes 117 at x 75 and no 118 at x 112, both at y 58. The yes button
// opens its own group, so one question's answer does not clear another's.
#define YESNO(y, label, a, b, top) \
  {CTL_STATIC, -1, label, 10, top, 60, 10, SS_LEFT}, {CTL_BUTTON, a, "する", 75, top, 34, 10, kRadio1}, \
  {CTL_BUTTON, b, "しない", 112, top, 40, 10, kRadio}

// Ids do not follow the layout, so go by the pairs. In the rate block, edit 1000 has label 1020,
// 180 has 1021, 181 has 1018 and 182 has 1019. The digits box holds two independent groups: 1084
// to 1086 choose the decimal place, 1087 to 1089 the way of rounding. The edits carry WS_GROUP to
// end the radio group before them. Items with nullptr have no text of their own here.
const plat::DlgItem kZaiAttrItems[] = {
    {CTL_STATIC, 123, nullptr, 10, 6, 195, 10, SS_LEFT},
    YESNO(0, "ｼﾝﾎﾞﾙ表示：", 119, 120, 20),
    {CTL_BUTTON, 1079, "変更", 160, 19, 40, 12, kPush},
    {CTL_BUTTON, 1095, nullptr, 200, 34, 10, 10, kCheck},
    YESNO(0, "横ﾗｲﾝ計算：", 115, 116, 34),
    YESNO(0, "縦ﾗｲﾝ計算：", 121, 122, 46),
    YESNO(0, "経費対象：", 117, 118, 58),
    YESNO(0, "消費税対象：", 124, 125, 70),
    {CTL_BUTTON, 1096, nullptr, 200, 86, 10, 10, kCheck},
    {CTL_BUTTON, 1097, "原価", 10, 86, 34, 10, kRadio1},
    {CTL_BUTTON, 1098, "売価", 46, 86, 34, 10, kRadio},
    {CTL_STATIC, -1, "単価率", 86, 87, 28, 10, SS_LEFT},
    {plat::CTL_EDIT, 1099, nullptr, 116, 85, 36, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1100, nullptr, 152, 85, 10, 12, kSpin},
    {CTL_STATIC, -1, "％", 166, 87, 12, 10, SS_LEFT},
    {CTL_BUTTON, -1, "拾数設定", 6, 102, 190, 40, BS_GROUPBOX},
    {CTL_BUTTON, 1101, nullptr, 200, 112, 10, 10, kCheck},
    {CTL_BUTTON, 1084, "未処理", 12, 112, 50, 10, kRadio1},
    {CTL_BUTTON, 1085, "小数第1位", 64, 112, 56, 10, kRadio},
    {CTL_BUTTON, 1086, "小数第2位", 124, 112, 56, 10, kRadio},
    {CTL_BUTTON, 1087, "四捨五入", 12, 126, 50, 10, kRadio1},
    {CTL_BUTTON, 1088, "切り上げ", 64, 126, 50, 10, kRadio},
    {CTL_BUTTON, 1089, "切り捨て", 124, 126, 50, 10, kRadio},
    {CTL_BUTTON, 1103, "補給率", 10, 148, 44, 10, kCheck},
    {plat::CTL_EDIT, 183, nullptr, 60, 146, 36, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1022, nullptr, 96, 146, 10, 12, kSpin},
    {CTL_STATIC, -1, "％", 110, 148, 12, 10, SS_LEFT},
    {CTL_BUTTON, -1, "同上設定率", 6, 162, 190, 44, BS_GROUPBOX},
    {CTL_BUTTON, 1102, nullptr, 200, 172, 10, 10, kCheck},
    {CTL_STATIC, 1020, nullptr, 12, 174, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, 1000, nullptr, 54, 172, 30, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1014, nullptr, 84, 172, 10, 12, kSpin},
    {CTL_STATIC, 1021, nullptr, 100, 174, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, 180, nullptr, 142, 172, 30, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1015, nullptr, 172, 172, 10, 12, kSpin},
    {CTL_STATIC, 1018, nullptr, 12, 190, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, 181, nullptr, 54, 188, 30, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1016, nullptr, 84, 188, 10, 12, kSpin},
    {CTL_STATIC, 1019, nullptr, 100, 190, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, 182, nullptr, 142, 188, 30, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1017, nullptr, 172, 188, 10, 12, kSpin},
    {CTL_BUTTON, 1094, "ｺﾒﾝﾄにする。", 10, 212, 80, 10, kCheck},
    {CTL_BUTTON, 1307, "全ての材料に適用", 100, 212, 90, 10, kCheck},
    {CTL_BUTTON, 1, "了解", 50, 228, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 110, 228, 50, 13, kPush},
};

// A cut-down kZaiAttrItems in which shared controls keep their ids. The expense question 117/118,
// the digits box, the supply rate 1103, the rate block, the unlabelled check boxes and the
// apply-to-all box 1307 are absent, so code serving both dialogs has to allow for missing
// controls.
const plat::DlgItem kZaiAttrTanpItems[] = {
    {CTL_STATIC, 123, nullptr, 10, 6, 140, 10, SS_LEFT},
    YESNO(0, "ｼﾝﾎﾞﾙ表示：", 119, 120, 20),
    {CTL_BUTTON, 1079, "変更", 112, 32, 40, 12, kPush},
    YESNO(0, "横ﾗｲﾝ計算：", 115, 116, 46),
    YESNO(0, "縦ﾗｲﾝ計算：", 121, 122, 58),
    YESNO(0, "消費税対象：", 124, 125, 70),
    {CTL_BUTTON, 1097, "原価", 10, 86, 34, 10, kRadio1},
    {CTL_BUTTON, 1098, "売価", 46, 86, 34, 10, kRadio},
    {plat::CTL_EDIT, 1099, nullptr, 84, 85, 36, 12, kNum | WS_GROUP},
    {plat::CTL_UPDOWN, 1100, nullptr, 120, 85, 10, 12, kSpin},
    {CTL_STATIC, -1, "％", 134, 87, 12, 10, SS_LEFT},
    {CTL_BUTTON, 1094, "ｺﾒﾝﾄにする。", 10, 100, 80, 10, kCheck},
    {CTL_BUTTON, 1, "了解", 26, 112, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 82, 112, 50, 13, kPush},
};
#undef YESNO

// Seven items shared by the two expense dialogs, down to y 46; whatever follows must start below
// that. The radio ids run in step with the powers of ten: 8107 - 8105 = 2 is the hundreds button,
// 8109 - 8105 = 4 the ten thousands. Inserting an id between them would break that relation.
#define HASUU \
  {CTL_BUTTON, -1, "端数", 6, 4, 150, 26, BS_GROUPBOX}, {CTL_BUTTON, 8105, "無", 12, 15, 26, 10, kRadio1}, \
  {CTL_BUTTON, 8106, "十", 40, 15, 26, 10, kRadio}, {CTL_BUTTON, 8107, "百", 68, 15, 26, 10, kRadio}, \
  {CTL_BUTTON, 8108, "千", 96, 15, 26, 10, kRadio}, {CTL_BUTTON, 8109, "万", 124, 15, 26, 10, kRadio}, \
  {CTL_BUTTON, 1035, "消費税の対象にする。", 10, 36, 120, 10, kCheck}

const plat::DlgItem kKeihiAttrItems[] = {
    HASUU,
    {CTL_BUTTON, 1, "了解", 26, 52, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 86, 52, 50, 13, kPush},
};

// Two buttons read 取消: 153 belongs to the target lists inside the frame, while 2 is the dialog's
// own Cancel. LBS_USETABSTOPS expands tab characters in the item texts, so both lists can show
// columns.
const plat::DlgItem kKeihiTargetItems[] = {
    HASUU,
    {CTL_BUTTON, -1, "経費対象項目", 6, 50, 250, 150, BS_GROUPBOX},
    {CTL_BUTTON, 155, "全て", 12, 60, 40, 10, kCheck},
    {CTL_LISTBOX, 1005, nullptr, 12, 72, 238, 50, kList | LBS_USETABSTOPS},
    {CTL_STATIC, -1, "↑", 126, 124, 10, 8, SS_CENTER},
    {CTL_BUTTON, 153, "取消", 200, 122, 50, 12, kPush},
    {CTL_LISTBOX, 1007, nullptr, 12, 136, 238, 58, kList | LBS_USETABSTOPS},
    {CTL_BUTTON, 1, "了解", 70, 206, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 140, 206, 50, 13, kPush},
};
#undef HASUU

// 8105 and 8106 mean yes and no here, but no rounding and tens in HASUU; code shared between the
// row attribute dialogs must not mix them up.
const plat::DlgItem kTaxAttrItems[] = {
    {CTL_BUTTON, -1, "消費税対象", 6, 4, 110, 26, BS_GROUPBOX},
    {CTL_BUTTON, 8105, "する", 14, 15, 40, 10, kRadio1},
    {CTL_BUTTON, 8106, "しない", 60, 15, 44, 10, kRadio},
    {CTL_BUTTON, 1, "了解", 6, 36, 50, 13, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "取消", 66, 36, 50, 13, kPush},
};

// Four lists side by side with equal top and height, so equal row numbers line up while the lists
// are scrolled alike. 1014 to 1017 are lists and texts here, not spins as in kZaiAttrItems.
const plat::DlgItem kDebugItems[] = {
    {CTL_STATIC, -1, "loc1", 6, 4, 40, 8, SS_LEFT},
    {CTL_LISTBOX, 1013, nullptr, 6, 14, 40, 150, kList},
    {CTL_STATIC, -1, "loc2", 50, 4, 40, 8, SS_LEFT},
    {CTL_LISTBOX, 1015, nullptr, 50, 14, 40, 150, kList},
    {CTL_STATIC, -1, "dt1", 94, 4, 70, 8, SS_LEFT},
    {CTL_LISTBOX, 1005, nullptr, 94, 14, 70, 150, kList},
    {CTL_STATIC, -1, "dt2", 168, 4, 80, 8, SS_LEFT},
    {CTL_LISTBOX, 1014, nullptr, 168, 14, 80, 150, kList},
    {CTL_STATIC, 1016, nullptr, 6, 172, 100, 8, SS_LEFT},
    {CTL_STATIC, 1017, nullptr, 110, 172, 40, 8, SS_LEFT},
    {CTL_BUTTON, 1, "OK", 198, 172, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Each height has to hold its lowest row: in the merge dialog the buttons end at 46 + 13 = 59 of
// 63, in the jump dialog at 64 + 13 = 77 of 83. Adding a row of controls means raising the height
// here as well. The debug dialog alone is created with WS_VISIBLE.
const plat::DialogTemplate kDialogs[] = {
    {IDD_KOUMOKUDEBUG, "項目DEBUG", "ＭＳ Ｐゴシック", 9, 254, 193, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
     kDebugItems, plat::CountOf(kDebugItems)},
    {IDD_ZAIATTR, "行属性", "ＭＳ ゴシック", 11, 215, 246, kDialog, kZaiAttrItems, plat::CountOf(kZaiAttrItems)},
    {IDD_ZAIATTR_TANP, "行属性", "ＭＳ ゴシック", 11, 156, 129, kDialog, kZaiAttrTanpItems, plat::CountOf(kZaiAttrTanpItems)},
    {IDD_KEIHIATTR, "行属性", "ＭＳ ゴシック", 11, 162, 70, kDialog, kKeihiAttrItems, plat::CountOf(kKeihiAttrItems)},
    {IDD_KEIHITARGET, "行属性", "ＭＳ ゴシック", 11, 262, 226, kDialog, kKeihiTargetItems, plat::CountOf(kKeihiTargetItems)},
    {IDD_TAXATTR, "行属性", "ＭＳ ゴシック", 11, 122, 56, kDialog, kTaxAttrItems, plat::CountOf(kTaxAttrItems)},
    {IDD_ZAIMERGECOND, "材料重複条件", "ＭＳ Ｐゴシック", 11, 229, 63, kDialog, kMergeCondItems, plat::CountOf(kMergeCondItems)},
    {IDD_JUMP, "飛び先指定", "ＭＳ ゴシック", 11, 156, 83, kDialog, kJumpItems, plat::CountOf(kJumpItems)},
    {IDD_KOUMOKUSEL, "編集項目選択", "ＭＳ Ｐゴシック", 11, 334, 212, kDialog, kSelItems, plat::CountOf(kSelItems)},
    {IDD_KOUMOKUSEL2, "編集項目選択", "ＭＳ Ｐゴシック", 11, 179, 213, kDialog, kSel2Items, plat::CountOf(kSel2Items)},
};
}  // namespace

// Keeps no flag against repeated calls; RegisterVaro4Resources calls it within its own one-time
// part.
void RegisterVaro4AidsResources() {
  RegisterDialogTable(kDialogs);
}
