// Measuring tolerances of the drawing walk: lengths and directions between device points,
// with a length below the tolerance counting as none.
#pragma once

namespace ostrel3 {
// Sets both tolerances (each 0..0.1). 1 set; 0 and a message box when one is out of range.
int VoCAL_INIT(double lengthTolerance, double angleTolerance);
// Distance of p1 and p2 (x, y each) into *length: 1 when above the length tolerance, else 0
// and a zero length; 0 until VoCAL_INIT succeeded.
int VoCAL_LENGTH(const double* p1, const double* p2, double* length);
// Direction from p1 to p2 in radians (0..2pi) into *angle; 0 when VoCAL_LENGTH gives 0.
int VoCAL_ANGLE(const double* p1, const double* p2, double* angle);
// Whether VoCAL_INIT has run once in this process.
bool VoCalInitDone();
}  // namespace ostrel3
