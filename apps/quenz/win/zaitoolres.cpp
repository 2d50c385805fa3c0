// The templates of the material tools' dialogs. Ids and texts are the program's;
// positions in dialog units are ours.
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "zaitoolids.h"

namespace {
using plat::DlgItem;
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kTool = WS_POPUP | WS_CAPTION | DS_MODALFRAME;   // no close box
// A click clears the other radio buttons of the same group, and a group runs from one WS_GROUP
// control to the next in array order. So the first radio of each set below carries WS_GROUP, and
// so does a control after the set's last; a radio added outside that span would not be exclusive
// with the rest.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// Enter presses the default button, so each template keeps exactly one item of this style.
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets text run on past the width of the box; without it typing stops at the right
// edge.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_NOTIFY reports selection changes and double clicks to the dialog. LBS_NOINTEGRALHEIGHT keeps
// the height written in the item, where the list would otherwise shrink to whole rows. One row can
// be selected at a time unless an item adds LBS_EXTENDEDSEL.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The seven radios stand 13 units apart from y 24, so the last ends at 102 + 10 = 112, inside the
// box that ends at 12 + 104 = 116. Another choice needs a taller box, and the buttons below it
// moved. The last radio has an empty label but still belongs to the group.
const DlgItem k4159[] = {
    {plat::CTL_STATIC, -1, "材料種類", 8, 6, 120, 9, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_KS_LIST, nullptr, 8, 16, 150, 120, kList | LBS_EXTENDEDSEL},
    {plat::CTL_BUTTON, IDC_KS_ALL, "全てを選択", 8, 140, 80, 10, kCheck},
    {plat::CTL_BUTTON, -1, "区分", 166, 12, 56, 104, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_KS_A, "A", 174, 24, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_KS_B, "B", 174, 37, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_C, "C", 174, 50, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_D, "D", 174, 63, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_E, "E", 174, 76, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_F, "F", 174, 89, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_NONE, "", 174, 102, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDC_KS_SET, "設定", 166, 122, 56, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "戻る", 166, 138, 56, 14, kPush},
};

// The adjustment dialogs differ only in their box labels.
#define CHOUSEI_ITEMS(b1, b2, b3)                                                                  \
  {plat::CTL_STATIC, -1, "調整率：", 10, 12, 40, 10, SS_LEFT},                                     \
  {plat::CTL_EDIT, IDC_CH_PERCENT, nullptr, 50, 10, 40, 13, kEdit | ES_RIGHT | ES_NUMBER},         \
  {plat::CTL_UPDOWN, IDC_CH_SPIN, nullptr, 90, 10, 10, 13, UDS_SETBUDDYINT},                       \
  {plat::CTL_STATIC, -1, "％", 104, 12, 14, 10, SS_LEFT},                                          \
  {plat::CTL_BUTTON, IDC_CH_BOX1, b1, 10, 32, 44, 10, kCheck},                                     \
  {plat::CTL_BUTTON, IDC_CH_BOX2, b2, 58, 32, 44, 10, kCheck},                                     \
  {plat::CTL_BUTTON, IDC_CH_BOX3, b3, 106, 32, 44, 10, kCheck},                                    \
  {plat::CTL_BUTTON, IDCANCEL, "取消", 30, 52, 50, 14, kPush},                                     \
  {plat::CTL_BUTTON, IDOK, "了解", 90, 52, 50, 14, kDef}
// Both expansions use the same control ids, so an id tells the box's place in the row and not
// which price or cost it stands for. The spin control begins where the edit ends, 50 + 40 = 90;
// its style writes the position into the buddy edit as a number, and ES_NUMBER limits typing there
// to digits.
const DlgItem k1023[] = {CHOUSEI_ITEMS("単価1", "単価2", "定価")};
const DlgItem k121[] = {CHOUSEI_ITEMS("原価1", "原価2", "原価3")};
#undef CHOUSEI_ITEMS

// The ids of the second and third trade are counted from IDC_ZF_TRADE1, so the two values after it
// must stay free of other uses in zaitoolids.h. Trades and kinds are separate radio groups, one
// choice in each.
const DlgItem k171[] = {
    {plat::CTL_BUTTON, IDC_ZF_TRADE1, "電気", 8, 4, 30, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_ZF_TRADE1 + 1, "水道", 40, 4, 30, 10, kRadio},
    {plat::CTL_BUTTON, IDC_ZF_TRADE1 + 2, "設備", 72, 4, 30, 10, kRadio},
    {plat::CTL_BUTTON, IDC_ZF_TRADE4, "建築", 104, 4, 30, 10, kRadio},
    {plat::CTL_BUTTON, -1, "材料種別", 8, 4, 170, 24, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_ZF_KIND0, "ﾕｰｻﾞ", 14, 14, 38, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_ZF_KIND1, "標準", 54, 14, 38, 10, kRadio},
    {plat::CTL_BUTTON, IDC_ZF_KIND2, "外部1", 94, 14, 38, 10, kRadio},
    {plat::CTL_BUTTON, IDC_ZF_KIND3, "外部2", 134, 14, 38, 10, kRadio},
    {plat::CTL_STATIC, -1, "工事材料", 8, 32, 60, 9, SS_LEFT},
    {plat::CTL_BUTTON, IDC_ZF_ALL, "全て", 138, 31, 40, 10, kCheck | WS_GROUP},
    {plat::CTL_LISTBOX, IDC_ZF_GROUPS, nullptr, 8, 42, 170, 90, kList | LBS_EXTENDEDSEL},
    {plat::CTL_STATIC, -1, "検索ｷｰ", 8, 138, 30, 9, SS_LEFT},
    {plat::CTL_EDIT, IDC_ZF_KEY, nullptr, 40, 136, 138, 13, kEdit},
    {plat::CTL_LISTBOX, IDC_ZF_HIST, nullptr, 40, 150, 138, 40, kList},
    {plat::CTL_BUTTON, IDC_ZF_NAME, "名称", 8, 196, 40, 10, kCheck},
    {plat::CTL_BUTTON, IDC_ZF_SPEC, "規格", 50, 196, 40, 10, kCheck},
    {plat::CTL_BUTTON, IDC_ZF_SEARCH, "検索", 8, 212, 40, 14, kDef},
    {plat::CTL_BUTTON, IDC_ZF_NEXT, "次へ", 51, 212, 40, 14, kPush},
    {plat::CTL_BUTTON, IDC_ZF_PREV, "前へ", 94, 212, 40, 14, kPush},
    {plat::CTL_BUTTON, IDC_ZF_CLOSE, "閉じる", 138, 212, 40, 14, kPush},
    {plat::CTL_STATIC, IDC_ZF_PROGRESS, "", 8, 230, 170, 9, SS_LEFT},
};

// The two edits are read-only: their text can be selected and copied but not typed over.
const DlgItem k1030[] = {
    {plat::CTL_BUTTON, -1, "用紙ｻｲｽﾞ", 8, 6, 70, 40, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_NP_A4, "Ａ４", 16, 18, 50, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_NP_B5, "Ｂ５", 16, 31, 50, 10, kRadio},
    {plat::CTL_STATIC, -1, "印刷工事材料", 86, 8, 70, 9, SS_LEFT},
    {plat::CTL_EDIT, IDC_NP_GROUP, nullptr, 86, 18, 150, 13, kEdit | ES_READONLY},
    {plat::CTL_STATIC, -1, "印刷材料種類", 86, 36, 70, 9, SS_LEFT},
    {plat::CTL_EDIT, IDC_NP_TYPE, nullptr, 86, 46, 150, 13, kEdit | ES_READONLY},
    {plat::CTL_BUTTON, IDC_NP_PRINT, "印刷", 8, 70, 52, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDC_NP_CANCEL, "取消", 66, 70, 52, 14, kPush},
    {plat::CTL_BUTTON, IDC_NP_STOP, "中止", 124, 70, 52, 14, kPush},
    {plat::CTL_BUTTON, IDC_NP_PRINTER, "ﾌﾟﾘﾝﾀ", 184, 70, 52, 14, kPush},
};

// Labels that stay fixed have the id -1; the name beside this one starts empty and has an id of
// its own, so that code can reach it.
const DlgItem k21003[] = {
    {plat::CTL_LISTBOX, IDC_PS_LIST, nullptr, 8, 8, 200, 70, kList},
    {plat::CTL_STATIC, -1, "選択ﾌﾟﾘﾝﾀ：", 8, 84, 50, 9, SS_LEFT},
    {plat::CTL_STATIC, IDC_PS_NAME, "", 60, 84, 148, 9, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 100, 98, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 158, 98, 50, 14, kPush},
};

// One group can be selected on the left, several types on the right. The label over the types
// breaks at its newline and is 18 units high for two lines, ending at 54, just above the lists at
// 56.
const DlgItem k1029[] = {
    {plat::CTL_BUTTON, -1, "印刷材料種別", 8, 6, 236, 24, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_LP_KIND0, "ﾕｰｻﾞ材料", 14, 16, 54, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_LP_KIND1, "標準材料", 72, 16, 54, 10, kRadio},
    {plat::CTL_BUTTON, IDC_LP_KIND2, "外部1材料", 130, 16, 54, 10, kRadio},
    {plat::CTL_BUTTON, IDC_LP_KIND3, "外部2材料", 188, 16, 54, 10, kRadio},
    {plat::CTL_STATIC, -1, "印刷工事材料", 8, 36, 110, 9, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_LP_GROUPS, nullptr, 8, 56, 114, 110, kList | WS_GROUP},
    {plat::CTL_STATIC, -1, "印刷材料種類 \n(SHIFTｷｰを押すと複数選択可能)", 130, 36, 114, 18, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_LP_TYPES, nullptr, 130, 56, 114, 110, kList | LBS_EXTENDEDSEL},
    {plat::CTL_BUTTON, IDC_LP_ALL, "全て↑", 194, 170, 50, 14, kPush},
    {plat::CTL_BUTTON, IDOK, "印刷", 8, 190, 60, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 74, 190, 60, 14, kPush},
};

// Dialog units scale with the font, so changing a font or its size resizes the whole dialog and
// its items. An item added at the bottom may need a larger height here: the search dialog's last
// line ends at 230 + 9 = 239 of 244. CountOf takes the arrays themselves, so the counts follow
// when items are added.
const plat::DialogTemplate kDialogs[] = {
    {IDD_KUBUNSET, "区分設定", "ＭＳ Ｐゴシック", 9, 230, 160, kDlg, k4159, plat::CountOf(k4159)},
    {IDD_TANKACHOUSEI, "単価調整", "ＭＳ ゴシック", 11, 160, 74, kDlg, k1023, plat::CountOf(k1023)},
    {IDD_GENKACHOUSEI, "原価調整", "ＭＳ ゴシック", 11, 160, 74, kDlg, k121, plat::CountOf(k121)},
    {IDD_ZAIFIND, "材料検索", "ＭＳ Ｐゴシック", 9, 186, 244, kTool, k171, plat::CountOf(k171)},
    {IDD_ZAINAMEPRN, "材料名称の印刷", "ＭＳ Ｐゴシック", 9, 244, 92, kDlg, k1030, plat::CountOf(k1030)},
    {IDD_PRINTERSEL, "ﾌﾟﾘﾝﾀの選択", "ＭＳ Ｐゴシック", 9, 216, 120, kDlg, k21003, plat::CountOf(k21003)},
    {IDD_ZAILISTPRN, "材料一覧印刷", "ＭＳ Ｐゴシック", 9, 252, 212, kDlg, k1029, plat::CountOf(k1029)},
};
}  // namespace

// Calls after the first return at once, so the templates are registered a single time however many
// callers ask.
void RegisterZaiToolResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static because its address is handed over and must stay valid after the return.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  plat::RegisterResources(&set);
}
