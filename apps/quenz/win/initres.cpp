// The templates of the sheet 動作環境 (its ten pages) and of the dialogs 158 住所ｼｰﾙ属性 and
// 131 用紙サイズ. Ids and texts are the program's; positions in dialog units are ours.
#include "initsheet.h"
#include "plat/controls.h"
#include "plat/resources.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_COMBOBOX;
using plat::CTL_EDIT;
using plat::CTL_LISTBOX;
using plat::CTL_STATIC;
using plat::CTL_UPDOWN;
// Frame of the two stand-alone dialogs at the end of kInitDialogs. WS_POPUP makes them top-level
// windows, where the pages need WS_CHILD.
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// A page has to be a child window, because the property sheet hosts it inside its own frame.
// Giving a page kDlg instead would make it float as a window of its own.
constexpr DWORD kPage = WS_CHILD | WS_CAPTION;
// Checking an automatic radio button clears the others of its group. A group starts at a control
// with WS_GROUP and runs in array order up to the next control with WS_GROUP, so the first radio
// of each choice adds that flag. Moving an item or dropping the flag merges or splits choices
// without any compile error.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_NOTIFY is what makes a list report selection changes and double clicks to its page.
// LBS_NOINTEGRALHEIGHT keeps the height given in the template instead of shrinking it to whole
// text lines.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;
// There is no UDS_AUTOBUDDY here, so the template alone does not tie the arrows to the edit beside
// them; UDS_SETBUDDYINT and UDS_ALIGNRIGHT act only once a buddy has been set. UDS_NOTHOUSANDS is
// absent too, so a value of 1000 is written with a thousands separator.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// A drop-down list lets the user pick an entry but not type one. The height given to such a combo
// box in the arrays below includes the dropped list, which is why it is 100 or 120 units and not
// 13.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Ids are unique within one array only: 1026 is a list box here, a radio button in k109 and also
// the template id IDD_INIT_NORISIRO. The value -1 marks captions and frames; several items share
// it, so none of them can be looked up by id.
const plat::DlgItem k102[] = {
    {CTL_BUTTON, -1, "CD-ROM", 8, 6, 130, 150, kGroup},
    {CTL_STATIC, -1, "CD-ROM：", 16, 22, 40, 10, SS_LEFT},
    {CTL_EDIT, 1006, nullptr, 60, 20, 70, 13, kEdit},
    {CTL_LISTBOX, 1026, nullptr, 16, 38, 114, 110, kList},
    {CTL_BUTTON, -1, "ﾌﾛｯﾋﾟｰ", 146, 6, 130, 150, kGroup},
    {CTL_STATIC, -1, "ﾌﾛｯﾋﾟ：", 154, 22, 40, 10, SS_LEFT},
    {CTL_EDIT, 1007, nullptr, 198, 20, 70, 13, kEdit},
    {CTL_LISTBOX, 2902, nullptr, 154, 38, 114, 110, kList},
};

