// The bounding rectangle of a text element's frame.
#pragma once
#include "halvoapidb/qorvdb.h"

namespace qorv {

// The text's frame (its four corners) boxed: x1 least x, y1 greatest y, x2 greatest x,
// y2 least y. The text itself is looked up in the drawing h (none: measured as empty).
QorvRect TextFrameRect(QorvDbHandle* h, const QorvElement& text);

}  // namespace qorv
