// Pictures of the address dialog base in its host as a user meets it, for a look under
// Xvfb: a label sheet with two addresses, the same magnified, an envelope, and the
// position, notice, printer and memo dialogs, saved as <folder>/<name>.png.
// Argument: the host folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "addressprint/dialogs.h"
#include "addressprint/previewwnd.h"
#include "demohost.h"
#include "plat/dialog.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "plat/testprinters.h"

namespace ap = addressprint;

namespace {

// Messages are pumped first so that posted commands and pending paints reach the window before it
// is captured. A failed save is reported on stderr only; the run goes on and the exit code stays
// 0.
void Shot(CWnd& w, const std::string& folder, const std::string& name) {
  plat::PumpMessages(200);
  const std::string path = folder + "/" + name + ".png";
  if (!plat::test::SaveWindowPng(w.m_hWnd, path)) std::fprintf(stderr, "no picture %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(folder);
  plat::test::TempSuite suite;
  SetCwd();
  plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install");
  SetSystemDrv("E:\\");
  plat::test::TestPrinterSpec spec;
  spec.name = "事務所プリンタ";
  plat::test::AddTestPrinter(spec);
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  // The text before the first comma repeats spec.name above, so the two have to change together.
  SetPrnDrvIni(2, "事務所プリンタ,winspool,TEST:");
  SetStdPrnIni(1, 1);

  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  // The handler has to be registered before host.DoModal() below, which blocks until the dialog
  // ends. The cast holds because the only dialog opened here on this template is the
  // CAdressHostDlg at the end of main.
  driver.On(ap::IDD_HOST_VARO3, [&](CDialog& d) {
    auto& h = static_cast<ap::CAdressHostDlg&>(d);
    h.FillFixture();
    h.m_Kind = ap::kKindSeal;
    h.m_Memo[0] = "いつもお世話になっております。";
    h.ReadPageLayout();
    h.m_Preview->Invalidate();
    Shot(h, folder, "host-labels");
    ap::CAdressPreviewWnd& p = *h.m_Preview;
    // Arming makes the next left click enlarge, so the call below stands in for a user's click 120
    // pixels right of and below the page's corner.
    p.m_Armed = 1;
    p.OnLButtonDown(MK_LBUTTON, CPoint(p.m_PageRect.left + 120, p.m_PageRect.top + 120));
    Shot(h, folder, "host-labels-zoom");
    // Back to zoom 1, otherwise the envelope would be pictured enlarged and scrolled.
    p.Reset();
    h.m_Kind = ap::kKindFuutou;
    h.m_FuutouKind = 3;
    h.m_ZaichuuOn = 1;
    h.m_ZaichuuFramed = 1;
    h.m_ZaichuuText = "見積書在中";
    // The layout belongs to the page kind, so it is read again after m_Kind changes and before the
    // repaint.
    h.ReadPageLayout();
    h.m_Preview->Invalidate();
    Shot(h, folder, "host-envelope");
    // Each sub-dialog gets its handler before the button that opens it is pressed, since the press
    // runs a modal dialog.
    driver.On(ap::IDD_FUUTOUPOS, [&](CDialog& x) { Shot(x, folder, "146"); });
    plat::test::PressButton(h, 233);
    driver.On(ap::IDD_PRNSEL, [&](CDialog& x) { Shot(x, folder, "21003"); });
    plat::test::PressButton(h, 263);
    driver.On(176, [&](CDialog& x) { Shot(x, folder, "176"); });
    plat::test::PressButton(h, 105);
    driver.On(ap::IDD_FUUTOUCHUUI, [&](CDialog& x) { Shot(x, folder, "3424"); });
    // Called directly because the host's template has no control for choosing the envelope kind.
    h.ShowFuutouNotice();
    // Reaches OnOK, which ends the dialog and lets DoModal in main return.
    plat::test::PressButton(h, IDOK);
  });
  ap::CAdressHostDlg host(ap::Varo3Variant());
  host.DoModal();
  return 0;
}
