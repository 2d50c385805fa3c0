// The draw under way, references of the record, viewports, and the seam of the painters
// that come later.
#include <cmath>
#include <cstring>

#include "geom/kernel.h"
#include "model/store.h"
#include "render/render.h"

namespace qorv::render {

// Keeps the single render state that the painters share, and does small jobs they have in common:
// resolving references, moving records through a viewport and picking the painter for kinds drawn
// elsewhere. PaintOtherKind maps text, figure instance and QORV_CPICTURE records in place before
// handing them on. References resolve against the handle in the shared state, so that handle must
// be set before Ref gets a nonzero reference.
QorvRenderState& State() {
  static QorvRenderState state;
  return state;
}

void SettleVectorState() {
#if defined(__x86_64__) || defined(__i386__)
  // Only processors with the wide registers know the instruction.
  static const bool wide = __builtin_cpu_supports("avx");
  // Clears the upper halves of the AVX registers, which could otherwise slow the SSE code that
  // runs next.
  if (wide) asm volatile("vzeroupper");
#endif
}

void* Ref(QorvRef r) { return r ? QorvRefAddress(r, State().h) : nullptr; }

QorvRef Register(const void* object) { return QorvRefRegister(object, QORV_REF_CALLER, nullptr); }

void Drop(QorvRef r) {
  if (r) QorvRefRelease(r, nullptr);
}

static_assert(offsetof(QorvElemNode, colourFlag) == kNodeColourFlag && offsetof(QorvElemNode, ownColour) == kNodeColour);

// Reads the fields by byte offset; the assertion above ties those offsets to the struct. On false,
// *colour is left as it was.
bool NodeOwnColour(const QorvElemNode* n, int32_t* colour) {
  if (!n) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(n);
  if (!(b[kNodeColourFlag] & 1)) return false;
  std::memcpy(colour, b + kNodeColour, 4);
  return true;
}

// Moves the point relative to (t[6], t[7]), turns and scales it, then adds (t[8], t[9]). With
// scale 2, a quarter turn, origin (10, 10) and target (100, 50), the point (13, 10) becomes (100,
// 56).
void ViewportTransformPoint(const double* t, double* x, double* y) {
  const double s = t[0], c = t[1], sn = t[3];
  const double dx = *x - t[6], dy = *y - t[7];
  *x = s * (dx * c - dy * sn) + t[8];
  *y = s * (dx * sn + dy * c) + t[9];
}

double ViewportRotation(const double* t) { return std::atan2(t[3], t[1]); }

// Changes the record itself, so a second call would map it twice.
void MapThroughViewport(const QorvDrawParam* p, QorvElement& e) {
  const double* t = p->viewportTransform;
  const double rot = ViewportRotation(t);
  auto point = [&](int ox, int oy) {
    double x = qorv_rec::F64(e, ox), y = qorv_rec::F64(e, oy);
    ViewportTransformPoint(t, &x, &y);
    qorv_rec::SetF64(e, ox, x);
    qorv_rec::SetF64(e, oy, y);
  };
  auto length = [&](int off) { qorv_rec::SetF64(e, off, qorv_rec::F64(e, off) * t[0]); };
  auto angle = [&](int off) { qorv_rec::SetF64(e, off, qorv_rec::F64(e, off) + rot); };
  VisitGeometry(e, point, length, angle);
}

// Texts, paint regions and groups, figure instances, pictures and viewports are painted by
// their own painters.
void PaintOtherKind(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen) {
  switch (qorv_rec::Kind(e)) {
    case QORV_TEXT:
      if (rs.p->viewportOn == 1) MapThroughViewport(rs.p, e);
      DrawTextElement(rs, node, e, pen);
      break;
    case QORV_FIGREF: {
      if (!node) break;  // a loose record has no definition to find
      QorvElemNode* head = QorvGetFgroupHeaderIdx(node, rs.h);
      if (!head) break;
      if (rs.p->viewportOn == 1) MapThroughViewport(rs.p, e);
      PenState last = pen;
      DrawFigureInstance(head, e, rs, last);
      break;
    }
    case 60: PaintViewport(rs, e); break;
    case QORV_CPICTURE:
      if (rs.p->viewportOn == 1) MapThroughViewport(rs.p, e);
      DrawRasterElement(rs, node, e);
      break;
    // This painter is told of the viewport instead of getting a mapped record.
    case QORV_PICTURE: DrawBitmapElement(rs, e, rs.p->viewportOn == 1); break;
    case QORV_GROUP:
    case QORV_GROUP22:
    case QORV_DRAWGROUP:
      if (node) {
        PenState own = pen;
        DrawPaintGroup(rs, &own, node);
      }
      break;
    default: break;
  }
}

}  // namespace qorv::render