// Several ids here mean something else on other pages: 1170 and 1172 are also check boxes in k107
// with different texts, and 297 is a radio button there. Code that handles an id must therefore
// belong to the page. Edit 1212 is the one that CInitPage2::ImeOnEdit names, so a new id for it
// has to be changed there as well.
const plat::DlgItem k103[] = {
    {CTL_BUTTON, -1, "動作環境", 6, 4, 150, 112, kGroup},
    {CTL_STATIC, -1, "ﾄﾞﾗｲﾌﾞ", 12, 18, 30, 10, SS_LEFT},
    {CTL_EDIT, 2901, nullptr, 44, 16, 40, 13, kEdit},
    {CTL_LISTBOX, 254, nullptr, 88, 16, 62, 60, kList},
    {CTL_STATIC, -1, "動作ﾊﾟｽ", 12, 84, 30, 10, SS_LEFT},
    {CTL_EDIT, 297, nullptr, 44, 82, 106, 13, kEdit},
    {CTL_STATIC, -1, "元号", 12, 100, 30, 10, SS_LEFT},
    {CTL_EDIT, 1212, nullptr, 44, 98, 60, 13, kEdit},
    {CTL_BUTTON, -1, "定期ﾊﾞｯｸｱｯﾌﾟ", 6, 120, 150, 80, kGroup},
    {CTL_STATIC, -1, "ﾄﾞﾗｲﾌﾞ", 12, 134, 30, 10, SS_LEFT},
    {CTL_COMBOBOX, 1181, nullptr, 44, 132, 60, 100, kCombo},
    {CTL_STATIC, -1, "年度", 12, 150, 30, 10, SS_LEFT},
    {CTL_COMBOBOX, 1182, nullptr, 44, 148, 60, 120, kCombo},
    {CTL_STATIC, -1, "期間", 12, 166, 30, 10, SS_LEFT},
    {CTL_EDIT, 1080, nullptr, 44, 164, 40, 13, kEdit | ES_NUMBER},
    {CTL_UPDOWN, 1081, nullptr, 84, 164, 10, 13, kSpin},
    {CTL_BUTTON, 1183, "材料ﾏｽﾀ", 106, 134, 48, 10, kCheck},
    {CTL_BUTTON, 1172, "動作ﾊﾟｽへ保存", 12, 184, 90, 10, kCheck},
    {CTL_BUTTON, 1167, "ﾊﾟｽﾜｰﾄﾞの問い合わせ", 164, 8, 130, 10, kCheck},
    {CTL_BUTTON, 1168, "電源断の問い合わせ", 164, 22, 130, 10, kCheck},
    {CTL_BUTTON, 1169, "音声無し", 164, 36, 130, 10, kCheck},
    {CTL_BUTTON, 1061, "形式編集無", 164, 50, 130, 10, kCheck},
    {CTL_BUTTON, 1062, "(ﾒﾓ欄)", 164, 64, 130, 10, kCheck},
    {CTL_BUTTON, 1063, "擬似ｶｰｿﾙ", 164, 78, 130, 10, kCheck},
    {CTL_BUTTON, 1064, "ｼｽﾃﾑﾒﾆｭｰ有", 164, 92, 130, 10, kCheck},
    {CTL_BUTTON, 1170, "初期労務費無し", 164, 106, 130, 10, kCheck},
    {CTL_BUTTON, 1171, "見積/請求書の複写/移動時確認", 164, 120, 136, 10, kCheck},
    {CTL_BUTTON, 1065, "初期補給率無し", 164, 134, 130, 10, kCheck},
    {CTL_BUTTON, 1066, "図面数非表示", 164, 148, 130, 10, kCheck},
    {CTL_BUTTON, 1067, "入金表示", 164, 162, 130, 10, kCheck},
    {CTL_BUTTON, 1068, "初期控え無し", 164, 176, 130, 10, kCheck},
};

