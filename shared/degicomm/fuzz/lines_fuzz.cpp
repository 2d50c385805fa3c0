// The tablet's bytes from anywhere, cut into lines in reads of up to 80 bytes as the
// reader thread takes them, and each line parsed in comma and in letter mode: at most one
// point message a line, and the link's reports and garbage go to the log.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "degicomm/degicomm.h"
#include "fuzzsupport.h"
#include "plat/msgbox.h"
#include "plat/wnd.h"

namespace {

class PointWindow : public CWnd {
 public:
  size_t points = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_DEGI_POINT) {
      ++points;
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
};

struct Lines {
  HWND target;
  size_t lines = 0;
};

// The parse mode is the link's, set when it opens: an open of a port that does not exist
// sets it and fails with its message.
void SetMode(int mode) {
  static int current = -1;
  if (mode == current) return;
  current = mode;
  DegiCommOpen(nullptr, 9, mode);
}

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "points", std::string(1, '\x10') + "1234,5678,1\r\n70000,2,3\r\n<CE-8>\r\n5,6\r\n");
  uldra::fuzz::SaveSeed(dir, "letters", std::string(1, '\x81') + "X123\r\nY-5\r\nV\r\n" + std::string(200, '9') + "\r\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PointWindow* win = [] {
    uldra::fuzz::Root();
    setenv("ULDRA_PORTS", "COM9=/dev/uldra-none", 1);
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDOK; });
    DegiSetLog([](const char*) {});
    auto* w = new PointWindow;
    if (!w->CreateEx(0, nullptr, "degi", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0)) std::abort();
    return w;
  }();
  if (size < 1) return 0;
  SetMode(data[0] & 0x80 ? kDegiLetterLines : kDegiCommaLines);
  const int chunk = data[0] % 80 + 1;
  win->points = 0;
  Lines lines{win->GetSafeHwnd()};
  DegiLineCutter cutter;
  const auto deliver = [](void* ctx, const char* line, int length) {
    auto* l = static_cast<Lines*>(ctx);
    if (length < 1 || length > DegiLineCutter::kLineMax || line[length - 1] != '\n') __builtin_trap();
    ++l->lines;
    DegiParseLine(l->target, line, length);
  };
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  for (size_t at = 0; at < size - 1; at += (size_t)chunk) {
    const size_t n = std::min(size - 1 - at, (size_t)chunk);
    cutter.Feed(bytes + at, (int)n, deliver, &lines);
  }
  if (win->points > lines.lines) __builtin_trap();
  return 0;
}
