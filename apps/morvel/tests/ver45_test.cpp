// The conversions from versions 4 and 5 end to end, from installations written by the
// generator: the year loops, the cabinet walked and re-dated (version 4), the sheets
// rebuilt, the attribute files, the single-sheet ledgers, documents and drawings, and the
// source left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "cabinet/records.h"
#include "convver345.h"
#include "gavrin3/calk.h"
#include "gavrin3/sheetfile.h"
#include "morvelfixture.h"
#include "plat/faultinject.h"
#include "plat/files.h"

using morveltest::MorvelTest;

namespace {

const int kRow = 669;

// Row i of block n of a converted sheet file.
std::string Row(const std::string& file, int i, int n = 0) {
  if (file.size() < (size_t)(n + 1) * 200727) return std::string();
  return file.substr((size_t)n * 200727 + 27 + (size_t)i * kRow, kRow);
}
int Kind(const std::string& row) { return row.size() < 4 ? -1 : (uint8_t)row[0] | (uint8_t)row[1] << 8; }
int Flags(const std::string& row) { return row.size() < 4 ? -1 : (uint8_t)row[2] | (uint8_t)row[3] << 8; }
int32_t Int(const std::string& row, int at) {
  int32_t v = 0;
  std::memcpy(&v, row.data() + at, 4);
  return v;
}

class Ver45Test : public MorvelTest {
 protected:
  std::vector<std::string> status;
  ConvReport report;
  int Run(int version) {
    auto show = [&](const std::string& s) { status.push_back(s); };
    return version == 5 ? ConvertVer5(nullptr, show, kTarget, kSource, &report)
                        : ConvertVer4(nullptr, show, kTarget, kSource, &report);
  }
};

const char* kVer5 = R"(
  "cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 2}, {"kouji": "属性なし", "atr": false}]}]}]},
              {"year": 2000, "groups": [{"name": "二千"}]},
              {"year": 2096, "groups": [{"name": "最後"}]}],
  "ledgers": [{"name": "t001", "sheets": 2, "rows": 160}],
  "holder_files": [{"holder": "見積", "name": "9701011.rzf"}, {"holder": "見積", "name": "9701011.rzx"},
                   {"holder": "見積", "name": "9701001.wvz"}],
  "layouts": {"files": ["A見積.lyt"]},
  "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1}
)";

