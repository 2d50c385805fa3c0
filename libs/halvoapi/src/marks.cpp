// Tags, extra buffers and tag searches; mark sets; the drawing database, layers and undo.
#include "binding.h"
#include "exportlist.h"

using namespace halvo;

// Passes each request on to the CAD as a message, with single values as message parameters and
// larger requests in a VoCmdRecord kept in the session state. Those records are shared between
// calls: a function sets the slots it needs and leaves the others as they were. A pointer bound
// for a slot goes through a local Held, which stays in scope until the message has been answered.
// Creating a mark set, asking for the current database and searching by element or group take two
// messages, sent in a fixed order.
int32_t VoGET_TAGVALUE(int32_t elm) { return Send32(2329, 8, elm); }
// With which = 8 this sends the same message as VoGET_TAGVALUE.
int32_t VoGET_EXTTAGVALUE(int32_t elm, int32_t which) { return Send32(2329, (uint32_t)which, elm); }
int32_t VoSET_TAGVALUE(int32_t elm, const void* value) {
  Held h;
  // The four tag functions that use attrCopy fill different slots: the value setters 27 and 28,
  // the string pair 10 and 2. Values of an earlier call therefore stay in the slots not named
  // here.
  VoCmdRecord& r = S().attrCopy;
  r.s[27] = elm, r.s[28] = h(value);
  return SendRec(2330, 8, &r);
}
int32_t VoSET_EXTTAGVALUE(int32_t elm, int32_t which, const void* value) {
  Held h;
  VoCmdRecord& r = S().attrCopy;
  r.s[27] = elm, r.s[28] = h(value);
  return SendRec(2330, (uint32_t)which, &r);
}
int32_t VoGET_FTAGSTR(int32_t elm, char* out) {
  Held h;
  VoCmdRecord& r = S().attrCopy;
  // The record carries only the handle of out and no size, so the caller has to know how much room
  // is needed.
  r.s[10] = elm, r.s[2] = h(out);
  return SendRec(2585, 0, &r);
}
int32_t VoSET_FTAGSTR(int32_t elm, const char* text) {
  Held h;
  VoCmdRecord& r = S().attrCopy;
  r.s[10] = elm, r.s[2] = h(text);
  return SendRec(2586, 0, &r);
}
int32_t VoGET_EXBUF(int32_t which, void* out) { return Send32(2616, (uint32_t)which, Addr(out)); }
int32_t VoSET_EXBUF(int32_t which, const void* data) { return Send32(2617, (uint32_t)which, Addr(data)); }
int32_t VoSET_SERCHMASK(void* mask) { return Send32(2227, 0, Addr(mask)); }
int32_t VoGET_SERCHMASK(void* mask) { return Send32(2228, 0, Addr(mask)); }
int32_t VoSERCH_TAGSTR(const char* text, int32_t b) {
  Held h;
  VoCmdRecord& r = S().search;
  r.s[2] = h(text), r.s[3] = b;
  // The window is asked for on each call, because the record would otherwise still name the one of
  // an earlier search.
  r.s[9] = DrawingWindow();
  r.s[11] = 0;
  return SendRec(2229, 0, &r);
}
int32_t VoSERCH_TAGELM(int32_t a, int32_t b) {
  // The value b goes ahead in a message of its own, whose answer is dropped; 2224 then carries a
  // and gives the result. Swapping the two would send the request before its second value.
  Send(2225, 0, b);
  return Send32(2224, 0, a);
}
int32_t VoSERCH_TAGFGRP(int32_t a, int32_t b) {
  Send(2225, 0, b);
  // Same message as in VoSERCH_TAGELM; the 1 in place of 0 tells the two searches apart.
  return Send32(2224, 1, a);
}

