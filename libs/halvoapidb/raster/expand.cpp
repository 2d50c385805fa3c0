// Expansion of kind-55 elements (first page, or every page into the caller's page buffer),
// the page chain the outside CAD program walks, and the element store's raster hooks.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/library.h"
#include "raster/raster.h"
#include "raster/tiffpage.h"
#include "model/boundary.h"

namespace qorv {

namespace {
// Turns TIFF data in memory into kind-55 elements, in two ways. QorvExpandRstrData works on an
// element's own TIFF block: a call with mode 0 or 1 handles the first page and counts the chain
// into g_multi, then the caller sets its page buffer, and a mode 2 call fills one slot per page.
// QorvGetTiffInfo instead builds a linked list with one node per directory, released by
// QorvDelTiffInfo. Both remember the directory offsets they have met, so a chain that loops back
// ends. The hooks at the end free an element's blocks or make its undo copy.
struct MultiTiffState {
  // Offset of the directory ExpandPage takes next; 0 leads to the first one, found through the
  // header.
  uint32_t next = 0;
  int count = 0;
  // The caller's array, not owned here. It needs room for count elements, and for one even when
  // count is 0.
  QorvElement* pages = nullptr;
};
MultiTiffState g_multi;

bool Seen(const std::vector<uint32_t>& seen, uint32_t off) {
  for (uint32_t s : seen)
    if (s == off) return true;
  return false;
}

// Counts the pages after the directory just read, on a copy of the reader.
void CountPages(const TiffReader& base, uint32_t firstOffset) {
  Log("rstr", "次のIFDptr", (int32_t)g_multi.next);
  // The first directory is already read, so the count starts at 1: offsets 8, 500, then 0 give 2.
  // A chain that breaks off keeps the pages read so far.
  g_multi.count = 1;
  std::vector<uint32_t> seen{firstOffset};
  TiffReader r = base;
  while (g_multi.next != 0) {
    uint32_t off = g_multi.next;
    if (Seen(seen, off)) break;  // a directory met before ends the walk
    seen.push_back(off);
    if (!r.Seek(off)) {
      Log("rstr", "s1err", (int32_t)off);
      break;
    }
    if (!ReadTiffDirectory(r, nullptr, nullptr)) {
      Log("rstr", "s2err", (int32_t)off);
      break;
    }
    uint32_t nx = r.ReadU32();
    if (!r.ok) {
      Log("rstr", "s3err", (int32_t)off);
      break;
    }
    g_multi.next = nx;
    ++g_multi.count;
    Log("rstr", "次のIFDptr", (int32_t)nx);
  }
  Log("rstr", "TOTAL IFD", g_multi.count);
  // Back to 0 so that a mode 2 call afterwards starts at the first page.
  g_multi.next = 0;
}

// One page of an expansion: the element described and, from mode 1, decoded.
int ExpandPage(QorvElement& e, int mode, std::vector<uint32_t>& seen) {
  int result = 0;
  uint32_t len = Get32(e, QR_TIFF_LEN);
  HGLOBAL tiff = AsHandle(Get32(e, QR_TIFF));
  const uint8_t* data = tiff ? (const uint8_t*)GlobalLock(tiff) : nullptr;
  if (!data) {
    Log("rstr", "ファイルオープンエラー", 0);
    return 0;
  }
  // The reader's bounds checks rest on this length, so it must not reach past the real block.
  if (len > GlobalSize(tiff)) len = (uint32_t)GlobalSize(tiff);
  TiffReader r;
  r.Open(data, len);
  uint32_t first = 0;
  bool firstPage = false;
  // The body runs once; a break is the common way out, so a failure still reaches the unlock and
  // the finishing steps below.
  do {
    if (ReadTiffHeader(r, &first, true) != HeaderResult::Ok) break;
    // After the last page next is 0 and leads back to the first directory. Mode 2 already has that
    // one in seen and stops, even if count promised more pages.
    uint32_t at = g_multi.next ? g_multi.next : first;
    if (mode == 2 && Seen(seen, at)) break;  // a directory met before ends the pages
    seen.push_back(at);
    firstPage = at == first;
    if (!r.Seek(at)) {
      Log("rstr", "seek err", (int32_t)at);
      break;
    }
    if (!ReadTiffDirectory(r, nullptr, nullptr)) {
      Log("rstr", "IFD読み取りエラー", 0);
      break;
    }
    uint32_t nx = r.ReadU32();
    if (!r.ok) {
      Log("rstr", "IFD終端", 0);
      break;
    }
    g_multi.next = nx;
    // Mode 2 must not count: CountPages puts next back to 0, and each call would then start at the
    // first page again.
    if (mode != 2) CountPages(r, at);
    DescribeElement(r, e);
    uint32_t bits = r.bitsPerSample ? r.bitsPerSample : 1;
    if (bits > 1) {
      Log("rstr", "未対応:2値図面でない", (int32_t)bits);
      break;
    }
    if (r.compression != 1 && r.compression != 3 && r.compression != 4) {
      Log("rstr", "未対応:圧縮種別エラー", r.compression);
      break;
    }
    // Places the reader at the array of strip offsets or, with one strip, at its data. A single
    // strip at offset 0 counts as missing.
    if ((!r.stripOffset && !r.severalStrips) || !r.Seek(r.severalStrips ? r.offsetArray : r.stripOffset)) break;
    if (mode < 1) {
      result = 1;
      break;
    }
    // A bitmap the element holds from an earlier expansion goes before the new one is made.
    if (HGLOBAL old = AsHandle(Get32(e, QR_BITMAP))) GlobalFree(old);
    // Cleared before decoding, so a failed decode does not leave the freed handle in the element.
    Put32(e, QR_BITMAP, 0);
    Put32(e, QR_BITMAP_SIZE, 0);
    uint32_t size = 0;
    HGLOBAL bitmap = DecodeImage(r, &size);
    if (!bitmap) {
      // With both at 0, ComputeSizesMm below gives 0 mm as well.
      Put32(e, QR_IMAGE_WIDTH, 0);
      Put32(e, QR_IMAGE_LENGTH, 0);
      break;
    }
    Put32(e, QR_BITMAP, HandleValue(bitmap));
    Put32(e, QR_BITMAP_SIZE, size);
    Put32(e, QR_IMAGE_WIDTH, r.width);
    Put32(e, QR_IMAGE_LENGTH, r.length_);
    result = 1;
  } while (false);
  GlobalUnlock(tiff);
  // Finish the page, whatever became of it.
  Bytes(e)[QR_EXPANDED] = 1;
  ComputeSizesMm(e);
  if (GetF(e, QR_FACTOR_X) == 0) {
    PutF(e, QR_FACTOR_X, 1);
    PutF(e, QR_FACTOR_Y, 1);
  }
  double a = GetF(e, QR_ANGLE);
  PutF(e, QR_SIN, std::sin(a));
  PutF(e, QR_COS, std::cos(a));
  // Replaces the code DescribeElement copied from the file. The decoding above went by the
  // reader's own field and is not affected.
  Put16(e, QR_COMPRESSION, 4);
  if (result && mode >= 1 && firstPage) NoteDecodedFromTiff(e);
  return result;
}
}  // namespace
}  // namespace qorv

