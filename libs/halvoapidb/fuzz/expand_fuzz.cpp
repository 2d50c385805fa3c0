// TIFF data of a kind-55 element expanded in every mode: described (0), first page
// decoded (1), every page decoded into a page buffer (2); then written back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"

namespace {
HGLOBAL Copy(const uint8_t* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GHND, size ? size : 1);
  if (size) std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}
uint32_t U32(const QorvElement& e, int off) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&e) + off, 4);
  return v;
}
void SetU32(QorvElement& e, int off, uint32_t v) { std::memcpy(reinterpret_cast<uint8_t*>(&e) + off, &v, 4); }
void FreeBitmap(QorvElement& e) {
  GlobalFree((HGLOBAL)(uintptr_t)U32(e, QR_BITMAP));
  SetU32(e, QR_BITMAP, 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  HGLOBAL tiff = Copy(data, size);
  for (int mode : {0, 1}) {
    QorvElement e{};
    qorv_rec::SetKind(e, QORV_CPICTURE);
    SetU32(e, QR_TIFF, (uint32_t)(uintptr_t)tiff);
    SetU32(e, QR_TIFF_LEN, (uint32_t)size);
    QorvExpandRstrData(nullptr, &e, mode);
    if (mode == 1 && U32(e, QR_BITMAP)) {
      // Written back Group 4 and read once more.
      QorvElement w = e;
      SetU32(w, QR_TIFF, 0);
      int status = 0;
      if (QorvCompRstrData(nullptr, &w, 0, &status)) {
        QorvElement r{};
        SetU32(r, QR_TIFF, U32(w, QR_TIFF));
        SetU32(r, QR_TIFF_LEN, U32(w, QR_TIFF_LEN));
        QorvExpandRstrData(nullptr, &r, 1);
        FreeBitmap(r);
        GlobalFree((HGLOBAL)(uintptr_t)U32(w, QR_TIFF));
      }
    }
    FreeBitmap(e);
  }
  // Pages: counted by a mode-0 call, then decoded into the buffer. Every page counted has
  // a directory offset of its own below the data's end, so size + 2 slots hold them.
  if (size > 8192) {
    GlobalFree(tiff);
    return 0;
  }
  QorvElement e{};
  SetU32(e, QR_TIFF, (uint32_t)(uintptr_t)tiff);
  SetU32(e, QR_TIFF_LEN, (uint32_t)size);
  QorvExpandRstrData(nullptr, &e, 0);
  std::vector<QorvElement> slots(size + 2);
  QorvSetMultiTiffBuf(slots.data());
  if (QorvExpandRstrData(nullptr, &e, 2)) {
    for (QorvElement& s : slots) FreeBitmap(s);
  } else {
    FreeBitmap(e);
  }
  QorvClrMultiInfo();
  GlobalFree(tiff);
  return 0;
}
