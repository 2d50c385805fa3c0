// Pictures of the envelope, postcard, address-label and postal-code dialogs as a user
// meets them, for a look under Xvfb: each dialog is opened, filled and saved as
// <folder>/<id>.png. Argument: the host folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "plat/afxgdi.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/printers.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"
#include "plat/testprinters.h"

namespace {
// Pumps messages first so that pending painting is done before the window is saved. A failed save
// is only reported on stderr, so the remaining dialogs still get their pictures.
void Shot(CDialog& dlg, const std::string& folder) {
  plat::PumpMessages(200);
  std::string path = folder + "/" + std::to_string(dlg.TemplateId()) + ".png";
  if (!plat::test::SaveWindowPng(dlg.m_hWnd, path)) std::fprintf(stderr, "no picture %s\n", path.c_str());
}
// Writes kAtenaTexts strings, so t must point to at least that many. Postal code, prefecture and
// town agree with the address file that main writes, which gives the lookup a match.
void FillAtena(std::string* t) {
  const char* texts[kAtenaTexts] = {"105-0011",       "東京都", "港区",     "芝公園", "4-2-8",
                                    "芝公園ビル3F", "山田設備工業株式会社", "工事部", "03-1234-5678", "03-1234-5679"};
  for (int i = 0; i < kAtenaTexts; ++i) t[i] = texts[i];
}
}  // namespace

// Settings, address file and printer are all set up before the first dialog is constructed.
int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(folder);
  plat::test::TempSuite suite;
  SetCwd();
  SetSystemDrv("C:\\");
  SetIniFolder();
  char sys[260] = {};
  GetPathIni(sys);
  // The file is named after the prefecture in FillAtena. Its second row holds 1050011, the sample
  // code 105-0011 without the hyphen.
  suite.Write(std::string(sys) + "MAIL\\東京都.csv",
              "1000001,x,y,千代田区,千代田\r\n1050011,x,y,港区,芝公園\r\n1050000,x,y,港区,以下に掲載がない場合\r\n");
  plat::test::TestPrinterSpec spec;
  spec.name = "事務所プリンタ";
  // Sizes are in 0.1 mm: 1200 x 2350 is the 120 x 235 mm envelope of kind 3.
  spec.papers = {{DMPAPER_A4, "A4", 2100, 2970}, {73, "長形3号", 1200, 2350}, {74, "長形4号", 900, 2050}};
  plat::test::AddTestPrinter(spec);
  // The first field repeats the name of the test printer added above.
  SetPrnDrvIni(1, "事務所プリンタ,winspool,TEST:");
  // As centimetres and millimetres these are "-3" and "5", then "0" and "2".
  const int offsets[2] = {-350, 20};
  SetFuutouMergenIni(1, 14, offsets);
  SetFuutouMergenTypeIni(1, 14, 0);

  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  // A handler has to be registered before DoModal, which returns only when the dialog has closed.
  driver.On(IDD_FUUTOUNOTICE, [&](CDialog& d) { Shot(d, folder); });
  CFuutouNoticeDlg notice;
  notice.DoModal();

  // The picture comes before the button presses. The handlers for the address and position dialogs
  // are added further down, still before kind.DoModal.
  driver.On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    Shot(d, folder);
    plat::test::PressButton(d, IDC_FS_ADDRESS);
    plat::test::PressButton(d, IDC_FS_POSITION);
  });
  driver.On(IDD_ATESAKI, [&](CDialog& d) {
    Shot(d, folder);
    plat::test::PressButton(d, IDC_AT_LOOKUP);
  });
  driver.On(IDD_YUUBIN, [&](CDialog& d) { Shot(d, folder); });
  driver.On(IDD_FUUTOUPOS, [&](CDialog& d) { Shot(d, folder); });
  CFuutouShubetuDlg kind;
  // Kind 3 is the 120 x 235 envelope, a size that the test printer offers.
  kind.m_Kind = 3;
  FillAtena(kind.m_Texts);
  kind.DoModal();

  driver.On(IDD_HAGAKI, [&](CDialog& d) {
    plat::test::SetCheck(d, IDC_HG_OMOTE, 1);
    Shot(d, folder);
  });
  CHagakiDlg hagaki;
  hagaki.DoModal();

  // The button is pressed before the picture, so the picture shows its effect.
  driver.On(IDD_ADRESSSEAL, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_AS_LEFTALL);
    Shot(d, folder);
  });
  CAdressSealDlg sheet;
  FillAtena(sheet.m_Texts);
  sheet.DoModal();
  driver.On(IDD_ADRESSSEAL12, [&](CDialog& d) { Shot(d, folder); });
  CAdressSeal12Dlg seal;
  FillAtena(seal.m_Texts);
  seal.m_Flags[0] = seal.m_Flags[6] = 1;
  seal.DoModal();
  // The printer stays registered until the last dialog has closed.
  plat::test::RemoveTestPrinters();
  return 0;
}
