// The conversion from version 3 end to end, from a generated installation: the year-letter
// cabinet re-dated with its widened customer and drawer records, the sheets of 522-byte
// rows and only the child blocks that the slots name, the attribute files, the status lines
// in order, the layouts without their leading "工", an empty single-sheet holder, and the
// source left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "convver345.h"
#include "morvelfixture.h"

using morveltest::MorvelTest;

namespace {

std::string Row(const std::string& file, int i, int n = 0) {
  if (file.size() < (size_t)(n + 1) * 200727) return std::string();
  return file.substr((size_t)n * 200727 + 27 + (size_t)i * 669, 669);
}
int Kind(const std::string& row) { return row.size() < 4 ? -1 : (uint8_t)row[0] | (uint8_t)row[1] << 8; }
int32_t Int(const std::string& row, int at) {
  int32_t v = 0;
  std::memcpy(&v, row.data() + at, 4);
  return v;
}

class Ver3Test : public MorvelTest {};

TEST_F(Ver3Test, CabinetSheetsLayoutsAndStatus) {
  MakeOld(R"(
    "cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "客",
                   "estimates": [{"kouji": "工事", "slots": [0, 5]}, {"kouji": "属性なし", "atr": false}]}]},
                                         {"name": "支店"}]}],
    "holder_files": [{"holder": "見積", "name": "b0101001.rzf"}, {"holder": "単票", "name": "b001.rzf"},
                     {"holder": "単票", "name": "daichou.tnp"}],
    "layouts": {"files": ["工見積.lyt", "A表.lyt"]},
    "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})", 3);
  Put("C:\\NEW\\DATA\\単票\\old.dt1", "old single sheet");
  const morveltest::Tree source = Snapshot("D:\\OLD\\");
  std::vector<std::string> status;
  ConvReport report;
  ASSERT_EQ(ConvertVer3(nullptr, [&](const std::string& s) { status.push_back(s); }, kTarget, kSource, &report), 1);

  // The status lines of the year and its groups, in order, after the holders are emptied.
  const std::vector<std::string> want = {"1998年ファイルの変換中...", "1998年のグループ本社を変換中...",
                                         "1998年のグループ支店を変換中...", "レイアウトファイルの変換中...",
                                         "材料ファイルの変換中...", "住所情報の変換中..."};
  ASSERT_GE(status.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(status.end() - want.size(), status.end()), want);

  // Re-dated cabinet: group, shelf with its widened customer, drawer with its widened record.
  const std::string grp = Get("C:\\NEW\\DATA\\98.grp");
  ASSERT_EQ(grp.size(), 6300u);
  EXPECT_EQ(grp.substr(53, 5), std::string("9801\0", 5));
  const std::string tan = Get("C:\\NEW\\DATA\\9801.tan");
  ASSERT_EQ(tan.size(), 6657u);
  EXPECT_EQ(tan.substr(101, 9), std::string("123-4567\0", 9));  // postal code
  EXPECT_EQ(tan.substr(111, 7), std::string("東京都\0", 7));
  EXPECT_EQ(tan.substr(51, 50), std::string(50, '\0'));  // no department in version 3
  EXPECT_EQ(tan[251], 1);
  EXPECT_EQ(tan.substr(307, 7), std::string("980101\0", 7));
  const std::string hik = Get("C:\\NEW\\DATA\\見積\\980101.hik");
  ASSERT_EQ(hik.size(), 85800u);
  EXPECT_EQ(hik.substr(25, 5), std::string("工事\0", 5));
  EXPECT_EQ(hik.substr(562, 10), std::string("980101001\0", 10));
  EXPECT_EQ(hik.substr(572 + 562, 10), std::string("980101011\0", 10));

  // Sheets: header bytes 18 and 19 cleared, rows widened and taxable, kind 6's number.
  const std::string dt1 = Get("C:\\NEW\\DATA\\見積\\980101001.dt1");
  ASSERT_EQ(dt1.size(), 200727u);
  EXPECT_EQ(dt1[17], 18);
  EXPECT_EQ(dt1[18], 0);
  EXPECT_EQ(dt1[19], 0);
  EXPECT_EQ(dt1[20], 21);
  EXPECT_EQ((uint8_t)Row(dt1, 0)[2], 0x13);
  EXPECT_EQ(Int(Row(dt1, 0), 421), -5);
  double b[3];
  std::memcpy(b, Row(dt1, 0).data() + 625, sizeof b);
  EXPECT_EQ(b[0], 123.5);
  EXPECT_EQ(b[2], 123.5);
  EXPECT_EQ(Kind(Row(dt1, 1)), 6);
  EXPECT_EQ(Int(Row(dt1, 1), 288), 3);
  EXPECT_EQ((uint8_t)Row(dt1, 1)[281], 7);
  EXPECT_EQ(Row(dt1, 2).substr(6, 5), std::string("注記\0", 5));
  // Slots 0 and 5: blocks 0 and 5 written, the others absent (zero).
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101001.loc1"), Get("D:\\OLD\\DATA\\見積\\b0101001.loc1"));
  const std::string dt2 = Get("C:\\NEW\\DATA\\見積\\980101001.dt2");
  ASSERT_EQ(dt2.size(), 6u * 200727);
  EXPECT_EQ(Row(dt2, 0, 0).substr(6, 3), "子0");
  EXPECT_EQ(Kind(Row(dt2, 0, 1)), 0);
  EXPECT_EQ(Row(dt2, 0, 5).substr(6, 3), "子5");

  // Attribute files: widened; the missing one shown and counted.
  const std::string atr = Get("C:\\NEW\\DATA\\見積\\980101001.atr");
  ASSERT_EQ(atr.size(), 3698u);
  EXPECT_EQ(atr.substr(0, 8), Get("D:\\OLD\\DATA\\見積\\b0101001.atr").substr(0, 8));
  EXPECT_EQ(atr.substr(1498), std::string(2200, '\0'));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "attr");
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101011.atr"), "");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101011.dt1").size(), 200727u);

  // Drawings re-dated, single sheets not converted, layouts without "工".
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\980101001.rzf"));
  morveltest::Tree single;
  morveltest::Snap(Host("C:\\NEW\\DATA\\単票"), "", &single);
  EXPECT_TRUE(single.empty());
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\見積.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\A表.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\MASTER\\電気\\1\\zai001-3.mst"));
  EXPECT_EQ(Snapshot("D:\\OLD\\"), source);
}

