// Reading layouts through the renderer and keeping the free frames of each layout in
// work files named after it.
#include "render_fixture.h"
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
  EXPECT_TRUE(Has(WorkDir() + "表紙縦.lyt"));
  AddFrame(r, "条件");
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  ASSERT_EQ(2, r.freeFrameCount);
  EXPECT_EQ(r.freeFrames[0].text, "一行目\r\n二行目");
  EXPECT_EQ(r.freeFrames[1].text, "<済>");
  EXPECT_EQ(r.freeFrames[0].key, "F_TEXT");
  // The work file holds the line break as <CE>.
  const std::string bytes = Get(WorkDir() + "表紙縦.lyt");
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
  const std::string file = WorkDir() + "表紙縦.lyt";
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

TEST_F(Readers, WithoutKeepingNoWorkFileAndTheFramesStay) {
  CLytRender r;
  ASSERT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  AddFrame(r, "x");
  ASSERT_EQ(1, r.ReadJoukenLayout(1, 1, 0));
  EXPECT_EQ(1, r.freeFrameCount);
  EXPECT_FALSE(Has(WorkDir() + "表紙縦.lyt"));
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
  EXPECT_FALSE(Has(WorkDir() + "表紙縦.lyt"));
  EXPECT_FALSE(Has(WorkDir() + "住所ｼｰﾙ.lyt"));
  EXPECT_TRUE(Has(WorkDir() + "keep.txt"));
}

TEST_F(Readers, ADamagedWorkFileLeavesTheLayoutWithoutFrames) {
  CLytRender r;
  r.KeepFreeFrames();
  Put(WorkDir() + "表紙縦.lyt", "LYT\t1\r\nC\tbroken\r\nE\r\n");
  AddFrame(r, "old");
  EXPECT_EQ(1, r.ReadHyoushiLayout(1, 1, 0));
  EXPECT_EQ(0, r.freeFrameCount);
}

}  // namespace
