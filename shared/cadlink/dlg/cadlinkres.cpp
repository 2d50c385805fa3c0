// Dialog tables of the CAD link's dialogs.
#include "cadlinkres.h"

#include "cadzairegdlg.h"
#include "plat/controls.h"
#include "plat/window.h"

namespace {
using plat::CTL_BUTTON;
using plat::CTL_CUSTOM;
using plat::CTL_EDIT;
using plat::CTL_LISTBOX;
using plat::CTL_SCROLLBAR;
using plat::CTL_STATIC;

// Leaves out the default style: the button that Enter presses is spelled BS_DEFPUSHBUTTON in each
// table, and a dialog should have just one.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// WS_SYSMENU gives the caption its close box, which Windows reports as command 2 (IDCANCEL), the
// same id as the 戻る and 追加しない buttons. Closing the window and pressing those buttons therefore
// reach the dialog as one command.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Without LBS_NOTIFY the dialog would get no message when a row is selected or double-clicked.
// LBS_NOINTEGRALHEIGHT keeps the height as given instead of shrinking it to whole rows, so the
// four lists of the registration form, all 110 high, end on one line.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// ES_AUTOHSCROLL lets an entry run past the visible width; without it typing would stop at the
// right edge of the box.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The registration dialog; NAME, SPEC, UNIT and the pad keys differ between the forms.
#define ZAIREG_FORM(NAME, SPEC, UNIT, K0, K1, K2, K3, K4, K5, K6, K7, K8, K9, K00, K000, KDOT, KCL) \
  {CTL_STATIC, -1, "追加図面材料", 6, 4, 100, 10, SS_LEFT},                                          \
  {CTL_LISTBOX, 171, nullptr, 6, 15, 110, 110, kList},                                               \
  {CTL_STATIC, -1, "登録先ﾕｰｻﾞ工事材料、種類、名称", 122, 4, 200, 10, SS_LEFT},                     \
  {CTL_LISTBOX, 235, nullptr, 122, 15, 90, 110, kList},                                              \
  {CTL_LISTBOX, 166, nullptr, 216, 15, 90, 110, kList},                                              \
  {CTL_LISTBOX, 167, nullptr, 310, 15, 110, 110, kList},                                             \
  {CTL_STATIC, -1, "名称", 6, 132, 24, 10, SS_LEFT},                                                 \
  {CTL_EDIT, NAME, nullptr, 32, 130, 150, 12, kEdit},                                                \
  {CTL_STATIC, -1, "規格", 6, 146, 24, 10, SS_LEFT},                                                 \
  {CTL_EDIT, SPEC, nullptr, 32, 144, 150, 12, kEdit},                                                \
  {CTL_STATIC, -1, "単位", 6, 160, 24, 10, SS_LEFT},                                                 \
  {CTL_EDIT, UNIT, nullptr, 32, 158, 50, 12, kEdit},                                                 \
  {CTL_BUTTON, 1000, "売 価", 6, 176, 40, 12, kPush},                                                \
  {CTL_EDIT, 128, nullptr, 48, 176, 50, 12, kEdit},                                                  \
  {CTL_BUTTON, 1002, "原 価1", 6, 190, 40, 12, kPush},                                               \
  {CTL_EDIT, 219, nullptr, 48, 190, 50, 12, kEdit},                                                  \
  {CTL_BUTTON, 1003, "原 価2", 6, 204, 40, 12, kPush},                                               \
  {CTL_EDIT, 220, nullptr, 48, 204, 50, 12, kEdit},                                                  \
  {CTL_BUTTON, 1004, "原 価3", 6, 218, 40, 12, kPush},                                               \
  {CTL_EDIT, 221, nullptr, 48, 218, 50, 12, kEdit},                                                  \
  {CTL_BUTTON, 1006, "歩掛1-1", 104, 176, 40, 12, kPush},                                            \
  {CTL_EDIT, 213, nullptr, 146, 176, 50, 12, kEdit},                                                 \
  {CTL_BUTTON, 1005, "歩掛1-2", 104, 190, 40, 12, kPush},                                            \
  {CTL_EDIT, 214, nullptr, 146, 190, 50, 12, kEdit},                                                 \
  {CTL_BUTTON, 1008, "歩掛1-3", 104, 204, 40, 12, kPush},                                            \
  {CTL_EDIT, 215, nullptr, 146, 204, 50, 12, kEdit},                                                 \
  {CTL_BUTTON, 1009, "歩掛1-4", 104, 218, 40, 12, kPush},                                            \
  {CTL_EDIT, 216, nullptr, 146, 218, 50, 12, kEdit},                                                 \
  {CTL_BUTTON, 1007, "歩 掛2", 104, 232, 40, 12, kPush},                                             \
  {CTL_EDIT, 217, nullptr, 146, 232, 50, 12, kEdit},                                                 \
  {CTL_CUSTOM, 164, nullptr, 206, 130, 96, 16, WS_BORDER},                                           \
  {CTL_BUTTON, K7, "７", 206, 150, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K8, "８", 230, 150, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K9, "９", 254, 150, 22, 16, kPush},                                                   \
  {CTL_BUTTON, KCL, "CL", 278, 150, 24, 16, kPush},                                                  \
  {CTL_BUTTON, K4, "４", 206, 168, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K5, "５", 230, 168, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K6, "６", 254, 168, 22, 16, kPush},                                                   \
  {CTL_BUTTON, KDOT, "・", 278, 168, 24, 16, kPush},                                                 \
  {CTL_BUTTON, K1, "１", 206, 186, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K2, "２", 230, 186, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K3, "３", 254, 186, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K0, "０", 206, 204, 22, 16, kPush},                                                   \
  {CTL_BUTTON, K00, "００", 230, 204, 22, 16, kPush},                                                \
  {CTL_BUTTON, K000, "０００", 254, 204, 48, 16, kPush},                                             \
  {CTL_BUTTON, 1011, nullptr, 310, 130, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1012, nullptr, 346, 130, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1013, nullptr, 382, 130, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1014, nullptr, 310, 148, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1015, nullptr, 346, 148, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1016, nullptr, 382, 148, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1017, nullptr, 310, 166, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1018, nullptr, 346, 166, 34, 16, kPush},                                              \
  {CTL_BUTTON, 1019, nullptr, 382, 166, 34, 16, kPush},                                              \
  {CTL_SCROLLBAR, 1020, nullptr, 418, 130, 8, 52, SBS_VERT},                                         \
  {CTL_BUTTON, 1, "追加", 310, 228, 54, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},                          \
  {CTL_BUTTON, 2, "戻る", 370, 228, 54, 16, kPush}

// Arguments go name, spec, unit, digits 0 to 9, then 00, 000, the point and CL, which is not the
// order of the keys on screen. The ids have gaps: 4 is 1164 but 5 is 1175, and 7 is 1167 while 8
// is 1178. A digit therefore can't be had by subtracting 1160 from the id; each key has to be
// mapped on its own.
const plat::DlgItem kZaiRegEstimate[] = {
    ZAIREG_FORM(1124, 138, 139, 1160, 1161, 1162, 1163, 1164, 1175, 1176, 1167, 1178, 1179, 1182, 1180, 1183, 1181)};
// The pad ids step over 166, 167 and 171 because the macro gives those to list boxes of the same
// dialog. Any new id here must also avoid the fixed ones in the macro, or a lookup by id would
// find the wrong control.
const plat::DlgItem kZaiRegCabinet[] = {
    ZAIREG_FORM(102, 103, 105, 165, 168, 169, 170, 172, 173, 174, 160, 175, 177, 179, 178, 180, 176)};
// Differs from the cabinet form in two keys only: 0 is 265 instead of 165, and 7 is 264 instead of
// 160. Code shared by both forms must not assume one id for these keys.
const plat::DlgItem kZaiRegLedger[] = {
    ZAIREG_FORM(102, 103, 105, 265, 168, 169, 170, 172, 173, 174, 264, 175, 177, 179, 178, 180, 176)};
#undef ZAIREG_FORM

// The shared table macro supplies the upper controls, and the items here continue from y 98.
// Registering unmatched materials is button 238 in this form but 3 in the ledger form, so a
// handler has to know both.
const plat::DlgItem kShuukeiCabinet[] = {
    CADLINK_SHUUKEI_TABLE,
    {CTL_STATIC, -1,
     "   ﾕｰｻﾞ材料と集計材料が、ﾏｯﾁしない場合、基本構成の歩掛材料の図面ﾃｰﾌﾞﾙで、参照ﾃｰﾌﾞﾙを作成して下さい。",
     6, 98, 392, 18, SS_LEFT},
    {CTL_BUTTON, 238, "該当なし材料の登録", 6, 122, 90, 14, kPush},
    {CTL_BUTTON, 1, "追加する", 250, 122, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "追加しない", 326, 122, 70, 14, kPush},
};
// WS_GROUP on 3019 and 3021 splits the radio buttons into two independent pairs, append or replace
// and cost or selling price. Groups follow the order of the items, so the pairs must stay
// together; without the flag on 3021, choosing a price basis would clear the append or replace
// choice.
const plat::DlgItem kShuukeiLedger[] = {
    CADLINK_SHUUKEI_TABLE,
    {CTL_BUTTON, 3019, "既存ﾃﾞｰﾀに追加する。", 6, 98, 120, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 3020, "既存ﾃﾞｰﾀを削除して追加する。", 6, 110, 130, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 3021, "原価ﾍﾞｰｽ", 150, 98, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {CTL_BUTTON, 3022, "売価ﾍﾞｰｽ", 150, 110, 60, 10, BS_AUTORADIOBUTTON},
    {CTL_BUTTON, 3, "該当なし材料の登録", 6, 128, 90, 14, kPush},
    {CTL_BUTTON, 1, "追加する", 250, 128, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {CTL_BUTTON, 2, "追加しない", 326, 128, 70, 14, kPush},
};

// CadZaiRegTemplates picks these by position: estimate, cabinet, ledger. The first two share id
// 21001, so a lookup by id can't tell them apart and they must not go into one resource set.
const plat::DialogTemplate kZaiRegTemplates[] = {
    {21001, "図面材料の登録", "ＭＳ Ｐゴシック", 9, 430, 252, kDialog, kZaiRegEstimate, plat::CountOf(kZaiRegEstimate)},
    {21001, "図面材料の登録", "ＭＳ Ｐゴシック", 9, 430, 252, kDialog, kZaiRegCabinet, plat::CountOf(kZaiRegCabinet)},
    {3476, "図面材料の登録", "ＭＳ Ｐゴシック", 9, 430, 252, kDialog, kZaiRegLedger, plat::CountOf(kZaiRegLedger)},
};
// Index 0 is the cabinet form and 1 the ledger form, both under id 126. The heights leave 6 units
// below the last button row: 122 + 14 + 6 = 142 and 128 + 14 + 6 = 148. Moving that row means
// changing the height too.
const plat::DialogTemplate kShuukeiTemplates[] = {
    {126, "集計挿入", "ＭＳ Ｐゴシック", 9, 404, 142, kDialog, kShuukeiCabinet, plat::CountOf(kShuukeiCabinet)},
    {126, "集計挿入", "ＭＳ Ｐゴシック", 9, 404, 148, kDialog, kShuukeiLedger, plat::CountOf(kShuukeiLedger)},
};
}  // namespace

// The set keeps the address of t, not a copy, so t must outlive every use of the set. The callers
// here pass elements of constant tables that last for the whole program; a temporary would leave a
// dangling pointer.
plat::ResourceSet CadlinkOneDialog(const plat::DialogTemplate& t) {
  plat::ResourceSet s;
  s.dialogs = &t;
  s.dialogCount = 1;
  return s;
}

// The form is recognised by its address, not its contents. A copy of kCadZaiRegEstimate would
// match neither test and get the cabinet dialog, so callers must pass the original object.
const plat::ResourceSet& CadZaiRegTemplates(const CadZaiRegForm& form) {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid. The order must match kZaiRegTemplates, as the returns below use fixed indexes.
  static const plat::ResourceSet sets[] = {CadlinkOneDialog(kZaiRegTemplates[0]), CadlinkOneDialog(kZaiRegTemplates[1]),
                                           CadlinkOneDialog(kZaiRegTemplates[2])};
  if (&form == &kCadZaiRegEstimate) return sets[0];
  if (&form == &kCadZaiRegLedger) return sets[2];
  // The cabinet dialog is the fallback: a newly added form lands here until it gets its own test
  // above.
  return sets[1];
}

// Both dialogs have the same id, so the choice lies in which set is returned, and the caller must
// pass the same ledger value that its own handling of the buttons relies on.
const plat::ResourceSet& ShuukeiTemplates(int ledger) {
  static const plat::ResourceSet sets[] = {CadlinkOneDialog(kShuukeiTemplates[0]), CadlinkOneDialog(kShuukeiTemplates[1])};
  // Any nonzero value means ledger, so 2 or -1 also gives index 1 and the array is never read out
  // of range.
  return sets[ledger ? 1 : 0];
}
