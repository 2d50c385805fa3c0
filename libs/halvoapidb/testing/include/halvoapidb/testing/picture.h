// Pictures for tests that hand drawings between programs and libraries: a kind-55 element
// over a copy of TIFF file bytes, the TIFF data a drawing's picture holds, and a sheet of
// the largest size held in a few hundred bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"

namespace qorv_rec {

// The first n bytes of a global block; empty when it holds fewer.
inline std::vector<uint8_t> GlobalBytes(HGLOBAL h, size_t n) {
  std::vector<uint8_t> out;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(h));
  if (p && GlobalSize(h) >= n) out.assign(p, p + n);
  if (p) GlobalUnlock(h);
  return out;
}

// A kind-55 element over a copy of a TIFF file's bytes, not expanded yet; the drawing it is
// added to owns the copy.
inline QorvElement PictureOverTiff(const void* tiff, size_t bytes) {
  QorvElement e{};
  SetKind(e, QORV_CPICTURE);
  HGLOBAL data = GlobalAlloc(GHND, bytes);
  if (void* p = GlobalLock(data)) {
    std::memcpy(p, tiff, bytes);
    GlobalUnlock(data);
  }
  SetU32(e, QR_TIFF, (uint32_t)(uintptr_t)data);
  SetU32(e, QR_TIFF_LEN, (uint32_t)bytes);
  return e;
}

// The TIFF data of the drawing's first picture among its elements; empty when it has none.
inline std::vector<uint8_t> FirstPictureTiff(QorvDbHandle* h) {
  QorvElement e;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h)) {
    if (Kind(e) == QORV_CPICTURE) return GlobalBytes((HGLOBAL)(uintptr_t)U32(e, QR_TIFF), U32(e, QR_TIFF_LEN));
  }
  return {};
}

// A scanned sheet of 16,000 x 190,000 pixels with nothing on it, Group 4 coded in 348 bytes:
// its rows are hundreds of megabytes, so a picture that is coded or decoded once more than it
// needs to be shows in the time a test takes.
inline std::vector<uint8_t> LargestEmptySheetTiff() {
  std::ifstream in(HALVOAPIDB_TESTING_DATA "/g4-largest-empty.tif", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qorv_rec
