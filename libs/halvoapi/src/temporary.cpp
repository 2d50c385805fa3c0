// The window search, the cursor's pick area and the CAD's temporary element database.
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "plat/addrhandle.h"
#include "plat/window.h"

using namespace halvo;

// Searches by window, computes the cursor's pick area and drives the temporary element database.
// Coordinates arrive in input units and are converted to database units before a search or an
// added element is sent. The temporary database calls store their arguments in one shared record,
// then Temp adds the operation and the window and sends it.
int32_t VoSERCH_EW(const double* window4) {
  if (!window4) return Send32(2226, 0, 0);
  double a[3] = {window4[0], window4[1], 0}, b[3] = {window4[2], window4[3], 0};
  PointToDatabase(a);
  PointToDatabase(b);
  double win[4] = {a[0], a[1], b[0], b[1]};
  return Send32(2226, 0, Addr(win));
}

// Returns 0 when there is no window, no data behind it or an unknown mode. With a scale of 2 the
// area is 8 / 2 = 4 database units, then multiplied by the input factor.
double VoGetCursorArea() {
  const HWND w = (HWND)(uintptr_t)(uint32_t)DrawingWindow();
  const uint8_t* wnd = w ? (const uint8_t*)plat::ResolveAddress(GetWindowLong(w, 0)) : nullptr;
  if (!wnd) return 0;
  int32_t mode;
  std::memcpy(&mode, wnd + kVoWndMode, 4);
  const int at = mode == 0 ? kVoWndScale0 : mode == 1 ? kVoWndScale1 : mode == 2 ? kVoWndScale2 : -1;
  if (at < 0) return 0;
  double scale;
  std::memcpy(&scale, wnd + at, 8);
  // The pick area is 8 device pixels.
  const double factor = 8 / scale;
  return factor * Db2InputFactor();
}

namespace {
// Callers must fill their argument slots first, because this sends at once.
int32_t Temp(int32_t op) {
  VoCmdRecord& r = S().tempDb;
  r.s[4] = op;
  r.s[9] = DrawingWindow();
  return SendRec(2620, 0, &r);
}
VoElement g_temp;
}  // namespace

int32_t RzTempDBCreate() { return Temp(1); }
int32_t RzTempDBDestroy() { return Temp(2); }
// Works on g_temp, so the caller's record is not changed; a null rec adds an element that starts
// as all zeros.
int32_t RzTempAddElement(const VoElement* rec) {
  if (rec) std::memcpy(&g_temp, rec, sizeof g_temp);
  else std::memset(&g_temp, 0, sizeof g_temp);
  PrepareElement(g_temp, true, true);
  ToDatabase(g_temp);
  Held h;
  S().tempDb.s[10] = h(&g_temp);
  return Temp(3);
}
int32_t RzTempDelAll() { return Temp(4); }
int32_t RzTempDelElement(int32_t elm) {
  S().tempDb.s[10] = elm;
  return Temp(5);
}
// Shares operation 6 with RzTempDispCol, so slot 1 must be set to -1 each time or an earlier
// colour would be sent again.
int32_t RzTempDisplay() {
  S().tempDb.s[1] = -1;
  return Temp(6);
}
int32_t RzTempDispCol(int32_t color) {
  S().tempDb.s[1] = color;
  return Temp(6);
}
int32_t RzTempReadElement(int32_t a, int32_t b, VoElement* rec) {
  Held h;
  VoCmdRecord& r = S().tempDb;
  r.s[10] = a, r.s[11] = b, r.s[13] = h(rec);
  const int32_t answer = Temp(7);
  // Conversion to input units has to wait until Temp has returned, since the record is filled
  // during that send.
  if (rec) ToInput(*rec);
  return answer;
}
int32_t RzTempDispOne(int32_t elm, int32_t color) {
  S().tempDb.s[10] = elm, S().tempDb.s[1] = color;
  return Temp(8);
}
int32_t RzTempChgElement(int32_t elm, int32_t b, const VoElement* rec) {
  Held h;
  VoCmdRecord& r = S().tempDb;
  r.s[10] = elm, r.s[11] = b, r.s[13] = h(rec);
  return Temp(9);
}
// The answer to message 2630 is passed on to message 2494, so the order is fixed.
int32_t RzTempMakeMark() {
  const intptr_t db = Send(2630, 0, 0);
  return Send32(2494, 0, db);
}

HALVO_TEMP_EXPORTS(HALVO_SECOND)
