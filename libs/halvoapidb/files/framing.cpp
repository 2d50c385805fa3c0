// The shared pieces of the framed drawing files: streams, group members, record pictures.
#include "files/framing.h"

#include "files/coder.h"
#include "files/files.h"
#include "halvoapidb/qorvraster.h"
#include "model/library.h"
#include "model/members.h"

namespace qorv {

// Moves bytes between memory and an open RIFF file, works out which figure definitions a save must
// keep, and turns stored pictures into global memory blocks. FileOut and FileIn remember a failure
// in ok, so a caller can run several steps and test once. TakePicture and TakeRaster write the
// handles of their blocks into the element record; if that element is then not stored, FreeTaken
// must release them.
void FileOut::Put(const void* p, size_t n) {
  if (ok && n && !WriteFileBytes(n, p, f)) ok = false;
}

// The slot need not end with a zero. The written length counts the added zero: "AB" is stored as
// 3, and a full slot of 256 bytes as 257.
void FileOut::Text32(const char* slot) {
  uint32_t n = (uint32_t)strnlen(slot, 256);
  char buf[257];
  std::memcpy(buf, slot, n);
  buf[n] = 0;
  Val<uint32_t>(n + 1);
  Put(buf, n + 1);
}

bool FileIn::Get(void* p, size_t n) {
  if (ok && n && !ReadFileBytes(n, p, f)) ok = false;
  return ok;
}

bool FileIn::Skip(uint64_t n) {
  if (!ok || n > f->Remaining()) return ok = false;
  return f->Seek(f->Tell() + n);
}

// room must be at least 1. A length of 300 with room 257 keeps 256 bytes and skips 44, so the next
// read starts behind the text. A length beyond the remaining data leaves slot untouched.
bool FileIn::Text32(char* slot, size_t room) {
  uint32_t n = Val<uint32_t>();
  if (!ok || n > f->Remaining()) return ok = false;
  std::memset(slot, 0, room);
  size_t keep = n < room - 1 ? n : room - 1;
  Get(slot, keep);
  Skip(n - keep);
  slot[room - 1] = 0;
  return ok;
}

bool FinishForm(plat::RiffFile* f, plat::RiffChunk* form, int32_t* status) {
  f->Ascend(form);
  // Commit is tried only when no write has failed. g_writeFailed is shared by the library, so a
  // flag still set from earlier also blocks it.
  if (g_writeFailed || f->WriteFailed() || !f->Commit()) {
    *status |= 4;
    return false;
  }
  return true;
}

std::vector<QorvElemNode*> GroupMembers(Store* s, QorvElemNode* head) {
  std::vector<QorvElemNode*> out;
  WalkDirectMembers(s, head, [&](QorvElemNode* n) {
    if (n->head != head->self) return false;  // a broken chain: what came before is kept
    out.push_back(n);
    return true;
  });
  return out;
}

KeptDefinitions KeepReferencedDefinitions(QorvDbHandle* h, Store* s, bool drawGroups, bool flagged) {
  std::vector<QorvElemNode*> all;
  for (QorvElemNode* d = QorvReadFgroupElement(nullptr, 0, nullptr, h); d; d = QorvReadFgroupElement(d, 1, nullptr, h))
    all.push_back(d);
  std::map<const QorvElemNode*, bool> kept;
  std::vector<QorvElemNode*> reached;  // kept definitions whose members are still to be looked at
  // Each definition is queued once, so definitions that refer to each other cannot loop. If the
  // list is A, B, C and a drawing uses C, whose member uses A, then A and C are kept as 1 and 2.
  auto keep = [&](QorvElemNode* d) {
    if (d && !kept[d]) kept[d] = true, reached.push_back(d);
  };
  auto look = [&](QorvElemNode* n) {
    uint16_t k = KindOf(n);
    if (k == QORV_FIGREF || (drawGroups && k == QORV_DRAWGROUP)) keep(QorvGetFgroupHeaderIdx(n, h));
  };
  for (QorvElemNode* d : all)
    if (flagged && d->rec.b[67] == 4) keep(d);
  for (QorvElemNode* n = s->Node(h->firstElem); n; n = s->Node(n->next)) {
    look(n);
    WalkMembers(s, n, look);
  }
  while (!reached.empty()) {
    QorvElemNode* d = reached.back();
    reached.pop_back();
    WalkMembers(s, d, look);
  }
  KeptDefinitions out;
  for (QorvElemNode* d : all)
    if (kept[d]) out.ordinals[d] = (uint32_t)out.defs.size() + 1, out.defs.push_back(d);
  return out;
}

void DropLinks(Store* s, std::vector<QorvDbLink>& links) {
  for (QorvDbLink& l : links)
    if (l.data) s->ReleaseRef(l.data);
  links.clear();
}

bool TakePicture(QorvElement& e, std::vector<uint8_t>& picture, HGLOBAL* pic) {
  *pic = nullptr;
  // Cleared first, so an early return leaves no stale handle or size in the record.
  for (int at : {105, 109, 113, 125}) qorv_rec::SetU32(e, at, 0);
  std::vector<uint8_t> raw;
  if (e.b[141] == 1) {
    if (!UnpackPayload(picture.data(), picture.size(), raw)) return false;
    e.b[141] = 0;
  } else {
    raw = std::move(picture);
  }
  if (raw.empty()) return true;
  HGLOBAL block = GlobalAlloc(GHND, raw.size());
  if (!block) return false;
  std::memcpy(GlobalLock(block), raw.data(), raw.size());
  GlobalUnlock(block);
  qorv_rec::SetU32(e, 113, (uint32_t)(uintptr_t)block);
  qorv_rec::SetU32(e, 125, (uint32_t)raw.size());
  *pic = block;
  return true;
}

bool TakeRaster(QorvDbHandle* h, QorvElement& e, const std::vector<uint8_t>& tiff, HGLOBAL* block) {
  *block = nullptr;
  for (int at : {QR_TIFF, QR_TIFF_LEN, QR_BITMAP, QR_BITMAP_SIZE}) qorv_rec::SetU32(e, at, 0);
  // Asks for at least one byte, so empty TIFF data still gets a block, while the recorded length
  // stays 0.
  HGLOBAL data = GlobalAlloc(GHND, tiff.empty() ? 1 : tiff.size());
  if (!data) return false;
  std::memcpy(GlobalLock(data), tiff.data(), tiff.size());
  GlobalUnlock(data);
  qorv_rec::SetU32(e, QR_TIFF, (uint32_t)(uintptr_t)data);
  qorv_rec::SetU32(e, QR_TIFF_LEN, (uint32_t)tiff.size());
  if (!QorvExpandRstrData(h, &e, 1)) {
    // The expansion may have stored a bitmap before it failed. *block is still null here, so a
    // later FreeTaken does not free these blocks again.
    if (HGLOBAL bm = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, QR_BITMAP)) GlobalFree(bm);
    GlobalFree(data);
    return false;
  }
  *block = data;
  return true;
}

void FreeTaken(const QorvElement& e, HGLOBAL pic, HGLOBAL tiff) {
  if (pic) GlobalFree(pic);
  if (tiff) {
    if (HGLOBAL bm = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, QR_BITMAP)) GlobalFree(bm);
    GlobalFree(tiff);
  }
}

}  // namespace qorv
