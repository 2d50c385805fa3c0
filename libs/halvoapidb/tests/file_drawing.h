// A drawing of its own for the file tests: made empty, let go of at the end, and read back
// element by element.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "plat/gmem.h"

namespace qtest {

struct FileDrawing {
  QorvDbHandle h{};
  FileDrawing() { QorvCreateDB(&h); }
  ~FileDrawing() { QorvDeleteDB(&h); }
  FileDrawing(const FileDrawing&) = delete;
  FileDrawing& operator=(const FileDrawing&) = delete;
  QorvDbInfo* info() { return QorvGetDbInfoPtr(0, &h); }
  QorvElemNode* Add(const QorvElement& e) { return QorvAppendElement(&e, &h); }
  // The nodes of the main list, in order.
  std::vector<QorvElemNode*> Nodes() {
    std::vector<QorvElemNode*> out;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, &h); n; n = QorvReadElement(n, 1, nullptr, &h))
      out.push_back(n);
    return out;
  }
  // The records of the main list, in order.
  std::vector<QorvElement> Elements() {
    std::vector<QorvElement> out;
    QorvElement e;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, &h); n; n = QorvReadElement(n, 1, &e, &h))
      out.push_back(e);
    return out;
  }
  // The records of a group's members, in order.
  std::vector<QorvElement> Members(QorvElemNode* head) {
    std::vector<QorvElement> out;
    QorvElement e;
    for (QorvElemNode* n = QorvReadFirstMember(head, &e, &h); n; n = QorvReadNextMember2(head, n, &e, &h))
      out.push_back(e);
    return out;
  }
  QorvElement Rec(QorvElemNode* n) {
    QorvElement e;
    QorvReadElement(n, 0, &e, &h);
    return e;
  }
  // The text a text record refers to ("" without one).
  std::string Text(const QorvElement& e) {
    const char* t = (const char*)QorvRefAddress(qorv_rec::U32(e, QE_TEXT_REF), &h);
    return t ? t : "";
  }
};

// A global block holding the bytes (as a picture record keeps its picture).
inline HGLOBAL Block(const std::vector<uint8_t>& bytes) {
  HGLOBAL b = GlobalAlloc(GHND, bytes.size());
  std::memcpy(GlobalLock(b), bytes.data(), bytes.size());
  GlobalUnlock(b);
  return b;
}

// The picture bytes a picture record holds.
inline std::vector<uint8_t> BlockBytes(const QorvElement& e) {
  HGLOBAL b = (HGLOBAL)(uintptr_t)qorv_rec::U32(e, 113);
  uint32_t n = qorv_rec::U32(e, 125);
  std::vector<uint8_t> out(n);
  if (const void* p = b ? GlobalLock(b) : nullptr) {
    std::memcpy(out.data(), p, n);
    GlobalUnlock(b);
  }
  return out;
}

}  // namespace qtest
