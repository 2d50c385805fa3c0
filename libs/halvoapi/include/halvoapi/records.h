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
static_assert(offsetof(VoCmdRecord, s[9]) == 36 && offsetof(VoCmdRecord, s[34]) == 136);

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

// Byte offsets of the element fields the library reads or writes (the record crosses to
// the CAD as bytes).
enum VoElementField : int {
  VoE_KIND = 0, VoE_WORD = 2, VoE_LAYER = 4, VoE_PAPER = 6, VoE_PAGE = 7, VoE_COLOR = 11, VoE_LTYPE = 13,
  VoE_WIDTH = 14, VoE_ATTR15 = 15, VoE_ATTR16 = 16, VoE_FACTOR1 = 17, VoE_FACTOR2 = 25,
  VoE_X1 = 33, VoE_Y1 = 41, VoE_Z1 = 49, VoE_X2 = 57, VoE_Y2 = 65, VoE_Z2 = 73, VoE_RADIUS = 57,
  VoE_CIRC_NORMAL = 65, VoE_ARC_START = 65, VoE_ARC_END = 73, VoE_ARC_DIR = 81, VoE_ARC_NORMAL = 83,
  VoE_K6_NORMAL = 89, VoE_K7_START = 89, VoE_K7_END = 97, VoE_K7_DIR = 105, VoE_K7_NORMAL = 107,
  VoE_TEXT_L1 = 30, VoE_TEXT_L2 = 46, VoE_TEXT_L3 = 54, VoE_TEXT_L4 = 62, VoE_TEXT_CHARS = 70,
  VoE_TEXT_FLAGS = 102, VoE_TEXT_X = 112, VoE_TEXT_Y = 120, VoE_TEXT_Z = 128, VoE_TEXT_VALUE = 136,
  VoE_TEXT_NORMAL = 140, VoE_TRAIL = 172,
  // node fields behind the record (read through the CAD's node read)
  VoN_GROUP_ATTR = 33, VoN_GROUP_LINK = 186, VoN_FIGURE_HEAD = 190, VoN_MEMBERS = 198,
};
// The same places as the drawing library names them (compared as numbers).
static_assert(+VoE_KIND == +QE_KIND && +VoE_LAYER == +QE_LAYER && +VoE_PAPER == +QE_PAGEMODE && +VoE_PAGE == +QE_PAGE);
static_assert(+VoE_COLOR == +QE_COLOR && +VoE_LTYPE == +QE_LTYPE && +VoE_WIDTH == +QE_WIDTH);
static_assert(+VoE_X1 == +QE_X1 && +VoE_Y1 == +QE_Y1 && +VoE_Z1 == +QE_Z1 && +VoE_X2 == +QE_X2 && +VoE_Y2 == +QE_Y2 &&
              +VoE_Z2 == +QE_Z2);
static_assert(+VoE_RADIUS == +QE_RADIUS && +VoE_ARC_START == +QE_START && +VoE_ARC_END == +QE_END && +VoE_ARC_DIR == +QE_DIR);
static_assert(+VoE_K7_START == +QE_ELL_START && +VoE_K7_END == +QE_ELL_END && +VoE_K7_DIR == +QE_ELL_DIR);
static_assert(+VoE_TEXT_L1 == +QE_TEXT_ANGLE && +VoE_TEXT_L2 == +QE_TEXT_HEIGHT && +VoE_TEXT_L3 == +QE_TEXT_WFACTOR &&
              +VoE_TEXT_L4 == +QE_TEXT_SPACING);
static_assert(+VoE_TEXT_FLAGS == +QE_TEXT_FLAGS && +VoE_TEXT_X == +QE_TEXT_X && +VoE_TEXT_Y == +QE_TEXT_Y &&
              +VoE_TEXT_VALUE == +QE_TEXT_REF);
static_assert(offsetof(QorvElement, extra) == VoE_TRAIL);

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
