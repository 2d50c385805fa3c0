// Pictures in drawings: bilevel rasters (kind 55) drawn in one colour over the drawing and
// colour bitmaps (kind 50) in a turned rectangle, both in horizontal bands so that the
// work memory stays bounded.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/render.h"

#include "halvoapidb/qorvraster.h"
#include "model/library.h"
#include "plat/gmem.h"
#include "plat/window.h"
#include "raster/raster.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;

// kKey fills the clear pixels of a band that goes through BlitMaskedBand, which leaves the drawing
// as it was there. It is one step of red away from black, so black pixels are still drawn.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kKey = RGB(1, 0, 0);

// Fields of a kind-50 picture beyond those of the JPEG maker: its palette handle, its flags
// (bit 0: transparent) and its transparent colour.
enum : int { QP_PALETTE = 109, QP_FLAGS = 117, QP_KEY = 121 };

// An index outside 0 to 256 falls back to entry 7. The render state's table goes before that of
// the drawing, and with neither the colour is black.
COLORREF TableColour(QorvRenderState& rs, int index) {
  if (index < 0 || index > 256) index = 7;
  const QorvColorEntry* t = rs.colourTable ? rs.colourTable : rs.own ? rs.own->colors : nullptr;
  return t ? RGB(t[index].red & 0xFF, t[index].green & 0xFF, t[index].blue & 0xFF) : kBlack;
}

// The band loops test aborted before each band, so a nonzero answer from the query ends the raster
// after the current band. band counts from 0, so the last of 4 shows 75%.
void Progress(QorvRenderState& rs, int band, int bands) {
  QorvDrawParam* p = rs.p;
  if (p->statusWindow) {
    char text[64];
    std::snprintf(text, sizeof text, "出力中 %d%% (ﾗｽﾀｰ%d%%)", p->progressPercent, std::min(100, band * 100 / bands));
    SetWindowText((HWND)(uintptr_t)p->statusWindow, text);
  }
  if (auto* query = (int (*)())Ref(p->abortQuery))
    if (query()) p->aborted = 1;
}

}  // namespace

