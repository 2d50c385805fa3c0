#include "updatedest.h"

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/registry.h"

std::string UninstallKey(const std::string& product) {
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
}

std::string FolderOfUninstallString(const std::string& command) {
  const size_t f = command.find(" -f");
  if (f == std::string::npos) return "";
  std::string path = command.substr(f + 3);
  const size_t next = path.find(" -");
  if (next != std::string::npos) path.resize(next);
  // Drive and folder of the file: everything up to its last separator.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = (unsigned char)path[i];
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') cut = i;
  }
  if (cut == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : "";
  return path.substr(0, cut);  // one trailing backslash removed
}

std::string InstalledDestination(const UpdateInfo& info) {
  for (int n = 1; n <= 15; ++n) {
    const std::string& product = info.Line(n);
    if (product.empty()) break;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, UninstallKey(product).c_str(), 0, KEY_READ, &key) != 0) continue;
    char value[257] = {};
    DWORD size = 256, type = 0;
    const LONG r = RegQueryValueEx(key, "UninstallString", nullptr, &type, (BYTE*)value, &size);
    RegCloseKey(key);
    if (r != 0 || type != REG_SZ) return "";
    return FolderOfUninstallString(value);
  }
  return "";
}

std::vector<std::string> DriveEntries() {
  std::vector<std::string> out;
  const DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) out.push_back(std::string("[-") + (char)('a' + i) + "-]");
  return out;
}

std::vector<std::string> FolderEntries(const std::string& folder, size_t max) {
  std::vector<std::string> out;
  if (max == 0) return out;
  out.push_back("..");
  std::string f = folder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  for (const plat::FileInfo& e : plat::ListFiles(f + "*")) {
    if (out.size() >= max) break;
    if (e.isDir) out.push_back("[" + e.name + "]");
  }
  return out;
}

std::string SourceFolderOf(const std::string& programFolder) {
  std::string f = programFolder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  if (f.size() == 3 && f[1] == ':') return f.substr(0, 2);
  return f;
}
