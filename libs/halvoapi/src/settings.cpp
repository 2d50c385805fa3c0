// Numeric settings, DDE exchange, pages and views.
#include "binding.h"
#include "exportlist.h"

using namespace halvo;

namespace {
// Wraps numeric settings, DDE exchange and page operations as thin calls that fill a record and
// send it as a message. Numeric, DDE and page calls each have their own record in S(), which
// outlives the call, so a slot that a function does not write goes out with its earlier value.
// Numeric calls put the operation in slot 4, DDE calls mostly have a message each, and page calls
// share message 2657 with the operation as its second argument. Arguments must be in the record
// before SendRec runs.
int32_t Numeric(int32_t op, int slot, int32_t value) {
  VoCmdRecord& r = S().numeric;
  r.s[4] = op;
  if (slot >= 0) r.s[slot] = value;
  r.s[9] = DrawingWindow();
  return SendRec(2619, 0, &r);
}
// h lives until the return expression has been evaluated, so the slot value made from out stays
// held during the whole send.
int32_t NumericOut(int32_t op, int slot, void* out) {
  Held h;
  return Numeric(op, slot, h(out));
}
// The double goes into the record from slot 15 on; slot -1 then tells Numeric to write no
// argument, and its 0 is ignored.
int32_t NumericDouble(int32_t op, double v) {
  VoPutDouble(S().numeric.s, 15, v);
  return Numeric(op, -1, 0);
}
}  // namespace

// Getters have the odd operations and setters the even ones: 1 and 2 for EPS, up to 9 and 10 for
// MaxVal. Doubles come back through the address in slot 7, the digit count through slot 5, and
// VoGetZero answers by its return value.
int32_t VoGetEPS(double* out) { return NumericOut(1, 7, out); }
int32_t VoSetEPS(double v) { return NumericDouble(2, v); }
int32_t VoGetEPSANGLE(double* out) { return NumericOut(3, 7, out); }
int32_t VoSetEPSANGLE(double v) { return NumericDouble(4, v); }
int32_t VoGetDigit(int32_t* out) { return NumericOut(5, 5, out); }
int32_t VoSetDigit(int32_t digits) { return Numeric(6, 1, digits); }
int32_t VoGetZero() { return Numeric(7, -1, 0); }
int32_t VoSetZero(int32_t on) { return Numeric(8, 1, on); }
int32_t VoGetMaxVal(double* out) { return NumericOut(9, 7, out); }
int32_t VoSetMaxVal(double v) { return NumericDouble(10, v); }
// Shares the numeric record but has its own message, so slot 4 carries the argument here and not
// an operation.
int32_t VoLayerSplit(int32_t a) {
  VoCmdRecord& r = S().numeric;
  r.s[4] = a, r.s[9] = DrawingWindow();
  return SendRec(2624, 0, &r);
}
int32_t VoSetZumenFg(int32_t a) {
  VoCmdRecord& r = S().numeric;
  r.s[4] = a, r.s[9] = DrawingWindow();
  return SendRec(2629, 0, &r);
}

// ---- DDE ----------------------------------------------------------------------------------
namespace {
// Refreshes the window and clears slot 11 for each call; the caller fills the other slots that its
// message needs.
VoCmdRecord& Dde() {
  VoCmdRecord& r = S().dde;
  r.s[9] = DrawingWindow();
  r.s[11] = 0;
  return r;
}
}  // namespace
// The calls that need at most one argument skip the record and pass it directly as the last
// message argument.
int32_t VoDDE_CINIT(const char* a) { return Send32(2479, 0, Addr(a)); }
int32_t VoDDE_CEXIT() { return Send32(2480, 0, 0); }
int32_t VoDDE_CONNECT() { return Send32(2476, 0, 0); }
int32_t VoDDE_DISCONNECT() { return Send32(2477, 0, 0); }
int32_t VoDDE_EXECUTE(const char* command) { return Send32(2478, 0, Addr(command)); }
int32_t VoDDE_NEWADD(int32_t a, const char* b, const char* c) {
  Held h;
  VoCmdRecord& r = Dde();
  r.s[10] = a, r.s[2] = h(b), r.s[3] = h(c);
  return SendRec(2564, 0, &r);
}
namespace {
// Serves both reading and updating. Only the addresses of c and d are stored, so the const here
// does not stop VoDDE_READDATA from handing over writable buffers.
int32_t DdeData(unsigned msg, int32_t a, int32_t b, const char* c, const char* d) {
  Held h;
  VoCmdRecord& r = Dde();
  r.s[10] = a, r.s[4] = b, r.s[2] = h(c), r.s[3] = h(d);
  return SendRec(msg, 0, &r);
}
}  // namespace
int32_t VoDDE_READDATA(int32_t a, int32_t b, char* c, char* d) { return DdeData(2565, a, b, c, d); }
int32_t VoDDE_GETNUM(int32_t a) {
  VoCmdRecord& r = Dde();
  r.s[10] = a;
  return SendRec(2566, 0, &r);
}
int32_t VoDDE_UPDATEDATA(int32_t a, int32_t b, const char* c, const char* d) { return DdeData(2567, a, b, c, d); }
int32_t VoDDE_DELDATA(int32_t a) {
  VoCmdRecord& r = Dde();
  r.s[10] = a;
  return SendRec(2568, 0, &r);
}
int32_t VoDDE_T_CONNECT(const char* a) { return Send32(2593, 0, Addr(a)); }
int32_t VoDDE_T_DISCONNECT() { return Send32(2594, 0, 0); }
int32_t VoDDE_T_EXEC(const char* a) { return Send32(2595, 0, Addr(a)); }

