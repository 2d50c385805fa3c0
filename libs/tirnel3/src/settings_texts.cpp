// Texts, folders, the CAD link and the names of trades and categories in pirsel1.ini.
#include <string>

#include "plat/cp932.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Reads and writes free texts: folders, program paths, the era name and the names of trades and
// price categories. Single texts go through a buffer with a fixed size that the caller must
// provide in full, since the functions are not told its length. The category names are handled in
// groups by two templates that walk a key table, where each key doubles as the default name. The
// document path is the one text that is reshaped on reading, to its folder part.
const char kSystem[] = "SYSTEM";

// Null marks a type without a key. GetVeskoIni turns that into an empty text and SetVeskoIni into
// no write at all.
const char* VeskoKey(int type) {
  switch (type) {
    case 1: return "VESKO";
    case 2: return "VESKO2";
    case 3: return "VESKO3";
    default: return nullptr;
  }
}

// The folder part of a path as the runtime's _splitpath gives it: after an optional
// drive letter, up to and including the last separator ("" when there is none).
std::string FolderOfPath(const std::string& path) {
  // For "C:\Tools\app.exe" the scan starts at 2, the last separator is at 8, and the result is
  // "\Tools\", without drive or file name.
  size_t start = 0;
  // The drive letter must be a plain ASCII byte.
  if (path.size() >= 2 && path[1] == ':' && (unsigned char)path[0] < 0x80) start = 2;
  size_t lastSep = std::string::npos;
  for (size_t i = start; i < path.size(); ++i) {
    // Going byte by byte without this test would cut a folder name in the middle of a double-byte
    // character.
    if (plat::SjisIsLeadAt(path.c_str(), i)) {
      ++i;  // the trail byte may be 0x5C; it is no separator
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') lastSep = i;
  }
  if (lastSep == std::string::npos) return std::string();
  // lastSep counts from the start of the path, so the drive prefix is taken off the length; the +
  // 1 keeps the separator.
  return path.substr(start, lastSep + 1 - start);
}

// N comes from the key table, not from the caller's array, which must hold at least N elements.
template <size_t N>
void GetNames(const char* const (&keys)[N], CString* names) {
  if (!names) return;
  const std::string file = SuiteFile();
  // The key is its own default, so a category never renamed shows its key as its name.
  for (size_t i = 0; i < N; ++i) names[i] = ReadText(file, kSystem, keys[i], keys[i], 100);
}

template <size_t N, typename Text>
int SetNames(const char* const (&keys)[N], const Text* names) {
  if (!names) return 0;
  const std::string file = SuiteFile();
  int result = 0;
  // The cast lets one body serve both CString and plain pointers. A null pointer among the names
  // is stored as empty text.
  for (size_t i = 0; i < N; ++i) result = WriteText(file, kSystem, keys[i], (const char*)names[i]);
  return result;
}

// These literals are keys in the file as well as visible names. Changing one would lose the names
// users have stored under it.
const char* const kZairyou[4] = {"電気", "水道", "設備", "建築"};
const char* const kBukake[4] = {"歩掛1-1", "歩掛1-2", "歩掛1-3", "歩掛1-4"};
const char* const kGenka[3] = {"原価1", "原価2", "原価3"};
const char* const kTanka[3] = {"単価1", "単価2", "定価"};
const char* const kWarikake[3] = {"割掛1", "割掛2", "割掛3"};
}  // namespace

char* GetVeskoIni(char* buf, int type) {
  if (!buf) return buf;
  const char* key = VeskoKey(type);
  if (!key) {
    buf[0] = '\0';
    return buf;
  }
  return CopyOut(buf, ReadText(SuiteFile(), kSystem, key, "", 100), 100);
}

void SetVeskoIni(const char* text, int type) {
  const char* key = VeskoKey(type);
  if (key) WriteText(SuiteFile(), kSystem, key, text);
}

int GetGengouIni(char* buf) {
  std::string v = ReadText(SuiteFile(), kSystem, "GENGOU", "元号", 100);
  if (buf) CopyOut(buf, v, 100);
  // The length in bytes of the text read, at most 99, given even when buf is null.
  return (int)v.size();
}
int SetGengouIni(const char* text) { return WriteText(SuiteFile(), kSystem, "GENGOU", text); }

char* GetCDROMIni(char* buf) {
  return CopyOut(buf, ReadText(SuiteFile(), "DIR", "CD-ROM", "", 100), 100);
}
int SetCDROMIni(const char* text) { return WriteText(SuiteFile(), "DIR", "CD-ROM", text); }

char* GetFDIni(char* buf) { return CopyOut(buf, ReadText(SuiteFile(), "DIR", "FD", "A:", 100), 100); }
int SetFDIni(const char* text) { return WriteText(SuiteFile(), "DIR", "FD", text); }

char* GetDocpathIni(char* buf, int kind) {
  std::string path = ReadText(SuiteFile(), kSystem, "DOCPATH", "", 60);
  std::string folder;
  // kind matters just here, to choose between two default folders when no path is stored.
  if (path.empty())
    folder = kind == 1 ? "\\Program Files\\Accessories\\" : "\\Program Files\\Windows NT\\Accessories\\";
  else
    folder = FolderOfPath(path);
  return CopyOut(buf, folder, 60);
}
// Takes the full path, while GetDocpathIni gives back the folder alone. Passing the getter's
// result in here would drop the drive and the file name.
int SetDocpathIni(const char* path) { return WriteText(SuiteFile(), kSystem, "DOCPATH", path); }

char* GetExcelIni(char* buf) {
  return CopyOut(buf, ReadText(SuiteFile(), "???", "EXCEL", "\\MSOffice\\Excel\\EXCEL.EXE", 64), 64);
}

// The bound in names[4] is not enforced by the language, as the parameter is a plain pointer; the
// caller must supply four elements.
void GetZairyouCategoryIni(CString names[4]) { GetNames(kZairyou, names); }
int SetZairyouCategoryIni(const CString names[4]) { return SetNames(kZairyou, names); }
int SetZairyouCategoryIni(const char* const names[4]) { return SetNames(kZairyou, names); }
void GetBukakeCategoryIni(CString names[4]) { GetNames(kBukake, names); }
int SetBukakeCategoryIni(const CString names[4]) { return SetNames(kBukake, names); }
int SetBukakeCategoryIni(const char* const names[4]) { return SetNames(kBukake, names); }
void GetGenkaCategoryIni(CString names[3]) { GetNames(kGenka, names); }
int SetGenkaCategoryIni(const CString names[3]) { return SetNames(kGenka, names); }
int SetGenkaCategoryIni(const char* const names[3]) { return SetNames(kGenka, names); }
void GetTankaCategoryIni(CString names[3]) { GetNames(kTanka, names); }
int SetTankaCategoryIni(const CString names[3]) { return SetNames(kTanka, names); }
int SetTankaCategoryIni(const char* const names[3]) { return SetNames(kTanka, names); }
void GetWarikakeCategoryIni(CString names[3]) { GetNames(kWarikake, names); }
int SetWarikakeCategoryIni(const CString names[3]) { return SetNames(kWarikake, names); }
int SetWarikakeCategoryIni(const char* const names[3]) { return SetNames(kWarikake, names); }
