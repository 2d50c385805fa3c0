// The records that cross between a command plug-in, this library and the CAD main window.
// They keep their Windows sizes and offsets: the CAD reads them at fixed offsets. A slot
// that holds an address on Windows holds a 32-bit handle of the platform's address
// registry here (plat/addrhandle.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "halvoapidb/qorvdb.h"  // QorvElement: the element record of the drawing library

#pragma pack(push, 1)

// A command record: 35 signed 32-bit slots. A double takes two slots (low word first).
struct VoCmdRecord {
  int32_t s[35];
};
static_assert(sizeof(VoCmdRecord) == 140);

// The raster record: 90 slots; slot 0 the operation, slot 89 the drawing window.
struct VoRasterRecord {
  int32_t s[90];
};
static_assert(sizeof(VoRasterRecord) == 360);

struct VoPoint3 {
  double x, y, z;
};
static_assert(sizeof(VoPoint3) == 24);

// left the smallest x, right the largest, top the largest y, bottom the smallest (y up).
struct VoDRect {
  double left, top, right, bottom;
};
static_assert(sizeof(VoDRect) == 32);
static_assert(offsetof(VoDRect, bottom) == 24);

// The element record as the exports pass it: the drawing library's element and the
// node's trailing word.
using VoElement = QorvElement;
static_assert(sizeof(VoElement) == 174);

// A settings request handed to the CAD (read 33776, write 33777): 20 words, unlisted 0.
//   read:  0 section, 1 key, 2 default, 3 destination, 4 file, 10 buffer size
//   write: 0 section, 1 key, 2 value, 3 file
struct VoProfileRequest {
  int32_t w[20];
};
static_assert(sizeof(VoProfileRequest) == 80);

#pragma pack(pop)

// Slot helpers: a double in two slots, as the CAD reads it.
inline void VoPutDouble(int32_t* slots, int at, double v) {
  static_assert(sizeof(double) == 8);
  __builtin_memcpy(slots + at, &v, 8);
}
inline double VoGetDouble(const int32_t* slots, int at) {
  double v;
  __builtin_memcpy(&v, slots + at, 8);
  return v;
}
