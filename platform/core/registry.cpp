// The per-user registry over one profile file.
#include "plat/registry.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/profile.h"

namespace {
// Offers the Windows registry calls on top of the profile functions: a key is a section such as
// "HKCU\Software\App", and a value is an entry whose text begins with its type. Opening and
// creating share one helper, which builds the section name, looks it up and hands out a
// heap-allocated OpenKey cast to HKEY. The query and set calls cast that handle back and use its
// section. The handle stays the caller's until RegCloseKey frees it.
constexpr const char* kFile = "registry.ini";

struct OpenKey {
  std::string section;
};

// Null passes, since callers treat it as an empty name. Line breaks are refused whatever the
// refused list holds, because one would split an entry of the profile file in two.
bool ValidPart(const char* s, const char* refused) {
  if (!s) return true;
  for (const char* p = s; *p; ++p)
    if (strchr(refused, *p) || *p == '\r' || *p == '\n') return false;
  return true;
}

OpenKey* Key(HKEY k) {
  // The two root handles are constants, not pointers to an OpenKey, so they must be sorted out
  // before the cast. Value calls on a root therefore end in ERROR_INVALID_HANDLE.
  if (!k || k == HKEY_CURRENT_USER || k == HKEY_LOCAL_MACHINE) return nullptr;
  return reinterpret_cast<OpenKey*>(k);
}

std::string SectionOf(HKEY root, const char* subKey) {
  std::string s = root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
  // An opened key as root gives its own section as the prefix: "HKCU\A" with subkey "B\" becomes
  // "HKCU\A\B".
  if (const OpenKey* parent = Key(root)) s = parent->section;
  std::string sub = subKey ? subKey : "";
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  if (!sub.empty()) s += "\\" + sub;
  return s;
}

bool SectionExists(const std::string& section) {
  std::vector<char> names(1 << 16);
  GetPrivateProfileSectionNames(names.data(), (DWORD)names.size(), kFile);
  // The names stand one after another, each with its own terminator, and an empty name ends the
  // list.
  for (const char* p = names.data(); *p; p += strlen(p) + 1)
    if (strcasecmp(p, section.c_str()) == 0) return true;
  return false;
}

LONG Open(HKEY root, const char* subKey, HKEY* result, bool create, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE && !Key(root)) return ERROR_INVALID_HANDLE;
  if (!ValidPart(subKey, "[]")) return ERROR_INVALID_PARAMETER;
  const std::string section = SectionOf(root, subKey);
  const bool exists = SectionExists(section);
  if (!exists && !create) return ERROR_FILE_NOT_FOUND;
  if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = reinterpret_cast<HKEY>(new OpenKey{section});
  return ERROR_SUCCESS;
}
}  // namespace

LONG RegCreateKeyEx(HKEY root, const char* subKey, DWORD, char*, DWORD, DWORD, void*, HKEY* result,
                    DWORD* disposition) {
  return Open(root, subKey, result, true, disposition);
}

LONG RegOpenKeyEx(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result) {
  return Open(root, subKey, result, false, nullptr);
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  const OpenKey* k = Key(key);
  if (!k) return ERROR_INVALID_HANDLE;
  const std::string valueName = name && *name ? name : "@";
  if (!ValidPart(name, "=;")) return ERROR_FILE_NOT_FOUND;
  std::vector<char> text(4096);
  // The default text matches neither type prefix, so a missing value falls through to
  // ERROR_FILE_NOT_FOUND below.
  GetPrivateProfileString(k->section.c_str(), valueName.c_str(), "\x01", text.data(), (DWORD)text.size(), kFile);
  const std::string v = text.data();
  DWORD t = 0;
  std::string bytes;
  if (v.rfind("dword:", 0) == 0) {
    t = REG_DWORD;
    const DWORD n = (DWORD)strtoul(v.c_str() + 6, nullptr, 16);
    bytes.assign(reinterpret_cast<const char*>(&n), sizeof n);
  } else if (v.rfind("sz:", 0) == 0) {
    t = REG_SZ;
    bytes = v.substr(3);
    // The terminator counts in the size: "sz:abc" gives 4 bytes.
    bytes += '\0';
  } else {
    return ERROR_FILE_NOT_FOUND;
  }
  if (type) *type = t;
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The caller's capacity is kept before the needed size overwrites it, so a caller told
  // ERROR_MORE_DATA knows how much to allocate.
  const DWORD have = *size;
  *size = (DWORD)bytes.size();
  if (!data) return ERROR_SUCCESS;
  if (have < bytes.size()) return ERROR_MORE_DATA;
  memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  const OpenKey* k = Key(key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (!ValidPart(name, "=;")) return ERROR_INVALID_PARAMETER;
  std::string v;
  if (type == REG_DWORD) {
    if (!data || size < 4) return ERROR_INVALID_PARAMETER;
    DWORD n;
    memcpy(&n, data, 4);
    char buf[20];
    snprintf(buf, sizeof buf, "dword:%08x", (unsigned)n);
    v = buf;
  } else if (type == REG_SZ) {
    std::string s(reinterpret_cast<const char*>(data ? data : (const BYTE*)""), data ? size : 0);
    // The size may or may not include a terminator; the text ends at the first null either way.
    if (const size_t nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
    if (!ValidPart(s.c_str(), "")) return ERROR_INVALID_PARAMETER;
    v = "sz:" + s;
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  const std::string valueName = name && *name ? name : "@";
  return WritePrivateProfileString(k->section.c_str(), valueName.c_str(), v.c_str(), kFile) ? ERROR_SUCCESS
                                                                                              : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key) {
  OpenKey* k = Key(key);
  if (!k) return ERROR_INVALID_HANDLE;
  delete k;
  return ERROR_SUCCESS;
}