// The array holds four separate radio choices, each opened by WS_GROUP: rounding 1190 to 1192,
// estimate tax 291, 293 and 294, invoice tax 295 to 297, and the minus mark 1185 to 1189. Without
// the flag on 295, choosing a setting for the invoice would clear the one for the estimate. Ids
// 283 and 1195 are repeated in CInitPage5::ImeOnEdit. The arrows 1002 start at 166 + 36 = 202, the
// right edge of the rate edit.
const plat::DlgItem k107[] = {
    {CTL_STATIC, -1, "消費税名", 8, 10, 40, 10, SS_LEFT},
    {CTL_EDIT, 283, nullptr, 52, 8, 70, 13, kEdit},
    {CTL_STATIC, -1, "税  率", 134, 10, 30, 10, SS_LEFT},
    {CTL_EDIT, 282, nullptr, 166, 8, 36, 13, kEdit},
    {CTL_UPDOWN, 1002, nullptr, 202, 8, 10, 13, kSpin},
    {CTL_STATIC, -1, "%", 216, 10, 10, 10, SS_LEFT},
    {CTL_BUTTON, 1170, "全項目では材料/経費のみ消費税対象とする。", 8, 28, 250, 10, kCheck},
    {CTL_BUTTON, 1172, "中項目では材料/経費のみ消費税対象とする。", 8, 42, 250, 10, kCheck},
    {CTL_BUTTON, 1169, "中項目で消費税を設定する。", 8, 56, 250, 10, kCheck},
    {CTL_BUTTON, 1173, "項目明細で消費税を設定する。", 8, 70, 250, 10, kCheck},
    {CTL_BUTTON, 1174, "税額表示", 8, 84, 250, 10, kCheck},
    {CTL_BUTTON, -1, "端数", 8, 98, 270, 26, kGroup},
    {CTL_BUTTON, 1190, "切捨て", 16, 110, 60, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1191, "切上げ", 86, 110, 60, 10, kRadio},
    {CTL_BUTTON, 1192, "四捨五入", 156, 110, 60, 10, kRadio},
    {CTL_BUTTON, -1, "消費税", 8, 128, 270, 40, kGroup},
    {CTL_STATIC, -1, "見積書", 16, 140, 36, 10, SS_LEFT},
    {CTL_BUTTON, 291, "有", 56, 140, 40, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 293, "無", 100, 140, 40, 10, kRadio},
    {CTL_BUTTON, 294, "内税", 144, 140, 40, 10, kRadio},
    {CTL_STATIC, -1, "請求書", 16, 154, 36, 10, SS_LEFT},
    {CTL_BUTTON, 295, "有", 56, 154, 40, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 296, "無", 100, 154, 40, 10, kRadio},
    {CTL_BUTTON, 297, "内税", 144, 154, 40, 10, kRadio},
    {CTL_STATIC, -1, "内税名", 8, 176, 40, 10, SS_LEFT},
    {CTL_EDIT, 1195, nullptr, 52, 174, 70, 13, kEdit},
    {CTL_BUTTON, 1185, "-", 200, 176, 14, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1186, "▽", 214, 176, 14, 10, kRadio},
    {CTL_BUTTON, 1187, "▼", 228, 176, 14, 10, kRadio},
    {CTL_BUTTON, 1188, "△", 242, 176, 14, 10, kRadio},
    {CTL_BUTTON, 1189, "▲", 256, 176, 14, 10, kRadio},
};

// Radios 1196 to 1202 form one group across three rows, since only 1196 has WS_GROUP and the
// captions between them do not end a group. One of seven is chosen: no rounding, or one of three
// methods at the first or the second decimal place. Checking 1200 thus clears 1197. The unit (159
// to 173) and its direction (1203, 1204) are two groups and combine freely. Ids 1185 to 1189 carry
// the same marks as in k107.
const plat::DlgItem k163[] = {
    {CTL_BUTTON, -1, "マイナス記号", 8, 4, 280, 26, kGroup},
    {CTL_BUTTON, 1185, "-", 16, 16, 40, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1186, "▽", 66, 16, 40, 10, kRadio},
    {CTL_BUTTON, 1187, "▼", 116, 16, 40, 10, kRadio},
    {CTL_BUTTON, 1188, "△", 166, 16, 40, 10, kRadio},
    {CTL_BUTTON, 1189, "▲", 216, 16, 40, 10, kRadio},
    {CTL_BUTTON, -1, "拾数設定", 8, 34, 280, 54, kGroup},
    {CTL_BUTTON, 1196, "未処理", 16, 46, 60, 10, kRadio | WS_GROUP},
    {CTL_STATIC, -1, "小数第一位", 16, 60, 50, 10, SS_LEFT},
    {CTL_BUTTON, 1197, "四捨五入", 70, 60, 56, 10, kRadio},
    {CTL_BUTTON, 1198, "切上げ", 130, 60, 50, 10, kRadio},
    {CTL_BUTTON, 1199, "切捨て", 184, 60, 50, 10, kRadio},
    {CTL_STATIC, -1, "小数第二位", 16, 74, 50, 10, SS_LEFT},
    {CTL_BUTTON, 1200, "四捨五入", 70, 74, 56, 10, kRadio},
    {CTL_BUTTON, 1201, "切上げ", 130, 74, 50, 10, kRadio},
    {CTL_BUTTON, 1202, "切捨て", 184, 74, 50, 10, kRadio},
    {CTL_BUTTON, -1, "端数設定", 8, 92, 280, 44, kGroup},
    {CTL_STATIC, -1, "各合計金額", 16, 106, 50, 10, SS_LEFT},
    {CTL_BUTTON, 159, "万円", 70, 106, 38, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 163, "千円", 110, 106, 38, 10, kRadio},
    {CTL_BUTTON, 165, "百円", 150, 106, 38, 10, kRadio},
    {CTL_BUTTON, 169, "十円", 190, 106, 38, 10, kRadio},
    {CTL_BUTTON, 173, "無し", 230, 106, 38, 10, kRadio},
    {CTL_BUTTON, 1203, "切上げ", 70, 120, 50, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1204, "切捨て", 130, 120, 50, 10, kRadio},
    {CTL_BUTTON, -1, "利益計算方法", 8, 140, 280, 26, kGroup},
    {CTL_BUTTON, 1208, "割掛計算", 16, 152, 70, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1209, "掛率計算(原価×利益分)", 96, 152, 120, 10, kRadio},
};

