// Templates of the master editors' input aids: 11035 電卓, 21004 (the history drop list),
// 138 単位, 11038 経費区分, 172 シンボル選択, and the removable-disk save and restore of
// the material masters: 164, 114, 165 and 1024. Ids and texts are the program's;
// positions in dialog units are ours where the program gives none.
#include "auxids.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::DlgItem;
// Short names keep each control on one row of the tables below: class, id, text, x, y, width,
// height, style. Positions and sizes are dialog units.
constexpr int S = plat::CTL_STATIC, B = plat::CTL_BUTTON, L = plat::CTL_LISTBOX, SB = plat::CTL_SCROLLBAR;
// None of these window styles has WS_VISIBLE, so a window made from them stays hidden until it is
// shown. DLG adds only the modal frame to PAL. OWN leaves the painting of a button to its dialog.
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP, CHK = BS_AUTOCHECKBOX | WS_TABSTOP,
                PAL = WS_POPUP | WS_CAPTION | WS_SYSMENU, DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                RADPUSH = BS_AUTORADIOBUTTON | BS_PUSHLIKE, OWN = BS_OWNERDRAW;

// A digit key's id is 10 plus its digit, so "7" is 17; the other keys fill 20 to 27 and 30. The
// tall "＝" runs from y 40 to 86, level with the bottom of the "0" row, and "・" starts below it at
// 88.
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
// LBS_HASSTRINGS makes the owner-drawn list keep its own strings; without it GetText would return
// item data instead of text. LBS_NOINTEGRALHEIGHT holds the list at the full 80 units instead of
// shrinking it to whole rows.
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
// The ids skip 292 and must match kKubunButtons, whose order decides the letter a click enters.
// Only the first button has WS_GROUP, so all six form one group and pressing one releases the
// others.
const DlgItem k11038[] = {
    {B, 291, "Ａ", 0, 0, 16, 10, RADPUSH | WS_GROUP}, {B, 293, "Ｂ", 16, 0, 16, 10, RADPUSH},
    {B, 294, "Ｃ", 32, 0, 16, 10, RADPUSH},
    {B, 295, "Ｄ", 0, 10, 16, 10, RADPUSH}, {B, 296, "Ｅ", 16, 10, 16, 10, RADPUSH},
    {B, 297, "Ｆ", 32, 10, 16, 10, RADPUSH},
};
// One row of eight owner-drawn buttons with the ids id to id + 7. They stand 36 units apart, 34
// wide with a gap of 2: the last starts at 6 + 7 * 36 = 258 and ends at 292, just before the
// scroll bar at 294.
#define SYMROW(id, y)                                                                                         \
  {B, id, "", 6, y, 34, 34, OWN}, {B, id + 1, "", 42, y, 34, 34, OWN}, {B, id + 2, "", 78, y, 34, 34, OWN}, \
      {B, id + 3, "", 114, y, 34, 34, OWN}, {B, id + 4, "", 150, y, 34, 34, OWN},                          \
      {B, id + 5, "", 186, y, 34, 34, OWN}, {B, id + 6, "", 222, y, 34, 34, OWN},                          \
      {B, id + 7, "", 258, y, 34, 34, OWN}
// The three rows take the ids 410 to 433 without a gap, so each row's first id is the one above
// plus 8. The rows span y 22 to 128, as the scroll bar does (22 + 106).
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

// LBS_EXTENDEDSEL is what makes the Ctrl+click of the hint texts work; lists with SINGLE hold one
// choice at a time.
constexpr DWORD MULTI = LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                SINGLE = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// 164 and 114: what to save, the drive, the progress bar.
#define FDSAVE_ITEMS                                                                                              \
  {S, -1, "保管元材料種類", 6, 6, 140, 8, SS_LEFT}, {L, 251, nullptr, 6, 16, 140, 120, MULTI},                     \
      {B, 157, "全てを選択", 6, 140, 60, 14, PUSH},                                                                 \
      {S, -1, "Ctrlキーを押しながら、マウスをクリックすると複数選択できます。", 6, 158, 240, 8, SS_LEFT},            \
      {S, -1, "保管先ﾄﾞﾗｲﾌﾞ", 156, 6, 90, 8, SS_LEFT}, {L, 254, nullptr, 156, 16, 90, 80, SINGLE},                \
      {S, 198, nullptr, 156, 104, 90, 12, SS_SUNKEN}, {B, IDOK, "了解", 156, 122, 42, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}, \
      {B, IDCANCEL, "取消", 204, 122, 42, 14, PUSH}
