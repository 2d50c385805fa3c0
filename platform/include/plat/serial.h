// Serial ports ("COM1", "COM2" ...) over the host's terminal devices.
//
// A port number names a device through the port table: $ULDRA_PORTS ("COM3=/dev/ttyUSB0;
// COM4=/dev/pts/7") when set, else the lines "COMn=<device>" of
// $XDG_CONFIG_HOME/uldra/ports.ini, else /dev/ttyS<n-1>. A port is held by one program
// at a time: a second open, also by root, finds it busy.
#pragma once
#include <memory>
#include <string>

namespace plat {

std::string SerialDevicePath(int port);

class SerialPort {
 public:
  enum OpenResult { kOpened = 0, kNotFound = 1, kBusy = 2, kFailed = 3 };
  enum Parity { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };

  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  OpenResult Open(int port);
  bool IsOpen() const;
  // Line settings: baud rate, 5 to 8 data bits, parity, one or two stop bits, XON/XOFF
  // flow control both ways. False when the device refuses them.
  bool Configure(unsigned baud, int dataBits, Parity parity, int stopBits, bool xonXoff);
  // The settings the device holds now.
  bool Settings(unsigned* baud, int* dataBits, Parity* parity, int* stopBits) const;
  int BytesWaiting() const;
  // Reads what is waiting, at most max bytes, without waiting; -1 on an error.
  int Read(void* buf, int max);
  // Writes all bytes within timeoutMs; the bytes written (fewer on a time-out), -1 on an
  // error.
  int Write(const void* data, int n, int timeoutMs);
  void Purge();           // drops what was received and not read, and what waits to be sent
  void SetDtr(bool on);   // devices without modem lines ignore it
  // Waits until input arrives, the port closes or CancelWait is called (from any
  // thread); true when input is waiting.
  bool WaitForInput(int timeoutMs);
  void CancelWait();
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