// Copies src to dst but leaves dst alone where src has the key colour. A keyed pixel gets mask 1
// and copy 0, so dst AND white OR 0 stays dst; a pixel 0x123456 gets mask 0, so dst is cleared to
// 0 and then takes 0x123456. Height comes before width in the arguments.
void BlitMaskedBand(int height, int width, HDC src, HDC dst, int x, int y, COLORREF key) {
  HDC maskDc = CreateCompatibleDC(dst);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // A blit from a colour to a monochrome bitmap sets the bits whose source pixel equals the
  // source's background colour, so the key has to be set before the blit.
  COLORREF oldBk = SetBkColor(src, key);
  BitBlt(maskDc, 0, 0, width, height, src, 0, 0, SRCCOPY);  // 1 where the source is the key
  SetBkColor(src, oldBk);
  HDC copyDc = CreateCompatibleDC(dst);
  HBITMAP copy = CreateCompatibleBitmap(dst, width, height);
  HGDIOBJ oldCopy = SelectObject(copyDc, copy);
  BitBlt(copyDc, 0, 0, width, height, src, 0, 0, SRCCOPY);
  // From monochrome to colour, set bits take the target's background colour and clear bits its
  // text colour. White and black turn the mask into all ones and all zeros; dst needs the same
  // pair below.
  SetBkColor(copyDc, kWhite);
  SetTextColor(copyDc, kBlack);
  BitBlt(copyDc, 0, 0, width, height, maskDc, 0, 0, DSna);  // keyed pixels cleared
  COLORREF dstBk = SetBkColor(dst, kWhite), dstText = SetTextColor(dst, kBlack);
  BitBlt(dst, x, y, width, height, maskDc, 0, 0, SRCAND);
  BitBlt(dst, x, y, width, height, copyDc, 0, 0, SRCPAINT);
  SetBkColor(dst, dstBk);
  SetTextColor(dst, dstText);
  SelectObject(copyDc, oldCopy);
  DeleteObject(copy);
  DeleteDC(copyDc);
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

// Cuts the turned picture's bounding box to the view and the device, then lets ScaleRasterBand
// resample it band by band. Clear bits leave the drawing as it is.
void DrawRasterElement(QorvRenderState& rs, QorvElemNode* node, QorvElement& e) {
  QorvDrawParam* p = rs.p;
  if (p->rasterOff || !rs.dc) return;
  if (Get32(e, QR_TIFF) && !Bytes(e)[QR_EXPANDED]) {
    // Expanded once, in the element itself, so that the bit plane is the element's own.
    QorvElement* own = node ? &node->rec : &e;
    QorvExpandRstrData(rs.h, own, 1);
    // e may be a working copy of the node's record. Everything from QR_TIFF to the end is taken
    // over from the record, so the copy sees the expanded plane while its earlier fields keep the
    // caller's values.
    if (own != &e) std::memcpy(Bytes(e) + QR_TIFF, Bytes(*own) + QR_TIFF, sizeof(QorvElement) - QR_TIFF);
  }
  HGLOBAL plane = AsHandle(Get32(e, QR_BITMAP));
  const double fx = F64(e, QR_FACTOR_X), fy = F64(e, QR_FACTOR_Y);
  const double dscale = rs.own ? rs.own->scale : 0;
  const int pw = (int)Get32(e, QR_IMAGE_WIDTH), ph = (int)Get32(e, QR_IMAGE_LENGTH);
  if (!plane || fx == 0 || fy == 0 || dscale == 0 || pw <= 0 || ph <= 0) return;
  const double cx = F64(e, QR_CX), cy = F64(e, QR_CY), w = F64(e, QR_WIDTH_MM), h = F64(e, QR_HEIGHT_MM);
  const double a = F64(e, QR_ANGLE), c = std::cos(a), s = std::sin(a);
  // Box of the four turned corners in drawing units. With w 100, fx 1, dscale 0.5 and no turn, dx
  // is -50 and 50, and x runs from cx - 100 to cx + 100.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) {
      const double dx = sx * w / 2 * fx, dy = sy * h / 2 * fy;
      const double x = (dx * c - dy * s) / dscale + cx, y = (dx * s + dy * c) / dscale + cy;
      lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x), lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
    }
  const double vl = std::min(p->viewTopLeft[0], p->viewBottomRight[0]), vr = std::max(p->viewTopLeft[0], p->viewBottomRight[0]);
  const double vb = std::min(p->viewTopLeft[1], p->viewBottomRight[1]), vt = std::max(p->viewTopLeft[1], p->viewBottomRight[1]);
  const double il = std::max(lo[0], vl), ir = std::min(hi[0], vr), ib = std::max(lo[1], vb), it = std::min(hi[1], vt);
  if (!(il < ir && ib < it)) return;
  int L = DevX(p, il), T = DevY(p, it), R = DevX(p, ir), B = DevY(p, ib);
  if (R < 0 || B < 0) return;
  L = std::max(L, 0), T = std::max(T, 0);
  R = std::min(R, p->deviceRect[2]), B = std::min(B, p->deviceRect[3]);
  const int W = std::abs(R - L), H = std::abs(B - T);
  const int devCx = DevX(p, cx), devCy = DevY(p, cy);

  // The picture colour is kept as 0x00RRGGBB.
  const uint32_t stored = Get32(e, QR_COLOUR);
  // COLORREF keeps red in the low byte, so the stored bytes are swapped: 0x00FF8000 becomes
  // RGB(255, 128, 0). An override colour replaces the stored one, and a raster colour that is
  // switched on replaces both.
  COLORREF C = p->colourOverride ? TableColour(rs, p->overrideColour)
                                 : RGB((stored >> 16) & 0xFF, (stored >> 8) & 0xFF, stored & 0xFF);
  if (p->rasterColourOn) C = (COLORREF)p->rasterColour;
  const COLORREF S = p->backgroundColour & 0xFFFFFF;
  const bool O = p->colourOverride != 0;
  // Picture pixels per device pixel before fx and fy: dscale 1, pw 1000, w 100 and a view scale of
  // 5 give 2.
  const double pixelScale = dscale * pw / w / p->scale;

  // A clipped width below 8 pixels counts as 0 bytes and draws nothing.
  const long long bytes = (long long)(W / 8) * H;
  if (bytes == 0 || p->rasterMode == 2) return;
  // Bands of up to about 256 KB: W 8000 and H 3000 give 3,000,000 bytes and 12 bands of 252 rows.
  // The extra 2 rows make up for the rounding of H / bands, so the bands reach B; the last is cut
  // there.
  const int bands = bytes / 262144 == 0 ? 1 : (int)(bytes / 262144 + 1);
  const int bandH = H / bands + 2;
  // Picture and background in the same white or black would not show. Without an override the
  // picture is then drawn in the opposite colour; with one it keeps its colour.
  const bool whites = S == kWhite && C == kWhite, blacks = S == kBlack && C == kBlack;
  const uint64_t stamp = plat::GlobalLockStamp(plane);
  const auto* bits = (const uint8_t*)GlobalLock(plane);
  if (!bits) return;
  LockedToRead(plane, stamp);  // drawing does not change the picture
  HDC mem = CreateCompatibleDC(rs.dc);
  if (p->rasterMode == 1) {
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD pal[2];
    } info{};
    COLORREF e0, e1;
    if (whites) e0 = O ? kBlack : kWhite, e1 = O ? kWhite : kBlack;
    else if (blacks) e0 = O ? kWhite : kBlack, e1 = O ? kBlack : kWhite;
    else e0 = O && C == kBlack ? kWhite : kKey, e1 = C;
    auto quad = [](COLORREF v) { return RGBQUAD{GetBValue(v), GetGValue(v), GetRValue(v), 0}; };
    info.pal[0] = quad(e0), info.pal[1] = quad(e1);
    for (int i = 0; i < bands && !p->aborted; ++i) {
      const int top = T + i * bandH, bottom = std::min(top + bandH, B);
      if (bottom <= top) break;
      const uint8_t* band = ScaleRasterBand(devCy, bottom, devCx, L, top, R, pw, ph, bits, 1, a, pixelScale, fx, fy);
      if (band) {
        info.h = BITMAPINFOHEADER{};
        // The negative height makes the DIB top-down, so the band's first row lands on top.
        info.h.biSize = 40, info.h.biWidth = W, info.h.biHeight = -(bottom - top), info.h.biPlanes = 1;
        info.h.biBitCount = 1;
        HBITMAP bm = CreateDIBitmap(rs.dc, &info.h, CBM_INIT, band, (const BITMAPINFO*)&info, DIB_RGB_COLORS);
        HGDIOBJ old = SelectObject(mem, bm);
        DWORD rop = 0;
        // AND with white and OR with black leave the drawing unchanged, so palettes whose clear
        // colour is white or black need one blit. In the other cases the clear colour is kKey and
        // the masked blit is needed.
        if (whites) rop = O ? SRCPAINT : SRCAND;
        else if (blacks) rop = O ? SRCAND : SRCPAINT;
        else if (S != kBlack && C == kBlack && O) rop = SRCAND;
        if (rop) BitBlt(rs.dc, L, top, W, bottom - top, mem, 0, 0, rop);
        else BlitMaskedBand(bottom - top, W, mem, rs.dc, L, top, kKey);
        SelectObject(mem, old);
        DeleteObject(bm);
      }
      Progress(rs, i, bands);
    }
  } else {
    if (whites && !O) C = kBlack;
    else if (blacks && !O) C = kWhite;
    for (int i = 0; i < bands && !p->aborted; ++i) {
      const int top = T + i * bandH, bottom = std::min(top + bandH, B);
      if (bottom <= top) break;
      const uint8_t* band = ScaleRasterBand(devCy, bottom, devCx, L, top, R, pw, ph, bits, 0, a, pixelScale, fx, fy);
      if (band) {
        HBITMAP bm = CreateBitmap(W, bottom - top, 1, 1, band);
        HGDIOBJ old = SelectObject(mem, bm);
        // Set bits take the background colour, clear bits the text colour. The AND pass makes set
        // pixels black and keeps the rest; the OR pass then puts C into the set pixels and changes
        // nothing elsewhere.
        COLORREF bk = SetBkColor(rs.dc, kBlack), fg = SetTextColor(rs.dc, kWhite);
        BitBlt(rs.dc, L, top, W, bottom - top, mem, 0, 0, SRCAND);
        SetBkColor(rs.dc, C);
        SetTextColor(rs.dc, kBlack);
        BitBlt(rs.dc, L, top, W, bottom - top, mem, 0, 0, SRCPAINT);
        SetBkColor(rs.dc, bk);
        SetTextColor(rs.dc, fg);
        SelectObject(mem, old);
        DeleteObject(bm);
      }
      Progress(rs, i, bands);
    }
  }
  DeleteDC(mem);
  GlobalUnlock(plane);
  if (p->statusWindow) {
    char text[32];
    std::snprintf(text, sizeof text, "出力中 %d%% ", p->progressPercent);
    SetWindowText((HWND)(uintptr_t)p->statusWindow, text);
  }
}

