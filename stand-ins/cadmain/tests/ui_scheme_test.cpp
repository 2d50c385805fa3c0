// The command library's colour scheme (process-wide, so this program starts with none),
// owner-drawn colour buttons on a recording device, the dialog handlers, remembered dialog
// positions and the data folders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "halvoapi/ui.h"
#include "plat/controls.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/fonts.h"
#include "plat/modres.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

// Checks the command library through its exported calls, comparing returned values and, for
// drawing, the GDI calls that a recording device context keeps. Lines reduces such a recording to
// coloured segments, which are matched with the rings of Raised2 and Sunken1, while IndexOf finds
// the landmarks that split one recording into paint passes. The scheme, the panel brush and the
// dialog positions outlive each test, so the first test needs untouched state, and later ones set
// the colours they depend on.
struct Seg {
  long x1, y1, x2, y2;
  COLORREF c;
  bool operator==(const Seg& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && c == o.c; }
};
// GoogleTest prints a mismatching segment through this. Going back to decimal matters because the
// stream is shared, and the next segment's coordinates would otherwise come out in hex.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") " << std::hex << s.c << std::dec;
}
// Looks at calls in [from, to) only, so a caller can leave out an earlier paint pass. The colour
// is that of the pen at the time of each LineTo.
std::vector<Seg> Lines(const std::vector<plat::GdiCall>& calls, size_t from, size_t to) {
  std::vector<Seg> out;
  for (size_t i = from; i < to; ++i)
    if (calls[i].name == "LineTo") {
      const auto& a = calls[i].args;
      out.push_back({a[0], a[1], a[2], a[3], calls[i].penColor});
    }
  return out;
}
// Two rings raised on (0, 0, 60, 20): light 255 and 223, dark 127 and 85.
std::vector<Seg> Raised2() {
  // PALETTERGB sets the high byte to 2, so white here is 0x02FFFFFF and does not equal the RGB
  // white used in Sunken1.
  const COLORREF l0 = PALETTERGB(255, 255, 255), d0 = PALETTERGB(127, 127, 127);
  const COLORREF l1 = PALETTERGB(223, 223, 223), d1 = PALETTERGB(85, 85, 85);
  // LineTo leaves out its end point, so a line to x = 60 colours pixels 0 to 59. The dark lines
  // start one pixel in, which leaves the top right and bottom left corners light. The second ring
  // is the first moved in by one pixel on each side.
  return {{0, 0, 60, 0, l0}, {0, 0, 0, 20, l0}, {1, 19, 60, 19, d0}, {59, 1, 59, 20, d0},
          {1, 1, 59, 1, l1}, {1, 1, 1, 19, l1}, {2, 18, 59, 18, d1}, {58, 2, 58, 19, d1}};
}
std::vector<Seg> Sunken1() {
  const COLORREF w = RGB(255, 255, 255), g = RGB(128, 128, 128);
  return {{0, 0, 60, 0, g}, {0, 0, 0, 20, g}, {1, 19, 60, 19, w}, {59, 1, 59, 20, w}};
}
// A missing name gives calls.size(), which is also harmless as the start of a further search: that
// search then finds nothing either.
size_t IndexOf(const std::vector<plat::GdiCall>& calls, const std::string& name, size_t from = 0) {
  for (size_t i = from; i < calls.size(); ++i)
    if (calls[i].name == name) return i;
  return calls.size();
}

// Runs first in this program: nothing is set up yet.
TEST(ColourScheme, GettersBeforeSetUpGiveBlackAndMakeTheBrush) {
  // Holds only while no other test has set a colour. GoogleTest runs suites in the order they are
  // defined unless shuffling is asked for, so this test has to stay first.
  EXPECT_EQ(Hv_Volib_GetDlgBkgndColor(), 0u);
  HBRUSH b = Hv_Volib_GetPanelColorBrush();
  ASSERT_NE(b, nullptr);
  LOGBRUSH lb{};
  GetObject(b, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, 0u);
}

