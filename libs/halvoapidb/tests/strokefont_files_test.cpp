// The stroke-font files a library copy reads from its cfg folder at start-up: vect_sN.vdf,
// or the older name vect_sN.edf where no .vdf is there.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "loaded_copy.h"
#include "uldratest/testsupport.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

TEST(StrokeFontFiles, VdfFirstAndEdfWhereNoVdfIs) {
  struct Case {
    const char* files[3];
    int num[3];  // QorvGetFontNum 3, 4 and 5
  } cases[] = {
      {{"vect_s1.vdf", nullptr, nullptr}, {1, 0, 0}},
      {{"vect_s1.vdf", "vect_s2.edf", nullptr}, {1, 1, 0}},
      {{nullptr, "vect_s2.vdf", "vect_s3.vdf"}, {1, 1, 1}},
      {{"vect_s1.txt", nullptr, nullptr}, {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    plat::test::TempSuite suite;
    for (const char* f : c.files)
      if (f) suite.Write(std::string("C:\\SF\\cfg\\") + f, std::string(6144, '\xff'));
    LoadedCopy copy(suite, "SF");
    ASSERT_NE(copy.so, nullptr) << dlerror();
    auto num = copy.Fn<decltype(QorvGetFontNum)>("QorvGetFontNum");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(num(3 + k), c.num[k]) << k;
    ++n;
  }
  // Both names there: the .vdf is read (an empty one leaves the range without glyphs).
  plat::test::TempSuite suite;
  suite.Write("C:\\SF\\cfg\\vect_s3.vdf", "");
  suite.Write("C:\\SF\\cfg\\vect_s3.edf", std::string(6144, '\xff'));
  LoadedCopy copy(suite, "SF");
  ASSERT_NE(copy.so, nullptr) << dlerror();
  EXPECT_EQ(copy.Fn<decltype(QorvGetFontNum)>("QorvGetFontNum")(5), 0);
}

}  // namespace
