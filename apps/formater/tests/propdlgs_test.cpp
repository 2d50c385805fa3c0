// The property dialogs reached as the user reaches them (the edit menu's ﾌﾟﾛﾊﾟﾃｨ, Ctrl+P,
// a double click), filled and confirmed or cancelled by a script: what each shows, what
// OK writes back with its one undo step, and what it refuses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formaterfixture.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "propdlgs.h"
#include "propids.h"

CFormaterApp theApp;

namespace {

using Action = std::function<void(CDialog&)>;

// The geometry is shared by the tests below, which check for x 10 and width 30 or step on from y
// 20 and height 5. Colour 0x0000FF is red, since a COLORREF holds red in its low byte; the dialogs
// show it as radio 1141.
LytContent Content(const char* key, const char* text = "", int option = 0) {
  LytContent c;
  c.key = key;
  c.x = 10;
  c.y = 20;
  c.width = 30;
  c.height = 5;
  c.colour = 0x0000FF;
  c.fontName = "ＭＳ 明朝";
  c.fontSize = 50;
  c.weight = 400;
  c.text = text;
  c.option = option;
  return c;
}

// Numbers are compared exactly, which suits values copied or read back from a layout. A field
// added to LytContent must be added here too, or a change to it goes unnoticed by the Cancel test.
bool Same(const LytContent& a, const LytContent& b) {
  return a.key == b.key && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.lineAttr == b.lineAttr && a.colour == b.colour && a.fontName == b.fontName && a.fontSize == b.fontSize &&
         a.format == b.format && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
         a.strikeOut == b.strikeOut && a.lineCount == b.lineCount && a.text == b.text && a.vertical == b.vertical &&
         a.option == b.option;
}

// Reads the control itself and not a dialog member, so the checks see what the user sees. Text
// beyond 511 bytes is cut.
std::string Text(CDialog& d, int id) {
  char buf[512] = {};
  GetDlgItemText(d.m_hWnd, id, buf, sizeof buf);
  return buf;
}
void Type(CDialog& d, int id, const char* text) { plat::test::SetControlText(d, id, text); }
bool Checked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }
void Check(CDialog& d, int id, int on) { plat::test::SetCheck(d, id, on); }
void Press(CDialog& d, int id) { plat::test::PressButton(d, id); }
// IsWindowVisible also asks for visible parents, so this is of use while the dialog is up, inside
// an action.
bool Visible(CDialog& d, int id) { return ::IsWindowVisible(GetDlgItem(d.m_hWnd, id)); }
bool Enabled(CDialog& d, int id) { return ::IsWindowEnabled(GetDlgItem(d.m_hWnd, id)); }
bool ReadOnly(CDialog& d, int id) { return (GetWindowLong(GetDlgItem(d.m_hWnd, id), GWL_STYLE) & ES_READONLY) != 0; }
// Comparing the whole result with a one-element list catches a second ticked radio as well as a
// missing one. The order is that of ids, not of the controls.
std::vector<int> CheckedOf(CDialog& d, const std::vector<int>& ids) {
  std::vector<int> v;
  for (int id : ids)
    if (Checked(d, id)) v.push_back(id);
  return v;
}
// One click on an arrow of a spin, as the spin reports it to its dialog.
void Spin(CDialog& d, int id, int dir) {
  HWND s = GetDlgItem(d.m_hWnd, id);
  const LRESULT range = ::SendMessage(s, UDM_GETRANGE, 0, 0);
  // UDM_GETRANGE returns the upper limit in the low word and the lower one in the high word. Both
  // are signed 16-bit values, hence the casts to short.
  const int lo = (short)HIWORD((uintptr_t)range), hi = (short)LOWORD((uintptr_t)range);
  int next = (int)::SendMessage(s, UDM_GETPOS32, 0, 0) + dir;
  // The position is held at the limits and set before WM_VSCROLL goes out, so the dialog finds the
  // new position when it handles the message. A spin at its limit still sends the message.
  next = next < lo ? lo : next > hi ? hi : next;
  ::SendMessage(s, UDM_SETPOS32, 0, next);
  ::SendMessage(d.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next), (LPARAM)s);
  plat::PumpMessages(5);
}
// The colour radios of the property and pen dialogs. By the tests below 1141 is red, 1143 blue and
// 1145 cyan.
const std::vector<int> kColours = {1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147};

// A test calls Layout to put contents into the model, then Edit to run one property dialog, and
// reads the result through C. The window is already open when the test body starts.
class PropTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Open();
  }
  // A portrait cover page holding the contents, loaded as the target.
  void Layout(const std::vector<LytContent>& contents) {
    // The contents take the way of a real layout: saved to the layout folder first, then loaded by
    // choosing the target through commands. Saving after the target was chosen would leave the
    // model without them. The count check shows that the load took place.
    EditTarget t;
    t.orientCmd = ID_ORIENT_TATE;
    t.pageCmd = ID_PAGE_HYOUSHI;
    auto m = std::make_unique<LayoutModel>();
    m->count = (int)contents.size();
    for (size_t i = 0; i < contents.size(); ++i) ContentsCopy(&m->contents[i], &contents[i]);
    m->sheet.rows = 12;
    m->sheet.cols = 8;
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), 0), 1);
    Target(ID_ORIENT_TATE);
    Target(ID_PAGE_HYOUSHI);
    ASSERT_EQ(Model().count, (int)contents.size());
    // Tests count message boxes from here, also those that call Layout several times.
    boxes_->Clear();
  }
  // The property command on content i from the edit menu; action runs in dialog id.
  void Edit(int i, int id, const Action& action) {
    // The content is made current directly, without a click. The handler must be registered before
    // the command, because the dialog runs inside Menu, and it refers to locals of this call.
    // Without the check of ran, a dialog that did not open would skip the action's expectations
    // and the test would pass.
    Model().current = i;
    bool ran = false;
    driver_->On(id, [&](CDialog& d) {
      ran = true;
      action(d);
    });
    Menu(ID_PROPERTY);
    EXPECT_TRUE(ran) << "dialog " << id << " did not open for " << Model().contents[i].key.c_str();
  }
  // Opens and confirms without a change.
  void EditOk(int i, int id) { Edit(i, id, [](CDialog& d) { Press(d, IDOK); }); }
  // Looks into the live model at each call, so a check after Edit sees what OK wrote.
  LytContent& C(int i) { return Model().contents[i]; }
};

