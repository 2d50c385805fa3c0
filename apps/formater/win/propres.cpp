// Templates of the property dialogs, the font dialog and the file choice, and the colour
// swatches of their colour buttons (drawn by res/make-bitmaps.sh).
#include "plat/controls.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "propdlgs.h"
#include "propids.h"

namespace {

using plat::DlgItem;

const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// WS_GROUP starts a new group that lasts until the next control with WS_GROUP. The push buttons,
// check boxes and edits carry it so that each one closes a run of radios standing before it in the
// item list.
const DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
// The first radio of a run carries WS_GROUP and the rest use kRadio without it. Checking an auto
// radio button clears the others of its group only, so a run that began with kRadio would join the
// radios before it and the two choices would clear each other.
const DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
const DWORD kRadio = BS_AUTORADIOBUTTON;
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
// Positions and sizes use this style and not kDigits, because they are shown with two decimals and
// ES_NUMBER would refuse the decimal point.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
const DWORD kReadOnly = kEdit | ES_READONLY;
const DWORD kDigits = kEdit | ES_NUMBER;
// UDS_AUTOBUDDY ties the spin to the control just before it in the item list, and UDS_SETBUDDYINT
// lets it write its position into that edit. UDS_NOTHOUSANDS keeps the written number free of
// separators, so 1000 does not turn into 1,000.
const DWORD kIntSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY;
// The position spins only report up or down; the frame writes the edit itself.
const DWORD kStepSpin = UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_AUTOBUDDY;
// BS_BITMAP shows a picture in place of the caption, which is why the swatches have empty texts.
// The WS_GROUP here also parts the swatches from the step radios: FRAME_COLOURS directly follows
// FRAME_POSITION, and the group box between them carries no WS_GROUP.
const DWORD kSwatchFirst = BS_AUTORADIOBUTTON | BS_BITMAP | WS_GROUP | WS_TABSTOP;
const DWORD kSwatch = BS_AUTORADIOBUTTON | BS_BITMAP;
// Labels have no WS_GROUP, so a label alone does not end a run of radios.
const DWORD kLabel = SS_LEFT;

// The label sits 2 units lower than the Y given, so that it lines up with an edit of the same Y:
// at Y 8 the label covers 10 to 20 and the edit 8 to 20. The id is -1; a label that code has to
// reach by id is written out as a full row instead, with the 2 units already added.
#define L(TEXT, X, Y, W) {plat::CTL_STATIC, -1, TEXT, X, Y + 2, W, 10, kLabel}
#define EDIT(ID, X, Y, W, STYLE) {plat::CTL_EDIT, ID, "", X, Y, W, 12, STYLE}
// Must stand directly after its EDIT, since the spin takes the control before it as its buddy.
// Position 0, 0 does not matter: UDS_ALIGNRIGHT moves the spin to the right edge of that edit.
#define INTSPIN(ID) {plat::CTL_UPDOWN, ID, nullptr, 0, 0, 10, 12, kIntSpin}

// Position and size with their spins, and the step radios.
#define FRAME_POSITION                                                                 \
  L("X座標：", 8, 8, 34), EDIT(IDC_PF_X, 44, 8, 56, kEdit),                            \
      {plat::CTL_UPDOWN, IDC_PF_X_SPIN, nullptr, 0, 0, 10, 12, kStepSpin},             \
      L("Y座標：", 8, 24, 34), EDIT(IDC_PF_Y, 44, 24, 56, kEdit),                      \
      {plat::CTL_UPDOWN, IDC_PF_Y_SPIN, nullptr, 0, 0, 10, 12, kStepSpin},             \
      L("幅：", 8, 40, 34), EDIT(IDC_PF_WIDTH, 44, 40, 56, kEdit),                     \
      {plat::CTL_UPDOWN, IDC_PF_WIDTH_SPIN, nullptr, 0, 0, 10, 12, kStepSpin},         \
      L("高さ：", 8, 56, 34), EDIT(IDC_PF_HEIGHT, 44, 56, 56, kEdit),                  \
      {plat::CTL_UPDOWN, IDC_PF_HEIGHT_SPIN, nullptr, 0, 0, 10, 12, kStepSpin},        \
      {plat::CTL_BUTTON, -1, "ｽﾃｯﾌﾟ", 108, 4, 64, 66, BS_GROUPBOX},                    \
      {plat::CTL_BUTTON, IDC_PF_STEP1, "調整", 114, 18, 52, 12, kRadioFirst},          \
      {plat::CTL_BUTTON, IDC_PF_STEP01, "微調整", 114, 34, 52, 12, kRadio},            \
      {plat::CTL_BUTTON, IDC_PF_STEP001, "微々調整", 114, 50, 52, 12, kRadio}

// The eight colour buttons in two rows at Y.
#define SW(I, X, Y, STYLE) {plat::CTL_BUTTON, IDC_PF_COLOUR0 + I, "", X, Y, 40, 15, STYLE}
// The number given to SW is also the row in kColours, so both must keep the same order. With Y at
// 74 the rows lie at 84 and 100, and the last one ends at 115, inside the box that ends at 118.
#define FRAME_COLOURS(Y)                                                                             \
  {plat::CTL_BUTTON, -1, "色", 4, Y, 172, 44, BS_GROUPBOX}, SW(0, 8, Y + 10, kSwatchFirst),         \
      SW(1, 50, Y + 10, kSwatch), SW(2, 92, Y + 10, kSwatch), SW(3, 134, Y + 10, kSwatch),          \
      SW(4, 8, Y + 26, kSwatch), SW(5, 50, Y + 26, kSwatch), SW(6, 92, Y + 26, kSwatch),            \
      SW(7, 134, Y + 26, kSwatch)

// Goes with hasVertical_ of the dialog. With the flag set but no box in the template, OnOK would
// find nothing checked and store 0 in vertical.
#define FRAME_VERTICAL(Y) {plat::CTL_BUTTON, IDC_PF_VERTICAL, "縦書き", 8, Y, 56, 12, kCheck}
// OnCommand answers this button only when hasFont_ is set; otherwise the click goes on to CDialog.
#define FRAME_FONT(Y) {plat::CTL_BUTTON, IDC_PF_FONT, "字体", 70, Y, 44, 14, kPush}
// Expands to two items, label and edit. With kReadOnly the user sees the name but cannot type in
// it, while with kEdit the frame can still lock it at run time for keys that begin with '@'.
#define FRAME_NAME(Y, STYLE) L("名称：", 8, Y, 34), EDIT(IDC_PF_NAME, 44, Y, 128, STYLE)
// The pair is 106 units wide, so X + 106 must stay within the width given in DLG: 196 ends at 302
// in a dialog of 310. The default style on 了解 makes the Enter key press it.
#define OK_CANCEL(X, Y)                                                       \
  {plat::CTL_BUTTON, IDOK, "了解", X, Y, 50, 15, kDefPush},                   \
      {plat::CTL_BUTTON, IDCANCEL, "取消", X + 56, Y, 50, 15, kPush}

// ---- 173 titles, 174 tax texts -------------------------------------------------------------
const DlgItem kStatic3Items[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122),
    L("見積名称：", 184, 8, 44), EDIT(IDC_TITLE_MITSU, 230, 8, 110, kEdit),
    L("請求名称：", 184, 26, 44), EDIT(IDC_TITLE_SEIKYU, 230, 26, 110, kEdit),
    L("納品名称：", 184, 44, 44), EDIT(IDC_TITLE_NOUHIN, 230, 44, 110, kEdit),
    {plat::CTL_BUTTON, IDC_HIDE_KOUJI, "工事別では表示しない。", 184, 66, 130, 12, kCheck},
    {plat::CTL_BUTTON, IDC_HIDE_TANPYO, "単標では表示しない。", 184, 80, 130, 12, kCheck},
    OK_CANCEL(234, 124),
};
// Takes over two edit ids of the title dialog with another meaning: IDC_TITLE_MITSU holds the text
// for 消費税有 and IDC_TITLE_SEIKYU the one for 消費税無. Control ids need to be unique only within one
// dialog.
const DlgItem kStaticTaxItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122),
    L("消費税有：", 184, 8, 44), EDIT(IDC_TITLE_MITSU, 230, 8, 110, kEdit),
    L("消費税無：", 184, 26, 44), EDIT(IDC_TITLE_SEIKYU, 230, 26, 110, kEdit),
    OK_CANCEL(234, 124),
};

