// The layout-group option's copies between the common set and the standard group's own.
#include "startfixture.h"
#include "startoptions.h"

// Checks which layout files are copied when the option changes, .lyt to .lyt1 for value 1 and back
// for value 0. Each file starts out holding its own name, so its content later tells where it came
// from.
class StartOptionsTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    ASSERT_TRUE(plat::MakeDirs("C:\\ULDRA\\LAYOUT"));
    for (const char* n : {"項目1.lyt", "内訳2.lyt", "住所.lyt", "表紙.lyt", "封筒長3.lyt", "請求.lyt"})
      suite_->Write(std::string("C:\\ULDRA\\LAYOUT\\") + n, n);
  }
};

TEST_F(StartOptionsTest, PerGroupWithCommonBoxCopiesEveryKind) {
  EXPECT_EQ(ApplyExOption(1, 1, 1), 1);  // box 1003 is ignored when the value is 1
  for (const char* n : {"項目1", "内訳2", "住所", "表紙", "封筒長3"})
    EXPECT_EQ(suite_->Read(std::string("C:\\ULDRA\\LAYOUT\\") + n + ".lyt1"), std::string(n) + ".lyt") << n;
  EXPECT_FALSE(suite_->Exists("C:\\ULDRA\\LAYOUT\\請求.lyt1")) << "not one of the kinds";
}

TEST_F(StartOptionsTest, CommonBackFromTheStandardGroup) {
  // Only this kind has a group copy; 内訳2 has none and must keep its common file.
  suite_->Write("C:\\ULDRA\\LAYOUT\\項目1.lyt1", "group");
  EXPECT_EQ(ApplyExOption(0, 1, 1), 0);
  EXPECT_EQ(suite_->Read("C:\\ULDRA\\LAYOUT\\項目1.lyt"), "group");
  EXPECT_EQ(suite_->Read("C:\\ULDRA\\LAYOUT\\内訳2.lyt"), "内訳2.lyt");
}

TEST_F(StartOptionsTest, UntickedBoxesCopyNothing) {
  // Each call ticks only the box of the other direction, which must not cause a copy.
  EXPECT_EQ(ApplyExOption(1, 0, 1), 1);
  EXPECT_EQ(ApplyExOption(0, 1, 0), 0);
  EXPECT_FALSE(suite_->Exists("C:\\ULDRA\\LAYOUT\\項目1.lyt1"));
}
