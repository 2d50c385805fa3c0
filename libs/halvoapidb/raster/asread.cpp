// Pictures as they were read: a kind-55 element whose bitmap was decoded from its TIFF data
// and not drawn on since is written back as those data, without reading the bitmap (a large
// sheet with little on it codes to a few hundred bytes, but its rows are hundreds of
// megabytes the decoder never had to touch).
//
// The bitmap is the caller's movable memory, written through a lock, so the library cannot
// see a change as it happens. It keeps, from the decode, the bitmap's lock stamp (any lock
// since gives it another), a fingerprint of the TIFF data and the fields the writer puts in
// the file; the save compares them again, and any difference codes the bitmap again.
//
// That note is kept with the bitmap's block as the record of what the block was made from,
// not in the library: the library is built twice and loaded and released by name, and a
// drawing read by one copy is often written by the other (new header texts, the conversion
// of the old form), or by a copy loaded anew.
#include <cstring>
#include <mutex>
#include <vector>

#include "raster/raster.h"

namespace qorv {

namespace {
// The fields the TIFF writer takes from the element: size, strip bytes, compression and
// resolutions.
constexpr int kFieldsFrom = QR_IMAGE_WIDTH, kFieldsTo = QR_RES_UNIT + 2;

// The note, as the bitmap block keeps it (plat::GlobalSetMadeFrom).
struct AsRead {
  uint32_t bitmap = 0, tiff = 0, tiffLen = 0;
  uint64_t bitmapStamp = 0, tiffPrint = 0;
  uint8_t fields[kFieldsTo - kFieldsFrom] = {};
};

// Guards a note's stamp while it is moved on (LockedToRead).
std::mutex g_lock;

inline uint64_t Mix(uint64_t h, uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// 64 bits of the bytes. Each step is one-to-one in the word it takes, so a change of any
// one word always gives another fingerprint.
uint64_t Fingerprint(const uint8_t* p, size_t n) {
  uint64_t h = n;
  for (size_t i = 0; i < n; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, n - i < 8 ? n - i : 8);
    h = Mix(h, w);
  }
  return h;
}

static_assert(sizeof(AsRead) <= plat::kMadeFromBytes);

// What the element's blocks and fields are now; false when a block is missing or short.
bool Describe(const QorvElement& e, AsRead& a) {
  a.bitmap = Get32(e, QR_BITMAP);
  a.tiff = Get32(e, QR_TIFF);
  a.tiffLen = Get32(e, QR_TIFF_LEN);
  std::memcpy(a.fields, Bytes(e) + kFieldsFrom, sizeof a.fields);
  HGLOBAL bm = AsHandle(a.bitmap), tiff = AsHandle(a.tiff);
  const uint64_t rows = 2 * (((uint64_t)Get32(e, QR_IMAGE_WIDTH) + 15) / 16) * Get32(e, QR_IMAGE_LENGTH);
  if (!a.bitmap || !a.tiff || !rows || GlobalSize(bm) < rows || GlobalSize(tiff) < a.tiffLen) return false;
  a.bitmapStamp = plat::GlobalLockStamp(bm);
  const auto* data = (const uint8_t*)GlobalLock(tiff);
  if (!data) return false;
  a.tiffPrint = Fingerprint(data, a.tiffLen);
  GlobalUnlock(tiff);
  return true;
}

// The note kept with the bitmap; false when there is none.
bool NoteOf(HGLOBAL bitmap, AsRead& a) { return plat::GlobalGetMadeFrom(bitmap, &a, sizeof a) == sizeof a; }
}  // namespace

void NoteDecodedFromTiff(const QorvElement& e) {
  AsRead a;
  const bool described = Describe(e, a);
  std::lock_guard<std::mutex> hold(g_lock);
  if (described) plat::GlobalSetMadeFrom(AsHandle(a.bitmap), &a, sizeof a);
  else plat::GlobalSetMadeFrom(AsHandle(a.bitmap), nullptr, 0);
}

bool PictureAsRead(const QorvElement& e) {
  AsRead now, was;
  if (!Describe(e, now)) return false;
  std::lock_guard<std::mutex> hold(g_lock);
  return NoteOf(AsHandle(now.bitmap), was) && now.bitmap == was.bitmap && now.tiff == was.tiff &&
         now.tiffLen == was.tiffLen && now.tiffPrint == was.tiffPrint && now.bitmapStamp == was.bitmapStamp &&
         std::memcmp(now.fields, was.fields, sizeof now.fields) == 0;
}

void LockedToRead(HGLOBAL bitmap, uint64_t stampBefore) {
  std::lock_guard<std::mutex> hold(g_lock);
  AsRead a;
  if (!NoteOf(bitmap, a) || a.bitmapStamp != stampBefore) return;
  a.bitmapStamp = plat::GlobalLockStamp(bitmap);
  plat::GlobalSetMadeFrom(bitmap, &a, sizeof a);
}

PictureData PictureToSave(QorvDbHandle* h, const QorvElement& e, QorvElement& written, std::vector<uint8_t>& bytes) {
  written = e;
  HGLOBAL made = nullptr;
  if (!PictureAsRead(e)) {
    Put32(written, QR_TIFF, 0);
    int status = 0;
    if (QorvCompRstrData(h, &written, 0, &status)) {
      made = AsHandle(Get32(written, QR_TIFF));
    } else if (status == 5 && Get32(e, QR_TIFF)) {
      written = e;  // no bitmap: its own TIFF data as they are
    } else {
      // A bitmap that could not be coded is never stood in for by the data it was read
      // from: they would silently drop what was drawn on it.
      return status == 5 ? PictureData::None : PictureData::Failed;
    }
  }
  HGLOBAL data = AsHandle(Get32(written, QR_TIFF));
  const uint32_t len = Get32(written, QR_TIFF_LEN);
  const auto* p = (const uint8_t*)GlobalLock(data);
  PictureData got = PictureData::Failed;
  if (p && GlobalSize(data) >= len) {
    try {
      bytes.assign(p, p + len);
      got = PictureData::Ready;
    } catch (...) {
    }
  } else if (!made) {
    got = PictureData::None;  // its own TIFF data are missing or short
  }
  if (p) GlobalUnlock(data);
  if (made) GlobalFree(made);
  return got;
}

}  // namespace qorv
