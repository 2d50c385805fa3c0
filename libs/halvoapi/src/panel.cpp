// The parameter box's get and set rows, questions, the right-button menu and the raster
// operations that are one message each.
#include "binding.h"
#include "exportlist.h"

using namespace halvo;

namespace {
// Fills numbered slots of a record and sends it to the CAD under the message number of the
// operation. The parameter box functions share one record in the session state, the raster
// functions another and the questions a third, so slots that a call does not set keep their
// earlier values. Menu entries are built in a fresh zeroed record instead. BoxMirror, BoxState,
// Ask and Raster hold the steps common to their groups, and requests that need just one value are
// sent without a record.
VoCmdRecord& Box() { return S().pbox; }
// Rows that carry the control in slots 0-2 and again in 27-29.
int32_t BoxMirror(unsigned msg, int32_t a, int32_t b, const char* text) {
  Held h;
  // The get functions pass their output buffer through this parameter too, so the const is no
  // promise that the buffer is only read. The handle is made once and put in both slots 2 and 29.
  const int32_t c = h(text);
  Box().s[0] = Box().s[27] = a;
  Box().s[1] = Box().s[28] = b;
  Box().s[2] = Box().s[29] = c;
  return SendRec(msg, 0, &Box());
}
// Get and set share one message number; slot 4 tells them apart, 0 for get and 1 for set. The
// value c goes in slot 5 either way.
int32_t BoxState(unsigned msg, int32_t a, int32_t b, int32_t c, int32_t set) {
  Box().s[0] = a, Box().s[1] = b, Box().s[5] = c, Box().s[4] = set;
  return SendRec(msg, 0, &Box());
}
}  // namespace

int32_t VoMAKE_PBOX(int32_t a) { return Send32(2504, 0, a); }
int32_t VoDEL_PBOX(int32_t a) { return Send32(2505, 0, a); }
int32_t VoINIT_PBOX(int32_t a, int32_t b, int32_t c) {
  // Only the upper copy, slots 27 to 29, is filled here; slots 0 to 2 keep what the last call
  // left.
  Box().s[27] = a, Box().s[28] = b, Box().s[29] = c;
  return SendRec(2508, 0, &Box());
}
int32_t VoGET_PBOX_EDIT(int32_t box, int32_t id, char* out) { return BoxMirror(2554, box, id, out); }
int32_t VoSET_PBOX_EDIT(int32_t box, int32_t id, const char* text) { return BoxMirror(2561, box, id, text); }
int32_t VoGET_PBOX_COMBO(int32_t box, int32_t id, char* out) { return BoxMirror(2626, box, id, out); }
int32_t VoSET_PBOX_COMBO(int32_t box, int32_t id, const char* text) { return BoxMirror(2627, box, id, text); }
int32_t VoGET_PBOX_RBTN(int32_t box, int32_t id, int32_t c) { return BoxState(2556, box, id, c, 0); }
int32_t VoSET_PBOX_RBTN(int32_t box, int32_t id, int32_t c) { return BoxState(2556, box, id, c, 1); }
int32_t VoGET_PBOX_CBOX(int32_t box, int32_t id, int32_t c) { return BoxState(2557, box, id, c, 0); }
int32_t VoSET_PBOX_CBOX(int32_t box, int32_t id, int32_t c) { return BoxState(2557, box, id, c, 1); }
int32_t VoGET_PBOX_LIST(int32_t box, int32_t id, int32_t c) { return BoxState(2558, box, id, c, 0); }
int32_t VoSET_PBOX_LIST(int32_t box, int32_t id, int32_t c) { return BoxState(2558, box, id, c, 1); }
int32_t VoOFF_PBOX_PARTS(int32_t box, int32_t id) {
  // Slot 4 is the switch of message 2562: 0 here, 1 in VoON_PBOX_PARTS.
  Box().s[0] = box, Box().s[1] = id, Box().s[4] = 0;
  return SendRec(2562, 0, &Box());
}
int32_t VoON_PBOX_PARTS(int32_t box, int32_t id) {
  Box().s[0] = box, Box().s[1] = id, Box().s[4] = 1;
  return SendRec(2562, 0, &Box());
}
int32_t VoPBOX_COL(int32_t box, int32_t id, int32_t c, int32_t d) {
  // Slot 4 carries the caller's c here, not a 0 or 1 switch. As the record is shared, a function
  // that depends on slot 4 has to set it itself.
  Box().s[0] = box, Box().s[1] = id, Box().s[4] = c, Box().s[10] = d;
  return SendRec(2563, 0, &Box());
}
int32_t VoSETFOCUS(int32_t box, int32_t id) {
  Box().s[0] = box, Box().s[1] = id;
  return SendRec(2591, 0, &Box());
}
int32_t VoSET_KEY(int32_t a, int32_t b, int32_t c) {
  // Slot 2 takes a plain number here, where BoxMirror puts a text handle.
  Box().s[0] = a, Box().s[1] = b, Box().s[2] = c, Box().s[4] = 1;
  return SendRec(2618, 0, &Box());
}
HALVO_SAME(VoSET_KEY2, VoSET_KEY)
int32_t VoSET_NUMDLG(int32_t a, int32_t b, int32_t c, int32_t d) {
  Box().s[0] = a, Box().s[1] = b, Box().s[2] = c, Box().s[10] = d, Box().s[4] = 1;
  return SendRec(2646, 0, &Box());
}