// ---- Every kind: its dialog, Cancel and an unchanged OK --------------------------------------
TEST_F(PropTest, EveryKindOpensItsDialogCancelKeepsAllAndOkTakesOneUndoStep) {
  // Several keys share a dialog: 147 serves four of them, 140 the lines and the rectangle, 169
  // amounts, names and tax.
  struct Kind {
    const char* key;
    int dialog;
  } kinds[] = {{"STATIC", 147}, {"@BUSHO", 147},   {"@NO", 147},       {"@MAIL", 147},  {"LINE1", 140},
               {"RECT", 140},   {"LINE2", 140},    {"PICT", 141},      {"@KINGAKU1", 169}, {"@KOUJIMEI", 169},
               {"@KENMEI", 169}, {"@TAX", 169},    {"@TORIHIKISAKI", 178}, {"@PAGE", 177}, {"@SHEET", 137},
               {"@DATE", 180},  {"STATIC3", 173},  {"STATICTAX", 174}, {"@ADD1", 166},  {"@ADD2", 167},
               {"@BIKOU", 168}, {"@TELFAX", 148},  {"@MEMO", 175}};
  std::vector<LytContent> contents;
  for (const Kind& k : kinds) contents.push_back(Content(k.key, "", k.dialog == 168 ? 1 : 0));
  Layout(contents);
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const Kind& k = kinds[i];
    LytContent before;
    ContentsCopy(&before, &C((int)i));
    // Cancel has to leave this position alone and OK to move it by one. The undo slots form a
    // ring, so the expected position wraps at UNDO_SLOTS.
    const int pos = Model().UndoPosition();
    Edit((int)i, k.dialog, [](CDialog& d) { Press(d, IDCANCEL); });
    EXPECT_TRUE(Same(C((int)i), before)) << k.key;
    EXPECT_EQ(Model().UndoPosition(), pos) << k.key;
    EXPECT_EQ(Model().modified, 0) << k.key;
    EditOk((int)i, k.dialog);
    EXPECT_EQ(Model().UndoPosition(), (pos + 1) % UNDO_SLOTS) << k.key;
    EXPECT_EQ(Model().modified, 1) << k.key;
    EXPECT_EQ(Model().current, (int)i) << k.key << " stays current";
    // An unchanged OK still reads the numbers back from their fields, so they must survive the way
    // through text.
    EXPECT_EQ(C((int)i).x, 10) << k.key;
    EXPECT_EQ(C((int)i).width, 30) << k.key;
    // The next pass expects modified to be 0 after its Cancel, so clearing the ring must also take
    // back the mark that this OK left.
    Model().ClearUndo();
  }
  EXPECT_TRUE(boxes_->boxes().empty());
  EXPECT_TRUE(driver_->unanswered().empty());
}

TEST_F(PropTest, OwnCompanyBlockAndFooterPointToTheSettingsProgram) {
  // Three commands give two boxes: the first two keys show a message in place of a dialog, and the
  // unknown key does nothing at all.
  Layout({Content("@ADD3"), Content("@FOOTER"), Content("@UNKNOWN")});
  for (int i = 0; i < 3; ++i) {
    Model().current = i;
    Menu(ID_PROPERTY);
  }
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "基本設定の自社情報で、編集してください。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "自社情報編集");
  EXPECT_EQ(boxes_->boxes()[1].caption, "ﾌｯﾀｰ編集");
  EXPECT_TRUE(driver_->opened().empty());
  EXPECT_EQ(Model().modified, 0);
}

TEST_F(PropTest, AnEditedContentIsSavedAndReadBack) {
  Layout({Content("STATIC", "a"), Content("@BIKOU", "@BIKOU", 201)});
  Edit(1, IDD_PROP_BIKOU, [](CDialog& d) {
    // The option starts as 201 = 8 * 25 + 1. The share alone is replaced, the remark number 1 in
    // the low bits stays, and 321 is expected.
    Type(d, IDC_SHARE, "40");
    Type(d, IDC_PF_Y, "33.33");
    Press(d, IDOK);
  });
  Menu(ID_SAVE);
  EXPECT_EQ(Model().modified, 0);
  // A fresh model read from disk proves what the file holds; checking the open model would show
  // just what is in memory.
  auto back = std::make_unique<LayoutModel>();
  ASSERT_EQ(back->Load(kLayouts, view_->ToLayoutKey(), 0), 1);
  EXPECT_EQ(back->count, 2);
  EXPECT_EQ(back->contents[1].option, 8 * 40 + 1);
  EXPECT_DOUBLE_EQ(back->contents[1].y, 33.33);
  EXPECT_TRUE(Same(back->contents[0], C(0)));
  // Undo after the save's cleared ring changes nothing; before it, undo brings the old one.
  Edit(1, IDD_PROP_BIKOU, [](CDialog& d) {
    Type(d, IDC_SHARE, "10");
    Press(d, IDOK);
  });
  Menu(ID_UNDO);
  // The undo leads from 81 (8 * 10 + 1) back to the saved 321, not to the 201 from before the
  // save.
  EXPECT_EQ(C(1).option, 8 * 40 + 1);
}

