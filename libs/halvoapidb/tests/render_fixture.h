// A drawing painted onto a recording device context, for the renderer's tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "halvoapidb/qorvdraw.h"
#include "plat/gdi.h"
#include "qorv_fixture.h"

namespace qtest {

// Colour entry i of a drawing (its own table).
inline void SetColour(QorvDbHandle* h, int i, int r, int g, int b) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  info->colors[i].red = r, info->colors[i].green = g, info->colors[i].blue = b;
}

struct Paint {
  Db db;
  HDC dc;
  QorvDrawParam p{};
  QorvRef dcRef = 0;

  explicit Paint(int w = 200, int hgt = 200) {
    dc = plat::CreateRecordingDC(w, hgt);
    dcRef = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
    p.size = sizeof p;
    p.dcMode = 2;
    p.dc = dcRef;
    p.deviceRect[2] = w, p.deviceRect[3] = hgt;
    p.scale = 1;
    p.paperScale = 1;
    p.dotsPerMm = 1;
    p.originX = 0, p.originY = hgt;
    p.viewTopLeft[0] = 0, p.viewTopLeft[1] = hgt;
    p.viewBottomRight[0] = w, p.viewBottomRight[1] = 0;
    p.widthMode = 1;  // hairlines unless a test asks for widths
    SetColour(&db.h, 0, 0, 0, 0);
    for (int i = 1; i < 257; ++i) SetColour(&db.h, i, i, 2 * i % 256, 255 - i);
  }
  ~Paint() {
    QorvRefRelease(dcRef, nullptr);
    DeleteDC(dc);
  }
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;

  QorvElemNode* Add(const QorvElement& e) { return db.Add(e); }
  // Moves the device origin of world y = 0; the view window follows the device.
  void OriginY(int y) {
    p.originY = y;
    p.viewTopLeft[1] = y;
    p.viewBottomRight[1] = y - p.deviceRect[3];
  }
  void Draw() {
    plat::ClearRecordedCalls(dc);
    p.elementCount = 0;  // QorvDrawPre counts on from what the record holds
    QorvDrawPre(&db.h, &p);
    QorvDraw(&db.h, &p);
  }
  std::vector<plat::GdiCall> Calls(const std::string& name) const { return plat::RecordedCalls(dc, name); }
  std::vector<std::vector<long>> Args(const std::string& name) const {
    std::vector<std::vector<long>> out;
    for (auto& c : Calls(name)) out.push_back(c.args);
    return out;
  }
};

// A line with colour, width and style indices.
inline QorvElement ColouredLine(double x1, double y1, double x2, double y2, int colour, int style = 0,
                                int width = 0) {
  QorvElement e = Line(x1, y1, x2, y2);
  SetI16(e, QE_COLOR, (int16_t)colour);
  e.b[QE_LTYPE] = (uint8_t)style;
  e.b[QE_WIDTH] = (uint8_t)width;
  return e;
}

// A small generator of its own: the same drawing on every run.
struct Rand {
  uint32_t s;
  double Next(double lo, double hi) {
    s = s * 1103515245u + 12345u;
    return lo + (hi - lo) * ((s >> 8) & 0xFFFF) / 65535.0;
  }
  int Int(int n) { return (int)Next(0, n - 0.001); }
};

}  // namespace qtest
