// The sound player: a small window titled "KORVIN-SOUND" that the suite's programs find
// by its title and hand numbered sounds to. It plays the recordings of the
// installation's WAV folder, and stays silent where the machine has no sound device.
#include <string>

#include "plat/app.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/window.h"
#include "tirnel3/startup.h"
#include "wavplay.h"
#include "wembly3/wembly3.h"

namespace {

class CSoundWnd : public CWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg != WEMBLY3_WM_PLAY) return FALSE;
    Play((int)w, (int)l);
    *result = 0;
    return TRUE;
  }
  void OnDestroy() override {
    StopWavPlayer();
    Default();
    PostQuitMessage(0);
  }

 private:
  void Play(int number, int trade) {
    const std::string folder = GetWaveDrv().c_str();
    char path[1024] = {};
    WemblySoundFile(folder.c_str(), number, trade, path, sizeof path);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes) && trade != 0) {
      WemblySoundFile(folder.c_str(), number, 0, path, sizeof path);
      if (!plat::ReadWholeFile(path, bytes)) return;
    }
    if (!bytes.empty()) QueueWav(bytes);
  }
};

class CSoundApp : public CWinApp {
 public:
  CSoundApp() : CWinApp("sound") {}
  BOOL InitInstance() override {
    SetCwd();
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
    // One player per user: a second start leaves the first one playing.
    if (FindWindow(nullptr, WEMBLY3_PLAYER_TITLE)) return FALSE;
    auto* wnd = new CSoundWnd;
    const RECT r = {0, 0, 160, 40};
    if (!wnd->CreateEx(WS_EX_TOOLWINDOW, nullptr, WEMBLY3_PLAYER_TITLE,
                       WS_OVERLAPPED | WS_CAPTION, r, nullptr, 0)) {
      delete wnd;
      return FALSE;
    }
    m_pMainWnd = wnd;
    return TRUE;
  }
};

CSoundApp theApp;

}  // namespace

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
