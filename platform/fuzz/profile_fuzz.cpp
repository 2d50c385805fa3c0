// Private-profile files: every section, key and value of an outside ini file is listed
// and read, into buffers of every small size, and from the file's text read once (as the
// converter reads the old settings); a key is written and read back.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/profile.h"

namespace {

void Seeds(const std::string& dir) {
  const char* file = "C:\\FUZZ\\seed.ini";
  WritePrivateProfileString("DIR", "PIRSEL", "C:\\ULDRA\\", file);
  WritePrivateProfileString("DIR", "DATA", "\"D:\\EST\\DATA\\\"", file);
  WritePrivateProfileString("会社", "名前", "株式会社　見積", file);
  WritePrivateProfileString("PRINT", "COUNT", "0x1A", file);
  WritePrivateProfileString("PRINT", "MINUS", "-1", file);
  uldra::fuzz::SaveSeedFile(dir, "written.ini", file);
  uldra::fuzz::SaveSeed(dir, "comments.ini", "; top\r\nloose=1\r\n[a]\r\n;c\r\nk = ' v '\r\nnoequals\r\n[A]\r\nK2=x\r\n");
}

// Walks a double-NUL list of at most size bytes.
std::vector<std::string> List(const char* buf, DWORD size) {
  std::vector<std::string> out;
  for (DWORD i = 0; i < size && buf[i];) {
    std::string s(buf + i, strnlen(buf + i, size - i));
    i += (DWORD)s.size() + 1;
    out.push_back(s);
  }
  return out;
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* file = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.ini");
  const std::string text(reinterpret_cast<const char*>(data), size);
  const DWORD small = size ? (DWORD)(data[0] % 8) : 3;  // buffer sizes 0-7 as well as a large one
  std::vector<char> big(4096), tiny(small + 1);
  DWORD n = GetPrivateProfileSectionNames(big.data(), (DWORD)big.size(), file);
  if (n >= big.size()) __builtin_trap();
  GetPrivateProfileString(nullptr, nullptr, "d", tiny.data(), small, file);
  for (const std::string& section : List(big.data(), (DWORD)big.size())) {
    std::vector<char> keys(4096);
    GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(), (DWORD)keys.size(), file);
    GetPrivateProfileString(section.c_str(), nullptr, "", tiny.data(), small, file);
    std::vector<char> lines(4096);
    GetPrivateProfileSection(section.c_str(), lines.data(), (DWORD)lines.size(), file);
    GetPrivateProfileSection(section.c_str(), tiny.data(), small, file);
    for (const std::string& key : List(keys.data(), (DWORD)keys.size())) {
      char value[256];
      DWORD len = GetPrivateProfileString(section.c_str(), key.c_str(), "def", value, sizeof value, file);
      if (len >= sizeof value) __builtin_trap();
      // The same value from the text read once, whole.
      const std::string whole = plat::ProfileStringIn(text, section.c_str(), key.c_str(), "def");
      if (len + 1 < sizeof value && whole != std::string(value, len)) __builtin_trap();
      GetPrivateProfileString(section.c_str(), key.c_str(), "default", tiny.data(), small, file);
      GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
    }
  }
  // A write keeps the rest of the file and reads back.
  if (WritePrivateProfileString("FUZZ", "KEY", "value", file)) {
    char back[16];
    GetPrivateProfileString("fuzz", "key", "", back, sizeof back, file);
    if (std::strcmp(back, "value") != 0) __builtin_trap();
  }
  return 0;
}
