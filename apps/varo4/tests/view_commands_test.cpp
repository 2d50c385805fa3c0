// The estimate window's commands as a user meets them: the gate and its busy message, the
// modes, cancel, the settings switches and their check marks, the sheet commands, saving,
// printing through the print copy, and leaving for the next program.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/identity.h"
#include "cabinet/cabinetfile.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "printcopy.h"
#include "seams.h"
#include "sheetedit.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "estwindow.h"
#include "varo4ids.h"
#include "varo4ini_io.h"

// Drives a real estimate window by command ids and checks what a user would notice. A test
// prepares the files and start parameters, opens the window, sends commands with Cmd, and then
// looks at the view's fields, the sheet in memory, the caught message boxes and the files on disk.
// Caught boxes pile up until boxes.Clear, so tests clear them before the command whose message
// they check. The print hooks and their result lists are globals shared between tests, and have to
// be reset by the test that uses them. theApp lives for the whole run, so tests that open several
// windows drop the old document between rounds.
CVaro4App theApp;

namespace {

class Varo4Commands : public EstWindow {
 protected:
  // The window is closed first, while the suite's folders and the print hook are still in place,
  // because closing can save. The hook is global and would otherwise reach the next test.
  // ViewEnv's teardown is named directly, so anything put into a teardown of EstWindow would not
  // run for these tests.
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    ViewEnv::TearDown();
  }
  // The item selection opens first; "全項目へ" takes it to level 1.
  void Open() { OpenWindow(); }
  // Gives the check state of a command as 0 or 1, and -1 when the view has no update handler for
  // it. That keeps a command without a mark apart from one that is merely unchecked.
  int Mark(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    if (!view_->OnUpdateCommand(&ui)) return -1;
    return ui.checked;
  }
  CToolBarCtrl& Bar() { return frame_->m_wndToolBar.GetToolBarCtrl(); }
};

TEST_F(Varo4Commands, TheGateNamesTheRunningWork) {
  Open();
  const struct { int mode; const char* text; } cases[] = {
      {6, "挿入中です。(取消を選択)"},     {30, "挿入中です。(取消を選択)"},
      {1, "削除中です。(取消を選択)"},     {5, "移動中です。(取消を選択)"},
      {3, "複写中です。(取消を選択)"},     {13, "小計中です。(取消を選択)"},
      {28, "中計中です。(取消を選択)"},    {29, "累計中です。(取消を選択)"},
      {35, "合計中です。(取消を選択)"},    {39, "値引き中です。(取消を選択)"},
      {11, "材料登録中です。(取消を選択)"}, {20, "金額調整中です。(取消を選択)"},
      {25, "改ﾍﾟｰｼﾞ中です。(取消を選択)"}, {21, "中です。(取消を選択)"},
  };
  // The mode is set directly, without its starting command, so that one and the same save command
  // can be tried against each mode. Modes 6 and 30 share a text, and mode 21 has no work name, so
  // its message begins with the bare ending.
  for (const auto& c : cases) {
    view_->m_editMode = c.mode;
    boxes.Clear();
    Cmd(32868);
    ASSERT_EQ(1u, boxes.boxes().size()) << c.mode;
    EXPECT_EQ(c.text, boxes.boxes()[0].text) << c.mode;
    EXPECT_EQ("確認", boxes.boxes()[0].caption);
    // A refusal only tells the user; it must not end the running mode.
    EXPECT_EQ(c.mode, view_->m_editMode);
  }
  // A merge waiting: even 取消 is refused, with the merge's own ending.
  view_->m_editMode = 0;
  view_->m_busy = 1;
  boxes.Clear();
  Cmd(ID_CMD_CANCEL);
  EXPECT_EQ("材料重複中です。(重複決定/取消を選択)", LastBox());
  Cmd(ID_EXTRA_MERGE);
  // The boxes were not cleared after the cancel, so a count of 2 means that the merge command was
  // refused with a message of its own too.
  EXPECT_EQ(2u, boxes.boxes().size());
  // Put back by hand, since no command here ends the waiting merge and the teardown should close
  // an idle window.
  view_->m_busy = 0;
}

TEST_F(Varo4Commands, RefusedModeCommandKeepsItsButtonDown) {
  Open();
  Cmd(ID_CMD_DELETE);
  EXPECT_EQ(1, view_->m_editMode);
  EXPECT_TRUE(Bar().IsButtonPressed(ID_CMD_DELETE));
  boxes.Clear();
  Cmd(ID_CMD_DELETE);
  EXPECT_EQ("削除中です。(取消を選択)", LastBox());
  EXPECT_EQ(1, view_->m_editMode);
  // The button shows the mode that is running and not the last press, so a refused press has to
  // leave it down until the cancel below.
  EXPECT_TRUE(Bar().IsButtonPressed(ID_CMD_DELETE));
  // Command 4 is carried out in a mode.
  ASSERT_EQ(0, view_->m_screenLayout);
  Cmd(IDC_LAYOUT_TOGGLE);
  EXPECT_EQ(1, view_->m_screenLayout);
  EXPECT_EQ(1, view_->m_editMode);
  Cmd(ID_CMD_CANCEL);
  EXPECT_EQ(0, view_->m_editMode);
  EXPECT_FALSE(Bar().IsButtonPressed(ID_CMD_DELETE));
}

