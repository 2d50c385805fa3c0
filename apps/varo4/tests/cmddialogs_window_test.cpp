// The estimate window's commands that open a dialog, run as a user would in a live window:
// the dialog opens, is answered, and its answer reaches the sheet, the view or the settings.
// Each dialog is also written out as a picture for a look.
#include <cstring>
#include <string>
#include <vector>

#include "dlg_koumokusel.h"
#include "dlg_nebiki.h"
#include "dlg_settings.h"
#include "dlgtext.h"
#include "plat/dialog.h"
#include "plat/keys.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "sheetedit.h"
#include "tirnel3/history.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_calc.h"
#include "estwindow.h"
#include "varo4ids.h"

// The tests write a level 1 sheet where they need one, open the window on it, register a handler
// for a dialog number and send the command. The handler runs while the command has the dialog
// open: it fills controls and presses a button, and once Cmd returns the test compares the sheet,
// the view's fields and the saved settings. The driver and document pointer are shared through the
// fixture. WriteLevel1 must come before Open, and a handler before its command. Registering a
// number again gives the next opening a new answer.
CVaro4App theApp;

namespace {

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

class CmdDialogs : public EstWindow {
 protected:
  void Open() {
    // The item choice opens with the estimate; "全項目へ" takes it to level 1.
    OpenWindow(driver);
    if (!view_) return;
    doc_ = view_->GetDocument();
    ASSERT_NE(doc_->m_cur, nullptr);
  }
  // The dialog as the user sees it, into the run's picture folder.
  static void Shot(CDialog& d, const char* name) {
    // The dialog is shown, redrawn and its pending messages handled first, so that the picture
    // holds a painted window.
    d.ShowWindow(SW_SHOW);
    d.RedrawWindow();
    plat::PumpMessages(30);
    const std::string out = plat::test::RunOutputFolder("varo4-cmddialogs") + "/" + name + ".png";
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out)) << name;
  }

  plat::test::DialogDriver driver;
  CVaro4Doc* doc_ = nullptr;
};