// ---- 169 amounts ------------------------------------------------------------------------------
const DlgItem kKingakuItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_FONT(122), FRAME_NAME(142, kEdit),
    {plat::CTL_BUTTON, IDC_IGNORE_NAME, "名称１を無視する", 184, 8, 100, 12, kCheck},
    {plat::CTL_BUTTON, IDC_TAX_INCLUDED, "消費税を含む", 184, 24, 100, 12, kCheck},
    L("名称1と名称2の割合", 184, 42, 150), L("または", 184, 54, 150), L("名称1と名称2のｽﾍﾟｰｽの数", 184, 66, 150),
    EDIT(IDC_SHARE, 184, 82, 44, kDigits), INTSPIN(IDC_SHARE_SPIN),
    {plat::CTL_STATIC, -1, "字体で水平中央にすると、ｽﾍﾟｰｽの数になります。", 184, 100, 156, 20, kLabel},
    OK_CANCEL(234, 142),
};

// ---- 180 date, 177 page, 175 memo ----------------------------------------------------------------
const DlgItem kDateItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kReadOnly),
    {plat::CTL_BUTTON, -1, "表示", 180, 4, 70, 70, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_DATE_ALL, "全て", 188, 16, 50, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_DATE_ALL + 1, "年", 188, 30, 50, 12, kRadio},
    {plat::CTL_BUTTON, IDC_DATE_ALL + 2, "月", 188, 44, 50, 12, kRadio},
    {plat::CTL_BUTTON, IDC_DATE_ALL + 3, "日", 188, 58, 50, 12, kRadio},
    OK_CANCEL(196, 142),
};
const DlgItem kPageItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kEdit),
    {plat::CTL_BUTTON, IDC_ALL_PAGES, "全ページを付ける", 184, 8, 100, 12, kCheck},
    OK_CANCEL(196, 142),
};
// The four memo radios have ids in one run from IDC_MEMO1, which is the form CheckOne and
// CheckedIndex need. Their group ends at the edit for the number of lines, not at the label before
// it.
const DlgItem kMemoItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_FONT(122), FRAME_NAME(142, kReadOnly),
    {plat::CTL_BUTTON, IDC_MEMO1, "ﾒﾓ１", 184, 8, 50, 12, kRadioFirst},
    {plat::CTL_BUTTON, IDC_MEMO1 + 1, "ﾒﾓ2", 184, 22, 50, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MEMO1 + 2, "ﾒﾓ3", 184, 36, 50, 12, kRadio},
    {plat::CTL_BUTTON, IDC_MEMO1 + 3, "ﾒﾓ4", 184, 50, 50, 12, kRadio},
    L("行数：", 184, 70, 30), EDIT(IDC_MEMO_LINES, 216, 70, 40, kDigits), INTSPIN(IDC_MEMO_LINES_SPIN),
    OK_CANCEL(196, 142),
};

