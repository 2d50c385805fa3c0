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

// The 24 event bytes the CAD writes with each event (at offset 8 of the event record).
struct VoEventBytes {
  uint8_t b[24];
};
static_assert(sizeof(VoEventBytes) == 24);
// The event record a plug-in hands to VoGET_EVENT: the event selection at 0 (bit 0x10 of
// its first byte asks for callback mode), the event data at 8, the callback at 36 (a full
// address here, read unaligned).
constexpr int kVoEventSelection = 0, kVoEventData = 8, kVoEventCallback = 36;
constexpr int kVoEventRecordBytes = 44;
// Inside the event data: a point's x and y (doubles at 0 and 8) and two words (16, 20); a
// picked element's handle at 16; a panel control's id at 0 and its new value at 4.
constexpr int kVoEventElement = 16, kVoEventControlId = 0, kVoEventControlValue = 4;
typedef void (*VoEventCallback)(VoEventBytes, int32_t);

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

// The CAD's current attributes (message 2524): colour, line attributes, layer, text.
struct VoCurrentAttr {
  int16_t color;     // 0
  int16_t pad2;      // 2
  int32_t ltype;     // 4 low byte
  int32_t width;     // 8 low byte
  int32_t attr15;    // 12 low byte
  int32_t attr16;    // 16 low byte
  uint16_t layer;    // 20
  uint8_t gap[258];  // 22
  char text[64];     // 280 zero-terminated
};
static_assert(sizeof(VoCurrentAttr) == 344);
static_assert(offsetof(VoCurrentAttr, layer) == 20 && offsetof(VoCurrentAttr, text) == 280);

// What the CAD's node read (message 2990) hands over: the first 202 bytes of an element
// node, its links as element handles. With wParam 0 the message answers the number of
// element nodes of the drawing (a walk over links never takes more steps than that).
constexpr unsigned kVoNodeRead = 2990, kVoNodePatch = 2991, kVoRasterRender = 2992;
constexpr int kVoNodeBytes = 202;
struct VoNodePatch {
  int32_t offset;
  int32_t length;
  uint8_t bytes[174];
};
static_assert(sizeof(VoNodePatch) == 182);

// The page buffer of the page bits (message 2657 wParam 2 and 3): words 17-32 the display
// bits, 33-48 the detection bits, bits 0-511 each.
struct VoPageBits {
  uint32_t w[49];
};
static_assert(sizeof(VoPageBits) == 196);

// The raster descriptor in the CAD's view data (112 bytes); addresses are global-memory
// handles here.
struct VoRasterDesc {
  int32_t w0;           // 0
  int32_t made;         // 4 non-zero once the raster data are made
  int32_t w8;           // 8
  uint32_t bits;        // 12 global-memory handle of the bits: (width + 15) / 16 x (height + 10) words
  uint8_t gap16[32];    // 16
  int32_t width;        // 48 pixels
  int32_t height;       // 52
  uint8_t gap56[8];     // 56
  double widthMm;       // 64
  double heightMm;      // 72
  double factor1;       // 80
  double factor2;       // 88
  double zero1;         // 96
  double zero2;         // 104
};
static_assert(sizeof(VoRasterDesc) == 112);
static_assert(offsetof(VoRasterDesc, width) == 48 && offsetof(VoRasterDesc, widthMm) == 64 &&
              offsetof(VoRasterDesc, zero2) == 104);

// The extended raster request (72 bytes).
struct VoRasterRequestExt {
  int32_t a[9];  // 0..32
  double d1;     // 36
  double d2;     // 44
  int32_t k;     // 52
  double d3;     // 56
  double d4;     // 64
};
static_assert(sizeof(VoRasterRequestExt) == 72 && offsetof(VoRasterRequestExt, d3) == 56);

// The CAD's window structure behind its drawing window (the window's extra value 0 is
// its address handle): at 20 the address handle of the view data, at 56, 80 and 831 the
// three scales of the view modes, at 803 the view mode. The view data holds at 56 the
// global-memory handle of the raster descriptor.
constexpr int kVoWndViewData = 20, kVoWndScale0 = 56, kVoWndScale1 = 80, kVoWndMode = 803, kVoWndScale2 = 831;
constexpr int kVoWndBytes = 839;
constexpr int kVoViewRaster = 56;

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
