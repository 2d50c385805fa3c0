// Reading layouts through the renderer and keeping the free frames of each layout in
// work files named after it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "render_fixture.h"
#include "plat/faultinject.h"
#include "plat/filestamp.h"

namespace {

class Readers : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RenderTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());
  }
  static void AddFrame(CLytRender& r, const char* text) {
    LytContent& f = r.freeFrames[r.freeFrameCount++];
    f = Content("F_TEXT", 10, 10, 30, 10);
    f.text = text;
  }
};

TEST_F(Readers, ReadersReadTheLayoutOfTheirKey) {
  CLytRender r;
  EXPECT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  EXPECT_EQ(r.layoutFileName, "表紙縦.lyt");
  EXPECT_GT(r.contentCount, 0);
  EXPECT_EQ(0, r.sheet.rows);
  EXPECT_EQ(1, r.ReadKagamiLayout(2, 0, 2, 2, 2, 0));
  EXPECT_EQ(r.layoutFileName, "請求B横2.lyt2");
  EXPECT_EQ(7, r.sheet.cols);
  EXPECT_EQ(1, r.ReadKoumokuLayout(1, 1, 1, 1, 1, 0));
  EXPECT_EQ(r.layoutFileName, "見積A縦1項目明細見積A縦1.lyt");
  EXPECT_EQ(1, r.ReadMeisaiLayout(1, 1, 3, 1, 99, 2, 0));
  EXPECT_EQ(r.layoutFileName, "納品A縦2内訳明細納品A縦.lyt");
  EXPECT_EQ(1, r.ReadJoukenLayout(2, 0, 0));
  EXPECT_EQ(r.layoutFileName, "条件書横.lyt2");
  EXPECT_EQ(1, r.ReadAdressLayout(1));
  EXPECT_EQ(r.layoutFileName, "住所ｼｰﾙ.lyt");
  EXPECT_EQ(1, r.ReadHagakiLayout(2, 0));
  EXPECT_EQ(r.layoutFileName, "はがき裏.lyt2");
  EXPECT_EQ(1, r.ReadFuutouLayout(1, 1, 3, 1));
  EXPECT_EQ(r.layoutFileName, "封筒長3縦表.lyt");
  const int before = r.contentCount;
  // No layout for the key: 0, and the previous contents stay with their name.
  EXPECT_EQ(0, r.ReadHagakiLayout(3, 1));
  EXPECT_EQ(before, r.contentCount);
  EXPECT_EQ(r.layoutFileName, "封筒長3縦表.lyt");
  // The statement flag exchanges quantity and unit.
  EXPECT_EQ(1, r.ReadMeisaiLayout(1, 1, 1, 1, 0, 1, 1));
  EXPECT_EQ(3, GetPosByKey(&r.sheet, "数量"));
  EXPECT_EQ(2, GetPosByKey(&r.sheet, "単位"));
}

TEST_F(Readers, WorkFileOfADetailPageJoinsTheSummaryPagesName) {
  EXPECT_EQ(CLytRender::JoinWorkName("ABC.lyt", "XYZ.lyt"), "ABCXYZ.lyt");
  EXPECT_EQ(CLytRender::JoinWorkName("表.lyt3", "ソ.lyt"), "表ソ.lyt");
  EXPECT_EQ(CLytRender::JoinWorkName("", "XYZ.lyt"), "XYZ.lyt");
}

TEST_F(Readers, FreeFramesFollowTheirLayoutWhileKept) {
  CLytRender r;
  r.KeepFreeFrames();
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  AddFrame(r, "一行目\r\n二行目");
  AddFrame(r, "<済>");
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));  // saves the cover's frames
  EXPECT_EQ(0, r.freeFrameCount);
  EXPECT_TRUE(Has(FrameDir() + "表紙縦.lyt"));
  AddFrame(r, "条件");
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  ASSERT_EQ(2, r.freeFrameCount);
  EXPECT_EQ(r.freeFrames[0].text, "一行目\r\n二行目");
  EXPECT_EQ(r.freeFrames[1].text, "<済>");
  EXPECT_EQ(r.freeFrames[0].key, "F_TEXT");
  // The work file holds the line break as <CE>.
  const std::string bytes = Get(FrameDir() + "表紙縦.lyt");
  EXPECT_NE(std::string::npos, bytes.find("一行目<LT>CE>二行目"));
  EXPECT_EQ("LYT\t1\r\nC\t", bytes.substr(0, 9));

  // A page without layout file: its own work file, the contents untouched.
  const int count = r.contentCount;
  EXPECT_EQ(1, r.SetWorkLayout(1, 2));
  EXPECT_EQ(r.layoutFileName, "原価計算2.lyt");
  EXPECT_EQ(count, r.contentCount);
  EXPECT_EQ(0, r.freeFrameCount);
  AddFrame(r, "原価");
  EXPECT_EQ(1, r.SetWorkLayout(2, 0));
  EXPECT_EQ(r.layoutFileName, "材料集計.lyt");
  EXPECT_EQ(1, r.SetWorkLayout(1, 2));
  ASSERT_EQ(1, r.freeFrameCount);
  EXPECT_EQ(r.freeFrames[0].text, "原価");
  EXPECT_EQ(1, r.SetWorkLayout(1, 1));
  EXPECT_EQ(r.layoutFileName, "原価計算1.lyt");
}

