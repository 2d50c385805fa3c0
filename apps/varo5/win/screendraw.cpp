/*
 * Draws pictures and texts for the windows and counts the files of an entry. Pictures are cached
 * by their full path and file counts by base name, so repeated paints need not read the disk
 * again. The counts are dropped when Varo5().filesGeneration changes; the pictures stay for the
 * life of the program.
 */
#include "screendraw.h"

#include "bmpblock.h"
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
  // An empty start folder would leave a path relative to the working directory, so it is not used.
  if (!Varo5Program().startFolder.empty() && plat::FileExists(own)) return own;
  return std::string(GetBmpDrv().c_str()) + file;
}

namespace {
// The screen's pictures are read once: each paint draws from the block in memory.
BmpBlock LoadDib(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return BmpBlock{};
  return BmpBlockFromBytes(bytes);
}
}  // namespace

int DrawVaro5Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop) {
  static std::map<std::string, BmpBlock> cache;
  const std::string path = Varo5BitmapPath(file);
  auto it = cache.find(path);
  // A failed load is cached as an empty block too; such a picture goes through DrawBitmapFile on
  // each paint.
  if (it == cache.end()) it = cache.emplace(path, LoadDib(path)).first;
  if (!it->second.dib) return DrawBitmapFile(dc, &box, path.c_str(), rop);
  const int save = SaveDC(dc);
  // Moving the origin to the box lets the picture be drawn from 0, 0; RestoreDC undoes the move
  // for the caller.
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
  // One change of the generation drops the counts of all bases, since it does not tell which files
  // changed.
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