TEST(ColourScheme, SetColorByTypeAndTheConfigurationBlock) {
  // Every entry differs, so a swapped field shows. The button types read the first three as
  // background, text and disabled colour; the panel types use all seven.
  const COLORREF c[7] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
  QvCadApi_SetColor(0, c);
  EXPECT_EQ(Hv_Volib_GetOkBtnBackgroundColor(), 0x10u);
  EXPECT_EQ(Hv_Volib_GetOkBtnTextColor(), 0x20u);
  EXPECT_EQ(Hv_Volib_GetOkBtnDisabledColor(), 0x30u);
  QvCadApi_SetColor(2, c);   // button set 1
  EXPECT_EQ(Hv_Volib_GetBtnBackgroundColor(1), 0x10u);
  EXPECT_EQ(Hv_Volib_GetBtnTextColor(1), 0x20u);
  EXPECT_EQ(Hv_Volib_GetBtnDisabledColor(1), 0x30u);
  // Type 2 wrote set 1 only, so set 0 is still black.
  EXPECT_EQ(Hv_Volib_GetBtnBackgroundColor(0), 0u);
  EXPECT_EQ(Hv_Volib_GetBtnBackgroundColor(3), 0u) << "out of range reads black";
  EXPECT_EQ(Hv_Volib_GetBtnTextColor(-1), 0u);
  for (int32_t type : {7, -1}) {
    // The sum is unsigned: 7 gives 0x107 and -1 wraps to 0xFF. The first entry therefore differs
    // between the passes, which proves that type -1 writes the panel colours itself.
    const COLORREF p[7] = {0x100u + type, 2, 3, 4, 5, 6, 7};
    QvCadApi_SetColor(type, p);
    EXPECT_EQ(Volib_GetPanelColor(), 0x100u + type);
    EXPECT_EQ(Hv_Volib_GetDlgBkgndColor(), 2u);
    EXPECT_EQ(Hv_Volib_GetPanelPushBtnColor(), 3u);
    EXPECT_EQ(Hv_Volib_GetPanelCheckBtnLampColor(), 4u);
    EXPECT_EQ(Hv_Volib_GetScrollBtnColor(), 5u);
    EXPECT_EQ(Hv_Volib_GetScrollBtnColorLR(), 6u);
    EXPECT_EQ(Hv_Volib_GetScrollBtnColorUP(), 7u);
  }
  EXPECT_EQ(Hv_Volib_GetOkBtnBackgroundColor(), 0x10u) << "the panel colours leave the OK button";
  // The panel colour is 0xFF by now, but the brush is still the black one the first test caused to
  // be made.
  LOGBRUSH lb{};
  GetObject(Hv_Volib_GetPanelColorBrush(), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, 0u) << "the brush is rebuilt only by a load";

  // A block registered now counts from the next set-up on.
  std::vector<uint8_t> block(7800, 0);
  auto put = [&](int at, COLORREF v) { std::memcpy(block.data() + at, &v, 4); };
  // For the OK button the block holds text, background, disabled, whereas QvCadApi_SetColor takes
  // the background first.
  put(6916, 0x00AABBCC), put(6948, 0x11), put(6980, 0x12), put(6984, 0x13), put(6988, 0x14);
  // The three button sets lie 96 bytes apart. Set 2 has its text colour at 7076 + 192 = 7268, its
  // background at 7272 and its disabled colour at 7276.
  for (int i = 0; i < 3; ++i) put(7076 + 96 * i, 0x20 + i), put(7080 + 96 * i, 0x30 + i), put(7084 + 96 * i, 0x40 + i);
  put(7368, 0x51), put(7464, 0x52), put(7560, 0x53), put(7656, 0x54), put(7752, 0x55);
  EXPECT_EQ(Volib_SetTheConfigDataPtr(block.data()), block.data());
  // Registering the block loads nothing: the panel colour is still the 0xFF of the last pass
  // above.
  EXPECT_EQ(Volib_GetPanelColor(), 0x100u - 1);
  HBRUSH b = Volib_InitCadApi(5);
  EXPECT_EQ(b, Hv_Volib_GetPanelColorBrush());
  GetObject(b, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, 0x00AABBCCu);
  EXPECT_EQ(Volib_GetPanelColor(), 0x00AABBCCu);
  EXPECT_EQ(Hv_Volib_GetDlgBkgndColor(), 0x11u);
  EXPECT_EQ(Hv_Volib_GetOkBtnTextColor(), 0x12u);
  EXPECT_EQ(Hv_Volib_GetOkBtnBackgroundColor(), 0x13u);
  EXPECT_EQ(Hv_Volib_GetOkBtnDisabledColor(), 0x14u);
  EXPECT_EQ(Hv_Volib_GetBtnTextColor(2), 0x22u);
  EXPECT_EQ(Hv_Volib_GetBtnBackgroundColor(2), 0x32u);
  EXPECT_EQ(Hv_Volib_GetBtnDisabledColor(2), 0x42u);
  EXPECT_EQ(Hv_Volib_GetPanelPushBtnColor(), 0x51u);
  EXPECT_EQ(Hv_Volib_GetScrollBtnColorUP(), 0x55u);
  // The block is a local vector, and a later test calls Volib_InitCadApi again. A pointer left
  // registered would then lead to freed memory.
  Volib_SetTheConfigDataPtr(nullptr);
}