// ---- The frame -------------------------------------------------------------------------------
TEST_F(PropTest, FrameStepsPositionsKeepsGreyAndReadsTextsAsNumbers) {
  // The start values sit at edges: 99.5 is less than one step from 100, 0.004 is shown as 0.00,
  // and the grey matches no radio.
  LytContent grey = Content("STATIC", "abc");
  grey.x = 99.5;
  grey.y = 0.004;
  grey.colour = 0x808080;
  Layout({grey, Content("STATIC")});
  Edit(0, IDD_PROP_STATIC, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_PF_STEP1));
    EXPECT_EQ(Text(d, IDC_PF_X), "99.50");
    EXPECT_EQ(Text(d, IDC_PF_Y), "0.00");
    EXPECT_TRUE(CheckedOf(d, kColours).empty()) << "grey is none of the eight";
    // A step that would leave 0 to 100 is dropped, not cut to the limit: 99.50 + 1 stays 99.50 and
    // does not become 100.00.
    Spin(d, IDC_PF_X_SPIN, 1);
    EXPECT_EQ(Text(d, IDC_PF_X), "99.50") << "100.5 is out of range";
    // The old step is unticked by hand so that one step size is on when the spin moves. With 0.1
    // the same click now fits: 99.50 becomes 99.60.
    Check(d, IDC_PF_STEP1, 0);
    Check(d, IDC_PF_STEP01, 1);
    Spin(d, IDC_PF_X_SPIN, 1);
    EXPECT_EQ(Text(d, IDC_PF_X), "99.60");
    Check(d, IDC_PF_STEP01, 0);
    Check(d, IDC_PF_STEP001, 1);
    // Two clicks of 0.01 take the height from 5.00 to 4.98.
    Spin(d, IDC_PF_HEIGHT_SPIN, -1);
    Spin(d, IDC_PF_HEIGHT_SPIN, -1);
    EXPECT_EQ(Text(d, IDC_PF_HEIGHT), "4.98");
    Spin(d, IDC_PF_Y_SPIN, -1);
    EXPECT_EQ(Text(d, IDC_PF_Y), "0.00") << "below 0";
    // The boxes are not cleared in between, so the count grows from 1 to 2 with the two refusals.
    // The dialog stays open until the 7 is accepted.
    Type(d, IDC_PF_WIDTH, "abc");
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "a text that is no number is refused";
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "数値を入力してください。");
    Type(d, IDC_PF_WIDTH, "");
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "nor is an empty one read as 0";
    EXPECT_EQ(boxes_->boxes().size(), 2u);
    Type(d, IDC_PF_WIDTH, "7");
    Press(d, IDOK);
  });
  EXPECT_DOUBLE_EQ(C(0).x, 99.6);
  EXPECT_EQ(C(0).y, 0) << "the shown text is stored";
  EXPECT_EQ(C(0).width, 7);
  EXPECT_DOUBLE_EQ(C(0).height, 4.98);
  EXPECT_EQ(C(0).colour, 0x808080);
  // A colour chosen is stored as its RGB value.
  Edit(1, IDD_PROP_STATIC, [](CDialog& d) {
    EXPECT_EQ(CheckedOf(d, kColours), std::vector<int>{1141});
    Check(d, 1141, 0);
    Check(d, 1145, 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(1).colour, 0xFFFF00) << "cyan";
}

// What an input method left on types into the number fields: full-width digits, sign and
// point are the digits they show, in the saved layout too; the spins step from them.
TEST_F(PropTest, NumberFieldsReadFullWidthDigitsSignAndPoint) {
  const struct {
    const char* typed;
    double value;
  } cases[] = {{"３０", 30}, {"－５", -5}, {"１．５", 1.5}, {"30", 30}};
  for (const auto& c : cases) {
    // Loaded anew for each case, so no case starts from the values or the undo steps of the one
    // before.
    Layout({Content("STATIC3", "11御 見 積 書11御 請 求 書11御 納 品 書", 5)});
    Edit(0, IDD_PROP_STATIC3, [&](CDialog& d) {
      // A typed -5 is accepted by OK, although the spin will not step below 0: the range binds the
      // arrows, not the typed text.
      Type(d, IDC_PF_X, c.typed);
      Type(d, IDC_PF_HEIGHT, c.typed);
      Press(d, IDOK);
    });
    EXPECT_TRUE(boxes_->boxes().empty()) << c.typed;
    Menu(ID_SAVE);
    auto back = std::make_unique<LayoutModel>();
    ASSERT_EQ(back->Load(kLayouts, view_->ToLayoutKey(), 0), 1);
    EXPECT_EQ(crt_format("%.2lf", back->contents[0].x), crt_format("%.2lf", c.value)) << c.typed;
    EXPECT_DOUBLE_EQ(back->contents[0].height, c.value) << c.typed;
  }
  // The spin must start from the typed text: full-width 30 goes to 31.00, not to 21.00 from the
  // stored y of 20. The step is the default of 1.
  Edit(0, IDD_PROP_STATIC3, [](CDialog& d) {
    Type(d, IDC_PF_Y, "３０");
    Spin(d, IDC_PF_Y_SPIN, 1);
    EXPECT_EQ(Text(d, IDC_PF_Y), "31.00");
    Type(d, IDC_PF_Y, "１．５");
    Spin(d, IDC_PF_Y_SPIN, -1);
    EXPECT_EQ(Text(d, IDC_PF_Y), "0.50");
    Press(d, IDCANCEL);
  });
  // An integer field takes full-width digits and refuses a point.
  Layout({Content("@KINGAKU", "合計")});
  Edit(0, IDD_PROP_KINGAKU, [&](CDialog& d) {
    // The point makes the share no integer, so OK is refused even though the digits are readable.
    // The full-width 25 is then stored as 8 * 25 + 0 = 200.
    Type(d, IDC_SHARE, "１．５");
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "整数を入力してください。");
    Type(d, IDC_SHARE, "２５");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).option, 200);
}

TEST_F(PropTest, FontButtonPassesTheVerticalFlagTheContentHadAndTakesTheFontBack) {
  Layout({Content("STATIC", "abc")});
  // The font dialog opens on top of the property dialog and gets the stored flag, still 0, so the
  // alignment radios stay usable despite the fresh tick. Its choices reach the content with the
  // outer OK: bold as weight 700, right as format 2.
  Edit(0, IDD_PROP_STATIC, [&](CDialog& d) {
    Check(d, IDC_PF_VERTICAL, 1);
    driver_->On(IDD_JITAI, [](CDialog& f) {
      EXPECT_TRUE(Enabled(f, IDC_JT_LEFT)) << "the box is read only at OK";
      EXPECT_EQ(Text(f, IDC_JT_SIZE), "50");
      Check(f, IDC_JT_NORMAL, 0);
      Check(f, IDC_JT_BOLD, 1);
      Check(f, IDC_JT_LEFT, 0);
      Check(f, IDC_JT_RIGHT, 1);
      Type(f, IDC_JT_SIZE, "70");
      Press(f, IDOK);
    });
    Press(d, IDC_PF_FONT);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).vertical, 1);
  EXPECT_EQ(C(0).weight, 700);
  EXPECT_EQ(C(0).format, 2);
  EXPECT_EQ(C(0).fontSize, 70);
}

// ---- Titles, amounts, date, page, memo --------------------------------------------------------
TEST_F(PropTest, TitlesSplitAndPackAgainAndRefuseAPartOfMoreThan99Bytes) {
  Layout({Content("STATIC3", "11御 見 積 書11御 請 求 書11御 納 品 書", 5)});
  // The option is 5 (4 + 1). An OK without any change stores 1, so opening and confirming this
  // dialog can alter a content.
  Edit(0, IDD_PROP_STATIC3, [](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_TITLE_MITSU), "御 見 積 書");
    EXPECT_EQ(Text(d, IDC_TITLE_SEIKYU), "御 請 求 書");
    EXPECT_EQ(Text(d, IDC_TITLE_NOUHIN), "御 納 品 書");
    EXPECT_FALSE(Visible(d, IDC_HIDE_KOUJI));
    EXPECT_EQ(GetDlgItem(d.m_hWnd, IDC_PF_NAME), nullptr);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).text, "11御 見 積 書11御 請 求 書11御 納 品 書");
  EXPECT_EQ(C(0).option, 1) << "bit 4 cleared, bit 1 kept";
  // One byte more than two length digits can state. The same field with 99 bytes is accepted and
  // packed with "99" in front.
  const std::string tooLong(100, 'x');
  Edit(0, IDD_PROP_STATIC3, [&](CDialog& d) {
    Type(d, IDC_TITLE_SEIKYU, tooLong.c_str());
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "stays open";
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "99バイト以内で入力して下さい。");
    EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
    Type(d, IDC_TITLE_SEIKYU, std::string(99, 'y').c_str());
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).text, ("11御 見 積 書99" + std::string(99, 'y') + "11御 納 品 書").c_str());
}

TEST_F(PropTest, AmountKeysTaxBoxNameAndShare) {
  Layout({Content("@KINGAKU", "合計", 201), Content("@KINGAKU", "合計"), Content("@KOUJIMEI", "工事名", 1),
          Content("@TAX", "消費税", 1), Content("@KENMEI", "件名", 1)});
  // A plain "@KINGAKU" opens with the tax box ticked, so even an unchanged OK renames the key to
  // "@KINGAKU1".
  Edit(0, IDD_PROP_KINGAKU, [](CDialog& d) {
    EXPECT_TRUE(Visible(d, IDC_TAX_INCLUDED));
    EXPECT_TRUE(Checked(d, IDC_TAX_INCLUDED));
    EXPECT_FALSE(Checked(d, IDC_IGNORE_NAME));
    EXPECT_EQ(Text(d, IDC_SHARE), "25");
    EXPECT_EQ(GetDlgItem(d.m_hWnd, IDC_PF_VERTICAL), nullptr);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).key, "@KINGAKU1");
  EXPECT_EQ(C(0).option, 201);
  // Unticking the tax box selects "@KINGAKU2", and ignoring the name clears the low part: 8 * 25 +
  // 0 = 200.
  Edit(1, IDD_PROP_KINGAKU, [](CDialog& d) {
    Check(d, IDC_TAX_INCLUDED, 0);
    Check(d, IDC_IGNORE_NAME, 1);
    Type(d, IDC_SHARE, "25");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(1).key, "@KINGAKU2");
  EXPECT_EQ(C(1).option, 200);
  Edit(1, IDD_PROP_KINGAKU, [](CDialog& d) {
    EXPECT_FALSE(Checked(d, IDC_TAX_INCLUDED)) << "@KINGAKU2";
    Press(d, IDCANCEL);
  });
  Edit(2, IDD_PROP_KINGAKU, [](CDialog& d) {
    EXPECT_FALSE(Visible(d, IDC_TAX_INCLUDED));
    EXPECT_FALSE(ReadOnly(d, IDC_PF_NAME)) << "names keep an editable name";
    Type(d, IDC_PF_NAME, "工事");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(2).key, "@KOUJIMEI");
  EXPECT_EQ(C(2).text, "工事");
  // Of the name-like and amount-like keys here, the tax has its name locked, while @KOUJIMEI and
  // @KENMEI let it be edited.
  Edit(3, IDD_PROP_KINGAKU, [](CDialog& d) {
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Press(d, IDCANCEL);
  });
  Edit(4, IDD_PROP_KINGAKU, [](CDialog& d) {
    EXPECT_FALSE(ReadOnly(d, IDC_PF_NAME));
    Press(d, IDCANCEL);
  });
}

TEST_F(PropTest, DateDayWinsAndPageMark) {
  Layout({Content("@DATE", "@DATE", 6), Content("@PAGE", "@PAGE", 1)});
  // Option 6 is 4 + 2: the higher bit picks radio 1108, and OK writes back 4 alone.
  Edit(0, IDD_PROP_DATE, [](CDialog& d) {
    EXPECT_EQ(CheckedOf(d, {1105, 1106, 1107, 1108}), std::vector<int>{1108});
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).option, 4);
  // Radio 1106 stands for option 1, and the 4 stored before is replaced, not added to.
  Edit(0, IDD_PROP_DATE, [](CDialog& d) {
    Check(d, 1108, 0);
    Check(d, 1106, 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).option, 1);
  Edit(1, IDD_PROP_PAGE, [](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_ALL_PAGES));
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Check(d, IDC_ALL_PAGES, 0);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(1).option, 0);
}

TEST_F(PropTest, MemoLinesBecomeTheFontSizeWithinOneToAHundred) {
  LytContent memo = Content("@MEMO", "old", 3);
  memo.fontSize = 33;
  // Both values are out of range on purpose: size 0 gives no line count, and 9 is no memo number.
  LytContent zero = Content("@MEMO", "", 9);
  zero.fontSize = 0;
  Layout({memo, zero});
  struct Step {
    const char* typed;
    int size;  // stored, -1 refused
  } steps[] = {{"3", 33}, {"4", 25}, {"7", 14}, {"0", -1}, {"150", -1}, {"100", 1}};
  // The steps share one content, so a refused one must leave the size of the step before: after
  // "7" the size is 14 and stays so through "0" and "150". The valid "100" comes last and stores
  // 100 / 100 = 1.
  for (const Step& s : steps) {
    const int before = C(0).fontSize;
    Edit(0, IDD_PROP_MEMO, [&](CDialog& d) {
      EXPECT_EQ(Text(d, IDC_PF_NAME), "@MEMO");
      Type(d, IDC_MEMO_LINES, s.typed);
      // Cleared right before OK, so the count below belongs to this press.
      boxes_->Clear();
      Press(d, IDOK);
      if (s.size < 0) {
        EXPECT_TRUE(::IsWindow(d.m_hWnd)) << s.typed;
        ASSERT_EQ(boxes_->boxes().size(), 1u) << s.typed;
        EXPECT_EQ(boxes_->boxes()[0].text, "行数が設定されていません。");
        EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
        Press(d, IDCANCEL);
      }
    });
    EXPECT_EQ(C(0).fontSize, s.size < 0 ? before : s.size) << s.typed;
  }
  // The text "old" is replaced by the key, while memo number 3 is untouched.
  EXPECT_EQ(C(0).text, "@MEMO");
  EXPECT_EQ(C(0).option, 3);
  // 7 lines stored as 14 show 7 again; a stored 0 opens with one line.
  C(0).fontSize = 14;
  Edit(0, IDD_PROP_MEMO, [](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_MEMO_LINES), "7");
    // Memo numbers 1 to 4 are the radios 1194 to 1197, so 3 is 1196.
    EXPECT_EQ(CheckedOf(d, {1194, 1195, 1196, 1197}), std::vector<int>{1196});
    Press(d, IDCANCEL);
  });
  Edit(1, IDD_PROP_MEMO, [](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_MEMO_LINES), "1");
    EXPECT_EQ(CheckedOf(d, {1194, 1195, 1196, 1197}), std::vector<int>{1194});
    Press(d, IDOK);
  });
  // The one line shown for the stored 0 is written back as 100 / 1 = 100, so OK repairs the size.
  EXPECT_EQ(C(1).fontSize, 100);
  EXPECT_EQ(C(1).option, 1) << "a number outside 1..4 shows and stores memo 1";
}

TEST_F(PropTest, MemoFontButtonNeedsLinesAndForcesTheUnderline) {
  LytContent memo = Content("@MEMO");
  memo.fontSize = 25;
  Layout({memo});
  Edit(0, IDD_PROP_MEMO, [&](CDialog& d) {
    // With 0 lines there is no size to hand to the font dialog, so the button answers with a
    // message and opens nothing.
    Type(d, IDC_MEMO_LINES, "0");
    Press(d, IDC_PF_FONT);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "行数を設定してから字体を設定して下さい。");
    EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
    // Five lines reach the font dialog as size 100 / 5 = 20. The size 10 typed there comes back as
    // 100 / 10 = 10 lines, so the line count follows the font dialog.
    Type(d, IDC_MEMO_LINES, "5");
    driver_->On(IDD_JITAI, [](CDialog& f) {
      EXPECT_EQ(Text(f, IDC_JT_SIZE), "20");
      EXPECT_FALSE(Enabled(f, IDC_JT_ULDOTS));
      EXPECT_FALSE(Enabled(f, IDC_JT_HCENTRE));
      Type(f, IDC_JT_SIZE, "10");
      Press(f, IDOK);
    });
    Press(d, IDC_PF_FONT);
    EXPECT_EQ(Text(d, IDC_MEMO_LINES), "10");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).fontSize, 10);
  // The dots field was disabled and no underline was chosen, yet 1 is stored.
  EXPECT_EQ(C(0).underline, 1);
}

