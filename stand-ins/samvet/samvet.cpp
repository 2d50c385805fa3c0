// The clock: a small window titled "時計" that shows the date and the time, updated every
// second. The launcher starts it and closes it with WM_CLOSE.
#include "plat/app.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/windc.h"
#include "plat/window.h"

namespace {

// Holds no time of its own: the timer only asks for a repaint, and OnPaint reads the clock afresh,
// so a late or dropped tick is made good by the next paint.
class CClockWnd : public CWnd {
 public:
  int OnCreate(LPCREATESTRUCT) override {
    SetTimer(1, 1000);
    return 0;
  }
  void OnTimer(uintptr_t id) override {
    // FALSE leaves the background unerased. OnPaint fills the whole client area itself, so erasing
    // first would only add flicker.
    if (id == 1) Invalidate(FALSE);
  }
  void OnDestroy() override {
    KillTimer(1);
    Default();
    // Ends the message loop; without it the process would live on with no window.
    PostQuitMessage(0);
  }
  void OnPaint() override {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(16, 40, 64));
    SYSTEMTIME t;
    GetLocalTime(&t);
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const std::string date =
        crt_format("%d年%d月%d日(%s)", t.wYear, t.wMonth, t.wDay, kDays[t.wDayOfWeek % 7]);
    const std::string time = crt_format("%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    dc.SetBkMode(TRANSPARENT);
    const int h = client.bottom - client.top;
    CFont small, large;
    small.CreateFont(-(h / 5), 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0x31, "ＭＳ ゴシック");
    large.CreateFont(-(h / 2), 0, 0, 0, 700, 0, 0, 0, 128, 0, 0, 0, 0x31, "ＭＳ ゴシック");
    RECT top = client, bottom = client;
    // The date gets the top third and the time the rest: with h = 90 the bands are 0-30 and 30-90,
    // and the fonts 18 and 45 high.
    top.bottom = client.top + h / 3;
    bottom.top = top.bottom;
    dc.SetTextColor(RGB(200, 220, 240));
    CFont* old = dc.SelectObject(&small);
    dc.DrawText(date.c_str(), (int)date.size(), &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(&large);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(time.c_str(), (int)time.size(), &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back because small and large, declared after dc, are destroyed before it,
    // and a font must not be deleted while selected.
    dc.SelectObject(old);
  }
};

class CClockApp : public CWinApp {
 public:
  CClockApp() : CWinApp("samvet") {}
  BOOL InitInstance() override {
    // One clock on the desk: a second start leaves the first one showing.
    if (FindWindow(nullptr, "時計")) return FALSE;
    auto* wnd = new CClockWnd;
    const int w = 260, h = 110;
    // Leaves 16 pixels at the right edge: a 1024-wide screen gives x = 748. On one too narrow, the
    // window starts at 0.
    const int x = GetSystemMetrics(SM_CXSCREEN) - w - 16;
    const RECT r = {x > 0 ? x : 0, 16, (x > 0 ? x : 0) + w, 16 + h};
    if (!wnd->CreateEx(0, nullptr, "時計", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, r,
                       nullptr, 0)) {
      delete wnd;
      return FALSE;
    }
    m_pMainWnd = wnd;
    return TRUE;
  }
};

CClockApp theApp;

}  // namespace

int main(int argc, char** argv) { return plat::AppMain(argc, argv); }
