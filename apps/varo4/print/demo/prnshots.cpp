// Pictures of the print dialog and its small dialogs as a user meets them, for a look
// under Xvfb: a private installation with one estimate's print copy; each dialog is
// opened, filled and saved as <folder>/<id>.png. Argument: the host folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "prndetaildlg.h"
#include "prndlgs.h"
#include "prnids.h"
#include "prnres.h"
#include "startparam.h"
#include "tirnel3/history.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {
// The template id names the picture, so a dialog shown twice would overwrite its first picture. A
// failed save is reported on stderr and the run goes on.
void Shot(CDialog& dlg, const std::string& folder) {
  plat::PumpMessages(200);
  std::string path = folder + "/" + std::to_string(dlg.TemplateId()) + ".png";
  if (!plat::test::SaveWindowPng(dlg.m_hWnd, path)) std::fprintf(stderr, "no picture %s\n", path.c_str());
}
}  // namespace

// The print copy, layout names, printers and history are written before any dialog opens, so that
// the dialogs can find them.
int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(folder);
  plat::test::TempSuite suite;
  SetCwd();
  SetSystemDrv("C:\\");
  SetIniFolder();
  RegisterVaro4PrintResources();
  Varo4StartParam.mituKind = 1;
  Varo4StartParam.runMode = 1;
  plat::MakeDirs("C:\\WORK\\PRNCOPY\\");
  const std::string copies = "C:\\WORK\\PRNCOPY\\";
  // The estimate is created under its stem first, then its first sheet is written to the same stem
  // below.
  MakeNewBigKoumoku(nullptr, (copies + "A0001").c_str(), nullptr, 4);
  auto sheet = std::make_unique<SheetBlock>();
  SheetInitial(sheet.get());
  // Kind 3 is one of the kinds that the material totals count as material; kind 25 in the next row
  // is not.
  sheet->rows[0].kind = 3;
  std::strcpy(sheet->rows[0].name, "配管");
  sheet->rows[1].kind = 25;
  WriteSheet1(nullptr, (copies + "A0001").c_str(), sheet.get());
  // Three of the ten names are given; the other seven are zero-filled and so empty.
  char names[10][64] = {"標準", "官公庁", "民間"};
  SetLayoutIni(names);
  SetInitLayoutGroupIni(1, 2);
  SetPrnDrvIni(1, "事務所プリンタ,drv,LPT1:");
  SetPrnDrvIni(3, "PDF,pdf,FILE:");
  UpdateHist(2, "納期：ご注文後2週間");
  UpdateHist(2, "有効期限：見積日より30日");

  MituPrnInput in;
  in.copyFolder = copies;
  in.batch = 1;
  MituPrnEntry e;
  // The stem has to match the file written into copyFolder above.
  e.stem = "A0001";
  e.torihikisaki = "山田設備工業株式会社";
  e.busho = "工事部";
  e.koujimei = "本社ビル空調設備工事";
  e.kenmei = "第1期";
  e.mituNo = "M-101";
  e.makeDate = "2024/06/15";
  in.entries.push_back(e);

  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  driver.On(IDD_MITUPRN, [&](CDialog& d) {
    // The cast holds because this template id is the one opened through CMituPrnDlg below.
    auto& m = static_cast<CMituPrnDlg&>(d);
    // Pending messages are handled before m_PageRect is read for the frame positions.
    plat::PumpMessages(300);
    plat::test::SetCheck(m, IDC_MP_FREE_EDIT, 1);
    // Frame positions are offsets from the left and top of m_PageRect; this one is 180 wide and 40
    // high.
    RECT first{m.m_PageRect[0] + 300, m.m_PageRect[1] + 400, m.m_PageRect[0] + 480, m.m_PageRect[1] + 440};
    m.AddFreeFrame(first);
    // The text is set straight after its frame is added, before the second frame takes its turn.
    plat::test::SetControlText(m, IDC_FF_TEXT, "別途工事");
    RECT r{m.m_PageRect[0] + 40, m.m_PageRect[1] + 60, m.m_PageRect[0] + 260, m.m_PageRect[1] + 120};
    m.AddFreeFrame(r);
    // One CR LF pair makes this a frame of two text lines.
    plat::test::SetControlText(m, IDC_FF_TEXT, "工事期間中は\r\nご迷惑をおかけします");
    // The main picture is taken before the buttons are pressed, and IDOK comes after the other
    // buttons.
    Shot(d, folder);
    plat::test::PressButton(d, IDC_FF_DETAIL);
    plat::test::PressButton(d, IDC_MP_DETAIL);
    plat::test::PressButton(d, IDC_MP_PRINTER);
    plat::test::PressButton(d, IDC_MP_PAGE);
    plat::test::PressButton(d, IDOK);
  });
  // These handlers are registered before dlg.DoModal because the buttons are pressed while that
  // call is still running.
  driver.On(IDD_FREEFRAME, [&](CDialog& d) { Shot(d, folder); });
  driver.On(IDD_PRNDETAIL, [&](CDialog& d) { Shot(d, folder); });
  driver.On(IDD_PRNSELECT, [&](CDialog& d) { Shot(d, folder); });
  driver.On(IDD_PRINTPAGE, [&](CDialog& d) { Shot(d, folder); });
  CMituPrnDlg dlg;
  dlg.SetInput(in);
  dlg.DoModal();

  driver.On(IDD_BIKOUSET, [&](CDialog& d) { Shot(d, folder); });
  CBikouSetDlg bikou;
  // The same text as the first history entry written above.
  bikou.m_Texts[0] = "納期：ご注文後2週間";
  bikou.DoModal();
  return 0;
}
