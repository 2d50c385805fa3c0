// The drawing head record: layer entries in both forms, time stamps, and the coordinate
// test every drawing-file reader applies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include "file_drawing.h"
#include "halvoapidb/qorvfiles.h"

namespace {

using Db = qtest::FileDrawing;

// The buffer starts zeroed, so a layer whose name was never set reads as an empty string.
std::string Name(Db& db, int layer) {
  char buf[300] = {};
  QorvGetLayerName(0, layer, 0, buf, &db.h);
  return buf;
}

TEST(HeadRecord, LayerEntriesInCodeAndNameForm) {
  Db db;
  QorvDbInfo* info = db.info();
  // In the code form an entry is the code padded with blanks to ten characters, a minus, then at
  // most 19 bytes of name, 30 characters in all.
  std::strcpy(info->layers.code[1], "AB");
  QorvSetLayerName(0, 1, "Pipes", &db.h);
  QorvSetLayerName(0, 2, "NoCode", &db.h);
  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes
  QorvSetLayerName(0, 3, longName, &db.h);
  // A double-byte character that would be split at 19 bytes is left out whole.
  QorvSetLayerName(0, 4, "123456789012345678\x88\x9f", &db.h);
  auto rec = std::make_unique<DrawingHeadRecord>();
  ASSERT_EQ(Hv_DbInfoToHeadRecord(info, rec.get(), &db.h), 1);
  // A layer with neither code nor name stays empty instead of becoming ten blanks and a minus.
  EXPECT_STREQ(rec->layer[0], "");
  EXPECT_STREQ(rec->layer[1], "AB        -Pipes");
  EXPECT_STREQ(rec->layer[2], "          -NoCode");
  EXPECT_STREQ(rec->layer[3], "          -ABCDEFGHIJKLMNOPQRS");
  EXPECT_STREQ(rec->layer[4], "          -123456789012345678");
  EXPECT_EQ(rec->ones[63], 1.0);
  EXPECT_EQ(rec->b38056, 30);
  EXPECT_EQ(rec->halfWidth, -0.5 * info->paperWidth);

  auto vod = std::make_unique<DrawingHeadRecord>();
  // The other form holds the bare name without a code, so the 25 letters cut to 19 above fit
  // whole.
  Hv_DbInfoToVodHead(info, vod.get(), &db.h);
  EXPECT_EQ(vod->version, 170);
  EXPECT_STREQ(vod->layer[1], "Pipes");
  EXPECT_STREQ(vod->layer[3], longName);

  // Read back into a second drawing: codes of ten characters, names after the minus.
  std::strcpy(rec->layer[5], "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");  // 31 characters, no minus
  Db back;
  ASSERT_EQ(Hv_HeadRecordToDbInfo(rec.get(), back.info(), &back.h), 1);
  // The padding is not stripped on reading: the code set as "AB" comes back ten characters long.
  EXPECT_STREQ(back.info()->layers.code[1], "AB        ");
  EXPECT_EQ(Name(back, 1), "Pipes");
  EXPECT_STREQ(back.info()->layers.code[2], "          ");
  EXPECT_EQ(Name(back, 2), "NoCode");
  // Without a minus the whole entry is taken as the name and the code stays empty.
  EXPECT_STREQ(back.info()->layers.code[5], "");
  EXPECT_EQ(Name(back, 5), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  EXPECT_EQ(Name(back, 0), "");
  EXPECT_EQ(back.info()->paperWidth, info->paperWidth);
  EXPECT_EQ(back.info()->distTolerance, info->distTolerance);
}

TEST(HeadRecord, StampsReadAsUnsignedLocalTime) {
  const char* old = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer from getenv, which afterwards
  // serves just to tell whether TZ was set.
  std::string saved = old ? old : "";
  // In this notation the sign is reversed: JST-9 is nine hours ahead of UTC.
  setenv("TZ", "JST-9", 1);
  tzset();
  Db db;
  auto rec = std::make_unique<DrawingHeadRecord>();
  Hv_DbInfoToHeadRecord(db.info(), rec.get(), &db.h);
  rec->created = 0xFFFFFFFFu;
  rec->updated = 0;
  Hv_HeadRecordToDbInfo(rec.get(), db.info(), &db.h);
  // The order is year, month, day, weekday from Sunday = 0, hour, minute, second. The largest
  // stamp is 06:28:15 UTC, hence 15:28:15 here; read as signed it would be -1 and fall in 1969.
  const int16_t want[7] = {2106, 2, 7, 0, 15, 28, 15};
  EXPECT_EQ(0, std::memcmp(db.info()->created, want, sizeof want));
  const int16_t epoch[7] = {1970, 1, 1, 4, 9, 0, 0};
  EXPECT_EQ(0, std::memcmp(db.info()->updated, epoch, sizeof epoch));
  // A date that does not convert (year 0) gives stamp 0.
  std::memset(db.info()->created, 0, 14);
  Hv_DbInfoToHeadRecord(db.info(), rec.get(), &db.h);
  EXPECT_EQ(rec->created, 0u);
  // The weekday is left at 0 although this day was a Monday, and the stamp still comes out right.
  db.info()->created[0] = 2024, db.info()->created[1] = 4, db.info()->created[2] = 1;
  Hv_DbInfoToHeadRecord(db.info(), rec.get(), &db.h);
  EXPECT_EQ(rec->created, 1711897200u);  // 2024-04-01 00:00 in Japan
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

// Each value is tried with the limit off and on. Infinities and NaNs are refused either way, while
// 1e101 passes until the limit of 1e100 is on.
TEST(HeadRecord, CoordinateTest) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    int off, on;
  } cases[] = {
      {-inf, 0, 0}, {-nan, 0, 0}, {-std::ldexp(1.0, 768), 0, 0}, {inf, 0, 0}, {nan, 0, 0},
      {1e101, 1, 0}, {-1e99, 1, 1}, {0.0, 1, 1}, {std::ldexp(1.0, 768), 1, 0},
  };
  for (const Case& c : cases) {
    QorvSetMaxCoord(0, 1e100);
    EXPECT_EQ(Hv_IsValidCoordinate(c.v), c.off) << c.v;
    QorvSetMaxCoord(1, 1e100);
    EXPECT_EQ(Hv_IsValidCoordinate(c.v), c.on) << c.v;
  }
  // The limit belongs to no drawing, so it is switched off again for the tests that follow.
  QorvSetMaxCoord(0, 1e100);
}

}  // namespace