// Both save dialogs expand the same macro, so a changed id or position reaches both. They differ
// only in template id and caption. Labels that no code has to address carry the id -1.
const DlgItem k164[] = {FDSAVE_ITEMS};
const DlgItem k114[] = {FDSAVE_ITEMS};
#undef FDSAVE_ITEMS
// The multiple-choice list has id 251 here as in the save dialogs, but the select-all button is
// 202, not 157.
const DlgItem k165[] = {
    {plat::CTL_EDIT, 1029, nullptr, 6, 6, 90, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {L, 196, nullptr, 6, 20, 90, 100, SINGLE},
    {L, 251, nullptr, 104, 6, 150, 114, MULTI},
    {B, 202, "全て選択", 104, 124, 50, 14, PUSH},
    {S, -1, "  Ctrlキーを押した状態で、マウスをクリックすると、複数の材料種類が選択できます。", 6, 144, 250, 8, SS_LEFT},
    {S, 198, nullptr, 6, 124, 90, 12, 0},
    {B, IDOK, "了解", 160, 124, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {B, IDCANCEL, "取消", 210, 124, 44, 14, PUSH},
};
// Read from right to left, as the arrow shows: several types chosen in 251 go into the one
// destination chosen in 252.
const DlgItem k1024[] = {
    {S, -1, "復元元材料マスタのフロッピーをセットして下さい。", 6, 4, 250, 8, SS_LEFT},
    {S, -1, "復元先工事材料", 6, 16, 100, 8, SS_LEFT}, {L, 252, nullptr, 6, 26, 100, 110, SINGLE},
    {plat::CTL_EDIT, 1029, nullptr, 112, 26, 60, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {L, 196, nullptr, 112, 40, 60, 96, SINGLE},
    {S, -1, "←", 176, 26, 10, 8, SS_LEFT},
    {S, -1, "復元元材料種類", 190, 16, 110, 8, SS_LEFT}, {L, 251, nullptr, 190, 26, 110, 110, MULTI},
    {B, 202, "全て選択", 190, 140, 50, 14, PUSH},
    {S, 198, nullptr, 6, 142, 166, 12, SS_SUNKEN},
    {S, -1, "  Ctrlキーを押した状態で、マウスをクリックすると、複数の材料種類が選択できます。", 6, 160, 330, 8, SS_LEFT},
    {B, IDOK, "了解", 196, 172, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {B, IDCANCEL, "取消", 250, 172, 50, 14, PUSH},
};

// The full-width letters are part of the font's name; with another spelling Windows would
// substitute a different font.
const char kGothic[] = "ＭＳ ゴシック";
// Each row gives id, caption, font, point size, width, height, window style and controls. Dialog
// units scale with the font, so a new font or size resizes the whole dialog. CountOf keeps the
// control count in step with its table.
const plat::DialogTemplate kDialogs[] = {
    {IDD_DENTAKU, "電卓", kGothic, 12, 128, 122, PAL, k11035, plat::CountOf(k11035)},
    {IDD_HISTLIST, "", kGothic, 9, 120, 80, WS_POPUP | WS_BORDER, k21004, plat::CountOf(k21004)},
    {IDD_TANNISEL, "単位", kGothic, 12, 138, 57, PAL, k138, plat::CountOf(k138)},
    {IDD_KEIHIKUBUN, "経費区分", kGothic, 12, 48, 21, PAL, k11038, plat::CountOf(k11038)},
    {IDD_SYMBOLSEL, "シンボル選択", "ＭＳ Ｐゴシック", 9, 310, 154, DLG, k172, plat::CountOf(k172)},
    {164, "工事材料の保管", "ＭＳ Ｐゴシック", 9, 252, 170, DLG, k164, plat::CountOf(k164)},
    {114, "材料マスターの保管", "ＭＳ Ｐゴシック", 9, 252, 170, DLG, k114, plat::CountOf(k114)},
    {165, "工事材料の復元", "ＭＳ Ｐゴシック", 9, 260, 156, DLG, k165, plat::CountOf(k165)},
    {1024, "材料マスタ復元の実行", "ＭＳ ゴシック", 11, 340, 192, DLG, k1024, plat::CountOf(k1024)},
};
}  // namespace

// Has to run before a dialog is created from one of these ids; both palettes call it in their
// constructors ahead of Create.
void RegisterAuxInputResources() { plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs)); }
