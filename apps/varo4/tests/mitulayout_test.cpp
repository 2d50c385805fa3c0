// The estimating program's layout object: the renderer under its own name, with the
// body lines per page of a statement layout and no label-sheet outlines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mitulayout.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "tirnel3/startup.h"

namespace {

// Label outlines are not part of this program's object.
template <class T>
concept DrawsLabelOutlines = requires(T t, CDC* dc, const int* used) {
  t.DrawAdressSheetFrame(dc, used, 0, 0, 1, 0, 0, 1.0);
};
static_assert(DrawsLabelOutlines<CLytRender>);
static_assert(!DrawsLabelOutlines<CMituLayout>);

class MituLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    SetCwd();
    // The standard layouts of the source tree, only read.
    plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install");
    SetSystemDrv("E:\\");
  }
  void TearDown() override { suite_.reset(); }
  std::unique_ptr<plat::test::TempSuite> suite_;
};

TEST_F(MituLayoutTest, BodyLinesPerPageOfTheStatementLayouts) {
  CMituLayout layout;
  EXPECT_EQ(0, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadMeisaiLayout(1, 1, 1, 1, 0, 1, 1));
  EXPECT_EQ(30, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadKoumokuLayout(1, 0, 1, 1, 2, 1));
  EXPECT_EQ(18, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadKagamiLayout(1, 1, 2, 2, 1, 1));
  EXPECT_EQ(18, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadHyoushiLayout(1, 1, 0));
  EXPECT_EQ(0, layout.GetTableRowCount());  // no table
  layout.sheet.rows = 2;  // heading and last line only
  EXPECT_EQ(0, layout.GetTableRowCount());
}

TEST_F(MituLayoutTest, CoverFramesComeBackAfterTheConditionsPage) {
  const std::string work = (const char*)GetWorkDrv();
  {
    CMituLayout dialog, document;  // the print dialog's object beside the document's
    dialog.KeepFreeFrames();
    ASSERT_EQ(1, dialog.ReadHyoushiLayout(1, 1, 0));
    LytContent& f = dialog.freeFrames[dialog.freeFrameCount++];
    f.key = "F_TEXT";
    f.text = "社内用";
    f.lineCount = 1;
    ASSERT_EQ(1, dialog.ReadJoukenLayout(1, 1, 1));
    EXPECT_EQ(0, dialog.freeFrameCount);
    ASSERT_EQ(1, dialog.ReadHyoushiLayout(1, 1, 0));
    ASSERT_EQ(1, dialog.freeFrameCount);
    EXPECT_EQ(dialog.freeFrames[0].text, "社内用");
    EXPECT_EQ(0, document.freeFrameCount);
    EXPECT_TRUE(plat::FileExists(work + "表紙縦.lyt"));
  }
  EXPECT_FALSE(plat::FileExists(work + "表紙縦.lyt"));
}

}  // namespace
