#include "screendraw.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "plat/afxgdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "brandel3/brandel3.h"
#include "ostrel3/rzffile.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/startup.h"
#include "varo5state.h"

std::string Varo5BitmapPath(const char* file) {
  const std::string own = Varo5Program().startFolder + Varo5Program().bmpFolder + file;
  if (!Varo5Program().startFolder.empty() && plat::FileExists(own)) return own;
  return std::string(GetBmpDrv().c_str()) + file;
}

namespace {
// The screen's pictures are read once: each paint draws from the block in memory.
struct CachedDib {
  HGLOBAL dib = nullptr;
  int bitsOffset = 0;
};
CachedDib LoadDib(const std::string& path) {
  CachedDib c;
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes) || bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return c;
  uint32_t offBits = 0;
  std::memcpy(&offBits, bytes.data() + 10, 4);
  if (offBits < 14 || offBits > bytes.size()) return c;
  c.dib = GlobalAlloc(GMEM_MOVEABLE, bytes.size() - 14);
  if (!c.dib) return c;
  std::memcpy(GlobalLock(c.dib), bytes.data() + 14, bytes.size() - 14);
  GlobalUnlock(c.dib);
  c.bitsOffset = (int)offBits - 14;
  return c;
}
}  // namespace

int DrawVaro5Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop) {
  static std::map<std::string, CachedDib> cache;
  const std::string path = Varo5BitmapPath(file);
  auto it = cache.find(path);
  if (it == cache.end()) it = cache.emplace(path, LoadDib(path)).first;
  if (!it->second.dib) return DrawBitmapFile(dc, &box, path.c_str(), rop);
  const int save = SaveDC(dc);
  OffsetViewportOrgEx(dc, box.left, box.top, nullptr);
  const RECT size{0, 0, box.right - box.left, box.bottom - box.top};
  const int r = DrawBitmapFile3(dc, &size, it->second.dib, it->second.bitsOffset, rop);
  RestoreDC(dc, save);
  return r;
}

void DrawVaro5Text(HDC dc, const char* text, RECT box, int height, int width, int weight, int align, int kind,
                   COLORREF colour) {
  LOGFONT lf;
  MakeLogFont(&lf, "ＭＳ ゴシック", height, width, weight, 0, 0, 0);
  DrawText2(CDC::FromHandle(dc), text, &box, align, 100, kind, colour, &lf, 0, 0);
}

EntryFileMarks FileMarksOf(const std::string& base) {
  static std::map<std::string, EntryFileMarks> marks;
  static unsigned generation = 0;
  if (generation != Varo5().filesGeneration) {
    marks.clear();
    generation = Varo5().filesGeneration;
  }
  auto it = marks.find(base);
  if (it != marks.end()) return it->second;
  EntryFileMarks m;
  m.drawings = RzfGetFileCnt(base.c_str(), Varo5Program().veskoVer);
  m.wvz = DocGetFileCnt(base.c_str(), ".WVZ");
  m.doc = DocGetFileCnt(base.c_str(), ".DOC");
  marks.emplace(base, m);
  return m;
}
