// Shared access rules of the settings accessors.
#include "tirnel3/settings_io.h"

#include <climits>
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/profile.h"
#include "tirnel3/startup.h"

namespace tirnel3::ini {

namespace {
const char kSuiteName[] = "pirsel1.ini";

// The start folder with its separator: IniFilePath() less the file name, so that the
// companion files sit exactly where pirsel1.ini does ("%s\%s").
std::string StartFolderWithSeparator() {
  std::string p = IniFilePath();
  const size_t n = sizeof kSuiteName - 1;
  if (p.size() >= n) p.resize(p.size() - n);
  return p;
}
}  // namespace

std::string SuiteFile() { return IniFilePath(); }

std::string FuutouFile() { return StartFolderWithSeparator() + "fuutou.ini"; }

std::string LayoutFile() {
  // The writer of the layout designer spells the folder "LAYOUT\"; names resolve
  // without regard to case, so one path serves reader and writer.
  std::string folder = (const char*)GetLayoutDrv();
  return folder + "layout.ini";
}

std::string ReadText(const std::string& file, const char* section, const char* key,
                     const char* def, int bufSize) {
  if (bufSize < 1) bufSize = 1;
  std::string buf((size_t)bufSize, '\0');
  GetPrivateProfileString(section, key, def, buf.data(), (DWORD)bufSize, file.c_str());
  size_t len = strnlen(buf.data(), (size_t)bufSize);
  buf.resize(len);
  // A value cut at the buffer's end never keeps half of a double-byte character.
  if (len > 0 && plat::SjisIsLeadAt(buf.c_str(), len - 1)) buf.resize(len - 1);
  return buf;
}

int ParseInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = (*p++ == '-');
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    // Saturate like the runtime's conversion rather than overflow.
    if (v < (long long)INT_MAX + 1) v = v * 10 + (*p - '0');
    ++p;
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

int ReadInt(const std::string& file, const char* section, const char* key, const char* def,
            int bufSize) {
  return ParseInt(ReadText(file, section, key, def, bufSize));
}

std::vector<std::string> SplitList(const std::string& value, size_t maxFields) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (fields.size() < maxFields && pos <= value.size()) {
    // A comma is a field separator only where it is not the trail byte of a Shift-JIS
    // character (a comma 0x2C never is one, but the walk keeps the rule plain).
    size_t comma = plat::SjisFind(value, ',', pos);
    std::string field = value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    if (field.empty()) break;  // an empty field ends the list
    fields.push_back(std::move(field));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return fields;
}

int FieldInt(const std::vector<std::string>& fields, size_t i) {
  return i < fields.size() ? ParseInt(fields[i]) : 0;
}

const std::string& FieldText(const std::vector<std::string>& fields, size_t i) {
  static const std::string empty;
  return i < fields.size() ? fields[i] : empty;
}

int WriteText(const std::string& file, const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value ? value : "", file.c_str()) ? 1 : 0;
}

int WriteInt(const std::string& file, const char* section, const char* key, int value) {
  char buf[16];
  crt_sprintf(buf, "%d", value);
  return WriteText(file, section, key, buf);
}

char* CopyOut(char* dst, const std::string& text, int cap) {
  if (!dst) return dst;
  if (cap <= 0) return dst;
  return plat::SjisCopyCut(dst, text.c_str(), (size_t)cap);
}

}  // namespace tirnel3::ini
