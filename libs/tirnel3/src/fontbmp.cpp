// Fonts and bitmaps.
#include "tirnel3/fontbmp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"

namespace {
const char kGothic[] = "ＭＳ ゴシック";
}  // namespace

// A height of 0 hands the width over as the height and leaves the width to the font mapper: height
// 0 and width 12 become lfHeight 12 and lfWidth 0. A null face gives kGothic.
void MakeLogFont(LOGFONT* r, const char* face, int height, int width, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut) {
  if (!r) return;
  std::memset(r, 0, sizeof *r);
  r->lfHeight = height != 0 ? height : width;
  r->lfWidth = height != 0 ? width : 0;
  r->lfEscapement = 0;
  r->lfOrientation = 0;
  r->lfWeight = weight;
  r->lfItalic = italic;
  r->lfUnderline = underline;
  r->lfStrikeOut = strikeOut;
  r->lfCharSet = 128;
  r->lfOutPrecision = 0;
  r->lfClipPrecision = 0;
  r->lfQuality = 0;
  r->lfPitchAndFamily = 0x52;
  plat::SjisCopyCut(r->lfFaceName, face ? face : kGothic, LF_FACESIZE);
}

void MakeLogPrnFontParam(LOGFONT* r, int height, int width, int underline) {
  // The height of 1 only keeps MakeLogFont from swapping in the width; both sizes are then
  // overwritten. A height of 0 with width 12 therefore stays 0 and 12 here, unlike in
  // SelectMyFont.
  MakeLogFont(r, nullptr, 1, 0, 300, 0, (BYTE)underline, 0);
  r->lfHeight = height;
  r->lfWidth = width;
}

// The second argument has no effect, so the font functions below pass their heights and widths on
// unchanged.
int WhatIsFontPoint(int size, int) { return size; }
int WhatIsFontPointX(int size, int kind) { return WhatIsFontPoint(size, kind); }

// Builds font and selects it, returning the font it replaced. The caller must keep font alive
// while it is selected and select the returned one back before destroying it.
CFont* SelectMyFont(CDC* dc, CFont* font, const char* face, int height, int width, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut) {
  if (!dc || !font) return nullptr;
  LOGFONT lf;
  MakeLogFont(&lf, face, WhatIsFontPoint(height, 0), WhatIsFontPoint(width, 0), weight, italic, underline, strikeOut);
  font->CreateFontIndirect(&lf);
  return dc->SelectObject(font);
}

// Creates the font at weight 700 in the default face and stops there: no window is given the font.
BOOL SelectMyEditFont(void*, CFont* font, int height, int width) {
  if (!font) return FALSE;
  LOGFONT lf;
  MakeLogFont(&lf, nullptr, WhatIsFontPoint(height, 0), WhatIsFontPoint(width, 0), 700, 0, 0, 0);
  return font->CreateFontIndirect(&lf);
}

CFont* SelectMyPrnFont(CDC* dc, CFont* font, int height, int width, int underline) {
  if (!dc || !font) return nullptr;
  LOGFONT lf;
  MakeLogPrnFontParam(&lf, height, width, underline);
  font->CreateFontIndirect(&lf);
  return dc->SelectObject(font);
}

// Goes by horizontal resolution alone: 96 dots per inch counts as a screen, 300 as a printer, and
// exactly 150 is still not a printer.
BOOL IsMyPrinterDC(HDC dc) { return dc && GetDeviceCaps(dc, LOGPIXELSX) > 150; }
BOOL IsMyPrinterDC(CDC* dc) { return dc && IsMyPrinterDC(dc->m_hDC); }

static void StretchBitmap(HDC hdc, const RECT* box, HBITMAP bm, DWORD rop) {
  BITMAP info{};
  GetObject(bm, sizeof info, &info);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bm);
  SetStretchBltMode(hdc, BLACKONWHITE);
  StretchBlt(hdc, box->left, box->top, box->right - box->left, box->bottom - box->top, mem, 0, 0, info.bmWidth,
             info.bmHeight, rop);
  // The old bitmap must go back before the caller deletes bm: a bitmap still selected into a
  // device context cannot be deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The result tells whether the resource was loaded. With a null box nothing is drawn, yet a bitmap
// that exists still gives 1.
int DrawBitmap(HINSTANCE module, HDC hdc, const RECT* box, const char* name) {
  HBITMAP bm = LoadBitmap(module, name);
  if (!bm) return 0;
  if (box) StretchBitmap(hdc, box, bm, SRCCOPY);
  DeleteObject(bm);
  return 1;
}

