#include "degicomm/degicomm.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/serial.h"
#include "plat/window.h"
#include "tirnel3/settings_general.h"

namespace {

constexpr int kReadMax = 80;   // what one read takes

struct DegiPortState {
  plat::SerialPort port;
  std::atomic<int> connected{0};
  int reportErrors = 1;
  int dataBits = 8;
  int flow = 4;          // XON/XOFF
  int parity = 0;        // 0 none, 1 odd, 2 even
  int stopBits = 0;      // 0 one, 2 two
  unsigned baud = 9600;
  std::thread reader;
  std::atomic<bool> readerRunning{false};
  HWND target = nullptr;
  std::atomic<int> parseMode{kDegiCommaLines};
  bool initialised = false;
  std::mutex deliver;    // held while a line is handed to the window
};

DegiPortState& Port() {
  static DegiPortState s;
  return s;
}

DegiTabletGeometry g_geometry;

void DefaultLog(const char* line) { std::fprintf(stderr, "degicomm: %s\n", line); }
std::atomic<DegiLogFn> g_log{DefaultLog};

void Report(HWND target, unsigned code) {
  char text[32];
  std::snprintf(text, sizeof text, "<CE-%u>", code);
  DegiParseLine(target, text, static_cast<int>(std::strlen(text)));
}

// Hands one line on unless the link is closing; never after the close has begun.
void Deliver(DegiPortState& s, const char* line, int length) {
  std::lock_guard<std::mutex> g(s.deliver);
  if (!s.connected.load()) return;
  DegiParseLine(s.target, line, length);
}

void ReaderLoop(DegiPortState* s) {
  DegiLineCutter cutter;
  const auto deliver = [](void* ctx, const char* line, int length) { Deliver(*static_cast<DegiPortState*>(ctx), line, length); };
  while (s->connected.load()) {
    if (!s->port.WaitForInput(-1)) {
      // Woken by the close, or the device hung up: nothing to read now.
      if (s->connected.load()) Sleep(10);
      continue;
    }
    char buf[kReadMax];
    int n;
    while (s->connected.load() && (n = DegiCommRead(s->target, buf, kReadMax)) > 0) cutter.Feed(buf, n, deliver, s);
  }
  s->readerRunning = false;
}

}  // namespace

const DegiTabletGeometry& DegiGeometry() { return g_geometry; }

void DegiSetLog(DegiLogFn fn) { g_log = fn ? fn : DefaultLog; }

int DegiConnect(HWND view) {
  int height = 310, width = 460, resolution = 10, port = 1, baud = 9600, dataBits = 7, stopBits = 2, parity = 0;
  GetDegitizerComIni(&height, &width, &resolution, &port, &baud, &dataBits, &stopBits, &parity);
  g_geometry.extentY = height * 10;
  g_geometry.extentX = width * 10;
  g_geometry.countsPerUnit = resolution;
  if (DegiCommInit(view, baud, stopBits, parity, dataBits) != 1) return 0;
  return DegiCommOpen(view, port);
}

int DegiSendInitCmd(HWND view) {
  DegiCommWrite(view, "Pb", 2);
  return 1;
}

int DegiDisconnect(HWND) {
  DegiPortState& s = Port();
  if (s.connected.load()) DegiCommClose();
  s.initialised = false;
  return 1;
}

int DegiCommInit(HWND target, int baud, int stopBitsCode, int parityCode, int dataBits) {
  DegiPortState& s = Port();
  // A link still open is closed first: its reader would otherwise run on unowned.
  if (s.connected.load() || s.reader.joinable()) DegiCommClose();
  s.target = target;
  s.connected = 0;
  s.reportErrors = 1;
  s.flow = 4;
  s.dataBits = dataBits;
  s.baud = static_cast<unsigned>(baud);
  // Other codes than the port's own (1 odd, 2 even) mean none; other stop codes one bit.
  s.parity = (parityCode == 1 || parityCode == 2) ? parityCode : 0;
  s.stopBits = stopBitsCode == 2 ? 2 : 0;
  s.initialised = true;
  return 1;
}

int DegiCommOpen(HWND owner, int port, int parseMode) {
  DegiPortState& s = Port();
  if (!s.connected.load() && !s.reader.joinable()) s.parseMode = parseMode;
  // The link's own port is held while it is open, as another program's would be.
  plat::SerialPort::OpenResult r = (s.connected.load() || s.reader.joinable()) ? plat::SerialPort::kBusy : s.port.Open(port);
  if (r != plat::SerialPort::kOpened) {
    const char* text = r == plat::SerialPort::kNotFound
                           ? "通信ﾎﾟｰﾄのｵｰﾌﾟﾝに失敗しました。\n指定されている通信ﾎﾟｰﾄが存在しません。"
                           : "通信ﾎﾟｰﾄのｵｰﾌﾟﾝに失敗しました。\n指定されている通信ﾎﾟｰﾄがすでに使用されています。";
    MessageBox(owner, text, "ｴﾗｰ", MB_OK);
    return 0;
  }
  s.port.Purge();
  if (!DegiCommSetup()) {
    s.connected = 0;
    s.port.Close();
    return 0;
  }
  s.connected = 1;
  s.readerRunning = true;
  try {
    s.reader = std::thread(ReaderLoop, &s);
  } catch (...) {
    s.connected = 0;
    s.readerRunning = false;
    s.port.Close();
    return 0;
  }
  s.port.SetDtr(true);
  return 1;
}

