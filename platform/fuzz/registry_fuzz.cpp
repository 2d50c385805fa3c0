// The per-user registry file: every key of an outside registry file is opened and its
// values read as DWORD and as text into small and large buffers, then one is written.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/profile.h"
#include "plat/registry.h"

namespace {
std::string RegistryFile() { return std::string(plat::ProfileDefaultFolder()) + "\\registry.ini"; }

void Seeds(const std::string& dir) {
  HKEY k = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Perlak\\Vondrel\\C:\\CAD\\Setup\\", 0, nullptr, 0,
                     KEY_ALL_ACCESS, nullptr, &k, nullptr) == 0) {
    const DWORD one = 1;
    RegSetValueEx(k, "bErrDown", 0, REG_DWORD, (const BYTE*)&one, 4);
    RegSetValueEx(k, "Name", 0, REG_SZ, (const BYTE*)"図面", 5);
    RegCloseKey(k);
  }
  uldra::fuzz::SaveSeedFile(dir, "registry.ini", RegistryFile().c_str());
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::InputFile(data, size, RegistryFile().c_str());
  std::vector<char> names(8192);
  GetPrivateProfileSectionNames(names.data(), (DWORD)names.size(), "registry.ini");
  // The names come back as one block, each ended by a NUL and the last followed by an empty name:
  // A, NUL, B, NUL, NUL gives A, then B, then stops.
  for (const char* p = names.data(); *p && p < names.data() + names.size(); p += strlen(p) + 1) {
    const std::string section = p;
    // Five is the length of the "HKCU\" prefix, which is cut off before the open:
    // "HKCU\SOFTWARE\X" opens SOFTWARE\X under HKEY_CURRENT_USER.
    if (section.size() < 5 || strncasecmp(section.c_str(), "HKCU\\", 5) != 0) continue;
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, section.c_str() + 5, 0, KEY_ALL_ACCESS, &k) != 0) continue;
    std::vector<char> keys(8192);
    // A null key name asks for the names of the section's keys, in the same NUL-separated form.
    GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(), (DWORD)keys.size(), "registry.ini");
    for (const char* q = keys.data(); *q && q < keys.data() + keys.size(); q += strlen(q) + 1) {
      DWORD type = 0, value = 0, n = sizeof value;
      RegQueryValueEx(k, q, nullptr, &type, (BYTE*)&value, &n);
      char small[3];
      n = sizeof small;
      // A failed call may report the larger size it needs, so only a success with n above the
      // buffer's three bytes counts as an overrun.
      if (RegQueryValueEx(k, q, nullptr, &type, (BYTE*)small, &n) == 0 && n > sizeof small) __builtin_trap();
      std::vector<char> big(5000);
      n = (DWORD)big.size();
      if (RegQueryValueEx(k, q, nullptr, &type, (BYTE*)big.data(), &n) == 0 && n > big.size()) __builtin_trap();
    }
    const DWORD zero = 0;
    // Both name lists were copied into memory before this write, so changing the file does not
    // disturb either walk.
    RegSetValueEx(k, "bErrDown", 0, REG_DWORD, (const BYTE*)&zero, 4);
    RegCloseKey(k);
  }
  return 0;
}
