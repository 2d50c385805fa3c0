// Extents of elements and groups, display rectangles and extracted parts, the copy
// parameters, the page bits, transforms and display rectangles, and the drawing header.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "binding.h"
#include "exportlist.h"

using namespace halvo;
using namespace qorv_rec;

namespace {
// Asks the CAD for extents, display rectangles, extracted parts and page settings, and converts
// lengths between input and database units on the way. Points from the caller go through
// PointToDatabase before a send, and extents come back through PointToInput. Data too large for a
// slot is passed by a Held handle, which must outlive its send. The page functions share the
// persistent page record, so a slot that one of them leaves alone still holds an earlier call's
// value.
HWND DrawingHwnd() { return (HWND)(uintptr_t)(uint32_t)DrawingWindow(); }

// Whether elm is in the drawing, as an element or a member of a group.
bool InDrawing(int32_t elm) {
  const HWND w = DrawingHwnd();
  int32_t limit = NodeCount();
  // The element count bounds the walk; when the CAD gives none, 1048576 steps are allowed instead.
  if (limit <= 0) limit = 1 << 20;
  VoElement rec{};
  int32_t steps = 0;
  for (int32_t cur = VoGET_ELEMENTEXT(w, 0, 0, &rec); cur; cur = VoGET_ELEMENTEXT(w, cur, 1, &rec)) {
    // Elements and members share one counter, so links that run in a circle end the walk with
    // false instead of looping forever.
    if (++steps > limit) return false;
    if (cur == elm) return true;
    if (!IsHeadKind(Kind(rec))) continue;
    for (int32_t m = VoGET_FIRSTMEMBER(cur); m; m = VoGET_NEXTMEMBER(m)) {
      if (++steps > limit) return false;
      if (m == elm) return true;
    }
  }
  return false;
}

// The kind of an element handle or of a record at an address.
uint16_t KindOf(intptr_t v) {
  // Handles fit in 32 bits, so a larger value is taken as the address of a record and read
  // directly.
  if ((uintptr_t)v > 0xFFFFFFFFu) return Kind(*(const VoElement*)v);
  Node n;
  return ReadNode((int32_t)v, &n) ? n.Kind() : 0;
}

void CornersToInput(VoDRect* r) {
  double a[3] = {r->left, r->top, 0}, b[3] = {r->right, r->bottom, 0};
  PointToInput(a);
  PointToInput(b);
  r->left = a[0], r->top = a[1], r->right = b[0], r->bottom = b[1];
}

// Top is the larger y and bottom the smaller, hence fmax for top and fmin for bottom.
void Join(VoDRect* into, const VoDRect& r) {
  into->left = std::fmin(into->left, r.left);
  into->right = std::fmax(into->right, r.right);
  into->top = std::fmax(into->top, r.top);
  into->bottom = std::fmin(into->bottom, r.bottom);
}
}  // namespace

int32_t VoCalcElemRect(VoDRect* out, intptr_t elm) {
  VoDRect local{};
  VoDRect* rect = out ? out : &local;
  Held h;
  const bool isRecord = (uintptr_t)elm > 0xFFFFFFFFu;
  VoCmdRecord r = StackRecord();
  r.s[10] = isRecord ? h((const void*)elm) : (int32_t)elm;
  r.s[11] = h(rect);
  r.s[27] = 0;
  // With the check switched off the kind counts as 0, so the test below never refuses the element
  // and no walk over the drawing is made.
  const uint16_t kind = S().extentNoCheck ? 0 : KindOf(elm);
  if (kind == 21 || kind == 32) {
    // These kinds are accepted only by a handle found in the drawing. A record at an address is
    // refused with an empty rectangle, without a send.
    if (isRecord || !InDrawing((int32_t)elm)) {
      *rect = VoDRect{};
      return 0;
    }
  }
  const int32_t answer = SendRec(2609, 0, &r);
  CornersToInput(rect);
  return answer;
}

int32_t VoCalcElemRect_ElmNoCheck(int32_t off) {
  S().extentNoCheck = off;
  return off;
}