TEST(ColourButtons, BevelsOfRaisedLatchedAndFocusedPressedButtons) {
  HDC dc = plat::CreateRecordingDC(80, 40);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.hDC = dc;
  // The expected segments are written for exactly this rectangle, so a change here means new
  // numbers in Raised2 and Sunken1.
  dis.rcItem = {0, 0, 60, 20};

  // Raised: background, two rings, no frame.
  QvCadApi_ColorBtn_DrawItem(&dis, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  auto calls = plat::RecordedCalls(dc);
  ASSERT_LT(IndexOf(calls, "FillRect"), calls.size());
  EXPECT_EQ(Lines(calls, 0, calls.size()), Raised2());
  EXPECT_EQ(IndexOf(calls, "FrameRect"), calls.size());
  EXPECT_EQ(IndexOf(calls, "DrawFocusRect"), calls.size());

  // Latched: one sunken ring.
  plat::ClearRecordedCalls(dc);
  QvCadApi_ColorBtn_DrawItemSelected(&dis, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  calls = plat::RecordedCalls(dc);
  EXPECT_EQ(Lines(calls, 0, calls.size()), Sunken1());

  // Focused and pressed: the black frame and the focus rectangle, then painted over as
  // sunken with the focus rectangle again; no black frame after the repaint.
  plat::ClearRecordedCalls(dc);
  dis.itemState = ODS_FOCUS | ODS_SELECTED;
  QvCadApi_ColorBtn_DrawItem(&dis, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  calls = plat::RecordedCalls(dc);
  // Each search starts where the previous one ended, so the order frame, focus rectangle, refill
  // is checked along with their presence.
  const size_t frame = IndexOf(calls, "FrameRect");
  ASSERT_LT(frame, calls.size());
  EXPECT_EQ(calls[frame].args, (std::vector<long>{0, 0, 60, 20, (long)RGB(0, 0, 0)}));
  const size_t focus = IndexOf(calls, "DrawFocusRect", frame);
  ASSERT_LT(focus, calls.size());
  // The focus rectangle lies 4 pixels inside the button: 60 - 4 = 56 and 20 - 4 = 16.
  EXPECT_EQ(calls[focus].args, (std::vector<long>{4, 4, 56, 16}));
  // The second background fill marks the repaint. Counting lines from here keeps the rings of the
  // first pass out of the comparison.
  const size_t refill = IndexOf(calls, "FillRect", focus);
  ASSERT_LT(refill, calls.size());
  EXPECT_EQ(Lines(calls, refill, calls.size()), Sunken1());
  EXPECT_EQ(IndexOf(calls, "FrameRect", refill), calls.size());
  EXPECT_LT(IndexOf(calls, "DrawFocusRect", refill), calls.size());

  // Focused latched button pressed: raised two rings after the repaint.
  plat::ClearRecordedCalls(dc);
  QvCadApi_ColorBtn_DrawItemSelected(&dis, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  calls = plat::RecordedCalls(dc);
  // The item state is still focused and pressed from above. Were either call missing, the index
  // would be calls.size(), the line list empty and the comparison would fail.
  const size_t again = IndexOf(calls, "FillRect", IndexOf(calls, "DrawFocusRect"));
  EXPECT_EQ(Lines(calls, again, calls.size()), Raised2());
  DeleteDC(dc);
}

// One control for each answer of the colour handler: 138 gets a blue background, 139 is left
// alone, the static text takes the panel colour and the edit field gets no brush.
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, 138, "Blue", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, 139, "Plain", 50, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_STATIC, 140, "Label", 7, 25, 40, 10, 0},
    {plat::CTL_EDIT, 141, "", 50, 25, 40, 12, WS_TABSTOP},
};
const plat::DialogTemplate kDlg = {900, "kit", nullptr, 9, 120, 50, WS_CAPTION, kItems, 4};

TEST(ColourButtons, ButtonsWithTheSchemesColoursAndTheDisabledText) {
  const COLORREF ok[3] = {RGB(0, 0, 200), RGB(255, 255, 0), RGB(90, 90, 90)};
  // The set's own disabled colour differs from the OK button's, so the test can tell which of the
  // two is used.
  const COLORREF set0[3] = {RGB(0, 200, 0), RGB(10, 10, 10), RGB(200, 0, 0)};
  QvCadApi_SetColor(0, ok);
  QvCadApi_SetColor(1, set0);
  HWND dlg = CreateDialogIndirectParam(nullptr, &kDlg, nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  HDC dc = plat::CreateRecordingDC(80, 40);
  DRAWITEMSTRUCT dis{};
  dis.hDC = dc;
  dis.hwndItem = GetDlgItem(dlg, 139);
  dis.rcItem = {0, 0, 60, 20};
  dis.itemState = ODS_DISABLED;
  struct Case {
    int which;
    COLORREF back, text, disabled;
  } cases[] = {
      {0, ok[0], ok[1], ok[2]},
      {1, set0[0], set0[1], ok[2]},   // a set's button greys out in the OK button's colour
  };
  for (const Case& c : cases) {
    plat::ClearRecordedCalls(dc);
    if (c.which == 0) Volib_ColorBtn_DrawItem_OkBtn(&dis);
    else Volib_ColorBtn_DrawItem_Btn(&dis, 0);
    const auto texts = plat::RecordedCalls(dc, "DrawText");
    // A disabled caption is drawn twice, first in the text colour and then in the disabled colour.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Plain");
    EXPECT_EQ(texts[0].textColor, c.text);
    EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
    EXPECT_EQ(texts[0].args[4], (long)(DT_SINGLELINE | DT_CENTER | DT_VCENTER));
    EXPECT_EQ(texts[1].textColor, c.disabled);
    EXPECT_EQ(plat::RecordedCalls(dc, "FillRect")[0].args[4], (long)c.back);
  }
  // The owner-draw style is added, the old style returned.
  const DWORD before = GetWindowLong(GetDlgItem(dlg, 139), GWL_STYLE);
  EXPECT_EQ(Volib_ChgBtnStyleOwnerDraw(dlg, 139), before);
  EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, 139), GWL_STYLE), before | BS_OWNERDRAW);
  // The second call finds the style already set and returns it unchanged, so the result is the
  // style before the call, not a sign of a change.
  EXPECT_EQ(QvCadApi_ChgBtnStyleOwnerDraw(dlg, 139), before | BS_OWNERDRAW);
  DeleteDC(dc);
  DestroyWindow(dlg);
}

