// Drawings for the tests, made with the drawing database's own writers.
#pragma once
#include <cstring>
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

// The zero-terminated header text at a byte offset of the drawing's header.
inline std::string HeaderText(QorvDbHandle* h, size_t offset) {
  auto info = std::make_unique<QorvDbInfo>();
  if (!QorvGetDBInfo(info.get(), h)) return "<no header>";
  const char* p = reinterpret_cast<const char*>(info.get()) + offset;
  return std::string(p, strnlen(p, 257));
}
}  // namespace ostrel3test
