// Drawing files of the older forms the outside CAD program keeps: "VOD " and "FDAF" (with
// their element records), "RZ2 ", and the files of the older CAD program (read only).
//
// The file operations follow the drawing-file rules of qorvfiles.h: 1 or 0, the reasons of
// a failure OR-ed into the status word, savers that replace the target only when complete.
#pragma once
#include <cstddef>
#include <cstdint>

#include "halvoapidb/qorvfiles.h"

#pragma pack(push, 1)
// An element as the "VOD " and "FDAF" files store it (224 bytes). Angles are kept as
// cosine and sine; the fields from offset 28 on depend on the kind.
struct VodElementRecord {
  uint8_t prefix[16];  // 0 zero as written
  uint16_t kind;       // 16
  uint16_t word18;     // 18 the element's word at offset 2
  uint16_t word20;     // 20
  uint16_t layer;      // 22
  uint16_t word24;     // 24
  uint16_t colour;     // 26
  uint8_t b[196];      // 28 the fields of the kind (offset 28 + i)
};
static_assert(sizeof(VodElementRecord) == 224);
static_assert(offsetof(VodElementRecord, kind) == 16);
static_assert(offsetof(VodElementRecord, b) == 28);

// The shorter bodies of lines, circles and arcs in newer "VOD " files.
struct VodCompactLine {  // 44 bytes
  uint16_t kind;         // 0 (1)
  uint16_t word18;       // 2
  uint16_t layer;        // 4
  uint16_t colour;       // 6
  uint8_t codes[4];      // 8 line type, width code, end codes
  double x1, y1, x2, y2; // 12
};
struct VodCompactCircle {  // 34 bytes
  uint16_t kind;           // 0 (3)
  uint16_t word18;         // 2
  uint16_t layer;          // 4
  uint16_t colour;         // 6
  uint8_t lineType;        // 8
  uint8_t widthCode;       // 9
  double x, y, radius;     // 10
};
struct VodCompactArc {  // 70 bytes
  uint16_t kind;        // 0 (4)
  uint16_t word18;      // 2
  uint16_t layer;       // 4
  uint16_t colour;      // 6
  uint8_t codes[4];     // 8
  double x, y;          // 12
  double radius;        // 28
  double startCos, startSin, endCos, endSin;  // 36
  int16_t direction;    // 68
};
static_assert(sizeof(VodCompactLine) == 44);
static_assert(sizeof(VodCompactCircle) == 34);
static_assert(sizeof(VodCompactArc) == 70);
static_assert(offsetof(VodCompactArc, direction) == 68);

// The header of a file of the older CAD program (239 bytes; only the listed fields are read).
struct OldCadHeader {
  uint8_t unused0[4];
  uint16_t mustBeZero[5];  // 4
  uint8_t unused14[36];
  char text1[20];          // 50
  char text2[20];          // 70
  char text3[20];          // 90
  char text4[20];          // 110
  char text5[30];          // 130
  uint8_t unused160[11];
  uint16_t paperCode;      // 171
  double width;            // 173 paper width in file units
  double height;           // 181
  uint8_t unused189[20];
  uint16_t elementCount;   // 209
  uint16_t figureCount;    // 211
  uint16_t referenceCount; // 213
  uint32_t elementOffset;  // 215
  uint8_t unused219[2];
  uint32_t figureOffset;   // 221
  uint8_t unused225[2];
  uint32_t referenceOffset;  // 227
  uint8_t unused231[8];
};
static_assert(sizeof(OldCadHeader) == 239);
static_assert(offsetof(OldCadHeader, paperCode) == 171);
static_assert(offsetof(OldCadHeader, elementCount) == 209);
static_assert(offsetof(OldCadHeader, referenceOffset) == 227);
// The header of an RZ2 file (39,342 bytes).
struct Rz2HeadRecord {
  uint16_t format;         // 0
  uint8_t unused2[288];
  char text4[256];         // 290
  char text10[5][256];     // 546 texts 10 to 14
  uint32_t created;        // 1826 seconds since 1970
  uint32_t updated;        // 1830
  double paperWidth;       // 1834
  double paperHeight;      // 1842
  double areaWidth;        // 1850
  double areaHeight;       // 1858
  double scale;            // 1866
  uint16_t paperCode;      // 1874
  uint8_t unused1876[256];
  int32_t elementCount;    // 2132
  int32_t i2136, i2140;    // 2136
  double distTolerance;    // 2144
  double angleTolCos;      // 2152
  double angleTolSin;      // 2160
  uint8_t b2168, b2169;    // 2168
  int16_t s2170;           // 2170
  int32_t i2172;           // 2172
  double d2176, d2184;     // 2176
  uint8_t unused2192[10];
  double d2202, d2210;     // 2202
  int32_t currentLayer;    // 2218
  uint16_t show[64];       // 2222
  uint16_t search[64];     // 2350
  char layer[1024][32];    // 2478
  uint8_t unused35246[4096];
};
static_assert(sizeof(Rz2HeadRecord) == 39342);
static_assert(offsetof(Rz2HeadRecord, created) == 1826);
static_assert(offsetof(Rz2HeadRecord, elementCount) == 2132);
static_assert(offsetof(Rz2HeadRecord, d2202) == 2202);
static_assert(offsetof(Rz2HeadRecord, layer) == 2478);

// A page or drawing transform as RZ2 files keep it (88 bytes).
struct Rz2Transform {
  double scale;     // 0
  double angle;     // 8
  double x0, y0;    // 16
  double zero32;    // 32
  double x1, y1;    // 40
  double zero56;    // 56
  double cosv, sinv;  // 64
  int32_t kind;     // 80
  float f84;        // 84
};
static_assert(sizeof(Rz2Transform) == 88);

// A page as RZ2 files keep it (39,807 bytes).
struct Rz2PageRecord {
  int32_t head[4];        // 0 the page record's words at 0, 4, 8, 12
  Rz2HeadRecord info;     // 16
  int32_t parent;         // 39358
  int32_t number;         // 39362
  char shortText[5];      // 39366
  char text[260];         // 39371
  Rz2Transform trans;     // 39631
  Rz2Transform trans2;    // 39719
};
static_assert(sizeof(Rz2PageRecord) == 39807);
static_assert(offsetof(Rz2PageRecord, parent) == 39358);
static_assert(offsetof(Rz2PageRecord, trans2) == 39719);
#pragma pack(pop)

// ---- VOD element records ---------------------------------------------------------------------
QORV_API int Hv_RzuRecordToVodRecord(VodElementRecord* dst, const RzuElementRecord* src);
QORV_API int Hv_VodRecordToElement(QorvElement* dst, const VodElementRecord* src);
QORV_API int Hv_VodToCompactLine(VodCompactLine* dst, const VodElementRecord* src);
QORV_API int Hv_VodToCompactCircle(VodCompactCircle* dst, const VodElementRecord* src);
QORV_API int Hv_VodToCompactArc(VodCompactArc* dst, const VodElementRecord* src);
QORV_API int Hv_CompactLineToVod(VodElementRecord* dst, const VodCompactLine* src);
QORV_API int Hv_CompactCircleToVod(VodElementRecord* dst, const VodCompactCircle* src);
QORV_API int Hv_CompactArcToVod(VodElementRecord* dst, const VodCompactArc* src);
// The angle of a cosine and sine pair, with the near-zero rules of the records.
QORV_API double Hv_DirectionAngle(double c, double s);

// ---- VOD and FDAF files --------------------------------------------------------------------
// The whole-file readers take options in the status word: 2 reads groups of kind 22 as 21,
// 4 rescales coordinates by the scale of their layer group.
QORV_API int QorvLoadInfoOfVOD(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvLoadFileOfVOD(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvSaveFileOfVOD(const char* path, QorvDbHandle* h);
QORV_API int QorvLoadInfoOfFDA(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvLoadFileOfFDA(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvSaveFileOfFDA(const char* path, QorvDbHandle* h);
QORV_API decltype(QorvLoadInfoOfVOD) Hv_QorvLoadInfoOfVOD;
QORV_API decltype(QorvLoadFileOfVOD) Hv_QorvLoadFileOfVOD;
QORV_API decltype(QorvSaveFileOfVOD) Hv_QorvSaveFileOfVOD;
QORV_API decltype(QorvLoadInfoOfFDA) Hv_QorvLoadInfoOfFDA;
QORV_API decltype(QorvLoadFileOfFDA) Hv_QorvLoadFileOfFDA;
QORV_API decltype(QorvSaveFileOfFDA) Hv_QorvSaveFileOfFDA;

// ---- files of the older CAD program ----------------------------------------------------------
// Paper code of the header -> the sheet in mm and the drawing's paper code.
struct OldCadPaper {
  double width, height;
  int16_t code;
};
QORV_API OldCadPaper Hv_OldCadPaperTable(int code);
// Marks 1, 2, 3 and the double quote become their double-byte characters; the result (at
// most 256 bytes, cut on a character boundary, zero-ended) goes to dst[257]. Its length.
QORV_API int Hv_ConvertOldCadText(const char* src, int n, char* dst);
QORV_API int QorvLoadFileOfCAD(const char* path, QorvDbHandle* h);
QORV_API decltype(QorvLoadFileOfCAD) Hv_QorvLoadFileOfCAD;

// ---- RZ2 files ------------------------------------------------------------------------------
// The handle resolves and receives the layer names of the header.
QORV_API int Hv_DbInfoToRz2Head(const QorvDbInfo* src, Rz2HeadRecord* dst, QorvDbHandle* h);
QORV_API int Hv_Rz2HeadToDbInfo(const Rz2HeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h);
QORV_API int Hv_TransformToRz2(const QorvTransform* src, Rz2Transform* dst);
QORV_API int Hv_Rz2ToTransform(const Rz2Transform* src, QorvTransform* dst);
QORV_API int Hv_PageToRz2Page(const QorvPageRec* src, Rz2PageRecord* dst, QorvDbHandle* h);
QORV_API int Hv_Rz2PageToPage(const Rz2PageRecord* src, QorvPageRec* dst, QorvDbHandle* h);
// The readers take a status word of 1 as leave to read any version.
QORV_API int QorvLoadInfoOfRZ2(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvLoadFileOfRZ2(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvSaveFileOfRZ2(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API decltype(QorvLoadInfoOfRZ2) Hv_QorvLoadInfoOfRZ2;
QORV_API decltype(QorvLoadFileOfRZ2) Hv_QorvLoadFileOfRZ2;
QORV_API decltype(QorvSaveFileOfRZ2) Hv_QorvSaveFileOfRZ2;
