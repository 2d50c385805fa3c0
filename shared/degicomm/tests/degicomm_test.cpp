// The tablet link on a pseudo-terminal: a simulated tablet writes lines, the window gets
// one point message a line, in order; the port's settings, the start command, the port
// messages, and a close while a delivery waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "degicomm/degicomm.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/serial.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "tirnel3/settings_general.h"

namespace {


class PointWindow : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> points;
  std::atomic<bool> block{false};
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_DEGI_POINT) {
      points.push_back({w, l});
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
};

// The tablet's side of the line.
struct Tablet {
  Tablet() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    setenv("ULDRA_PORTS", (std::string("COM3=") + ptsname(master) + ";COM4=/dev/uldra-none").c_str(), 1);
  }
  ~Tablet() {
    close(master);
    unsetenv("ULDRA_PORTS");
  }
  void Send(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  std::string Received(size_t want) {
    std::string got;
    for (int i = 0; i < 500 && got.size() < want; ++i) {
      char buf[64];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      else Sleep(10);
    }
    return got;
  }
  int master;
};

std::vector<std::string> g_logged;
void Log(const char* line) { g_logged.push_back(line); }

bool WaitFor(PointWindow& w, size_t n) {
  for (int i = 0; i < 1000 && w.points.size() < n; ++i) plat::PumpMessages(10);
  return w.points.size() >= n;
}

class DegiLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(win.CreateEx(0, nullptr, "degi", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0));
    fcntl(tablet.master, F_SETFL, O_NONBLOCK);
    SetDegitizerComIni(310, 460, 10, 3, 9600, 7, 2, 2);
    g_logged.clear();
    DegiSetLog(Log);
  }
  void TearDown() override {
    DegiDisconnect(win.GetSafeHwnd());
    DegiSetLog(nullptr);
    plat::SetMessageBoxAnswerer({});
  }
  plat::test::TempSuite suite;
  Tablet tablet;
  PointWindow win;
};

TEST_F(DegiLinkTest, LinesBecomePointsInOrder) {
  ASSERT_EQ(DegiConnect(win.GetSafeHwnd()), 1);
  EXPECT_EQ(DegiGeometry().extentX, 4600);
  EXPECT_EQ(DegiGeometry().extentY, 3100);
  EXPECT_EQ(DegiGeometry().countsPerUnit, 10);
  ASSERT_EQ(DegiSendInitCmd(win.GetSafeHwnd()), 1);
  EXPECT_EQ(tablet.Received(2), "Pb");
  tablet.Send("1234,5678,1\r\n");
  tablet.Send("70000,2");          // a line split over two reads
  ASSERT_TRUE(WaitFor(win, 1));
  tablet.Send(",3\r\n5,6,0\r\n<CE-8>\r\n");  // the end of it, another point, and a report
  ASSERT_TRUE(WaitFor(win, 3));
  EXPECT_EQ(win.points[0].first, 1u);
  EXPECT_EQ(win.points[0].second, LPARAM(5678) * 65536 + 1234);
  EXPECT_EQ(win.points[1].first, 3u);
  EXPECT_EQ(win.points[1].second, LPARAM(2) * 65536 + (70000 & 0xFFFF));
  EXPECT_EQ(win.points[2].second, LPARAM(6) * 65536 + 5);
  // 200 bytes without a line feed are dropped up to the next one; a short line is nothing.
  tablet.Send(std::string(200, '9') + "\r\n\n7,8,1\r\n");
  ASSERT_TRUE(WaitFor(win, 4));
  EXPECT_EQ(win.points[3].second, LPARAM(8) * 65536 + 7);
  for (int i = 0; i < 50 && g_logged.empty(); ++i) plat::PumpMessages(10);
  ASSERT_FALSE(g_logged.empty());
  EXPECT_EQ(g_logged[0].substr(0, 6), "<CE-8>");
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);
  tablet.Send("9,9,1\r\n");
  plat::PumpMessages(50);
  EXPECT_EQ(win.points.size(), 4u);
}

TEST_F(DegiLinkTest, PortMessagesAndSettings) {
  std::vector<std::string> boxes;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& r) {
    boxes.push_back(r.caption + "|" + r.text);
    return IDOK;
  });
  ASSERT_EQ(DegiCommInit(win.GetSafeHwnd(), 9600, 2, 2, 7), 1);
  EXPECT_EQ(DegiCommOpen(win.GetSafeHwnd(), 4), 0);
  ASSERT_EQ(DegiCommOpen(win.GetSafeHwnd(), 3), 1);
  plat::SerialPort other;
  EXPECT_EQ(other.Open(3), plat::SerialPort::kBusy);
  EXPECT_EQ(DegiCommOpen(win.GetSafeHwnd(), 3), 0);  // still held by the open link
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "ｴﾗｰ|通信ﾎﾟｰﾄのｵｰﾌﾟﾝに失敗しました。\n指定されている通信ﾎﾟｰﾄが存在しません。");
  EXPECT_EQ(boxes[1], "ｴﾗｰ|通信ﾎﾟｰﾄのｵｰﾌﾟﾝに失敗しました。\n指定されている通信ﾎﾟｰﾄがすでに使用されています。");
  DegiCommClose();
  EXPECT_EQ(other.Open(3), plat::SerialPort::kOpened);
  other.Close();
  // The stop bits reach the device (the part of the settings a pseudo-terminal keeps).
  for (int code : {1, 2}) {
    ASSERT_EQ(DegiCommInit(win.GetSafeHwnd(), 19200, code, 2, 7), 1);
    ASSERT_EQ(DegiCommOpen(win.GetSafeHwnd(), 3), 1);
    int fd = open(ptsname(tablet.master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, code == 2);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    close(fd);
    DegiCommClose();
  }
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);  // nothing open: just returns
}

