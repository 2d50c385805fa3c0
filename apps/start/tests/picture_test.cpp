// The launcher's pictures: where they are looked for.
#include "startfixture.h"
#include "startview.h"

class StartPictureTest : public StartFixture {};

TEST_F(StartPictureTest, CurrentFolderFirstThenTheBitmapFolder) {
  EXPECT_EQ(StartPicturePath("bmp\\start.bmp"), "C:\\ULDRA\\BMP\\start.bmp");
  suite_->Write("C:\\ULDRA\\start\\bmp\\start.bmp", "BM");
  EXPECT_EQ(StartPicturePath("bmp\\start.bmp"), "bmp\\start.bmp");
}