TEST_F(Varo4Commands, CancelWithoutAModeAndTheModeStarts) {
  Open();
  view_->m_curCell = {4, 6};
  boxes.Clear();
  Cmd(ID_CMD_CANCEL);
  EXPECT_TRUE(boxes.boxes().empty());
  // With no mode to end, cancel says nothing, sends the cursor from column 4, row 6 home to column
  // 1, row 0, and shows the cell editor.
  EXPECT_EQ(1, view_->m_curCell.col);
  EXPECT_EQ(0, view_->m_curCell.row);
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
  // 材料登録 while 標準 is shown switches to ﾕｰｻﾞ first.
  view_->m_mstKind = 1;
  Cmd(32770);
  EXPECT_EQ(0, view_->m_mstKind);
  EXPECT_EQ(10, view_->m_editMode);
  EXPECT_FALSE(view_->m_pCellEdit->IsWindowVisible());
  Cmd(ID_CMD_CANCEL);
  // Copy and move remember where the rows come from.
  Cmd(ID_CMD_COPY);
  // The command itself enters mode 2, not the mode 3 that the busy message table above uses for
  // copying. Code that asks whether a copy is running has to know both.
  EXPECT_EQ(2, view_->m_editMode);
  EXPECT_EQ(1, view_->m_rangeSheet[2]);
  Cmd(ID_CMD_CANCEL);
  const struct { UINT id; int mode; } starts[] = {{32771, 4}, {32775, 13}, {32776, 28}, {32777, 29},
                                                   {32786, 30}, {32787, 6}, {32817, 18}, {32818, 21},
                                                   {32841, 35}, {32860, 25}};
  for (const auto& s : starts) {
    Cmd(s.id);
    EXPECT_EQ(s.mode, view_->m_editMode) << s.id;
    // Each mode must be ended before the next command: with one still running, the gate would
    // refuse the next start and the mode would stay at the old number.
    Cmd(ID_CMD_CANCEL);
  }
  // The discount dialog cancelled: no mode, the editor back.
  plat::test::DialogDriver driver;
  // The answer is registered before the command is sent, because Cmd comes back only after the
  // dialog has been closed.
  driver.On(3435, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  Cmd(32778);
  EXPECT_EQ(std::vector<int>{3435}, driver.opened());
  EXPECT_EQ(0, view_->m_editMode);
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
}

TEST_F(Varo4Commands, CheckMarksFollowTheSettings) {
  Open();
  SheetHeader& h = view_->GetDocument()->m_cur->header;
  const int pal[7] = {1, 0, 1, 0, 1, 0, 1};
  std::memcpy(view_->m_palShown, pal, sizeof pal);
  // 5 is also the starting point for the last check of this test, where command 32806 turns it
  // into 6.
  h.qtyRounding = 5;
  // Two choices share this value. The 16 in it gives 32825 its mark, and the 3 marks 32835 alone
  // among 32832 to 32836.
  h.totalRounding = 0x13;
  h.supplyRateOn = 1;
  view_->m_showKanma = 1;
  view_->m_editRowsMode = 1;
  view_->m_kingakuDecimals = 2;
  view_->m_fontFace = "ＭＳ ゴシック";
  view_->m_hiroiBlankRow = 1;
  view_->m_moveOption = 0;
  view_->m_btnLock[0] = 1;
  view_->m_btnLock[1] = 0;
  view_->m_btnLock[2] = 1;
  view_->m_tankaDecimals = 3;
  view_->m_inputHistOn = 0;
  view_->m_enterDown = 1;
  view_->m_genkaRituFlag = 1;
  view_->m_tankaWeight = 0;
  view_->m_koumokuRowNo = 0;
  // 32868, the save command, stands last with -1: it carries no check mark, and Mark must report
  // it as not handled.
  const struct { UINT id; int on; } marks[] = {
      {22781, 0}, {22792, 0}, {22793, 1}, {32783, 1}, {32785, 1}, {32789, 0}, {32792, 0},
      {32793, 0}, {32794, 1}, {32795, 0}, {32805, 1}, {32806, 0}, {32807, 0}, {32808, 0},
      {32810, 1}, {32812, 0}, {32815, 0}, {32821, 0}, {32822, 1}, {32823, 0}, {32825, 1},
      {32826, 0}, {32831, 1}, {32832, 0}, {32833, 0}, {32834, 0}, {32835, 1}, {32836, 0},
      {32837, 0}, {32839, 1}, {32842, 0}, {32843, 1}, {32845, 1}, {32846, 0}, {32848, 0},
      {32849, 0}, {32850, 1}, {32851, 0}, {32853, 0}, {32854, 1}, {32862, 1}, {32863, 0},
      {32866, 1}, {32867, 0}, {32869, 0}, {32868, -1}};
  int counted = 0;
  for (const auto& m : marks) {
    EXPECT_EQ(m.on, Mark(m.id)) << m.id;
    counted += m.on >= 0;
  }
  // Guards the table itself: if an entry with a mark is dropped or turned into -1, the sum no
  // longer comes to 45.
  EXPECT_EQ(45, counted);
  // The switches flip their marks.
  Cmd(32794);
  EXPECT_EQ(0, Mark(32794));
  Cmd(32842);
  EXPECT_EQ(1, Mark(32842));
  Cmd(32815);
  EXPECT_EQ(1, Mark(32815));
  Cmd(32806);
  EXPECT_EQ(1, Mark(32806));
  EXPECT_EQ(6, h.qtyRounding);
}

TEST_F(Varo4Commands, TotalRoundingAndEditRowsAndLayouts) {
  Open();
  SheetHeader& h = view_->GetDocument()->m_cur->header;
  // The value is a sum of two independent choices: 4 for the unit of the first command and 16 for
  // the rounding way of the second, together 20.
  h.totalRounding = 0;
  Cmd(32836);   // 万円
  Cmd(32825);   // 切捨て
  EXPECT_EQ(20, h.totalRounding);
  Cmd(32826);
  // Changing the way of rounding takes away only the 16 and leaves the unit's 4; choosing the unit
  // of 32832 then brings the value to 0.
  EXPECT_EQ(4, h.totalRounding);
  Cmd(32832);
  EXPECT_EQ(0, h.totalRounding);
  // 行数2 near the end of the sheet.
  view_->m_lowerPane = 0;
  view_->m_editRowsMode = 1;
  view_->m_topRow = 290;
  Cmd(32812);
  EXPECT_EQ(2, view_->m_editRowsMode);
  // The top row has to move back by 14, from 290 to 276, and the scroll bar with it; otherwise the
  // bar would stand at a different row from the one drawn.
  EXPECT_EQ(276, view_->m_topRow);
  EXPECT_EQ(276, view_->m_pVScroll->GetScrollPos());
  // Command 4 in the third layout on a kind-12 column gives the cost layout.
  view_->m_screenLayout = 2;
  view_->m_curCell = {12, 0};
  // Read before the command, which changes both the layout and the current cell that this answer
  // depends on.
  const int kind = view_->GetColumnKind(view_->m_topRow, view_->m_curCell);
  Cmd(IDC_LAYOUT_TOGGLE);
  if (kind >= 10 && kind <= 17) {
    EXPECT_EQ(1, view_->m_screenLayout);
    // The cursor stays on the same kind of column in the new layout: kind 12 lands on column 12 -
    // 7 = 5, and the ends of the range, 10 and 17, on columns 3 and 10.
    EXPECT_EQ(kind - 7, view_->m_curCell.col);
  } else {
    EXPECT_EQ(0, view_->m_screenLayout);
  }
  // 画面サイズ twice: three quarters, then the full height.
  ASSERT_EQ(1, view_->m_scrSizeToggle);
  Cmd(32844);
  RECT r1{};
  frame_->GetWindowRect(&r1);
  EXPECT_EQ(0, view_->m_scrSizeToggle);
  Cmd(32844);
  RECT r2{};
  frame_->GetWindowRect(&r2);
  EXPECT_EQ(1, view_->m_scrSizeToggle);
  // Taking the difference of the two heights cancels the border. The subtraction also follows the
  // integer division: a height of 1081 gives 1081 - 810 = 271, where 1081 / 4 would give 270.
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // The window rectangle carries the frame's border on top of what was asked.
  EXPECT_EQ(screenH - screenH * 3 / 4, (r2.bottom - r2.top) - (r1.bottom - r1.top));
  EXPECT_EQ(0, r1.top);
}

TEST_F(Varo4Commands, TaxRowTwiceAndRefusedInAutomaticMode) {
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  // In mode 0 the user puts the tax row by command; in mode 1, set at the end of this test, the
  // same command is refused with a message.
  doc->TaxBlock.kindMode = 0;
  std::strcpy(doc->TaxBlock.name, "消費税");
  doc->TaxBlock.rate = 10;
  doc->m_cur->rows[0] = VRow(3, "A", 2, 100);
  Cmd(32779);
  const int r = doc->FindRowOfKind(doc->m_cur, 25);
  ASSERT_NE(-1, r);
  EXPECT_STREQ("消費税", doc->m_cur->rows[r].name);
  EXPECT_EQ(10, doc->m_cur->rows[r].taxRate);
  Cmd(32779);
  int count = 0;
  // The comparison adds 0 or 1 per row, so this counts the tax rows of the whole sheet and would
  // show a second one wherever it was put.
  for (const SheetRow& row : doc->m_cur->rows) count += row.kind == 25;
  EXPECT_EQ(1, count) << "the second command rebuilds the row in place";
  doc->TaxBlock.kindMode = 1;
  Cmd(32779);
  EXPECT_EQ("自動設定のため設定できません。", LastBox());
}

TEST_F(Varo4Commands, SaveWritesTheDrawerRecordOnlyWhenEverythingWrote) {
  Open();
  // Without a drawer file the save is not reported as done.
  std::strcpy(Varo4StartParam.hikStem, "H0001");
  Varo4StartParam.hikIndex = 0;
  boxes.Clear();
  Cmd(32868);
  // Goes through the whole list, because other messages about the failed save are welcome here;
  // only the one that reports success is ruled out.
  for (const auto& b : boxes.boxes()) EXPECT_NE("保存しました。", b.text);
  // With its record there: written, and told.
  WriteDrawer();
  // Taken before the edit, so that the last check can show that the record was rewritten with the
  // new amount of 2 x 1500 and the success message was earned.
  const std::string drawer = suite.Read(data + "H0001.hik");
  view_->GetDocument()->m_cur->rows[0] = VRow(3, "A", 2, 1500);
  boxes.Clear();
  Cmd(32868);
  EXPECT_EQ("保存しました。", LastBox());
  EXPECT_NE(drawer, suite.Read(data + "H0001.hik"));
}

// The hook is a plain function pointer with no place for a context, so its findings go into
// globals.
int g_hookCalls = 0;
std::vector<std::string> g_hookTax;
// Stands in for the printing. It loads each copy through copyStem, as a printer would, and notes
// under the estimate's own stem whether the copy has a tax row, kind 25. IDOK reports the printing
// as done.
int ReadingHook(CVaro4View*, const PrintCopySet* set) {
  ++g_hookCalls;
  for (const PrintCopy& c : set->entries) {
    SheetBlock s;
    ReadSheet1(nullptr, c.copyStem.c_str(), &s);
    bool tax = false;
    for (const SheetRow& r : s.rows) tax |= r.kind == 25;
    g_hookTax.push_back(c.stem + (tax ? ":tax" : ":none"));
  }
  return IDOK;
}

TEST_F(Varo4Commands, PrintReadsCopiesAndLeavesTheEstimateAlone) {
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  doc->m_cur->rows[0] = VRow(3, "A", 2, 100);
  // In automatic mode the tax row is added for printing. The hook must therefore find it in the
  // copy, while the .dt1 and .atr files of the estimate stay byte for byte the same.
  doc->TaxBlock.kindMode = 1;
  std::strcpy(doc->TaxBlock.name, "消費税");
  doc->TaxBlock.rate = 10;
  Cmd(32868);   // the files as they stand before printing
  const std::string before = suite.Read(stem + ".dt1");
  const std::string atrBefore = suite.Read(stem + ".atr");
  g_hookCalls = 0;
  g_hookTax.clear();
  SetPrintHook(&ReadingHook);
  Cmd(ID_CMD_PRINT);
  EXPECT_EQ(1, g_hookCalls);
  ASSERT_EQ(1u, g_hookTax.size());
  EXPECT_EQ("A0001:tax", g_hookTax[0]);
  EXPECT_EQ(before, suite.Read(stem + ".dt1"));
  EXPECT_EQ(atrBefore, suite.Read(stem + ".atr"));
  // The copy lives only for the length of the print: the hook could still read it, and it is gone
  // once the command has returned.
  EXPECT_FALSE(suite.Exists(PrintCopyFolder() + "A0001.dt1"));
}

TEST_F(Varo4Commands, LeavingWritesTheReturnKind) {
  // The sibling program leaves its record at this path, which is how the test learns that it was
  // started. The environment variable behind it is taken away at the end of the test.
  const std::string record = InstallSiblingPrograms({"varo3"});
  // Estimates of kind 2 lie in a data folder of their own, so A0001 has to exist there as well
  // before the last two rounds can open it.
  mymkdir((const char*)GetDataDrv(2));
  MakeNewBigKoumoku(nullptr, (std::string((const char*)GetDataDrv(2)) + "A0001").c_str(), nullptr, 4);
  // The type is put together from two digits: the first tells the command, 1 for 32798 and 2 for
  // 32865, and the second is the estimate's kind. Kind 2 left by 32865 gives "22".
  const struct { int kind; UINT id; const char* type; } cases[] = {
      {1, 32798, "11"}, {1, 32865, "21"}, {2, 32798, "12"}, {2, 32865, "22"}};
  for (const auto& c : cases) {
    // Without this the wait below could be satisfied by the record of the round before.
    std::filesystem::remove(record);
    suite.Write(std::string((const char*)GetWorkDrv()) + "param.txt", "1\r\n");
    Varo4StartParam.mituKind = c.kind;
    Open();
    Cmd(c.id);
    auto rec = plat::test::WaitForChildRecord(record);
    EXPECT_FALSE(rec.empty()) << c.type;
    EXPECT_STREQ(c.type, GetExecType());
    char value[256] = {};
    ASSERT_TRUE(GetOmbrikLog("END", value));
    EXPECT_STREQ("NOTHING", value);
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return !IsWindow(frameHwnd_);
    }, 10000);
    EXPECT_FALSE(IsWindow(frameHwnd_)) << "the window closes after the hand-over";
    // The application object outlives the round, so the old document is dropped here and the next
    // Open starts without it.
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
  }
  // The variable belongs to the process and would be seen by the programs that later tests start.
  unsetenv("ULDRA_CHILD_RECORD");
}

