// GDI objects: the handle registry, stock objects, pens, brushes, fonts, palettes, and the
// rectangle helpers.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include "gdi_impl.h"

namespace plat::gdi {

namespace {
// Guards the set returned by Live(). The g_recent slots are atomics, so IsLive can answer from
// them without taking this lock.
std::mutex g_mu;
// Allocated once and never freed, so handles can still be checked or deleted by destructors that
// run while the program exits.
std::unordered_set<const void*>& Live() {
  static auto* s = new std::unordered_set<const void*>();
  return *s;
}
}  // namespace

// Objects found alive lately, one per slot by address: a drawing selects the same few pens
// and brushes thousands of times. An object is taken out of its slot before it is freed.
static constexpr size_t kRecentSlots = 64;
// A hint in front of Live(), never the authority: a miss here means only that the set must be
// asked. A slot holding an address promises that the object is still registered.
static std::atomic<const void*> g_recent[kRecentSlots];
// The shift drops low address bits that heap alignment tends to leave equal. 0x1000 gives 256 % 64
// = slot 0 and 0x1010 gives slot 1, while 0x1400 gives 320 % 64 = slot 0 again. Colliding objects
// just displace each other and cost a locked lookup.
static size_t RecentSlot(const void* h) { return ((uintptr_t)h >> 4) % kRecentSlots; }

// Every object must pass through here before its handle is handed out; until then IsLive denies
// it, and DeleteObject and GetObject refuse it.
void Register(Obj* o) {
  std::lock_guard<std::mutex> l(g_mu);
  Live().insert(o);
}
static void Unregister(Obj* o) {
  std::lock_guard<std::mutex> l(g_mu);
  Live().erase(o);
  // A copy, because a failed compare_exchange_strong overwrites its expected value. The exchange
  // clears the slot only if it still holds this object, so another object that has since taken the
  // slot keeps its place.
  const void* mine = o;
  g_recent[RecentSlot(o)].compare_exchange_strong(mine, nullptr, std::memory_order_acq_rel);
}
// Compares the address without reading through it, so a stale or foreign pointer may be passed. An
// address reused by a newer object counts as live again.
bool IsLive(const void* h) {
  if (!h) return false;
  if (g_recent[RecentSlot(h)].load(std::memory_order_acquire) == h) return true;
  std::lock_guard<std::mutex> l(g_mu);
  if (!Live().count(h)) return false;
  // Stored while g_mu is still held. Otherwise Unregister could run between the lookup and the
  // store, and the slot would go on vouching for a freed object.
  g_recent[RecentSlot(h)].store(h, std::memory_order_release);
  return true;
}

// Takes its values as they are; CreatePen and ExtCreatePen do the checking before they call it.
// The ext flag also selects the type, which decides the record GetObject fills in.
static PenObj* NewPen(DWORD style, int width, COLORREF color, bool ext) {
  auto* p = new PenObj();
  p->type = ext ? OBJ_EXTPEN : OBJ_PEN;
  p->style = style;
  p->width = width;
  p->color = color;
  p->ext = ext;
  Register(p);
  return p;
}
static BrushObj* NewBrush(UINT style, COLORREF color, int hatch) {
  auto* b = new BrushObj();
  b->type = OBJ_BRUSH;
  b->style = style;
  b->color = color;
  b->hatch = hatch;
  Register(b);
  return b;
}
static FontObj* NewFont(const LOGFONTA& lf) {
  auto* f = new FontObj();
  f->type = OBJ_FONT;
  f->lf = lf;
  Register(f);
  return f;
}

// Runs once, from Stock. Each object is marked stock before the table is published, which is what
// makes DeleteObject leave it alone and SetPaletteEntries refuse it.
static void MakeStock(HGDIOBJ* table) {
  auto brush = [](COLORREF c) { auto* b = NewBrush(BS_SOLID, c, 0); b->stock = true; return (HGDIOBJ)b; };
  table[WHITE_BRUSH] = brush(RGB(255, 255, 255));
  table[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
  table[GRAY_BRUSH] = brush(RGB(128, 128, 128));
  table[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
  table[BLACK_BRUSH] = brush(RGB(0, 0, 0));
  auto* nb = NewBrush(BS_NULL, 0, 0);
  nb->stock = true;
  table[NULL_BRUSH] = nb;
  auto pen = [](int style, COLORREF c) { auto* p = NewPen((DWORD)style, 0, c, false); p->stock = true; return (HGDIOBJ)p; };
  table[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
  table[BLACK_PEN] = pen(PS_SOLID, 0);
  table[NULL_PEN] = pen(PS_NULL, 0);
  auto font = [](const char* face, int h, BYTE pitch, int weight) {
    LOGFONTA lf{};
    lf.lfHeight = h;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = pitch;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    auto* f = NewFont(lf);
    f->stock = true;
    return (HGDIOBJ)f;
  };
  // "ＭＳ ゴシック" in Shift-JIS: the suite's default face.
  static const char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  static const char kPGothic[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
  table[OEM_FIXED_FONT] = font(kGothic, 16, FIXED_PITCH | FF_MODERN, FW_NORMAL);
  table[ANSI_FIXED_FONT] = font(kGothic, 16, FIXED_PITCH | FF_MODERN, FW_NORMAL);
  table[ANSI_VAR_FONT] = font(kPGothic, 16, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  table[SYSTEM_FONT] = font(kPGothic, 16, VARIABLE_PITCH | FF_SWISS, FW_BOLD);
  table[DEVICE_DEFAULT_FONT] = font(kPGothic, 16, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  table[SYSTEM_FIXED_FONT] = font(kGothic, 16, FIXED_PITCH | FF_MODERN, FW_NORMAL);
  // A negative lfHeight asks for a character height, where the positive 16 of the other fonts asks
  // for a cell height that includes internal leading.
  table[DEFAULT_GUI_FONT] = font(kPGothic, -12, VARIABLE_PITCH | FF_SWISS, FW_NORMAL);
  auto* pal = new PalObj();
  pal->type = OBJ_PAL;
  pal->stock = true;
  static const BYTE vga[20][3] = {
      {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
      {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
      {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255},
      {0, 255, 255}, {255, 255, 255}};
  for (auto& e : vga) pal->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
  Register(pal);
  table[DEFAULT_PALETTE] = pal;
  // An object of its own although its colour equals WHITE_BRUSH's, so the two handles stay
  // distinct. The same goes for DC_PEN and BLACK_PEN.
  auto* dcb = NewBrush(BS_SOLID, RGB(255, 255, 255), 0);
  dcb->stock = true;
  table[DC_BRUSH] = dcb;
  auto* dcp = NewPen(PS_SOLID, 0, 0, false);
  dcp->stock = true;
  table[DC_PEN] = dcp;
}

HGDIOBJ Stock(int which) {
  // Made on first use; a function's static costs no lock once it is there.
  static HGDIOBJ* const table = [] {
    // Zeroed first, so an index that MakeStock does not fill yields null instead of a stray
    // pointer.
    static HGDIOBJ t[20] = {};
    MakeStock(t);
    return t;
  }();
  if (which < 0 || which >= 20) return nullptr;
  return table[which];
}

}  // namespace plat::gdi

using namespace plat::gdi;

HGDIOBJ GetStockObject(int which) { return Stock(which); }

// The order of the checks matters: IsLive comes before the first read through h, and Unregister
// before delete, so that IsLive never confirms freed memory. A stock object reports success but
// stays; a bitmap still selected into a DC is refused and stays valid.
BOOL DeleteObject(HGDIOBJ h) {
  if (!h || !IsLive(h)) return FALSE;
  Obj* o = static_cast<Obj*>(h);
  if (o->magic != kObjMagic) return FALSE;
  if (o->stock) return TRUE;
  if (o->type == OBJ_BITMAP && static_cast<BitmapObj*>(o)->selectedIn > 0) return FALSE;
  Unregister(o);
  delete o;
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
  if (!h) return 0;
  if (IsLive(h)) return static_cast<Obj*>(h)->type;
  // DCs are not found through IsLive, so they are looked up separately. Only a memory DC gives
  // OBJ_MEMDC; printer and information DCs both give OBJ_DC.
  if (AsDc((HDC)h)) return AsDc((HDC)h)->kind == DevKind::Memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// With a null out, the return value is the size a caller should provide. Pens, brushes and bitmaps
// return 0 and write nothing when size is too small, whereas a font is cut to fit.
int GetObject(HGDIOBJ h, int size, void* out) {
  if (!h || !IsLive(h)) return 0;
  Obj* o = static_cast<Obj*>(h);
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObj*>(o);
      if (!out) return sizeof(LOGPEN);
      if (size < (int)sizeof(LOGPEN)) return 0;
      LOGPEN lp{(UINT)p->style, POINT{p->width, 0}, p->color};
      std::memcpy(out, &lp, sizeof lp);
      return sizeof(LOGPEN);
    }
    case OBJ_EXTPEN: {
      auto* p = static_cast<PenObj*>(o);
      // EXTLOGPEN already has room for one style entry, so only the further ones add to the size:
      // three entries need 2 * sizeof(DWORD) more, and none or one needs no more.
      int need = (int)(sizeof(EXTLOGPEN) + (p->user.empty() ? 0 : (p->user.size() - 1) * sizeof(DWORD)));
      if (!out) return need;
      if (size < need) return 0;
      auto* e = static_cast<EXTLOGPEN*>(out);
      e->elpPenStyle = p->style;
      e->elpWidth = (DWORD)p->width;
      e->elpBrushStyle = BS_SOLID;
      e->elpColor = p->color;
      e->elpHatch = 0;
      e->elpNumEntries = (DWORD)p->user.size();
      for (size_t i = 0; i < p->user.size(); ++i) e->elpStyleEntry[i] = p->user[i];
      return need;
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObj*>(o);
      if (!out) return sizeof(LOGBRUSH);
      if (size < (int)sizeof(LOGBRUSH)) return 0;
      LOGBRUSH lb{b->style, b->color, (uintptr_t)b->hatch};
      std::memcpy(out, &lb, sizeof lb);
      return sizeof(LOGBRUSH);
    }
    case OBJ_FONT: {
      auto* f = static_cast<FontObj*>(o);
      if (!out) return sizeof(LOGFONTA);
      // A short buffer gets the leading part of the record, and the return value says how many
      // bytes were written. The face name comes last in LOGFONTA, so it is lost first.
      int n = std::min(size, (int)sizeof(LOGFONTA));
      std::memcpy(out, &f->lf, (size_t)n);
      return n;
    }
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o);
      BITMAP bm{};
      bm.bmWidth = b->img->width();
      bm.bmHeight = b->img->height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = (WORD)b->bitCount;
      // Rows of a plain bitmap are rounded up to 16 bits: 10 pixels at 1 bit give (10 + 15) / 16 *
      // 2 = 2 bytes, and at 24 bits (240 + 15) / 16 * 2 = 30.
      bm.bmWidthBytes = b->dibSection ? DibRowBytes(bm.bmWidth, b->bitCount) : ((bm.bmWidth * b->bitCount + 15) / 16) * 2;
      // Points into the bitmap object's own storage, so it must not be used after the bitmap is
      // deleted. Other bitmaps report null.
      bm.bmBits = b->dibSection ? b->dibBits.data() : nullptr;
      if (!out) return sizeof(BITMAP);
      // The size passed in chooses the record: a DIB section fills a DIBSECTION when there is room
      // for one, and otherwise falls through to the plain BITMAP. Apart from dsBm and the header,
      // the larger record stays zero.
      if (b->dibSection && size >= (int)sizeof(DIBSECTION)) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        std::memcpy(&ds.dsBmih, b->dibInfo.data(), sizeof(BITMAPINFOHEADER));
        std::memcpy(out, &ds, sizeof ds);
        return sizeof(DIBSECTION);
      }
      if (size < (int)sizeof(BITMAP)) return 0;
      std::memcpy(out, &bm, sizeof bm);
      return sizeof(BITMAP);
    }
    case OBJ_PAL: {
      auto* p = static_cast<PalObj*>(o);
      if (!out || size < 2) return 2;
      // Only the number of entries is reported, as a WORD; the colours come from
      // GetPaletteEntries.
      WORD n = (WORD)p->entries.size();
      std::memcpy(out, &n, 2);
      return 2;
    }
    default:
      return 0;
  }
}

// Never fails: unusable values are adjusted. A negative width becomes 0, and a dashed pen of width
// 3 becomes solid, while widths 0 and 1 keep their dashes.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (width < 0) width = 0;
  int kind = style & PS_STYLE_MASK;
  // GDI draws styled pens wider than one unit solid.
  if (width > 1 && (kind == PS_DASH || kind == PS_DOT || kind == PS_DASHDOT || kind == PS_DASHDOTDOT))
    style = (style & ~PS_STYLE_MASK) | PS_SOLID;
  // Styles beyond PS_INSIDEFRAME, such as PS_USERSTYLE, need data that only ExtCreatePen accepts,
  // so they become solid here.
  if (kind > PS_INSIDEFRAME) style = PS_SOLID;
  return (HPEN)NewPen((DWORD)style, width, color, false);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

// All refusals come before NewPen, so a failed call leaves nothing registered. A user style needs
// 1 to 16 entries, which are copied, so the caller's array may go afterwards.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* styles) {
  if (!brush) return nullptr;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) return nullptr;  // cosmetic pens are one pixel wide
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (!styles || count == 0 || count > 16)) return nullptr;
  auto* p = NewPen(style, (int)width, brush->lbStyle == BS_NULL ? 0 : brush->lbColor, true);
  // A null brush makes a pen that draws nothing: only the style bits are replaced, and the type,
  // cap and join bits stay.
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE)
    for (DWORD i = 0; i < count; ++i) p->user.push_back(styles[i]);
  return (HPEN)p;
}

