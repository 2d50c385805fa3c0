// Element append, change and read: records prepared for a flat drawing, stamped with the
// CAD's page and space, converted between input and database units; arcs read back with
// their angles in order and in [0, 2pi).
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "binding.h"
#include "exportlist.h"
#include "plat/cp932.h"

using namespace halvo;
using namespace qorv_rec;

namespace halvo {

// The factors step runs in 2D and 3D alike. The flattening below it is skipped when use3d is set,
// so a 3D caller's z values and normals go out as given. flatKind50 false spares kind 50 alone
// from the flattening.
void PrepareElement(VoElement& e, bool factors, bool flatKind50) {
  const uint16_t kind = Kind(e);
  if (factors && !S().keepScale && (kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 7)) {
    SetF64(e, VoE_FACTOR1, 1.0);
    SetF64(e, VoE_FACTOR2, 1.0);
  }
  if (S().use3d) return;
  // One row for each kind: the offsets of the doubles to clear and the offset of the one set to
  // 1.0. For a circle (kind 3) that is z at 49 and a normal at 65, 73, 81 that becomes (0, 0, 1).
  // An offset of 0 marks an unused place, which works because offset 0 holds the kind.
  struct Flat {
    uint16_t kind;
    int zero[4];
    int one;
  };
  static const Flat kFlat[] = {
      {1, {49, 73}, 0},           {50, {49, 73}, 0},           {2, {49}, 0},
      {3, {49, 65, 73}, 81},      {4, {49, 83, 91}, 99},       {5, {128, 140, 148}, 156},
      {6, {49, 73, 89, 97}, 105}, {7, {49, 73, 107, 115}, 123}, {32, {73}, 0},
  };
  if (kind == 50 && !flatKind50) return;
  for (const Flat& f : kFlat) {
    if (f.kind != kind) continue;
    for (int at : f.zero)
      if (at) SetF64(e, at, 0.0);
    if (f.one) SetF64(e, f.one, 1.0);
  }
}

namespace {
int32_t AskSpace() { return Send32(2657, 16, 0); }
int32_t AskPage() { return Send32(2657, 0, 0); }
}  // namespace

// The space is asked whatever the switches say: in space 1 the page becomes 0 even with pageAuto
// off. That reset has to come after the page stamp, or the CAD's page would overwrite it.
void StampPageA(VoElement& e) {
  if (S().pageAuto == 1) SetPage(e, AskPage());
  const int32_t space = AskSpace();
  if (S().spaceAuto == 1) e.b[VoE_PAPER] = space == 1 ? 1 : 0;
  if (space == 1) SetPage(e, 0);
}

// Unlike StampPageA, this leaves the record's page alone when pageAuto is off, even in space 1,
// and sends the CAD nothing when both switches are off.
void StampPageB(VoElement& e) {
  if (S().pageAuto != 1 && S().spaceAuto != 1) return;
  if (S().pageAuto == 1) SetPage(e, AskPage());
  const int32_t space = AskSpace();
  if (S().pageAuto == 1 && space == 1) SetPage(e, 0);
  if (S().spaceAuto == 1) e.b[VoE_PAPER] = space == 1 ? 1 : 0;
}

// The t values don't follow the record's order: t1 is the angle, t2 the spacing, t3 the height and
// t4 the width factor. g goes into the byte that holds the line type in other kinds.
void FillTextLayout(VoElement& e, VoPoint3 pos, int32_t a, double t1, double t2, double t3, double t4, int32_t f,
                    int32_t g) {
  SetF64(e, VoE_TEXT_L1, t1);
  SetF64(e, VoE_TEXT_L4, t2);
  SetF64(e, VoE_TEXT_L2, t3);
  SetF64(e, VoE_TEXT_L3, t4);
  e.b[VoE_LTYPE] = (uint8_t)g;
  // Only bit 0 of f counts, and the word is built afresh: f = 3 with an answer of 0 to message
  // 2614 gives 0x20 + 0x80 = 0xA0.
  uint16_t flags = (uint16_t)(f & 1 ? 0x20 : 0);
  if (Send32(2614, 0, 0) == 0) flags |= 0x80;
  SetI16(e, VoE_TEXT_FLAGS, (int16_t)flags);
  SetF64(e, VoE_TEXT_X, pos.x);
  SetF64(e, VoE_TEXT_Y, pos.y);
  SetI32(e, VoE_TEXT_VALUE, a);
}

}  // namespace halvo

