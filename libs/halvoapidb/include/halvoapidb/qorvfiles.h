// Drawing files of the drawing database library: the head record shared by the formats,
// RZU files, and the preview picture every drawing file can carry.
//
// File operations take a suite path, a drawing handle and a status word; they give 1 or 0
// and OR the reasons of a failure into the status word: 8 open failed, 0x10 wrong RIFF
// form, 0x80 head missing or damaged, 2 / 0x100 element or figure-definition chunk
// missing, 4 a write failed, 0x20 a chunk could not be made, 0x200 an element could not be
// stored; 1 (the whole word) when the file's version is newer than the reader takes and
// the caller did not pass 1. Savers write a temporary file and put it in place of the
// target only when complete: a failed save leaves the old file as it was.
#pragma once
#include <cstddef>
#include <cstdint>

#include "halvoapidb/qorvdb.h"

#pragma pack(push, 1)
// The drawing's header as the RZU, VOD and FDAF formats store it (38,131 bytes).
struct DrawingHeadRecord {
  uint16_t version;        // 0
  char path[256];          // 2
  char ext[32];            // 258
  char text[6][256];       // 290
  uint32_t created;        // 1826 seconds since 1970 (UTC), low 32 bits
  uint32_t updated;        // 1830
  double areaWidth;        // 1834
  double areaHeight;       // 1842
  double paperWidth;       // 1850
  double paperHeight;      // 1858
  double scale;            // 1866
  uint16_t paperCode;      // 1874
  uint8_t unused1876[1540];
  uint32_t elementCount;   // 3416
  uint32_t i3420, i3424;   // 3420
  double distTolerance;    // 3428
  double d3436, d3444;     // 3436
  uint8_t b3452, b3453;    // 3452
  uint16_t s3454;          // 3454
  uint32_t i3456;          // 3456
  double d3460, d3468;     // 3460
  uint8_t unused3476[2];
  double d3478, d3486;     // 3478
  uint16_t currentLayer;   // 3494
  uint16_t show[64];       // 3496
  uint16_t search[64];     // 3624
  char layer[1024][32];    // 3752
  double ones[64];         // 36520
  uint8_t zero37032[1024]; // 37032
  uint8_t b38056;          // 38056
  uint8_t unused38057[36];
  double halfWidth;        // 38093
  double halfHeight;       // 38101
  uint8_t unused38109[22];
};
static_assert(sizeof(DrawingHeadRecord) == 38131);
static_assert(offsetof(DrawingHeadRecord, elementCount) == 3416);
static_assert(offsetof(DrawingHeadRecord, d3478) == 3478);
static_assert(offsetof(DrawingHeadRecord, layer) == 3752);
static_assert(offsetof(DrawingHeadRecord, ones) == 36520);
static_assert(offsetof(DrawingHeadRecord, b38056) == 38056);
static_assert(offsetof(DrawingHeadRecord, halfWidth) == 38093);

// An element as an RZU record is cut from it (274 bytes; the body is its leading bytes).
struct RzuElementRecord {
  uint8_t body[156];      // 0 kind word and the fields of the kind
  uint32_t memberCount;   // 156
  uint8_t unused160[20];
  uint8_t tagCount;       // 180
  uint8_t dataCount;      // 181
  uint32_t tagType[5];    // 182
  uint32_t tagValue[5];   // 202
  uint32_t dataType[3];   // 222
  QorvRef data[3];        // 234 257-byte blocks
  uint32_t dataLength[3]; // 246
  uint8_t unused258[16];
};
static_assert(sizeof(RzuElementRecord) == 274);
static_assert(offsetof(RzuElementRecord, tagType) == 182);
static_assert(offsetof(RzuElementRecord, dataLength) == 246);

// The head of the compressed raster picture of an RZU file (chunk "rstr"), before the
// picture's TIFF bytes.
struct RzuRasterHeader {
  uint32_t present;       // 0 non-zero when a picture follows
  uint8_t unused4[16];
  uint32_t length;        // 20 bytes of the picture
  uint8_t unused24[24];
  uint32_t width;         // 48 pixels (not read back)
  uint32_t height;        // 52 pixels (not read back)
  uint8_t unused56[8];
  double widthMm;         // 64
  double heightMm;        // 72
  double factorX;         // 80 size factors
  double factorY;         // 88
  uint8_t unused96[16];
};
static_assert(sizeof(RzuRasterHeader) == 112);
static_assert(offsetof(RzuRasterHeader, length) == 20);
static_assert(offsetof(RzuRasterHeader, width) == 48);
static_assert(offsetof(RzuRasterHeader, widthMm) == 64);
static_assert(offsetof(RzuRasterHeader, factorY) == 88);
#pragma pack(pop)

// ---- head record ---------------------------------------------------------------------------
// The handle resolves and receives the layer names of the header. 1.
QORV_API int Hv_DbInfoToHeadRecord(const QorvDbInfo* src, DrawingHeadRecord* dst, QorvDbHandle* h);
QORV_API int Hv_HeadRecordToDbInfo(const DrawingHeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h);
QORV_API int Hv_DbInfoToVodHead(const QorvDbInfo* src, DrawingHeadRecord* dst, QorvDbHandle* h);
QORV_API int Hv_VodHeadToDbInfo(const DrawingHeadRecord* src, QorvDbInfo* dst, QorvDbHandle* h);
// 1 when a coordinate read from a file may be used: finite, and within the library's limit
// while its range check is on (QorvSetMaxCoord).
QORV_API int Hv_IsValidCoordinate(double v);

// ---- RZU element records -------------------------------------------------------------------
QORV_API int Hv_ElementToRzuRecord(const QorvElement* e, RzuElementRecord* r);
QORV_API int Hv_RzuRecordToElement(const RzuElementRecord* r, QorvElement* e);

// ---- RZU files -----------------------------------------------------------------------------
QORV_API int QorvLoadInfoOfRZU(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvLoadFileOfRZU(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvSaveFileOfRZU(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API decltype(QorvLoadInfoOfRZU) Hv_QorvLoadInfoOfRZU;
QORV_API decltype(QorvLoadFileOfRZU) Hv_QorvLoadFileOfRZU;
QORV_API decltype(QorvSaveFileOfRZU) Hv_QorvSaveFileOfRZU;

// ---- RZX files ------------------------------------------------------------------------------
// The whole drawing: header, pages, view, drawing-level and element links, every kind.
QORV_API int QorvLoadInfoOfRZX(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvLoadFileOfRZX(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API int QorvSaveFileOfRZX(const char* path, QorvDbHandle* h, int32_t* status);
QORV_API decltype(QorvLoadInfoOfRZX) Hv_QorvLoadInfoOfRZX;
QORV_API decltype(QorvLoadFileOfRZX) Hv_QorvLoadFileOfRZX;
QORV_API decltype(QorvSaveFileOfRZX) Hv_QorvSaveFileOfRZX;

// Packs (mode 0) or unpacks (other modes) the file src into dst (host paths). 1 or 0.
QORV_API int Hv_SectionPackFile(int mode, const char* src, const char* dst);

// ---- preview pictures ----------------------------------------------------------------------
namespace plat { class RiffFile; }
// Writes the bitmap (HBITMAP) as a 16-colour DIB at the file's position, with or without
// the 14-byte file header. 1 or 0.
QORV_API int Hv_WritePreviewDib(void* bitmap, plat::RiffFile* file, int withFileHeader);
// Reads a DIB from the file's position (inside its chunk) into a new bitmap (HBITMAP);
// the palette made for it goes to *palette (HPALETTE, or null). Null when unreadable.
QORV_API void* Hv_LoadPreviewDib(plat::RiffFile* file, void** palette, int force16);
// The drawing drawn into a new 176 x 126 bitmap (black background); null when none could
// be made. Sets colour 0 of the drawing to black.
QORV_API void* Hv_RenderPreviewBitmap(QorvDbHandle* h);
