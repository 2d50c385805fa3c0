// The printer set-up library.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lumbra3/lumbra3.h"
#include "plat/cp932.h"

namespace {

// The identification text as the exports see it: at most 99 bytes.
std::string Cut(const char* printer) {
  // A null text counts as empty; it yields no parts, so GetPrintDev returns 0 for it.
  char buf[100];
  plat::SjisCopyCut(buf, printer ? printer : "", sizeof buf);
  return buf;
}

// The parts split at commas, empty parts skipped (a tokenizer).
std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      // Skipping an empty part moves the later ones forward: "P,,X" gives two parts, P and X, so
      // MakePrnDC finds fewer than three and returns null.
      if (!cur.empty()) v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last part has no comma after it and is added here.
  if (!cur.empty()) v.push_back(cur);
  return v;
}

// Device, driver and port read in order (buffers of 60, 64 and 36 bytes).
void Fields(const std::string& s, char* device, char* driver, char* port) {
  // Cleared first because sscanf leaves the remaining buffers unwritten when it stops early.
  // Unlike Tokens it stops at an empty part: "P,,X" fills the device only. Each width in the
  // format is one less than its buffer, for the end byte.
  device[0] = driver[0] = port[0] = 0;
  std::sscanf(s.c_str(), "%59[^,],%63[^,],%35[^,]", device, driver, port);
}

// Locks the block, lets f edit the device mode and unlocks it. By the Win32 convention
// GlobalUnlock returns FALSE when the last lock is released, so FALSE from a setter does not by
// itself mean that the change failed.
template <typename F>
BOOL Change(HGLOBAL block, F f) {
  auto* dm = static_cast<DEVMODEA*>(GlobalLock(block));
  if (!dm) return FALSE;
  f(*dm);
  return GlobalUnlock(block);
}

}  // namespace

// *block is written only on success; on every failure the caller's variable keeps its value and
// there is nothing to free.
int GetPrintDev(HGLOBAL* block, const char* printer) {
  if (!block) return 0;
  std::vector<std::string> t = Tokens(Cut(printer));
  if (t.empty()) return 0;
  const char* device = t[0].c_str();
  HANDLE h = nullptr;
  if (!OpenPrinter(device, &h, nullptr)) return 0;
  // Asked with no buffer, the call returns the bytes needed. A driver may append private data to
  // DEVMODEA, so sizeof would not do.
  LONG size = DocumentProperties(nullptr, h, device, nullptr, nullptr, 0);
  if (size <= 0) {
    ClosePrinter(h);
    return 0;
  }
  HGLOBAL g = GlobalAlloc(GHND, (size_t)size);
  if (!g) {
    ClosePrinter(h);
    return 0;
  }
  auto* dm = static_cast<DEVMODEA*>(GlobalLock(g));
  LONG r = DocumentProperties(nullptr, h, device, dm, nullptr, DM_OUT_BUFFER);
  GlobalUnlock(g);
  ClosePrinter(h);
  // 1 is IDOK; with any other result the block is released here, since the caller never sees it.
  if (r != 1) {
    GlobalFree(g);
    return 0;
  }
  *block = g;
  return 1;
}

HDC MakePrnDC(HGLOBAL block, const char* printer) {
  std::vector<std::string> t = Tokens(Cut(printer));
  if (t.size() < 3) return nullptr;
  const auto* dm = static_cast<const DEVMODEA*>(GlobalLock(block));
  // The text names the device first, but CreateDC takes the driver first, hence t[1] before t[0].
  // If the block cannot be locked, dm is null and the printer's default settings apply.
  HDC dc = CreateDC(t[1].c_str(), t[0].c_str(), t[2].c_str(), dm);
  if (dm) GlobalUnlock(block);
  return dc;
}

BOOL SetPrnDevOrientation(HGLOBAL block, int orientation) {
  return Change(block, [&](DEVMODEA& d) { d.dmOrientation = (short)orientation; });
}

BOOL SetPrnDevColor(HGLOBAL block, int color) {
  return Change(block, [&](DEVMODEA& d) { d.dmColor = (short)color; });
}

BOOL SetPrnDevPaper(HGLOBAL block, int paper) {
  return Change(block, [&](DEVMODEA& d) {
    // The code is stored before the table is searched, so a code outside the table still takes
    // effect.
    d.dmPaperSize = (short)paper;
    short len = 0, wid = 0;
    switch (paper) {
      case 8: len = 4200; wid = 2970; break;
      case 9: len = 2970; wid = 2100; break;
      case 11: len = 2100; wid = 1480; break;
      case 12: len = 3540; wid = 2500; break;
      case 13: len = 2570; wid = 1820; break;
      case 73: case 139: case 272: case 355: case 386: len = 2350; wid = 1200; break;
      case 74: case 273: case 356: case 387: len = 2050; wid = 900; break;
      case 256: len = 1143; wid = 2540; break;
      case 263: len = 1480; wid = 1000; break;
      // Leaves only the lambda: the old length and width stay, and Change still unlocks the block.
      default: return;
    }
    d.dmPaperLength = len;
    d.dmPaperWidth = wid;
  });
}