TEST_F(Ver45Test, Version5CabinetLedgerAndDrawings) {
  MakeOld(kVer5, 5);
  const morveltest::Tree source = Snapshot("D:\\OLD\\");
  ASSERT_EQ(Run(5), 1);

  // Every year's group file is found once, in ascending order.
  std::vector<std::string> years;
  for (const std::string& s : status)
    if (s.find("年ファイルの変換中...") != std::string::npos) years.push_back(s);
  EXPECT_EQ(years, (std::vector<std::string>{"1997年ファイルの変換中...", "2000年ファイルの変換中...",
                                             "2096年ファイルの変換中..."}));
  for (const char* g : {"97.grp", "00.grp", "96.grp"})
    EXPECT_EQ(Get(std::string("C:\\NEW\\DATA\\") + g), Get(std::string("D:\\OLD\\DATA\\") + g)) << g;
  // The drawer as it was but for the totals, which the converted sheets give.
  std::string hik = Get("C:\\NEW\\DATA\\見積\\970101.hik"), oldHik = Get("D:\\OLD\\DATA\\見積\\970101.hik");
  ASSERT_EQ(hik.size(), oldHik.size());
  for (size_t r = 0; r < hik.size(); r += 572) hik.replace(r + 236, 24, oldHik, r + 236, 24);
  EXPECT_EQ(hik, oldHik);

  // The estimate's sheets: kind 55 renumbered, every row taxable, the children of its slots.
  const std::string dt1 = Get("C:\\NEW\\DATA\\見積\\970101001.dt1");
  ASSERT_EQ(dt1.size(), 200727u);
  EXPECT_EQ(Kind(Row(dt1, 0)), 1);
  EXPECT_EQ(Row(dt1, 0).substr(6, 14), std::string("材料970101001\0", 14));
  EXPECT_EQ(Flags(Row(dt1, 0)), 0x13);
  EXPECT_EQ(Kind(Row(dt1, 1)), 56);
  EXPECT_EQ(Int(Row(dt1, 2), 292), 3);
  EXPECT_EQ(Int(Row(dt1, 0), 421), -5);
  EXPECT_EQ(Kind(Row(dt1, 4)), 0);
  const std::string dt2 = Get("C:\\NEW\\DATA\\見積\\970101001.dt2");
  EXPECT_EQ(dt2.size(), 2u * 200727);
  EXPECT_EQ(Kind(Row(dt2, 1, 1)), 56);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101001.loc1"), Get("D:\\OLD\\DATA\\見積\\970101001.loc1"));

  // The attribute file widened; the estimate without one is counted and its sheets converted.
  const std::string atr = Get("C:\\NEW\\DATA\\見積\\970101001.atr");
  ASSERT_EQ(atr.size(), 3698u);
  EXPECT_EQ(atr.substr(8, 14), std::string("労務970101001\0", 14));
  EXPECT_EQ(atr.substr(68, 14), Get("D:\\OLD\\DATA\\見積\\970101001.atr").substr(68, 14));
  EXPECT_EQ(atr.substr(1498), std::string(2200, '\0'));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "attr");
  EXPECT_EQ(boxes.boxes()[0].caption, "ERR");
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_NE(report.failures[0].find("970101011.atr"), std::string::npos);
  EXPECT_EQ(Kind(Row(Get("C:\\NEW\\DATA\\見積\\970101011.dt1"), 1)), 56);

  // Single sheets: kinds and flags kept, tax numbers cleared, 150 rows.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\daichou.tnp").size(), 31950u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\t001.no"), "2");
  const std::string single = Get("C:\\NEW\\DATA\\単票\\t001001.dt1");
  ASSERT_EQ(single.size(), 200727u);
  EXPECT_EQ(Flags(Row(single, 0)), 0x03);
  EXPECT_EQ(Kind(Row(single, 1)), 25);
  EXPECT_EQ(Int(Row(single, 1), 149), 0);
  EXPECT_EQ(Int(Row(single, 1), 153), 0);
  EXPECT_EQ(Kind(Row(single, 2)), 55);
  EXPECT_EQ(Kind(Row(single, 149)), 1);
  EXPECT_EQ(Kind(Row(single, 150)), 0);
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\単票\\t001001.atr"));

  // Drawings: only "*.rzx"; documents and layouts; the source untouched.
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\9701011.rzx"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\9701011.rzf"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\9701001.wvz"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\A見積.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\MASTER\\電気\\1\\zai001-3.mst"));
  EXPECT_EQ(Snapshot("D:\\OLD\\"), source);
}

const char* kVer4 = R"(
  "cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 1, "drawings": [".rzf", ".rzx"]}]}]}]},
              {"year": 2022, "groups": [{"name": "最後"}]}],
  "holder_files": [{"holder": "見積", "name": "b0101001.DOC", "text": "PRASKOVELD conditions"},
                   {"holder": "見積", "name": "c01.doc", "text": "PRASKOVELD lower case"},
                   {"holder": "請求", "name": "b02.DOC", "text": "a word-processor document"},
                   {"holder": "単票", "name": "b001.rzx"}],
  "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1}
)";

