// Remembered dialog positions and the CAD installation's data folders.
#include <cstring>
#include <string>

#include "binding.h"
#include "exportlist.h"
#include "halvoapi/ui.h"
#include "plat/paths.h"
#include "plat/window.h"

namespace {
// Keeps eight dialog positions in memory for the life of the process and turns folder type numbers
// into paths. Positions are stored either from given coordinates or from a window's placement, and
// are read back by index. Both path functions rely on Build: one writes a complete path, the other
// appends to the text already in the caller's buffer.
struct Pos {
  int32_t x = -1, y = -1;
};
// A slot not yet stored reads as -1, -1, while an index outside 0 to 7 reads as 0, 0.
Pos g_pos[8];
bool InRange(int32_t i) { return i >= 0 && i < 8; }

// The position in this table is the type number callers pass, so the order must stay: type 9 is
// KENTIKUD\HATCH.
const char* const kSubFolders[] = {
    "",      "CFG",     "SETTEI\\OptionMenu", "HANYOUC", "KENTIKUC", "DENKIC",  "KIKAIC",
    "SETTEI", "KENTIKUD", "KENTIKUD\\HATCH", "DENKID",  "KIKAID",   "PRINT",   "TEMP"};
// With the terminator this makes 260 bytes, the size of a Windows path buffer, which out must
// offer.
constexpr size_t kMaxPath = 259;

// "C:\A\B\" of "C:\A\B\file": drive and folder, with the closing backslash.
std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// The parent of the running program's folder, with a closing backslash ("" when there is
// none to take).
bool ProgramBase(std::string* base) {
  char exe[1024] = {};
  GetModuleFileName(nullptr, exe, sizeof exe);
  std::string folder = FolderOf(exe);
  // Without its closing backslash the folder counts as a file name, so the next FolderOf goes one
  // level up: C:\Cad\Bin\x.exe gives C:\Cad\Bin, then C:\Cad\.
  if (!folder.empty()) folder.pop_back();
  std::string parent = FolderOf(folder);
  if (parent.empty() || parent.back() != '\\') parent += '\\';
  // A lone backslash means that no parent was found.
  if (parent.size() == 1) return false;
  *base = parent;
  return true;
}

// The path of a type under base; false for an unknown type.
bool Build(int32_t type, const std::string& base, const char* file, std::string* out) {
  if (type < 0 || type >= (int32_t)(sizeof kSubFolders / sizeof kSubFolders[0])) return false;
  *out = base + kSubFolders[type];
  // Base C:\Cad\, type 1 and a.ini give C:\Cad\CFG\a.ini; without a file the path ends at the
  // folder name.
  if (file && *file) *out += std::string("\\") + file;
  return true;
}
}  // namespace

void Volib_GetDlgPos(int32_t index, int32_t* x, int32_t* y) {
  const Pos p = InRange(index) ? g_pos[index] : Pos{0, 0};
  if (x) *x = p.x;
  if (y) *y = p.y;
}

int32_t Volib_SetDlgPos(int32_t index, int32_t x, int32_t y) {
  if (InRange(index)) g_pos[index] = Pos{x, y};
  return index;
}

int32_t Volib_SaveWindowPlacement(int32_t index, HWND window) {
  if (!InRange(index)) return index;
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the length set beforehand. The normal position is the restored one,
  // so a minimised or maximised window does not store its temporary place.
  wp.length = sizeof wp;
  if (GetWindowPlacement(window, &wp)) g_pos[index] = Pos{wp.rcNormalPosition.left, wp.rcNormalPosition.top};
  return index;
}

int32_t Volib_GetDataPath(int32_t type, char* out, const char* file, int32_t fromProgram) {
  if (!out) return -1;
  std::string base;
  if (fromProgram && !ProgramBase(&base)) return -1;
  std::string path;
  if (!Build(type, base, file, &path)) {
    out[0] = 0;
    return -1;
  }
  if (path.size() > kMaxPath) return -1;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 0;
}

int32_t Volib_GetDataPathStrcat(int32_t type, char* out, const char* file) {
  if (!out) return -1;
  std::string path;
  if (!Build(type, std::string(), file, &path)) return -1;
  const size_t have = std::strlen(out);
  // The limit covers old and new text together: with 200 bytes in out, 59 more fit. A refusal
  // leaves out unchanged.
  if (have + path.size() > kMaxPath) return -1;
  std::memcpy(out + have, path.c_str(), path.size() + 1);
  return 0;
}

HALVO_PLACES_EXPORTS(HALVO_SECOND)
