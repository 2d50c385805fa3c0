// Writes the sample drawing of a new installation: mkcadsample <host file>.
//
// A floor of an office at 1:100 on A3 landscape: the room's walls as plain lines, and
// light fittings as figures whose instances carry the material codes of the standard
// electrical masters (code, name, 規格, unit), so that the CAD program's totals of the
// drawing find their materials: 4 base lights, 6 down lights and 2 floodlights.
#include <cstdio>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/paths.h"

namespace {

using namespace qorv_rec;

class SampleDrawing {
 public:
  SampleDrawing() : h_(std::make_unique<QorvDbHandle>()) {
    ok_ = QorvCreateDB(h_.get());
    if (!ok_) return;
    QorvDbInfo* info = QorvGetDbInfoPtr(0, h_.get());
    info->scale = 100;
    info->paperWidth = 420, info->paperHeight = 297, info->paperCode = 0x13;
  }
  ~SampleDrawing() {
    if (ok_) QorvDeleteDB(h_.get());
  }
  bool ok() const { return ok_; }
  QorvDbHandle* handle() { return h_.get(); }

  bool Wall(double x1, double y1, double x2, double y2) {
    QorvElement l{};
    SetKind(l, QORV_LINE);
    SetI16(l, QE_COLOR, 7);
    SetF64(l, QE_X1, x1);
    SetF64(l, QE_Y1, y1);
    SetF64(l, QE_X2, x2);
    SetF64(l, QE_Y2, y2);
    return QorvAppendElement(&l, h_.get()) != nullptr;
  }
  // A figure of one circle of the radius (paper millimetres) in the colour.
  bool Figure(double radius, int color) {
    QorvElement def{};
    SetKind(def, QORV_FIGDEF);
    figure_ = QorvCreateFgroupHead(&def, h_.get());
    if (!figure_) return false;
    QorvElement member{};
    SetKind(member, QORV_CIRCLE);
    SetF64(member, QE_RADIUS, radius);
    SetI16(member, QE_COLOR, (int16_t)color);
    return QorvAppendMemberElement(&member, figure_, h_.get()) != nullptr;
  }
  // An instance of the last figure at (x, y), tagged with the material.
  bool Place(double x, double y, const char* tag) {
    QorvElement inst{};
    SetKind(inst, QORV_FIGREF);
    SetF64(inst, QE_FIG_SCALE, 1);
    SetF64(inst, QE_FIG_X, x);
    SetF64(inst, QE_FIG_Y, y);
    SetI16(inst, QE_COLOR, -1);
    inst.b[QE_LTYPE] = 255, inst.b[QE_WIDTH] = 255;
    QorvElemNode* n = QorvAppendFgroup(figure_, &inst, h_.get());
    return n && QorvSetTagString(n, tag);
  }

 private:
  std::unique_ptr<QorvDbHandle> h_;
  QorvElemNode* figure_ = nullptr;
  bool ok_ = false;
};

bool Draw(SampleDrawing& d) {
  // The room: 300 x 160 mm about the paper's centre (30 m x 16 m at 1:100), a partition at
  // 50 mm right of the centre.
  bool ok = d.Wall(-150, -80, 150, -80) && d.Wall(150, -80, 150, 80) && d.Wall(150, 80, -150, 80) &&
            d.Wall(-150, 80, -150, -80) && d.Wall(50, -80, 50, 80);
  ok = ok && d.Figure(6, 1);
  for (int i = 0; i < 4; ++i)
    ok = ok && d.Place(-100 + 80 * (i % 2), -35 + 70 * (i / 2), "001010000001,ＬＥＤベースライト,40形 直付,台");
  ok = ok && d.Figure(3, 3);
  for (int i = 0; i < 6; ++i)
    ok = ok && d.Place(80 + 40 * (i % 2), -50 + 50 * (i / 2), "001010000002,ＬＥＤダウンライト,φ100 昼白色,台");
  ok = ok && d.Figure(5, 2);
  ok = ok && d.Place(-150, 0, "001020000001,ＬＥＤ投光器,50W 防雨形,台");
  ok = ok && d.Place(150, 0, "001020000001,ＬＥＤ投光器,50W 防雨形,台");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: mkcadsample <file>\n");
    return 2;
  }
  SampleDrawing d;
  if (!d.ok() || !Draw(d)) {
    fprintf(stderr, "mkcadsample: the drawing could not be made\n");
    return 1;
  }
  const std::string path = plat::SuitePath(argv[1]);
  int32_t status = 0;
  if (path.empty() || QorvSaveFileOfRZX(path.c_str(), d.handle(), &status) != 1) {
    fprintf(stderr, "mkcadsample: %s not written (status %d)\n", argv[1], (int)status);
    return 1;
  }
  return 0;
}