// Draws the part of the turned rectangle inside the device area, band by band: TransformDibRegion
// makes an upright DIB for each band and a polygon region cuts the turned outline out of it.
void DrawBitmapElement(QorvRenderState& rs, QorvElement& e, int viewport) {
  QorvDrawParam* p = rs.p;
  FlushStroke(rs);
  p->dashPhase = -1;
  HGLOBAL dib = AsHandle(Get32(e, QJ_DIB));
  if (!dib || !rs.dc) return;
  const double x1 = F64(e, QJ_X1), y1 = F64(e, QJ_Y1), x2 = F64(e, QJ_X2), y2 = F64(e, QJ_Y2);
  const double vs = viewport ? p->viewportTransform[0] : 1;
  const double devW = std::abs(DevX(p, x2) - DevX(p, x1)) * vs;
  const int pw = (int)Get32(e, QJ_WIDTH), ph = (int)Get32(e, QJ_HEIGHT);
  if (devW == 0 || pw <= 0 || ph <= 0) return;
  // Device pixels per picture pixel, taken from the width and used for both directions: 400 device
  // pixels for 200 picture pixels give 2.
  const double zoom = devW / pw;
  double angle = F64(e, QE_PIC_ANGLE);
  const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, c = std::cos(angle), s = std::sin(angle);
  const double cornerX[4] = {x1, x2, x2, x1}, cornerY[4] = {y1, y1, y2, y2};
  POINT poly[4];
  double ccx = mx, ccy = my;
  // Only the angle handed to TransformDibRegion takes in the viewport's rotation. c and s keep the
  // element's own angle, because the corners go through ViewportTransformPoint themselves.
  if (viewport) ViewportTransformPoint(p->viewportTransform, &ccx, &ccy), angle += ViewportRotation(p->viewportTransform);
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < 4; ++i) {
    double x = mx + (cornerX[i] - mx) * c - (cornerY[i] - my) * s;
    double y = my + (cornerX[i] - mx) * s + (cornerY[i] - my) * c;
    if (viewport) ViewportTransformPoint(p->viewportTransform, &x, &y);
    poly[i] = POINT{DevX(p, x), DevY(p, y)};
    box.left = std::min(box.left, poly[i].x), box.right = std::max(box.right, poly[i].x);
    box.top = std::min(box.top, poly[i].y), box.bottom = std::max(box.bottom, poly[i].y);
  }
  box.left = std::max(box.left, (LONG)p->deviceRect[0]), box.top = std::max(box.top, (LONG)p->deviceRect[1]);
  box.right = std::min(box.right, (LONG)p->deviceRect[2]), box.bottom = std::min(box.bottom, (LONG)p->deviceRect[3]);
  if (box.right <= box.left || box.bottom <= box.top) return;
  const long long cw = box.right - box.left, ch = box.bottom - box.top;
  // 1600 by 1200 pixels make 1,920,000 / 524288 = 3 bands of 400 rows.
  const int bands = (int)std::max(1LL, cw * ch / 524288);
  const int bandH = (int)(ch / bands);
  const int refX = 2 * DevX(p, ccx), refY = 2 * DevY(p, ccy);
  const bool transparent = (Bytes(e)[QP_FLAGS] & 1) != 0;
  const COLORREF key = (COLORREF)Get32(e, QP_KEY);
  for (int i = 0; i < bands; ++i) {
    const int top = box.top + i * bandH;
    const int bottom = i == bands - 1 ? box.bottom : top + bandH;  // the last band takes the rest
    const auto* packed = (const uint8_t*)GlobalLock(dib);
    if (!packed) return;
    uint32_t headerSize;
    std::memcpy(&headerSize, packed, 4);
    const uint8_t* bits = packed + (headerSize == 12 ? 12 : headerSize) + DibPaletteBytes(packed);
    HGLOBAL band = TransformDibRegion(refX, refY, box.left, top, box.right, bottom, packed, bits, pw, ph, angle, zoom);
    GlobalUnlock(dib);
    HRGN region = CreatePolygonRgn(poly, 4, WINDING);
    if (rs.clip) CombineRgn(region, region, rs.clip, RGN_AND);
    if (band) {
      const auto* bandDib = (const uint8_t*)GlobalLock(band);
      uint32_t bh;
      std::memcpy(&bh, bandDib, 4);
      const uint8_t* bandBits = bandDib + (bh == 12 ? 12 : bh) + DibPaletteBytes(bandDib);
      const int bw = box.right - box.left, bhgt = bottom - top;
      SelectClipRgn(rs.dc, region);
      SetStretchBltMode(rs.dc, COLORONCOLOR);
      // Override colour 0 paints the picture's area plain: white on a nonzero background, black on
      // a zero one.
      if (p->colourOverride && p->overrideColour == 0) {
        RECT r{box.left, top, box.right, bottom};
        HBRUSH b = CreateSolidBrush(p->backgroundColour != 0 ? kWhite : kBlack);
        FillRect(rs.dc, &r, b);
        DeleteObject(b);
      } else if (transparent) {
        HDC mem = CreateCompatibleDC(rs.dc);
        HBITMAP bm = CreateCompatibleBitmap(rs.dc, bw, bhgt);
        HGDIOBJ old = SelectObject(mem, bm);
        StretchDIBits(mem, 0, 0, bw, bhgt, 0, 0, bw, bhgt, bandBits, (const BITMAPINFO*)bandDib, DIB_RGB_COLORS,
                      SRCCOPY);
        BlitMaskedBand(bhgt, bw, mem, rs.dc, box.left, top, key);
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
      } else {
        StretchDIBits(rs.dc, box.left, top, bw, bhgt, 0, 0, bw, bhgt, bandBits, (const BITMAPINFO*)bandDib,
                      DIB_RGB_COLORS, SRCCOPY);
      }
      // Windows copies a region when it is selected for clipping, so this one can be deleted
      // afterwards; a null clip removes the limit.
      SelectClipRgn(rs.dc, rs.clip);
      GlobalUnlock(band);
      GlobalFree(band);
    }
    DeleteObject(region);
  }
}

}  // namespace qorv::render