TEST_F(Ver45Test, Version4RedatesEveryNameAndTellsDocumentsApart) {
  MakeOld(kVer4, 4);
  const morveltest::Tree source = Snapshot("D:\\OLD\\");
  ASSERT_EQ(Run(4), 1);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\98.grp"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\22.grp"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\b.grp"));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\98.grp").substr(53, 5), std::string("9801\0", 5));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\9801.tan").substr(307, 7), std::string("980101\0", 7));
  const std::string hik = Get("C:\\NEW\\DATA\\見積\\980101.hik");
  ASSERT_EQ(hik.size(), 85800u);
  EXPECT_EQ(hik.substr(562, 10), std::string("980101001\0", 10));
  const std::string dt1 = Get("C:\\NEW\\DATA\\見積\\980101001.dt1");
  EXPECT_EQ(Kind(Row(dt1, 1)), 55);  // version 4 keeps its kinds
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101001.dt2").size(), 200727u);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101001.atr").size(), 3698u);

  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\980101001.wvz"), "PRASKOVELD conditions");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\9901.doc"), "PRASKOVELD lower case");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\請求\\9802.DOC"), "a word-processor document");
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\980101001.rzf"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\980101001.rzx"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\単票\\b001.rzx"));
  // No ledger in the source: an all-zero one, the source not given one.
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\daichou.tnp"), std::string(31950, '\0'));
  EXPECT_EQ(Snapshot("D:\\OLD\\"), source);
}

// A source without a layout folder leaves the installed layouts as they were: printing
// still finds its page layouts after the conversion.
TEST_F(Ver45Test, ASourceWithoutLayoutsKeepsTheInstalledOnes) {
  MakeOld(kVer4, 4);
  ASSERT_FALSE(plat::IsDirectory("D:\\OLD\\LAYOUT\\"));
  Put("C:\\NEW\\LAYOUT\\A見積.lyt", "installed estimate layout");
  Put("C:\\NEW\\LAYOUT\\封筒長3.lyt", "installed envelope");
  Put("C:\\NEW\\LAYOUT\\layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=本社\r\n");
  const morveltest::Tree layouts = Snapshot("C:\\NEW\\LAYOUT\\");
  ASSERT_EQ(Run(4), 1);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\98.grp"));
  EXPECT_EQ(Snapshot("C:\\NEW\\LAYOUT\\"), layouts);
}

// The child table of an estimate is found whatever the case of its name in the source.
TEST_F(Ver45Test, ChildTableInAnotherCaseStillBringsTheChildren) {
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 2}, {"kouji": "二", "children": 1}]}]}]}])", 5);
  ASSERT_TRUE(MoveFile("D:\\OLD\\DATA\\見積\\970101001.loc1", "D:\\OLD\\DATA\\見積\\970101001.LOC1"));
  ASSERT_EQ(Run(5), 1);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101001.loc1"), std::string(2, '\1') + std::string(98, '\0'));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101001.dt2").size(), 2u * 200727);
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\970101011.dt2").size(), 200727u);
}

TEST_F(Ver45Test, AShelfTheGroupNamesMissingStopsWithTheTargetUnchanged) {
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "棚なし", "no_shelf": true}]}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})", 5);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "kept");
  const morveltest::Tree before = Snapshot("C:\\NEW\\");
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(Snapshot("C:\\NEW\\"), before);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_NE(boxes.boxes().back().text.find("9701.tan"), std::string::npos);
}

TEST_F(Ver45Test, AFailedWriteInAVersion4RunLeavesEverythingAsItWas) {
  MakeOld(std::string(kVer4) + R"(, "ledgers": [{"name": "t001", "sheets": 2, "rows": 20}],
                                    "layouts": {"files": ["A見積.lyt"]})",
          4);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  ExpectFailedWritesLeaveEverythingAsItWas([&] { return Run(4); });
}

TEST_F(Ver45Test, AFailedWriteInAVersion5RunLeavesEverythingAsItWas) {
  MakeOld(kVer5, 5);
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  ExpectFailedWritesLeaveEverythingAsItWas([&] { return Run(5); });
}

