// The TIFF writer: a kind-55 element's bitmap back into one-page bilevel TIFF data, Group 4
// coded or uncompressed. The file image is built in memory and replaces the element's TIFF
// data only once it is complete.
#include <cstring>
#include <vector>

#include "model/library.h"
#include "raster/raster.h"
#include "model/boundary.h"

namespace qorv {

namespace {
enum : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

struct Entry {
  uint16_t tag, type;
  uint32_t value;
};

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back((uint8_t)x);
  v.push_back((uint8_t)(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (8 * i)));
}
void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = (uint8_t)(x >> (8 * i));
}

// A width or length: SHORT up to 65,535, LONG above.
Entry SizeEntry(uint16_t tag, uint32_t value) { return {tag, value > 0xFFFF ? kLong : kShort, value}; }

void WriteDirectoryEntries(std::vector<uint8_t>& v, const Entry* e, int n) {
  Put16(v, (uint16_t)n);
  for (int i = 0; i < n; ++i) {
    Put16(v, e[i].tag);
    Put16(v, e[i].type);
    Put32(v, 1);
    Put32(v, e[i].value);  // a SHORT in its first two bytes
  }
}

void WriteHeader(std::vector<uint8_t>& v) {
  v.push_back('I');
  v.push_back('I');
  Put16(v, 42);
  Put32(v, 8);
}

// The Group 4 file: 17 entries, the resolutions at 230 and 238, the strip at 246.
bool BuildG4Directory(const QorvElement& e, const uint8_t* bits, size_t stride, std::vector<uint8_t>& v) {
  uint32_t w = Get32(e, QR_IMAGE_WIDTH), h = Get32(e, QR_IMAGE_LENGTH);
  const Entry entries[17] = {
      {254, kLong, 0},     {255, kShort, 1},    SizeEntry(256, w),  SizeEntry(257, h),  {258, kShort, 1},
      {259, kShort, 4},    {262, kShort, 0},    {266, kShort, 1},   {273, kLong, 246},  {274, kShort, 1},
      {277, kShort, 1},    {278, kLong, h},     {279, kLong, 0},    {282, kRational, 230},
      {283, kRational, 238}, {293, kLong, 0},   {296, kShort, 2}};
  WriteHeader(v);
  WriteDirectoryEntries(v, entries, 17);
  for (int i = 0; i < 4; ++i) Put32(v, 0);  // no next directory, then 12 zero bytes
  Put32(v, Get32(e, QR_XRES));
  Put32(v, Get32(e, QR_XDEN));
  Put32(v, Get32(e, QR_YRES));
  Put32(v, Get32(e, QR_YDEN));
  size_t before = v.size();
  if (!EncodeG4(bits, stride, w, h, v)) return false;
  Set32(v, 154 + 8, (uint32_t)(v.size() - before));  // entry 12's value: the coded byte count
  return true;
}

// The uncompressed file: 11 entries, the resolutions at 158 and 166, the rows at 174.
bool BuildPlainDirectory(const QorvElement& e, const uint8_t* bits, size_t stride, std::vector<uint8_t>& v) {
  uint32_t w = Get32(e, QR_IMAGE_WIDTH), h = Get32(e, QR_IMAGE_LENGTH);
  const Entry entries[11] = {{254, kLong, 0},  SizeEntry(256, w), SizeEntry(257, h),   {258, kShort, 1},
                             {259, kShort, 1}, {262, kShort, 0},  {266, kShort, 1},    {296, kShort, 2},
                             {282, kRational, 158}, {283, kRational, 166}, {273, kLong, 174}};
  WriteHeader(v);
  WriteDirectoryEntries(v, entries, 11);
  for (int i = 0; i < 4; ++i) Put32(v, 0);
  Put32(v, Get32(e, QR_XRES));
  Put32(v, 1);
  Put32(v, Get32(e, QR_YRES));
  Put32(v, 1);
  const size_t rowBytes = (w + 7) / 8;
  for (uint32_t y = 0; y < h; ++y) v.insert(v.end(), bits + (size_t)y * stride, bits + (size_t)y * stride + rowBytes);
  return true;
}

// The TIFF file image of the element's bitmap; false when it cannot be made.
bool WriteBilevelTiff(const QorvElement& e, std::vector<uint8_t>& v) {
  uint16_t compression = Get16(e, QR_COMPRESSION);
  if (compression != 1 && compression != 4) return false;
  uint32_t w = Get32(e, QR_IMAGE_WIDTH), h = Get32(e, QR_IMAGE_LENGTH);
  if (!w || !h) return false;
  HGLOBAL bm = AsHandle(Get32(e, QR_BITMAP));
  const size_t stride = 2 * (((size_t)w + 15) / 16);
  // The bitmap must hold every row the image needs.
  if (GlobalSize(bm) < stride * h) return false;
  auto* bits = (const uint8_t*)GlobalLock(bm);
  if (!bits) return false;
  bool ok;
  try {
    ok = compression == 4 ? BuildG4Directory(e, bits, stride, v) : BuildPlainDirectory(e, bits, stride, v);
  } catch (...) {
    ok = false;
  }
  GlobalUnlock(bm);
  return ok;
}
}  // namespace
}  // namespace qorv

using namespace qorv;

extern "C" int QorvCompRstrData(QorvDbHandle*, QorvElement* e, int, int* statusOut) try {
  int dummy = 0;
  int* status = statusOut ? statusOut : &dummy;
  *status = 0;
  if (!e) return 0;
  HGLOBAL bm = AsHandle(Get32(*e, QR_BITMAP));
  if (!bm || !GlobalSize(bm)) {
    *status = 5;
    return 0;
  }
  std::vector<uint8_t> image;
  if (!WriteBilevelTiff(*e, image)) {
    *status = 3;
    return 0;
  }
  HGLOBAL block = GlobalAlloc(GHND, image.size());
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    *status = 3;
    return 0;
  }
  std::memcpy(p, image.data(), image.size());
  GlobalUnlock(block);
  if (HGLOBAL old = AsHandle(Get32(*e, QR_TIFF))) {
    GlobalFree(old);
    Log("Virtual", "開放", (int32_t)HandleValue(old));
  }
  Put32(*e, QR_TIFF, HandleValue(block));
  Put32(*e, QR_TIFF_LEN, (uint32_t)image.size());
  return 1;
} QORV_EXPORT_FAILS_WITH_STATUS(statusOut, 3)

extern "C" int Hv_QorvCompRstrData(QorvDbHandle* h, QorvElement* e, int unused, int* status) try {
  return QorvCompRstrData(h, e, unused, status);
} QORV_EXPORT_FAILS
