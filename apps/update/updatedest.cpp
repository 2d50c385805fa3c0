/*
 * Finds the installed folder and supplies what the destination dialog lists. InstalledDestination
 * builds a registry key with UninstallKey, reads its UninstallString and lets
 * FolderOfUninstallString cut the folder out. DriveEntries and BrowseStartDrive both rest on
 * SuiteDrives, so the drives listed and the drive opened first agree.
 */
#include "updatedest.h"

#include <cctype>

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/registry.h"
#include "plat/cp932.h"

std::string UninstallKey(const std::string& product) {
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
}

std::string FolderOfUninstallString(const std::string& command) {
  const size_t f = command.find(" -f");
  if (f == std::string::npos) return "";
  std::string path = command.substr(f + 3);
  // The option's value runs to the next " -": "uninst.exe -fC:\APP\A.ISU -x" leaves
  // "C:\APP\A.ISU", and the result is "C:\APP".
  const size_t next = path.find(" -");
  if (next != std::string::npos) path.resize(next);
  // Drive and folder of the file: everything up to its last separator.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = (unsigned char)path[i];
    // The second byte of a double-byte character can be 0x5C, the code of '\', so both bytes are
    // passed over.
    if (IsDBCSLeadByte(c) && i + 1 < path.size()) {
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
    // Only a key that does not open leads on to the next name; the first that opens decides the
    // result, even when that is "".
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, UninstallKey(product).c_str(), 0, KEY_READ, &key) != 0) continue;
    char value[257] = {};
    // One byte less than the zeroed buffer, so the text stays terminated; a longer value fails the
    // query and gives "".
    DWORD size = 256, type = 0;
    const LONG r = RegQueryValueEx(key, "UninstallString", nullptr, &type, (BYTE*)value, &size);
    RegCloseKey(key);
    if (r != 0 || type != REG_SZ) return "";
    return FolderOfUninstallString(value);
  }
  return "";
}

std::vector<char> SuiteDrives() {
  std::vector<char> out;
  for (char c : plat::MappedDrives())
    if (plat::DriveFolder(c) != "/") out.push_back(c);
  return out;
}

std::vector<std::string> DriveEntries() {
  std::vector<std::string> out;
  for (char c : SuiteDrives()) out.push_back(std::string("[-") + (char)(c - 'A' + 'a') + "-]");
  return out;
}

int BrowseStartDrive(int currentDrive, const std::string& destination) {
  const std::vector<char> drives = SuiteDrives();
  auto suite = [&](char letter) {
    for (char c : drives)
      if (c == letter) return true;
    return false;
  };
  // 1 to 26 stand for 'A' to 'Z'; the range test comes before the letter is computed.
  if (currentDrive >= 1 && currentDrive <= 26 && suite((char)('A' + currentDrive - 1))) return currentDrive;
  if (destination.size() >= 2 && destination[1] == ':') {
    const char letter = (char)std::toupper((unsigned char)destination[0]);
    if (letter >= 'A' && letter <= 'Z' && suite(letter)) return letter - 'A' + 1;
  }
  if (suite('C')) return 3;
  return drives.empty() ? 0 : drives.front() - 'A' + 1;
}

std::vector<std::string> FolderEntries(const std::string& folder, size_t max) {
  std::vector<std::string> out;
  if (max == 0) return out;
  out.push_back("..");
  std::string f = folder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  for (const plat::FileInfo& e : plat::ListFiles(f + "*")) {
    // The ".." counts towards max but plain files do not: max 3 gives at most two folders.
    if (out.size() >= max) break;
    if (e.isDir) out.push_back("[" + e.name + "]");
  }
  return out;
}

std::string SourceFolderOf(const std::string& programFolder) {
  std::string f = programFolder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  // "C:" became "C:\" above and is cut back here; "C:\UPD" leaves as "C:\UPD\".
  if (f.size() == 3 && f[1] == ':') return f.substr(0, 2);
  return f;
}