// ---- mark sets ------------------------------------------------------------------------
int32_t VoMARK_MAKE() {
  // The answer to 2428 goes straight into 2494. RzExtrMakeMark sends the same 2494 with a database
  // the caller chooses.
  const intptr_t db = Send(2428, 0, 0);
  return Send32(2494, 0, db);
}
int32_t RzExtrMakeMark(int32_t db) { return Send32(2494, 0, db); }
int32_t VoMARK_FREE(int32_t mark) { return Send32(2495, 0, mark); }
int32_t VoCOUNT_MARKINDEX(int32_t mark) { return Send32(2493, 0, mark); }
namespace {
// Common step of the index and extr functions: the mark goes in slot 27, the element or index in
// slot 28, and the message number alone decides what is done.
int32_t MarkOp(unsigned msg, int32_t a, int32_t b) {
  VoCmdRecord& r = S().mark;
  r.s[27] = a, r.s[28] = b;
  return SendRec(msg, 0, &r);
}
}  // namespace
int32_t VoGET_MARKINDEX(int32_t mark, int32_t b) { return MarkOp(2498, mark, b); }
int32_t VoSET_MARKINDEX(int32_t mark, int32_t elm) { return MarkOp(2496, mark, elm); }
HALVO_SAME(VoSET_MARKEXTR, VoSET_MARKINDEX)
int32_t VoGET_MARKEXTR(int32_t mark, int32_t index) { return MarkOp(2648, mark, index); }
int32_t VoDEL_MARKINDEX(int32_t mark, int32_t elm) { return MarkOp(2497, mark, elm); }
HALVO_SAME(VoDEL_MARKEXTR, VoDEL_MARKINDEX)
int32_t VoMARK_CHECK(int32_t mark, int32_t elm) {
  VoCmdRecord& r = S().mark;
  // The slots differ from those of MarkOp, though the record is the same: element in 10, mark in
  // 11.
  r.s[10] = elm, r.s[11] = mark;
  return SendRec(2492, 0, &r);
}
HALVO_SAME(VoMARK_CEHCK, VoMARK_CHECK)
int32_t VoGET_SYSTEMMARK() { return Send32(2605, 0, 0); }
int32_t VoSET_MARKPAGE(int32_t mark, int32_t page) {
  VoCmdRecord& r = S().page;
  r.s[1] = page, r.s[27] = mark;
  return SendRec(2657, 12, &r);
}

// ---- drawing database, layers, undo ------------------------------------------------------
int32_t VoMAKE_DB() { return Send32(2539, 0, 0); }
int32_t VoINIT_DB(int32_t db) { return Send32(2540, 0, db); }
int32_t VoDEL_DB(int32_t db) { return Send32(2541, 0, db); }
int32_t VoGET_NOWDB() {
  // The answer to 2429 is the argument of 2538, so this one has to come first.
  const intptr_t w = Send(2429, 0, 0);
  return Send32(2538, 0, w);
}
int32_t VoLOCK_DB() { return Send32(2526, 0, 0); }
int32_t VoUNLOCK_DB() { return Send32(2527, 0, 0); }
int32_t VoGET_DB_LAY(void* layers) { return Send32(2537, 0, Addr(layers)); }
int32_t VoSET_DB_LAY(void* layers) { return Send32(2536, 0, Addr(layers)); }
int32_t VoLAYER_CHK(int32_t layer) { return Send32(2622, 0, layer); }
// The page argument is moved up by one, which keeps 0 for the plain check of VoLAYER_CHK: a = 0
// sends 1, and a = -1 would send the same as VoLAYER_CHK.
int32_t VoLAYER_PAGECHK(int32_t a, int32_t layer) { return Send32(2622, (uint32_t)(a + 1), layer); }
int32_t VoGetLayName(int32_t layer, char* name, char* b) {
  Held h;
  VoCmdRecord& r = S().layNameGet;
  r.s[27] = layer, r.s[2] = h(name), r.s[3] = h(b);
  return SendRec(2636, 0, &r);
}
const char* VoLayNamePtr(int32_t layer) {
  // Shares message 2636 with VoGetLayName, but has a record of its own and sends 1 as the first
  // parameter. The answer is itself a pointer, so it comes through Send at full width and not
  // through Send32.
  VoCmdRecord& r = S().layNamePtr;
  r.s[27] = layer;
  return (const char*)Send(2636, 1, Addr(&r));
}
int32_t VoSetLayName(int32_t layer, const char* name, const char* b) {
  Held h;
  VoCmdRecord& r = S().layNameSet;
  r.s[27] = layer, r.s[2] = h(name), r.s[3] = h(b);
  return SendRec(2637, 0, &r);
}
int32_t VoBREAK_UNDO() { return Send32(2514, 0, 0); }
int32_t VoSTART_UNDO() { return Send32(2612, 0, 0); }
int32_t VoSTOP_UNDO() { return Send32(2611, 0, 0); }
// Sleep and wake are one message with 1 or 0, while start and stop have a message number each.
int32_t VoSLEEP_UNDO() { return Send32(2645, 0, 1); }
int32_t VoWAKEUP_UNDO() { return Send32(2645, 0, 0); }
int32_t VoCLEAR_UNDO(int32_t a) { return Send32(2574, 0, a); }
HALVO_SAME(VoCKEAR_UNDO, VoCLEAR_UNDO)
int32_t VoUNDOKEY(int32_t a) { return Send32(2522, 1, a); }

HALVO_TAG_EXPORTS(HALVO_SECOND)
HALVO_MARK_EXPORTS(HALVO_SECOND)
HALVO_DB_EXPORTS(HALVO_SECOND)