// Leaving by a command or by the close box with a save that fails: the sheet library says
// "Write Err", the window stays open with the edit in memory, nothing is handed over; the
// next try, with the disk working again, saves and leaves.
TEST_F(Varo4Commands, AFailedSaveKeepsTheWindowAndTheEdits) {
  const std::string record = InstallSiblingPrograms({"varo3"});
  auto s = Blank();
  s->rows[0] = VRow(3, "保存済み", 1, 10);
  WriteLevel1(s.get());
  const std::string onDisk = suite.Read(stem + ".dt1");
  // A command id and a window message share this list. WM_CLOSE is picked out by value below and
  // goes to the frame, while the other entry goes through Cmd.
  for (UINT way : {32798u, (UINT)WM_CLOSE}) {
    std::filesystem::remove(record);
    Open();
    ASSERT_NE(view_, nullptr);
    view_->GetDocument()->m_cur->rows[0] = VRow(3, "画面の編集", 2, 10);
    // The settings are written before the sheets: their writes are counted first, so that
    // the fault meets the sheet's own write.
    view_->SaveViewSettings();
    int settingsWrites = 0;
    {
      plat::test::FileFault count;
      view_->SaveViewSettings();
      settingsWrites = count.Count(plat::test::FileStep::Write);
    }
    boxes.Clear();
    {
      // If the settings took 5 writes, the fault strikes the 6th, the first write after them. The
      // braces end the fault's life, so the second try meets a working disk.
      plat::test::FileFault fault(plat::test::FileStep::Write, settingsWrites + 1);
      if (way == WM_CLOSE) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
      else Cmd(way);
      plat::PumpMessages(50);
      // Makes sure the fault was really met; otherwise a save that stopped for some other reason
      // could pass for the case meant here.
      EXPECT_TRUE(fault.Fired()) << way;
    }
    ASSERT_FALSE(boxes.boxes().empty()) << way;
    EXPECT_EQ(stem + " Write Err", boxes.boxes()[0].text) << way;
    ASSERT_TRUE(IsWindow(frameHwnd_)) << way << ": the window stays";
    EXPECT_STREQ("画面の編集", Row(0).name) << way;
    EXPECT_EQ(onDisk, suite.Read(stem + ".dt1")) << way;
    EXPECT_FALSE(std::filesystem::exists(record)) << way << ": nothing was started";
    // Still 1 after the failure: the window has not given up saving, and the second try below must
    // write the edit.
    EXPECT_EQ(1, view_->m_saveOnDestroy) << way;
    // Again with the disk well: saved once, and gone.
    if (way == WM_CLOSE) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    else Cmd(way);
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return !IsWindow(frameHwnd_);
    }, 10000);
    EXPECT_FALSE(IsWindow(frameHwnd_)) << way;
    if (way != WM_CLOSE) EXPECT_FALSE(plat::test::WaitForChildRecord(record).empty()) << "handed over";
    SheetBlock back;
    ASSERT_EQ(1, ReadSheet1(nullptr, stem.c_str(), &back));
    EXPECT_STREQ("画面の編集", back.rows[0].name) << way;
    // Puts the first contents back, so that the next way of leaving starts from the same file that
    // onDisk was read from.
    WriteLevel1(s.get());
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
  }
  unsetenv("ULDRA_CHILD_RECORD");
}

