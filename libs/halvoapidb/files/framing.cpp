// The shared pieces of the framed drawing files: streams, group members, record pictures.
#include "files/framing.h"

#include "files/coder.h"
#include "files/files.h"
#include "halvoapidb/qorvraster.h"
#include "model/library.h"

namespace qorv {

void FileOut::Put(const void* p, size_t n) {
  if (ok && n && !WriteFileBytes(n, p, f)) ok = false;
}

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
  if (g_writeFailed || f->WriteFailed() || !f->Commit()) {
    *status |= 4;
    return false;
  }
  return true;
}

std::vector<QorvElemNode*> GroupMembers(Store* s, QorvElemNode* head) {
  std::vector<QorvElemNode*> out;
  for (QorvElemNode* n = s->Node(head->member); n && (int)out.size() < head->count;) {
    if (n->head != head->self) break;
    out.push_back(n);
    QorvElemNode* last = n;
    uint16_t k = KindOf(n);
    if ((k == 21 || k == 22 || k == 70) && n->count > 0) last = SubtreeEnd(s, n);
    if (!last) break;
    n = s->Node(last->member);
  }
  return out;
}

void DropLinks(Store* s, std::vector<QorvDbLink>& links) {
  for (QorvDbLink& l : links)
    if (l.data) s->ReleaseRef(l.data);
  links.clear();
}

bool TakePicture(QorvElement& e, std::vector<uint8_t>& picture, HGLOBAL* pic) {
  *pic = nullptr;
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
  HGLOBAL data = GlobalAlloc(GHND, tiff.empty() ? 1 : tiff.size());
  if (!data) return false;
  std::memcpy(GlobalLock(data), tiff.data(), tiff.size());
  GlobalUnlock(data);
  qorv_rec::SetU32(e, QR_TIFF, (uint32_t)(uintptr_t)data);
  qorv_rec::SetU32(e, QR_TIFF_LEN, (uint32_t)tiff.size());
  if (!QorvExpandRstrData(h, &e, 1)) {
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