using namespace qorv;

extern "C" int QorvClrMultiInfo() try {
  g_multi = MultiTiffState{};
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetMultiTiffBuf(QorvElement* pages) try {
  g_multi.pages = pages;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvExpandRstrData(QorvDbHandle*, QorvElement* e, int mode) try {
  if (!e) return 0;
  // Modes 0 and 1 wipe the whole state, page buffer included, so QorvSetMultiTiffBuf must come
  // after this call and before mode 2.
  if (mode != 2) QorvClrMultiInfo();
  std::vector<uint32_t> seen;
  if (mode != 2) return ExpandPage(*e, mode, seen);
  int result = 0;
  QorvElement* pages = g_multi.pages;
  int count = g_multi.count;
  // With count 3, slots 0, 1 and 2 are filled. A page that fails ends the loop and makes the
  // result 0, though earlier slots stay filled.
  for (int i = 0;; ++i) {
    result = ExpandPage(*e, 2, seen);
    if (!result || !pages) break;  // without a page buffer only the first page is made
    std::memcpy(&pages[i], e, sizeof *e);
    if (i + 1 >= count) break;
    // If the handle stayed here, the next ExpandPage would free it as an old bitmap and leave the
    // slot with a dead handle.
    Put32(*e, QR_BITMAP, 0);  // the slot owns that page's bitmap now
    Put32(*e, QR_BITMAP_SIZE, 0);
  }
  // The element becomes the first page again and shares its bitmap handle with slot 0, so only one
  // of the two may free it.
  if (pages) std::memcpy(e, &pages[0], sizeof *e);
  g_multi = MultiTiffState{};
  return result;
} QORV_EXPORT_FAILS

extern "C" int Hv_QorvExpandRstrData(QorvDbHandle* h, QorvElement* e, int mode) try {
  return QorvExpandRstrData(h, e, mode);
} QORV_EXPORT_FAILS

// ---- page chain -------------------------------------------------------------------------------

namespace qorv {
namespace {
bool ReadTiffPage(TiffPageInfo* node, bool first, int decode) {
  TiffReader& r = node->reader;
  // Later nodes read no header; QorvGetTiffInfo has set their offset and byte order.
  if (first) {
    uint32_t off = 0;
    if (ReadTiffHeader(r, &off, false) != HeaderResult::Ok) return false;
    node->dirOffset = off;
  }
  if (!r.Seek(node->dirOffset)) return false;
  // The node owns the tag list from here on, also when a later step fails.
  if (!ReadTiffDirectory(r, &node->tags, &node->entryCount)) return false;
  node->nextOffset = r.ReadU32();
  // An unreadable offset ends the chain as 0 does, without failing this page.
  if (!r.ok) node->nextOffset = 0;
  QorvElement& e = node->elem;
  // The defaults come first, as DescribeElement sets only what the directory gives. Cosine 1
  // matches the zeroed angle and sine.
  std::memset(&e, 0, sizeof e);
  qorv_rec::SetKind(e, QORV_CPICTURE);
  Put16(e, QE_COLOR, 7);
  PutF(e, QR_COS, 1);
  PutF(e, QR_FACTOR_X, 1);
  PutF(e, QR_FACTOR_Y, 1);
  Put32(e, QR_COLOUR, 0xFFFFFF);
  DescribeElement(r, e);
  Put16(e, QR_COMPRESSION, 4);
  if ((!r.stripOffset && !r.severalStrips) || !r.Seek(r.severalStrips ? r.offsetArray : r.stripOffset))
    return false;
  if (decode < 1) return true;
  if (r.bitsPerSample > 1) return false;
  uint32_t size = 0;
  HGLOBAL bitmap = DecodeImage(r, &size);
  if (!bitmap) return false;
  Put32(e, QR_BITMAP, HandleValue(bitmap));
  Put32(e, QR_BITMAP_SIZE, size);
  Put32(e, QR_IMAGE_WIDTH, r.width);
  Put32(e, QR_IMAGE_LENGTH, r.length_);
  ComputeSizesMm(e);
  Bytes(e)[QR_EXPANDED] = 1;
  node->decoded = 1;
  return true;
}

// calloc runs no constructor, so Open has to give the reader its defaults; the other members start
// at zero. The node must be released with std::free.
TiffPageInfo* NewNode(const uint8_t* data, uint32_t length) {
  auto* n = (TiffPageInfo*)std::calloc(1, sizeof(TiffPageInfo));
  if (n) n->reader.Open(data, length);
  return n;
}
}  // namespace
}  // namespace qorv

// Data that cannot be read as TIFF still give one node, with decoded 0. A page that fails stays in
// the chain as its last node and is counted.
extern "C" TiffPageInfo* QorvGetTiffInfo(const void* data, uint32_t length, int decode) try {
  if (!data) return nullptr;
  TiffPageInfo* first = NewNode((const uint8_t*)data, length);
  if (!first) return nullptr;
  bool ok = ReadTiffPage(first, true, decode);
  std::vector<uint32_t> seen{first->dirOffset};
  TiffPageInfo* last = first;
  while (ok && last->nextOffset != 0 && !Seen(seen, last->nextOffset)) {
    TiffPageInfo* n = NewNode((const uint8_t*)data, length);
    if (!n) break;
    // Open has reset the byte order to little-endian, which would misread an MM file.
    n->reader.bigEndian = first->reader.bigEndian;
    n->dirOffset = last->nextOffset;
    seen.push_back(n->dirOffset);
    last->next = n;
    last = n;
    ok = ReadTiffPage(n, false, decode);
  }
  first->reader.Rewind();
  return first;
} QORV_EXPORT_FAILS

extern "C" int QorvGetMultiTiffCount(TiffPageInfo* first) try {
  int n = 0;
  for (TiffPageInfo* p = first; p; p = p->next) ++n;
  return n;
} QORV_EXPORT_FAILS

extern "C" int QorvGetTiffElmData(TiffPageInfo* first, int index, QorvElement* out) try {
  if (!first || !out || index < 0) return 0;
  TiffPageInfo* p = first;
  for (int i = 0; p && i < index; ++i) p = p->next;
  if (!p) return 0;
  // A plain copy, bitmap handle included: two calls for the same index hand out the same handle.
  std::memcpy(out, &p->elem, sizeof *out);
  // Also 0 for a page that was only described; out is filled all the same.
  return p->decoded ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvDelTiffInfo(TiffPageInfo* first) try {
  // Nodes and tag lists only: the TIFF data is the caller's, the bitmaps belong to the
  // element images handed out.
  while (first) {
    TiffPageInfo* next = first->next;
    std::free(first->tags);
    std::free(first);
    first = next;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" TiffPageInfo* Hv_QorvGetTiffInfo(const void* data, uint32_t length, int decode) try {
  return QorvGetTiffInfo(data, length, decode);
} QORV_EXPORT_FAILS
extern "C" int Hv_QorvGetTiffElmData(TiffPageInfo* first, int index, QorvElement* out) try {
  return QorvGetTiffElmData(first, index, out);
} QORV_EXPORT_FAILS
extern "C" int Hv_QorvDelTiffInfo(TiffPageInfo* first) try { return QorvDelTiffInfo(first); } QORV_EXPORT_FAILS

// ---- element store hooks ---------------------------------------------------------------------

namespace qorv {

// Each handle is zeroed once freed, so a second call finds nothing left to free.
void ReleaseRasterBuffers(Store*, QorvElemNode* n) {
  QorvElement& e = n->rec;
  for (int off : {QR_TIFF, QR_BITMAP}) {
    uint32_t h = Get32(e, off);
    if (!h) continue;
    GlobalFree(AsHandle(h));
    Log("Virtual", "開放", (int32_t)h);
    Put32(e, off, 0);
  }
  Put32(e, QR_TIFF_LEN, 0);
  Put32(e, QR_BITMAP_SIZE, 0);
}

void ReleasePictureDib(Store* s, QorvRef ref) {
  if (!ref) return;
  // A registered block is released by the drawing; a plain handle is freed here.
  if (RefTag(ref) == kTagObject && s->objects.Entry(ref)) s->ReleaseRef(ref);
  else GlobalFree(AsHandle(ref));
}

// The handles in copy are cleared before anything can fail, so copy never shares a block with from
// and a false return leaves nothing in it to free.
bool KeepPictureCompressed(const QorvElement& from, QorvElement& copy) {
  Put32(copy, QR_TIFF, 0);
  Put32(copy, QR_TIFF_LEN, 0);
  Put32(copy, QR_BITMAP, 0);
  Put32(copy, QR_BITMAP_SIZE, 0);
  // Described only: once put back by an undo it is expanded again when it is drawn.
  Bytes(copy)[QR_EXPANDED] = 0;
  if (!Get32(from, QR_TIFF) && !Get32(from, QR_BITMAP)) return true;  // nothing to keep
  // What a save would write: a picture drawn on since it was read is coded again.
  QorvElement written;
  std::vector<uint8_t> bytes;
  if (PictureToSave(nullptr, from, written, bytes) != PictureData::Ready) return false;
  // A block of 0 bytes could not be locked, so empty data get 1 byte while the stored length stays
  // 0.
  HGLOBAL kept = GlobalAlloc(GHND, bytes.empty() ? 1 : bytes.size());
  void* p = kept ? GlobalLock(kept) : nullptr;
  if (!p) {
    if (kept) GlobalFree(kept);
    return false;
  }
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(kept);
  Put32(copy, QR_TIFF, HandleValue(kept));
  Put32(copy, QR_TIFF_LEN, (uint32_t)bytes.size());
  return true;
}

}  // namespace qorv

QORV_HV(QorvGetMultiTiffCount)
QORV_HV(QorvClrMultiInfo)
QORV_HV(QorvSetMultiTiffBuf)