namespace {
VoCurrentAttr g_attr;      // the current attributes of the appends
// Shared by the geometry and text appends, each of which clears and refills it, so one append must
// be sent before the next is begun.
VoElement g_geometry;      // the record of the geometry and text appends
VoElement g_record;        // VoAPD_ELEMENT's copy
VoElement g_symbol;        // VoAPD_SYMBOL's copy
VoElement g_change;        // VoCHG_ELEMENT's and RzCHG_ELEMENT_EXT's copy
VoElement g_read;          // the read buffer

void AskAttributes() {
  std::memset(&g_attr, 0, sizeof g_attr);
  Send(2524, 0, Addr(&g_attr));
}

void TakeLineAttributes(VoElement& e) {
  SetI16(e, VoE_COLOR, g_attr.color);
  e.b[VoE_LTYPE] = (uint8_t)g_attr.ltype;
  e.b[VoE_WIDTH] = (uint8_t)g_attr.width;
  e.b[VoE_ATTR15] = (uint8_t)g_attr.attr15;
  e.b[VoE_ATTR16] = (uint8_t)g_attr.attr16;
  SetI16(e, VoE_LAYER, (int16_t)g_attr.layer);
}

// The conversion works on the record itself: afterwards it holds database units and must not be
// sent through here again.
int32_t SendAppend(VoElement& e) {
  StampPageA(e);
  ToDatabase(e);
  return Send32(2324, 0, Addr(&e));
}

// Geometry: kind and points; the z values are not taken.
int32_t AppendGeometry(uint16_t kind, const double* xy, int n, bool factors) {
  AskAttributes();
  VoElement& e = g_geometry;
  std::memset(&e, 0, sizeof e);
  SetKind(e, kind);
  // Consecutive doubles from offset 33: a third value would land in z1 at 49, not in x2 at 57.
  // Callers with more than one point therefore pass n = 0 and set the fields themselves.
  for (int i = 0; i < n; ++i) SetF64(e, VoE_X1 + 8 * i, xy[i]);
  TakeLineAttributes(e);
  if (factors && !S().keepScale) {
    SetF64(e, VoE_FACTOR1, 1.0);
    SetF64(e, VoE_FACTOR2, 1.0);
  }
  return 1;
}

int32_t AppendText(VoPoint3 pos, int32_t a, double t1, double t2, double t3, double t4, int32_t f, int32_t g,
                   const int16_t* color, const char* text) {
  VoElement& e = g_geometry;
  std::memset(&e, 0, sizeof e);
  AskAttributes();
  if (!text) std::memset(&e, 0, sizeof e);
  SetKind(e, 5);
  SetI16(e, VoE_LAYER, (int16_t)g_attr.layer);
  // The record holds 32 bytes of text: longer texts are cut on a character.
  char current[sizeof g_attr.text + 1] = {};
  std::memcpy(current, g_attr.text, sizeof g_attr.text);
  // A null text means the CAD's current text, while an empty one stays empty. The spare byte in
  // the buffer keeps the current text terminated even if all 64 bytes are used.
  plat::SjisCopyCut((char*)e.b + VoE_TEXT_CHARS, text ? text : current, 32);
  SetI16(e, VoE_COLOR, color ? *color : g_attr.color);
  FillTextLayout(e, pos, a, t1, t2, t3, t4, f, g);
  return SendAppend(e);
}

// Arcs read back: angles in order (direction word 0) and each in [0, 2pi).
void NormaliseArc(VoElement& e, int start, int end, int dir) {
  // Swapping the ends keeps the same arc: start 0.5, end 2.0 with word 1 becomes start 2.0, end
  // 0.5 with word 0. The start may thus be larger than the end.
  if (I16(e, dir) == 1) {
    const double a = F64(e, start);
    SetF64(e, start, F64(e, end));
    SetF64(e, end, a);
    SetI16(e, dir, 0);
  }
  for (int at : {start, end}) {
    const double v = F64(e, at);
    // Sine and cosine drop whole turns and atan2 answers within -pi to pi, so negative results get
    // one turn added: -1.5708 becomes 4.7124, and 7.0 becomes about 0.7168.
    double r = std::atan2(std::sin(v), std::cos(v));
    if (r < 0) r += 6.283185307179586;
    SetF64(e, at, r);
  }
}

int32_t SendChange(int32_t elm, int32_t b, VoElement& copy) {
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[10] = elm, r.s[11] = b, r.s[27] = h(&copy);
  return SendRec(2334, 0, &r);
}

// The exports work on a copy, so the unit conversion never reaches the caller's record. A null
// record counts as one filled with zeros.
void CopyIn(VoElement& dst, const VoElement* src) {
  if (src) std::memcpy(&dst, src, sizeof dst);
  else std::memset(&dst, 0, sizeof dst);
}
}  // namespace