// ---- 166 address, 167 own-company line, 168 remark -----------------------------------------------
const DlgItem kAdd1Items[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kEdit),
    {plat::CTL_BUTTON, -1, "表示内容", 180, 4, 86, 86, BS_GROUPBOX},
    {plat::CTL_BUTTON, IDC_ADDR_PREF, "都道府県", 188, 16, 70, 12, kCheck},
    {plat::CTL_BUTTON, IDC_ADDR_CITY, "市区町村", 188, 30, 70, 12, kCheck},
    {plat::CTL_BUTTON, IDC_ADDR_TOWN, "町域名", 188, 44, 70, 12, kCheck},
    {plat::CTL_BUTTON, IDC_ADDR_BLOCK, "番地名", 188, 58, 70, 12, kCheck},
    {plat::CTL_BUTTON, IDC_ADDR_BUILDING, "ｱﾊﾟｰﾄ名", 188, 72, 70, 12, kCheck},
    OK_CANCEL(196, 142),
};
#define JISHA(I, TEXT, STYLE) {plat::CTL_BUTTON, IDC_JISHA1 + I, TEXT, 184, 8 + 14 * I, 70, 12, STYLE}
const DlgItem kAdd2Items[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kReadOnly),
    JISHA(0, "自社情報１", kRadioFirst), JISHA(1, "自社情報２", kRadio), JISHA(2, "自社情報３", kRadio),
    JISHA(3, "自社情報４", kRadio), JISHA(4, "自社情報５", kRadio), JISHA(5, "自社情報６", kRadio),
    JISHA(6, "自社情報７", kRadio), JISHA(7, "自社情報８", kRadio),
    OK_CANCEL(196, 142),
};
// Takes the id apart from the row number, because the ids have a gap: rows 0 to 3 are 1176 to
// 1179, but rows 4 to 6 are 1186 to 1188. Counting on from 1176 would miss the last three, so one
// CheckedIndex call cannot cover all seven.
#define BIKOU(ID, I, TEXT, STYLE) {plat::CTL_BUTTON, ID, TEXT, 184, 8 + 13 * I, 50, 12, STYLE}
const DlgItem kBikouItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_FONT(122), FRAME_NAME(142, kReadOnly),
    BIKOU(1176, 0, "備考１", kRadioFirst), BIKOU(1177, 1, "備考２", kRadio), BIKOU(1178, 2, "備考３", kRadio),
    BIKOU(1179, 3, "備考４", kRadio), BIKOU(1186, 4, "備考5", kRadio), BIKOU(1187, 5, "備考6", kRadio),
    BIKOU(1188, 6, "備考7", kRadio),
    L("名称1と名称2の割合", 184, 102, 100), EDIT(IDC_SHARE, 184, 116, 40, kDigits), INTSPIN(IDC_SHARE_SPIN),
    L("％", 228, 116, 12),
    OK_CANCEL(196, 142),
};