TEST_F(DegiLinkTest, CloseWhileADeliveryWaitsReturns) {
  ASSERT_EQ(DegiConnect(win.GetSafeHwnd()), 1);
  // The window thread is busy (not pumping) when the points arrive: the reader waits in
  // its send; the close must answer it and end.
  tablet.Send("1,1,1\r\n2,2,1\r\n");
  DWORD t0 = GetTickCount();
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);
  EXPECT_LT(GetTickCount() - t0, 10000u);
  size_t after = win.points.size();
  EXPECT_LE(after, 2u);
  tablet.Send("3,3,1\r\n");
  plat::PumpMessages(50);
  EXPECT_EQ(win.points.size(), after);
}

}  // namespace

namespace {

TEST_F(DegiLinkTest, LetterLinesForTheDetection) {
  ASSERT_EQ(DegiCommInit(win.GetSafeHwnd(), 9600, 2, 0, 7), 1);
  ASSERT_EQ(DegiCommOpen(win.GetSafeHwnd(), 3, kDegiLetterLines), 1);
  tablet.Send("X460\r\nY3");  // the second line split over two reads
  ASSERT_TRUE(WaitFor(win, 1));
  tablet.Send("10\r\nV1.0\r\n<CE-4>\r\nZ9\r\n");
  ASSERT_TRUE(WaitFor(win, 5));
  const std::vector<std::pair<WPARAM, LPARAM>> want = {
      {1, LPARAM(460) * 65536 + 460}, {2, LPARAM(310) * 65536 + 310}, {10, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(win.points, want);
  EXPECT_TRUE(g_logged.empty());  // letter mode hands reports to the window, not the log
  // The input queue can be discarded under either name while the link is open.
  EXPECT_EQ(DegiCommPurgeRx(), 1);
  EXPECT_EQ(DegiCommPurgeInput(), 1);
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);
  // The next open without a mode reads comma lines again. (A pseudo-terminal keeps eight
  // data bits and refuses a change to seven that changes nothing else: one stop bit here.)
  win.points.clear();
  ASSERT_EQ(DegiCommInit(win.GetSafeHwnd(), 9600, 1, 0, 7), 1);
  ASSERT_EQ(DegiCommOpen(win.GetSafeHwnd(), 3), 1);
  tablet.Send("X5\r\n1,2,3\r\n");
  ASSERT_TRUE(WaitFor(win, 1));
  EXPECT_EQ(win.points[0], (std::pair<WPARAM, LPARAM>{3, LPARAM(2) * 65536 + 1}));
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);
  // Init without an open port, then the disconnect alone.
  ASSERT_EQ(DegiCommInit(win.GetSafeHwnd(), 9600, 2, 0, 7), 1);
  EXPECT_EQ(DegiDisconnect(win.GetSafeHwnd()), 1);
}

TEST_F(DegiLinkTest, OpenAndCloseRepeatedWhileLinesArrive) {
  std::atomic<bool> stop{false};
  // Two lines each 10 ms: what the tablet sends at the link's 9600 baud. A pseudo-terminal
  // takes any pace; a faster one would have the window thread answer the reader's sends for
  // as long as the lines come, wherever the machine is too busy to keep up.
  std::thread sender([&] {
    while (!stop) {
      (void)!write(tablet.master, "X1\r\nY2\r\n", 8);
      Sleep(10);
    }
  });
  int opened = 0;
  for (int i = 0; i < 20; ++i) {
    DegiCommInit(win.GetSafeHwnd(), 9600, 1 + i % 2, 0, 7);
    opened += DegiCommOpen(win.GetSafeHwnd(), 3, kDegiLetterLines);
    plat::PumpMessages(5);
    DegiDisconnect(win.GetSafeHwnd());
  }
  stop = true;
  sender.join();
  EXPECT_EQ(opened, 20);
  EXPECT_FALSE(win.points.empty());
  size_t after = win.points.size();
  for (const auto& p : win.points) EXPECT_TRUE(p.first == 1 || p.first == 2 || p.first == 0);
  plat::PumpMessages(50);
  EXPECT_EQ(win.points.size(), after);  // nothing after the last close
}

}  // namespace
