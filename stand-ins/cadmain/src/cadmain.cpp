// The CAD stand-in "main": shows the drawings of its command line side by side through the
// drawing database's renderer, reads the hand-shake command, and on leaving writes the
// totals of its drawings and its answer file. It closes on WM_CLOSE, or after the
// milliseconds that $ULDRA_CAD_CLOSE_MS gives (saving a picture of itself to the host
// file $ULDRA_CAD_SHOT names, when set). With $ULDRA_CAD_CRASH = n it leaves as after a
// crash while editing its n-th drawing: backup, backup list and crash flag.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cadmain_core.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvdrawparam.h"
#include "plat/app.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/process.h"
#include "plat/windc.h"
#include "plat/window.h"

namespace {
std::string g_cad;
int g_code = 0;
std::vector<std::string> g_args;

struct Drawing {
  std::string path;
  QorvDbHandle h{};
  bool loaded = false;
  ~Drawing() { QorvDeleteDB(&h); }
};

class CCadWnd : public CWnd {
 public:
  std::vector<std::unique_ptr<Drawing>> drawings;

  int OnCreate(LPCREATESTRUCT) override {
    const char* ms = getenv("ULDRA_CAD_CLOSE_MS");
    if (ms && atoi(ms) > 0) SetTimer(1, (UINT)atoi(ms));
    return 0;
  }
  void OnTimer(uintptr_t id) override {
    if (id != 1) return;
    // A picture of the window before it closes, when a test asks for one.
    if (const char* shot = getenv("ULDRA_CAD_SHOT"); shot && *shot) plat::test::SaveWindowPng(m_hWnd, shot);
    PostMessage(WM_CLOSE, 0, 0);
  }
  void OnDestroy() override {
    KillTimer(1);
    std::vector<std::string> paths;
    for (auto& d : drawings) paths.push_back(d->path);
    WriteCadTotals(g_cad, g_code, paths);
    WriteFromCad(g_cad, g_args, g_code);
    if (const char* crash = getenv("ULDRA_CAD_CRASH"); crash && atoi(crash) >= 1 && atoi(crash) <= (int)paths.size())
      LeaveCrashState(g_cad, paths[atoi(crash) - 1]);
    Default();
    PostQuitMessage(0);
  }
  void OnPaint() override {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(64, 64, 64));
    const int n = drawings.empty() ? 1 : (int)drawings.size();
    const int cellW = (client.right - client.left) / n;
    for (int i = 0; i < (int)drawings.size(); ++i) {
      RECT r{client.left + i * cellW + 4, client.top + 4, client.left + (i + 1) * cellW - 4, client.bottom - 4};
      if (drawings[i]->loaded) DrawFitted(dc.m_hDC, &drawings[i]->h, r);
    }
  }
};

class CCadApp : public CWinApp {
 public:
  CCadApp() : CWinApp("main") {}
  BOOL InitInstance() override {
    auto* wnd = new CCadWnd;
    for (const std::string& a : g_args) {
      auto d = std::make_unique<Drawing>();
      d->path = a;
      d->loaded = LoadCadDrawing(a.c_str(), &d->h) == 1;
      wnd->drawings.push_back(std::move(d));
    }
    const RECT r = {40, 40, 40 + 800, 40 + 400};
    if (!wnd->CreateEx(0, nullptr, "図面編集", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r, nullptr, 0)) {
      delete wnd;
      return FALSE;
    }
    m_pMainWnd = wnd;
    return TRUE;
  }
};

CCadApp theApp;
}  // namespace

int main(int argc, char** argv) {
  plat::SetCommandLineArgs(argc, argv);
  g_cad = CadMainFolder(argc > 0 ? argv[0] : nullptr);
  g_code = ReadCadCode(g_cad);
  g_args = plat::SplitCommandLine(plat::CommandLineArgs());
  return plat::AppMain(argc, argv);
}