// ---- 140 lines, 141 pictures ----------------------------------------------------------------------
#define STYLES(X, Y)                                                                        \
  {plat::CTL_BUTTON, IDC_PEN_SOLID, "実線", X, Y, 60, 12, kRadioFirst},                     \
      {plat::CTL_BUTTON, IDC_PEN_SOLID + 1, "破線", X, Y + 13, 60, 12, kRadio},             \
      {plat::CTL_BUTTON, IDC_PEN_SOLID + 2, "点線", X, Y + 26, 60, 12, kRadio},             \
      {plat::CTL_BUTTON, IDC_PEN_SOLID + 3, "一点鎖線", X, Y + 39, 60, 12, kRadio},         \
      {plat::CTL_BUTTON, IDC_PEN_SOLID + 4, " 二点鎖線", X, Y + 52, 60, 12, kRadio},        \
      {plat::CTL_STATIC, -1, "(実線以外ｻｲｽﾞが１のときのみ有効)", X, Y + 68, 130, 10, kLabel}
// STYLES numbers its radios from IDC_PEN_SOLID in the order of the GDI pen styles, PS_SOLID 0 to
// PS_DASHDOTDOT 4, and kPenItems uses the same run. The pen width has a whole-number spin but a
// plain kEdit, so other characters than digits can be typed there.
const DlgItem kLineItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74),
    L("ﾍﾟﾝｻｲｽﾞ：", 184, 8, 40), EDIT(IDC_PEN_WIDTH, 226, 8, 40, kEdit), INTSPIN(IDC_PEN_WIDTH_SPIN),
    STYLES(184, 28),
    OK_CANCEL(204, 124),
};
// The picture file stands in IDC_PF_NAME, the same id as the name field of the other dialogs, so
// with hasName_ set the frame's DoDataExchange moves it to and from text without extra code.
// Colours, vertical box and font button are left out.
const DlgItem kPictItems[] = {
    FRAME_POSITION,
    L("画像ﾌｧｲﾙ：", 8, 80, 44), EDIT(IDC_PF_NAME, 54, 80, 118, kEdit),
    {plat::CTL_BUTTON, IDC_PICT_BROWSE, "参照", 54, 98, 50, 14, kPush},
    {plat::CTL_BUTTON, IDC_PICT_EDIT, "編集", 110, 98, 50, 14, kPush},
    OK_CANCEL(66, 122),
};

