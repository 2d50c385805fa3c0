// Figure groups and groups made from mark sets, property records, member counts and the
// copy of a whole group with one member replaced.
#include <cstring>

#include "binding.h"
#include "exportlist.h"

using namespace halvo;
using namespace qorv_rec;

namespace {
// Turns mark sets into figure groups and plain groups, and copies a group member by member.
// Requests travel as VoCmdRecord slots: the caller fills numbered slots, passes an element's
// address through Held, and sends the record with a request code. The makers take a page from the
// first marked element. RzLibCopyMyGroup sets a walking limit and hands over to CopyGroup, which
// calls itself for nested groups, gathers the copies in a new mark set and gives that to
// VoMAKE_GRP. VoMAKE_FGRP and VoPUT_FGRP build their elements in file-level variables, so each
// call overwrites the one before.
VoElement g_figure;      // VoMAKE_FGRP's copy of the head record
VoElement g_property;    // VoPUT_FGRP's property record
VoCurrentAttr g_attr2;   // VoPUT_FGRP's current attributes

int32_t MarkCount(int32_t mark) { return Send32(2493, 0, mark); }

// The first element of a mark set (a record of the one call).
int32_t FirstMarked(int32_t mark) {
  VoCmdRecord r{};
  r.s[27] = mark, r.s[28] = 0;
  return SendRec(2648, 0, &r);
}

// A nested copy stops at this depth: a damaged drawing may nest a group in itself.
constexpr int kMaxDepth = 64;

int32_t CopyGroup(int32_t g, int32_t m, const VoElement* r, int depth, int32_t limit);
}  // namespace

int32_t VoMAKE_FGRP(int32_t mark, const VoElement* head) {
  VoElement& e = g_figure;
  if (head) std::memcpy(&e, head, sizeof e);
  else std::memset(&e, 0, sizeof e);
  if (!mark || MarkCount(mark) <= 0) return 0;
  const int32_t first = FirstMarked(mark);
  ToDatabase(e);
  VoCmdRecord r{};
  r.s[10] = 0, r.s[11] = 0;
  r.s[9] = DrawingWindow();
  r.s[12] = mark;
  Node f;
  ReadNode(first, &f);
  // The first marked element's page is the default; the block below changes it to 0 only when
  // pageAuto is 1 and the 2657 request answers 1.
  SetPage(e, f.I32(VoE_PAGE));
  if (S().spaceAuto == 1 || S().pageAuto == 1) {
    const int32_t space = Send32(2657, 16, 0);
    if (S().spaceAuto == 1) e.b[VoE_PAPER] = space == 1 ? 1 : 0;
    if (S().pageAuto == 1 && space == 1) SetPage(e, 0);
  }
  Held h;
  r.s[13] = h(&e);
  return SendRec(2335, 0, &r);
}

int32_t VoAPD_FGRPMEMBER(int32_t mark, int32_t elm) {
  if (!mark || !elm || MarkCount(mark) <= 0) return 0;
  VoCmdRecord r = StackRecord();
  r.s[10] = elm, r.s[11] = 0, r.s[12] = mark;
  return SendRec(2336, 0, &r);
}

int32_t VoPUT_FGRP(int32_t head, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e6, int32_t f, double s,
                   double z) {
  if (!head) return 0;
  std::memset(&g_attr2, 0, sizeof g_attr2);
  Send(2524, 0, Addr(&g_attr2));
  VoElement& e = g_property;
  SetKind(e, 32);
  SetI16(e, VoE_LAYER, 0);
  SetI16(e, VoE_COLOR, g_attr2.color);
  e.b[VoE_LTYPE] = 255, e.b[VoE_WIDTH] = 255, e.b[VoE_ATTR15] = 0, e.b[VoE_ATTR16] = 0;
  SetF64(e, VoE_X1, s);
  SetF64(e, VoE_Y1, s);
  SetF64(e, VoE_Z1, z);
  const int32_t values[] = {a, b, c, d, e6, f};
  // Six consecutive 32-bit values starting at byte 57: a goes to 57, b to 61, and f ends the run
  // at 77.
  for (int i = 0; i < 6; ++i) SetI32(e, 57 + 4 * i, values[i]);
  Node g;
  ReadNode(head, &g);
  SetPage(e, g.I32(VoE_PAGE));
  e.b[VoE_PAPER] = Send32(2657, 16, 0) == 1 ? 1 : 0;
  ToDatabase(e);
  // These three go to the CAD as given.
  SetF64(e, VoE_X1, s);
  SetF64(e, VoE_Y1, s);
  SetF64(e, VoE_Z1, z);
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[10] = head, r.s[11] = 0, r.s[13] = h(&e);
  return SendRec(2342, 0, &r);
}

// Gives -1 for an element that cannot be read or is no head, so 0 means a real head without
// members. Nested heads count as one member here; their own members are not included.
int32_t VoGET_MEMBERCOUNT(int32_t elm) {
  Node n;
  if (!ReadNode(elm, &n) || !IsHeadKind(n.Kind())) return -1;
  return n.I32(VoN_MEMBERS);
}

