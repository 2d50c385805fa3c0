// Drawing files in forms the savers never write (made by scripts/make-drawing-samples):
// older versions and forms, kinds that are passed over, lengths that overrun.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "halvoapidb/qorvfiles.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"

using namespace qtest;

namespace {

using Db = FileDrawing;

TEST(DrawingSamples, OlderFormsAndDamageLoadAsFarAsTheyCan) {
  plat::test::TempSuite suite;
  std::string out = suite.host("C:\\samples");
  std::string cmd = std::string("python3 ") + ULDRA_SOURCE_DIR + "/scripts/make-drawing-samples " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  struct Case {
    const char* file;
    bool rzx;
    int32_t in;
    int result;
    int32_t status;
    std::vector<double> x1;  // the first x of each element loaded
  } cases[] = {
      {"rzu-v100.otcf", false, 0, 1, 0, {1, 0, 2}},  // a picture without body between
      {"rzu-v111.otcf", false, 0, 0, 1, {}},
      {"rzu-v111.otcf", false, 1, 1, 0, {1}},
      {"rzu-kinds.otcf", false, 0, 1, 0, {1, 0, 2}},  // 26 and 53 passed over, 51 kept, 99 ends the list
      {"rzu-overlong.otcf", false, 0, 1, 0, {1}},
      {"rzx-form.rzx", true, 0, 1, 0, {1}},
      {"rzx-v100.rzx", true, 0, 1, 0, {1}},
      {"rzx-kinds.rzx", true, 0, 1, 0, {1, 2}},
      {"rzx-overlong.rzx", true, 0, 1, 2, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Db db;
    int32_t st = c.in;
    std::string path = std::string("C:\\samples\\") + c.file;
    int r = c.rzx ? QorvLoadFileOfRZX(path.c_str(), &db.h, &st) : QorvLoadFileOfRZU(path.c_str(), &db.h, &st);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(st, c.status);
    std::vector<QorvElement> e = db.Elements();
    ASSERT_EQ(e.size(), c.x1.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(F64(e[i], QE_X1), c.x1[i]);
    if (std::string(c.file) == "rzu-v100.otcf") EXPECT_EQ(F64(e[0], QE_Z1), 0);  // third coordinates dropped
  }
  // The older page record of a format-100 head.
  Db db;
  int32_t st = 0;
  ASSERT_EQ(QorvLoadInfoOfRZX("C:\\samples\\rzx-v100.rzx", &db.h, &st), 1);
  auto page = std::make_unique<QorvPageRec>();
  ASSERT_EQ(QorvGetPage(3, page.get(), &db.h), 1);
  EXPECT_STREQ(page->text, "old sheet");
  EXPECT_EQ(page->trans.scale, 1.0);
  char name[300];
  QorvGetLayerName(3, 2, 0, name, &db.h);
  EXPECT_STREQ(name, "old layer");
  QorvGetLayerName(0, 1, 0, name, &db.h);
  EXPECT_STREQ(name, "walls");
}

}  // namespace