// ---- 147 texts, 148 telephone, 178 customer -------------------------------------------------------
#define DIGIT(I, TEXT, STYLE) {plat::CTL_BUTTON, IDC_DIGIT_ALL + I, TEXT, 184 + 30 * (I % 4), 60 + 14 * (I / 4), 28, 12, STYLE}
// The number label has an id of its own, so code can reach it, unlike the labels made with L.
// DIGIT lays its eight radios out four to a row: number 5 lands in column 1 of row 1, at x 214 and
// y 74.
const DlgItem kStaticItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kEdit),
    {plat::CTL_STATIC, IDC_NUMBER_LABEL, "番号：", 184, 10, 30, 10, kLabel}, EDIT(IDC_NUMBER_TEXT, 216, 8, 100, kEdit),
    {plat::CTL_BUTTON, IDC_HIDE_KOUJI, "工事別では表示しない。", 184, 24, 130, 12, kCheck},
    {plat::CTL_BUTTON, IDC_HIDE_TANPYO, "単標では表示しない。", 184, 36, 130, 12, kCheck},
    {plat::CTL_BUTTON, IDC_YUBIN_MARK, "〒あり", 184, 46, 60, 12, kCheck},
    DIGIT(0, "全て", kRadioFirst), DIGIT(1, "1", kRadio), DIGIT(2, "2", kRadio), DIGIT(3, "3", kRadio),
    DIGIT(4, "4", kRadio), DIGIT(5, "5", kRadio), DIGIT(6, "6", kRadio), DIGIT(7, "7", kRadio),
    {plat::CTL_BUTTON, IDC_POSTAL_FRAME, "枠", 184, 92, 30, 12, kCheck},
    EDIT(IDC_FRAME_WIDTH, 216, 92, 30, kEdit),
    OK_CANCEL(214, 142),
};
const DlgItem kTelFaxItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kEdit),
    {plat::CTL_BUTTON, IDC_FAX, "FAX", 184, 8, 50, 12, kCheck},
    OK_CANCEL(196, 142),
};
// Shares the ids from IDC_DATE_ALL with the date dialog. There the run has four radios and here
// five, so the count passed with the first id differs between the two.
#define HONORIFIC(I, TEXT, STYLE) {plat::CTL_BUTTON, IDC_DATE_ALL + I, TEXT, 188, 16 + 14 * I, 50, 12, STYLE}
const DlgItem kTorihikisakiItems[] = {
    FRAME_POSITION, FRAME_COLOURS(74), FRAME_VERTICAL(124), FRAME_FONT(122), FRAME_NAME(142, kReadOnly),
    {plat::CTL_BUTTON, -1, "敬称", 180, 4, 70, 86, BS_GROUPBOX},
    HONORIFIC(0, "無指定", kRadioFirst), HONORIFIC(1, "様", kRadio), HONORIFIC(2, "御中", kRadio),
    HONORIFIC(3, "殿", kRadio), HONORIFIC(4, "無し", kRadio),
    OK_CANCEL(196, 142),
};

// ---- 137 table, 139 pen ---------------------------------------------------------------------------
// One column: key, caption, width with spin, caption font, data font, separators.
#define COLUMN(X, KEY, CAP, WID, WSPIN, CFONT, BFONT, SEP)                                          \
  {plat::CTL_COMBOBOX, KEY, "", X, 96, 44, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP}, \
      EDIT(CAP, X, 112, 44, kEdit), EDIT(WID, X, 128, 44, kDigits), INTSPIN(WSPIN),                \
      {plat::CTL_BUTTON, CFONT, "字体", X, 144, 44, 13, kPush},                                     \
      {plat::CTL_BUTTON, BFONT, "字体", X, 160, 44, 13, kPush},                                     \
      {plat::CTL_BUTTON, SEP, "", X + 16, 176, 14, 12, kCheck}
// A thin strip with a picture and no text, only 5 or 6 units across its narrow side. It carries
// WS_TABSTOP, so it can also be reached from the keyboard.
#define LINEBTN(ID, X, Y, W, H) {plat::CTL_BUTTON, ID, "", X, Y, W, H, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | WS_GROUP}
// One row: label, text, and three radios for left, centre and right. The first radio starts a
// group, so each row keeps its own choice. The radio ids are passed one by one because they do not
// always follow on: the third row has 1109, 1118 and 1119.
#define FOOT(I, LABEL, EDITID, R1, R2, R3, Y)                                                       \
  {plat::CTL_STATIC, IDC_SH_FOOT_LABEL0 + I, LABEL, 8, Y + 2, 96, 10, kLabel},                    \
      EDIT(EDITID, 106, Y, 120, kEdit),                                                              \
      {plat::CTL_BUTTON, R1, "左端", 232, Y, 34, 12, kRadioFirst},                                  \
      {plat::CTL_BUTTON, R2, "中央", 268, Y, 34, 12, kRadio},                                       \
      {plat::CTL_BUTTON, R3, "右端", 304, Y, 34, 12, kRadio}