namespace {
// Both questions use this path and differ only in the message number. The unnamed second argument
// of VoYN and VoYNC is not sent.
int32_t Ask(unsigned msg, const char* question, int32_t c) {
  Held h;
  VoCmdRecord& r = S().answer;
  r.s[27] = h(question), r.s[28] = c;
  return SendRec(msg, 0, &r);
}
}  // namespace
int32_t VoYN(const char* question, int32_t, int32_t c) { return Ask(2544, question, c); }
int32_t VoYNC(const char* question, int32_t, int32_t c) { return Ask(2545, question, c); }

// ---- right-button menu --------------------------------------------------------------------
int32_t VoRMENU_INIT() {
  VoCmdRecord r{};
  return SendRec(2599, 0, &r);
}
int32_t VoRMENU_MODE_ON() { return Send32(2600, 0, 1); }
HALVO_SAME(VoRMENU_MODE_OFF, VoRMENU_MODE_ON)
int32_t VoRMENU_ADDSTRING(int32_t id, const char* text) {
  Held h;
  VoCmdRecord r{};
  // Slot 10 gives the kind of entry under message 2601: 1 for a text with its id, 2 for a
  // separator, 4 for a break. The zeroed record keeps id and text at 0 for the last two.
  r.s[10] = 1, r.s[11] = id, r.s[2] = h(text);
  return SendRec(2601, 0, &r);
}
int32_t VoRMENU_SEPARATOR() {
  VoCmdRecord r{};
  r.s[10] = 2;
  return SendRec(2601, 0, &r);
}
int32_t VoRMENU_BREAK() {
  VoCmdRecord r{};
  r.s[10] = 4;
  return SendRec(2601, 0, &r);
}
int32_t VoRMENU_SETMSK(int32_t mask) { return Send32(2623, 0, mask); }
// Any nonzero value is sent as 1, so -5 and 1 have the same effect.
int32_t VoRMENU_RET(int32_t a) { return Send32(2613, 0, a ? 1 : 0); }

// ---- raster operations -----------------------------------------------------------------------
namespace {
VoRasterRecord& Rst() { return S().raster; }
int32_t Raster(int32_t op, bool refreshWindow) {
  // The caller fills its argument slots first; this adds the operation number and, when asked, the
  // current drawing window, then sends the whole record.
  Rst().s[0] = op;
  if (refreshWindow) Rst().s[89] = DrawingWindow();
  return SendRec(2610, 0, &Rst());
}
}  // namespace
int32_t RzRst_ADDRSTR(const char* name, int32_t b, int32_t c) {
  Held h;
  Rst().s[68] = h(name), Rst().s[66] = b, Rst().s[87] = c;
  return Raster(1, false);  // slot 89 keeps the window of the previous operation
}
int32_t RzRst_DELRSTR(const char* name) {
  Held h;
  Rst().s[68] = h(name);
  return Raster(2, true);
}
int32_t RzRst_CHKRSTR() { return Raster(5, true); }
int32_t RzRst_DSPRATR() { return Raster(6, true); }
int32_t RzRst_SYSINFO(int32_t a) {
  Rst().s[88] = a;
  return Raster(7, true);
}
int32_t RzRst_GETDATA(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, char* out, int32_t g,
                      int32_t hh) {
  Held h;
  // Emptied before the request, so the caller finds an empty text when nothing is written. A null
  // out is allowed here.
  if (out) out[0] = 0;
  Rst().s[67] = a, Rst().s[77] = b, Rst().s[78] = c, Rst().s[79] = d, Rst().s[80] = e, Rst().s[88] = f;
  Rst().s[68] = h(out), Rst().s[66] = g, Rst().s[87] = hh;
  return Raster(8, true);
}
int32_t RzGetActualRstrRange(int32_t a, int32_t b) {
  // Slots 87 and 88 are general argument slots whose meaning depends on the operation;
  // RzRst_SYSINFO and RzRst_GETDATA fill 88 with values of their own.
  Rst().s[87] = a, Rst().s[88] = b;
  return Raster(9, true);
}
int32_t RzDrawToRstr(int32_t a) {
  Rst().s[87] = a;
  return Raster(10, true);
}
int32_t RzRstrToDraw(int32_t a) {
  Rst().s[87] = a;
  return Raster(11, true);
}
int32_t RzRst_ExpandRstrData(void* data) {
  Held h;
  Rst().s[68] = h(data);
  return Raster(12, true);
}
int32_t RzRst_CompressRstrData(void* data, int32_t* out) {
  Held h;
  // Slot 88 brings a result back. It is cleared first so that a value left by an earlier
  // operation, such as RzRst_SYSINFO, cannot be taken for it.
  Rst().s[68] = h(data), Rst().s[88] = 0;
  const int32_t answer = Raster(13, true);
  // Read only after the send, since the result comes back in the same record; it is copied
  // whatever the answer was.
  if (out) *out = Rst().s[88];
  return answer;
}

HALVO_PANEL_EXPORTS(HALVO_SECOND)
HALVO_MENU_EXPORTS(HALVO_SECOND)
HALVO_RASTER_EXPORTS(HALVO_SECOND)
