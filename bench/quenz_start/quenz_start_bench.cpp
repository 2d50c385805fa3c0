// The settings program on the offscreen platform in a realistic installation (a suite
// settings file of 400 keys, the 1,024 x 768 background picture): from the start-up steps
// to the first painted view, and 10,000 toolbar switches (main toolbar and the
// material-names editor's, alternating) with the work they post.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "mainfrm.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "quenzapp.h"
#include "quenzids.h"
#include "quenzview.h"

CQuenzApp theApp;

namespace {

struct Install {
  plat::test::TempSuite suite;
  Install() {
    std::string ini = "[DIR]\r\nPIRSEL=C:\\\r\n";
    for (int s = 0; s < 20; ++s) {
      ini += "[SECTION" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 20; ++k) ini += "KEY" + std::to_string(k) + "=value " + std::to_string(s * 20 + k) + "\r\n";
    }
    suite.Write("C:\\pirsel1.ini", ini);
    namespace fs = std::filesystem;
    fs::create_directories(suite.host("C:\\bmp"));
    fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP/quenz.bmp", suite.host("C:\\bmp\\quenz.bmp"));
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

void Close() {
  if (theApp.m_pMainWnd) ::SendMessage(theApp.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  plat::PumpMessages();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
}

void BM_StartToFirstPaint(benchmark::State& state) {
  TheInstall();
  for (auto _ : state) {
    theApp.StartUp();
    theApp.OpenQuenzWindow();
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ::UpdateWindow(frame->GetActiveView()->m_hWnd);
    plat::PumpMessages();
    state.PauseTiming();
    Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_TenThousandToolbarSwitches(benchmark::State& state) {
  TheInstall();
  theApp.StartUp();
  theApp.OpenQuenzWindow();
  HWND frame = theApp.m_pMainWnd->m_hWnd;
  plat::PumpMessages();
  for (auto _ : state) {
    // As the view asks for them: posted, each handled by the message loop with what it posts.
    for (int i = 0; i < 10000; ++i) {
      ::PostMessage(frame, WM_QUENZ_TOOLBAR, i % 2 ? IDR_TB_NAMES : IDR_TB_MAIN, 0);
      plat::PumpMessages();
    }
  }
  Close();
}
BENCHMARK(BM_TenThousandToolbarSwitches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