// Returns 0 and leaves out untouched when the element cannot be read. A kind that no branch
// handles still returns 1, with a rectangle of zeros.
int32_t VoCalcElemRectIdx(VoDRect* out, int32_t elm) {
  VoDRect rect{};
  const HWND w = DrawingHwnd();
  VoElement rec{};
  const int32_t read = VoGET_ELEMENTEXT(w, elm, 0, &rec);
  if (!read) return 0;
  const uint16_t kind = Kind(rec);
  if ((kind >= 1 && kind <= 7) || kind == 50 || kind == 60) {
    VoCalcElemRect(&rect, (intptr_t)&rec);
  } else if (kind == 32) {
    // Kind 32 goes by its handle, because VoCalcElemRect refuses a record of that kind while its
    // check is on.
    VoCalcElemRect(&rect, elm);
  } else if (IsHeadKind(kind)) {
    bool first = true;
    int32_t limit = NodeCount();
    if (limit <= 0) limit = 1 << 20;
    int32_t steps = 0;
    for (int32_t m = VoGET_FIRSTMEMBER(read); m && ++steps <= limit; m = VoGET_NEXTMEMBER(m)) {
      VoElement mrec{};
      VoGET_ELEMENTEXT(w, m, 0, &mrec);
      const uint16_t mk = Kind(mrec);
      // Only members of kinds 1 to 7 count; nested heads and kinds 50 and 60 add nothing to a
      // group's extent.
      if (mk < 1 || mk > 7) continue;
      VoDRect one{};
      VoCalcElemRect(&one, (intptr_t)&mrec);
      // The first member replaces the zero rectangle. Joining it instead would pull in the origin:
      // a member from x 10 to 20 would give 0 to 20.
      if (first) rect = one, first = false;
      else Join(&rect, one);
    }
  }
  if (out) *out = rect;
  return 1;
}

int32_t VoTransRectByDRect(int32_t a, const VoDRect* rect) {
  static VoDRect own;
  double p1[3] = {rect ? rect->left : 0, rect ? rect->top : 0, 0};
  double p2[3] = {rect ? rect->right : 0, rect ? rect->bottom : 0, 0};
  PointToDatabase(p1);
  PointToDatabase(p2);
  own = VoDRect{p1[0], p1[1], p2[0], p2[1]};
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[10] = h(&own), r.s[11] = a;
  return SendRec(2642, 0, &r);
}

int32_t VoDSP_RECT(VoPoint3 p1, VoPoint3 p2) {
  PointToDatabase(&p1.x);
  PointToDatabase(&p2.x);
  VoCmdRecord& r = S().dspRect;
  // A double fills two slots, so the six coordinates take slots 15 to 26 without a gap. The points
  // came by value, so converting them leaves the caller's own unchanged.
  VoPutDouble(r.s, 15, p1.x), VoPutDouble(r.s, 17, p1.y), VoPutDouble(r.s, 19, p1.z);
  VoPutDouble(r.s, 21, p2.x), VoPutDouble(r.s, 23, p2.y), VoPutDouble(r.s, 25, p2.z);
  return SendRec(2382, 0, &r);
}

namespace {
double g_extrCorners[4];
int32_t g_extrValues[4];

int32_t Extract(unsigned msg, uintptr_t wParam, int32_t a, const int32_t* b, const int32_t* c, double x1, double y1,
                double x2, double y2, int32_t i1, int32_t i2, int32_t i3, int32_t i4) {
  double p1[3] = {x1, y1, 0}, p2[3] = {x2, y2, 0};
  PointToDatabase(p1);
  PointToDatabase(p2);
  g_extrCorners[0] = p1[0], g_extrCorners[1] = p1[1], g_extrCorners[2] = p2[0], g_extrCorners[3] = p2[1];
  g_extrValues[0] = i1, g_extrValues[1] = i2, g_extrValues[2] = i3, g_extrValues[3] = i4;
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[1] = a;
  r.s[10] = h(g_extrCorners), r.s[11] = h(g_extrValues);
  // A null b or c leaves its slot at 0, as the record is built anew for each call.
  if (b) r.s[12] = *b;
  if (c) r.s[0] = *c;
  return SendRec(msg, wParam, &r);
}
}  // namespace

int32_t VoEXTRDSP_HDC(int32_t a, int32_t b, double x1, double y1, double x2, double y2, int32_t i1, int32_t i2,
                      int32_t i3, int32_t i4) {
  return Extract(2640, 0, a, &b, nullptr, x1, y1, x2, y2, i1, i2, i3, i4);
}
int32_t VoEXTRDSPONE_HDC(int32_t a, int32_t b, int32_t c, double x1, double y1, double x2, double y2, int32_t i1,
                         int32_t i2, int32_t i3, int32_t i4) {
  return Extract(2641, 0, a, &b, &c, x1, y1, x2, y2, i1, i2, i3, i4);
}
int32_t VoEXTRDSPRST_HDC(int32_t a, int32_t, double x1, double y1, double x2, double y2, int32_t i1, int32_t i2,
                         int32_t i3, int32_t i4) {
  // Same message as VoEXTRDSPONE_HDC, told apart by wParam 1; the unnamed second argument is not
  // used.
  return Extract(2641, 1, a, nullptr, nullptr, x1, y1, x2, y2, i1, i2, i3, i4);
}

int32_t VoSET_COPYPARA(double scale, double angle, VoPoint3 p1, VoPoint3 p2) {
  PointToDatabase(&p1.x);
  PointToDatabase(&p2.x);
  static double block[9];
  const double c = std::cos(angle), s = std::sin(angle);
  // Layout: the scale, a 2x2 rotation by rows, then x and y of both points; z is dropped. The
  // angle is in radians, and 0 gives the rotation 1, 0, 0, 1.
  const double values[9] = {scale, c, -s, s, c, p1.x, p1.y, p2.x, p2.y};
  std::memcpy(block, values, sizeof block);
  return Send32(2499, 0, Addr(block));
}