// The landscape half repeats the portrait half 146 units to the right, for example radio 101 at x
// 14 and radio 104 at x 160. Each half has two groups of three, one for X and one for Y. The test
// buttons 1068 and 1069 carry WS_GROUP to end the Y group before them. Static 1095 starts empty
// and, unlike the captions, has an id of its own through which its text can be set.
const plat::DlgItem k109[] = {
    {CTL_STATIC, -1, "ﾌﾟﾘﾝﾀ", 8, 4, 60, 10, SS_LEFT},
    {CTL_LISTBOX, 1175, nullptr, 8, 16, 130, 70, kList},
    {CTL_BUTTON, 1176, "追加", 144, 24, 36, 14, kPush},
    {CTL_BUTTON, 1178, "削除", 144, 44, 36, 14, kPush},
    {CTL_STATIC, -1, "登録ﾌﾟﾘﾝﾀ", 186, 4, 60, 10, SS_LEFT},
    {CTL_LISTBOX, 1002, nullptr, 186, 16, 110, 70, kList},
    {CTL_STATIC, 1095, "", 8, 90, 220, 10, SS_LEFT | SS_SUNKEN},
    {CTL_BUTTON, 1179, "標準のﾌﾟﾘﾝﾀにする。", 8, 104, 120, 10, kCheck},
    {CTL_BUTTON, -1, "縦印刷", 8, 118, 142, 84, kGroup},
    {CTL_STATIC, -1, "Ｘ方向", 14, 130, 40, 10, SS_LEFT},
    {CTL_BUTTON, 101, "考慮しない", 14, 140, 60, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 102, "(＋)考慮", 14, 150, 60, 10, kRadio},
    {CTL_BUTTON, 103, "(－)考慮", 14, 160, 60, 10, kRadio},
    {CTL_STATIC, -1, "Ｙ方向", 80, 130, 40, 10, SS_LEFT},
    {CTL_BUTTON, 1023, "考慮しない", 80, 140, 60, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1024, "(＋)考慮", 80, 150, 60, 10, kRadio},
    {CTL_BUTTON, 1025, "(－)考慮", 80, 160, 60, 10, kRadio},
    {CTL_BUTTON, 1068, "ﾃｽﾄ", 14, 178, 40, 14, kPush | WS_GROUP},
    {CTL_BUTTON, -1, "横印刷", 154, 118, 142, 84, kGroup},
    {CTL_STATIC, -1, "Ｘ方向", 160, 130, 40, 10, SS_LEFT},
    {CTL_BUTTON, 104, "考慮しない", 160, 140, 60, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 105, "(＋)考慮", 160, 150, 60, 10, kRadio},
    {CTL_BUTTON, 106, "(－)考慮", 160, 160, 60, 10, kRadio},
    {CTL_STATIC, -1, "Ｙ方向", 226, 130, 40, 10, SS_LEFT},
    {CTL_BUTTON, 1026, "考慮しない", 226, 140, 60, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 1027, "(＋)考慮", 226, 150, 60, 10, kRadio},
    {CTL_BUTTON, 1028, "(－)考慮", 226, 160, 60, 10, kRadio},
    {CTL_BUTTON, 1069, "ﾃｽﾄ", 160, 178, 40, 14, kPush | WS_GROUP},
};

