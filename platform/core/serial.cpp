// Serial ports over termios: an exclusive open (an advisory lock on the device, which
// holds for root too), line settings, reads of what waits, timed writes, and a wait for
// input that another thread can end through a pipe.
#include "plat/serial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "plat/appdata.h"

namespace plat {
namespace {

// Maps COM numbers to device paths and drives the devices through a non-blocking descriptor. Open
// locks the device and makes the wake pipe; Configure then sets the line. Read takes what has
// arrived, while Write and WaitForInput use poll to wait, each with a time limit. WaitForInput
// watches the wake pipe as well, and CancelWait writes to it from another thread to end the wait.
// Close gives everything back, and both Open and the destructor go through it.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for a negative char, which a byte above 127 may be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "COMn=device" entries separated by `sep`.
std::string LookUp(const std::string& table, char sep, const std::string& key) {
  std::stringstream in(table);
  std::string entry;
  // Entries without "=" are skipped and the first match wins. With ';' as separator,
  // "COM1=/dev/ttyUSB0; com2 = /dev/ttyACM0" gives "/dev/ttyACM0" for COM2.
  while (std::getline(in, entry, sep)) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    if (SameKey(Trim(entry.substr(0, eq)), key)) return Trim(entry.substr(eq + 1));
  }
  return "";
}

speed_t SpeedOf(unsigned baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Zero marks a rate that is not supported. It is also the value of B0, which hangs up the
    // line, so Configure must turn it away.
    default: return 0;
  }
}

unsigned BaudOf(speed_t s) {
  for (unsigned b : {300u, 600u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u})
    if (SpeedOf(b) == s) return b;
  return 0;
}

}  // namespace

std::string SerialDevicePath(int port) {
  const std::string key = "COM" + std::to_string(port);
  // Once the variable is set, ports.ini is not read, even when the variable has no entry for this
  // port.
  if (const char* env = std::getenv("ULDRA_PORTS")) {
    std::string dev = LookUp(env, ';', key);
    if (!dev.empty()) return dev;
  } else {
    std::ifstream f(ConfigFolderHost() + "/ports.ini");
    std::stringstream all;
    all << f.rdbuf();
    std::string dev = LookUp(all.str(), '\n', key);
    if (!dev.empty()) return dev;
  }
  // COM ports count from 1 and the ttyS devices from 0, so COM1 is /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(port - 1);
}

struct SerialPort::Impl {
  int fd = -1;
  int wake[2] = {-1, -1};
  // Held by Close, so that two calls at once cannot close the same descriptor twice.
  std::mutex closing;
};

SerialPort::SerialPort() : impl_(new Impl) {}
SerialPort::~SerialPort() { Close(); }

SerialPort::OpenResult SerialPort::Open(int port) {
  Close();
  const std::string path = SerialDevicePath(port);
  // O_NONBLOCK keeps the open from waiting for a carrier and later reads from blocking; O_NOCTTY
  // keeps the port from becoming the program's controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return (errno == ENOENT || errno == ENXIO || errno == ENODEV) ? kNotFound : kBusy;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return kBusy;
  }
  termios t{};
  // Fails for anything that is not a terminal device.
  if (tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return kFailed;
  }
  if (pipe2(impl_->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd);
    return kFailed;
  }
  // Set last, so that IsOpen stays false when any step before it failed.
  impl_->fd = fd;
  return kOpened;
}

bool SerialPort::IsOpen() const { return impl_->fd >= 0; }

bool SerialPort::Configure(unsigned baud, int dataBits, Parity parity, int stopBits, bool xonXoff) {
  if (impl_->fd < 0) return false;
  termios t{};
  if (tcgetattr(impl_->fd, &t) != 0) return false;
  cfmakeraw(&t);
  speed_t s = SpeedOf(baud);
  // Nothing has reached the device yet, so a refused rate leaves its settings as they were.
  if (s == 0) return false;
  cfsetispeed(&t, s);
  cfsetospeed(&t, s);
  // The size bits form one field and must be cleared before a new size is put in, or the old and
  // new bits would mix.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  switch (dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  if (parity == kOddParity) t.c_cflag |= PARENB | PARODD;
  if (parity == kEvenParity) t.c_cflag |= PARENB;
  if (parity != kNoParity) t.c_iflag |= INPCK;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  if (xonXoff) {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = 17;
    t.c_cc[VSTOP] = 19;
  }
  // With both at zero a read returns at once with whatever has arrived, possibly nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return tcsetattr(impl_->fd, TCSANOW, &t) == 0;
}

