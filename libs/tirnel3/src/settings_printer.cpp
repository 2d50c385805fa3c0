// Printer slots PRINTER1..PRINTER10 of pirsel1.ini and the fax-printer lookup.
#include <cstring>
#include <string>

#include "plat/crt.h"
#include "plat/profile.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/settings_print.h"

using namespace tirnel3::ini;

namespace {
// Maps a printer slot number to its own ini section and keeps there the device text, the
// standard-printer mark and the merge offsets for two orientations. Slot numbers are not checked,
// so the caller must keep them within the range in use. A fax request bypasses the slots and
// searches the machine's printer list instead.
std::string Section(int slot) { return crt_format("PRINTER%d", slot); }

// The first printer of the machine named "Microsoft FAX...", as "device,driver,port".
// The machine's printers stand in for the Windows section "devices" (one
// "name=driver,port" entry each); the suite never asks for it, but the library keeps it.
std::string FaxPrinter() {
  char names[1024] = {};
  // A null key asks for the names of all entries in the section instead of one value.
  DWORD n = GetProfileString("devices", nullptr, "", names, sizeof names);
  if (n == 0) return std::string();
  // The names lie back to back, each with its terminator, and an empty one ends the list. The step
  // of strlen(p) + 1 lands on the next name.
  for (const char* p = names; p < names + sizeof names && *p; p += strlen(p) + 1) {
    if (strncmp(p, "Microsoft FAX", 13) != 0) continue;
    char value[64] = {};
    GetProfileString("devices", p, "", value, sizeof value);
    const char* comma = strchr(value, ',');
    // Splits at the first comma: "drv,port1:" gives driver "drv" and port "port1:". Without a
    // comma the whole value is the driver and the port stays empty.
    std::string driver = comma ? std::string(value, (size_t)(comma - value)) : std::string(value);
    std::string port = comma ? std::string(comma + 1) : std::string();
    return crt_format("%s,%s,%s", p, driver.c_str(), port.c_str());
  }
  return std::string();
}
}  // namespace

char* GetPrnDrvIni(int slot, char* buf, int fax) {
  if (fax) return CopyOut(buf, FaxPrinter(), 100);
  return CopyOut(buf, ReadText(SuiteFile(), Section(slot).c_str(), "DRV", "(null)", 100), 100);
}

const char* SetPrnDrvIni(int slot, const char* text) {
  WriteText(SuiteFile(), Section(slot).c_str(), "DRV", text);
  return text;
}

int GetStdPrnIni(int slot) {
  const std::string file = SuiteFile();
  // Slot -1 is a search, not a section: it returns the number of the first marked slot, or 1 when
  // none is marked. Other slots return their own mark.
  if (slot != -1) return ReadInt(file, Section(slot).c_str(), "STDPRN", "0", 100);
  for (int s = 1; s <= 10; ++s) {
    std::string v = ReadText(file, Section(s).c_str(), "STDPRN", "0", 100);
    if (!v.empty() && v[0] == '1') return s;
  }
  return 1;
}

void SetStdPrnIni(int slot, int value) { WriteInt(SuiteFile(), Section(slot).c_str(), "STDPRN", value); }

void GetPrnMergeIni(int slot, int* x, int* y, int orientation) {
  const std::string file = SuiteFile();
  const std::string section = Section(slot);
  // Any orientation other than 1 uses the YOKO keys.
  const bool portrait = orientation == 1;
  int vx = ReadInt(file, section.c_str(), portrait ? "MERGETATEX" : "MERGEYOKOX", "1", 100);
  int vy = ReadInt(file, section.c_str(), portrait ? "MERGETATEY" : "MERGEYOKOY", "1", 100);
  if (x) *x = vx;
  if (y) *y = vy;
}

void SetPrnMergeIni(int slot, int x, int y, int orientation) {
  const std::string file = SuiteFile();
  const std::string section = Section(slot);
  const bool portrait = orientation == 1;
  WriteInt(file, section.c_str(), portrait ? "MERGETATEX" : "MERGEYOKOX", x);
  WriteInt(file, section.c_str(), portrait ? "MERGETATEY" : "MERGEYOKOY", y);
}