int32_t VoAPD_POINT(VoPoint3 p) {
  const double xy[] = {p.x, p.y};
  AppendGeometry(2, xy, 2, false);
  return SendAppend(g_geometry);
}

int32_t VoAPD_LINE(VoPoint3 p1, VoPoint3 p2) {
  AppendGeometry(1, nullptr, 0, true);
  SetF64(g_geometry, VoE_X1, p1.x);
  SetF64(g_geometry, VoE_Y1, p1.y);
  SetF64(g_geometry, VoE_X2, p2.x);
  SetF64(g_geometry, VoE_Y2, p2.y);
  return SendAppend(g_geometry);
}

int32_t VoAPD_CIRC(VoPoint3 c, double radius) {
  AppendGeometry(3, nullptr, 0, false);
  SetF64(g_geometry, VoE_X1, c.x);
  SetF64(g_geometry, VoE_Y1, c.y);
  SetF64(g_geometry, VoE_RADIUS, radius);
  if (!(radius > 0)) return 0;  // NaN too
  return SendAppend(g_geometry);
}

int32_t VoAPD_ARC(VoPoint3 c, double start, double end, double radius) {
  AppendGeometry(4, nullptr, 0, true);
  SetF64(g_geometry, VoE_X1, c.x);
  SetF64(g_geometry, VoE_Y1, c.y);
  SetF64(g_geometry, VoE_RADIUS, radius);
  SetF64(g_geometry, VoE_ARC_START, start);
  SetF64(g_geometry, VoE_ARC_END, end);
  SetI16(g_geometry, VoE_ARC_DIR, 0);
  return SendAppend(g_geometry);
}

int32_t VoAPD_CHAR(VoPoint3 pos, int32_t a, int32_t, double t1, double t2, double t3, double t4, int32_t f, int32_t g,
                   int32_t, int32_t) {
  return AppendText(pos, a, t1, t2, t3, t4, f, g, nullptr, nullptr);
}

int32_t VoAPD_DIMCHAR(VoPoint3 pos, int32_t a, int32_t, double t1, double t2, double t3, double t4, int32_t f,
                      int32_t g, int32_t, int32_t, int32_t color, const char* text) {
  const int16_t c = (int16_t)color;
  // An empty string replaces a null text here, because AppendText would otherwise take the CAD's
  // current text.
  return AppendText(pos, a, t1, t2, t3, t4, f, g, &c, text ? text : "");
}

int32_t VoAPD_ELEMENT(const VoElement* rec) {
  VoElement& e = g_record;
  CopyIn(e, rec);
  ToDatabase(e);
  // Runs after the conversion, so the 1.0 factors and normals it writes reach the CAD unscaled.
  PrepareElement(e, true, true);
  StampPageB(e);
  Held h;
  VoCmdRecord r{};
  r.s[9] = DrawingWindow();
  r.s[10] = 0, r.s[11] = 0, r.s[27] = h(&e);
  return SendRec(2332, 0, &r);
}

int32_t VoAPD_SYMBOL(int32_t head, const VoElement* rec) {
  VoElement& e = g_symbol;
  CopyIn(e, rec);
  ToDatabase(e);
  // The caller's factors are kept, and so are the z values of kind 50.
  PrepareElement(e, false, false);
  StampPageA(e);
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[10] = head, r.s[11] = 0, r.s[13] = h(&e);
  return SendRec(2342, 0, &r);
}

int32_t VoCHG_ELEMENT(int32_t elm, int32_t b, const VoElement* rec) {
  CopyIn(g_change, rec);
  ToDatabase(g_change);
  // An element with a group head is refused, and a head counts as its own. VoCHG_GCHKOFF lifts
  // this for one change only, since the flag is cleared as soon as a change passes.
  if (S().groupCheckOff == 0 && VoGET_GHEADINDEX(elm) != 0) return 0;
  S().groupCheckOff = 0;
  return SendChange(elm, b, g_change);
}