// The eight columns start at x 50 and lie 48 apart. Their ids must be looked up per column, not
// counted: the key boxes run from 1097 to 1101 and then jump to 1103, while 1097 + 5 = 1102 is a
// line button. The key box is 120 high because a combo box's height includes its open list;
// closed, it leaves the edits below it free. Seven short line buttons, 11 apart, stand for the
// borders between the eight columns.
const DlgItem kSheetItems[] = {
    FRAME_POSITION,
    L("行数：", 184, 8, 30), EDIT(IDC_SH_ROWS, 216, 8, 40, kDigits), INTSPIN(IDC_SH_ROWS_SPIN),
    {plat::CTL_STATIC, IDC_SH_COLS_LABEL, "列数：", 184, 26, 30, 10, kLabel},
    EDIT(IDC_SH_COLS, 216, 24, 40, kDigits), INTSPIN(IDC_SH_COLS_SPIN),
    L("幅合計", 184, 42, 30), {plat::CTL_STATIC, IDC_SH_TOTAL, "", 216, 44, 40, 10, kLabel | SS_SUNKEN},
    L("ﾀｲﾄﾙ部：", 262, 8, 36), {plat::CTL_BUTTON, IDC_SH_ALL_CAP_FONT, "全字体", 298, 8, 30, 13, kPush},
    L("ﾃﾞｰﾀ部：", 262, 24, 36), {plat::CTL_BUTTON, IDC_SH_ALL_BODY_FONT, "全字体", 298, 24, 30, 13, kPush},
    L("ｷ-：", 8, 96, 40), L("ｾﾙ名：", 8, 112, 40), L("ｾﾙ幅：", 8, 128, 40), L("ﾀｲﾄﾙ部：", 8, 144, 40),
    L("ﾃﾞｰﾀ部：", 8, 160, 40), L("ｶﾝﾏ表示：", 8, 176, 40),
    COLUMN(50, 1097, 1053, 1019, 1054, 1067, 1068, 1090), COLUMN(98, 1098, 1013, 1020, 1055, 1005, 1012, 1091),
    COLUMN(146, 1099, 1014, 1021, 1056, 1006, 1027, 1092), COLUMN(194, 1100, 1015, 1022, 1057, 1007, 1032, 1093),
    COLUMN(242, 1101, 1016, 1023, 1058, 1008, 1033, 1094), COLUMN(290, 1103, 1017, 1024, 1011, 1009, 1034, 1095),
    COLUMN(338, 1104, 1018, 1025, 1026, 1010, 1035, 1096), COLUMN(386, 1110, 1039, 1038, 1040, 1036, 1037, 1114),
    // The line buttons on a small drawing of the table.
    L("ﾗｲﾝ属性：", 330, 4, 50),
    LINEBTN(1086, 340, 16, 90, 6), LINEBTN(1089, 340, 80, 90, 6), LINEBTN(1085, 430, 16, 6, 70),
    LINEBTN(1078, 334, 16, 6, 70), LINEBTN(1087, 340, 30, 90, 5), LINEBTN(1102, 340, 70, 90, 5),
    LINEBTN(1088, 340, 50, 90, 5), LINEBTN(1079, 350, 38, 5, 10), LINEBTN(1080, 361, 38, 5, 10),
    LINEBTN(1081, 372, 38, 5, 10), LINEBTN(1082, 383, 38, 5, 10), LINEBTN(1083, 394, 38, 5, 10),
    LINEBTN(1084, 405, 38, 5, 10), LINEBTN(1105, 416, 38, 5, 10),
    FOOT(0, "工事別下部名称(合計)：", 1161, 1106, 1107, 1108, 196),
    FOOT(1, "工事別下部名称(次項)：", 1163, 31116, 31117, 31118, 212),
    FOOT(2, "単標下部名称(合計)：", 1162, 1109, 1118, 1119, 228),
    FOOT(3, "単標下部名称(次項)：", 1164, 31119, 31120, 31121, 244),
    OK_CANCEL(330, 262),
};
const DlgItem kPenItems[] = {
    L("ｻｲｽﾞ：", 8, 8, 30), EDIT(IDC_PZ_WIDTH, 40, 8, 40, kEdit), INTSPIN(IDC_PZ_WIDTH_SPIN),
    L("色：", 8, 28, 30),
    SW(0, 8, 40, kSwatchFirst), SW(1, 50, 40, kSwatch), SW(2, 92, 40, kSwatch), SW(3, 134, 40, kSwatch),
    SW(4, 8, 56, kSwatch), SW(5, 50, 56, kSwatch), SW(6, 92, 56, kSwatch), SW(7, 134, 56, kSwatch),
    L("ﾀｲﾌﾟ：", 8, 78, 30), STYLES(40, 78),
    {plat::CTL_BUTTON, IDCANCEL, "取消", 60, 160, 50, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 116, 160, 50, 15, kDefPush},
};