int32_t VoMAKE_GRP(int32_t mark) {
  if (!mark || MarkCount(mark) <= 0) return 0;
  const int32_t first = FirstMarked(mark);
  VoCmdRecord r{};
  r.s[10] = 0, r.s[11] = 0;
  r.s[9] = DrawingWindow();
  r.s[12] = mark, r.s[13] = 0;
  const int32_t g = SendRec(2606, 0, &r);
  VoElement local{};
  Held h;
  r.s[10] = g, r.s[11] = 0;
  r.s[9] = DrawingWindow();
  // The same slot serves both sends: 2331 gets local's address, then page, paper and layer are set
  // in local before 2334 passes it again.
  r.s[27] = h(&local);
  SendRec(2331, 0, &r);
  Node f;
  ReadNode(first, &f);
  SetPage(local, f.I32(VoE_PAGE));
  local.b[VoE_PAPER] = f.b[VoE_PAPER];
  std::memcpy(local.b + VoE_LAYER, f.b + VoE_LAYER, 2);
  SendRec(2334, 0, &r);
  return g;
}

namespace {
int32_t NextMember(int32_t cur) {
  VoCmdRecord r{};
  r.s[4] = 1;
  r.s[9] = DrawingWindow();
  r.s[11] = 0, r.s[12] = 0, r.s[13] = cur;
  return SendRec(2621, 0, &r);
}

int32_t AddToMark(int32_t mark, int32_t elm) {
  VoCmdRecord& r = S().mark;
  r.s[27] = mark, r.s[28] = elm;
  return SendRec(2496, 0, &r);
}

int32_t CopyGroup(int32_t g, int32_t m, const VoElement* rec, int depth, int32_t limit) {
  // Depth starts at 0, so depth 64 is still copied and 65 gives 0, which leaves that nested group
  // out of its parent's copy.
  if (depth > kMaxDepth) return 0;
  Node gn;
  int32_t n = -1;
  if (ReadNode(g, &gn) && IsHeadKind(gn.Kind())) {
    n = gn.I32(VoN_MEMBERS);
    if (n == 0) return 0;
  }
  const int32_t db = Send32(2428, 0, 0);
  const int32_t mark = Send32(2494, 0, db);
  const HWND w = (HWND)(uintptr_t)(uint32_t)DrawingWindow();
  int32_t steps = 0;  // members walked: never more than the drawing has elements
  int32_t cur = NextMember(g);
  // n counts members still to come after cur: with 3 members it is 2 at the first and 0 at the
  // third, where the walk stops. An element that is no head starts at -1, so its walk ends on a
  // zero cur or on the limit.
  --n;
  while (cur && ++steps <= limit) {
    VoElement local{};
    VoGET_ELEMENTEXT(w, cur, 0, &local);
    if (IsHeadKind(Kind(local))) {
      const int32_t copy = CopyGroup(cur, m, rec, depth + 1, limit);
      if (copy) {
        AddToMark(mark, copy);
        RzCopyElmParam(cur, copy);
      }
      // Past the nested group's members.
      int32_t k = VoGET_MEMBERCOUNT(cur);
      // The recursive call walked with its own cursor, so cur must still be moved past the nested
      // members. A head met here adds its count: 2 members, the second a head of 3, make 5 steps.
      while (k > 0 && cur && ++steps <= limit) {
        cur = NextMember(cur);
        --k;
        VoGET_ELEMENTEXT(w, cur, 0, &local);
        if (IsHeadKind(Kind(local))) k += VoGET_MEMBERCOUNT(cur);
        if (!cur) k = -1;
      }
    } else {
      // The replacement is used only for a member that is no head, at whatever depth it lies; a
      // null rec copies that member unchanged.
      const int32_t copy = VoAPD_ELEMENT(cur == m && rec ? rec : &local);
      if (copy) {
        AddToMark(mark, copy);
        RzCopyElmParam(cur, copy);
      }
    }
    if (n == 0 || !cur) break;
    cur = NextMember(cur);
    --n;
  }
  int32_t result = 0;
  // With nothing copied no group is made and the result stays 0. The mark goes out with 2495
  // afterwards in either case, once VoMAKE_GRP has used it.
  if (MarkCount(mark) > 0) {
    result = VoMAKE_GRP(mark);
    RzCopyElmParam(g, result);
  }
  Send(2495, 0, mark);
  return result;
}
}  // namespace

int32_t RzLibCopyMyGroup(int32_t group, int32_t member, const VoElement* replacement) {
  int32_t limit = NodeCount();
  if (limit <= 0) limit = 1 << 20;  // a CAD that does not tell: a generous bound
  return CopyGroup(group, member, replacement, 0, limit);
}

HALVO_FIGURE_EXPORTS(HALVO_SECOND)