// The estimate row and the invoice row have the same layout 20 units apart, but their ids follow
// no common offset: 1082 pairs with 148 and 1194 with 149, while 1008 pairs with 1010. Take the
// ids from the array and do not compute one row from the other.
const plat::DlgItem k111[] = {
    {CTL_STATIC, -1, "見積No", 8, 12, 36, 10, SS_LEFT},
    {CTL_EDIT, 1082, nullptr, 48, 10, 70, 13, kEdit},
    {CTL_EDIT, 1008, nullptr, 122, 10, 40, 13, kEdit},
    {CTL_UPDOWN, 1009, nullptr, 162, 10, 10, 13, kSpin},
    {CTL_BUTTON, 1172, "有効", 180, 12, 40, 10, kCheck},
    {CTL_EDIT, 1194, nullptr, 226, 10, 24, 13, kEdit},
    {CTL_STATIC, -1, "請求No", 8, 32, 36, 10, SS_LEFT},
    {CTL_EDIT, 148, nullptr, 48, 30, 70, 13, kEdit},
    {CTL_EDIT, 1010, nullptr, 122, 30, 40, 13, kEdit},
    {CTL_UPDOWN, 1011, nullptr, 162, 30, 10, 13, kSpin},
    {CTL_BUTTON, 1173, "有効", 180, 32, 40, 10, kCheck},
    {CTL_EDIT, 149, nullptr, 226, 30, 24, 13, kEdit},
    {CTL_BUTTON, 1181, "見積/請求書複写時Ｎｏをｱｯﾌﾟする。", 8, 56, 280, 10, kCheck},
    {CTL_BUTTON, 1182, "見積から請求(請求から見積)を作成した際にNoを同じにする。", 8, 72, 290, 10, kCheck},
};

// The ids do not follow the printed sizes throughout. In the left box size 0 is 1035 and sizes 1
// to 8 are 148 to 155. In the right box sizes 1 to 3 are 156 to 158, then size 40 is 159 and size
// 4 is 160, so a loop over ids meets 40 before 4. Going by the box titles the unit is a tenth of a
// millimetre: 25 stands for 2.5 mm.
const plat::DlgItem k1026[] = {
    {CTL_BUTTON, -1, "角型(mm/10)", 8, 4, 136, 180, kGroup},
    {CTL_STATIC, -1, "０号", 16, 20, 40, 10, SS_LEFT},  {CTL_EDIT, 1035, nullptr, 60, 18, 50, 13, kEdit},
    {CTL_STATIC, -1, "１号", 16, 38, 40, 10, SS_LEFT},  {CTL_EDIT, 148, nullptr, 60, 36, 50, 13, kEdit},
    {CTL_STATIC, -1, "２号", 16, 56, 40, 10, SS_LEFT},  {CTL_EDIT, 149, nullptr, 60, 54, 50, 13, kEdit},
    {CTL_STATIC, -1, "３号", 16, 74, 40, 10, SS_LEFT},  {CTL_EDIT, 150, nullptr, 60, 72, 50, 13, kEdit},
    {CTL_STATIC, -1, "４号", 16, 92, 40, 10, SS_LEFT},  {CTL_EDIT, 151, nullptr, 60, 90, 50, 13, kEdit},
    {CTL_STATIC, -1, "５号", 16, 110, 40, 10, SS_LEFT}, {CTL_EDIT, 152, nullptr, 60, 108, 50, 13, kEdit},
    {CTL_STATIC, -1, "６号", 16, 128, 40, 10, SS_LEFT}, {CTL_EDIT, 153, nullptr, 60, 126, 50, 13, kEdit},
    {CTL_STATIC, -1, "７号", 16, 146, 40, 10, SS_LEFT}, {CTL_EDIT, 154, nullptr, 60, 144, 50, 13, kEdit},
    {CTL_STATIC, -1, "８号", 16, 164, 40, 10, SS_LEFT}, {CTL_EDIT, 155, nullptr, 60, 162, 50, 13, kEdit},
    {CTL_BUTTON, -1, "長型(mm/10)", 152, 4, 136, 108, kGroup},
    {CTL_STATIC, -1, "１号", 160, 20, 40, 10, SS_LEFT},  {CTL_EDIT, 156, nullptr, 204, 18, 50, 13, kEdit},
    {CTL_STATIC, -1, "２号", 160, 38, 40, 10, SS_LEFT},  {CTL_EDIT, 157, nullptr, 204, 36, 50, 13, kEdit},
    {CTL_STATIC, -1, "３号", 160, 56, 40, 10, SS_LEFT},  {CTL_EDIT, 158, nullptr, 204, 54, 50, 13, kEdit},
    {CTL_STATIC, -1, "４０号", 160, 74, 40, 10, SS_LEFT}, {CTL_EDIT, 159, nullptr, 204, 72, 50, 13, kEdit},
    {CTL_STATIC, -1, "４号", 160, 92, 40, 10, SS_LEFT},  {CTL_EDIT, 160, nullptr, 204, 90, 50, 13, kEdit},
};

