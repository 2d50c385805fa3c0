// Pictures of the sheet 動作環境 for a look (run under Xvfb to see them as a user does): its
// ten pages, the dialogs 158 住所ｼｰﾙ属性, 131 用紙サイズ and 135 参照, and a test page
// printed on the PDF printer (quenz-testpage.pdf).
#include <filesystem>

#include "folderref/folderrefdlg.h"
#include "initsheet.h"
#include "plat/gdi.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"
#include "plat/testprinters.h"

CQuenzApp theApp;

namespace {

class InitShots : public QuenzWindow {
 protected:
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    QuenzWindow::TearDown();
  }
  void Shot(HWND w, const std::string& name) { QuenzShot(w, name); }
  void DialogShot(int id, const std::string& name) {
    driver_->On(id, [this, name](CDialog& d) {
      Shot(d.m_hWnd, name);
      plat::test::PressButton(d, IDCANCEL);
    });
  }
};

TEST_F(InitShots, TheTenPagesAndTheirDialogs) {
  Settings("[SYSTEM]\r\nDESIGNER=1\r\nVESKO=C:\\ULDRA\\\r\n[PRINTER1]\r\nDRV=PRN-A,winspool,TEST:\r\n"
           "[PRINTER2]\r\nDRV=PDF,winspool,PDF:\r\nMERGETATEX=3\r\nMERGETATEY=3\r\n");
  plat::SetPdfFolder(QuenzShotDir());
  Put("C:\\ULDRA\\LAYOUT\\layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=標準\r\n2=税なし\r\n3=簡易\r\n");
  plat::test::TestPrinterSpec spec;
  spec.name = "PRN-A";
  plat::test::AddTestPrinter(spec);
  Open();
  int pages = 0;
  driver_->On(IDD_INIT_DRIVE, [&](CDialog& d) {
    auto& sheet = *dynamic_cast<CInitPage*>(dynamic_cast<CPropertyPage&>(d).GetSheet());
    pages = sheet.GetPageCount();
    for (int i = 0; i < pages; ++i) {
      plat::test::SelectSheetPage(sheet, i);
      CDialog& page = *sheet.GetActivePage();
      if (i == 4) plat::test::SelectItem(page, 1002, 0);
      HWND top = ::GetTopLevelWindow(page.m_hWnd);
      Shot(top, "quenz-init-" + std::to_string(page.TemplateId()) + ".png");
      if (i == 4) {
        DialogShot(IDD_PAPER_SIZE, "quenz-131.png");
        plat::test::PressButton(page, 1068);
        // The test page of slot 2 on the PDF printer, for a look at the cross.
        plat::test::SelectItem(page, 1002, 1);
        driver_->On(IDD_PAPER_SIZE, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
        plat::test::PressButton(page, 1068);
      }
      if (i == 7) {
        DialogShot(IDD_LABEL_ATTR, "quenz-158.png");
        plat::test::PressButton(page, 410);
      }
      if (i == 9) {
        DialogShot(IDD_FOLDERREF, "quenz-135.png");
        plat::test::PressButton(page, 1126);
      }
    }
    plat::test::PressButton(sheet, IDCANCEL);
  });
  Cmd(ID_SHOKI);
  EXPECT_EQ(pages, 10);
  EXPECT_TRUE(driver_->unanswered().empty());
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  std::filesystem::rename(pdf, QuenzShotDir() + "/quenz-testpage.pdf");
}

}  // namespace
