// Preview pictures of drawing files: a bitmap stored as a 16-colour device-independent
// bitmap inside a chunk, read back into a bitmap, and the drawing rendered small.
#include <cmath>
#include <cstring>
#include <vector>

#include "files/files.h"
#include "halvoapidb/qorvdraw.h"
#include "model/library.h"
#include "plat/gdi.h"
#include "plat/gmem.h"
#include "raster/raster.h"
#include "model/boundary.h"

namespace qorv {

namespace {
// Moves preview pictures between bitmaps and the file, and draws one when the drawing has none.
// WritePreviewChunk is the saving path: it takes the picture kept in h->preview or one from
// RenderPreview, and WritePreview stores it as a 16-colour bitmap. LoadPreview reads such a block
// back and checks its sizes against the chunk before it allocates. Bitmaps returned by LoadPreview
// and RenderPreview belong to the caller. Device contexts live within one function, and a bitmap
// is taken out of its context before that is deleted.
constexpr uint64_t kMaxPreviewImage = 64ull << 20;
constexpr int kPreviewW = 176, kPreviewH = 126;
}  // namespace

bool WritePreview(void* bitmapV, plat::RiffFile* f, bool withFileHeader) {
  HBITMAP bitmap = (HBITMAP)bitmapV;
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = mem ? SelectObject(mem, bitmap) : nullptr;
  bool ok = false;
  // Memory that runs short on the way ends the write as a failure: the DCs still go.
  if (mem && old) try {
    // A header of 40 bytes plus 16 colour entries of 4 bytes, 104 in all; the write below takes no
    // more than that from it.
    std::vector<uint8_t> info(40 + 16 * 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    BITMAPINFOHEADER& hd = bi->bmiHeader;
    hd.biSize = 40;
    hd.biWidth = bm.bmWidth;
    hd.biHeight = bm.bmHeight;
    hd.biPlanes = 1;
    hd.biBitCount = 4;
    hd.biCompression = BI_RGB;
    // Rows of 4-bit pixels are padded to four bytes: 176 pixels take 183 / 8 * 4 = 88 bytes, 177
    // take 92.
    hd.biSizeImage = (DWORD)(((bm.bmWidth + 7) / 8) * 4 * bm.bmHeight);
    hd.biClrUsed = 16;
    std::vector<uint8_t> bits(hd.biSizeImage, 0);
    SelectObject(mem, old);  // the bits are asked for while the bitmap is not selected
    old = nullptr;
    if (GetDIBits(mem, bitmap, 0, (UINT)bm.bmHeight, bits.data(), bi, DIB_RGB_COLORS)) {
      // GetDIBits also fills in the header and the colour table, so the size is set again to the
      // number of bytes written below.
      hd.biSizeImage = (DWORD)bits.size();
      uint32_t colours = hd.biBitCount == 1 ? 2 : hd.biBitCount == 4 ? 16 : hd.biBitCount == 8 ? 256 : 0;
      hd.biClrUsed = colours;
      ok = true;
      if (withFileHeader) {
        uint8_t fh[14] = {'B', 'M'};
        // With 16 colours the bits start at 14 + 40 + 64 = 118; a 176 by 126 picture of 11088
        // bytes makes a file size of 11206.
        uint32_t offBits = 14 + 40 + 4 * colours;
        Wr32(fh + 2, offBits + hd.biSizeImage);
        Wr32(fh + 10, offBits);
        ok = WriteFileBytes(14, fh, f);
      }
      ok = ok && WriteFileBytes(40 + 4 * (colours > 16 ? 16 : colours), info.data(), f) &&
           WriteFileBytes(bits.size(), bits.data(), f);
    }
  } catch (...) {
    ok = false;
  }
  if (old) SelectObject(mem, old);
  if (mem) DeleteDC(mem);
  if (screen) DeleteDC(screen);
  return ok;
}

void* LoadPreview(plat::RiffFile* f, void** paletteOut, bool force16) {
  if (paletteOut) *paletteOut = nullptr;
  uint64_t start = f->Tell();
  uint8_t fh[14];
  // The 14-byte file header is optional: without the mark those bytes belong to the bitmap header,
  // so reading goes back to start.
  if (f->Read(fh, 14) != 14 || fh[0] != 'B' || fh[1] != 'M') f->Seek(start);
  uint8_t hb[40];
  if (!ReadFileBytes(40, hb, f)) return nullptr;
  BITMAPINFOHEADER hd;
  std::memcpy(&hd, hb, 40);
  if (hd.biSize != 40 || hd.biWidth <= 0 || hd.biWidth > 32767 || hd.biHeight == 0 ||
      std::abs(hd.biHeight) > 32767 || hd.biPlanes != 1 || hd.biCompression != BI_RGB)
    return nullptr;
  if (hd.biBitCount != 1 && hd.biBitCount != 4 && hd.biBitCount != 8 && hd.biBitCount != 24) return nullptr;
  uint32_t counted = DibColourCount(&hd);
  if (counted > 256) return nullptr;
  // A table of more than 16 colours is read whole even when the count is forced, so that
  // the image is found behind it.
  uint32_t colours = force16 && counted <= 16 ? 16 : counted;
  if (hd.biBitCount == 24 && !force16) colours = counted;
  hd.biClrUsed = colours;
  const uint64_t rows = (uint64_t)std::abs(hd.biHeight);
  const uint64_t computed = (uint64_t)DibRowBytes(hd.biWidth, hd.biBitCount) * rows;
  uint64_t image = hd.biSizeImage ? hd.biSizeImage : computed;
  const uint64_t tableBytes = 4ull * colours;
  if (computed > kMaxPreviewImage || image > kMaxPreviewImage) return nullptr;
  if (tableBytes + image > f->Remaining()) return nullptr;  // larger than its chunk
  // The block holds the larger of the declared and the computed size, so CreateDIBitmap finds all
  // rows even if the header declares fewer bytes; GHND fills the block with zeros.
  const uint64_t blockBytes = 40 + tableBytes + (image > computed ? image : computed);
  HGLOBAL block = GlobalAlloc(GHND, (size_t)blockBytes);
  if (!block) return nullptr;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(p, &hd, 40);
  f->Read(p + 40, (size_t)tableBytes);
  f->Read(p + 40 + tableBytes, (size_t)image);  // a short image stays zero
  HPALETTE pal = nullptr;
  if (colours > 0) {
    std::vector<uint8_t> lp(4 + 4 * colours, 0);
    auto* l = reinterpret_cast<LOGPALETTE*>(lp.data());
    l->palVersion = 0x300;
    l->palNumEntries = (WORD)colours;
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* q = p + 40 + 4 * i;
      // File entries are blue, green, red; palette entries are red, green, blue.
      l->palPalEntry[i] = {q[2], q[1], q[0], 0};
    }
    pal = CreatePalette(l);
  } else if (hd.biBitCount == 24) {
    std::vector<uint8_t> lp(4 + 4 * 256, 0);
    auto* l = reinterpret_cast<LOGPALETTE*>(lp.data());
    l->palVersion = 0x300;
    l->palNumEntries = 256;
    // Eight steps of red, eight of green and four of blue: entry 10 is 64, 32, 0 and entry 255 is
    // 224, 224, 192.
    for (int i = 0; i < 256; ++i)
      l->palPalEntry[i] = {(BYTE)(32 * (i % 8)), (BYTE)(32 * ((i / 8) % 8)), (BYTE)(64 * (i / 64)), 0};
    pal = CreatePalette(l);
  }
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HPALETTE oldPal = nullptr;
  // The palette is selected while the bitmap is made so that colours are matched through it, and
  // the old one is put back before the context goes.
  if (pal && screen) {
    oldPal = SelectPalette(screen, pal, FALSE);
    RealizePalette(screen);
  }
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<BITMAPINFOHEADER*>(p), CBM_INIT, p + 40 + tableBytes,
                                  reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
  if (oldPal) SelectPalette(screen, oldPal, FALSE);
  if (screen) DeleteDC(screen);
  GlobalUnlock(block);
  GlobalFree(block);
  // A caller that passes paletteOut gets the palette and has to delete it; otherwise it ends here.
  if (paletteOut) *paletteOut = pal;
  else if (pal) DeleteObject(pal);
  return bitmap;
}

void* RenderPreview(QorvDbHandle* h) {
  QorvDbInfo* info = HeaderOf(h);
  if (!info) return nullptr;
  // This changes the drawing's own header, not a copy: entry 0 stays black after the preview is
  // made.
  info->colors[0].red = info->colors[0].green = info->colors[0].blue = 0;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kPreviewW, kPreviewH);
  if (!mem || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (mem) DeleteDC(mem);
    if (screen) DeleteDC(screen);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all{0, 0, kPreviewW, kPreviewH};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(mem, &all, black);
  DeleteObject(black);

  double pw = info->paperWidth > 0 ? info->paperWidth : 1.0;
  double ph = info->paperHeight > 0 ? info->paperHeight : 1.0;
  // The smaller of the two ratios fits the whole sheet: 297 by 420 gives 176 / 297 = 0.59, which
  // would need 249 rows, so 126 / 420 = 0.3 is used.
  double s = kPreviewW / pw;
  if (s * ph > kPreviewH) s = kPreviewH / ph;
  double scale = info->scale != 0 ? info->scale : 1.0;

  QorvRef dcRef = 0;
  bool drawn = true;
  try {
    auto p = std::make_unique<QorvDrawParam>();
    std::memset(p.get(), 0, sizeof *p);
    p->size = sizeof *p;
    p->deviceTerminatorSize = p->devicePointSize = p->widthMode = 1;
    p->paperFrameOn = p->paperFrameColour = p->originMarkOn = p->fillBackground = 1;
    p->dcMode = 2;
    dcRef = QorvRefRegister(mem, QORV_REF_CALLER, nullptr);
    p->dc = dcRef;
    p->deviceRect[0] = 0;
    p->deviceRect[1] = 0;
    p->deviceRect[2] = kPreviewW;
    p->deviceRect[3] = kPreviewH;
    p->originX = kPreviewW / 2;
    p->originY = kPreviewH / 2;
    p->scale = s;
    p->paperScale = info->scale;
    p->dotsPerMm = s / scale;
    // Half of 176 and of 126 pixels turned into paper units around a centred origin; at 0.3 pixels
    // per unit left is -293.3 and top is 210.
    const double left = -88.0 / s, top = 63.0 / s, right = 88.0 / s, bottom = -63.0 / s;
    p->windowCorners[0] = left;
    p->windowCorners[1] = top;
    p->windowCorners[2] = right;
    p->windowCorners[3] = bottom;
    p->clipX1 = p->viewTopLeft[0] = left;
    p->clipY1 = p->viewTopLeft[1] = top;
    p->clipX2 = p->viewBottomRight[0] = right;
    p->clipY2 = p->viewBottomRight[1] = bottom;
    const QorvColorEntry& c0 = info->colors[0];
    p->backgroundColour = RGB(c0.red, c0.green, c0.blue);
    if (info->originAtZero) {
      p->paperFrameX1 = 0;
      p->paperFrameY1 = info->paperHeight;
      p->paperFrameX2 = info->paperWidth;
      p->paperFrameY2 = 0;
    } else {
      p->paperFrameX1 = -info->paperWidth / 2;
      p->paperFrameY1 = info->paperHeight / 2;
      p->paperFrameX2 = info->paperWidth / 2;
      p->paperFrameY2 = -info->paperHeight / 2;
    }
    std::strcpy(p->faceName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");  // ＭＳ ゴシック
    QorvDrawPre(h, p.get());
    QorvDraw(h, p.get());
  } catch (...) {
    drawn = false;  // memory ran short: no preview, and nothing of the attempt is left behind
  }
  // Released with the same null handle it was registered with, and before the context itself is
  // deleted.
  if (dcRef) QorvRefRelease(dcRef, nullptr);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(screen);
  if (!drawn) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

// Returns 0 when the chunk is written or no picture can be made, 0x20 when the chunk cannot be
// created and 4 when writing it fails; SaveRz2 adds these bits to its status.
int WritePreviewChunk(QorvDbHandle* h, plat::RiffFile* f) {
  void* bitmap = h->preview ? QorvRefAddress(h->preview, h) : nullptr;
  bool rendered = false;
  if (!bitmap) {
    bitmap = RenderPreview(h);
    rendered = true;
  }
  if (!bitmap) return 0;  // no picture could be made: the file goes without one
  plat::RiffChunk ck;
  bool made = f->CreateChunk(&ck, plat::RiffFourCC('b', 'm', 'p', ' '));
  bool ok = made && WritePreview(bitmap, f, true);
  // A kept picture serves one save: it is released and cleared even when the write failed, so a
  // later save draws a new one unless a load has set it again.
  if (h->preview) {
    QorvRefRelease(h->preview, h);
    h->preview = 0;
  } else if (rendered) {
    DeleteObject((HGDIOBJ)bitmap);
  }
  if (!made) return 0x20;
  f->Ascend(&ck);
  return ok ? 0 : 4;
}

}  // namespace qorv

using namespace qorv;

extern "C" int Hv_WritePreviewDib(void* bitmap, plat::RiffFile* file, int withFileHeader) try {
  return file && WritePreview(bitmap, file, withFileHeader != 0) ? 1 : 0;
} QORV_EXPORT_FAILS
extern "C" void* Hv_LoadPreviewDib(plat::RiffFile* file, void** palette, int force16) try {
  return file ? LoadPreview(file, palette, force16 != 0) : nullptr;
} QORV_EXPORT_FAILS
extern "C" void* Hv_RenderPreviewBitmap(QorvDbHandle* h) try { return RenderPreview(h); } QORV_EXPORT_FAILS