// ---- page bits: bits 0-511 of the display set (words 17-32) and the detection set (33-48);
// a bit number outside them is refused rather than read or written past the buffer.
namespace {
VoPageBits g_bits;

// The caller owns h, so the handle in slot 2 stays valid after this returns. Clearing first makes
// the bits read as 0 if the send fills nothing.
void ReadBits(Held& h) {
  std::memset(&g_bits, 0, sizeof g_bits);
  S().page.s[2] = h(&g_bits);
  SendRec(2657, 2, &S().page);
}

int32_t GetBit(int first, int32_t n) {
  if (n < 0 || n > 511) return 0;
  Held h;
  ReadBits(h);
  // Bit 40 of the display set is bit 8 of word 17 + 1 = 18; bit 511 falls in word 32, the last
  // before the detection set.
  return (g_bits.w[first + n / 32] >> (n % 32)) & 1u ? 1 : 0;
}

int32_t SetBit(int first, int32_t n, int32_t v) {
  if (n < 0 || n > 511) return 0;
  Held h;
  ReadBits(h);
  uint32_t& word = g_bits.w[first + n / 32];
  // Only 1 sets the bit; other values clear it. The whole block was read first and is written back
  // whole, so the other bits keep their state.
  if (v == 1) word |= 1u << (n % 32);
  else word &= ~(1u << (n % 32));
  S().page.s[2] = h(&g_bits);
  SendRec(2657, 3, &S().page);
  return 1;
}
}  // namespace

int32_t VoGetPageDspBit(int32_t n) { return GetBit(17, n); }
int32_t VoGetPageDetBit(int32_t n) { return GetBit(33, n); }
int32_t VoSetPageDspBit(int32_t n, int32_t v) { return SetBit(17, n, v); }
int32_t VoSetPageDetBit(int32_t n, int32_t v) { return SetBit(33, n, v); }

namespace {
int32_t PageTrans(uintptr_t op, int32_t page, void* block, int32_t c, int32_t d, bool back) {
  VoCmdRecord& r = S().page;
  r.s[1] = page, r.s[7] = c, r.s[8] = d;
  // The 24 bytes fill slots 15 to 20. They go out for a read as well, and only a read copies them
  // back to the caller.
  if (block) std::memcpy(r.s + 15, block, 24);
  const int32_t answer = SendRec(2657, op, &r);
  if (back && block) std::memcpy(block, r.s + 15, 24);
  return answer;
}
int32_t DspRect(uintptr_t op, int32_t page, void* first, void* second) {
  VoCmdRecord& r = S().page;
  r.s[1] = page;
  if (first) std::memcpy(r.s + 15, first, 24);
  if (second) std::memcpy(r.s + 21, second, 24);
  const int32_t answer = SendRec(2657, op, &r);
  // Both blocks are copied back after a set as well as a get, so the caller's memory is written in
  // either case.
  if (first) std::memcpy(first, r.s + 15, 24);
  if (second) std::memcpy(second, r.s + 21, 24);
  return answer;
}
}  // namespace

int32_t VoGetPageTrans(int32_t page, void* block, int32_t c, int32_t d) { return PageTrans(18, page, block, c, d, true); }
int32_t VoSetPageTrans(int32_t page, void* block, int32_t c, int32_t d) { return PageTrans(19, page, block, c, d, false); }
int32_t VoGetDspRect(int32_t page, void* first, void* second) { return DspRect(20, page, first, second); }
int32_t VoSetDspRect(int32_t page, void* first, void* second) { return DspRect(26, page, first, second); }
int32_t VoCountViewPort(int32_t* value) {
  VoCmdRecord& r = S().page;
  // The value travels both ways in slot 10: the caller's number goes in and is then overwritten
  // with what the slot holds after the send.
  r.s[10] = value ? *value : 0;
  const int32_t answer = SendRec(2657, 22, &r);
  if (value) *value = r.s[10];
  return answer;
}

// The header's lengths come to the caller in input units; VoSET_DB_HEAD hands the header
// over as it is given (README).
int32_t VoGET_DB_HEAD(void* header) {
  const int32_t answer = Send32(2535, 0, Addr(header));
  const double f = Db2InputFactor();
  // The factor is 0 when no window is bound, and dividing by it would spoil the lengths. With a
  // factor of 2 a stored 100 becomes 50.
  if (header && f != 0) {
    for (int at : {3952, 3920, 3928}) {
      double v;
      std::memcpy(&v, (char*)header + at, 8);
      v /= f;
      std::memcpy((char*)header + at, &v, 8);
    }
  }
  return answer;
}
int32_t VoSET_DB_HEAD(void* header) { return Send32(2534, 0, Addr(header)); }

HALVO_EXTENT_EXPORTS(HALVO_SECOND)