TEST_F(Ver3Test, AGroupWhoseShelfIsMissingIsPassedOverAndListed) {
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社"}, {"name": "支店", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事"}]}]}]}])", 3);
  ASSERT_EQ(std::remove(Host("D:\\OLD\\DATA\\a01.tan").c_str()), 0);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old");
  ConvReport report;
  EXPECT_EQ(ConvertVer3(nullptr, nullptr, kTarget, kSource, &report), 1);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0], "D:\\OLD\\DATA\\a01.tan (ファイルがありません)");
  // The other group's shelf, drawer and estimate arrive; the dangling one writes no shelf.
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\9701.tan"));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\9702.tan").size(), 6657u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970201.hik").size(), 85800u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970201001.dt1").size(), 200727u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\97.grp").size(), 6300u);
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\zz.atr"));
  for (const auto& b : boxes.boxes()) EXPECT_NE(b.caption, "エラー") << b.text;
}

TEST_F(Ver3Test, AFailedWriteInTheRunLeavesEverythingAsItWas) {
  MakeOld(R"(
    "cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                   "estimates": [{"kouji": "工事", "slots": [0, 2]}, {"kouji": "二件目"}]}]}]},
                {"year": 1999, "groups": [{"name": "支店", "customers": [{"name": "別の客",
                   "estimates": [{"kouji": "三件目", "slots": [1]}]}]}]}],
    "holder_files": [{"holder": "見積", "name": "a0101001.rzf"}],
    "layouts": {"files": ["工見積.lyt", "A表.lyt"]},
    "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 2})", 3);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
  ExpectFailedWritesLeaveEverythingAsItWas([&] { return ConvertVer3(nullptr, nullptr, kTarget, kSource); });
}

}  // namespace
