// The digitizer tablet's serial link: the port opened with the suite's digitizer
// settings, one reader thread that cuts the bytes into lines and sends each line to the
// target window as WM_DEGI_POINT, the tablet's start command, and the close.
//
// In comma mode (the default) a line is "x,y,button" and CR LF; wParam is the button (low
// 16 bits), lParam y << 16 | x (low 16 bits each). In letter mode (the settings program's
// detection) a line is a letter and a number: X gives wParam 1, Y 2, each with the number
// in both words of lParam; V gives 10 and 0; any other line (a "<CE-n>" report too) 0 and 0. Lines are delivered one after another with SendMessage, so the
// window handles them on its own thread in arrival order. Closing never waits on a
// delivery that waits on the closing thread: the close keeps the window thread answering
// sends until the reader has ended; once the link is closed no point arrives.
#pragma once
#include <cstdint>

#include "plat/wintypes.h"

constexpr UINT WM_DEGI_POINT = 2024;

// The tablet as the settings describe it, for the session: extents in 0.1 units and the
// counts per unit of a raw coordinate.
struct DegiTabletGeometry {
  int extentX = 0;
  int extentY = 0;
  int countsPerUnit = 1;
};
const DegiTabletGeometry& DegiGeometry();

// The view's calls.
int DegiConnect(HWND view);       // 1 when the port is open and the reader runs
int DegiSendInitCmd(HWND view);   // writes "Pb"
int DegiDisconnect(HWND view);    // closes what is open; 1

// The steps under them.
int DegiCommInit(HWND target, int baud, int stopBitsCode, int parityCode, int dataBits);
constexpr int kDegiCommaLines = 0;
constexpr int kDegiLetterLines = 1;
int DegiCommOpen(HWND owner, int port, int parseMode = kDegiCommaLines);
int DegiCommSetup();
int DegiCommRead(HWND owner, char* buf, int max);
int DegiCommWrite(HWND owner, const char* bytes, int count);
int DegiCommClose();
// Discards what waits in the input queue; 1. One operation under both names.
int DegiCommPurgeInput();
int DegiCommPurgeRx();
// One received line (line end included) to the target window; 0.
int DegiParseLine(HWND target, const char* line, int length);

// Cuts the received bytes into lines for DegiParseLine, as the reader thread does: a line
// ends with its line feed and is handed on with it; a run of bytes longer than a line's
// room is dropped up to its line feed. Keeps what a read left of an unfinished line.
class DegiLineCutter {
 public:
  static constexpr int kLineMax = 84;
  using Deliver = void (*)(void* ctx, const char* line, int length);
  void Feed(const char* bytes, int n, Deliver deliver, void* ctx);

 private:
  char line_[kLineMax];
  int have_ = 0;
  bool dropping_ = false;
};

// In comma mode, lines that carry no point ("<CE-%u>" reports, garbage) go here instead of the window;
// the default writes them to the error stream. Tests replace it.
using DegiLogFn = void (*)(const char* line);
void DegiSetLog(DegiLogFn fn);
