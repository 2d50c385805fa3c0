// The bounding rectangle of a text element's frame, for the element extents and the
// window searches.
#include <algorithm>

#include "model/library.h"
#include "model/text.h"
#include "search/textframe.h"

namespace qorv {

QorvRect TextFrameRect(QorvDbHandle* h, const QorvElement& text) {
  const char* s = nullptr;
  if (Store* st = StoreOf(h)) s = (const char*)st->Address(qorv_rec::U32(text, QE_TEXT_REF));
  uint8_t frame[96];
  TextFrame(TextContext(text, s ? s : ""), text, frame);
  QorvRect b{};
  for (int i = 0; i < 4; ++i) {
    double x, y;
    std::memcpy(&x, frame + 24 * i, 8);
    std::memcpy(&y, frame + 24 * i + 8, 8);
    if (i == 0) {
      b = QorvRect{x, y, x, y};
    } else {
      b.x1 = std::min(b.x1, x), b.y1 = std::max(b.y1, y);
      b.x2 = std::max(b.x2, x), b.y2 = std::min(b.y2, y);
    }
  }
  return b;
}

}  // namespace qorv