TEST_F(Ver45Test, SourceFilesThatExistButCannotBeReadAreCountedOnce) {
  MakeOld(R"("cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 2}]}]}]}],
             "ledgers": [{"name": "t001", "sheets": 2, "rows": 20}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
          4);
  struct Case {
    const char* unreadable;  // in the source data folder
    int result;
    const char* gone;  // a target file the run does not write then
  } const cases[] = {
      {"b.grp", 1, "98.grp"},
      {"見積\\b0101.hik", 1, "見積\\980101.hik"},
      {"見積\\b0101001.loc1", 1, nullptr},
      {"見積\\b0101001.dt1", 1, nullptr},
      {"見積\\b0101001.dt2", 1, nullptr},  // two blocks, counted once
      {"見積\\b0101001.atr", 1, nullptr},
      {"単票\\daichou.tnp", 1, nullptr},
      {"単票\\t001", 1, nullptr},
      {"単票\\t001000.dt1", 1, nullptr},
      {"b01.tan", 0, nullptr},  // a shelf its group names: the run stops
  };
  const morveltest::Tree source = Snapshot(kSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unreadable);
    const std::string path = std::string("D:\\OLD\\DATA\\") + c.unreadable;
    ASSERT_EQ(Run(4), 1);
    const morveltest::Tree before = Snapshot(kTarget);
    report = ConvReport();
    boxes.Clear();
    int result;
    {
      plat::test::UnreadableFile unreadable(Host(path));
      result = Run(4);
      EXPECT_GT(unreadable.Refused(), 0);
    }
    EXPECT_EQ(result, c.result);
    if (result == 0) {
      EXPECT_TRUE(Snapshot(kTarget) == before);
      continue;
    }
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].rfind(path + " (", 0), 0u) << report.failures[0];
    if (c.gone) EXPECT_FALSE(Has(std::string("C:\\NEW\\DATA\\") + c.gone));
  }
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\daichou.tnp").substr(203, 4), "t001");
  EXPECT_TRUE(Snapshot(kSource) == source);
}

// A converted estimate shows the totals its rows give, in the cabinet and in its sheets,
// before the editor ever opens it. Level 1: 2 x 1,500 + 4 x 250 and an item row over child
// sheet 0 that the old program left at 1 x 5,000; the child: 3 x 400 = 1,200. So the item
// row is 1,200, the estimate 3,000 + 1,000 + 1,200 = 5,200, and the cabinet's amount 5,200
// where the old drawer held 0. Its second estimate has no rows at all: a sheet of empty
// rows, no child sheets, and a total of exactly 0.
TEST_F(Ver45Test, ConvertedEstimatesCarryTheirRecalculatedTotals) {
  const std::string rows = R"("rows": [[1, "配管", 2, 1500], [1, "継手", 4, 250], [21, "給水設備", 1, 5000, 0],
                                       [55, "小計", 0, 0], [16, "注記", 0, 0]],
                               "child_rows": [[1, "子配管", 3, 400], [16, "子注記", 0, 0]])";
  auto spec = [&](const char* year, const char* children) {
    return std::string(R"("cabinet": [{"year": )") + year +
           R"(, "groups": [{"name": "本社", "customers": [{"name": "山田設備", "estimates": [{"kouji": "給水工事", )" +
           children + ", " + rows + R"(}, {"kouji": "照明工事", "rows": []}]}]}]}])";
  };
  const struct {
    int version;
    std::string spec;
    const char* stem;
  } cases[] = {{3, spec("1998", R"("slots": [0])"), "980101"},
               {4, spec("1998", R"("children": 1)"), "980101"},
               {5, spec("1997", R"("children": 1)"), "970101"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    plat::RemoveTree("D:\OLD");
    MakeOld(c.spec, c.version);
    report = ConvReport();
    ASSERT_EQ(c.version == 3 ? ConvertVer3(nullptr, nullptr, kTarget, kSource, &report) : Run(c.version), 1);
    EXPECT_TRUE(report.failures.empty()) << report.failures[0];
    const std::string base = std::string("C:\\NEW\\DATA\\見積\\") + c.stem;
    auto sheet = std::make_unique<SheetBlock>();
    ASSERT_EQ(ReadSheet2(nullptr, (base + "001").c_str(), sheet.get(), 0), 1);
    EXPECT_EQ(sheet->rows[0].amount, 1200);
    ASSERT_EQ(ReadSheet1(nullptr, (base + "001").c_str(), sheet.get()), 1);
    EXPECT_EQ(sheet->rows[0].amount, 3000);
    EXPECT_EQ(sheet->rows[1].amount, 1000);
    EXPECT_EQ(sheet->rows[2].kind, 21);
    EXPECT_EQ(sheet->rows[2].amount, 1200);
    double total = 0, a2 = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
    GetGoukei(sheet.get(), 0, kSheetRows, &total, &a2, &cost, &profit, &h1, &h2, 1);
    EXPECT_EQ(total, 5200);
    const std::string hik = Get(base + ".hik");
    ASSERT_EQ(hik.size(), 85800u);
    double kingaku = -1;
    std::memcpy(&kingaku, hik.data() + offsetof(cabinet::HikRecord, kingaku), sizeof kingaku);
    EXPECT_EQ(kingaku, 5200);

    // The estimate without rows.
    const std::string empty = base + "011";
    ASSERT_EQ(ReadSheet1(nullptr, empty.c_str(), sheet.get()), 1);
    for (const SheetRow& r : sheet->rows) ASSERT_EQ(r.kind, 0);
    GetGoukei(sheet.get(), 0, kSheetRows, &total, &a2, &cost, &profit, &h1, &h2, 1);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(Get(empty + ".loc1").find_first_not_of('\0'), std::string::npos);
    EXPECT_EQ(Get(empty + ".dt2"), "");
    std::memcpy(&kingaku, hik.data() + 572 + offsetof(cabinet::HikRecord, kingaku), sizeof kingaku);
    EXPECT_EQ(kingaku, 0);
  }
}

