// The templates of the sheet commands' small dialogs. Control ids and texts are the
// program's; positions are in dialog units.
#include "sheetdlgres.h"

#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/window.h"

namespace {
using plat::DlgItem;
// Describes a set of small dialogs as constant data and hands them to the window layer in one
// call. A control row gives its class, id, text, x, y, width, height and style; kDialogs then ties
// a control array to a dialog id, caption, font, size and frame style. Order within an array
// matters, because tab order, radio groups and the pairing of spin buttons with edit fields follow
// from it. Ids need to differ only inside one dialog: 108 is an edit field in the sort dialog and
// a display box in the advance payment one. Labels and group boxes that need no lookup carry -1.
constexpr int S = plat::CTL_STATIC, E = plat::CTL_EDIT, B = plat::CTL_BUTTON, L = plat::CTL_LISTBOX,
              SB = plat::CTL_SCROLLBAR, UD = plat::CTL_UPDOWN;
// RAD has neither WS_GROUP nor WS_TABSTOP: the first button of a run adds both, and the control
// after the run opens a new group. Without that second WS_GROUP, two neighbouring runs would clear
// each other's choice, as 1291-1292 and 114-118 in kNebiki would. SPIN uses UDS_AUTOBUDDY, which
// takes the control just before it as its partner, so a UD row must directly follow its edit
// field; a label put between them would receive the number instead. NUM aligns right but does not
// limit typing to digits; the rate field 108 of kNebiki adds ES_NUMBER for that.
constexpr DWORD PUSH = BS_PUSHBUTTON | WS_TABSTOP, DEF = BS_DEFPUSHBUTTON | WS_TABSTOP,
                CHK = BS_AUTOCHECKBOX | WS_TABSTOP, RAD = BS_AUTORADIOBUTTON, EDT = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                NUM = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, SPIN = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
                BOX = SS_SUNKEN | SS_WHITERECT, DLG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// 137 sort conditions.
const DlgItem kSortCond[] = {
    {B, 8105, "ﾏｽﾀ順", 10, 8, 50, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 8106, "名称順", 10, 22, 50, 10, RAD},
    {B, 8107, "規格順", 10, 36, 50, 10, RAD},
    {E, 108, nullptr, 66, 21, 30, 12, NUM | WS_GROUP},
    {UD, 1014, nullptr, 96, 21, 10, 12, SPIN},
    {S, -1, "(先頭からの文字数)", 108, 23, 70, 8, SS_LEFT},
    {B, 1, "了解", 40, 54, 50, 14, DEF | WS_GROUP},
    {B, 2, "取消", 100, 54, 50, 14, PUSH},
};
// 127 progress (no caption).
const DlgItem kProgress[] = {
    {S, 123, "", 8, 6, 150, 10, SS_LEFT},
    {S, -1, "0%                                  100%", 8, 18, 150, 8, SS_LEFT},
    {S, 125, nullptr, 8, 28, 148, 10, SS_SUNKEN | SS_WHITERECT},
    {B, 2, "中止", 57, 44, 50, 14, PUSH},
};
// 125 dwelling units.
const DlgItem kTosuu[] = {
    {S, -1, "名称：\n\n戸数：", 8, 10, 30, 30, SS_LEFT},
    {E, 1000, nullptr, 40, 8, 100, 12, EDT},
    {E, 180, nullptr, 40, 24, 40, 12, NUM},
    {SB, 182, nullptr, 80, 24, 10, 12, SBS_VERT},
    {E, 139, nullptr, 94, 24, 46, 12, EDT},
    {B, 181, "設定", 30, 46, 50, 14, DEF},
    {B, 2, "取消", 90, 46, 50, 14, PUSH},
};
// 155 mark-up.
const DlgItem kWarikake[] = {
    {B, 8105, "割掛１", 10, 8, 60, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 8106, "割掛２", 10, 22, 60, 10, RAD},
    {B, 8107, "割掛３", 10, 36, 60, 10, RAD},
    {B, 8108, "任意（％）", 10, 50, 60, 10, RAD},
    {E, 1000, nullptr, 74, 49, 34, 12, NUM | WS_GROUP},
    {UD, 1153, nullptr, 108, 49, 10, 12, SPIN},
    {B, 1, "了解", 14, 70, 50, 14, DEF | WS_GROUP},
    {B, 2, "取消", 74, 70, 50, 14, PUSH},
};
// 163 cost rate.
const DlgItem kGenkaRate[] = {
    {E, 1000, nullptr, 20, 10, 40, 12, NUM},
    {UD, 1014, nullptr, 60, 10, 10, 12, SPIN},
    {S, -1, "％", 74, 12, 12, 8, SS_LEFT},
    {B, 1, "OK", 8, 32, 44, 14, DEF},
    {B, 2, "ｷｬﾝｾﾙ", 58, 32, 44, 14, PUSH},
};
// 141 text sizes.
const DlgItem kFontSize[] = {
    {S, -1, "文字の大きさ(%)", 8, 6, 80, 8, SS_LEFT},
    {S, -1, "編集画面", 8, 20, 50, 8, SS_LEFT},
    {E, 1000, nullptr, 62, 18, 30, 12, NUM},
    {UD, 1014, nullptr, 92, 18, 10, 12, SPIN},
    {S, -1, "工事材料", 8, 36, 50, 8, SS_LEFT},
    {E, 180, nullptr, 62, 34, 30, 12, NUM},
    {UD, 1015, nullptr, 92, 34, 10, 12, SPIN},
    {S, -1, "材料種類", 8, 52, 50, 8, SS_LEFT},
    {E, 181, nullptr, 62, 50, 30, 12, NUM},
    {UD, 1016, nullptr, 92, 50, 10, 12, SPIN},
    {S, -1, "材料名称", 8, 68, 50, 8, SS_LEFT},
    {E, 182, nullptr, 62, 66, 30, 12, NUM},
    {UD, 1017, nullptr, 92, 66, 10, 12, SPIN},
    {S, -1, "行の高さ(%)", 112, 22, 60, 8, SS_LEFT},
    {E, 183, nullptr, 112, 34, 30, 12, NUM},
    {UD, 1033, nullptr, 142, 34, 10, 12, SPIN},
    {E, 184, nullptr, 112, 50, 30, 12, NUM},
    {UD, 147, nullptr, 142, 50, 10, 12, SPIN},
    {E, 185, nullptr, 112, 66, 30, 12, NUM},
    {UD, 1021, nullptr, 142, 66, 10, 12, SPIN},
    {B, 1, "OK", 30, 88, 50, 14, DEF},
    {B, 2, "ｷｬﾝｾﾙ", 90, 88, 50, 14, PUSH},
};
// 10001 symbol group: twelve push-like radio buttons.
constexpr DWORD PRAD = BS_AUTORADIOBUTTON | BS_PUSHLIKE;
// The twelve buttons form one exclusive group: the first carries WS_GROUP and the OK button opens
// the next group. BS_PUSHLIKE makes the chosen one look pressed in. Their ids do not run on: 8105
// to 8112 cover the first eight, then come 1121, 1110, 1304 and 1305, so a position cannot be
// worked out as id - 8105 beyond the eighth (8112 gives 7, but 1121 gives -6984). Rows are 16
// units apart, so the sixth starts at 8 + 5 * 16 = 88 and ends at 102, above the OK button at 110.
const DlgItem kSymbolGroup[] = {
    {B, 8105, "", 8, 8, 70, 14, PRAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "", 82, 8, 70, 14, PRAD},
    {B, 8107, "", 8, 24, 70, 14, PRAD},  {B, 8108, "", 82, 24, 70, 14, PRAD},
    {B, 8109, "", 8, 40, 70, 14, PRAD},  {B, 8110, "", 82, 40, 70, 14, PRAD},
    {B, 8111, "", 8, 56, 70, 14, PRAD},  {B, 8112, "", 82, 56, 70, 14, PRAD},
    {B, 1121, "", 8, 72, 70, 14, PRAD},  {B, 1110, "", 82, 72, 70, 14, PRAD},
    {B, 1304, "", 8, 88, 70, 14, PRAD},  {B, 1305, "", 82, 88, 70, 14, PRAD},
    {B, 1, "OK", 20, 110, 56, 14, DEF | WS_GROUP}, {B, 2, "ｷｬﾝｾﾙ", 84, 110, 56, 14, PUSH},
};
// 142 accessory row.
const DlgItem kSijizai[] = {
    {S, -1, "設定範囲", 8, 8, 40, 8, SS_LEFT},
    {E, 1083, nullptr, 50, 6, 28, 12, NUM | ES_READONLY},
    {S, -1, "行～", 80, 8, 16, 8, SS_LEFT},
    {E, 1084, nullptr, 98, 6, 28, 12, NUM | ES_READONLY},
    {S, -1, "行", 128, 8, 10, 8, SS_LEFT},
    {S, 1078, "設定対象金額", 8, 24, 60, 8, SS_LEFT},
    {E, 134, nullptr, 70, 22, 80, 12, NUM | ES_READONLY},
    {S, -1, "名称", 8, 40, 30, 8, SS_LEFT},
    {E, 137, nullptr, 40, 38, 110, 12, EDT},
    {L, 1085, nullptr, 40, 52, 110, 36, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER},
    {B, 8105, "設定率", 8, 94, 40, 10, RAD | WS_GROUP | WS_TABSTOP},
    {E, 1086, nullptr, 52, 93, 30, 12, NUM | WS_GROUP},
    {UD, 1087, nullptr, 82, 93, 10, 12, SPIN},
    {S, -1, "%", 94, 95, 10, 8, SS_LEFT},
    {B, 8106, "数量×", 8, 110, 40, 10, RAD | WS_GROUP | WS_TABSTOP},
    {E, 1088, nullptr, 52, 109, 40, 12, NUM | WS_GROUP},
    {S, -1, "円", 94, 111, 10, 8, SS_LEFT},
    {S, -1, "端数", 8, 128, 20, 8, SS_LEFT},
    {B, 4090, "無", 30, 127, 22, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 4091, "十", 54, 127, 22, 10, RAD},
    {B, 4092, "百", 78, 127, 22, 10, RAD},
    {B, 4093, "千", 102, 127, 22, 10, RAD},
    {B, 4094, "万", 126, 127, 22, 10, RAD},
    {B, 1, "OK", 30, 144, 50, 14, DEF | WS_GROUP},
    {B, 2, "ｷｬﾝｾﾙ", 90, 144, 50, 14, PUSH},
};
// 11042 advance payment.
const DlgItem kMaekin[] = {
    {S, -1, "名称", 8, 8, 24, 8, SS_LEFT},
    {E, 1076, nullptr, 34, 6, 110, 12, EDT},
    {S, -1, "\\", 8, 24, 10, 12, SS_LEFT},
    {S, 108, nullptr, 20, 22, 124, 16, BOX},
    {B, 17, "7", 20, 44, 30, 16, PUSH}, {B, 18, "8", 52, 44, 30, 16, PUSH}, {B, 19, "9", 84, 44, 30, 16, PUSH},
    {B, 14, "4", 20, 62, 30, 16, PUSH}, {B, 15, "5", 52, 62, 30, 16, PUSH}, {B, 16, "6", 84, 62, 30, 16, PUSH},
    {B, 11, "1", 20, 80, 30, 16, PUSH}, {B, 12, "2", 52, 80, 30, 16, PUSH}, {B, 13, "3", 84, 80, 30, 16, PUSH},
    {B, 10, "0", 20, 98, 30, 16, PUSH}, {B, 20, "000", 52, 98, 30, 16, PUSH}, {B, 26, "CE", 84, 98, 30, 16, PUSH},
    {B, 1287, "値を0に戻す", 20, 118, 90, 10, CHK},
    {B, 1, "設定", 20, 134, 56, 14, DEF}, {B, 2, "取消", 84, 134, 56, 14, PUSH},
};

// 3435 discount settings with its keypad.
const DlgItem kNebiki[] = {
    {B, 1285, "値引名称1", 8, 8, 50, 10, CHK},
    {E, 1283, nullptr, 62, 6, 130, 12, EDT},
    {S, -1, "値引名称", 8, 24, 50, 8, SS_LEFT},
    {E, 1034, nullptr, 62, 22, 130, 12, EDT},
    {L, 1032, nullptr, 62, 36, 130, 30, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER},
    {B, 1036, "値引名称2", 8, 70, 50, 10, CHK},
    {E, 1284, nullptr, 62, 68, 130, 12, EDT},
    {B, 134, "金額値引き", 8, 88, 60, 10, CHK},
    {S, 164, nullptr, 8, 100, 110, 16, BOX},
    {B, 17, "7", 8, 120, 26, 14, PUSH}, {B, 18, "8", 36, 120, 26, 14, PUSH}, {B, 19, "9", 64, 120, 26, 14, PUSH},
    {B, 23, "÷", 92, 120, 26, 14, PUSH},
    {B, 14, "4", 8, 136, 26, 14, PUSH}, {B, 15, "5", 36, 136, 26, 14, PUSH}, {B, 16, "6", 64, 136, 26, 14, PUSH},
    {B, 21, "×", 92, 136, 26, 14, PUSH},
    {B, 11, "1", 8, 152, 26, 14, PUSH}, {B, 12, "2", 36, 152, 26, 14, PUSH}, {B, 13, "3", 64, 152, 26, 14, PUSH},
    {B, 24, "－", 92, 152, 26, 14, PUSH},
    {B, 10, "0", 8, 168, 26, 14, PUSH}, {B, 20, "000", 36, 168, 26, 14, PUSH}, {B, 30, "・", 64, 168, 26, 14, PUSH},
    {B, 22, "＋", 92, 168, 26, 14, PUSH},
    {B, 1181, "CL", 8, 184, 54, 14, PUSH}, {B, 25, "＝", 64, 184, 54, 14, PUSH},
    {B, 1294, "掛率値引き", 128, 88, 64, 10, CHK},
    {E, 108, nullptr, 128, 100, 40, 12, NUM | ES_NUMBER},
    {UD, 1033, nullptr, 168, 100, 10, 12, SPIN},
    {S, -1, "％", 180, 102, 12, 8, SS_LEFT},
    {B, 8105, " 5%", 128, 116, 32, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "10%", 162, 116, 32, 10, RAD},
    {B, 8107, "15%", 128, 128, 32, 10, RAD}, {B, 8108, "20%", 162, 128, 32, 10, RAD},
    {S, -1, "端数", 128, 142, 30, 8, SS_LEFT},
    {B, 1291, "値引金額", 128, 152, 50, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 1292, "計　金額", 180, 152, 50, 10, RAD},
    {B, 114, "千円", 128, 166, 30, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 115, "百円", 160, 166, 30, 10, RAD},
    {B, 116, "十円", 192, 166, 30, 10, RAD}, {B, 118, "なし", 224, 166, 30, 10, RAD},
    {B, 1096, "範囲", 128, 180, 40, 10, CHK | WS_GROUP},
    {B, 1163, "小計等を無視する", 170, 180, 84, 10, CHK},
    {B, 1, "設定", 140, 196, 50, 14, DEF}, {B, 2, "取消", 196, 196, 50, 14, PUSH},
};
// 106 labour unit price.
const DlgItem kRoumu[] = {
    {B, -1, "名称", 6, 4, 120, 58, BS_GROUPBOX},
    {B, 117, "労務費", 12, 14, 50, 10, RAD | WS_GROUP | WS_TABSTOP},
    {B, 118, "電工費", 64, 14, 50, 10, RAD},
    {B, 119, "配管費", 12, 28, 50, 10, RAD},
    {B, 120, "任意", 64, 28, 50, 10, RAD},
    {E, 121, nullptr, 12, 42, 108, 12, EDT | WS_GROUP},
    {S, -1, "見積", 132, 8, 24, 8, SS_LEFT},
    {S, 122, nullptr, 158, 6, 80, 14, BOX},
    {S, -1, "原価", 132, 26, 24, 8, SS_LEFT},
    {S, 116, nullptr, 158, 24, 80, 14, BOX},
    {S, -1, "単位", 132, 44, 24, 8, SS_LEFT},
    {E, 123, nullptr, 158, 42, 40, 12, EDT},
    {B, -1, "端数", 6, 66, 232, 24, BS_GROUPBOX},
    {B, 8105, "無", 14, 76, 30, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "十", 58, 76, 30, 10, RAD},
    {B, 8107, "百", 102, 76, 30, 10, RAD}, {B, 8108, "千", 146, 76, 30, 10, RAD}, {B, 8109, "万", 190, 76, 30, 10, RAD},
    {S, 409, nullptr, 6, 94, 232, 14, SS_LEFT},
    {B, 410, "全ての工事項目で設定する", 10, 96, 150, 10, CHK | WS_GROUP},
    {S, 164, nullptr, 6, 112, 150, 16, BOX},
    {B, 1167, "7", 6, 132, 30, 16, PUSH}, {B, 1178, "8", 38, 132, 30, 16, PUSH}, {B, 1179, "9", 70, 132, 30, 16, PUSH},
    {B, 1164, "4", 6, 150, 30, 16, PUSH}, {B, 1175, "5", 38, 150, 30, 16, PUSH}, {B, 1176, "6", 70, 150, 30, 16, PUSH},
    {B, 1161, "1", 6, 168, 30, 16, PUSH}, {B, 1162, "2", 38, 168, 30, 16, PUSH}, {B, 1163, "3", 70, 168, 30, 16, PUSH},
    {B, 1160, "0", 6, 186, 30, 16, PUSH}, {B, 1180, "000", 38, 186, 30, 16, PUSH}, {B, 1181, "CL", 70, 186, 30, 16, PUSH},
    {B, 111, "見積", 110, 132, 46, 16, PUSH},
    {B, 4, "原価", 110, 150, 46, 16, PUSH},
    {B, 1165, "Check1", 110, 170, 46, 10, CHK},
    {B, 1, "設定", 170, 168, 60, 14, DEF}, {B, 2, "取消", 170, 186, 60, 14, PUSH},
};

// 109 unit palette: a 4 x 4 grid of caption-less buttons, a scroll bar and the trades.
const DlgItem kTanni[] = {
    {B, 105, "", 4, 4, 36, 16, PUSH}, {B, 7, "", 42, 4, 36, 16, PUSH}, {B, 11, "", 80, 4, 36, 16, PUSH},
    {B, 15, "", 118, 4, 36, 16, PUSH},
    {B, 106, "", 4, 22, 36, 16, PUSH}, {B, 8, "", 42, 22, 36, 16, PUSH}, {B, 12, "", 80, 22, 36, 16, PUSH},
    {B, 16, "", 118, 22, 36, 16, PUSH},
    {B, 5, "", 4, 40, 36, 16, PUSH}, {B, 9, "", 42, 40, 36, 16, PUSH}, {B, 13, "", 80, 40, 36, 16, PUSH},
    {B, 17, "", 118, 40, 36, 16, PUSH},
    {B, 6, "", 4, 58, 36, 16, PUSH}, {B, 10, "", 42, 58, 36, 16, PUSH}, {B, 14, "", 80, 58, 36, 16, PUSH},
    {B, 18, "", 118, 58, 36, 16, PUSH},
    {SB, 1100, nullptr, 156, 4, 10, 70, SBS_VERT},
    {B, 8105, "電気", 4, 78, 36, 10, RAD | WS_GROUP | WS_TABSTOP}, {B, 8106, "水道", 42, 78, 36, 10, RAD},
    {B, 8107, "設備", 80, 78, 36, 10, RAD}, {B, 8108, "建築", 118, 78, 36, 10, RAD},
};

// A row holds the dialog's id, caption, font face, point size, width, height, frame style, control
// array and its length. An array with no row here is never registered. CountOf takes the length
// from the array itself, so both mentions in a row must name the same array. Sizes are in dialog
// units, which scale with the font: another face or point size resizes the whole dialog. The
// controls have to fit inside: 3435 is 262 x 216, and its lowest buttons end at 196 + 14 = 210.
// Rows 109 and 127 spell out their own frame; 127 has no caption or system menu.
const plat::DialogTemplate kDialogs[] = {
    {109, "単位", "ＭＳ ゴシック", 12, 170, 92, WS_POPUP | WS_CAPTION | WS_SYSMENU, kTanni, plat::CountOf(kTanni)},
    {3435, "値引き設定", "ＭＳ ゴシック", 11, 262, 216, DLG, kNebiki, plat::CountOf(kNebiki)},
    {106, "労務単価の変更", "ＭＳ ゴシック", 11, 244, 208, DLG, kRoumu, plat::CountOf(kRoumu)},
    {137, "並べ替え条件の設定", "ＭＳ Ｐゴシック", 9, 190, 76, DLG, kSortCond, plat::CountOf(kSortCond)},
    {127, "", "ＭＳ ゴシック", 9, 164, 64, WS_POPUP | WS_BORDER | DS_MODALFRAME, kProgress, plat::CountOf(kProgress)},
    {125, "戸数設定", "ＭＳ ゴシック", 11, 150, 68, DLG, kTosuu, plat::CountOf(kTosuu)},
    {155, "割掛の設定", "ＭＳ Ｐゴシック", 9, 140, 92, DLG, kWarikake, plat::CountOf(kWarikake)},
    {163, "原価-単価率", "ＭＳ Ｐゴシック", 9, 110, 54, DLG, kGenkaRate, plat::CountOf(kGenkaRate)},
    {141, "文字の大きさ", "ＭＳ Ｐゴシック", 9, 170, 110, DLG, kFontSize, plat::CountOf(kFontSize)},
    {10001, "図面ｼﾝﾎﾞﾙｸﾞﾙｰﾌﾟ", "ＭＳ Ｐゴシック", 9, 160, 132, DLG, kSymbolGroup, plat::CountOf(kSymbolGroup)},
    {142, "支持材料の設定", "ＭＳ Ｐゴシック", 9, 170, 166, DLG, kSijizai, plat::CountOf(kSijizai)},
    {11042, "前金設定", "ＭＳ Ｐゴシック", 9, 156, 156, DLG, kMaekin, plat::CountOf(kMaekin)},
};

}  // namespace

// The tables sit in an unnamed namespace, so this function is their one way out of here. It keeps
// no flag of its own about having run, so calling it once, as the header asks, is up to the
// caller. A new dialog needs its control array and a row in kDialogs, but no change in this
// function.
void RegisterSheetDialogResources() {
  // The table, the control arrays it points to and their strings are constants with static
  // lifetime, so pointers to them stay valid after this call returns and until the program ends.
  // No length is written here, and kDialogs has no closing row to mark its end.
  RegisterDialogTable(kDialogs);
}
