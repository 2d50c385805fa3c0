// Whether a face is one of the listed Windows fonts, as the renderer asks.
#include <gtest/gtest.h>

#include "model/library.h"

TEST(WinFontListed, FaceOrFullNameByteForByteWithoutTheAtSign) {
  struct Case {
    const char* face;
    int listed;
  } cases[] = {
      {"ＭＳ ゴシック", 1}, {"@ＭＳ ゴシック", 1}, {"@ＭＳ 明朝", 1}, {"IPAGothic", 1},
      {"ＭＳ Ｐゴシック", 0},  // proportional: not listed without PROFFONT
      {"ipagothic", 0},       // byte for byte
      {"MS Gothic", 0},     {"", 0}, {"@", 0}, {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qorv::WinFontListed(c.face), c.listed) << (c.face ? c.face : "null");
}