// ---- pages and views ------------------------------------------------------------------------
namespace {
// A negative slot would send the record as it stands; the callers here all name a slot.
int32_t Page(uintptr_t op, int slot, int32_t v) {
  VoCmdRecord& r = S().page;
  if (slot >= 0) r.s[slot] = v;
  return SendRec(2657, op, &r);
}
// Unlike Page, this does not test the slot numbers, so both must be valid indexes.
int32_t Page2(uintptr_t op, int slotA, int32_t a, int slotB, int32_t b) {
  VoCmdRecord& r = S().page;
  r.s[slotA] = a, r.s[slotB] = b;
  return SendRec(2657, op, &r);
}
// Resets the whole record, so that nothing left by an earlier page call goes out with operations
// 10 and 11.
int32_t PageCleared(uintptr_t op) {
  S().page = VoCmdRecord{};
  return SendRec(2657, op, &S().page);
}
}  // namespace
int32_t VoGetCurrentPage() { return Send32(2657, 0, 0); }
int32_t VoSetCurrentPage(int32_t page) { return Page(1, 1, page); }
int32_t VoUsePage(int32_t a) { return Send32(2657, 4, a); }
int32_t VoAddPage(int32_t a, int32_t b) { return Page2(5, 1, a, 10, b); }
namespace {
// A page and the address of the caller's block (slots 1 and 2).
int32_t PageBlock(uintptr_t op, int32_t page, void* block) {
  // Must stay in scope until Page2 returns, because the slot made from block is used during that
  // send.
  Held h;
  return Page2(op, 1, page, 2, h(block));
}
}  // namespace
// Operations 6 and 8 belong to the GET calls, 7 and 9 to the matching SET calls; all four pass the
// page in slot 1 and the block in slot 2.
int32_t VoGET_DB_PAGELAY(int32_t page, void* layers) { return PageBlock(6, page, layers); }
int32_t VoSET_DB_PAGELAY(int32_t page, void* layers) { return PageBlock(7, page, layers); }
int32_t VoGET_DB_PAGEHEAD(int32_t page, void* head) { return PageBlock(8, page, head); }
int32_t VoSET_DB_PAGEHEAD(int32_t page, void* head) { return PageBlock(9, page, head); }
int32_t VoDspPaper() { return PageCleared(10); }
int32_t VoDspModel() { return PageCleared(11); }
int32_t VoGetPageLv(int32_t page) { return Page(13, 1, page); }
int32_t VoGetDownNextPage(int32_t page, int32_t b) { return Page2(14, 1, page, 27, b); }
int32_t VoDspView(int32_t a) { return Page(15, 10, a); }
int32_t VoGetSpace() { return Send32(2657, 16, 0); }
int32_t VoGetPageSpace(int32_t page) { return Page(17, 1, page); }
int32_t VoSetTransFg(int32_t a) { return Send32(2657, 21, a); }
int32_t VoChkExtrZumenPage(int32_t page) { return Page(23, 1, page); }
// The handle travels as a full-width message argument, not in a record slot.
int32_t VoSetCurrentWnd(HWND wnd) { return Send32(2657, 24, (intptr_t)wnd); }
int32_t VoGetNextPageID(int32_t page) { return Send32(2657, 27, page); }
int32_t VoGetUpPageID(int32_t page) { return Send32(2657, 28, page); }

// Applies HALVO_SECOND to the names in each list; the exports test expects every "Hv_" name to
// have the same address as its plain name.
HALVO_NUMERIC_EXPORTS(HALVO_SECOND)
HALVO_DDE_EXPORTS(HALVO_SECOND)
HALVO_PAGE_EXPORTS(HALVO_SECOND)
