// The tags, data entries and text strings written behind RZU and VOD element records.
#include "files/extras.h"

#include <cstring>

#include "files/files.h"

namespace qorv {

void CollectExtras(QorvElemNode* n, ElementExtras& x) {
  x.tagCount = 0;
  for (int type : {8, 210, 212}) {
    int v = QorvGetTag(n, type);
    if (v) x.tags[x.tagCount][0] = (uint32_t)type, x.tags[x.tagCount][1] = (uint32_t)v, ++x.tagCount;
  }
  x.hasText = QorvGetTagString(n, x.text) != 0;
  x.hasUser = QorvGet256UserData(n, x.user) != 0;
}

bool WriteRecordText(plat::RiffFile* f, QorvDbHandle* h, const QorvElement& e) {
  const char* t = (const char*)QorvRefAddress(qorv_rec::U32(e, QE_TEXT_REF), h);
  // A longer text is stored as its first 255 bytes and a zero (length 256).
  char cut[257] = {};
  size_t n = t ? strnlen(t, 256) : 0;
  if (n > 255) n = 255;
  if (n) std::memcpy(cut, t, n);
  uint16_t len = (uint16_t)(n + 1);
  return WriteFileBytes(2, &len, f) && WriteFileBytes(len, cut, f);
}

bool WriteExtras(plat::RiffFile* f, const ElementExtras& x) {
  if (x.tagCount && !WriteFileBytes(8u * x.tagCount, x.tags, f)) return false;
  if (x.hasText) {
    uint32_t head[2] = {36, (uint32_t)strnlen(x.text, 256) + 1};
    if (!WriteFileBytes(8, head, f) || !WriteFileBytes(head[1], x.text, f)) return false;
  }
  if (x.hasUser) {
    uint32_t head[2] = {37, 256};
    if (!WriteFileBytes(8, head, f) || !WriteFileBytes(256, x.user, f)) return false;
  }
  return true;
}

}  // namespace qorv