TEST_F(Varo4Commands, TheCloseBoxSavesTheSheet) {
  Open();
  view_->GetDocument()->m_cur->rows[0] = VRow(3, "閉じる前", 1, 10);
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  plat::PumpMessages(20);
  SheetBlock s;
  ASSERT_EQ(1, ReadSheet1(nullptr, stem.c_str(), &s));
  EXPECT_STREQ("閉じる前", s.rows[0].name);
  char value[256] = {};
  // The close box leaves the same END entry in the log as leaving by a command does.
  ASSERT_TRUE(GetOmbrikLog("END", value));
  EXPECT_STREQ("NOTHING", value);
}

TEST_F(Varo4Commands, ExpenseInsertButtons) {
  // The temporary block made by the lambda lives until the end of this full statement, so the
  // pointer from get() stays valid for the whole of WriteLevel1.
  WriteLevel1([&] {
    auto s = Blank();
    s->rows[0] = VRow(3, "材料", 2, 100);
    return s;
  }().get());
  Open();
  // Command 14 takes its data from slot 0 and makes a row of kind 4; command 15 takes slot 1 and
  // would make kind 5.
  std::strcpy(view_->m_keihiSlots[0].name, "共通費");
  view_->m_keihiSlots[0].rate = 5;
  view_->m_keihiSlots[0].v[0] = 1;
  Cmd(14);
  Cmd(14);
  int count = 0;
  for (const SheetRow& r : view_->GetDocument()->m_cur->rows) count += r.kind == 4;
  EXPECT_EQ(1, count) << "the second press overwrites the first row";
  {
    const std::string out = ShotDir();
    plat::PumpMessages(50);
    EXPECT_TRUE(plat::test::SaveWindowPng(frame_->m_hWnd, out + "/expense-row.png"));
  }
  // A slot without a name puts nothing.
  view_->m_keihiSlots[1].name[0] = 0;
  boxes.Clear();
  Cmd(15);
  int kind5 = 0;
  for (const SheetRow& r : view_->GetDocument()->m_cur->rows) kind5 += r.kind == 5;
  EXPECT_EQ(0, kind5);
  EXPECT_TRUE(boxes.boxes().empty());
  // Refused while a mode runs.
  view_->m_editMode = 1;
  Cmd(14);
  EXPECT_EQ("削除中です。(取消を選択)", LastBox());
  view_->m_editMode = 0;
}