// Paging back and forth saves the same frames each time: the work file that holds them
// already is not written again; a changed frame is.
TEST_F(Readers, AWorkFileThatHoldsTheFramesIsNotRewritten) {
  CLytRender r;
  r.KeepFreeFrames();
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  AddFrame(r, "一行目\r\n二行目");
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
  const std::string file = FrameDir() + "表紙縦.lyt";
  plat::FileStamp first, again, changed;
  ASSERT_TRUE(plat::StampOfFile(file, &first));
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
  ASSERT_TRUE(plat::StampOfFile(file, &again));
  EXPECT_EQ(first, again) << "the same frames left the file as it was";
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  ASSERT_EQ(1, r.freeFrameCount);
  r.freeFrames[0].text = "変更";
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
  ASSERT_TRUE(plat::StampOfFile(file, &changed));
  EXPECT_NE(first, changed);
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  ASSERT_EQ(1, r.freeFrameCount);
  EXPECT_EQ(r.freeFrames[0].text, "変更");
}

// The work files are this run's scratch: saving them flushes nothing to the disk, and a
// save whose write or rename fails keeps the file as it was, never half of the new one.
TEST_F(Readers, WorkFilesAreSavedWithoutASyncAndWholeOrNotAtAll) {
  CLytRender r;
  r.KeepFreeFrames();
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  AddFrame(r, "一");
  {
    plat::test::FileFault count;
    ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
    EXPECT_EQ(0, count.Count(plat::test::FileStep::Sync));
  }
  const std::string file = FrameDir() + "表紙縦.lyt";
  const std::string saved = Get(file);
  ASSERT_NE(std::string::npos, saved.find("一"));
  for (plat::test::FileStep step : {plat::test::FileStep::Write, plat::test::FileStep::Rename}) {
    SCOPED_TRACE(plat::test::FileStepName(step));
    ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
    ASSERT_EQ(1, r.freeFrameCount);
    r.freeFrames[0].text = "二";
    {
      plat::test::FileFault fail(step, 1);
      ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
      EXPECT_TRUE(fail.Fired());
    }
    EXPECT_EQ(saved, Get(file));
  }
}

TEST_F(Readers, WithoutKeepingNoWorkFileAndTheFramesStay) {
  CLytRender r;
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  AddFrame(r, "x");
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
  EXPECT_EQ(1, r.freeFrameCount);
  EXPECT_FALSE(Has(FrameDir() + "表紙縦.lyt"));
  EXPECT_EQ(0, r.LoadFreeFrames());
  EXPECT_EQ(1, r.freeFrameCount);
}

TEST_F(Readers, TwoRenderersKeepTheirOwnLayoutsAndDestructionClearsTheWorkFiles) {
  Put(WorkDir() + "keep.txt", "x");
  {
    CLytRender a, b;
    a.KeepFreeFrames();
    b.KeepFreeFrames();
    ASSERT_EQ(1, a.ReadHyoushiLayout(1, 1, 0));
    ASSERT_EQ(1, b.ReadAdressLayout(1));
    AddFrame(a, "a");
    AddFrame(b, "b");
    ASSERT_EQ(1, a.ReadHagakiLayout(1, 1));
    ASSERT_EQ(1, b.ReadHagakiLayout(1, 0));
    ASSERT_EQ(1, a.ReadHyoushiLayout(1, 1, 0));
    ASSERT_EQ(1, b.ReadAdressLayout(1));
    ASSERT_EQ(1, a.freeFrameCount);
    ASSERT_EQ(1, b.freeFrameCount);
    EXPECT_EQ(a.freeFrames[0].text, "a");
    EXPECT_EQ(b.freeFrames[0].text, "b");
    EXPECT_EQ(a.layoutFileName, "表紙縦.lyt");
    EXPECT_EQ(b.layoutFileName, "住所ｼｰﾙ.lyt");
    EXPECT_NE(a.contentCount, b.contentCount);
  }
  EXPECT_FALSE(Has(FrameDir() + "表紙縦.lyt"));
  EXPECT_FALSE(Has(FrameDir() + "住所ｼｰﾙ.lyt"));
  EXPECT_TRUE(Has(WorkDir() + "keep.txt"));
}

