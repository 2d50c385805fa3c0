// Serial ports on pseudo-terminals: the port table, exclusive opens, line settings as the
// device holds them, reads and writes, and a wait that another thread ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "plat/serial.h"

namespace {

// A pseudo-terminal pair: the test holds the master, the port opens the slave as COM7.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slave = ptsname(master);
    setenv("ULDRA_PORTS", ("COM7=" + slave + ";COM8=/dev/uldra-no-such-port").c_str(), 1);
  }
  ~Pty() {
    close(master);
    unsetenv("ULDRA_PORTS");
  }
  int master;
  std::string slave;
};

TEST(SerialPort, PortTableNamesDevices) {
  setenv("ULDRA_PORTS", "COM3=/dev/ttyUSB0; com4 = /dev/pts/9", 1);
  EXPECT_EQ(plat::SerialDevicePath(3), "/dev/ttyUSB0");
  EXPECT_EQ(plat::SerialDevicePath(4), "/dev/pts/9");
  EXPECT_EQ(plat::SerialDevicePath(2), "/dev/ttyS1");
  unsetenv("ULDRA_PORTS");
}

TEST(SerialPort, OpensOnceAndKeepsItsSettings) {
  Pty pty;
  plat::SerialPort a, b;
  EXPECT_EQ(b.Open(8), plat::SerialPort::kNotFound);
  ASSERT_EQ(a.Open(7), plat::SerialPort::kOpened);
  EXPECT_EQ(b.Open(7), plat::SerialPort::kBusy);
  ASSERT_TRUE(a.Configure(9600, 7, plat::SerialPort::kEvenParity, 2, true));
  unsigned baud;
  int bits, stop;
  plat::SerialPort::Parity parity;
  ASSERT_TRUE(a.Settings(&baud, &bits, &parity, &stop));
  // A pseudo-terminal keeps the speed and the stop bits; it always reports eight data
  // bits without parity, whatever it was given.
  EXPECT_EQ(baud, 9600u);
  EXPECT_EQ(stop, 2);
  ASSERT_TRUE(a.Configure(19200, 8, plat::SerialPort::kOddParity, 1, true));
  ASSERT_TRUE(a.Settings(&baud, &bits, &parity, &stop));
  EXPECT_EQ(baud, 19200u);
  EXPECT_EQ(stop, 1);
  a.SetDtr(true);  // a pseudo-terminal has no modem lines: nothing happens
  a.Close();
  EXPECT_EQ(b.Open(7), plat::SerialPort::kOpened);
}

TEST(SerialPort, ReadsWritesAndWaits) {
  Pty pty;
  plat::SerialPort port;
  ASSERT_EQ(port.Open(7), plat::SerialPort::kOpened);
  ASSERT_TRUE(port.Configure(9600, 8, plat::SerialPort::kNoParity, 1, false));
  EXPECT_EQ(port.Write("Pb", 2, 1000), 2);
  char buf[16] = {};
  ssize_t got = 0;
  for (int i = 0; i < 200 && got < 2; ++i) {
    ssize_t n = read(pty.master, buf + got, sizeof buf - 1 - got);
    if (n > 0) got += n;
  }
  EXPECT_EQ(std::string(buf, static_cast<size_t>(got)), "Pb");
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);  // nothing waits
  ASSERT_EQ(write(pty.master, "10,20,1\r\n", 9), 9);
  ASSERT_TRUE(port.WaitForInput(10000));
  EXPECT_GT(port.BytesWaiting(), 0);
  int n = 0;
  for (int i = 0; i < 100 && n < 9; ++i) {
    int r = port.Read(buf + n, 9 - n);
    ASSERT_GE(r, 0);
    n += r;
    if (n < 9) port.WaitForInput(100);
  }
  EXPECT_EQ(std::string(buf, 9), "10,20,1\r\n");
  // Another thread ends a wait that no input would end.
  std::atomic<bool> ended{false};
  std::thread waiter([&] {
    port.WaitForInput(-1);
    ended = true;
  });
  port.CancelWait();
  waiter.join();
  EXPECT_TRUE(ended);
}

}  // namespace
