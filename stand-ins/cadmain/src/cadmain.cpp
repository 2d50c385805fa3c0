// The CAD stand-in "main": shows the drawings of its command line side by side through the
// drawing database's renderer, reads the hand-shake command, and on leaving writes the
// totals of its drawings and its answer file. It closes on WM_CLOSE. Its window answers
// the command library's messages over its first drawing; with "-cmd <library>" (a plain
// name from the library folder, "-cmdargs <text>" its argument text) it runs that command
// plug-in's CadCmdMain once the window is up. What a test asks of it besides (cadasks.h)
// only its tests' build answers.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cadasks.h"
#include "cadhost.h"
#include "cadmain_core.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvdrawparam.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/app.h"
#include "plat/gdi.h"
#include "plat/library.h"
#include "plat/paint.h"
#include "plat/process.h"
#include "plat/windc.h"
#include "plat/window.h"

namespace {
std::string g_cad;
int g_code = 0;
std::vector<std::string> g_args;
std::string g_cmd, g_cmdArgs;

// The private message that starts the plug-in once the window is up.
constexpr UINT kRunCommand = WM_APP + 53;
using CadCmdMainFn = int (*)(HWND cadMain, const int32_t* systemBlock30, const char* arguments);

struct Drawing {
  std::string path;
  QorvDbHandle h{};
  bool loaded = false;
  ~Drawing() { QorvDeleteDB(&h); }
};

class CCadWnd : public CWnd {
 public:
  std::vector<std::unique_ptr<Drawing>> drawings;
  CadHost host{CadHost::kDrawing, g_cad};
  HMODULE plugin = nullptr;

  int OnCreate(LPCREATESTRUCT) override {
    if (const int ms = cadasks::CloseAfterMs(); ms > 0) SetTimer(1, (UINT)ms);
    host.SetWindows(m_hWnd, m_hWnd);
    if (const int layout = cadasks::PanelLayout(); layout >= 0) host.SetLayoutMode(layout);
    if (!drawings.empty() && drawings[0]->loaded) host.LoadDrawing(drawings[0]->path.c_str());
    if (!g_cmd.empty()) PostMessage(kRunCommand, 0, 0);
    return 0;
  }
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg == kRunCommand) {
      RunCommand();
      *result = 0;
      return TRUE;
    }
    intptr_t answer = 0;
    if (host.Handle(msg, w, l, &answer)) {
      *result = answer;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, result);
  }
  void RunCommand() {
    plugin = LoadLibrary(g_cmd.c_str());
    auto entry = plugin ? (CadCmdMainFn)GetProcAddress(plugin, "CadCmdMain") : nullptr;
    if (!entry) {
      fprintf(stderr, "main: command %s cannot be run\n", g_cmd.c_str());
      return;
    }
    int32_t system[30] = {};
    system[29] = host.MessageModule();
    entry(m_hWnd, system, g_cmdArgs.c_str());
  }
  void OnTimer(uintptr_t id) override {
    if (id != 1) return;
    cadasks::PictureAsItCloses(m_hWnd);
    PostMessage(WM_CLOSE, 0, 0);
  }
  void OnDestroy() override {
    KillTimer(1);
    if (const std::string save = cadasks::SaveDrawingAs(); !save.empty()) {
      int32_t status = 0;
      QorvSaveFileOfRZX(save.c_str(), host.drawing(), &status);
    }
    std::vector<std::string> paths;
    for (auto& d : drawings) paths.push_back(d->path);
    WriteCadTotals(g_cad, g_code, paths);
    WriteFromCad(g_cad, g_args, g_code);
    if (const int crash = cadasks::CrashInDrawing(); crash >= 1 && crash <= (int)paths.size())
      LeaveCrashState(g_cad, paths[crash - 1]);
    Default();
    PostQuitMessage(0);
  }
  // Clicks in the view reach a command that waits for events.
  void OnLButtonDown(UINT, CPoint pt) override { host.ClickView(pt.x, pt.y, false); }
  void OnRButtonDown(UINT, CPoint pt) override { host.ClickView(pt.x, pt.y, true); }
  void OnMouseMove(UINT, CPoint pt) override { host.MoveInView(pt.x, pt.y); }
  void OnPaint() override {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(64, 64, 64));
    const int n = drawings.empty() ? 1 : (int)drawings.size();
    const int cellW = (client.right - client.left) / n;
    // The first cell shows the drawing the command library works on (a copy of the first
    // drawing, or an empty one), so that what a command changes shows.
    for (int i = 0; i < n; ++i) {
      RECT r{client.left + i * cellW + 4, client.top + 4, client.left + (i + 1) * cellW - 4, client.bottom - 4};
      if (n == 1) r = host.ViewRect();   // beside the parameter box, when one is shown
      if (i == 0 && (drawings.empty() || drawings[0]->loaded))
        DrawView(dc.m_hDC, host.drawing(), host.shownTemporary(), r, host.viewPart());
      else if (drawings[i]->loaded) DrawFitted(dc.m_hDC, &drawings[i]->h, r);
    }
    host.PaintOverlay(dc.m_hDC);
    // The status line a command shows.
    if (!host.status().empty()) {
      dc.SetTextColor(RGB(255, 255, 255));
      dc.SetBkMode(TRANSPARENT);
      dc.TextOut(client.left + 6, client.bottom - 22, host.status().c_str(), (int)host.status().size());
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
  std::vector<std::string> args = plat::SplitCommandLine(plat::CommandLineArgs());
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-cmd" && i + 1 < args.size()) g_cmd = args[++i];
    else if (args[i] == "-cmdargs" && i + 1 < args.size()) g_cmdArgs = args[++i];
    else g_args.push_back(args[i]);
  }
  return plat::AppMain(argc, argv);
}
