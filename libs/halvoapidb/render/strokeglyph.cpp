// One character of the stroke kanji font as short segments of the text's pen.
#include <cmath>

#include "geom/clip.h"
#include "model/strokefont.h"
#include "render/render.h"

namespace qorv::render {

// Draws one character by walking its strokes on a 24-unit grid, turning each into drawing
// coordinates, clipping it to the view and passing what is left to AddStrokeSegment in device
// coordinates. A code without a font range, or a range without data, draws nothing.
void DrawStrokeGlyph(QorvRenderState& rs, double x, double y, double cellHeight, double widthRatio, double angle,
                     double verticalShift, unsigned jis) {
  QorvDrawParam* p = rs.p;
  const int range = StrokeFontRange(jis);
  if (!range || !p) return;
  size_t size;
  const uint8_t* data = StrokeFontData(range, &size);
  if (!data) return;
  // The pen's width is divided by the scale to widen the window: width 3 at scale 2 adds 3 on each
  // side, which keeps strokes whose centre lies just outside.
  const double grow = p->scale != 0 ? 2.0 * p->penWidth / p->scale : 0;
  const double left = std::fmin(p->viewTopLeft[0], p->viewBottomRight[0]) - grow;
  const double right = std::fmax(p->viewTopLeft[0], p->viewBottomRight[0]) + grow;
  const double bottom = std::fmin(p->viewTopLeft[1], p->viewBottomRight[1]) - grow;
  const double top = std::fmax(p->viewTopLeft[1], p->viewBottomRight[1]) + grow;
  const QorvPoint tl{left, top, {0, 0}}, br{right, bottom, {0, 0}};
  const double c = std::cos(angle), s = std::sin(angle);
  const double kx = widthRatio * cellHeight / 24.0, ky = cellHeight / 24.0, lift = 0.24 * verticalShift;
  auto world = [&](int gx, int gy) {
    // Grid y runs downwards and drawing y upwards, hence the minus. A verticalShift of 50 gives a
    // lift of 12 grid units, half the cell height.
    const double dx = gx * kx, dy = -(gy - lift) * ky;
    return QorvPoint{x + dx * c - dy * s, y + dx * s + dy * c, {0, 0}};
  };
  GlyphReader reader(range, data, size);
  WalkGlyph(reader, jis, [&](int x1, int y1, int x2, int y2) {
    QorvPoint a = world(x1, y1), b = world(x2, y2), ca, cb;
    if (!ClipLineToWindow(&ca, &cb, a, b, tl, br, 0, 0)) return;
    AddStrokeSegment(rs, DevX(p, ca.x), DevY(p, ca.y), DevX(p, cb.x), DevY(p, cb.y), ca.x - cb.x, ca.y - cb.y);
  });
}

}  // namespace qorv::render