TEST_F(Varo4Commands, SidePanelColumnButtons) {
  Open();
  SheetHeader& h = view_->GetDocument()->m_cur->header;
  // 4 is the last trade, so the next press has to come round to 1 and not to 0.
  view_->m_trade = 4;
  Cmd(IDC_TRADE);
  EXPECT_EQ(1, view_->m_trade);
  view_->m_mstKind = 0;
  Cmd(IDC_MSTKIND);
  EXPECT_EQ(1, view_->m_mstKind);
  char text[32] = {};
  view_->m_pMstKindBtn->GetWindowText(text, sizeof text);
  EXPECT_STREQ("標準", text);
  // Sale/cost twice: the basis and the price button's caption as they were.
  view_->m_hiroiBtn[0] = 1;
  h.priceBasis = 1;
  view_->UpdateTankaButtons();
  // Read after UpdateTankaButtons and not before, because that call can itself rewrite a basis
  // that was never chosen.
  const int basis = h.priceBasis;
  view_->m_pGenka1Btn->GetWindowText(text, sizeof text);
  const std::string first = text;
  Cmd(IDC_GENKA);
  EXPECT_NE(basis, h.priceBasis);
  Cmd(IDC_GENKA);
  EXPECT_EQ(basis, h.priceBasis);
  view_->m_pGenka1Btn->GetWindowText(text, sizeof text);
  // Only the first six bytes of the caption are compared; whatever follows them is not part of
  // this check.
  EXPECT_EQ(first.substr(0, 6), std::string(text).substr(0, 6));
  // Mark-up and labour-factor columns step round.
  view_->m_hiroiBtn[1] = 2;
  Cmd(IDC_WARIKAKE);
  // Both buttons start at their last step, 2 for the mark-up and 3 for the labour factor, so a
  // single press shows the way back to 0 and the header following it.
  EXPECT_EQ(0, h.markupColumn);
  view_->m_hiroiBtn[4] = 3;
  Cmd(IDC_BUKAKE);
  EXPECT_EQ(0, h.laborColumn);
  // 全項目 on level 1: nothing happens.
  boxes.Clear();
  Cmd(IDC_ALL_KOUMOKU);
  EXPECT_EQ(1, view_->GetDocument()->m_level);
  // 材料 pressed in a mode: the busy message, and its mark back to the pane shown.
  view_->m_editMode = 1;
  view_->m_lowerPane = 1;
  // Takes the mark away by hand, as a press on the checked button would, so that the refusal has
  // something to restore from m_lowerPane.
  view_->m_pZaiBtn->SetCheck(0);
  boxes.Clear();
  Cmd(IDC_ZAI_PANE);
  EXPECT_EQ("削除中です。(取消を選択)", LastBox());
  EXPECT_EQ(1, view_->m_pZaiBtn->GetCheck());
  EXPECT_EQ(1, view_->m_lowerPane);
  view_->m_editMode = 0;
}