TEST(DialogHandlers, ControlColoursBackgroundAndControlIds) {
  const COLORREF panel[7] = {RGB(200, 210, 220), 0, 0, 0, 0, 0, 0};
  QvCadApi_SetColor(-1, panel);
  // With no block registered, the set-up keeps the colours just given and builds the brush from
  // them.
  HBRUSH brush = Volib_InitCadApi(0);
  HWND dlg = CreateDialogIndirectParam(nullptr, &kDlg, nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  HDC dc = plat::CreateRecordingDC(80, 40);
  // An odd colour put in beforehand shows that the handler does not touch the device context for
  // control 139.
  SetBkColor(dc, RGB(9, 9, 9));
  EXPECT_EQ(Volib_OnCtlColor(dlg, dc, GetDlgItem(dlg, 139), 3), nullptr);
  EXPECT_EQ(GetBkColor(dc), RGB(9, 9, 9));
  EXPECT_EQ(Volib_OnCtlColor(dlg, dc, GetDlgItem(dlg, 138), 3), brush);
  // A COLORREF holds blue in its third byte, so 0xFF0000 is pure blue.
  EXPECT_EQ(GetBkColor(dc), 0xFF0000u);
  EXPECT_EQ(GetTextColor(dc), 0u);
  EXPECT_EQ(Volib_OnCtlColor(dlg, dc, GetDlgItem(dlg, 140), 6), brush);
  EXPECT_EQ(GetBkColor(dc), RGB(200, 210, 220));
  EXPECT_EQ(Volib_OnCtlColor(dlg, dc, GetDlgItem(dlg, 141), 1), nullptr);

  plat::ClearRecordedCalls(dc);
  EXPECT_EQ(Volib_OnEraseBkgnd(dlg, dc), 1);
  RECT client{};
  GetClientRect(dlg, &client);
  const auto fills = plat::RecordedCalls(dc, "FillRect");
  ASSERT_EQ(fills.size(), 1u);
  // The fill goes one pixel beyond the client area on the right and at the bottom.
  EXPECT_EQ(fills[0].args,
            (std::vector<long>{0, 0, client.right + 1, client.bottom + 1, (long)RGB(200, 210, 220)}));

  EXPECT_EQ(Volib_wParamToCtrlID(MAKELONG(139, BN_CLICKED)), 139);
  SetFocus(GetDlgItem(dlg, 141));
  // The focus may not reach the edit field, for instance when the window cannot take it, so these
  // checks run only if it did.
  if (GetFocus() == GetDlgItem(dlg, 141)) {
    // IDOK is replaced by the focused control's id. The _DefBtn form does this for the given
    // default button instead, and lets IDOK through.
    EXPECT_EQ(Volib_wParamToCtrlID(MAKELONG(IDOK, BN_CLICKED)), 141);
    EXPECT_EQ(Volib_wParamToCtrlID_DefBtn(MAKELONG(139, BN_CLICKED), 139), 141);
    EXPECT_EQ(Volib_wParamToCtrlID_DefBtn(MAKELONG(IDOK, BN_CLICKED), 139), IDOK);
  }
  DeleteDC(dc);
  DestroyWindow(dlg);
}

TEST(DialogPositions, EightSlotsAndNothingOutside) {
  struct Case {
    int index;
    int32_t x, y;
  } unset[] = {{8, 0, 0}, {-1, 0, 0}, {3, -1, -1}};
  // Slots 0 to 7 exist. An index outside them reads (0, 0), an unused slot (-1, -1); starting from
  // 5 shows that both outputs are written.
  for (const Case& c : unset) {
    int32_t x = 5, y = 5;
    Volib_GetDlgPos(c.index, &x, &y);
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
  }
  EXPECT_EQ(Volib_SetDlgPos(2, 100, -20), 2);
  // The index comes back even when nothing is stored, so the return value does not report success.
  EXPECT_EQ(Volib_SetDlgPos(8, 1, 1), 8);
  int32_t x = 0, y = 0;
  Volib_GetDlgPos(2, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -20);
  Volib_GetDlgPos(7, &x, &y);
  EXPECT_EQ(x, -1);

  HWND dlg = CreateDialogIndirectParam(nullptr, &kDlg, nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  MoveWindow(dlg, 123, 45, 200, 100, TRUE);
  EXPECT_EQ(Volib_SaveWindowPlacement(7, dlg), 7);
  EXPECT_EQ(Volib_SaveWindowPlacement(9, dlg), 9);
  Volib_GetDlgPos(7, &x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  DestroyWindow(dlg);
  EXPECT_EQ(Volib_SetCmdPanelType(3), 3);
  EXPECT_EQ(Hv_Volib_GetCmdPanelType(), 3);
  Volib_SetCmdPanelType(0);
}

TEST(DataFolders, PathsByTypeUnderTheProgramsParentFolder) {
  // The base: the program's path without its name and without its folder.
  char exe[1024] = {};
  GetModuleFileName(nullptr, exe, sizeof exe);
  std::string base = exe;
  // For C:\suite\bin\x.exe the first cut leaves C:\suite\bin and the second C:\suite\, with its
  // backslash kept.
  base.erase(base.rfind('\\'));
  base.erase(base.rfind('\\') + 1);
  ASSERT_GT(base.size(), 3u);

  // Flag 1 puts the base in front, 0 gives a relative path. A null or empty file name yields the
  // folder without a closing backslash, and a type outside 0 to 13 fails and empties the
  // destination.
  struct Case {
    int type;
    const char* file;
    int flag;
    std::string want;
    int result;
  } cases[] = {
      {9, "a.txt", 1, base + "KENTIKUD\\HATCH\\a.txt", 0},
      {0, "a.txt", 1, base + "\\a.txt", 0},
      {7, nullptr, 1, base + "SETTEI", 0},
      {2, "", 0, "SETTEI\\OptionMenu", 0},
      {13, "t.tmp", 0, "TEMP\\t.tmp", 0},
      {14, "a.txt", 1, "", -1},
      {-1, nullptr, 0, "", -1},
  };
  for (const Case& c : cases) {
    char out[300] = "old";
    EXPECT_EQ(Volib_GetDataPath(c.type, out, c.file, c.flag), c.result) << c.type;
    EXPECT_EQ(std::string(out), c.want) << c.type;
  }
  // A result longer than 259 characters leaves the destination as it was.
  char out[300] = "old";
  const std::string longName(259, 'n');
  EXPECT_EQ(Volib_GetDataPath(1, out, longName.c_str(), 0), -1);
  EXPECT_STREQ(out, "old");
  // Folder and separator of type 1 take 4 characters, so 255 more make exactly 259, the longest
  // result accepted.
  const std::string fits(259 - 4, 'n');
  EXPECT_EQ(Volib_GetDataPath(1, out, fits.c_str(), 0), 0);
  EXPECT_EQ(std::strlen(out), 259u);

  char cat[300] = "X:\\";
  EXPECT_EQ(Volib_GetDataPathStrcat(7, cat, "b.ini"), 0);
  EXPECT_STREQ(cat, "X:\\SETTEI\\b.ini");
  // Unlike Volib_GetDataPath, the appending form leaves the text as it was on a bad type.
  EXPECT_EQ(Volib_GetDataPathStrcat(14, cat, "b.ini"), -1);
  EXPECT_STREQ(cat, "X:\\SETTEI\\b.ini");
  // 250 characters and the 12 of SETTEI\b.ini make 262, over the limit, so nothing is appended.
  std::string full(250, 'p');
  std::memcpy(cat, full.c_str(), full.size() + 1);
  EXPECT_EQ(Volib_GetDataPathStrcat(7, cat, "b.ini"), -1);
  EXPECT_EQ(std::string(cat), full);
}
}  // namespace