// ---- 138 font, 142 file choice ----------------------------------------------------------------------
#define JTRADIO(ID, TEXT, X, Y, STYLE) {plat::CTL_BUTTON, ID, TEXT, X, Y, 40, 12, STYLE}
// Weight, vertical place and horizontal place are three separate radio groups. It is the
// kRadioFirst on the first of each that parts them; the group boxes only draw a border. LBS_SORT
// puts the face names in sorted order, so a row's index need not match the order of adding. The
// size is a percentage of the cell height, as its labels say, and the frame hands it over as
// sizePercent.
const DlgItem kJitaiItems[] = {
    L("字体名：", 8, 6, 40), EDIT(IDC_JT_FACE, 8, 18, 120, kEdit),
    {plat::CTL_LISTBOX, IDC_JT_FACES, "", 8, 32, 120, 110, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {plat::CTL_BUTTON, IDC_JT_UNDERLINE, "下線", 140, 8, 40, 12, kCheck},
    {plat::CTL_BUTTON, IDC_JT_STRIKE, "取消線", 140, 22, 44, 12, kCheck},
    {plat::CTL_BUTTON, IDC_JT_ITALIC, "ｲﾀﾘｯｸ", 140, 36, 44, 12, kCheck},
    L("線の太さ", 190, 8, 36), EDIT(IDC_JT_ULDOTS, 228, 8, 30, kDigits), INTSPIN(IDC_JT_ULDOTS_SPIN),
    {plat::CTL_BUTTON, -1, "太さ", 136, 52, 56, 52, BS_GROUPBOX},
    JTRADIO(IDC_JT_NORMAL, "標準", 142, 62, kRadioFirst), JTRADIO(IDC_JT_BOLD, "ﾎﾞｰﾙﾄﾞ", 142, 75, kRadio),
    JTRADIO(IDC_JT_HEAVY, "強調", 142, 88, kRadio),
    {plat::CTL_BUTTON, -1, "縦位置", 196, 52, 50, 52, BS_GROUPBOX},
    JTRADIO(IDC_JT_TOP, "上端", 202, 62, kRadioFirst), JTRADIO(IDC_JT_VMIDDLE, "中央", 202, 75, kRadio),
    JTRADIO(IDC_JT_BOTTOM, "下端", 202, 88, kRadio),
    {plat::CTL_BUTTON, -1, "横位置", 250, 52, 50, 52, BS_GROUPBOX},
    JTRADIO(IDC_JT_LEFT, "左端", 256, 62, kRadioFirst), JTRADIO(IDC_JT_HCENTRE, "中央", 256, 75, kRadio),
    JTRADIO(IDC_JT_RIGHT, "右端", 256, 88, kRadio),
    L("ｾﾙ高さに対する重み", 136, 110, 80), EDIT(IDC_JT_SIZE, 218, 110, 36, kDigits), INTSPIN(IDC_JT_SIZE_SPIN),
    L("％", 258, 110, 12),
    {plat::CTL_BUTTON, IDC_JT_SAMPLE_BTN, "ｻﾝﾌﾟﾙ：", 8, 148, 44, 14, kPush},
    {plat::CTL_STATIC, IDC_JT_SAMPLE, "Static", 56, 144, 140, 24, kLabel | SS_SUNKEN},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 200, 150, 46, 15, kPush},
    {plat::CTL_BUTTON, IDOK, "了解", 252, 150, 46, 15, kDefPush},
};
// This list has no LBS_SORT, unlike the one for font faces, so names appended to it stay in the
// order they were added. LBS_NOTIFY reports a change of selection to the dialog.
const DlgItem kFileItems[] = {
    EDIT(IDC_FS_NAME, 8, 8, 110, kEdit),
    {plat::CTL_LISTBOX, IDC_FS_LIST, "", 8, 24, 110, 110, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {plat::CTL_CUSTOM, IDC_FS_PREVIEW, "", 126, 8, 120, 126, WS_BORDER},
    OK_CANCEL(140, 142),
};

// ITEMS must be the array itself, since CountOf takes the number of controls from it. A control
// added to an array is therefore counted without a second edit.
#define DLG(ID, CAPTION, CX, CY, ITEMS) {ID, CAPTION, nullptr, 9, CX, CY, kModal, ITEMS, plat::CountOf(ITEMS)}
// Ties each dialog id to its controls; a new item array needs a row here to be registered. The
// width and height must leave room for the lowest and rightmost control, mostly the OK_CANCEL
// pair.
const plat::DialogTemplate kDialogs[] = {
    DLG(IDD_PROP_STATIC3, "プロパティ", 350, 146, kStatic3Items),
    DLG(IDD_PROP_STATICTAX, "プロパティ", 350, 146, kStaticTaxItems),
    DLG(IDD_PROP_KINGAKU, "プロパティ", 350, 164, kKingakuItems),
    DLG(IDD_PROP_DATE, "日付プロパティ", 310, 164, kDateItems),
    DLG(IDD_PROP_PAGE, "プロパティ", 310, 164, kPageItems),
    DLG(IDD_PROP_MEMO, "プロパティ", 310, 164, kMemoItems),
    DLG(IDD_PROP_ADD1, "プロパティ", 310, 164, kAdd1Items),
    DLG(IDD_PROP_ADD2, "プロパティ", 310, 164, kAdd2Items),
    DLG(IDD_PROP_BIKOU, "プロパティ", 310, 164, kBikouItems),
    DLG(IDD_PROP_LINE, "プロパティ", 320, 146, kLineItems),
    DLG(IDD_PROP_PICT, "プロパティ", 180, 144, kPictItems),
    DLG(IDD_PROP_STATIC, "プロパティ", 330, 164, kStaticItems),
    DLG(IDD_PROP_TELFAX, "プロパティ", 310, 164, kTelFaxItems),
    DLG(IDD_PROP_TORIHIKISAKI, "プロパティ", 310, 164, kTorihikisakiItems),
    DLG(IDD_PROP_SHEET, "プロパティ", 446, 284, kSheetItems),
    DLG(IDD_PEN_ZOKUSEI, "ペン属性", 184, 182, kPenItems),
    DLG(IDD_JITAI, "フォント", 306, 172, kJitaiItems),
    DLG(IDD_FILE_SENTAKU, "ファイル選択", 254, 164, kFileItems),
};

// One row for each bitmap id in kColours, which leads from colour to button picture: 0x0000FF has
// IDB_SW_RED, and that is res/sw116.bmp. The numbers in the file names do not follow the colour
// order, so go by the id.
const plat::BitmapRes kSwatches[] = {
    {IDB_SW_BLACK, "res/sw186.bmp", nullptr, 0},   {IDB_SW_RED, "res/sw116.bmp", nullptr, 0},
    {IDB_SW_GREEN, "res/sw181.bmp", nullptr, 0},   {IDB_SW_BLUE, "res/sw182.bmp", nullptr, 0},
    {IDB_SW_MAGENTA, "res/sw184.bmp", nullptr, 0}, {IDB_SW_CYAN, "res/sw185.bmp", nullptr, 0},
    {IDB_SW_YELLOW, "res/sw183.bmp", nullptr, 0},  {IDB_SW_WHITE, "res/sw187.bmp", nullptr, 0},
};

}  // namespace

// Called from every CPropFrameDlg constructor, so that the templates are registered before the
// dialog is opened. Only the first call does the work; later ones return at the flag.
void RegisterPropertyResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Static, so the address passed to RegisterResources stays valid after this function returns, as
  // do the constant tables it points to.
  static plat::ResourceSet set;
  set.dialogs = kDialogs;
  set.dialogCount = plat::CountOf(kDialogs);
  set.bitmaps = kSwatches;
  set.bitmapCount = plat::CountOf(kSwatches);
  plat::RegisterResources(&set);
}
