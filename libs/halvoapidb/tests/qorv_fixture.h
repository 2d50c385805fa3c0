// Helpers shared by the drawing database tests: records built field by field.
#pragma once
#include <cstring>
#include <string>

#include "halvoapidb/qorvdb.h"

namespace qtest {
using namespace qorv_rec;

inline QorvElement Line(double x1, double y1, double x2, double y2, int page = 0, int layer = 0) {
  QorvElement e{};
  SetKind(e, QORV_LINE);
  SetI16(e, QE_LAYER, (int16_t)layer);
  SetPage(e, page);
  SetF64(e, QE_X1, x1);
  SetF64(e, QE_Y1, y1);
  SetF64(e, QE_X2, x2);
  SetF64(e, QE_Y2, y2);
  return e;
}

inline QorvElement Circle(double cx, double cy, double r, int page = 0) {
  QorvElement e{};
  SetKind(e, QORV_CIRCLE);
  SetPage(e, page);
  SetF64(e, QE_X1, cx);
  SetF64(e, QE_Y1, cy);
  SetF64(e, QE_RADIUS, r);
  return e;
}

inline QorvElement Arc(double cx, double cy, double r, double a0, double a1, int page = 0) {
  QorvElement e = Circle(cx, cy, r, page);
  SetKind(e, QORV_ARC);
  SetF64(e, QE_START, a0);
  SetF64(e, QE_END, a1);
  return e;
}

// A text element whose text reference is ref (a registered text).
inline QorvElement Text(double x, double y, double height, QorvRef ref, int page = 0) {
  QorvElement e{};
  SetKind(e, QORV_TEXT);
  SetPage(e, page);
  SetF64(e, QE_TEXT_X, x);
  SetF64(e, QE_TEXT_Y, y);
  SetF64(e, QE_TEXT_HEIGHT, height);
  SetF64(e, QE_TEXT_WFACTOR, 1.0);
  SetU32(e, QE_TEXT_REF, ref);
  e.b[QE_TEXT_ALIGN] = 1;
  return e;
}

inline QorvElement OfKind(uint16_t kind) {
  QorvElement e{};
  SetKind(e, kind);
  return e;
}

inline bool SameRecord(const QorvElement& a, const QorvElement& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A drawing for one test.
struct Db {
  QorvDbHandle h{};
  Db() { QorvCreateDB(&h); }
  ~Db() { QorvDeleteDB(&h); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  QorvElemNode* Add(const QorvElement& e) { return QorvAppendElement(&e, &h); }
  QorvElemNode* Member(QorvElemNode* head, const QorvElement& e) { return QorvAppendMemberElement(&e, head, &h); }
};

// A page record with a transform (kind worked out by the library).
inline QorvPageRec* NewPage(int parent, double scale, double angle, double x0, double y0, double x1, double y1) {
  auto* p = new QorvPageRec{};
  p->parent = parent;
  p->trans.scale = scale;
  p->trans.angle = angle;
  p->trans.x0 = x0;
  p->trans.y0 = y0;
  p->trans.x1 = x1;
  p->trans.y1 = y1;
  return p;
}
}  // namespace qtest
