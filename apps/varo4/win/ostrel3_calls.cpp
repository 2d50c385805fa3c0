// Stand-ins for the drawing-file library's header, header-text and preview calls, reading
// through the drawing database (Qorvex) until that library exports them.
#include "ostrel3_calls.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/gdi.h"
#include "plat/bitmap.h"
#include "plat/profile.h"

namespace {
// Reads, previews and rewrites drawing files through the Qorvex database, and looks up symbol
// folders in an ini file. The extension, compared without regard to case, picks the RZU or the RZX
// reader; a path with no dot goes to RZX. DrawRzfFile shifts the viewport and leaves the painting
// to RzfFilePreview, which loads the header and preview with QorvLoadInfoOfZELVO.
// GetVeskoRzfSymPath first collects the group sections, then compares their codes and asks
// GetVeskoRzfGroupDir for the folder.
bool IsRzu(const char* path) {
  const char* dot = path ? strrchr(path, '.') : nullptr;
  return dot && strcasecmp(dot, ".otcf") == 0;
}

// Owns a database handle for the length of one call, so the early returns of its users release it
// too.
struct Loaded {
  QorvDbHandle h{};
  ~Loaded() { QorvDeleteDB(&h); }
};

// Clears the whole field before copying at most size - 1 bytes, so no old text stays behind and
// the last byte remains zero. A null text empties the field.
void PutText(char* field, size_t size, const char* text) {
  memset(field, 0, size);
  if (text) strncpy(field, text, size - 1);
}
}  // namespace

int QorvLoadInfoOfZELVO(const char* path, QorvDbHandle* handle, int* status) {
  if (!path || !handle) return 0;
  if (!handle->header && !QorvCreateDB(handle)) return 0;   // a zeroed handle gets its store first
  int32_t st = status ? *status : 0;
  const int r = IsRzu(path) ? QorvLoadInfoOfRZU(path, handle, &st) : QorvLoadInfoOfRZX(path, handle, &st);
  if (status) *status = st;
  return r == 1 ? 1 : 0;
}

int MyFQorvSetDBInfo(const char* path, const char* text1, const char* text2, const char* text3) {
  auto d = std::make_unique<Loaded>();
  if (!QorvCreateDB(&d->h)) return 0;
  int32_t st = 0;
  const int read = IsRzu(path) ? QorvLoadFileOfRZU(path, &d->h, &st) : QorvLoadFileOfRZX(path, &d->h, &st);
  if (read != 1) return 0;   // never an empty drawing over the file
  auto info = std::make_unique<QorvDbInfo>();
  if (!QorvGetDBInfo(info.get(), &d->h)) return 0;
  PutText(info->text1[3], sizeof info->text1[3], text1);
  PutText(info->text8[4], sizeof info->text8[4], text2);
  PutText(info->text8[6], sizeof info->text8[6], text3);
  QorvSetDBInfo(info.get(), &d->h);
  st = 0;
  const int saved = IsRzu(path) ? QorvSaveFileOfRZU(path, &d->h, &st) : QorvSaveFileOfRZX(path, &d->h, &st);
  return saved == 1 ? 1 : 0;   // a failed write is told as one
}

int RzfFilePreview(HWND, HDC dc, const int size[4], const char* path) {
  if (!dc || !size || !path || !*path) return 0;
  auto d = std::make_unique<Loaded>();
  int st = 0;
  if (QorvLoadInfoOfZELVO(path, &d->h, &st) != 1 || !d->h.preview) return 0;
  auto bitmap = (HBITMAP)QorvRefAddress(d->h.preview, &d->h);
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return 0;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, size[3], size[2], mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  // The bitmap leaves the memory DC before DeleteDC, and both steps come before d releases the
  // database the bitmap was fetched from.
  SelectObject(mem, old);
  DeleteDC(mem);
  return 1;
}

int DrawRzfFile(HDC dc, const int rect[4], const char* path, int, int, int) {
  if (!rect || !path || !*path) return 0;
  // Height comes before width here: rect {10, 20, 110, 70} gives size[2] = 50 and size[3] = 100.
  const int size[4] = {0, 0, rect[3] - rect[1], rect[2] - rect[0]};
  POINT old{};
  SetViewportOrgEx(dc, rect[0], rect[1], &old);
  const int drawn = RzfFilePreview(nullptr, dc, size, path);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
  return drawn;
}

namespace {
std::string SymbolIni(const char* systemFolder) { return std::string(systemFolder ? systemFolder : "") + "DENKID\\symbl.ini"; }
}  // namespace

int GetVeskoRzfGroupKey(const char* systemFolder, char keys[][50]) {
  const std::string ini = SymbolIni(systemFolder);
  int n = 0;
  for (int i = 0; i < 20; ++i) {
    char key[8];
    snprintf(key, sizeof key, "SC%d", i + 1);
    GetPrivateProfileString("SYSTEM", key, "", keys[i], 50, ini.c_str());
    // Keeps the highest slot set, not a count: SC1 and SC3 alone give 3 with keys[1] empty, which
    // is why GetVeskoRzfSymPath skips empty slots.
    if (keys[i][0]) n = i + 1;
  }
  return n;
}

char* GetVeskoRzfGroupDir(const char* systemFolder, const char* section, char* buf) {
  char dir[100] = {};
  GetPrivateProfileString(section, "DIR", "", dir, sizeof dir, SymbolIni(systemFolder).c_str());
  strcpy(buf, (std::string(systemFolder ? systemFolder : "") + "DENKID\\" + dir).c_str());
  return buf;
}

const char* GetVeskoRzfSymPath(const char* systemFolder, const char* name) {
  // The returned pointer holds its text until the next call, which clears this string.
  static std::string found;
  found.clear();
  char keys[20][50] = {};
  const int n = GetVeskoRzfGroupKey(systemFolder, keys);
  // The group code is the number in the first four characters: a name starting with "0123" gives
  // 123.
  const int code = name ? atoi(std::string(name).substr(0, 4).c_str()) : 0;
  const std::string ini = SymbolIni(systemFolder);
  for (int i = 0; i < n; ++i) {
    if (!keys[i][0] || (int)GetPrivateProfileInt(keys[i], "DEFCODE", 0, ini.c_str()) != code) continue;
    char dir[400];
    found = GetVeskoRzfGroupDir(systemFolder, keys[i], dir);
    break;
  }
  return found.c_str();
}
