// The digitizer's area library: the point list of a take-off, the check that a new edge
// does not cross the polygon drawn so far, and the area of the closed polygon.
//
// One point list per program (the take-off has one at a time), for up to 1,000 points.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DegiAreaRec {
  int32_t count;      // points handed over
  int32_t zero[4];
  int32_t one[2];
  double area;        // written by CalcMenseki
};
#pragma pack(pop)
static_assert(sizeof(DegiAreaRec) == 36, "DegiAreaRec is 36 bytes");
static_assert(offsetof(DegiAreaRec, area) == 28, "area at byte 28");

constexpr int kDegiAreaMaxPoints = 1000;

extern "C" {
// The length and angle tolerances of the checks.
void AreaVoCAL_INIT(double lengthTolerance, double angleTolerance);
void CalcDegiPosCntInit();
// Stores point `index` (the next one); points past the room are not stored.
void CalcDegiPosSet(double x, double y, int index);
void CalcDegiPosGet(double* x, double* y, int index);
int CalcDegiPosCntGet();
void CalcDegiPosUndo();
// 1 when the edge (x1, y1)-(x2, y2) may join the stored polygon: it meets no stored edge
// but at the end point it shares with the last one (and, closing, the first). Otherwise
// 0, and the crossing is kept as the clash point.
int MyChkLineLine(DegiAreaRec* rec, double x1, double y1, double x2, double y2);
// The area of the closed polygon of the stored points, into rec->area.
void CalcMenseki(DegiAreaRec* rec);
// Bounding box of the stored points, with the clash point when `withClash` is 1.
void GetDegiAreaMaxMin(double* maxX, double* minX, double* maxY, double* minY, int withClash);
void CalcDegiErrPosGet(double* x, double* y);
}
