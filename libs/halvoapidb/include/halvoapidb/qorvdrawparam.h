// The draw-parameter record: one paint job of the renderer (QorvDrawPre, QorvDraw,
// QorvDrawAll), and also the view record that the element searches and the drawing files
// read (the drawing handle and the view page mode). 2,372 bytes, packed, little-endian.
//
// Every field that held an address on Windows holds a 32-bit reference here (QorvRef):
// the caller registers its own objects (device context, replacement tables, point sizes,
// abort function, element node, mark set, records) with QorvRefRegister without a drawing
// and stores the reference; the renderer registers what it makes (pens, clip region, stroke
// buffer, font, the device context of dcMode 0 and 1) and drops those at the end of the
// draw. Window fields hold the window handle's 32-bit value.
#pragma once
#include <cstddef>
#include <cstdint>

#ifndef QORV_API
#define QORV_API extern "C" __attribute__((visibility("default")))
#endif

typedef uint32_t QorvRef;  // 0 = none

#pragma pack(push, 1)

// One slot of the pen cache: pen (reference), width in device units, colour, line style.
struct QorvPenSlot {
  QorvRef pen;
  int32_t width;
  uint32_t colour;  // COLORREF
  int32_t style;
};
static_assert(sizeof(QorvPenSlot) == 16);

struct QorvDrawParam {
  int32_t size;                  // 0 2372, set by the caller
  int32_t viewFlag;              // 4 > 0: display tests in view mode 1
  int32_t textMode;              // 8
  int32_t vectorFontSubstitute;  // 12
  // 16 (reserved on Windows) the drawing this view shows, as a reference the caller
  // registered. The element searches and the drawing files read it; the renderer does not.
  QorvRef drawHandle;
  int32_t colourOverride;        // 20 0 off, 1 all in overrideColour, 2 and viewports once more
  int32_t overrideColour;        // 24
  int32_t plainPens;             // 28
  int32_t clashMode;             // 32 0 as is, 1 shifted, 2 inverted
  int32_t xorDraw;               // 36
  int32_t pageFilterOn;          // 40
  int32_t pageFilter;            // 44
  int32_t layerFilterOn;         // 48
  int32_t layerFilter;           // 52
  int32_t deviceTerminatorSize;  // 56
  int32_t devicePointSize;       // 60
  int32_t widthMode;             // 64 0 millimetres, 2 view widths, other hairline
  int32_t colourZeroWhite;       // 68
  int32_t rasterOff;             // 72
  int32_t rasterMode;            // 76
  int32_t rasterColourOn;        // 80
  int32_t rasterColour;          // 84
  int32_t reserved88;            // 88
  QorvRef colourTable;           // 92 257 QorvColorEntry, or 0
  QorvRef styleTable;            // 96 32 QorvLineStyle, or 0
  QorvRef widthTable;            // 100 16 doubles, or 0
  QorvRef pointSize;             // 104 three doubles, or 0
  uint32_t statusWindow;         // 108 window handle value
  QorvRef abortQuery;            // 112 int (*)(), or 0
  int32_t dcMode;                // 116 0 BeginPaint, 1 GetDC, other: dc as given
  uint32_t window;               // 120 window handle value
  QorvRef dc;                    // 124
  int32_t paperFrameOn;          // 128
  double paperFrameX1, paperFrameY1, paperFrameX2, paperFrameY2;  // 132
  int32_t paperFrameColour;      // 164
  int32_t marginFrameOn;         // 168
  double marginFrameX1, marginFrameY1, marginFrameX2, marginFrameY2;  // 172
  int32_t marginFrameColour;     // 204
  int32_t originMarkOn;          // 208
  double originMarkPoint[3];     // 212
  uint8_t reserved236[12];       // 236
  int32_t pointMarkOn;           // 248
  int32_t pointMarkColour;       // 252
  double pointMarkPoint[3];      // 256
  int32_t deviceRect[4];         // 280 left, top, right, bottom
  int32_t originX;               // 296
  int32_t originY;               // 300
  double scale;                  // 304 device units per world unit
  double paperScale;             // 312 world units per paper millimetre
  double dotsPerMm;              // 320
  double windowCorners[4];       // 328 the preview's window; not read
  double offsetX;                // 360
  double offsetY;                // 368
  uint8_t reserved376[8];        // 376
  int32_t clipOn;                // 384
  double clipX1, clipY1, clipX2, clipY2;  // 388
  double viewTopLeft[3];         // 420 x = viewLeft, y = viewTop
  double viewBottomRight[3];     // 444 x = viewRight, y = viewBottom
  int32_t fillBackground;        // 468
  uint32_t backgroundColour;     // 472 COLORREF
  int32_t drawMode;              // 476
  QorvRef drawElement;           // 480 node (mode 1)
  QorvRef drawMarkSet;           // 484 QorvMark (mode 2)
  QorvRef drawRecords;           // 488 174-byte records (mode 3)
  QorvRef drawElements;          // 492 array of node references (mode 4)
  int32_t drawCount;             // 496
  char faceName[32];             // 500
  QorvPenSlot penCache[4];       // 532
  QorvRef savedPen;              // 596
  int32_t penColour;             // 600 COLORREF of the selected pen
  int32_t penWidth;              // 604
  int32_t penStyle;              // 608
  int32_t dashPhase;             // 612
  int32_t dashCount;             // 616
  int32_t dashLengths[16];       // 620 thousandths of a device unit
  double heightMin;              // 684
  double heightMax;              // 692
  QorvRef pointChain;            // 700
  QorvRef textFont;              // 704
  char textFontFace[32];         // 708
  uint8_t logFont[60];           // 740 LOGFONTA
  // 800-803 viewportOn; the view page mode follows it in the first reserved word.
  int32_t viewportOn;            // 800
  // 804 (reserved on Windows) the view page mode, 0 or 1: which page elements the element
  // searches see and the drawing files keep with the view. The renderer does not read it.
  uint32_t viewPageMode;         // 804
  uint8_t reserved808[52];       // 808
  double viewportTransform[10];  // 860
  int32_t forceDraw;             // 940
  QorvRef clipRegion;            // 944
  QorvRef strokeBuffer;          // 948
  int32_t strokeCount;           // 952
  int32_t elementCount;          // 956
  int32_t paintedCount;          // 960
  int32_t progressPercent;       // 964
  int32_t aborted;               // 968
  int32_t exclusionCount1;       // 972
  int32_t exclusionCount2;       // 976
  uint8_t exclusionArea1[696];   // 980
  uint8_t exclusionArea2[696];   // 1676
};