HBRUSH CreateSolidBrush(COLORREF color) { return (HBRUSH)NewBrush(BS_SOLID, color, 0); }
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return (HBRUSH)NewBrush(BS_HATCHED, color, hatch);
}
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return (HBRUSH)NewBrush(BS_NULL, 0, 0);
    case BS_HATCHED: return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    // For a pattern, lbHatch carries a bitmap handle instead of a hatch number.
    case BS_PATTERN: return CreatePatternBrush((HBITMAP)lb->lbHatch);
    default: return nullptr;
  }
}
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto* bm = As<BitmapObj>(bitmap, OBJ_BITMAP);
  if (!bm) return nullptr;
  auto* b = NewBrush(BS_PATTERN, 0, 0);
  // A deep copy of the pixels, so the bitmap may be drawn on or deleted later without changing the
  // brush.
  b->pattern = std::make_shared<QImage>(bm->img->copy());
  return (HBRUSH)b;
}

HFONT CreateFontIndirect(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  LOGFONTA copy = *lf;
  // The caller's face name may fill the whole array without a terminator; ending it here lets
  // later code treat it as a C string.
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return (HFONT)NewFont(copy);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = (BYTE)italic;
  lf.lfUnderline = (BYTE)underline;
  lf.lfStrikeOut = (BYTE)strikeOut;
  lf.lfCharSet = (BYTE)charSet;
  lf.lfOutPrecision = (BYTE)outPrecision;
  lf.lfClipPrecision = (BYTE)clipPrecision;
  lf.lfQuality = (BYTE)quality;
  lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
  // Copies at most LF_FACESIZE - 1 bytes into a zeroed record, so a long name is cut but still
  // terminated. A null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp) return nullptr;
  auto* p = new PalObj();
  p->type = OBJ_PAL;
  for (WORD i = 0; i < lp->palNumEntries; ++i) p->entries.push_back(lp->palPalEntry[i]);
  Register(p);
  return (HPALETTE)p;
}

