// The frame of a text element, for the element extents and the window searches.
#include <algorithm>

#include "model/library.h"
#include "model/text.h"
#include "search/classify.h"
#include "search/textframe.h"

namespace qorv {

// TextFrame fills a byte buffer with the corners 24 bytes apart, from which TextFrameCorners
// copies x and y, giving all four the text's z; TextFrameRect boxes these corners.
void TextFrameCorners(QorvDbHandle* h, const QorvElement& text, QorvPoint out[4]) {
  const char* s = nullptr;
  if (Store* st = StoreOf(h)) s = (const char*)st->Address(qorv_rec::U32(text, QE_TEXT_REF));
  uint8_t frame[96];
  TextFrame(TextContext(text, s ? s : ""), text, frame);
  double z = qorv_rec::F64(text, QE_TEXT_Y + 8);
  for (int i = 0; i < 4; ++i) {
    std::memcpy(&out[i].x, frame + 24 * i, 8);
    std::memcpy(&out[i].y, frame + 24 * i + 8, 8);
    QorvSetPointZ(out[i], z);
  }
}

QorvRect TextFrameRect(QorvDbHandle* h, const QorvElement& text) {
  QorvPoint p[4];
  TextFrameCorners(h, text, p);
  // Starting from a real corner keeps the origin out: corners with x from 5 to 9 give x1 = 5, not
  // 0.
  QorvRect b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < 4; ++i) {
    b.x1 = std::min(b.x1, p[i].x), b.y1 = std::max(b.y1, p[i].y);
    b.x2 = std::max(b.x2, p[i].x), b.y2 = std::min(b.y2, p[i].y);
  }
  return b;
}

}  // namespace qorv