#pragma pack(pop)

static_assert(sizeof(QorvDrawParam) == 2372);
static_assert(offsetof(QorvDrawParam, drawHandle) == 16);
static_assert(offsetof(QorvDrawParam, colourOverride) == 20);
static_assert(offsetof(QorvDrawParam, dcMode) == 116);
static_assert(offsetof(QorvDrawParam, dc) == 124);
static_assert(offsetof(QorvDrawParam, deviceRect) == 280);
static_assert(offsetof(QorvDrawParam, scale) == 304);
static_assert(offsetof(QorvDrawParam, windowCorners) == 328);
static_assert(offsetof(QorvDrawParam, clipOn) == 384);
static_assert(offsetof(QorvDrawParam, viewTopLeft) == 420);
static_assert(offsetof(QorvDrawParam, backgroundColour) == 472);
static_assert(offsetof(QorvDrawParam, faceName) == 500);
static_assert(offsetof(QorvDrawParam, heightMin) == 684);
static_assert(offsetof(QorvDrawParam, viewportOn) == 800);
static_assert(offsetof(QorvDrawParam, viewPageMode) == 804);
static_assert(offsetof(QorvDrawParam, viewportTransform) == 860);
static_assert(offsetof(QorvDrawParam, exclusionArea1) == 980);
static_assert(offsetof(QorvDrawParam, exclusionArea2) == 1676);
