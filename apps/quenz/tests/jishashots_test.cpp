// Pictures for a look (run under Xvfb with a window manager to see them as a user does): the
// four pages of 自社名設定 with filled lines and a preview with the logo, dialog 160, the
// symbol registration 123 with its overwrite question 1025, and the digitizer settings 142.
#include <filesystem>

#include "jishares.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/propsheet.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"

CQuenzApp theApp;

namespace {

class QuenzJishaShots : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    Settings(
        "[自社情報]\r\n0=株式会社 ウルドラ設備\r\n1=〒100-0001 東京都千代田区1-2-3\r\n2=TEL 03-1234-5678\r\n"
        "属性0=400,80,560,220,1,2,3,\r\n属性1=400,360,560,140,1,1,0,\r\n属性2=400,540,560,140,3,3,1,IPAGothic\r\n"
        "属性10=40,80,320,440,0,0,0,\r\n[自社情報2]\r\n0=ウルドラ設備 大阪支店\r\n");
    namespace fs = std::filesystem;
    for (const char* d : {"C:\\ULDRA\\LAYOUT", "C:\\ULDRA\\BMP", "C:\\PICS"}) plat::MakeDirs(d);
    fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP/logo.bmp", Host("C:\\ULDRA\\LAYOUT\\logo.bmp"));
    fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP/logo.bmp", Host("C:\\PICS\\logo.bmp"));
    fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP/logo.bmp", Host("C:\\ULDRA\\BMP\\logo.bmp"));
  }
};

TEST_F(QuenzJishaShots, CompanyInformationSymbolsAndDigitizer) {
  Open();
  driver_->On(130, [&](CDialog& d) {
    CPropertySheet& sheet = *dynamic_cast<CPropertyPage&>(d).GetSheet();
    const char* names[4] = {"quenz-jisha-130.png", "quenz-jisha-1032.png", "quenz-jisha-11033.png",
                            "quenz-jisha-11036.png"};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(plat::test::SelectSheetPage(sheet, i));
      Shot(sheet.m_hWnd, names[i]);
    }
  });
  Cmd(ID_JISHA);
  driver_->On(160, [&](CDialog& d) { Shot(d.m_hWnd, "quenz-jisha-160.png"); });
  Shift(true);
  Cmd(ID_JISHA);
  Shift(false);
  ASSERT_EQ(_chdir("C:\\PICS"), 0);
  driver_->On(1025, [&](CDialog& d) { Shot(d.m_hWnd, "quenz-symbol-1025.png"); });
  driver_->On(123, [&](CDialog& d) {
    plat::test::SelectItem(d, 1032, 0);
    Shot(d.m_hWnd, "quenz-symbol-123.png");
    plat::test::PressButton(d, IDOK);   // logo.bmp is there: the question and 1025
  });
  Cmd(ID_SYMBOL_ZAI);
  DialogShot(142, ID_DIGITIZER, "quenz-digitizer-142.png");
  EXPECT_EQ(driver_->opened(), (std::vector<int>{130, 160, 123, 1025, 142}));
}

}  // namespace
