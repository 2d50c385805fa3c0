// Pictures of the designer's group, print and personal-layout dialogs for a look under
// Xvfb (155 at start-up, 156, 153, 154, 144, 170, 171, 172), and the test print of the
// installed 鏡 layout and an address-seal sheet as PDF files of the PDF printer.
// Argument: the host folder for the pictures and PDF files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "formini.h"
#include "mainfrm.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "printids.h"
#include "shotsupport.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

// The designer's frame, view and dialogs work through this one application object; main opens it
// and later sets its edit target directly.
CFormaterApp theApp;

namespace {

// Asks the PDF printer for the file it wrote last, so call it straight after the print whose
// output is wanted. An empty name is reported and the run goes on. A file already in the picture
// folder is replaced, which lets the program run again into the same folder.
void KeepPdf(const std::string& name) {
  const std::string last = plat::LastPdfFile();
  if (last.empty()) {
    std::fprintf(stderr, "no PDF for %s\n", name.c_str());
    return;
  }
  std::filesystem::copy_file(last, ShotFolder() + "/" + name + ".pdf", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  ShotFolder() = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(ShotFolder());
  plat::test::TempSuite suite;
  PrepareDesignerInstallation(suite);
  // The folder has to exist and the PDF printer has to be entered in the settings before the
  // designer opens, as the prints further down take their printer from there.
  std::filesystem::create_directories(suite.root() + "/pdf");
  plat::SetPdfFolder(suite.root() + "/pdf");
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  SetStdPrnIni(1, 1);
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  // The group dialog of the start-up, and the copy dialog from its button.
  driver.On(IDD_GROUP_SETTEI, [&driver](CDialog& d) {
    Shot(d.m_hWnd, "155");
    // The handler of the copy dialog is registered while 155 is still up, before the button that
    // opens 156 is pressed. Cancelling 156 leaves the groups as they are, and OK on 155 then lets
    // the start-up go on.
    driver.On(IDD_GROUP_FUKUSHA, [](CDialog& f) {
      plat::test::SelectItem(f, IDC_COPY_SRC, 0);
      plat::test::SelectItem(f, IDC_COPY_DST, 1);
      Shot(f.m_hWnd, "156");
      plat::test::PressButton(f, IDCANCEL);
    });
    plat::test::PressButton(d, IDC_GROUP_COPY);
    plat::test::PressButton(d, IDOK);
  });
  // The group dialog comes up inside this call, so its handler had to be registered before it.
  if (!theApp.OpenDesigner()) return 1;
  auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
  plat::PumpMessages(300);

  // A removable drive with one saved group.
  std::filesystem::create_directories(suite.root() + "/floppy/layout2/common");
  // The host folder is made first and then mapped as drive A, because the write to A: on the next
  // line goes through that mapping.
  plat::SetDrive('A', suite.root() + "/floppy", true);
  plat::WriteWholeFile("A:\\layout2\\group.txt", "持出し用");
  driver.On(IDD_HOKAN, [](CDialog& d) {
    Shot(d.m_hWnd, "153");
    plat::test::PressButton(d, IDCANCEL);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_GROUP_BACKUP, 0);
  driver.On(IDD_FUKUGEN, [](CDialog& d) {
    plat::test::SelectItem(d, IDC_RESTORE_SRC, 0);
    Shot(d.m_hWnd, "154");
    plat::test::PressButton(d, IDCANCEL);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_GROUP_RESTORE, 0);

  // The test print of the installed 鏡 layout.
  EditTarget& t = theApp.m_target;
  // t refers to the application's own target, so setting its fields chooses the page without
  // toolbar clicks.
  t.orientCmd = ID_ORIENT_TATE;
  t.pageCmd = ID_PAGE_KAGAMI;
  t.docRadio = IDC_DOC_MITSU;
  t.typeRadio = IDC_RADIO_1105;
  driver.On(IDD_LAYOUT_PRN, [](CDialog& d) {
    Shot(d.m_hWnd, "144");
    plat::test::PressButton(d, IDOK);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_PRINT, 0);
  KeepPdf("print-kagami");

  // Address seals of both sheets.
  t = EditTarget();
  // The whole target was reset in place just before, so the document and type of the 鏡 print do
  // not carry over to the seals.
  t.orientCmd = ID_ORIENT_TATE;
  t.pageCmd = ID_PAGE_ADRESS;
  // Sheet setting 2 leads to dialog 171 and setting 1 to dialog 170. The first is cancelled after
  // its picture, so only the second one prints.
  SetAdressSheetIni(2);
  driver.On(IDD_ADRESS_PRN12, [](CDialog& d) {
    plat::test::PressButton(d, IDC_SEAL_LEFT_ALL);
    Shot(d.m_hWnd, "171");
    plat::test::PressButton(d, IDCANCEL);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_PRINT, 0);
  SetAdressSheetIni(1);
  driver.On(IDD_ADRESS_PRN14, [](CDialog& d) {
    plat::test::PressButton(d, IDC_SEAL_LEFT_ALL);
    plat::test::SetCheck(d, 1044, 1);
    Shot(d.m_hWnd, "170");
    plat::test::PressButton(d, IDOK);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_PRINT, 0);
  KeepPdf("print-seals");

  driver.On(IDD_MY_KEISHIKI, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_MY_UPPER, "3");
    plat::test::SetCheck(d, IDC_MY_PLUS, 1);
    Shot(d.m_hWnd, "172");
    plat::test::PressButton(d, IDOK);
  });
  ::SendMessage(frame->m_hWnd, WM_COMMAND, ID_PERSONAL, 0);

  // Message boxes that the script answered during the run are listed with their text turned from
  // Shift-JIS into UTF-8 for the terminal.
  for (const auto& b : boxes.boxes()) std::fprintf(stderr, "box: %s\n", plat::SjisToUtf8(b.text).c_str());
  frame->View()->Model().modified = 0;
  frame->DestroyWindow();
  plat::PumpMessages(100);
  plat::SetDrive('A', "");
  return 0;
}
