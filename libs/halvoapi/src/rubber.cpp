// Rubber bands: a temporary element shown in the event window that follows the cursor;
// nothing is added to the drawing.
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "halvoapi/ui.h"

using namespace halvo;
using namespace qorv_rec;

namespace {
// Each VoRUB_ call fills an element record and hands it to Show, which converts it to database
// coordinates and sends it with request 2383. The calls share g_rubber and the command record
// S().rubber, so one band must be sent before the next is built. Show leaves s[4] of the command
// record alone; a call that takes a mode writes it there first.
VoElement g_rubber;   // the rubber element record

// Clears what the previous band left behind, then sets the kind and colour 3. The returned
// reference is the shared record, so the next Fresh overwrites it.
VoElement& Fresh(uint16_t kind) {
  std::memset(&g_rubber, 0, sizeof g_rubber);
  SetKind(g_rubber, kind);
  SetI16(g_rubber, VoE_COLOR, 3);
  return g_rubber;
}

int32_t Show(VoElement& e) {
  VoCmdRecord& r = S().rubber;
  // held must outlive SendRec, because the command record carries only the value it gave for e.
  Held held;
  r.s[9] = S().eventWindow;
  r.s[13] = held(&e);
  ToDatabase(e);
  return SendRec(2383, 0, &r);
}

// With z false, Z1 and Z2 keep the zeros that Fresh wrote.
void Points(VoElement& e, VoPoint3 p1, VoPoint3 p2, bool z) {
  SetF64(e, VoE_X1, p1.x), SetF64(e, VoE_Y1, p1.y);
  SetF64(e, VoE_X2, p2.x), SetF64(e, VoE_Y2, p2.y);
  if (z) SetF64(e, VoE_Z1, p1.z), SetF64(e, VoE_Z2, p2.z);
}

int32_t ShowRecord(const VoElement* rec) {
  // Works on a copy because the page, PrepareElement and Show's conversion change the record,
  // while the caller's is const. A null rec shows a zeroed element.
  VoElement copy{};
  if (rec) std::memcpy(&copy, rec, sizeof copy);
  SetPage(copy, 0);
  PrepareElement(copy, true, true);
  return Show(copy);
}
}  // namespace

int32_t VoRUB_LINE(VoPoint3 p1, VoPoint3 p2) {
  VoElement& e = Fresh(1);
  Points(e, p1, p2, true);
  return Show(e);
}
int32_t VoRUB_INFLINE(VoPoint3 p1, VoPoint3 p2, int32_t color) {
  VoElement& e = Fresh(1);
  Points(e, p1, p2, false);
  // Must come after Fresh, which has set colour 3.
  SetI16(e, VoE_COLOR, (int16_t)color);
  e.b[VoE_ATTR15] = 15, e.b[VoE_ATTR16] = 15;
  return Show(e);
}
int32_t VoRUB_LINEATTR(VoPoint3 p1, VoPoint3 p2, int32_t lineType) {
  VoElement& e = Fresh(1);
  Points(e, p1, p2, true);
  e.b[VoE_LTYPE] = (uint8_t)lineType;
  return Show(e);
}
int32_t VoRUB_CIRC(VoPoint3 centre, double radius) {
  VoElement& e = Fresh(3);
  SetF64(e, VoE_X1, centre.x), SetF64(e, VoE_Y1, centre.y), SetF64(e, VoE_RADIUS, radius);
  return Show(e);
}
int32_t VoRUB_ARC(VoPoint3 centre, double start, double end, double radius) {
  VoElement& e = Fresh(4);
  SetF64(e, VoE_X1, centre.x), SetF64(e, VoE_Y1, centre.y), SetF64(e, VoE_RADIUS, radius);
  SetF64(e, VoE_ARC_START, start), SetF64(e, VoE_ARC_END, end);
  SetI16(e, VoE_ARC_DIR, 0);
  return Show(e);
}
int32_t VoRUB_CHAR(VoPoint3 pos, int32_t a, int32_t, double t1, double t2, double t3, double t4, int32_t f,
                   int32_t g, int32_t, int32_t) {
  VoElement& e = Fresh(5);
  FillTextLayout(e, pos, a, t1, t2, t3, t4, f, g);
  return Show(e);
}
int32_t VoRUB_LINEADD(int32_t mode, VoPoint3 p1, VoPoint3 p2) {
  VoElement& e = Fresh(1);
  Points(e, p1, p2, false);
  S().rubber.s[4] = mode;
  return Show(e);
}
int32_t VoRUB_ELEM(const VoElement* rec) { return ShowRecord(rec); }
int32_t VoRUB_ADDELEM(int32_t mode, const VoElement* rec) {
  S().rubber.s[4] = mode;
  return ShowRecord(rec);
}
int32_t VoRUB_DSPALL(int32_t mode) {
  VoCmdRecord& r = S().rubber;
  r.s[9] = S().eventWindow;
  r.s[4] = mode;
  return SendRec(2384, 0, &r);
}

int32_t VoMoveWakuRub(VoPoint3 p1, VoPoint3 p2, double d1, double d2, int32_t i1, int32_t i2) {
  double a[3] = {p1.x, p1.y, p1.z}, b[3] = {p2.x, p2.y, p2.z};
  PointToDatabase(a);
  PointToDatabase(b);
  // A local record, so the mode and slots of the shared rubber record stay as they were.
  VoCmdRecord r{};
  Held held;
  r.s[4] = i1;
  r.s[7] = held(&d1);
  r.s[8] = held(&d2);
  r.s[9] = S().eventWindow;
  r.s[12] = i2;
  // A double fills two 4-byte slots: a's x goes to 15-16 and y to 17-18, b's to 21-22 and 23-24.
  // The z values are converted but not sent.
  std::memcpy(&r.s[15], &a[0], 8), std::memcpy(&r.s[17], &a[1], 8);
  std::memcpy(&r.s[21], &b[0], 8), std::memcpy(&r.s[23], &b[1], 8);
  return SendRec(2385, 0, &r);
}

HALVO_RUBBER_EXPORTS(HALVO_SECOND)
