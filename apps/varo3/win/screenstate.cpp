/*
 * Keeps the screens' shared values in function-local statics, created at first use and changed
 * through references.
 */
#include "screenstate.h"

ShelfScroll& TheShelfScroll() {
  static ShelfScroll s;
  return s;
}

EstimateSource& TheEstimateSource() {
  static EstimateSource s;
  return s;
}

std::string& ScreenFace() {
  static std::string face = "ＭＳ ゴシック";
  return face;
}

int& ListPosition() {
  static int position = 0;
  return position;
}