TEST_F(Readers, ARendererThatKeptNoFramesStillClearsTheProgramsWorkFilesAsItGoes) {
  CLytRender keeper;
  keeper.KeepFreeFrames();
  ASSERT_EQ(1, keeper.ReadHyoushiLayout(1, 1, 0));
  AddFrame(keeper, "kept");
  ASSERT_EQ(1, keeper.ReadJoukenLayout(1, 1, 0));
  ASSERT_TRUE(Has(FrameDir() + "表紙縦.lyt"));
  { CLytRender other; }  // made and gone without saving anything itself
  EXPECT_FALSE(Has(FrameDir() + "表紙縦.lyt"));
}

// A second program printing beside this one: a forked copy of this process that keeps a
// free frame on the cover and waits. It answers "1" once its frame is saved; "q" makes it
// end as a program closing its dialog, "k" as one that was killed (its files stay).
class OtherProgram {
 public:
  explicit OtherProgram(void (*addFrame)(CLytRender&, const char*)) {
    if (pipe(to_) != 0 || pipe(from_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) return;
    char c = 0;
    {
      CLytRender r;
      r.KeepFreeFrames();
      if (r.ReadHyoushiLayout(1, 1, 0) != 1) _exit(1);
      addFrame(r, "other program");
      if (r.ReadJoukenLayout(1, 1, 0) != 1) _exit(1);
      if (write(from_[1], "1", 1) != 1 || read(to_[0], &c, 1) != 1 || c == 'k') _exit(0);
    }
    _exit(0);
  }
  ~OtherProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int pid() const { return (int)pid_; }
  bool WaitReady() {
    pollfd p{from_[0], POLLIN, 0};
    char c = 0;
    return pid_ > 0 && poll(&p, 1, 60000) == 1 && read(from_[0], &c, 1) == 1 && c == '1';
  }
  void End(char how) {
    if (write(to_[1], &how, 1) == 1) waitpid(pid_, nullptr, 0);
    ended_ = true;
  }

 private:
  pid_t pid_ = -1;
  int to_[2] = {-1, -1}, from_[2] = {-1, -1};
  bool ended_ = false;
};

TEST_F(Readers, TwoProgramsPrintingAtOnceKeepTheirOwnWorkFiles) {
  const std::string work = WorkDir();
  CLytRender::RemoveEndedWorkFolders();
  OtherProgram other(&AddFrame);
  ASSERT_TRUE(other.WaitReady());
  const std::string theirs = work + "LYT" + std::to_string(other.pid()) + "\\表紙縦.lyt";
  ASSERT_TRUE(Has(theirs));
  {
    CLytRender mine;
    mine.KeepFreeFrames();
    ASSERT_EQ(1, mine.ReadHyoushiLayout(1, 1, 0));
    AddFrame(mine, "this program");
    ASSERT_EQ(1, mine.ReadJoukenLayout(1, 1, 0));
    ASSERT_TRUE(Has(FrameDir() + "表紙縦.lyt"));
    EXPECT_NE(FrameDir(), work);
  }
  // Closing this program's renderer took its own frames only.
  EXPECT_FALSE(Has(FrameDir() + "表紙縦.lyt"));
  ASSERT_TRUE(Has(theirs));
  EXPECT_NE(std::string::npos, Get(theirs).find("other program"));
  // Still running, the other program's folder is no leftover.
  CLytRender::RemoveEndedWorkFolders();
  EXPECT_TRUE(Has(theirs));
  // Killed, it leaves its files; the next start removes them.
  other.End('k');
  EXPECT_TRUE(Has(theirs));
  CLytRender::RemoveEndedWorkFolders();
  EXPECT_FALSE(Has(theirs));
  EXPECT_FALSE(Has(work + "LYT" + std::to_string(other.pid())));
}

TEST_F(Readers, AProgramClosingItsRendererRemovesItsFolder) {
  OtherProgram other(&AddFrame);
  ASSERT_TRUE(other.WaitReady());
  const std::string folder = WorkDir() + "LYT" + std::to_string(other.pid());
  ASSERT_TRUE(Has(folder + "\\表紙縦.lyt"));
  Put(WorkDir() + "keep.lyt", "not a program's work file");
  other.End('q');
  EXPECT_FALSE(Has(folder + "\\表紙縦.lyt"));
  EXPECT_FALSE(Has(folder));
  EXPECT_TRUE(Has(WorkDir() + "keep.lyt"));
}

TEST_F(Readers, ADamagedWorkFileLeavesTheLayoutWithoutFrames) {
  CLytRender r;
  r.KeepFreeFrames();
  Put(FrameDir() + "表紙縦.lyt", "LYT\t1\r\nC\tbroken\r\nE\r\n");
  AddFrame(r, "old");
  EXPECT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  EXPECT_EQ(0, r.freeFrameCount);
}

}  // namespace
