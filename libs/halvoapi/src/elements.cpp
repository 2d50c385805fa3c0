// Element, group and display operations that are one message each.
#include "binding.h"
#include "exportlist.h"

using namespace halvo;

// Turns element, group and display calls into messages to the bound CAD window and hands back its
// 32-bit answer. Short calls pack their arguments into wParam and lParam. Others fill a record: a
// fresh one, whose unset slots are 0, or a persistent one in State, whose unset slots keep what an
// earlier call left. Without a bound window the sends answer 0.
int32_t VoDEL_ELEMENT(int32_t elm, int32_t b) {
  VoCmdRecord r = StackRecord();
  r.s[10] = elm, r.s[11] = b;
  return SendRec(2325, 0, &r);
}
int32_t VoDEL_ALL() { return Send32(2327, 0, 0); }
// The address in out goes into a 32-bit slot as a registered handle, so h must live until the send
// has returned; a null out leaves slot 13 at 0.
int32_t VoGET_MEMOELEMENT(int32_t a, int32_t b, VoElement* out) {
  Held h;
  VoCmdRecord r = StackRecord();
  r.s[10] = a, r.s[11] = b, r.s[13] = h(out);
  return SendRec(2654, 0, &r);
}
int32_t VoCOPY_ELMS(int32_t mark) { return Send32(2500, 0, mark); }
int32_t VoMOVE_ELMS(int32_t mark) { return Send32(2501, 0, mark); }
int32_t VoDEL_ELMS(int32_t mark) { return Send32(2502, 0, mark); }
// b passes through uint32_t so that a negative value is not sign-extended in a 64-bit wParam: -1
// becomes 0xFFFFFFFF.
int32_t VoTRANS_ELMS(int32_t a, int32_t b) { return Send32(33868, (uint32_t)b, a); }

namespace {
int32_t MoveElements(unsigned msg, uintptr_t w, int32_t mark, int32_t b, const int32_t* pageArgs) {
  VoCmdRecord& r = S().elementMove;
  r.s[12] = mark, r.s[27] = b;
  // The layer calls pass null, so slots 28 and 29 still hold the last page call's values; wParam
  // is 0 for the layer forms and 1 for the page forms.
  if (pageArgs) r.s[28] = pageArgs[0], r.s[29] = pageArgs[1];
  return SendRec(msg, w, &r);
}
}  // namespace
int32_t VoLAYCOPY_ELMS(int32_t mark, int32_t layer) { return MoveElements(2520, 0, mark, layer, nullptr); }
int32_t VoPAGECOPY_ELMS(int32_t mark, int32_t b, int32_t c, int32_t d) {
  const int32_t more[2] = {c, d};
  return MoveElements(2520, 1, mark, b, more);
}
int32_t VoLAYMOVE_ELMS(int32_t mark, int32_t layer) { return MoveElements(2521, 0, mark, layer, nullptr); }
int32_t VoPAGEMOVE_ELMS(int32_t mark, int32_t b, int32_t c, int32_t d) {
  const int32_t more[2] = {c, d};
  return MoveElements(2521, 1, mark, b, more);
}
int32_t VoCPY_ALLATTR(int32_t source, int32_t target) {
  VoCmdRecord& r = S().attrCopy;
  r.s[27] = source, r.s[28] = target;
  return SendRec(2657, 25, &r);
}

// ---- groups ----------------------------------------------------------------------------
int32_t VoGET_FGRPMEMBER(int32_t elm) {
  VoCmdRecord r = StackRecord();
  r.s[10] = elm;
  return SendRec(2343, 0, &r);
}
int32_t VoGET_FGRPHEADER(int32_t elm) {
  if (!elm) return 0;
  VoCmdRecord r = StackRecord();
  r.s[10] = elm;
  return SendRec(2340, 0, &r);
}
namespace {
int32_t Reserve(unsigned msg, int32_t elm, int32_t s4) {
  VoCmdRecord r{};
  r.s[4] = s4;
  r.s[9] = DrawingWindow();
  r.s[11] = 0, r.s[12] = 0, r.s[13] = elm;
  return SendRec(msg, 0, &r);
}
}  // namespace
int32_t VoRESV_FGRP(int32_t elm) { return Reserve(2339, elm, 0); }
int32_t VoRESV_GGRP(int32_t elm) { return Reserve(2608, elm, 0); }
// Given a group head this yields its first member, given a member the one after it, which is why
// VoGET_NEXTMEMBER can be the same function.
int32_t VoGET_FIRSTMEMBER(int32_t elm) { return Reserve(2621, elm, 1); }
HALVO_SAME(VoGET_NEXTMEMBER, VoGET_FIRSTMEMBER)

// ---- display and highlight ----------------------------------------------------------------
int32_t VoDSP_ALL() { return Send32(2374, 0, 0); }
int32_t VoDSP_ONE(int32_t elm, int32_t b) {
  VoCmdRecord r = StackRecord();
  r.s[10] = elm, r.s[11] = b;
  return SendRec(2326, 0, &r);
}
int32_t VoDSP_ONECOL(int32_t elm, int32_t color) {
  VoCmdRecord r = StackRecord();
  r.s[4] = color, r.s[10] = elm, r.s[11] = 0;
  return SendRec(2341, 0, &r);
}
int32_t VoDSP_MARKCOL(int32_t mark, int32_t color) {
  VoCmdRecord r = StackRecord();
  r.s[4] = color, r.s[10] = mark;
  return SendRec(2638, 0, &r);
}
int32_t VoSET_HILIGHT_COL(int32_t a, int32_t b) {
  // For example a = 3 and b = 2 give 3 + 514 = 517; a = -1 gives 514 and a = 0 gives 0, whatever b
  // is.
  const intptr_t l = a == -1 ? 514 : a == 0 ? 0 : (intptr_t)a + 257 * (intptr_t)b;
  return Send32(2519, 0, l);
}
int32_t VoDSP_HILIGHT_ON(int32_t a) { return Send32(2375, 0, a); }
int32_t VoDSP_HILIGHT_OFF(int32_t a) { return Send32(2376, 0, a); }
// The mark goes out twice, first with 2503 and then with 2379; only the second answer reaches the
// caller.
int32_t VoDSP_HILIGHT_MON(int32_t mark) {
  Send(2503, 1, mark);
  return Send32(2379, 0, mark);
}
int32_t VoDSP_HILIGHT_MOFF(int32_t mark) {
  Send(2503, 0, mark);
  return Send32(2380, 0, mark);
}
int32_t VoDSP_HILIGHT_CLEAR() { return Send32(2377, 0, 0); }
int32_t VoDispLayout(int32_t a) {
  if (a != 0 && a != 1) return 0;
  return SendRec(a == 0 ? 2589 : 2588, 0, &S().answer);
}
int32_t VoGetClipRect(VoDRect* out) { return Send32(2615, 1, Addr(out)); }

HALVO_ELEMENT_EXPORTS(HALVO_SECOND)
HALVO_GROUP_EXPORTS(HALVO_SECOND)
HALVO_DISPLAY_EXPORTS(HALVO_SECOND)