// With neither box ticked the mode is 12, the range box gives 31 and the ignore box 39.
TEST_F(CmdDialogs, DiscountDialogStartsTheModeItsBoxesChoose) {
  Open();
  const struct { int rangeBox, ignoreBox, mode; } cases[] = {{0, 0, 12}, {1, 0, 31}, {0, 1, 39}};
  for (const auto& c : cases) {
    view_->m_nebiki.form = 1;
    driver.On(3435, [&](CDialog& d) {
      // One picture is enough, so only the first case takes it.
      if (c.mode == 12) Shot(d, "3435-nebiki");
      SetControlText(d, 1034, "出精値引");
      SetCheck(d, 1096, c.rangeBox);
      SetCheck(d, 1163, c.ignoreBox);
      PressButton(d, IDOK);
    });
    Cmd(32778);
    EXPECT_EQ(c.mode, view_->m_editMode) << c.mode;
    EXPECT_STREQ("出精値引", view_->m_nebiki.name);
    // The mode started by the dialog is still running; it is cancelled so the next case does not
    // start inside it.
    Cmd(ID_CMD_CANCEL);
  }
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST_F(CmdDialogs, LabourPriceReachesTheRowAndTheSettings) {
  auto s = Blank();
  s->rows[0] = VRow(3, "配線", 10, 100);
  s->rows[0].laborRate1 = 0.5f;
  s->rows[0].manHours1 = 5;
  s->header.laborSetting = 0;   // the sheet takes labour rows
  WriteLevel1(s.get());
  Open();
  // This sheet only, then every sheet of the estimate (which reloads the sheet).
  for (int allSheets : {0, 1}) {
    *doc_->m_cur = *s;
    driver.On(106, [&](CDialog& d) {
      if (!allSheets) Shot(d, "106-roumutanka");
      // The price is keyed in digit by digit: 1162 enters 2 and 1160 enters 0, three times.
      for (int id : {1162, 1160, 1160, 1160}) PressButton(d, id);   // 2000
      PressButton(d, 111);                                            // as the sale price
      PressButton(d, 118);                                            // 電工費
      SetControlText(d, 123, "人工");
      SetCheck(d, 410, allSheets);
      PressButton(d, IDOK);
    });
    Cmd(IDC_ROUMU);
    const int r = doc_->FindRowOfKind(doc_->m_cur, 17);
    // The row number indexes the sheet below, so the test has to stop when no row was found.
    ASSERT_NE(-1, r) << allSheets;
    EXPECT_STREQ("電工費", doc_->m_cur->rows[r].name);
    EXPECT_STREQ("人工", doc_->m_cur->rows[r].unit);
    EXPECT_EQ(2000, doc_->m_cur->rows[r].unitPrice);
    int choice = 0, all = 0, rounding = 0, flag = 0;
    char name[32] = {}, unit[32] = {};
    double price = 0, cost = 0;
    // The settings are read back as well, because the dialog's answer must be saved and not only
    // placed in the sheet.
    GetRoumuTankaIni(1, &choice, name, unit, &price, &cost, &all, &rounding, &flag);
    EXPECT_EQ(2, choice);
    EXPECT_STREQ("電工費", name);
    EXPECT_EQ(2000, price);
    EXPECT_EQ(allSheets, all);
  }
}

TEST_F(CmdDialogs, AdvancePaymentAndDwellingUnitRows) {
  auto s = Blank();
  s->rows[0] = VRow(3, "配線", 10, 100);
  WriteLevel1(s.get());
  Open();
  SetAuxZeroOption(5, 2);
  driver.On(11042, [&](CDialog& d) {
    Shot(d, "11042-maekin");
    EXPECT_EQ("0", static_cast<CMaekinDlg&>(d).m_amount);
    // The keys append to the amount: "5", then "5000", then "50000".
    for (int id : {15, 20, 10}) PressButton(d, id);   // 5, 000, 0
    SetControlText(d, 1076, "前受金");
    PressButton(d, IDOK);
  });
  Cmd(32797);
  int r = doc_->FindRowOfKind(doc_->m_cur, 46);
  ASSERT_NE(-1, r);
  // The dialog takes a positive amount, but the row holds it negative; the next opening shows it
  // as "50000" again.
  EXPECT_EQ(-50000, doc_->m_cur->rows[r].amount);
  EXPECT_STREQ("前受金", doc_->m_cur->rows[r].name);
  // The next time the dialog shows the amount set.
  driver.On(11042, [&](CDialog& d) {
    EXPECT_EQ("50000", static_cast<CMaekinDlg&>(d).m_amount);
    PressButton(d, IDCANCEL);
  });
  Cmd(32797);
  // Cancelling must leave the row as it was set.
  EXPECT_EQ(-50000, doc_->m_cur->rows[r].amount);

  driver.On(125, [&](CDialog& d) {
    Shot(d, "125-tosuu");
    SetControlText(d, 1000, "住戸");
    SetControlText(d, 180, "12");
    SetControlText(d, 139, "戸");
    PressButton(d, 181);
  });
  Cmd(32803);
  r = doc_->FindRowOfKind(doc_->m_cur, 23);
  ASSERT_NE(-1, r);
  EXPECT_STREQ("住戸", doc_->m_cur->rows[r].name);
  EXPECT_EQ(12.0f, doc_->m_cur->rows[r].estimateQty);
  EXPECT_STREQ("戸", doc_->m_cur->rows[r].unit);
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST_F(CmdDialogs, MarkupScalesAndSaleRate) {
  auto s = Blank();
  s->rows[0] = VRow(3, "配線", 10, 100);
  s->rows[0].costUnitPrice = 80;
  s->rows[0].costAmount = 800;
  WriteLevel1(s.get());
  Open();
  driver.On(155, [&](CDialog& d) {
    Shot(d, "155-warikake");
    PressButton(d, 8108);
    SetControlText(d, 1000, "25");
    PressButton(d, IDOK);
  });
  Cmd(32802);
  EXPECT_EQ(25.0f, doc_->m_cur->rows[0].markupPercent);
  // 80 × 1.25 = 100.
  EXPECT_EQ(100, doc_->m_cur->rows[0].unitPrice) << "cost 80 with 25% on it";

  driver.On(141, [&](CDialog& d) {
    Shot(d, "141-fontsize");
    SetControlText(d, 1000, "50");
    SetControlText(d, 185, "90");
    PressButton(d, IDOK);
  });
  Cmd(32801);
  EXPECT_EQ(50, view_->m_fontScale[0]);
  // The two boxes land in different entries: control 1000 in entry 0 and control 185 in entry 6.
  EXPECT_EQ(90, view_->m_fontScale[6]);

  // Set to a known value first, so the handler can check that the dialog opens with the view's
  // current rate.
  view_->m_genkaByTanka = 30;
  driver.On(163, [&](CDialog& d) {
    Shot(d, "163-genkarate");
    EXPECT_EQ("30", ItemText(d, 1000));
    SetControlText(d, 1000, "70");
    PressButton(d, IDOK);
  });
  Cmd(32864);
  EXPECT_EQ(70, view_->m_genkaByTanka);
  EXPECT_EQ(70, GetGenkaByTankaIni());
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST_F(CmdDialogs, SortByNameThroughItsConditions) {
  auto s = Blank();
  // The names start in reverse kana order, so the sort has to swap them.
  s->rows[0] = VRow(3, "ﾛ", 1, 1);
  s->rows[1] = VRow(3, "ｲ", 1, 1);
  WriteLevel1(s.get());
  Open();
  driver.On(137, [&](CDialog& d) {
    Shot(d, "137-sortcond");
    PressButton(d, 8106);
    SetControlText(d, 108, "5");
    PressButton(d, IDOK);
  });
  Cmd(ID_CMD_ROWSORT);
  EXPECT_STREQ("ｲ", doc_->m_cur->rows[0].name);
  EXPECT_STREQ("ﾛ", doc_->m_cur->rows[1].name);
}

TEST_F(CmdDialogs, ItemChoiceAndItemDebug) {
  Open();
  driver.On(131, [&](CDialog& d) {
    Shot(d, "131-koumokusel");
    PressButton(d, 2);
  });
  // Opening the window may already have opened dialogs, so the count is compared with this
  // starting point.
  const size_t before = driver.opened().size();
  Cmd(IDC_KOUMOKU_SEL);
  ASSERT_EQ(before + 1, driver.opened().size());
  EXPECT_EQ(131, driver.opened().back());
  EXPECT_EQ(1, doc_->m_level);
  EXPECT_EQ("全項目", view_->m_koumokuTitle[1]);

  Cmd(IDR_ACCEL);
  // This dialog is modeless: the command returns while it is still open, so it is reached through
  // the view's pointer and not a driver handler.
  CDialog* dbg = view_->m_pItemDebugDlg;
  ASSERT_NE(dbg, nullptr);
  EXPECT_TRUE(::IsWindowVisible(dbg->m_hWnd));
  Shot(*dbg, "3436-koumokudebug");
  Cmd(IDR_ACCEL);
  EXPECT_EQ(dbg, view_->m_pItemDebugDlg) << "one dialog at a time";
  PressButton(*dbg, IDOK);
  // Closing finishes through messages; the view's pointer is checked only after they have been
  // handled.
  plat::PumpMessages(20);
  EXPECT_EQ(nullptr, view_->m_pItemDebugDlg);

  // 見積請求一覧へ: the estimate is left for the list of estimates.
  suite.Write(std::string((const char*)GetWorkDrv()) + "param.txt", "1\r\n");
  driver.On(131, [](CDialog& d) { PressButton(d, ID_KOUMOKU_TO_LIST); });
  Cmd(IDC_KOUMOKU_SEL);
  // The frame goes away through messages too, so they are pumped until its handle is no longer a
  // window, up to a time limit.
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return !IsWindow(frameHwnd_);
  }, 10000);
  EXPECT_FALSE(IsWindow(frameHwnd_));
  EXPECT_STREQ("21", GetExecType());
}

TEST_F(CmdDialogs, MergeButtonsAndTheirConditions) {
  auto s = Blank();
  s->rows[0] = VRow(3, "配線", 10, 100);
  s->rows[1] = VRow(3, "配線", 5, 100);
  WriteLevel1(s.get());
  Open();
  // Shift held: only the conditions, no merge.
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_SHIFT, 1);
  // A negative key state means Shift is down; without it the command would merge instead of
  // opening the conditions.
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  driver.On(168, [&](CDialog& d) {
    Shot(d, "168-mergecond");
    SetCheck(d, 139, 0);
    PressButton(d, IDOK);
  });
  Cmd(ID_EXTRA_MERGE);
  ::SendMessage(view_->m_hWnd, WM_KEYUP, VK_SHIFT, 1);
  EXPECT_EQ(168, driver.opened().back());
  // Not busy means no merge was started.
  EXPECT_EQ(0, view_->m_busy);
  EXPECT_EQ(0, view_->m_choufukuCond[2]);
  int c[7] = {};
  // The unticked condition must be saved as well as held by the view, while condition 0 keeps its
  // 1.
  GetZaiChoufukuCond(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6]);
  EXPECT_EQ(0, c[2]);
  EXPECT_EQ(1, c[0]);
  // The merge waits for its answer; accepting keeps the merged row.
  Cmd(ID_EXTRA_MERGE);
  EXPECT_EQ(1, view_->m_busy);
  // 10 + 5 = 15 in the first row, and the second row becomes empty with kind 0.
  EXPECT_EQ(15.0f, doc_->m_cur->rows[0].takeoffQty);
  EXPECT_EQ(0, doc_->m_cur->rows[1].kind);
  Cmd(ID_EXTRA_COMMIT);
  EXPECT_EQ(0, view_->m_busy);
  EXPECT_EQ(15.0f, doc_->m_cur->rows[0].takeoffQty);
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
  // Undone: the rows as they were.
  Cmd(ID_EXTRA_MERGE);
  // The merge before this was accepted, so cancelling returns to that sheet: 15 in one row, not
  // the original 10 and 5.
  Cmd(ID_EXTRA_CANCEL);
  EXPECT_EQ(0, view_->m_busy);
  EXPECT_EQ(15.0f, doc_->m_cur->rows[0].takeoffQty);
}

}  // namespace