// The name a converted estimate prints as its 取引先 is the customer block of its own
// drawer record, which versions 4 and 5 keep where the current cabinet does: an estimate
// whose old record holds the block arrives with it, one whose old record holds none (the
// shelf's customer alone) arrives without, as it printed in the old installation.
TEST_F(Ver45Test, AnEstimatesCustomerBlockArrivesWithIt) {
  for (int version : {4, 5}) {
    SCOPED_TRACE(version);
    plat::RemoveTree("D:\\OLD");
    MakeOld(R"("cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "山田設備",
                 "estimates": [{"kouji": "給水工事", "customer": {"name": "山田設備", "department": "工事部"}},
                               {"kouji": "照明工事"}]}]}]}])",
            version);
    ASSERT_EQ(Run(version), 1);
    const std::string hik = Get("C:\\NEW\\DATA\\見積\\980101.hik");
    ASSERT_EQ(hik.size(), 85800u);
    cabinet::HikRecord r[2];
    std::memcpy(r, hik.data(), sizeof r);
    EXPECT_STREQ(r[0].cust.name, "山田設備");
    EXPECT_STREQ(r[0].cust.busho, "工事部");
    EXPECT_STREQ(r[1].cust.name, "");
  }
}

}  // namespace

// A used drawer record without a stem names no estimate: the conversion says it with its
// customer and number and does not carry it as if it named one; the rest of the drawer comes.
TEST_F(Ver45Test, ADrawerRecordWithoutANameIsSaidWithItsCustomerAndNumber) {
  MakeOld(R"("cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "山田設備",
                 "estimates": [{"kouji": "名のある工事"}, {"kouji": "名のない工事", "stem": ""}]}]}]}])",
          5);
  ASSERT_EQ(Run(5), 1) << report.stopped;
  std::string failures;
  for (const std::string& f : report.failures) failures += f + "\n";
  EXPECT_NE(failures.find("見積\\980101.hik 山田設備 の見積 No.2（2） (名前がないため変換しません)"), std::string::npos)
      << failures;
  const std::string hik = Get("C:\\NEW\\DATA\\見積\\980101.hik");
  ASSERT_EQ(hik.size(), 150u * 572);
  EXPECT_EQ(hik.substr(562, 9), "980101001");
  EXPECT_EQ(hik.substr(572, 572), std::string(572, '\0'));
}
