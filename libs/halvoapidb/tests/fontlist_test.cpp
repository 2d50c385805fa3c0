// The Windows font list: the machine's TrueType faces and the suite's Japanese faces, as
// FONT TATEFONT and PROFFONT of cfg\style.ini choose them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "loaded_copy.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

struct FontList {
  std::vector<std::string> faces, fullNames;
  bool Has(const char* face) const {
    for (const std::string& f : faces)
      if (f == face) return true;
    return false;
  }
};

FontList Read(decltype(QorvGetFontNum)* num, decltype(QorvGetFontNm)* nm) {
  FontList l;
  int n = num(0);
  for (int i = 0; i < n; ++i) {
    char buf[80] = {};
    EXPECT_EQ(nm(0, i, buf), 1);
    l.faces.push_back(buf);
    EXPECT_EQ(nm(3, i, buf), 1);
    l.fullNames.push_back(buf);
  }
  char buf[80] = "untouched";
  EXPECT_EQ(nm(0, n, buf), 0);
  EXPECT_EQ(nm(3, -1, buf), 0);
  EXPECT_STREQ(buf, "untouched");
  return l;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

// Without settings: the fixed-pitch faces, the horizontal ones first, then their vertical
// forms; each face once.
TEST(FontList, FixedPitchFacesThenTheirVerticalForms) {
  FontList l = Read(QorvGetFontNum, QorvGetFontNm);
  ASSERT_GT(l.faces.size(), 4u);
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "IPAGothic", "@ＭＳ ゴシック", "@ＭＳ 明朝"})
    EXPECT_TRUE(l.Has(face)) << face;
  for (const char* face : {"ＭＳ Ｐゴシック", "@ＭＳ Ｐゴシック", "DejaVu Sans", "IPAPGothic"})
    EXPECT_FALSE(l.Has(face)) << face;
  std::set<std::string> once;
  bool vertical = false;
  for (const std::string& f : l.faces) {
    EXPECT_TRUE(once.insert(Lower(f)).second) << f;
    if (f[0] == '@') {
      vertical = true;
    } else {
      EXPECT_FALSE(vertical) << f << " after a vertical face";
    }
  }
  EXPECT_EQ(l.fullNames[0], l.faces[0]);

  // The dictionary function answers from the same list.
  uint8_t block[400] = {};
  EXPECT_EQ(QorvDicFunction(23, block), 1);
  int32_t count;
  std::memcpy(&count, block + 8, 4);
  EXPECT_EQ(count, (int32_t)l.faces.size());
}

TEST(FontList, SettingsChooseProportionalAndVerticalFaces) {
  struct Case {
    const char* ini;
    bool proportional, vertical;
  } cases[] = {
      {"[FONT]\r\nPROFFONT=1\r\n", true, true},
      {"[FONT]\r\nTATEFONT=0\r\n", false, false},
      {"[FONT]\r\nTATEFONT=0\r\nPROFFONT=1\r\n", true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    plat::test::TempSuite suite;
    suite.Write("C:\\F" + std::to_string(n) + "\\cfg\\style.ini", c.ini);
    LoadedCopy copy(suite, "F" + std::to_string(n++));
    ASSERT_NE(copy.so, nullptr) << dlerror();
    FontList l = Read(copy.Fn<decltype(QorvGetFontNum)>("QorvGetFontNum"),
                      copy.Fn<decltype(QorvGetFontNm)>("QorvGetFontNm"));
    SCOPED_TRACE(c.ini);
    EXPECT_TRUE(l.Has("ＭＳ ゴシック"));
    EXPECT_EQ(l.Has("ＭＳ Ｐゴシック"), c.proportional);
    EXPECT_EQ(l.Has("DejaVu Sans"), c.proportional);
    EXPECT_EQ(l.Has("@ＭＳ ゴシック"), c.vertical);
    EXPECT_EQ(l.Has("@ＭＳ Ｐゴシック"), c.vertical && c.proportional);
    // A family listed by its plain style has the face as its full name.
    for (size_t i = 0; i < l.faces.size(); ++i) {
      if (l.faces[i] == "DejaVu Sans") {
        EXPECT_EQ(l.fullNames[i], "DejaVu Sans");
      }
    }
  }
}

}  // namespace
