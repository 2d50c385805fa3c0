/*
 * Times the painting of a sheet of 14 address labels into an image and the printing of it to PDF.
 * Both benchmarks work on one shared installation, built at its first use and before the timed
 * loop, so that its setup is not counted. Its dialog carries the contents, addresses and memos,
 * and its preview the zoom, which whoever changes it must put back.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addressprint/dialogs.h"
#include "addressprint/previewwnd.h"
#include "demohost.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "uldratest/testsupport.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace ap = addressprint;

namespace {

LytContent Content(const char* key, double x, double y, int option = 0, const char* text = "") {
  return ap::CAdressHostDlg::FixtureContent(key, x, y, option, text);
}

// The suite is declared first, so it exists before the dialog and is destroyed after it.
struct Install {
  plat::test::TempSuite suite;
  std::unique_ptr<ap::CAdressHostDlg> dlg;
  ap::CAdressPreviewWnd* preview = nullptr;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    GetUserColorMst(nullptr);
    plat::MakeDirs("C:\\LAYOUT\\");
    const std::string bmp = ap::FuutouPositionPicture(150);
    plat::WriteWholeFile("C:\\LAYOUT\\LOGO.BMP", bmp);
    plat::WriteWholeFile("C:\\LAYOUT\\MAP.BMP", bmp);
    // The PDFs land inside the temporary suite's own drive C:.
    plat::SetPdfFolder(suite.host("C:\\"));
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    dlg = std::make_unique<ap::CAdressHostDlg>(ap::Varo3Variant());
    for (int i = 0; i < 4; ++i) dlg->m_Memo[i] = "メモ" + std::to_string(i + 1);
    dlg->m_ZaichuuOn = dlg->m_ZaichuuFramed = 1;
    dlg->m_ZaichuuText = "見積書在中";
    const LytContent all[] = {
        Content("@TORIHIKISAKI", 5, 5), Content("@KENMEI", 5, 15, 0, "件名"), Content("@KINGAKU", 5, 25, 0, "金額"),
        Content("@BUSHO", 50, 5),       Content("@NO", 50, 15, 0, "No."),   Content("@DATE", 50, 25),
        Content("@KOUJIMEI", 5, 35, 0, "工事名"), Content("@MEMO", 50, 35, 2), Content("@MAIL", 5, 45),
        Content("@ADD1", 5, 55, 31),    Content("@ADD2", 50, 45, 1),        Content("@ADD3", 50, 55),
        Content("@TELFAX", 5, 65),      Content("STATIC3", 50, 65),         Content("STATIC", 5, 75, 0, "様"),
        Content("LINE1", 5, 85),        Content("LINE2", 95, 5),            Content("RECT", 2, 2),
        Content("PICT", 80, 80, 0, "LOGO.BMP"), Content("PICT", 60, 80, 0, "MAP.BMP"),
    };
    // Appended after whatever contents the dialog already holds; both PICT entries name the
    // bitmaps written above.
    for (const LytContent& c : all) dlg->contents[dlg->contentCount++] = c;
    // Positions 0 to 13 each get their own fixture address.
    for (int p = 0; p < 14; ++p) dlg->FillLabel(p, ap::CAdressHostDlg::FixtureAddress(p));
    preview = new ap::CAdressPreviewWnd(dlg.get());
    preview->m_ClientW = 1000;
    preview->m_ClientH = 1400;
    dlg->m_Preview = preview;
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

// Runs at zoom 1 and 2; the image stays 1000 by 1400, the preview's client size, at both.
void BM_PaintLabelSheet(benchmark::State& state) {
  Install& in = TheInstall();
  in.preview->m_Zoom = (int)state.range(0);
  HDC dc = plat::CreateImageDC(1000, 1400);
  for (auto _ : state) in.dlg->DrawPage(1, CDC::FromHandle(dc), 0, 0);
  DeleteDC(dc);
  // The preview is shared, so zoom 2 would otherwise carry over into the print benchmark.
  in.preview->m_Zoom = 1;
}
BENCHMARK(BM_PaintLabelSheet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PrintLabelSheetToPdf(benchmark::State& state) {
  Install& in = TheInstall();
  plat::MessageBoxScript boxes;
  for (auto _ : state) in.dlg->RunPrintJob();
}
BENCHMARK(BM_PrintLabelSheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
