// CAD sessions against a CAD folder made here, with the recording child program as the
// CAD program: what it is given, the menu swap and restore, CADMODE and the hand-shake file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "cadlink/cadlink.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/windc.h"

namespace {
using plat::test::TempSuite;

// Each test gets its own suite folder holding a CAD folder and the estimating side's files. The
// session's hooks read and write mode_, answer_ and chosen_, so a test steers a run by setting
// these members before it calls Run().
class CadLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every file gets its own text, so reading a path back tells whose file is lying there after a
    // swap or a restore.
    suite_.Write("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    suite_.Write("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    suite_.Write("C:\\CAD\\SETTEI\\from_cad.atr", "old answer\r\n");
    suite_.Write("C:\\zb2CadWindow.mnu", "our menu\r\n");
    suite_.Write("C:\\zb2CmdPanel.def", "our panel\r\n");
    suite_.Write("C:\\USER\\ZK\\Brenmo\\CmdPanel.def", "brenmo panel\r\n");
    record_ = suite_.host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
    // Names the file whose first line the child reports as "read". The child looks while it runs,
    // so this shows state that the session has cleaned up by the time Run() returns.
    setenv("ULDRA_CHILD_READ", "C:\\CAD\\SETTEI\\to_cad.atr", 1);
    hooks_.getMode = [this] { return mode_; };
    hooks_.setMode = [this](int v) { mode_ = v; };
    // Fills only the slots named in chosen_ and leaves the others as the session passed them. Keys
    // must stay within 0 to 24, the bounds of the array.
    hooks_.choose = [this](HWND, const char*, const char*, const char*, const char*, std::string paths[25]) {
      for (auto& [slot, path] : chosen_) paths[slot] = path;
      return answer_;
    };
  }
  void TearDown() override {
    // The environment belongs to the whole process, so values left set would reach the tests that
    // run after this one.
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
  }
  // Not part of SetUp, because EndsAndFailures needs a CAD folder without the program in it.
  void InstallCad() { plat::test::InstallChildProgram(suite_.host("C:\\CAD\\main")); }
  int Run(int noCad = 0) {
    return RunCadSession(nullptr, "C:\\CAD\\", "C:\\DATA\\est", "", "", noCad, "C:\\USER\\", hooks_);
  }

  TempSuite suite_;
  plat::test::ProgramOwner programs_;
  plat::MessageBoxScript boxes_;
  std::string record_;
  CadSessionHooks hooks_;
  int mode_ = 0;
  int answer_ = IDOK;
  std::map<int, std::string> chosen_;
};