void MaskDrawBitmap(HINSTANCE module, HDC hdc, const RECT* box, const char* image, const char* mask) {
  HBITMAP im = LoadBitmap(module, image);
  HBITMAP mk = LoadBitmap(module, mask);
  if (im && mk && box) {
    // The AND pass blackens the screen where the mask is black and keeps it where the mask is
    // white. The OR pass then adds the image, which has to be black wherever the background should
    // show. The two passes cannot change places.
    StretchBitmap(hdc, box, mk, SRCAND);
    StretchBitmap(hdc, box, im, SRCPAINT);
  }
  if (im) DeleteObject(im);
  if (mk) DeleteObject(mk);
}

namespace {

// Palette of a DIB's colour table, selected and realised; the old one is handed back.
struct DibPalette {
  HDC dc = nullptr;
  HPALETTE pal = nullptr;
  HPALETTE old = nullptr;
  // The palette stays selected for the life of the object, so it must be declared before the
  // drawing call and outlive it. With no colours, or when CreatePalette fails, the stock palette
  // is selected instead.
  DibPalette(HDC hdc, const RGBQUAD* colours, int count) : dc(hdc) {
    if (count > 0) {
      std::vector<unsigned char> lp(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (size_t)count);
      auto* p = reinterpret_cast<LOGPALETTE*>(lp.data());
      p->palVersion = 0x300;
      p->palNumEntries = (WORD)count;
      for (int i = 0; i < count; ++i)
        p->palPalEntry[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
      pal = CreatePalette(p);
    }
    old = SelectPalette(dc, pal ? pal : (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    RealizePalette(dc);
  }
  ~DibPalette() {
    // Deselect first, then delete: a palette must not be deleted while a device context holds it.
    if (old) SelectPalette(dc, old, FALSE);
    if (pal) DeleteObject(pal);
  }
};

// The colours a DIB header says it has: the colours-used field when set, else 2 to the
// bits per pixel for palette pictures, none for the others.
int DibColours(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed) return (int)h.biClrUsed;
  return h.biBitCount <= 8 ? (1 << h.biBitCount) : 0;
}

// Whether a header describes a picture we can draw without reading past its pixels.
bool SaneHeader(const BITMAPINFOHEADER& h) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
  // A negative height means rows stored from the top down. The limits keep the pixel size within
  // 32 bits: 32767 by 32767 at 32 bits takes 4,294,705,156 bytes, which biSizeImage can still
  // hold.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767) return false;
  int b = h.biBitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
  // Run-length pictures are refused because RowsBytes counts uncompressed rows.
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (b == 16 || b == 32))) return false;
  if (h.biClrUsed > 256) return false;
  if (b <= 8 && h.biClrUsed > (1u << b)) return false;
  return true;
}

size_t RowsBytes(const BITMAPINFOHEADER& h) {
  return (size_t)DibRowBytes(h.biWidth, h.biBitCount) * (size_t)std::abs(h.biHeight);
}

// A DIB in a memory block (information header, colours, pixels at bitsOffset) stretched
// into box with rop; 1, or 0 when the block is not a DIB.
int DrawDibBlock(HDC hdc, const RECT& box, HGLOBAL dib, int bitsOffset, DWORD rop) {
  if (!dib) return 0;
  size_t blockSize = GlobalSize(dib);
  auto* p = static_cast<const unsigned char*>(GlobalLock(dib));
  if (!p) return 0;
  int result = 0;
  BITMAPINFOHEADER h;
  if (blockSize >= sizeof h) {
    std::memcpy(&h, p, sizeof h);
    // With BI_BITFIELDS three 4-byte colour masks stand where the colour table would be. The count
    // is taken before the header is checked, but used only once SaneHeader has passed.
    int colours = h.biCompression == BI_BITFIELDS ? 3 : DibColours(h);
    // bitsOffset is compared with blockSize before the subtraction, which would otherwise wrap
    // round to a huge size.
    if (SaneHeader(h) && bitsOffset >= 0 && (size_t)bitsOffset <= blockSize &&
        blockSize - (size_t)bitsOffset >= RowsBytes(h) && h.biSize + (size_t)colours * 4 <= blockSize) {
      const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
      const auto* table = reinterpret_cast<const RGBQUAD*>(p + h.biSize);
      DibPalette pal(hdc, h.biCompression == BI_BITFIELDS ? nullptr : table,
                     h.biCompression == BI_BITFIELDS ? 0 : colours);
      // The source height is given as a positive number; the sign left in info still tells the row
      // order.
      StretchDIBits(hdc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, h.biWidth,
                    std::abs(h.biHeight), p + bitsOffset, info, DIB_RGB_COLORS, rop);
      result = 1;
    }
  }
  GlobalUnlock(dib);
  return result;
}

}  // namespace

