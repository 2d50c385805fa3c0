// The dialog templates of the price-data readers: 150 and 170 (the source), 152 (price
// mode), 155 and 21005 (the write), and the progress box 157 of both. Ids and texts are
// the program's; positions in dialog units are ours.
#include "gaibuids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"

namespace {
constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Auto radio buttons clear each other within one group, and a group runs from a control with
// WS_GROUP to the next one that has it. The style is therefore left out here and added only to the
// first radio of each set.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
// LBS_NOTIFY is what makes a list report selection changes to its dialog, and LBS_NOINTEGRALHEIGHT
// keeps the given height instead of shrinking the box to whole rows.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Expands to four array entries without a trailing comma, so the place of use supplies it. The
// lists start 10 units below y and are 80 high: with y = 48 they end at 138, inside the dialog
// height of 146 that 150 and 170 share. Only the file list is sorted.
#define GAIBU_LISTS(y, fileLabel)                                                              \
  {plat::CTL_STATIC, -1, "ドライブ", 8, (y), 80, 8, SS_LEFT},                                 \
      {plat::CTL_LISTBOX, IDC_GAIBU_DIRS, nullptr, 8, (y) + 10, 90, 80, kList},                \
      {plat::CTL_STATIC, -1, fileLabel, 106, (y), 90, 8, SS_LEFT},                             \
      {plat::CTL_LISTBOX, IDC_GAIBU_FILES, nullptr, 106, (y) + 10, 100, 80, kList | LBS_SORT}

// The first radio opens a group but nothing here closes it, so a later control in the template
// must carry WS_GROUP: in 155 that is the 了解 button, in 21005 the first of the two target radios.
#define GAIBU_TRADES(x, y)                                                                     \
  {plat::CTL_BUTTON, -1, "種類", (x), (y), 60, 62, BS_GROUPBOX},                               \
      {plat::CTL_BUTTON, IDC_TRADE_DENKI, "電気", (x) + 8, (y) + 12, 44, 10, kRadio | WS_GROUP}, \
      {plat::CTL_BUTTON, IDC_TRADE_SUIDOU, "水道", (x) + 8, (y) + 24, 44, 10, kRadio},          \
      {plat::CTL_BUTTON, IDC_TRADE_SETUBI, "設備", (x) + 8, (y) + 36, 44, 10, kRadio},          \
      {plat::CTL_BUTTON, IDC_TRADE_KENCHIKU, "建築", (x) + 8, (y) + 48, 44, 10, kRadio}

const plat::DlgItem k150[] = {
    {plat::CTL_BUTTON, IDC_G1_DENKI, "ｼｽﾃﾑからの読込み(電気)", 8, 8, 120, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_G1_KIKAI, "ｼｽﾃﾑからの読込み(機械)", 8, 20, 120, 10, kRadio},
    {plat::CTL_BUTTON, IDC_G1_OTHER, "別のCDからの読込み", 8, 32, 120, 10, kRadio},
    GAIBU_LISTS(48, "全日ファイル名"),
    {plat::CTL_BUTTON, IDOK, "了解", 214, 8, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 214, 26, 50, 14, kPush},
};
const plat::DlgItem k152[] = {
    {plat::CTL_BUTTON, IDC_G1_TAN, "単", 12, 10, 40, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_G1_FUKU, "複合", 12, 24, 40, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 70, 8, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 70, 26, 50, 14, kPush},
};
// The height of 120 on the combo boxes includes their dropped-down list, which is why it may
// exceed the dialog's own height of 108.
const plat::DlgItem k155[] = {
    {plat::CTL_BUTTON, -1, "採用地域単価", 8, 6, 110, 62, BS_GROUPBOX},
    {plat::CTL_STATIC, -1, "単価1", 14, 20, 30, 8, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_G1_PRICE1, nullptr, 50, 18, 60, 120, kDrop},
    {plat::CTL_STATIC, -1, "単価2", 14, 34, 30, 8, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_G1_PRICE2, nullptr, 50, 32, 60, 120, kDrop},
    {plat::CTL_STATIC, -1, "単価3", 14, 48, 30, 8, SS_LEFT},
    {plat::CTL_COMBOBOX, IDC_G1_PRICE3, nullptr, 50, 46, 60, 120, kDrop},
    GAIBU_TRADES(126, 6),
    {plat::CTL_STATIC, -1, "として書き込みます。", 126, 72, 90, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDOK, "了解", 60, 88, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 118, 88, 50, 14, kPush},
};
// The percentages are fixed labels. The frame has an id but no content of its own, so the template
// alone shows an empty bar.
const plat::DlgItem k157[] = {
    {plat::CTL_STATIC, IDC_PROGRESS_TEXT, nullptr, 8, 6, 171, 9, SS_LEFT},
    {plat::CTL_STATIC, -1, "0%", 8, 20, 14, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_PROGRESS_BAR, nullptr, 24, 18, 136, 12, SS_BLACKFRAME},
    {plat::CTL_STATIC, -1, "100%", 162, 20, 20, 8, SS_LEFT},
    {plat::CTL_BUTTON, IDCANCEL, "中止", 68, 35, 50, 13, kPush},
};
const plat::DlgItem k170[] = {
    {plat::CTL_BUTTON, IDC_G2_DENKI, "電気", 8, 8, 60, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_G2_KIKAI, "機械", 8, 20, 60, 10, kRadio},
    {plat::CTL_BUTTON, IDC_G2_BOTH, "電気＆機械", 8, 32, 60, 10, kRadio},
    GAIBU_LISTS(48, "ファイル名"),
    {plat::CTL_BUTTON, IDOK, "了解", 214, 8, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 214, 26, 50, 14, kPush},
};
// WS_GROUP on the 原価に書込 radio ends the trade group, so the trade and the write target are chosen
// independently. Without it a click on a target would clear the trade.
const plat::DlgItem k21005[] = {
    GAIBU_TRADES(8, 6),
    {plat::CTL_BUTTON, IDC_G2_COST, "原価に書込", 78, 18, 60, 10, kRadio | WS_GROUP},
    {plat::CTL_BUTTON, IDC_G2_UNIT, "単価に書込", 78, 30, 60, 10, kRadio},
    {plat::CTL_BUTTON, IDOK, "了解", 30, 76, 50, 14, kDef | WS_GROUP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 88, 76, 50, 14, kPush},
};
// Each row gives id, title, font, point size, width, height, style, controls and their number. The
// number is taken from the array itself, so a control can be added without touching this table.
// The progress box differs: its 11-point font makes its dialog units larger, and it has no caption
// or system menu.
const plat::DialogTemplate kDialogs[] = {
    {IDD_GAIBU1_FILE, "全日ＦＤの読み込み", "ＭＳ Ｐゴシック", 9, 272, 146, kDlg, k150, plat::CountOf(k150)},
    {IDD_GAIBU1_TANKA, "単価の設定", "ＭＳ Ｐゴシック", 9, 128, 48, kDlg, k152, plat::CountOf(k152)},
    {IDD_GAIBU1_WRITE, "全日データの書込", "ＭＳ Ｐゴシック", 9, 196, 108, kDlg, k155, plat::CountOf(k155)},
    {IDD_GAIBU_PROGRESS, "", "ＭＳ ゴシック", 11, 187, 52, WS_POPUP | WS_BORDER | DS_MODALFRAME, k157, plat::CountOf(k157)},
    {IDD_GAIBU2_FILE, "積算資料CＤの読み込み", "ＭＳ Ｐゴシック", 9, 272, 146, kDlg, k170, plat::CountOf(k170)},
    {IDD_GAIBU2_WRITE, "積算資料データの書込", "ＭＳ Ｐゴシック", 9, 150, 96, kDlg, k21005, plat::CountOf(k21005)},
};
}  // namespace

// The templates and their control arrays are static, so pointers to them stay valid for the whole
// run.
void RegisterGaibuDialogs() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }
