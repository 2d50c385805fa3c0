// Raster pictures of the drawing database library: bilevel TIFF pictures (kind 55) read,
// expanded and written back, their page chains and annotations, and JPEG photographs
// turned into kind-50 pictures.
//
// A kind-55 element keeps its TIFF data and its bitmap in movable global memory: the
// handles sit in the element's 32-bit fields (115 and 123), so that either copy of the
// library reaches them. A kind-50 picture keeps its packed DIB the same way (field 113).
#pragma once
#include <cstdint>

#include "halvoapidb/qorvdb.h"

// Field offsets of a kind-55 element (the 172-byte record and the bytes after it).
enum : int {
  QR_CX = 33, QR_CY = 41, QR_WIDTH_MM = 57, QR_HEIGHT_MM = 65, QR_ANGLE = 73, QR_SIN = 81, QR_COS = 89,
  QR_FACTOR_X = 97, QR_FACTOR_Y = 105, QR_TIFF = 115, QR_TIFF_LEN = 119, QR_BITMAP = 123, QR_BITMAP_SIZE = 127,
  QR_IMAGE_WIDTH = 131, QR_IMAGE_LENGTH = 135, QR_STRIP_BYTES = 139, QR_COMPRESSION = 143, QR_XRES = 145,
  QR_XDEN = 149, QR_YRES = 153, QR_YDEN = 157, QR_RES_UNIT = 161, QR_COLOUR = 167, QR_EXPANDED = 173
};

// Field offsets of a kind-50 picture made from a JPEG file.
enum : int {
  QJ_X1 = 33, QJ_Y1 = 41, QJ_X2 = 57, QJ_Y2 = 65, QJ_WIDTH = 85, QJ_HEIGHT = 89, QJ_PLANES = 97, QJ_BITS = 99,
  QJ_DIB = 113, QJ_DIB_SIZE = 125
};

// A node of a page chain (opaque to callers).
struct TiffPageInfo;

// Expands a kind-55 element: mode 0 describes it from its first directory, mode 1 also
// decodes the first page, mode 2 decodes every page into the page buffer.
QORV_API int QorvExpandRstrData(QorvDbHandle* h, QorvElement* e, int mode);
QORV_API int Hv_QorvExpandRstrData(QorvDbHandle* h, QorvElement* e, int mode);

// Page chain over a caller's TIFF file image (which must outlive the chain).
QORV_API TiffPageInfo* QorvGetTiffInfo(const void* data, uint32_t length, int decode);
QORV_API TiffPageInfo* Hv_QorvGetTiffInfo(const void* data, uint32_t length, int decode);
QORV_API int QorvGetMultiTiffCount(TiffPageInfo* first);
QORV_API int QorvGetTiffElmData(TiffPageInfo* first, int index, QorvElement* out);
QORV_API int Hv_QorvGetTiffElmData(TiffPageInfo* first, int index, QorvElement* out);
QORV_API int QorvDelTiffInfo(TiffPageInfo* first);
QORV_API int Hv_QorvDelTiffInfo(TiffPageInfo* first);
QORV_API int QorvClrMultiInfo();
QORV_API int QorvSetMultiTiffBuf(QorvElement* pages);
QORV_API decltype(QorvGetMultiTiffCount) Hv_QorvGetMultiTiffCount;
QORV_API decltype(QorvClrMultiInfo) Hv_QorvClrMultiInfo;
QORV_API decltype(QorvSetMultiTiffBuf) Hv_QorvSetMultiTiffBuf;

// Writes the element's bitmap back as TIFF data (Group 4 when its compression field is 4,
// uncompressed when 1). status: 0 done, 5 no bitmap, 3 the writing failed.
QORV_API int QorvCompRstrData(QorvDbHandle* h, QorvElement* e, int unused, int* status);
QORV_API int Hv_QorvCompRstrData(QorvDbHandle* h, QorvElement* e, int unused, int* status);

// Adds the annotation marks of a decoded page (private tag 32932) to the drawing as lines
// and texts. 1 when the page has none; 0 otherwise (also after a conversion).
QORV_API int QorvGetTiffExtCadData(TiffPageInfo* first, int index, QorvDbHandle* h);
QORV_API int Hv_QorvGetTiffExtCadData(TiffPageInfo* first, int index, QorvDbHandle* h);

// Turns a JPEG file (suite path) into a kind-50 picture. 1 or 0.
QORV_API int QorvExpandJpegData(const char* path, QorvElement* e);
QORV_API int Hv_QorvExpandJpegData(const char* path, QorvElement* e);