int32_t RzCHG_ELEMENT_EXT(int32_t elm, int32_t b, const VoElement* rec) {
  CopyIn(g_change, rec);
  ToDatabase(g_change);
  // No group check here, and a pending VoCHG_GCHKOFF is left for the next VoCHG_ELEMENT.
  if (!elm) return 0;
  return SendChange(elm, b, g_change);
}

int32_t VoCHG_GCHKOFF() {
  S().groupCheckOff = 1;
  return 1;
}

int32_t VoGET_ELEMENTEXT(HWND drawing, int32_t elm, int32_t step, VoElement* out) {
  Held h;
  VoCmdRecord r{};
  r.s[9] = WndSlot(drawing);
  r.s[10] = elm, r.s[11] = step, r.s[27] = h(&g_read);
  // Cleared so that a read that fills nothing gives zeros and not the previous element; out is
  // filled whatever the answer is.
  std::memset(&g_read, 0, sizeof g_read);
  const int32_t answer = SendRec(2331, 0, &r);
  ToInput(g_read);
  if (!out) return answer;
  std::memcpy(out, &g_read, sizeof *out);
  if (Kind(*out) == 4) NormaliseArc(*out, VoE_ARC_START, VoE_ARC_END, VoE_ARC_DIR);
  if (Kind(*out) == 7) NormaliseArc(*out, VoE_K7_START, VoE_K7_END, VoE_K7_DIR);
  return answer;
}

int32_t VoGET_ELEMENT(int32_t elm, int32_t step, VoElement* out) {
  // Widened through uint32_t so that a handle with its top bit set isn't sign-extended into a
  // different 64-bit value.
  const HWND w = (HWND)(uintptr_t)(uint32_t)DrawingWindow();
  return VoGET_ELEMENTEXT(w, elm, step, out);
}

// Answers 1 even when the source can't be read or the target is 0; the patches are then left out.
int32_t RzCopyElmParam(int32_t source, int32_t target) {
  VoCPY_ALLATTR(source, target);
  Node src;
  if (ReadNode(source, &src) && target) {
    PatchNode(target, VoE_WORD, src.b + VoE_WORD, 2);
    if (src.Kind() == 22) {
      PatchNode(target, VoE_KIND, src.b + VoE_KIND, 2);
      PatchNode(target, VoN_GROUP_ATTR, src.b + VoN_GROUP_ATTR, 2);
    }
  }
  return 1;
}

int32_t VoGET_GHEADINDEX(int32_t elm) {
  Node n;
  if (!ReadNode(elm, &n)) return 0;
  if (IsHeadKind(n.Kind())) return elm;
  int32_t limit = -1;  // asked once a link is taken
  // A path without a circle has fewer links than the drawing has nodes. Two nodes linked to each
  // other give a limit of 2, and the walk stops at step 3.
  auto tooLong = [&limit](int32_t steps) {
    if (limit < 0) limit = NodeCount();
    return steps > limit;
  };
  if (n.GroupLink()) {
    // Up the group links to the topmost node; an unknown handle ends the walk like a null
    // link, and a drawing linked in a circle ends it with 0.
    int32_t top = elm;
    for (int32_t steps = 1; n.GroupLink(); ++steps) {
      if (tooLong(steps)) return 0;
      Node up;
      if (!ReadNode(n.GroupLink(), &up)) break;
      // The handle must be taken before n is replaced, as it is the old node's link that names the
      // new one.
      top = n.GroupLink();
      n = up;
    }
    // A figure link on the last node reached wins over that node: A linked to B, and B to figure
    // F, gives F; without F it gives B.
    return n.FigureLink() ? n.FigureLink() : top;
  }
  if (n.Kind() == 32) return 0;
  int32_t p = n.FigureLink();
  if (!p) return 0;
  for (int32_t steps = 1;; ++steps) {
    if (tooLong(steps)) return 0;
    Node pn;
    // Here an unreadable link gives 0, whereas the group walk above keeps the last node it could
    // read.
    if (!ReadNode(p, &pn)) return 0;
    if (!pn.FigureLink() && !pn.GroupLink()) return p;
    p = pn.GroupLink() ? pn.GroupLink() : pn.FigureLink();
  }
}

HALVO_APPEND_EXPORTS(HALVO_SECOND)