// A sheet whose sale/cost choice was never made (255) shows the toggle's, and the first
// press of the button switches it; so does one whose columns were filled in without it.
TEST_F(Varo4Commands, UnchosenSaleCostTakesTheToggleAndFirstPressSwitches) {
  Open();
  SheetHeader& h = view_->GetDocument()->m_cur->header;
  const struct { uint8_t columns; } cases[] = {{255}, {0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    h.priceColumns = c.columns;
    h.priceBasis = 255;
    view_->m_hiroiBtn[0] = 0;
    view_->UpdateTankaButtons();
    char text[32] = {};
    view_->m_pGenkaBtn->GetWindowText(text, sizeof text);
    EXPECT_STREQ("原価", text);
    // The update writes the toggle's 0 into the header in place of 255. The press below then goes
    // from 0 to 1; had the 255 stayed, the first press would have had no definite value to switch
    // from.
    EXPECT_EQ(0, h.priceBasis);
    Cmd(IDC_GENKA);
    view_->m_pGenkaBtn->GetWindowText(text, sizeof text);
    EXPECT_STREQ("売価", text) << "the first press switches";
    EXPECT_EQ(1, h.priceBasis);
  }
}

std::vector<std::string> g_batchStems;
// Notes the stem and the first text of each entry, which is enough to show which estimates were
// printed, in what order, and with which customer name.
int BatchHook(CVaro4View*, const PrintCopySet* set) {
  for (const PrintCopy& c : set->entries) g_batchStems.push_back(c.stem + "/" + c.texts[0]);
  return IDOK;
}

TEST_F(Varo4Commands, BatchRunPrintsTheListAndReturnsToTheLauncher) {
  const std::string record = InstallSiblingPrograms({"start"});
  MakeNewBigKoumoku(nullptr, (data + "A0002").c_str(), nullptr, 4);
  // The customer's drawer holds both estimates as the list names them.
  std::strcpy(Varo4StartParam.hikStem, "H0001");
  auto drawer = std::make_unique<cabinet::HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  // Both records are marked as used and carry the stems that the list names. Only the first gets
  // customer and work texts, so the second shows how blank fields come through.
  for (int i = 0; i < 2; ++i) {
    drawer->rec[i].flag = 1;
    cabinet::PutField(drawer->rec[i].stem, i == 0 ? "A0001" : "A0002");
  }
  cabinet::PutField(drawer->rec[0].cust.name, "顧客");
  cabinet::PutField(drawer->rec[0].cust.busho, "部");
  cabinet::PutField(drawer->rec[0].kouji, "工事");
  cabinet::PutField(drawer->rec[0].kenmei, "件名");
  cabinet::PutField(drawer->rec[0].mituNo, "1");
  cabinet::PutField(drawer->rec[0].date, "2026");
  ASSERT_EQ(1, cabinet::WriteHikBlock((data + "H0001.hik").c_str(), *drawer));
  // Each line ends with the record's identity, as the cabinet lists them.
  suite.Write(std::string((const char*)GetWorkDrv()) + "prnfile.txt",
              "3\r\n0,A0001,顧客,部,工事,件名,1,2026," + cabinet::HandedHikText(drawer->rec[0]) +
                  "\r\n1,A0002, , , , , , ," + cabinet::HandedHikText(drawer->rec[1]) + "\r\n2,..\\X, , , , , , ," +
                  cabinet::HandedHikText(drawer->rec[1]) + "\r\n");
  // In run mode 2, opening the window is itself what starts the batch. The drawer, the list and
  // the hook must therefore all be in place before OpenEstimateWindow.
  Varo4StartParam.runMode = 2;
  g_batchStems.clear();
  SetPrintHook(&BatchHook);
  ASSERT_TRUE(theApp.OpenEstimateWindow());
  // The launcher is started after the printing, so its record marks the end of the run, and the
  // hook's list can be looked at from here on.
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return std::filesystem::exists(record);
  }, 30000);
  auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ("1", rec["argv1"]);
  ASSERT_EQ(2u, g_batchStems.size()) << "a stem that is not a plain name is passed over";
  EXPECT_EQ("A0001/顧客", g_batchStems[0]);
  // "A0002/ " is 5 + 1 + 1 = 7 characters: the stem, the slash and the blank customer field. What
  // follows the blank is left open.
  EXPECT_EQ("A0002/ ", g_batchStems[1].substr(0, 7));
  EXPECT_FALSE(suite.Exists(PrintCopyFolder() + "A0001.dt1"));
  // This test doesn't go through Open, so the fixture is given the frame's handle here; it is null
  // if the window has already gone.
  frameHwnd_ = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
  unsetenv("ULDRA_CHILD_RECORD");
}

