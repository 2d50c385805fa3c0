// Templates of the master editors' input aids: 11035 電卓, 21004 (the history drop list),
// 138 単位, 11038 経費区分 and 172 シンボル選択. Ids and texts are the program's;
// positions in dialog units are ours where the program gives none.
#include "auxids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::DlgItem;
constexpr int S = plat::CTL_STATIC, B = plat::CTL_BUTTON, L = plat::CTL_LISTBOX, SB = plat::CTL_SCROLLBAR;
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP, CHK = BS_AUTOCHECKBOX | WS_TABSTOP,
                PAL = WS_POPUP | WS_CAPTION | WS_SYSMENU, DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                RADPUSH = BS_AUTORADIOBUTTON | BS_PUSHLIKE, OWN = BS_OWNERDRAW;

const DlgItem k11035[] = {
    {S, IDC_DENTAKU_DISPLAY, nullptr, 4, 4, 120, 16, SS_SUNKEN | SS_WHITERECT},
    {B, 17, "7", 4, 24, 22, 14, PUSH}, {B, 18, "8", 28, 24, 22, 14, PUSH}, {B, 19, "9", 52, 24, 22, 14, PUSH},
    {B, 23, "÷", 78, 24, 22, 14, PUSH}, {B, 26, "CE", 102, 24, 22, 14, PUSH},
    {B, 14, "4", 4, 40, 22, 14, PUSH}, {B, 15, "5", 28, 40, 22, 14, PUSH}, {B, 16, "6", 52, 40, 22, 14, PUSH},
    {B, 21, "×", 78, 40, 22, 14, PUSH},
    {B, 11, "1", 4, 56, 22, 14, PUSH}, {B, 12, "2", 28, 56, 22, 14, PUSH}, {B, 13, "3", 52, 56, 22, 14, PUSH},
    {B, 24, "―", 78, 56, 22, 14, PUSH}, {B, 25, "＝", 102, 40, 22, 46, PUSH},
    {B, 10, "0", 4, 72, 22, 14, PUSH}, {B, 27, "00", 28, 72, 22, 14, PUSH}, {B, 20, "000", 52, 72, 22, 14, PUSH},
    {B, 22, "＋", 78, 72, 22, 14, PUSH}, {B, 30, "・", 102, 88, 22, 14, PUSH},
    {B, IDC_DENTAKU_ZERO, "値を0に戻す", 4, 90, 70, 10, CHK},
    {B, IDOK, "設定", 4, 104, 58, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}, {B, IDCANCEL, "取消", 66, 104, 58, 14, PUSH},
};
const DlgItem k21004[] = {
    {L, IDC_HISTLIST, nullptr, 0, 0, 120, 80,
     LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL},
};
// The unit buttons by grid row, left to right; the scroll bar at the right edge.
const DlgItem k138[] = {
    {B, 107, "", 0, 0, 32, 14, PUSH}, {B, 7, "", 32, 0, 32, 14, PUSH}, {B, 11, "", 64, 0, 32, 14, PUSH},
    {B, 15, "", 96, 0, 32, 14, PUSH},
    {B, 111, "", 0, 14, 32, 14, PUSH}, {B, 8, "", 32, 14, 32, 14, PUSH}, {B, 12, "", 64, 14, 32, 14, PUSH},
    {B, 16, "", 96, 14, 32, 14, PUSH},
    {B, 5, "", 0, 28, 32, 14, PUSH}, {B, 9, "", 32, 28, 32, 14, PUSH}, {B, 13, "", 64, 28, 32, 14, PUSH},
    {B, 17, "", 96, 28, 32, 14, PUSH},
    {B, 6, "", 0, 42, 32, 14, PUSH}, {B, 10, "", 32, 42, 32, 14, PUSH}, {B, 14, "", 64, 42, 32, 14, PUSH},
    {B, 18, "", 96, 42, 32, 14, PUSH},
    {SB, 1000, nullptr, 128, 0, 10, 57, SBS_VERT},   // kTanniScrollId
};
const DlgItem k11038[] = {
    {B, 291, "Ａ", 0, 0, 16, 10, RADPUSH | WS_GROUP}, {B, 293, "Ｂ", 16, 0, 16, 10, RADPUSH},
    {B, 294, "Ｃ", 32, 0, 16, 10, RADPUSH},
    {B, 295, "Ｄ", 0, 10, 16, 10, RADPUSH}, {B, 296, "Ｅ", 16, 10, 16, 10, RADPUSH},
    {B, 297, "Ｆ", 32, 10, 16, 10, RADPUSH},
};
#define SYMROW(id, y)                                                                                         \
  {B, id, "", 6, y, 34, 34, OWN}, {B, id + 1, "", 42, y, 34, 34, OWN}, {B, id + 2, "", 78, y, 34, 34, OWN}, \
      {B, id + 3, "", 114, y, 34, 34, OWN}, {B, id + 4, "", 150, y, 34, 34, OWN},                          \
      {B, id + 5, "", 186, y, 34, 34, OWN}, {B, id + 6, "", 222, y, 34, 34, OWN},                          \
      {B, id + 7, "", 258, y, 34, 34, OWN}
const DlgItem k172[] = {
    {B, 291, "Numbrel", 6, 6, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {B, 293, "ＣＡＤ", 60, 6, 40, 10, BS_AUTORADIOBUTTON},
    {B, 183, "ｼﾞｬﾝﾙ選択", 110, 4, 56, 14, PUSH},
    SYMROW(410, 22), SYMROW(418, 58), SYMROW(426, 94),
    {SB, 182, nullptr, 294, 22, 10, 106, SBS_VERT},
    {B, IDOK, "了解", 186, 134, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {B, IDCANCEL, "取消", 242, 134, 50, 14, PUSH},
};
#undef SYMROW

const char kGothic[] = "ＭＳ ゴシック";
const plat::DialogTemplate kDialogs[] = {
    {IDD_DENTAKU, "電卓", kGothic, 12, 128, 122, PAL, k11035, plat::CountOf(k11035)},
    {IDD_HISTLIST, "", kGothic, 9, 120, 80, WS_POPUP | WS_BORDER, k21004, plat::CountOf(k21004)},
    {IDD_TANNISEL, "単位", kGothic, 12, 138, 57, PAL, k138, plat::CountOf(k138)},
    {IDD_KEIHIKUBUN, "経費区分", kGothic, 12, 48, 21, PAL, k11038, plat::CountOf(k11038)},
    {IDD_SYMBOLSEL, "シンボル選択", "ＭＳ Ｐゴシック", 9, 310, 154, DLG, k172, plat::CountOf(k172)},
};
}  // namespace

void RegisterAuxInputResources() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }
