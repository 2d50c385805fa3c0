// The merge-condition and jump dialogs driven headless, and where a jump puts the top row.
#include <filesystem>

#include "dlg_aidsmall.h"
#include "dlg_koumokusel.h"
#include "docfixture.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "shotdir.h"

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {
// Runs the merge-condition and jump dialogs modally, with DialogDriver handlers playing the user,
// and checks the members the dialogs leave behind. SetUp registers the dialog resources, which
// must happen before a dialog opens, and creates the folder for the saved pictures. JumpTopRow is
// then tested on a sheet alone, with choices and numbers like those the jump dialog returns.
class SmallDlgTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    RegisterVaro4AidsResources();
    std::filesystem::create_directories(ShotDir());
  }
  plat::test::DialogDriver driver;
};

TEST_F(SmallDlgTest, MergeConditionsInAndOut) {
  CZaiMergeCondDlg dlg;
  const int in[7] = {1, 0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 7; ++i) dlg.m_cond[i] = in[i];
  int shown[7] = {};
  // The handler must be in place before DoModal, which returns only once the handler has pressed
  // OK.
  driver.On(IDD_ZAIMERGECOND, [&](CDialog& d) {
    for (int i = 0; i < 7; ++i) shown[i] = (int)d.IsDlgButtonChecked(CZaiMergeCondDlg::kBoxIds[i]);
    SetCheck(d, 1124, 0);
    SetCheck(d, 138, 1);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg168.png"));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  // Only the first two entries differ from the input: box 1124 was cleared and box 138 set.
  const int out[7] = {0, 1, 1, 0, 1, 0, 1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(in[i], shown[i]) << i;
    EXPECT_EQ(out[i], dlg.m_cond[i]) << i;
  }
}

TEST_F(SmallDlgTest, JumpAnswers) {
  struct Case { int marks; int radio; const char* row; int choice, number; bool markEnabled; };
  const Case cases[] = {
      {0, 120, "12", 120, 11, false},
      {0, 120, "0", 120, 0, false},
      {0, 120, "", 120, 0, false},
      {3, 121, "", 121, 1, true},  // the first mark is chosen on opening
      {2, 122, "", 122, -1, true},
  };
  for (const auto& c : cases) {
    CJumpDlg dlg;
    dlg.m_pageMarks = c.marks;
    bool enabled = false;
    driver.On(IDD_JUMP, [&](CDialog& d) {
      enabled = d.GetDlgItem(121)->IsWindowEnabled();
      if (c.radio == 120) SetControlText(d, 108, c.row);
      d.CheckRadioButton(120, 122, c.radio);
      if (c.marks == 3) {
        EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg113.png"));
      }
      PressButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(c.choice, dlg.m_choice);
    // Typed rows count from 1 and m_number from 0, so "12" gives 11, while "0" and an empty field
    // both give 0.
    EXPECT_EQ(c.number, dlg.m_number) << c.row;
    EXPECT_EQ(c.markEnabled, enabled);
  }
}

TEST_F(SmallDlgTest, JumpTopRows) {
  auto s = Blank();
  EXPECT_EQ(0, JumpTopRow(s.get(), 122, -1, 1));  // an empty sheet
  s->rows[10].kind = 3;
  s->rows[40].reserved5 = 1;
  s->rows[290].kind = 3;
  s->rows[290].reserved5 = 1;
  EXPECT_EQ(2, CountPageMarks(s.get()));
  EXPECT_EQ(40, JumpTopRow(s.get(), 121, 1, 1));
  // The second mark is in row 290, but the top row stops at 284, or at 276 when the last argument
  // is 2.
  EXPECT_EQ(284, JumpTopRow(s.get(), 121, 2, 1));
  EXPECT_EQ(276, JumpTopRow(s.get(), 121, 2, 2));
  // There is no third mark, which is reported as -1 rather than as a row.
  EXPECT_EQ(-1, JumpTopRow(s.get(), 121, 3, 1));
  EXPECT_EQ(284, JumpTopRow(s.get(), 122, -1, 1));
  EXPECT_EQ(7, JumpTopRow(s.get(), 120, 7, 1));
}
}  // namespace