BOOL SetPrnDevPaperSize(HGLOBAL block, int, int length, int width) {
  return Change(block, [&](DEVMODEA& d) {
    // Or-ed in, so the bits of the other fields survive.
    d.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    d.dmPaperLength = (short)length;
    d.dmPaperWidth = (short)width;
    d.dmPaperSize = DMPAPER_USER;
  });
}

BOOL SetPrnDevPaperSize2(HGLOBAL block, int notUsed, int length, int width, int) {
  return SetPrnDevPaperSize(block, notUsed, length, width);
}

BOOL SetPrnDevPaperSzeSwap(HGLOBAL block) {
  return Change(block, [](DEVMODEA& d) {
    short t = d.dmPaperLength;
    d.dmPaperLength = d.dmPaperWidth;
    d.dmPaperWidth = t;
  });
}

void SetPrnDevCopies(int) {}

int IsPrnUserSizeOk(int) { return 0; }

int GetPrintableArea(const char* printer, int area[6], int orientation, int paper) {
  HGLOBAL block = nullptr;
  if (!GetPrintDev(&block, printer)) return 0;
  // Both settings must be in the block before MakePrnDC, because the device context takes its page
  // from the device mode when it is created.
  SetPrnDevOrientation(block, orientation);
  SetPrnDevPaper(block, paper);
  if (HDC dc = MakePrnDC(block, printer)) {
    if (area) {
      area[0] = GetDeviceCaps(dc, PHYSICALWIDTH);
      area[1] = GetDeviceCaps(dc, PHYSICALHEIGHT);
      area[2] = GetDeviceCaps(dc, HORZRES);
      area[3] = GetDeviceCaps(dc, VERTRES);
      area[4] = GetDeviceCaps(dc, PHYSICALOFFSETX);
      area[5] = GetDeviceCaps(dc, PHYSICALOFFSETY);
    }
    DeleteDC(dc);
  }
  GlobalFree(block);
  return 1;
}

int IsPrnEnvEnable(const char* printer, int paper) {
  // Cut once, so that Fields and GetPrintDev work on the same text.
  std::string s = Cut(printer);
  char device[60], driver[64], port[36];
  Fields(s, device, driver, port);
  HGLOBAL block = nullptr;
  if (!GetPrintDev(&block, s.c_str())) return 0;
  const auto* dm = static_cast<const DEVMODEA*>(GlobalLock(block));
  int found = 0;
  // The first query only counts; a failure gives -1 and skips the search, leaving found at 0.
  int n = DeviceCapabilities(device, port, DC_PAPERS, nullptr, dm);
  // The list is as long as the printer says (not a fixed 64): nothing is read beyond it.
  if (n > 0 && n <= 4096) {
    std::vector<WORD> codes((size_t)n);
    int got = DeviceCapabilities(device, port, DC_PAPERS, reinterpret_cast<char*>(codes.data()), dm);
    // Bounded by both counts, so a second answer that differs from the first reads neither
    // unfilled entries nor past the vector.
    for (int i = 0; i < got && i < n; ++i)
      if (codes[(size_t)i] == (WORD)paper) found = 1;
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return found;
}

// No buffer sizes are passed, so each buffer given must have room for as many entries as the
// printer reports.
int GetPrnEnvEnable(const char* printer, WORD* papers, char* paperNames, POINT* paperSizes) {
  std::string s = Cut(printer);
  char device[60], driver[64], port[36];
  Fields(s, device, driver, port);
  HGLOBAL block = nullptr;
  if (!GetPrintDev(&block, s.c_str())) return 0;
  const auto* dm = static_cast<const DEVMODEA*>(GlobalLock(block));
  int n = 0;
  // Each query overwrites n, so with several buffers the count is that of the last one filled.
  if (papers) n = DeviceCapabilities(device, port, DC_PAPERS, reinterpret_cast<char*>(papers), dm);
  if (paperNames) n = DeviceCapabilities(device, port, DC_PAPERNAMES, paperNames, dm);
  if (paperSizes) n = DeviceCapabilities(device, port, DC_PAPERSIZE, reinterpret_cast<char*>(paperSizes), dm);
  GlobalUnlock(block);
  GlobalFree(block);
  return n & 0xFFFF;
}