int DegiCommSetup() {
  DegiPortState& s = Port();
  auto parity = static_cast<plat::SerialPort::Parity>(s.parity);
  return s.port.Configure(s.baud, s.dataBits, parity, s.stopBits == 2 ? 2 : 1, (s.flow & 4) != 0) ? 1 : 0;
}

int DegiCommRead(HWND owner, char* buf, int max) {
  DegiPortState& s = Port();
  int waiting = s.port.BytesWaiting();
  int want = waiting < max ? waiting : max;
  if (want <= 0) return 0;
  int n = s.port.Read(buf, want);
  if (n < 0) {
    if (s.reportErrors) Report(owner, 1);
    return 0;
  }
  return n;
}

int DegiCommWrite(HWND owner, const char* bytes, int count) {
  DegiPortState& s = Port();
  // The write time-out the line speed allows: 19200 / baud milliseconds a byte, and a
  // floor so that a slow device is not cut short.
  int perByte = s.baud ? static_cast<int>(19200 / s.baud) : 0;
  int n = s.port.Write(bytes, count, 1000 + perByte * count);
  if (n < 0) {
    if (s.reportErrors) Report(owner, 2);
    return 0;
  }
  return 1;
}

int DegiCommClose() {
  DegiPortState& s = Port();
  // Clear the flag while no delivery is under way; a delivery waiting for this thread is
  // answered meanwhile, so the two never wait on each other.
  const bool windowThread = plat::IsWindowThread();
  while (!s.deliver.try_lock()) {
    if (windowThread) plat::ProcessPendingEvents();
    std::this_thread::yield();
  }
  s.connected = 0;
  s.deliver.unlock();
  s.port.CancelWait();
  if (s.reader.joinable()) s.reader.join();
  s.port.SetDtr(false);
  s.port.Purge();
  s.port.Close();
  return 1;
}

int DegiCommPurgeInput() {
  Port().port.Purge();
  return 1;
}

int DegiCommPurgeRx() { return DegiCommPurgeInput(); }

namespace {
// A letter line: X or Y and a number, V, or anything else.
void SendLetterLine(HWND target, const char* text) {
  WPARAM code = 0;
  LPARAM value = 0;
  if (text[0] == 'X' || text[0] == 'Y') {
    code = text[0] == 'X' ? 1 : 2;
    const uint32_t n = static_cast<uint32_t>(std::strtol(text + 1, nullptr, 10)) & 0xFFFF;
    value = static_cast<LPARAM>(n << 16 | n);
  } else if (text[0] == 'V') {
    code = 10;
  }
  SendMessage(target, WM_DEGI_POINT, code, value);
}
}  // namespace

void DegiLineCutter::Feed(const char* bytes, int n, Deliver deliver, void* ctx) {
  for (int i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (dropping_) {
      if (c == '\n') dropping_ = false;
      continue;
    }
    if (have_ == kLineMax) {
      have_ = 0;
      dropping_ = c != '\n';
      continue;
    }
    line_[have_++] = c;
    if (c == '\n') {
      deliver(ctx, line_, have_);
      have_ = 0;
    }
  }
}

int DegiParseLine(HWND target, const char* line, int length) {
  if (!line || length < 2) return 0;
  char buf[100];
  int n = length - 2;  // without CR LF
  if (n > static_cast<int>(sizeof buf) - 1) n = sizeof buf - 1;
  std::memcpy(buf, line, static_cast<size_t>(n));
  buf[n] = 0;
  if (Port().parseMode.load() != kDegiCommaLines) {
    SendLetterLine(target, buf);
    return 0;
  }
  int x = 0, y = 0, button = 0;
  int got = std::sscanf(buf, "%d,%d,%d", &x, &y, &button);
  if (got < 2) {
    // A report or a line without a point: logged, never delivered.
    std::string text(line, static_cast<size_t>(length));
    g_log.load()(text.c_str());
    return 0;
  }
  if (got < 3) button = 0;
  WPARAM w = static_cast<WPARAM>(button & 0xFFFF);
  LPARAM l = static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
  SendMessage(target, WM_DEGI_POINT, w, l);
  return 0;
}
