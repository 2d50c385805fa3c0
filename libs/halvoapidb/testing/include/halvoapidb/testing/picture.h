// Pictures for tests that hand drawings between programs and libraries: a kind-55 element
// over a copy of TIFF file bytes, and the TIFF data a drawing's picture holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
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

}  // namespace qorv_rec