bool SerialPort::Settings(unsigned* baud, int* dataBits, Parity* parity, int* stopBits) const {
  termios t{};
  if (impl_->fd < 0 || tcgetattr(impl_->fd, &t) != 0) return false;
  if (baud) *baud = BaudOf(cfgetospeed(&t));
  if (dataBits) {
    tcflag_t cs = t.c_cflag & CSIZE;
    *dataBits = cs == CS5 ? 5 : cs == CS6 ? 6 : cs == CS7 ? 7 : 8;
  }
  // PARODD means something only while PARENB is set, so PARENB is tested first.
  if (parity) *parity = !(t.c_cflag & PARENB) ? kNoParity : (t.c_cflag & PARODD) ? kOddParity : kEvenParity;
  if (stopBits) *stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  return true;
}

int SerialPort::BytesWaiting() const {
  int n = 0;
  if (impl_->fd < 0 || ioctl(impl_->fd, FIONREAD, &n) != 0) return 0;
  return n;
}

// Returns -1 for a closed port or a real error, and 0 when nothing waits or a signal cut in.
int SerialPort::Read(void* buf, int max) {
  if (impl_->fd < 0 || max <= 0) return impl_->fd < 0 ? -1 : 0;
  ssize_t n = ::read(impl_->fd, buf, static_cast<size_t>(max));
  if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
  return static_cast<int>(n);
}

int SerialPort::Write(const void* data, int n, int timeoutMs) {
  if (impl_->fd < 0) return -1;
  const char* p = static_cast<const char*>(data);
  int done = 0;
  // One deadline covers the whole call, however many partial writes it takes. If 60 of 100 bytes
  // are out when time is up, the result is 60.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (done < n) {
    ssize_t w = ::write(impl_->fd, p + done, static_cast<size_t>(n - done));
    if (w > 0) {
      done += static_cast<int>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) return done > 0 ? done : -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{impl_->fd, POLLOUT, 0};
    // The result is not needed: the loop tries the write again, and the deadline ends it.
    poll(&pfd, 1, static_cast<int>(left));
  }
  return done;
}

void SerialPort::Purge() {
  if (impl_->fd >= 0) tcflush(impl_->fd, TCIOFLUSH);
}

void SerialPort::SetDtr(bool on) {
  if (impl_->fd < 0) return;
  // The two requests change only the bits given, so the other modem lines keep their state.
  int bit = TIOCM_DTR;
  ioctl(impl_->fd, on ? TIOCMBIS : TIOCMBIC, &bit);  // a pseudo-terminal has no modem lines
}

bool SerialPort::WaitForInput(int timeoutMs) {
  int fd = impl_->fd, wake = impl_->wake[0];
  if (fd < 0) return false;
  pollfd pfd[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
  int r = poll(pfd, 2, timeoutMs);
  if (r <= 0) return false;
  // A cancel wins over input that came at the same time; the input stays for the next Read. A
  // cancel sent before the wait began also counts, as its byte is still in the pipe.
  if (pfd[1].revents & POLLIN) {
    char drain[16];
    // Empties the pipe, so that several cancels end one wait and not the ones after it. The read
    // end does not block, which lets the loop finish.
    while (::read(wake, drain, sizeof drain) > 0) {
    }
    return false;
  }
  return (pfd[0].revents & POLLIN) != 0;
}

void SerialPort::CancelWait() {
  if (impl_->wake[1] >= 0) {
    char c = 1;
    (void)!::write(impl_->wake[1], &c, 1);
  }
}

void SerialPort::Close() {
  std::lock_guard<std::mutex> g(impl_->closing);
  if (impl_->fd >= 0) {
    // The lock belongs to the open file, not to this descriptor; unlocking frees the port even if
    // a forked child still holds a copy.
    flock(impl_->fd, LOCK_UN);
    ::close(impl_->fd);
    impl_->fd = -1;
  }
  // Taken by reference, so that the -1 is stored and a second Close finds nothing to do.
  for (int& w : impl_->wake) {
    if (w >= 0) ::close(w);
    w = -1;
  }
}

}  // namespace plat