// A null out asks for the total number of entries, whatever start and count are. Otherwise the
// copy stops at the palette's end: start 18 and count 5 on a 20-entry palette return 2.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  auto* p = As<PalObj>(pal, OBJ_PAL);
  if (!p) return 0;
  if (!out) return (UINT)p->entries.size();
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) out[n] = p->entries[i];
  return n;
}

// Overwrites existing entries only and never lengthens the palette; the result is the number
// actually changed.
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
  auto* p = As<PalObj>(pal, OBJ_PAL);
  if (!p || !in || p->stock) return 0;
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) p->entries[i] = in[n];
  return n;
}

// Picks the smallest squared RGB distance. The strict comparison keeps the lowest index on a tie:
// with the stock palette, RGB(64, 0, 0) is 4096 from both entry 0 and entry 1, and gets 0.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  auto* p = As<PalObj>(pal, OBJ_PAL);
  if (!p || p->entries.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestD = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    long dr = (long)p->entries[i].peRed - GetRValue(c), dg = (long)p->entries[i].peGreen - GetGValue(c),
         db = (long)p->entries[i].peBlue - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) { bestD = d; best = i; }
  }
  return best;
}

// ---- Rectangles ---------------------------------------------------------------------
BOOL SetRect(RECT* r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = RECT{l, t, rr, b};
  return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* d, const RECT* s) {
  if (!d || !s) return FALSE;
  *d = *s;
  return TRUE;
}
// Negative amounts shrink the rectangle, possibly until its sides cross; IsRectEmpty then reports
// it as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
  return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
  return TRUE;
}
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// The right and bottom edges are outside, so adjoining rectangles never both claim a point.
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  // Worked out in a local first, so d may be the same rectangle as a or b. Rectangles that merely
  // touch have no overlap, and d is then zeroed.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) { SetRectEmpty(d); return FALSE; }
  *d = r;
  return TRUE;
}
BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  // An empty rectangle is ignored rather than merged; otherwise an all-zero one would stretch the
  // result to the origin.
  if (IsRectEmpty(a)) { if (IsRectEmpty(b)) { SetRectEmpty(d); return FALSE; } *d = *b; return TRUE; }
  if (IsRectEmpty(b)) { *d = *a; return TRUE; }
  *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  return TRUE;
}
// Cuts only when what remains is a single rectangle, so the overlap must span a's full height or
// width and reach one of its sides. Taking (60, 0, 120, 50) from (0, 0, 100, 50) overlaps at (60,
// 0, 100, 50) and leaves (0, 0, 60, 50). A hole in the middle or a bitten corner leaves a
// unchanged.
BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  if (IsRectEmpty(&r)) { SetRectEmpty(d); return FALSE; }
  *d = r;
  return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
// The product is formed in 64 bits, so only the quotient can overflow. A result of -1 can be a
// genuine value as well as a failure.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * b;
  long long q = c;
  // Division truncates toward zero, so half the divisor is first added in the direction of the
  // product's sign, rounding halves away from zero: 7 * 5 / 2 gives (35 + 1) / 2 = 18, and -7 * 5
  // / 2 gives (-35 - 1) / 2 = -18.
  long long r = p >= 0 ? (q > 0 ? (p + q / 2) / q : (p - q / 2) / q) : (q > 0 ? (p - q / 2) / q : (p + q / 2) / q);
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return (int)r;
}