TEST_F(Varo4Commands, EachNewWindowReadsTheSettingsAsTheyAreWhenItIsMade) {
  WriteLevel1(Blank().get());
  suite.Write(varo4ini::Varo4File(), "[HISTORY]\r\nフォント=ＭＳ 明朝\r\n");
  Open();
  ASSERT_NE(view_, nullptr);
  EXPECT_EQ("ＭＳ 明朝", view_->m_fontFace);
  EXPECT_FALSE(plat::ProfileScopeActive()) << "the settings read once for the window's making are let go";
  // The window is closed before the file is changed, because closing writes the settings and would
  // put the old font back over the new one.
  CloseWindow();
  // Another program changes the file between two windows.
  suite.Write(varo4ini::Varo4File(), "[HISTORY]\r\nフォント=ＭＳ Ｐゴシック\r\n");
  // Cleared so that the check after the next Open can't be met by the pointer to the window that
  // was closed.
  view_ = nullptr;
  Open();
  ASSERT_NE(view_, nullptr);
  EXPECT_EQ("ＭＳ Ｐゴシック", view_->m_fontFace);
}

TEST_F(Varo4Commands, BatchRunWithoutItsList) {
  Varo4StartParam.runMode = 2;
  ASSERT_TRUE(theApp.OpenEstimateWindow());
  // Set before the wait and the assertion that can end the test early, so that the teardown has
  // the window's handle in either case.
  frameHwnd_ = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    // The message comes up while messages are being pumped, after the opening call has returned,
    // so the boxes are searched again on each turn until it appears or the time runs out.
    for (const auto& b : boxes.boxes())
      if (b.text == "ファイルが見つかりませんでした。") return true;
    return false;
  }, 10000);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("ファイルが見つかりませんでした。", boxes.boxes()[0].text);
  EXPECT_EQ("エラー", boxes.boxes()[0].caption);
}