TEST_F(CadLinkTest, SessionPassesTheChosenDrawingsAndPutsTheMenusBack) {
  InstallCad();
  // Slots 1 and 4 are filled with a gap between them; the child must still see them as its first
  // and second argument.
  chosen_ = {{1, "C:\\DATA\\est-2.rzf"}, {4, "C:\\DATA\\a b\\est-5.rzf"}};
  ASSERT_EQ(0, Run());
  auto rec = plat::test::WaitForChildRecord(record_, 1000);
  EXPECT_EQ(rec["argc"], "2");
  EXPECT_EQ(rec["argv1"], "C:\\DATA\\est-2.rzf");
  EXPECT_EQ(rec["argv2"], "C:\\DATA\\a b\\est-5.rzf") << "a path with a blank stays one argument";
  // The first line of to_cad.atr, read while the child ran; two drawings were chosen.
  EXPECT_EQ(rec["read"], "2");
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(suite_.Read("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  // The backup outlives the restore, so a .tmp file on disk does not mean that a swap is still in
  // force; the mode tells that.
  EXPECT_EQ(suite_.Read("C:\\CAD\\CmdPanel.tmp"), "cad panel\r\n");
  EXPECT_EQ(suite_.Read("C:\\USER\\ZK\\Brenmo\\CmdPanel.def"), "brenmo panel\r\n");
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
  // SetUp left an old from_cad.atr here, so its absence shows that the session removes a stale
  // answer as well.
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\SETTEI\\from_cad.atr"));
  EXPECT_EQ(mode_, 0);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(CadLinkTest, CadProgramRunsWithOurMenusInPlace) {
  InstallCad();
  // Replaces the path from SetUp, so that the child reports the panel file as it stands during the
  // run, between swap and restore.
  setenv("ULDRA_CHILD_READ", "C:\\CAD\\CmdPanel.def", 1);
  chosen_ = {{0, "C:\\DATA\\est-1.rzf"}};
  ASSERT_EQ(0, Run());
  auto rec = plat::test::WaitForChildRecord(record_, 1000);
  EXPECT_EQ(rec["read"], "our panel");
  EXPECT_EQ(rec["args"].substr(0, 1), "C") << "the runtime's split drops the leading blank";
}

TEST_F(CadLinkTest, NoCadSwapsAndRestoresWithoutStarting) {
  // The program is installed on purpose: that nothing starts is then due to the noCad argument and
  // not to a missing program.
  InstallCad();
  chosen_ = {{0, "C:\\DATA\\est-1.rzf"}};
  EXPECT_EQ(0, Run(1));
  EXPECT_TRUE(programs_.Started().empty());
  EXPECT_FALSE(suite_.Exists("C:\\record.txt"));
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.tmp"), "cad menu\r\n") << "the swap ran";
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(mode_, 0);
}

TEST_F(CadLinkTest, ModeLeftAtOneSkipsTheSwapAndRestoresTheBackups) {
  // Builds by hand what an interrupted session leaves behind: the CAD's own files only in the
  // backups, our files in their place, and the mode at 1.
  suite_.Write("C:\\CAD\\CadWindow.tmp", "cad menu\r\n");
  suite_.Write("C:\\CAD\\CmdPanel.tmp", "cad panel\r\n");
  suite_.Write("C:\\CAD\\CadWindow.mnu", "our menu\r\n");
  suite_.Write("C:\\CAD\\CmdPanel.def", "our panel\r\n");
  mode_ = 1;
  // Reports success although it copies nothing. A second backup made now would save our menu over
  // the only copy of the CAD's.
  ASSERT_EQ(1, SwapCadMenus("C:\\CAD\\", "C:\\USER\\", hooks_));
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.tmp"), "cad menu\r\n") << "the backups are not overwritten";
  ASSERT_EQ(1, RestoreCadMenus("C:\\CAD\\", "C:\\USER\\", hooks_));
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(suite_.Read("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  EXPECT_EQ(mode_, 0);
}

TEST_F(CadLinkTest, EndsAndFailures) {
  chosen_ = {{0, "C:\\DATA\\est-1.rzf"}};
  // Not 編集: nothing touched.
  answer_ = IDCANCEL;
  EXPECT_EQ(10, Run());
  // The swap creates this backup, so its absence shows that the cancel came before the swap.
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\CadWindow.tmp"));
  answer_ = IDOK;
  // No CAD program: the hand-shake file goes and the menus come back.
  EXPECT_EQ(-2, Run());
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_EQ(suite_.Read("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  EXPECT_EQ(mode_, 0);
  // No tool-panel file: nothing is changed.
  DeleteFile("C:\\CAD\\CmdPanel.def");
  // The run before left this backup; it has to go, or the check after the next run could not tell
  // whether a swap had begun.
  DeleteFile("C:\\CAD\\CadWindow.tmp");
  EXPECT_EQ(-3, Run());
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\CadWindow.tmp"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(CadLinkTest, FailedSwapPutsTheMenuBackAndFailedRestoreKeepsTheMode) {
  // The menu file is still there and only the panel file is missing, so the swap fails halfway,
  // with the menu already replaced, and has to undo that step.
  DeleteFile("C:\\zb2CmdPanel.def");
  chosen_ = {{0, "C:\\DATA\\est-1.rzf"}};
  EXPECT_EQ(-4, Run());
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "積算側ﾂｰﾙﾒﾆｭ-初期ﾌｧｲﾙがありません。");
  EXPECT_EQ(boxes_.boxes()[0].caption, "ｴﾗｰ");
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(mode_, 0);

  // The mode says 1 from the first backup on, and goes back to 0 only once the menu is
  // back; without our menu file nothing was replaced.
  std::vector<int> modes;
  // Records every value and still updates mode_, because getMode goes on reading that member.
  hooks_.setMode = [this, &modes](int v) { modes.push_back(mode_ = v); };
  EXPECT_EQ(-4, Run());
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  DeleteFile("C:\\zb2CadWindow.mnu");
  modes.clear();
  EXPECT_EQ(0, SwapCadMenus("C:\\CAD\\", "C:\\USER\\", hooks_));
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
  EXPECT_EQ(suite_.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");

  // Drops the boxes of the failed swaps above, so that the count of one below belongs to the
  // restore alone.
  boxes_.Clear();
  mode_ = 1;
  DeleteFile("C:\\CAD\\CadWindow.tmp");
  EXPECT_EQ(0, RestoreCadMenus("C:\\CAD\\", "C:\\USER\\", hooks_));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "図面側ﾒﾆｭ-初期BKﾌｧｲﾙがありません。");
  EXPECT_EQ(mode_, 1) << "the next swap must not copy our files over the only backups";
}

// The cabinet's variant: its own sibling folders and swap texts, a request code handed
// straight back, and the after-run step once per chosen drawing.
TEST_F(CadLinkTest, CallerSiblingsTextsRequestsAndAfterRun) {
  InstallCad();
  suite_.Write("C:\\USER\\ZK\\BrenmoJr\\CmdPanel.def", "junior panel\r\n");
  // Names the folders under ZK whose panel files are swapped too; the default list did not need
  // BrenmoJr.
  hooks_.siblings = {"Brenmo", "BrenmoJr"};
  std::vector<std::string> after;
  hooks_.afterRun = [&after](HWND, const std::string& p) { after.push_back(p); };
  chosen_ = {{1, "C:\\DATA\\est-2.rzf"}, {4, "C:\\DATA\\est-5.rzf"}};
  setenv("ULDRA_CHILD_READ", "C:\\USER\\ZK\\BrenmoJr\\CmdPanel.def", 1);
  ASSERT_EQ(0, Run());
  EXPECT_EQ(plat::test::WaitForChildRecord(record_, 1000)["read"], "our panel");
  EXPECT_EQ(suite_.Read("C:\\USER\\ZK\\BrenmoJr\\CmdPanel.def"), "junior panel\r\n");
  // The step gets the paths in slot order, and the empty slots between 1 and 4 cause no call.
  EXPECT_EQ(after, (std::vector<std::string>{"C:\\DATA\\est-2.rzf", "C:\\DATA\\est-5.rzf"}));

  after.clear();
  // Neither IDOK nor IDCANCEL: the session returns the code unchanged, and no after-run step or
  // hand-shake file follows.
  answer_ = 92;
  EXPECT_EQ(92, Run());
  EXPECT_TRUE(after.empty());
  EXPECT_FALSE(suite_.Exists("C:\\CAD\\SETTEI\\to_cad.atr"));

  answer_ = IDOK;
  hooks_.swapCaption = "エラー";
  hooks_.swapTexts[0] = "menu backup";
  // Without the CAD's menu file the first backup cannot be made, which brings up text 0 under the
  // caller's caption.
  DeleteFile("C:\\CAD\\CadWindow.mnu");
  EXPECT_EQ(-4, Run());
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "menu backup");
  EXPECT_EQ(boxes_.boxes()[0].caption, "エラー");
}

// A window that counts its paints.
class PaintCounter : public CWnd {
 public:
  int paints = 0;
  void OnPaint() override {
    // Constructing the paint DC validates the window. Without it the area would stay invalid and
    // paint messages would keep coming, making the count meaningless.
    CPaintDC dc(this);
    ++paints;
  }
};

TEST_F(CadLinkTest, WaitKeepsWindowsPainted) {
  InstallCad();
  PaintCounter w;
  const RECT r = {0, 0, 200, 100};
  ASSERT_TRUE(w.CreateEx(0, nullptr, "wait", WS_OVERLAPPED | WS_VISIBLE, r, nullptr, 0));
  // Lets the paints caused by creating the window pass first, so that they are not counted as
  // paints during the wait.
  plat::PumpMessages(50);
  const int before = w.paints;
  // Only marks the window; the paint itself comes when messages are dispatched. If RunCadProgram
  // blocked without dispatching, the count would still equal before.
  w.Invalidate();
  ASSERT_EQ(0, RunCadProgram("C:\\CAD\\main", "sleep 400"));
  EXPECT_GT(w.paints, before) << "the pending paint came during the wait";
  w.DestroyWindow();
}

// The blank goes in front of each path, so the text starts with one, and empty slots add nothing.
// Only a path that itself contains a blank is quoted.
TEST(CadParameterTextTest, EachPathAfterOneBlank) {
  std::string paths[25];
  EXPECT_EQ(CadParameterText(paths), "");
  paths[1] = "C:\\D\\e-2.rzf";
  paths[4] = "C:\\D\\e-5.rzf";
  EXPECT_EQ(CadParameterText(paths), " C:\\D\\e-2.rzf C:\\D\\e-5.rzf");
  paths[4] = "C:\\D x\\e-5.rzf";
  EXPECT_EQ(CadParameterText(paths), " C:\\D\\e-2.rzf \"C:\\D x\\e-5.rzf\"");
}
}  // namespace
