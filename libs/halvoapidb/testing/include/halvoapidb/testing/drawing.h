// Small drawings for tests of the take-off roads: a figure of one circle whose instances
// carry material tags, and tagged lines, on an A3 landscape sheet at a given scale.
#pragma once
#include <memory>

#include "halvoapidb/qorvdb.h"

namespace qorv_rec {

class TestDrawing {
 public:
  explicit TestDrawing(int scale) : h_(std::make_unique<QorvDbHandle>()) {
    ok_ = QorvCreateDB(h_.get());
    if (!ok_) return;
    QorvDbInfo* info = QorvGetDbInfoPtr(0, h_.get());
    info->scale = scale;
    info->paperWidth = 420, info->paperHeight = 297, info->paperCode = 0x13;
  }
  ~TestDrawing() {
    if (ok_) QorvDeleteDB(h_.get());
  }
  TestDrawing(const TestDrawing&) = delete;
  TestDrawing& operator=(const TestDrawing&) = delete;

  bool ok() const { return ok_; }
  QorvDbHandle* handle() { return h_.get(); }

  // The figure definition: one circle of the radius; color < 0 leaves the circle's colour 0.
  void Figure(double radius, int color) {
    QorvElement def{};
    SetKind(def, QORV_FIGDEF);
    figure_ = QorvCreateFgroupHead(&def, h_.get());
    QorvElement member{};
    SetKind(member, QORV_CIRCLE);
    SetF64(member, QE_RADIUS, radius);
    if (color >= 0) SetI16(member, QE_COLOR, (int16_t)color);
    QorvAppendMemberElement(&member, figure_, h_.get());
  }
  // An instance of the figure at (x, 0) in the figure's own colour, line type and width.
  QorvElemNode* Instance(double x, const char* tag) {
    QorvElement inst{};
    SetKind(inst, QORV_FIGREF);
    SetF64(inst, QE_FIG_SCALE, 1);
    SetF64(inst, QE_FIG_X, x);
    SetI16(inst, QE_COLOR, -1);
    inst.b[QE_LTYPE] = 255, inst.b[QE_WIDTH] = 255;
    QorvElemNode* n = QorvAppendFgroup(figure_, &inst, h_.get());
    if (n && tag) QorvSetTagString(n, tag);
    return n;
  }
  // A line from (x1, y) to (x2, y); tag null leaves it untagged.
  QorvElemNode* Line(double x1, double x2, double y, int color, const char* tag) {
    QorvElement l{};
    SetKind(l, QORV_LINE);
    SetI16(l, QE_COLOR, (int16_t)color);
    SetF64(l, QE_X1, x1);
    SetF64(l, QE_Y1, y);
    SetF64(l, QE_X2, x2);
    SetF64(l, QE_Y2, y);
    QorvElemNode* n = QorvAppendElement(&l, h_.get());
    if (n && tag) QorvSetTagString(n, tag);
    return n;
  }

 private:
  std::unique_ptr<QorvDbHandle> h_;
  QorvElemNode* figure_ = nullptr;
  bool ok_ = false;
};

}  // namespace qorv_rec