// Returns a memory block of a 40-byte header, the colours and the pixels, which the caller must
// free with GlobalFree. An 8-bit picture of 100 by 50 with no colour count has 256 colours, so its
// pixels start at 40 + 1024 = 1064 and the block is 6064 bytes. bitsOffset may be null and is set
// only on success.
HGLOBAL ReadBitmapFile(const char* path, int* bitsOffset) {
  if (!path) return nullptr;
  // A screen draws several of these small files at every paint, so the first read takes
  // a small file whole; a larger one is read on only as far as its header says it holds.
  constexpr size_t kFirstRead = 64 * 1024;
  std::string file;
  int64_t onDisk = -1;
  if (!plat::ReadFileStart(path, kFirstRead, file, &onDisk)) return nullptr;
  // A size that is not known stays at -1; then only the bytes actually read count.
  const size_t fileSize = onDisk >= 0 ? std::max((size_t)onDisk, file.size()) : file.size();
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER h;
  if (file.size() < sizeof fh + sizeof h) return nullptr;
  std::memcpy(&fh, bytes, sizeof fh);
  if (fh.bfType != 0x4D42) return nullptr;  // "BM"
  std::memcpy(&h, bytes + sizeof fh, sizeof h);
  if (h.biSize == 12 || !SaneHeader(h)) return nullptr;
  // Headers longer than 40 bytes (later versions): their colours follow the whole header.
  const size_t tableAt = sizeof fh + (h.biSize > sizeof h ? (size_t)h.biSize : sizeof h);
  int colours = DibColours(h);
  if (h.biCompression == BI_BITFIELDS) colours = 3;
  h.biClrUsed = h.biCompression == BI_BITFIELDS ? 0 : (DWORD)colours;
  // The pixels take what the rows need, whatever the header's image size says, and the
  // file must hold them: nothing is allocated for bytes that are not there.
  const size_t need = RowsBytes(h);
  // An offset of 0 in the file header means the pixels follow the colours directly.
  const size_t bitsAt = fh.bfOffBits != 0 ? (size_t)fh.bfOffBits : tableAt + (size_t)colours * 4;
  if (tableAt + (size_t)colours * 4 > fileSize || bitsAt > fileSize || fileSize - bitsAt < need) return nullptr;
  const size_t end = std::max(tableAt + (size_t)colours * 4, bitsAt + need);
  if (file.size() < end) {
    if (!plat::ReadFileStart(path, end, file) || file.size() < end) return nullptr;
    // The second read may move the string's storage, so the pointer has to be taken again.
    bytes = reinterpret_cast<const unsigned char*>(file.data());
  }
  h.biSizeImage = (DWORD)need;
  // Longer headers are cut to 40 bytes, and biSize must say so: DrawDibBlock looks for the colours
  // at biSize from the start of the block.
  h.biSize = sizeof h;
  const size_t total = sizeof h + (size_t)colours * 4 + need;
  HGLOBAL block = GlobalAlloc(GHND, total);
  if (!block) return nullptr;
  auto* p = static_cast<unsigned char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, &h, sizeof h);
  if (colours > 0) std::memcpy(p + sizeof h, bytes + tableAt, (size_t)colours * 4);
  std::memcpy(p + sizeof h + (size_t)colours * 4, bytes + bitsAt, need);
  GlobalUnlock(block);
  if (bitsOffset) *bitsOffset = (int)(sizeof h + (size_t)colours * 4);
  return block;
}

// Reads the file afresh at each call and frees the block after drawing; 0 when the file cannot be
// read or is refused.
int DrawBitmapFile(HDC hdc, const RECT* box, const char* path, DWORD rop) {
  if (!path || !box) return 0;
  int bitsOffset = 0;
  HGLOBAL block = ReadBitmapFile(path, &bitsOffset);
  if (!block) return 0;
  const int result = DrawDibBlock(hdc, *box, block, bitsOffset, rop);
  GlobalFree(block);
  return result;
}

// Only the right and bottom of size matter: the picture starts at 0,0, so a rectangle from 10,10
// to 110,60 fills 110 by 60. The block remains the caller's to free.
int DrawBitmapFile3(HDC hdc, const RECT* size, HGLOBAL dib, int bitsOffset, DWORD rop) {
  if (!size) return 0;
  return DrawDibBlock(hdc, RECT{0, 0, size->right, size->bottom}, dib, bitsOffset, rop);
}

// Draws a vertical line down the left edge of box with the pen now selected in dc. LineTo leaves
// out its end point, so the bottom row is not painted.
void DrawSikiri(CDC* dc, const RECT* box) {
  if (!dc || !box) return;
  dc->MoveTo(box->left, box->top);
  dc->LineTo(box->left, box->bottom);
}