TEST_F(Varo4Commands, SortAnsweredNoLeavesTheSheet) {
  WriteLevel1([&] {
    auto s = Blank();
    s->rows[0] = VRow(3, "B", 1, 1);
    s->rows[1] = VRow(3, "A", 1, 1);
    s->rows[2] = VRow(5, "経費", 1, 1);
    return s;
  }().get());
  Open();
  boxes.Answer(IDNO);
  boxes.Clear();
  Cmd(ID_CMD_ROWSORT);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("確認", boxes.boxes()[0].caption);
  // The names start out of order, B before A, so a sort carried out in spite of the answer would
  // show in the first row.
  EXPECT_STREQ("B", view_->GetDocument()->m_cur->rows[0].name);
  EXPECT_FALSE(Bar().IsButtonPressed(ID_CMD_ROWSORT));
}

TEST_F(Varo4Commands, SingleSheetSaveWritesTheLedgerAmount) {
  Varo4StartParam.mituKind = 3;
  Varo4StartParam.tanpyou = 1;
  // Single sheets of kind 3 have their own folder. The fixture's data and stem are moved there
  // first, so that the estimate files and the ledger below are made and read in that place.
  data = (const char*)GetDataDrv(3);
  mymkdir(data.c_str());
  stem = data + "A0001";
  MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
  WriteLevel1([&] {
    auto s = Blank();
    s->rows[0] = VRow(3, "照明器具", 4, 12000);
    return s;
  }().get());
  const std::string ledger = data + "A0001";   // the first five characters of the stem
  // The entry found by its stem wherever it lies now (the index it was started with is
  // another's place); with no entry naming it nothing is written and the user is told.
  std::string named(37500, '\0');
  // An entry is 375 bytes, so the file has room for 100. The entry at place 2 begins at 750 and
  // holds its stem at 750 + 365 = 1115 and its total at 750 + 225 = 975.
  named[2 * 375] = 2;
  named.replace(2 * 375 + 365, 5, "A0001");
  named[0] = 2;
  named.replace(365, 5, "B0001");
  const struct { const char* what; std::string file; bool written; } cases[] = {
      {"named at place 2", named, true}, {"named nowhere", std::string(37500, '\0'), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    suite.Write(ledger, c.file);
    // The start index points at place 0, which the first case gives to B0001. Writing by index
    // would change the wrong entry; only the search by stem finds place 2.
    Varo4StartParam.hikIndex = 0;
    Open();
    boxes.Clear();
    Cmd(32868);
    for (const auto& b : boxes.boxes()) EXPECT_NE("保存しました。", b.text) << "the single sheet saves silently";
    const std::string bytes = suite.Read(ledger);
    ASSERT_EQ(37500u, bytes.size());
    if (c.written) {
      double amount = 0;
      // The total lies at an odd offset, 975, so it is copied out bytewise instead of being read
      // through a double pointer. Its value is 4 x 12000 = 48000.
      std::memcpy(&amount, bytes.data() + 2 * 375 + 225, sizeof amount);
      EXPECT_DOUBLE_EQ(48000, amount);
      std::string rest = bytes;
      // The eight bytes of the old total are put back, after which the whole file must equal the
      // one written: nothing beside the total was touched.
      rest.replace(2 * 375 + 225, 8, c.file, 2 * 375 + 225, 8);
      EXPECT_EQ(c.file, rest) << "only the entry's total changed";
      EXPECT_TRUE(boxes.boxes().empty());
    } else {
      EXPECT_EQ(c.file, bytes);
      ASSERT_EQ(1u, boxes.boxes().size());
      EXPECT_EQ("見積 1「工事」 は他で移動または削除されているため、金額を書き込めませんでした。", boxes.boxes()[0].text);
    }
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages(20);
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
  }
}

TEST_F(Varo4Commands, MissingManualAndCancelledInsertion) {
  Open();
  // Notes what the program asks to have opened, so the test can tell a message shown before the
  // opening from one shown after a vain attempt.
  plat::test::ProgramOwner owner;
  boxes.Clear();
  Cmd(32799);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("ファイルが見つかりませんでした。", boxes.boxes().back().text);
  EXPECT_EQ("エラー", boxes.boxes().back().caption);
  EXPECT_TRUE(owner.Started().empty()) << "the opener is not asked for a missing file";
  // The insertion's dialog opens and is cancelled.
  plat::test::DialogDriver driver;
  // No answer is registered for this dialog, so the driver cancels it, and the cell editor must
  // come back as it does after a cancelled discount.
  Cmd(32855);
  EXPECT_EQ(driver.opened().size(), 1u);
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
}

TEST_F(Varo4Commands, UndoAndRedo) {
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  doc->m_cur->rows[0] = VRow(3, "前", 1, 1);
  // The state is saved before the change, so undo has the row from before to return to. The undo
  // must in turn keep the changed row, or the redo below would have nothing to bring back.
  doc->SaveUndo();
  doc->m_cur->rows[0] = VRow(3, "後", 1, 1);
  Cmd(32811);
  EXPECT_STREQ("前", doc->m_cur->rows[0].name);
  // Undo is a single act and not a mode, so its button must not stay down.
  EXPECT_FALSE(Bar().IsButtonPressed(32811));
  Cmd(32861);
  EXPECT_STREQ("後", doc->m_cur->rows[0].name);
}

}  // namespace
