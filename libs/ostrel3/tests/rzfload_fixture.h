// Drawings for the tests, made with the drawing database's own writers.
#pragma once
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"

namespace ostrel3test {
using namespace qorv_rec;

enum class Form { kRzu, kRzx };

inline QorvElement Line(double x1, double y1, double x2, double y2) {
  QorvElement e{};
  SetKind(e, QORV_LINE);
  SetF64(e, QE_X1, x1);
  SetF64(e, QE_Y1, y1);
  SetF64(e, QE_X2, x2);
  SetF64(e, QE_Y2, y2);
  return e;
}

inline QorvElement Circle(double cx, double cy, double r) {
  QorvElement e{};
  SetKind(e, QORV_CIRCLE);
  SetF64(e, QE_X1, cx);
  SetF64(e, QE_Y1, cy);
  SetF64(e, QE_RADIUS, r);
  return e;
}

// A drawing of the elements with the title as its first header text and the paper code;
// 1 when written.
inline int SaveDrawing(const std::string& path, Form form, std::initializer_list<QorvElement> elements,
                       const char* title, int paperCode = 0x10) {
  QorvDbHandle h{};
  if (!QorvCreateDB(&h)) return 0;
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
  std::strncpy(info->text1[3], title, 256);
  info->paperCode = static_cast<int16_t>(paperCode);
  for (const QorvElement& e : elements) QorvAppendElement(&e, &h);
  int32_t status = 0;
  const int r = form == Form::kRzu ? QorvSaveFileOfRZU(path.c_str(), &h, &status)
                                   : QorvSaveFileOfRZX(path.c_str(), &h, &status);
  QorvDeleteDB(&h);
  return r;
}

inline QorvElement Arc(double cx, double cy, double r, double a0, double a1) {
  QorvElement e = Circle(cx, cy, r);
  SetKind(e, QORV_ARC);
  SetF64(e, QE_START, a0);
  SetF64(e, QE_END, a1);
  return e;
}

inline QorvElement OfKindGroup() {
  QorvElement e{};
  SetKind(e, QORV_GROUP);
  return e;
}

// A drawing made by fill on a new handle; 1 when written.
inline int SaveWith(const std::string& path, Form form, const std::function<void(QorvDbHandle*)>& fill) {
  QorvDbHandle h{};
  if (!QorvCreateDB(&h)) return 0;
  fill(&h);
  int32_t status = 0;
  const int r = form == Form::kRzu ? QorvSaveFileOfRZU(path.c_str(), &h, &status)
                                   : QorvSaveFileOfRZX(path.c_str(), &h, &status);
  QorvDeleteDB(&h);
  return r;
}

inline QorvElement Colored(QorvElement e, int color) {
  SetI16(e, QE_COLOR, static_cast<int16_t>(color));
  return e;
}

inline QorvElement EllipseElement(double cx, double cy, double ax, double ay, double ratio) {
  QorvElement e{};
  SetKind(e, QORV_ELLIPSE);
  SetF64(e, QE_X1, cx);
  SetF64(e, QE_Y1, cy);
  SetF64(e, QE_X2, ax);
  SetF64(e, QE_Y2, ay);
  SetF64(e, QE_ELL_RATIO, ratio);
  return e;
}

// A text element of the drawing h (the text registered with it).
inline QorvElement Text(QorvDbHandle* h, const char* text, double x, double y, double height, double angle = 0,
                        int flags = 0, int align = 0) {
  QorvElement e{};
  SetKind(e, QORV_TEXT);
  SetF64(e, QE_TEXT_X, x);
  SetF64(e, QE_TEXT_Y, y);
  SetF64(e, QE_TEXT_HEIGHT, height);
  SetF64(e, QE_TEXT_WFACTOR, 1.0);
  SetF64(e, QE_TEXT_ANGLE, angle);
  SetU32(e, QE_TEXT_REF, QorvRefRegister(text, QORV_REF_CALLER, h));
  e.b[QE_TEXT_ALIGN] = static_cast<uint8_t>(align);
  e.b[QE_TEXT_FLAGS] = static_cast<uint8_t>(flags);
  return e;
}

// The zero-terminated header text at a byte offset of the drawing's header.
inline std::string HeaderText(QorvDbHandle* h, size_t offset) {
  auto info = std::make_unique<QorvDbInfo>();
  if (!QorvGetDBInfo(info.get(), h)) return "<no header>";
  const char* p = reinterpret_cast<const char*>(info.get()) + offset;
  return std::string(p, strnlen(p, 257));
}
}  // namespace ostrel3test