// The widths and heights in the two captions are literal text of the template, not computed from
// the fields of k158. WS_GROUP on button 410 ends the radio group.
const plat::DlgItem k1028[] = {
    {CTL_BUTTON, -1, "住所ｼｰﾙ", 8, 4, 200, 60, kGroup},
    {CTL_BUTTON, 291, "2×7 (幅 830 高さ 360)", 16, 20, 180, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 293, "2×6 (幅 840 高さ 420)", 16, 38, 180, 10, kRadio},
    {CTL_BUTTON, 410, "詳細設定", 8, 72, 60, 14, kPush | WS_GROUP},
};

// BS_PUSHLIKE draws the two radios as buttons that stay pressed. The edit 1057 stands between them
// in the array but has no WS_GROUP, so 291 and 293 remain one choice and pressing one releases the
// other.
const plat::DlgItem k1031[] = {
    {CTL_BUTTON, 291, "消費税あり", 8, 8, 60, 14, kRadio | BS_PUSHLIKE | WS_GROUP},
    {CTL_EDIT, 1057, nullptr, 72, 8, 30, 13, kEdit},
    {CTL_BUTTON, 293, "消費税なし", 8, 26, 60, 14, kRadio | BS_PUSHLIKE},
    {CTL_EDIT, 148, nullptr, 72, 26, 30, 13, kEdit},
    {CTL_STATIC, -1, "形 式 ｸﾞ  ﾙ ｰ ﾌﾟ", 120, 4, 100, 10, SS_LEFT},
    {CTL_STATIC, -1, "設定ｸﾞﾙｰﾌﾟ", 8, 46, 60, 10, SS_LEFT},
    {CTL_LISTBOX, 1058, nullptr, 120, 16, 170, 150, kList},
};

// Row n, counted from 0, has the edit 297 + n and the browse button 1126 + n, so button 1127
// stands beside edit 298. Both series have to stay in step if a row is added.
const plat::DlgItem k11034[] = {
    {CTL_STATIC, -1, "動作ﾊﾟｽ", 8, 12, 40, 10, SS_LEFT},
    {CTL_EDIT, 297, nullptr, 52, 10, 190, 13, kEdit},
    {CTL_BUTTON, 1126, "参照", 246, 10, 40, 14, kPush},
    {CTL_STATIC, -1, "保存ﾊﾟｽ", 8, 34, 40, 10, SS_LEFT},
    {CTL_EDIT, 298, nullptr, 52, 32, 190, 13, kEdit},
    {CTL_BUTTON, 1127, "参照", 246, 32, 40, 14, kPush},
    {CTL_STATIC, -1, "取込みﾊﾟｽ", 8, 56, 40, 10, SS_LEFT},
    {CTL_EDIT, 299, nullptr, 52, 54, 190, 13, kEdit},
    {CTL_BUTTON, 1128, "参照", 246, 54, 40, 14, kPush},
};

const plat::DlgItem k158[] = {
    {CTL_BUTTON, -1, "2×7", 6, 4, 120, 100, kGroup},
    {CTL_BUTTON, -1, "2×6", 132, 4, 120, 100, kGroup},
#define ROW(label, y, a, b, c, d)                                                     \
  {CTL_STATIC, -1, label, 12, y + 2, 56, 10, SS_LEFT},                                 \
      {CTL_EDIT, a, nullptr, 70, y, 24, 13, kEdit}, {CTL_STATIC, -1, ".", 96, y + 2, 4, 10, SS_LEFT}, \
      {CTL_EDIT, b, nullptr, 100, y, 16, 13, kEdit},                                   \
      {CTL_STATIC, -1, label, 138, y + 2, 56, 10, SS_LEFT},                            \
      {CTL_EDIT, c, nullptr, 196, y, 24, 13, kEdit}, {CTL_STATIC, -1, ".", 222, y + 2, 4, 10, SS_LEFT}, \
      {CTL_EDIT, d, nullptr, 226, y, 16, 13, kEdit}
    ROW("シール横幅(mm)", 16, 142, 603, 598, 608),
    ROW("シール高さ(mm)", 32, 144, 604, 599, 609),
    ROW("上部余白(mm)", 48, 135, 600, 150, 605),
    ROW("左部余白(mm)", 64, 137, 601, 151, 606),
    ROW("シール間隔(mm)", 80, 141, 602, 152, 607),
#undef ROW
    {CTL_BUTTON, IDOK, "了解", 84, 110, 50, 14, kDef},
    {CTL_BUTTON, IDCANCEL, "取消", 140, 110, 50, 14, kPush},
    {CTL_BUTTON, 610, "初期値に戻す", 196, 110, 56, 14, kPush},
};

