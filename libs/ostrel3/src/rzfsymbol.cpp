// Row symbols (bitmaps and small drawings of the symbol library) and the symbol library's
// groups and folders.
#include "ostrel3/rzfsymbol.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ostrel3/rzfdraw.h"
#include "ostrel3/rzffile.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/crt.h"
#include "plat/profile.h"
#include "tirnel3/fontbmp.h"

namespace {

// The folder is joined as it is, so it must end in a backslash; null leaves a path relative to the
// current folder.
std::string SymbolLibraryFile(const char* systemFolder) {
  return std::string(systemFolder ? systemFolder : "") + "DENKID\\symbl.ini";
}

// The size counts the closing zero, so with 100 a longer value is cut to 99 bytes. A missing key
// gives an empty text.
std::string ProfileText(const char* section, const char* key, const std::string& file, DWORD size) {
  std::vector<char> buf(size, 0);
  GetPrivateProfileString(section, key, "", buf.data(), size, file.c_str());
  return buf.data();
}

// The first letter picks the kind and is dropped: "B12" gives "12.bmp", "C2000" gives "2000.otcf".
// Other letters, null and codes of two characters or fewer give an empty name.
std::string SymbolFileName(const char* code) {
  if (!code || std::strlen(code) <= 2) return "";
  if (code[0] == 'B') return std::string(code + 1) + ".bmp";
  if (code[0] == 'C') return std::string(code + 1) + ".otcf";
  return "";
}

struct GroupEntry {
  int code;
  std::string folder;
};

// Built at the first lookup and kept for the life of the process.
std::vector<GroupEntry>& GroupTable() {
  static std::vector<GroupEntry> table;
  return table;
}

// The order of entries matters, since the lookup takes the first match: a library group with code
// 2000 wins over the fixed rack entry, and the fallback has to stay last because
// GetVeskoRzfSymPath reaches it with back().
void BuildGroupTable(const char* systemFolder) {
  std::vector<GroupEntry>& table = GroupTable();
  char keys[20][50] = {};
  const int n = GetVeskoRzfGroupKey(systemFolder, keys);
  const std::string file = SymbolLibraryFile(systemFolder);
  for (int i = 0; i < n; ++i) {
    const std::string dir = ProfileText(keys[i], "DIR", file, 100);
    table.push_back({GetVeskoRzfGroupCode(systemFolder, keys[i]),
                     std::string(systemFolder ? systemFolder : "") + "DENKID\\" + dir});
  }
  table.push_back({2000, std::string(systemFolder ? systemFolder : "") + "DENKID\\rack\\"});
  table.push_back({-1, ""});  // the fallback: relative to the current folder
}

}  // namespace

// No size is passed, so the buffer must have room for the code without its letter, the extension
// and the closing zero.
char* GetFullSymFileName(const char* code, char* buf) {
  const std::string name = SymbolFileName(code);
  std::memcpy(buf, name.c_str(), name.size() + 1);
  return buf;
}

// The side comes from the height and is centred in it: height 20 at 80 percent gives 16, starting
// 2 below the top.
int DrawBitmapSymbol(HDC dc, const char* path, RECT* rect, int widthPercent, int advance, DWORD rop) {
  if (!rect) return 0;
  const int a = (rect->bottom - rect->top) * widthPercent / 100;
  RECT square;
  square.left = rect->left;
  square.top = rect->top + (rect->bottom - rect->top - a) / 2;
  square.right = square.left + a - 1;
  square.bottom = square.top + a;
  int drawn = 0;
  if (dc && path) {
    // A RECT has the layout of two POINTs, so both corners are converted in one call. Only the
    // copy changes; the caller's rectangle stays in device units, as does the step added to it
    // below.
    DPtoLP(dc, reinterpret_cast<POINT*>(&square), 2);
    drawn = DrawBitmapFile(dc, &square, path, rop);
  }
  // With advance 1 the place is used up even when nothing was drawn, which keeps later symbols of
  // a row aligned.
  if (advance == 1 || drawn) rect->left += a;
  return drawn;
}

int DrawSymbol(HDC dc, const char* systemFolder, const char* bitmapFolder, const char* code, RECT* rect,
               int widthPercent, int advance, int colorMode, DWORD rop, int cache) {
  if (!rect) return 0;
  const std::string name = SymbolFileName(code);
  if (IsFileRZF(name.c_str())) {
    const int g = (rect->bottom - rect->top) * widthPercent / 100;
    // A copy is narrowed, so the caller's right edge stays and only its left edge moves on.
    RECT box = *rect;
    box.right = box.left + g;
    const std::string path = std::string(GetVeskoRzfSymPath(systemFolder, name.c_str())) + name;
    const int drawn = DrawRzfFile(dc, &box, path.c_str(), colorMode, 2, cache);
    if (advance == 1 || drawn == 1) rect->left += g;
    return drawn;
  }
  const std::string path = std::string(bitmapFolder ? bitmapFolder : "") + name;
  return DrawBitmapSymbol(dc, path.c_str(), rect, widthPercent, advance, rop);
}

// Needs 20 rows in keys. The result is the last filled position, not a count: with only SC1 and
// SC3 set it is 3, and the second row is empty.
int GetVeskoRzfGroupKey(const char* systemFolder, char keys[][50]) {
  const std::string file = SymbolLibraryFile(systemFolder);
  int last = 0;
  for (int i = 1; i <= 20; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "SC%d", i);
    GetPrivateProfileString("SYSTEM", key, "", keys[i - 1], 50, file.c_str());
    if (keys[i - 1][0]) last = i;
  }
  return last;
}

char* GetVeskoRzfGroupName(const char* systemFolder, const char* group, char* buf) {
  GetPrivateProfileString(group, "NAME", "", buf, 100, SymbolLibraryFile(systemFolder).c_str());
  return buf;
}

char* GetVeskoRzfGroupDir(const char* systemFolder, const char* group, char* buf) {
  const std::string dir = ProfileText(group, "DIR", SymbolLibraryFile(systemFolder), 100);
  const std::string folder = std::string(systemFolder ? systemFolder : "") + "DENKID\\" + dir;
  std::memcpy(buf, folder.c_str(), folder.size() + 1);
  return buf;
}

int GetVeskoRzfGroupCode(const char* systemFolder, const char* group) {
  const std::string v = ProfileText(group, "DEFCODE", SymbolLibraryFile(systemFolder), 100);
  return crt_atoi(v.c_str());
}

// The first four characters of the file name are the group code, so "2000-1.otcf" looks for 2000.
// The pointer belongs to the table, which does not change once built; callers must not free it.
const char* GetVeskoRzfSymPath(const char* systemFolder, const char* symbolFile) {
  std::vector<GroupEntry>& table = GroupTable();
  // Only the first call's system folder counts; later calls use the table as built.
  if (table.empty()) BuildGroupTable(systemFolder);
  const std::string head = std::string(symbolFile ? symbolFile : "").substr(0, 4);
  const int code = crt_atoi(head.c_str());
  for (const GroupEntry& e : table)
    if (e.code == code) return e.folder.c_str();
  return table.back().folder.c_str();
}