// ---- Address, own-company line, remark ------------------------------------------------------
TEST_F(PropTest, AddressPartsOwnCompanyItemsAndRemarks) {
  // The item numbers of this section are the offsets from IDC_JISHA1: item 0 belongs to the first
  // radio, item 3 to IDC_JISHA1 + 3. Items 1 and 2 are left out.
  Settings("[自社情報]\r\n0=株式会社テスト\r\n3=東京都千代田区\r\n");
  Layout({Content("@ADD1", "@ADD1", 15), Content("@ADD1", "@ADD1", 47), Content("@ADD2", "old", 9),
          Content("@BIKOU", "x", 201)});
  const std::vector<int> parts = {1168, 1036, 1037, 1038, 1040};
  // The five boxes stand for the bits 1, 2, 4, 8 and 16: 15 ticks the first four, and adding 1040
  // gives 31.
  Edit(0, IDD_PROP_ADD1, [&](CDialog& d) {
    EXPECT_EQ(CheckedOf(d, parts), (std::vector<int>{1168, 1036, 1037, 1038}));
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Check(d, 1040, 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).option, 31);
  // 47 is 32 + 15; an OK without a change drops the 32.
  EditOk(1, IDD_PROP_ADD1);
  EXPECT_EQ(C(1).option, 15);
  // Option 9 has no item in the settings. The dialog falls back to the first radio and its text,
  // so the text changes at OK while the option keeps its 9.
  Edit(2, IDD_PROP_ADD2, [](CDialog& d) {
    EXPECT_TRUE(Checked(d, IDC_JISHA1));
    EXPECT_EQ(Text(d, IDC_PF_NAME), "株式会社テスト");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(2).option, 9) << "kept until a radio is clicked";
  EXPECT_EQ(C(2).text, "株式会社テスト");
  // The name field follows the radio at once, before OK.
  Edit(2, IDD_PROP_ADD2, [](CDialog& d) {
    Check(d, IDC_JISHA1, 0);
    Check(d, IDC_JISHA1 + 3, 1);
    EXPECT_EQ(Text(d, IDC_PF_NAME), "東京都千代田区");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(2).option, 3);
  EXPECT_EQ(C(2).text, "東京都千代田区");
  // 201 is remark 1 with share 25, and 1187 stands for remark 6. A share of 150 is accepted here,
  // giving 1206. The name shows the key, so the stored "x" is replaced.
  Edit(3, IDD_PROP_BIKOU, [](CDialog& d) {
    EXPECT_TRUE(Checked(d, 1176));
    EXPECT_EQ(Text(d, IDC_SHARE), "25");
    EXPECT_EQ(Text(d, IDC_PF_NAME), "@BIKOU");
    Check(d, 1176, 0);
    Check(d, 1187, 1);
    Type(d, IDC_SHARE, "150");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(3).option, 8 * 150 + 6);
  EXPECT_EQ(C(3).text, "@BIKOU");
}

// ---- Lines and pictures ------------------------------------------------------------------------
TEST_F(PropTest, LineStylesAndPenWidth) {
  LytContent rect = Content("RECT");
  rect.format = 3;
  rect.lineAttr = 0x100 | 2;  // filled, width 2
  Layout({rect});
  // The style is the radio's distance from 1030: format 3 ticks 1033, and 1031 stores 1. Of 0x102
  // the width field shows the low byte alone.
  Edit(0, IDD_PROP_LINE, [](CDialog& d) {
    EXPECT_EQ(CheckedOf(d, {1030, 1031, 1032, 1033, 1034}), std::vector<int>{1033});
    EXPECT_EQ(Text(d, IDC_PEN_WIDTH), "2");
    Check(d, 1033, 0);
    Check(d, 1031, 1);
    Type(d, IDC_PEN_WIDTH, "5");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).format, 1);
  EXPECT_EQ(C(0).lineAttr, 0x100 | 5) << "the fill flag stays";
  Edit(0, IDD_PROP_LINE, [&](CDialog& d) {
    Type(d, IDC_PEN_WIDTH, "x");
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "a width that is no integer is refused";
    EXPECT_EQ(boxes_->boxes().size(), 1u);
    // The refused width must not have touched the content, hence the check of the low byte after
    // Cancel.
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(C(0).lineAttr & 0xFF, 5);
}

TEST_F(PropTest, PictureBrowseChoosesABitmapOfTheLayoutFolder) {
  // b.bmp is written before a.bmp, so finding it at index 1 shows that the list goes by name.
  // note.txt must not be listed, which leaves a count of 2.
  Put(std::string(kLayouts) + "b.bmp", "x");
  Put(std::string(kLayouts) + "a.bmp", "x");
  Put(std::string(kLayouts) + "note.txt", "x");
  Layout({Content("PICT", "logo.bmp")});
  Edit(0, IDD_PROP_PICT, [&](CDialog& d) {
    // Typed before the file dialog opens, to show that coming back from it refreshes the name and
    // not the other fields.
    Type(d, IDC_PF_X, "12.5");
    driver_->On(IDD_FILE_SENTAKU, [](CDialog& f) {
      // The name of the content is shown even though no such file was put into the folder.
      EXPECT_EQ(Text(f, IDC_FS_NAME), "logo.bmp");
      plat::test::SelectItem(f, IDC_FS_LIST, 1);
      Press(f, IDCANCEL);
    });
    Press(d, IDC_PICT_BROWSE);
    EXPECT_EQ(Text(d, IDC_PF_NAME), "logo.bmp") << "Cancel keeps the name";
    driver_->On(IDD_FILE_SENTAKU, [](CDialog& f) {
      EXPECT_EQ(::SendDlgItemMessage(f.m_hWnd, IDC_FS_LIST, LB_GETCOUNT, 0, 0), 2);
      plat::test::SelectItem(f, IDC_FS_LIST, 1);
      EXPECT_EQ(Text(f, IDC_FS_NAME), "b.bmp");
      EXPECT_EQ(static_cast<CFileSentakuDlg&>(f).PreviewPath(), std::string(kLayouts) + "b.bmp");
      Press(f, IDOK);
    });
    Press(d, IDC_PICT_BROWSE);
    EXPECT_EQ(Text(d, IDC_PF_NAME), "b.bmp");
    EXPECT_EQ(Text(d, IDC_PF_X), "12.5") << "typed positions stay";
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).text, "b.bmp");
  EXPECT_EQ(C(0).x, 12.5);
}

TEST_F(PropTest, FileChoiceListsTheFirstThousandBitmaps) {
  // The names run from p10000 to p11000. With five digits throughout, text order is number order,
  // so entry 999 must be p10999 and p11000 is the one left out.
  for (int i = 0; i < 1001; ++i) Put(std::string(kLayouts) + "p" + std::to_string(10000 + i) + ".bmp", "");
  Layout({Content("PICT", "")});
  Edit(0, IDD_PROP_PICT, [&](CDialog& d) {
    driver_->On(IDD_FILE_SENTAKU, [](CDialog& f) {
      EXPECT_EQ(::SendDlgItemMessage(f.m_hWnd, IDC_FS_LIST, LB_GETCOUNT, 0, 0), 1000);
      char last[64] = {};
      ::SendDlgItemMessage(f.m_hWnd, IDC_FS_LIST, LB_GETTEXT, 999, (LPARAM)last);
      EXPECT_STREQ(last, "p10999.bmp");
      Press(f, IDCANCEL);
    });
    Press(d, IDC_PICT_BROWSE);
    Press(d, IDCANCEL);
  });
}

// ---- Texts, telephone, tax texts, customer ----------------------------------------------------
TEST_F(PropTest, TextDialogInItsThreeModes) {
  // The postal option has two digit bits; the higher one, 64, is digit choice 4 and shows as radio
  // 5205, counted from 5201 for all digits.
  LytContent mail = Content("@MAIL", "@MAIL", 8 | 64);
  mail.lineAttr = 0;
  Layout({Content("STATIC", "見出し", 3), Content("@BUSHO", "@BUSHO"), Content("@NO", "99999999"), mail});
  Edit(0, IDD_PROP_STATIC, [](CDialog& d) {
    EXPECT_FALSE(Visible(d, IDC_NUMBER_TEXT));
    EXPECT_FALSE(Visible(d, IDC_YUBIN_MARK));
    EXPECT_FALSE(Visible(d, IDC_DIGIT_ALL + 3));
    EXPECT_FALSE(Visible(d, IDC_FRAME_WIDTH));
    EXPECT_FALSE(ReadOnly(d, IDC_PF_NAME));
    Type(d, IDC_PF_NAME, "表題");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).text, "表題");
  EXPECT_EQ(C(0).option, 3) << "the hidden boxes keep both bits";
  Edit(1, IDD_PROP_STATIC, [](CDialog& d) {
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Press(d, IDCANCEL);
  });
  // The eight nines are shown as "No.", and an unchanged OK stores the text shown.
  Edit(2, IDD_PROP_STATIC, [](CDialog& d) {
    EXPECT_TRUE(Visible(d, IDC_NUMBER_TEXT));
    EXPECT_EQ(Text(d, IDC_NUMBER_TEXT), "No.");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(2).text, "No.");
  Edit(3, IDD_PROP_STATIC, [&](CDialog& d) {
    EXPECT_FALSE(Visible(d, IDC_NUMBER_TEXT));
    EXPECT_EQ(CheckedOf(d, {5201, 5202, 5203, 5204, 5205, 5206, 5207, 5208}), std::vector<int>{5205});
    // The mark and a single digit exclude each other, and the dialog corrects the other side
    // itself: ticking the mark moves the choice to 5201, and choosing 5206 removes the mark.
    Check(d, 5205, 0);
    Check(d, 5204, 1);
    Check(d, IDC_YUBIN_MARK, 1);
    EXPECT_TRUE(Checked(d, 5201)) << "〒 selects all digits";
    EXPECT_FALSE(Checked(d, 5204));
    Check(d, 5201, 0);
    Check(d, 5206, 1);
    EXPECT_FALSE(Checked(d, IDC_YUBIN_MARK)) << "a digit clears 〒";
    Check(d, IDC_POSTAL_FRAME, 1);
    // A frame of width 0 is corrected with a message, and this OK still goes through with width 1.
    // Radio 5206 is choice 5, stored as 4 << 5 = 128, plus 1024 for the frame.
    Type(d, IDC_FRAME_WIDTH, "0");
    Press(d, IDOK);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "枠の太さを1にします。");
  });
  EXPECT_EQ(C(3).option, 128 | 1024);
  EXPECT_EQ(C(3).lineAttr, 1);
  // A second OK without changes must give the same word, as the stored form is already reduced to
  // one digit bit.
  EditOk(3, IDD_PROP_STATIC);
  EXPECT_EQ(C(3).option, 128 | 1024);
}

TEST_F(PropTest, TelFaxTaxTextsAndHonorific) {
  Layout({Content("@TELFAX", "@TELFAX"), Content("STATICTAX", "04税込04税別", 3),
          Content("@TORIHIKISAKI", "@TORIHIKISAKI", 2)});
  Edit(0, IDD_PROP_TELFAX, [](CDialog& d) {
    EXPECT_FALSE(Checked(d, IDC_FAX));
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Check(d, IDC_FAX, 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(0).option, 1);
  // The new text has four double-byte characters, so its length digits become "08". Unlike the
  // titles, which keep bit 1, this dialog writes option 0.
  Edit(1, IDD_PROP_STATICTAX, [](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_TITLE_MITSU), "税込");
    EXPECT_EQ(Text(d, IDC_TITLE_SEIKYU), "税別");
    Type(d, IDC_TITLE_SEIKYU, "消費税別");
    Press(d, IDOK);
  });
  EXPECT_EQ(C(1).text, "04税込08消費税別");
  EXPECT_EQ(C(1).option, 0) << "both suppression bits cleared";
  // The option is the radio's distance from 1105: 2 ticks 1107, and 1109 stores 4.
  Edit(2, IDD_PROP_TORIHIKISAKI, [](CDialog& d) {
    EXPECT_EQ(CheckedOf(d, {1105, 1106, 1107, 1108, 1109}), std::vector<int>{1107});
    EXPECT_TRUE(ReadOnly(d, IDC_PF_NAME));
    Check(d, 1107, 0);
    Check(d, 1109, 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(C(2).option, 4);
  EXPECT_EQ(C(2).text, "@TORIHIKISAKI");
}

// ---- The table ------------------------------------------------------------------------------------
class SheetTest : public PropTest {
 protected:
  // The table is filled in memory after the load, so the file does not hold these values. The
  // widths add up to 7 * 12 + 16 = 100, the most that is accepted. The last key is unknown, the
  // total's alignment of 7 is out of range, and cols starts at 6, to show what OK makes of them.
  void SetUp() override {
    PropTest::SetUp();
    Layout({Content("@SHEET")});
    LytSheetBlock& s = Model().sheet;
    s.rows = 12;
    s.cols = 6;
    const char* keys[8] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "未知"};
    for (int c = 0; c < 8; ++c) {
      s.key[c] = keys[c];
      s.colWidth[c] = 12;
      s.caption[c] = keys[c];
      s.bodyFace[c] = "ＭＳ 明朝";
      s.bodySize[c] = 60;
      s.bodyWeight[c] = 400;
    }
    s.colWidth[7] = 16;
    s.lineColour[4] = 0x0000FF;
    s.totalAlign = 7;
  }
  // Writes the page kind straight into the target. Choosing it by command would load a layout and
  // lose the table filled in SetUp.
  void Page(UINT page) { T().pageCmd = (int)page; }
};

TEST_F(SheetTest, WidthsRowsColumnsAndKeys) {
  Page(ID_PAGE_KAGAMI);
  // The dialog shows the stored rows less one: 12 appears as 11, and a typed 20 is stored as 21.
  Edit(0, IDD_PROP_SHEET, [&](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_SH_ROWS), "11");
    EXPECT_FALSE(Visible(d, IDC_SH_COLS));
    EXPECT_EQ(Text(d, IDC_SH_TOTAL), "100");
    EXPECT_EQ(::SendDlgItemMessage(d.m_hWnd, 1110, CB_GETCURSEL, 0, 0), -1) << "an unknown key";
    EXPECT_EQ(::SendDlgItemMessage(d.m_hWnd, 1099, CB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Checked(d, 1107)) << "an alignment outside 0..2 shows centred";
    // One step on one column makes 101, which OK refuses; stepping back to 100 is accepted, so the
    // limit itself is allowed.
    Spin(d, 1055, 1);
    EXPECT_EQ(Text(d, IDC_SH_TOTAL), "101");
    Press(d, IDOK);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "列幅の合計が１００を超えています。");
    Spin(d, 1055, -1);
    EXPECT_EQ(Text(d, IDC_SH_TOTAL), "100");
    // Ten steps down from 11 would reach 1. The spin ends at 2, which OK still refuses, so the
    // spin's range is wider than what can be stored.
    for (int i = 0; i < 10; ++i) Spin(d, IDC_SH_ROWS_SPIN, -1);
    EXPECT_EQ(Text(d, IDC_SH_ROWS), "2") << "the spin stops at 2";
    boxes_->Clear();
    Press(d, IDOK);
    EXPECT_TRUE(::IsWindow(d.m_hWnd)) << "2 rows are refused";
    EXPECT_EQ(boxes_->boxes().size(), 1u);
    Type(d, IDC_SH_ROWS, "20");
    Type(d, 1013, "品名");
    Press(d, IDOK);
  });
  const LytSheetBlock& s = Model().sheet;
  EXPECT_EQ(s.rows, 21);
  EXPECT_EQ(s.cols, 8) << "keyed tables keep 8 columns";
  EXPECT_EQ(s.caption[1], "品名");
  // The unknown key had no entry in its list, and OK must leave it alone rather than blank it.
  EXPECT_EQ(s.key[7], "未知");
  EXPECT_EQ(s.key[2], "規格");
  EXPECT_EQ(s.totalAlign, 1) << "shown and stored centred";
}

TEST_F(SheetTest, ConditionsPageCountsItsColumnsOnly) {
  Page(ID_PAGE_JOUKEN);
  // Three columns of 50, 30 and 20 fill the 100; the five columns behind them still have widths,
  // which must not count.
  Model().sheet.cols = 3;
  Model().sheet.colWidth[0] = 50;
  Model().sheet.colWidth[1] = 30;
  Model().sheet.colWidth[2] = 20;
  Edit(0, IDD_PROP_SHEET, [&](CDialog& d) {
    EXPECT_TRUE(Visible(d, IDC_SH_COLS));
    EXPECT_FALSE(Visible(d, 1097));
    EXPECT_FALSE(Visible(d, 1161));
    EXPECT_EQ(Text(d, IDC_SH_TOTAL), "100");
    // Six clicks from 3 end at 7. The four columns that join add 12 each: 100 + 48 = 148.
    for (int i = 0; i < 6; ++i) Spin(d, IDC_SH_COLS_SPIN, 1);
    EXPECT_EQ(Text(d, IDC_SH_COLS), "7") << "the spin stops at 7";
    EXPECT_EQ(Text(d, IDC_SH_TOTAL), "148");
    // Typing gets past the spin's limit of 7, and 8 is stored.
    Type(d, IDC_SH_COLS, "8");
    Type(d, 1038, "0");
    Type(d, 1019, "0");
    Type(d, 1020, "0");
    Type(d, 1021, "0");
    Press(d, IDOK);
    EXPECT_TRUE(boxes_->boxes().empty());
  });
  EXPECT_EQ(Model().sheet.cols, 8);
  EXPECT_EQ(Model().sheet.key[0], "行番") << "no keys on this page";
}

TEST_F(SheetTest, DirectChangesStayAfterCancelAndMarkTheLayoutModified) {
  Page(ID_PAGE_KAGAMI);
  // Pen and font choices go straight into the model when their own dialog is confirmed. Cancel of
  // the table dialog drops just its working copy, so the layout counts as modified without an undo
  // step to take it back.
  Edit(0, IDD_PROP_SHEET, [&](CDialog& d) {
    driver_->On(IDD_PEN_ZOKUSEI, [](CDialog& p) {
      EXPECT_EQ(CheckedOf(p, kColours), std::vector<int>{1141});
      Check(p, 1141, 0);
      Check(p, 1143, 1);
      Check(p, 1030, 0);
      Check(p, 1032, 1);
      Type(p, IDC_PZ_WIDTH, "3");
      Press(p, IDOK);
    });
    Press(d, 1087);
    driver_->On(IDD_JITAI, [](CDialog& f) {
      EXPECT_EQ(Text(f, IDC_JT_FACE), "ＭＳ 明朝");
      Type(f, IDC_JT_FACE, "ＭＳ ゴシック");
      Type(f, IDC_JT_SIZE, "80");
      Press(f, IDOK);
    });
    Press(d, IDC_SH_ALL_BODY_FONT);
    Press(d, IDCANCEL);
  });
  const LytSheetBlock& s = Model().sheet;
  EXPECT_EQ(s.lineColour[4], 0xFF0000);
  EXPECT_EQ(s.lineStyle[4], 2);
  EXPECT_EQ(s.lineWidth[4], 3);
  // One font choice goes to the eight columns, although the table started with cols 6.
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(s.bodyFace[c], "ＭＳ ゴシック") << c;
    EXPECT_EQ(s.bodySize[c], 80) << c;
  }
  EXPECT_EQ(s.rows, 12) << "the working copy is dropped";
  EXPECT_EQ(Model().modified, 1);
  EXPECT_EQ(Model().UndoPosition(), 0) << "no undo step for the table block";
}

// ---- The font dialog -----------------------------------------------------------------------------
TEST_F(PropTest, FontDialogOpensFromTheFieldsAndReturnsWhatItShows) {
  // A vertical text with an alignment already set: the six alignment boxes open disabled and
  // empty, so OK stores format 0 in place of 5.
  LytContent vert = Content("STATIC", "縦");
  vert.vertical = 1;
  vert.format = 5;
  LytContent ul = Content("STATIC", "下線");
  ul.underline = 3;
  ul.weight = 600;
  ul.fontName = "ＮＯ ＳＵＣＨ ＦＡＣＥ";
  Layout({vert, ul});
  // Opens the font dialog from the text dialog of content i and then confirms the outer one, which
  // carries the font into the content.
  auto font = [&](int i, const Action& action) {
    Edit(i, IDD_PROP_STATIC, [&](CDialog& d) {
      driver_->On(IDD_JITAI, action);
      Press(d, IDC_PF_FONT);
      Press(d, IDOK);
    });
  };
  font(0, [](CDialog& f) {
    for (int id : {1304, 1305, 1306, 1307, 1308, 1309}) {
      EXPECT_FALSE(Enabled(f, id)) << id;
      EXPECT_FALSE(Checked(f, id)) << id;
    }
    Press(f, IDOK);
  });
  EXPECT_EQ(C(0).format, 0);
  // The fields are shown without a match being forced: weight 600 ticks none of the radios, and
  // the unknown face stays in the edit field with nothing selected in the list. Confirmed like
  // this, the face is kept but the weight becomes 0.
  font(1, [&](CDialog& f) {
    EXPECT_TRUE(Checked(f, IDC_JT_UNDERLINE));
    EXPECT_EQ(Text(f, IDC_JT_ULDOTS), "3");
    EXPECT_TRUE(CheckedOf(f, {1301, 1302, 1303}).empty());
    EXPECT_EQ(Text(f, IDC_JT_FACE), "ＮＯ ＳＵＣＨ ＦＡＣＥ");
    EXPECT_GT(::SendDlgItemMessage(f.m_hWnd, IDC_JT_FACES, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(::SendDlgItemMessage(f.m_hWnd, IDC_JT_FACES, LB_GETCURSEL, 0, 0), LB_ERR);
    // 0 and 101 lie just outside the size range, and "x" is no number.
    for (const char* bad : {"0", "101", "x"}) {
      boxes_->Clear();
      Type(f, IDC_JT_SIZE, bad);
      Press(f, IDOK);
      EXPECT_TRUE(::IsWindow(f.m_hWnd)) << bad;
      EXPECT_EQ(boxes_->boxes().size(), 1u) << bad;
    }
    // The size is made valid first, so that the next refusal can come from the dots alone: an
    // underline of 0 dots is refused while its box is ticked.
    Type(f, IDC_JT_SIZE, "40");
    Type(f, IDC_JT_ULDOTS, "0");
    boxes_->Clear();
    Press(f, IDOK);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "下線ﾄﾞｯﾄ数が設定されていません。");
    Type(f, IDC_JT_ULDOTS, "3");
    Press(f, IDOK);
  });
  EXPECT_EQ(C(1).underline, 3);
  EXPECT_EQ(C(1).weight, 0);
  EXPECT_EQ(C(1).fontName, "ＮＯ ＳＵＣＨ ＦＡＣＥ");
  EXPECT_EQ(C(1).fontSize, 40);
}

TEST_F(PropTest, FontDialogListAndSample) {
  RegisterPropertyResources();
  CJitaiDlg* seen = nullptr;
  LOGFONTA lf{};
  // Runs inside DoModal further down, so it has to be registered before it. The font is copied
  // into lf while the dialog is open, and the checks after it closes use that copy.
  driver_->On(IDD_JITAI, [&](CDialog& d) {
    auto& f = static_cast<CJitaiDlg&>(d);
    seen = &f;
    const int ipa = (int)::SendDlgItemMessage(f.m_hWnd, IDC_JT_FACES, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                              (LPARAM) "ＭＳ ゴシック");
    ASSERT_GE(ipa, 0);
    plat::test::SelectItem(f, IDC_JT_FACES, ipa);
    EXPECT_EQ(Text(f, IDC_JT_FACE), "ＭＳ ゴシック");
    Check(f, IDC_JT_ITALIC, 1);
    Check(f, IDC_JT_NORMAL, 0);
    Check(f, IDC_JT_BOLD, 1);
    // The sample text is redrawn in the new font: at eight tenths of its box it inks
    // far more of the box than in the dialog's own small font.
    const HWND sample = GetDlgItem(f.m_hWnd, IDC_JT_SAMPLE);
    RECT r{};
    ::GetClientRect(sample, &r);
    // Counts dark pixels of the sample box: the three channels add up to at most 765, and below
    // 300 is taken as ink.
    auto inked = [&] {
      int n = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = plat::test::WindowPixel(sample, x, y);
          if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++n;
        }
      return n;
    };
    // Counted before the sample button is pressed, while the box still shows the dialog's own
    // font.
    const int before = inked();
    Press(f, IDC_JT_SAMPLE_BTN);
    ASSERT_NE(f.SampleFont(), nullptr);
    GetObject(f.SampleFont(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, (r.bottom - r.top) * 8 / 10);
    // Twice the old ink plus 20 pixels keeps the check from passing on small drawing differences
    // or on an empty first count.
    EXPECT_GT(inked(), 2 * before + 20) << "the sample is shown in its new font";
    Press(f, IDOK);
  });
  // The dialog is built directly here, without a content behind it. "ＭＳ" is just the start of a
  // face name, so the full name in the result must come from the list.
  CJitaiDlg dlg;
  dlg.fontName = "ＭＳ";
  dlg.sizePercent = 50;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ASSERT_NE(seen, nullptr);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  // 128 is the Shift_JIS character set.
  EXPECT_EQ(lf.lfCharSet, 128);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x52);
  EXPECT_EQ(dlg.fontName, "ＭＳ ゴシック");
  EXPECT_EQ(dlg.italic, 1);
}

}  // namespace