// Two radios and two buttons; WS_GROUP on the print button ends the paper choice. The ids 278 and
// 280 are control ids only, not the paper numbers 9 and 13 that CPaperSizeDlg deals in.
const plat::DlgItem k131[] = {
    {CTL_BUTTON, 278, "A4", 16, 12, 40, 10, kRadio | WS_GROUP},
    {CTL_BUTTON, 280, "B5", 16, 28, 40, 10, kRadio},
    {CTL_BUTTON, IDOK, "印刷", 76, 8, 50, 14, kDef | WS_GROUP},
    {CTL_BUTTON, IDCANCEL, "取消", 76, 26, 50, 14, kPush},
};

// Dialog units scale with the dialog font. Another face or point size changes the pixel size and
// spacing of every control in the templates below, not just the look of the text.
const char* const kFace = "ＭＳ Ｐゴシック";
// Each row gives id, title, font, point size, width, height, frame style and the items with their
// count. The ten pages share 300 by 206 units, so a new control has to fit inside that; the lowest
// box so far, in k109, ends at 118 + 84 = 202. CountOf takes the count from the array itself, so
// adding an item to an array needs no change here.
const plat::DialogTemplate kInitDialogs[] = {
    {IDD_INIT_DRIVE, "ドﾗｲﾌﾞ", kFace, 9, 300, 206, kPage, k102, plat::CountOf(k102)},
    {IDD_INIT_ENV, "動作環境", kFace, 9, 300, 206, kPage, k103, plat::CountOf(k103)},
    {IDD_INIT_TAX, "税", kFace, 9, 300, 206, kPage, k107, plat::CountOf(k107)},
    {IDD_INIT_OTHER, "その他", kFace, 9, 300, 206, kPage, k163, plat::CountOf(k163)},
    {IDD_INIT_PRINTER, "ﾌﾟﾘﾝﾀ", kFace, 9, 300, 206, kPage, k109, plat::CountOf(k109)},
    {IDD_INIT_NUMBER, "見積/請求No", kFace, 9, 300, 206, kPage, k111, plat::CountOf(k111)},
    {IDD_INIT_NORISIRO, "封筒のりしろ", kFace, 9, 300, 206, kPage, k1026, plat::CountOf(k1026)},
    {IDD_INIT_LABEL, "住所ｼｰﾙ", kFace, 9, 300, 206, kPage, k1028, plat::CountOf(k1028)},
    {IDD_INIT_GROUP, "印刷ｸﾞﾙｰﾌﾟ", kFace, 9, 300, 206, kPage, k1031, plat::CountOf(k1031)},
    {IDD_INIT_CAD, "図面ｼｽﾃﾑ環境", kFace, 9, 300, 206, kPage, k11034, plat::CountOf(k11034)},
    {IDD_LABEL_ATTR, "住所ｼｰﾙ属性", kFace, 9, 258, 130, kDlg, k158, plat::CountOf(k158)},
    {IDD_PAPER_SIZE, "用紙サイズ", kFace, 9, 134, 48, kDlg, k131, plat::CountOf(k131)},
};
}  // namespace

// Passes the whole table in one call: a new dialog needs an item array and a row in kInitDialogs,
// and nothing here. It has to run before a page or dialog is created from one of these ids.
void RegisterInitDialogs() { plat::RegisterDialogsOnce(kInitDialogs, plat::CountOf(kInitDialogs)); }
