// Pictures of the four save and restore dialogs as a user meets them, for a look under
// Xvfb: a private installation with a customer of three estimates and two sets on a
// removable disk; each dialog is opened, filled and saved as <folder>/<id>.png.
// Argument: the host folder for the pictures.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "fddlg.h"
#include "fdops.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

using namespace cabinet;

namespace {

// Runs inside a driver handler while the dialog is open. Messages are pumped first so that the
// dialog can paint; the file is named by the template id, 4446.png for the save dialog. A failed
// picture is reported and the run goes on.
void Shot(CDialog& dlg, const std::string& folder) {
  plat::PumpMessages(200);
  std::string path = folder + "/" + std::to_string(dlg.TemplateId()) + ".png";
  if (!plat::test::SaveWindowPng(dlg.m_hWnd, path)) std::fprintf(stderr, "no picture %s\n", path.c_str());
}

// Adds an estimate to the drawer now open, so OpenCabinetAt must have chosen year, group and
// customer before. The new record is expected in slot 0 of the reloaded table, where the amount
// and number are set before the table is written back.
void Estimate(const char* kouji, const char* kenmei, const char* date, double amount) {
  CabinetState& s = Cabinet();
  HikRecord rec{};
  PutText(rec.kouji, kouji);
  PutText(rec.kenmei, kenmei);
  PutText(rec.date, date);
  PutText(rec.cust.name, "山田設備工業");
  rec.kingaku = amount;
  std::string stem = CreateHikRecordOnTop(nullptr, rec, 1);
  LoadHikTable(stem.substr(0, 6).c_str());
  s.hik.rec[0].kingaku = amount;
  // A mituIdx of 1 gives the number M-101.
  PutText(s.hik.rec[0].mituNo, std::string("M-") + std::to_string(100 + s.hik.rec[0].mituIdx));
  WriteHikTable(s.yearIndex, s.grpSlot, s.tanSlot);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(folder);
  plat::test::TempSuite suite;
  plat::MakeDirs("C:\\ULDRA\\start");
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n");
  _chdir("C:\\ULDRA\\start");
  SetCwd();
  char buf[256] = {};
  SetSystemDrv(GetPathIni(buf));
  for (const char* f : {"C:\\ULDRA\\data\\", "C:\\ULDRA\\DATA\\見積\\", "C:\\ULDRA\\DATA\\請求\\"}) plat::MakeDirs(f);
  std::filesystem::create_directories(suite.root() + "/floppy");
  plat::SetDrive('A', suite.root() + "/floppy", true);
  plat::MessageBoxScript boxes;

  CabinetState& s = Cabinet();
  // The year is opened alone, as it has no group or customer yet. The group is saved before its
  // customer table is loaded, and the customer before the drawer is opened at 26, 0, 0.
  OpenCabinetAt(26, -1, -1);
  PutText(s.grp.rec[0].name, "新築工事");
  SaveGrpRecord(26, 0);
  LoadTanTable(26, 0);
  PutText(s.tan.rec[0].name, "山田設備工業");
  PutField(s.tan.rec[0].yubin, "104-0061");
  PutField(s.tan.rec[0].ken, "東京都");
  SaveTanRecord(26, 0, 0);
  OpenCabinetAt(26, 0, 0);
  Estimate("本社ビル空調設備工事", "第1期", "2023/ 4/ 5", 12345678);
  Estimate("倉庫給排水衛生設備工事", "追加工事", "2023/ 6/20", 2980000);
  Estimate("事務所照明改修工事", "", "2023/ 9/ 1", 864000);

  plat::test::DialogDriver driver;
  for (const char* name : {"山田設備工業", "山田設備 2023年分"}) {
    // The handler is set before FdSaveTan, which returns only when the dialog has closed. Each
    // round saves one set under its own name.
    driver.On(IDD_FDSAVE, [&](CDialog& dlg) {
      plat::test::SetControlText(dlg, IDC_FD_NAME, name);
      plat::test::SetControlText(dlg, IDC_FD_COMMENT, "年度末の保管");
      plat::test::PressButton(dlg, IDOK);
    });
    FdSaveTan(nullptr, 26, 0, 0);
  }

  // 4446 and 21002.
  driver.On(IDD_FDSAVE, [&](CDialog& dlg) {
    plat::test::SelectItem(dlg, IDC_FD_SETS, 0);
    Shot(dlg, folder);
    plat::test::SetCheck(dlg, IDC_FD_ALL, 0);
    plat::test::SetCheck(dlg, IDC_FD_CHOSEN, 1);
    plat::test::PressButton(dlg, IDOK);
    // Cancel leaves without saving, so the restore below still finds two sets.
    plat::test::PressButton(dlg, IDCANCEL);
  });
  driver.On(IDD_FDSAVESEL, [&](CDialog& dlg) {
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_LIST));
    // Of the three estimates the first and the third are selected, so the picture shows both
    // states of a row.
    list->SetSel(0);
    list->SetSel(2);
    Shot(dlg, folder);
    plat::test::PressButton(dlg, IDCANCEL);
  });
  FdSaveTan(nullptr, 26, 0, 0);

  // 206 and 144.
  driver.On(IDD_FDRESTORE, [&](CDialog& dlg) {
    plat::test::SelectItem(dlg, IDC_FD_SETS, 1);
    plat::test::SetCheck(dlg, IDC_FD_ALL, 0);
    plat::test::SetCheck(dlg, IDC_FD_PERIOD, 1);
    plat::test::PressButton(dlg, IDC_FD_PERIOD);
    // The picture shows the period choice; only then does the handler switch to chosen estimates,
    // so that OK leads to dialog 144.
    Shot(dlg, folder);
    plat::test::SetCheck(dlg, IDC_FD_PERIOD, 0);
    plat::test::SetCheck(dlg, IDC_FD_CHOSEN, 1);
    plat::test::PressButton(dlg, IDOK);
    plat::test::PressButton(dlg, IDCANCEL);
  });
  driver.On(IDD_FDRESTORESEL, [&](CDialog& dlg) {
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_LIST));
    list->SetSel(1);
    Shot(dlg, folder);
    plat::test::PressButton(dlg, IDCANCEL);
  });
  // Slot 1 holds no customer, as only slot 0 was filled. The dialog ends with Cancel, so
  // FdRestoreTan returns before it changes the cabinet.
  FdRestoreTan(nullptr, 26, 0, 1);
  for (const plat::MessageBoxRecord& b : boxes.boxes()) std::fprintf(stderr, "box: %s\n", b.caption.c_str());
  return 0;
}
