// What the address printing dialog takes from the cabinet: the texts of an address from a
// customer or an estimate, the names of the pick list and the record behind each line,
// the chosen customers and the list rows collected from a fixture cabinet, and the list
// files byte for byte.
#include <cstring>
#include <string>
#include <vector>

#include "addressprint/listfile.h"
#include "adresslists.h"
#include "cabinetfixture.h"
#include "plat/files.h"
#include "plat/paths.h"

using addressprint::kTextDate;
using addressprint::kTextKingaku;
using addressprint::kTextName;
using addressprint::kTextNo;
using addressprint::kTextTown;

namespace {

class AdressListsTest : public CabinetFixture {
 protected:
  // The record starts as zeros, so a field not set here reads as empty or 0; flag 1 makes it count
  // as a used record. The number is M-1 in every record made here, which the expected texts below
  // rely on.
  static cabinet::HikRecord Hik(const char* name, const char* date = "2005/04/01", double amount = 0) {
    cabinet::HikRecord r{};
    r.flag = 1;
    cabinet::PutText(r.cust.name, name);
    cabinet::PutText(r.mituNo, "M-1");
    cabinet::PutText(r.date, date);
    r.kingaku = amount;
    return r;
  }
  // A failed read is reported but does not stop the test: the caller then compares against
  // whatever was read.
  std::string ReadAll(const std::string& path) {
    std::string out;
    EXPECT_TRUE(plat::ReadWholeFile(path, out)) << path;
    return out;
  }
};

// Style 1 writes the era year, styles 0 and 2 the western year. The pair 2019/04/30 and 2019/05/01
// holds the change of era to the day: 2019 - 1988 = 31 before it, 2019 - 2018 = 1 after it. The
// last case shows that blanks padding the month and day stay.
TEST_F(AdressListsTest, DatesInBothStylesAndTheCurrentEra) {
  struct Case {
    const char* stored;
    int style;
    const char* text;
  };
  const Case cases[] = {
      {"2005/04/01", 1, "平成17年04月01日"}, {"2005/04/01", 0, "2005年04月01日"},
      {"2019/04/30", 1, "平成31年04月30日"}, {"2019/05/01", 1, "令和01年05月01日"},
      {"2026/12/14", 1, "令和08年12月14日"}, {"2026/ 1/ 5", 2, "2026年 1月 5日"},
  };
  for (const Case& c : cases) {
    // Ten characters and a zero byte: the copy below brings no terminator, so the zeroed array has
    // to supply it.
    char field[11] = {};
    std::memcpy(field, c.stored, std::strlen(c.stored));
    EXPECT_EQ(c.text, AdressDateText(field, c.style, "令和")) << c.stored << " style " << c.style;
  }
}

TEST_F(AdressListsTest, TextsOfCustomersAndEstimates) {
  cabinet::HikRecord r = Hik("山田設備", "2005/04/01", 1234567);
  cabinet::PutText(r.cust.chou, "１２３４５６７８９０１２３４５");  // 30 bytes: the first 20 print
  addressprint::AdressSlotTexts s = SlotTextsOfHik(r, " 様", 1, "令和");
  // The honorific is joined on as given, so its leading blank comes from the caller.
  EXPECT_EQ("山田設備 様", s[kTextName]);
  EXPECT_EQ("\\1,234,567-", s[kTextKingaku]);
  EXPECT_EQ("平成17年04月01日", s[kTextDate]);
  EXPECT_EQ("M-1", s[kTextNo]);
  // Twenty bytes are ten double-byte characters, so the cut falls between two characters.
  EXPECT_EQ("１２３４５６７８９０", s[kTextTown]);
  r.kingaku = 0;
  // An amount of 0 gives an empty text, not "\0-".
  EXPECT_EQ("", SlotTextsOfHik(r, "", 0, "令和")[kTextKingaku]);

  cabinet::TanRecord t{};
  t.flag = 1;
  cabinet::PutText(t.name, "鈴木工業");
  addressprint::AdressSlotTexts c = SlotTextsOfTan(t, " 御中");
  EXPECT_EQ("鈴木工業 御中", c[kTextName]);
  // A customer record has neither date nor number of an estimate, and those slots must come back
  // empty rather than hold something stale.
  EXPECT_EQ("", c[kTextDate]);
  EXPECT_EQ("", c[kTextNo]);
}

TEST_F(AdressListsTest, PickListNamesAndTheirRecords) {
  // Both blocks start zeroed, so every record is unused until a test fills it.
  auto hik = std::make_unique<cabinet::HikBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  // 150 estimates of one customer: the name once.
  for (cabinet::HikRecord& r : hik->rec) r = Hik("山田設備");
  EXPECT_EQ(std::vector<std::string>{"山田設備"}, AdressPickNames(2, *tan, *hik));
  EXPECT_EQ(0, ListPosToRecord(2, 1, *tan, *hik));
  EXPECT_EQ(150, ListPosToRecord(2, 2, *tan, *hik));
  // Several names with a gap: each at its first record.
  std::memset(hik.get(), 0, sizeof *hik);
  hik->rec[1] = Hik("甲");
  hik->rec[2] = Hik("乙");
  hik->rec[3] = Hik("甲");
  hik->rec[7] = Hik("丙");
  EXPECT_EQ((std::vector<std::string>{"甲", "乙", "丙"}), AdressPickNames(2, *tan, *hik));
  // Position 0 is the cancel line and 4 is past the three names, so both give 150. Position 3
  // gives record 7: the second 甲 in record 3 takes no line of its own, and the unused records
  // between are skipped.
  const int expected[] = {150, 1, 2, 7, 150};
  for (int pos = 0; pos <= 4; ++pos) EXPECT_EQ(expected[pos], ListPosToRecord(2, pos, *tan, *hik)) << pos;
  // Customers in slots 3 and 8.
  tan->rec[3].flag = 1;
  cabinet::PutText(tan->rec[3].name, "東");
  tan->rec[8].flag = 1;
  cabinet::PutText(tan->rec[8].name, "西");
  EXPECT_EQ((std::vector<std::string>{"東", "西"}), AdressPickNames(1, *tan, *hik));
  EXPECT_EQ(3, ListPosToRecord(1, 1, *tan, *hik));
  EXPECT_EQ(8, ListPosToRecord(1, 2, *tan, *hik));
  // The customer table's answer for no record is 21, as 150 is for estimates.
  EXPECT_EQ(21, ListPosToRecord(1, 3, *tan, *hik));
}

// Year 2005: group 東 with 山田設備 (two estimates) and 鈴木工業 (no drawer file), group 西
// with 佐藤電気 (one estimate).
class AdressCollectTest : public AdressListsTest {
 protected:
  // The order matters: AddEstimate works on the customer opened last, so each OpenCustomer stands
  // before its estimates. The drawer file of 鈴木工業 is removed after its customer record was made,
  // which leaves a customer whose drawer is missing.
  void SetUp() override {
    AdressListsTest::SetUp();
    OpenYear(8);
    AddGroup("東");
    AddGroup("西");
    AddCustomer(0, 3, "山田設備");
    AddCustomer(0, 8, "鈴木工業");
    OpenCustomer(0, 3);
    AddEstimate("一");
    AddEstimate("二");
    // Brings group 0's customers into the state, from which the stem of slot 8 is read next.
    LoadTanTable(8, 0);
    const std::string stem = cabinet::FieldText(S().tan.rec[8].hikStem);
    std::remove(plat::HostPath(DrawerPath(stem, 1)).c_str());
    AddCustomer(1, 0, "佐藤電気");
    OpenCustomer(1, 0);
    AddEstimate("三");
    // The collecting functions are handed this group table, so it is loaded once both groups are
    // complete.
    LoadGrpTable(8);
  }
  std::vector<std::string> TorihikiNames(const AdressListSelection& sel) {
    std::vector<TorihikiListRow> rows;
    CollectTorihikiRows(CabinetListSource(), S().grp, sel, &rows);
    std::vector<std::string> out;
    for (const TorihikiListRow& r : rows) out.push_back(r.name);
    return out;
  }
  // Returns the construction names in list order, which shows both the choice of customers and the
  // order of their estimates.
  std::vector<std::string> MituKouji(const AdressListSelection& sel) {
    std::vector<MituListRow> rows;
    CollectMituRows(CabinetListSource(), S().grp, sel, &rows);
    std::vector<std::string> out;
    for (const MituListRow& r : rows) out.push_back(r.kouji);
    return out;
  }
};

TEST_F(AdressCollectTest, ChoosingAndCollecting) {
  AdressListSelection sel;
  EXPECT_EQ(0, sel.Count()) << "nothing is chosen when the dialog opens";
  EXPECT_TRUE(TorihikiNames(sel).empty());
  EXPECT_TRUE(MituKouji(sel).empty());
  // From the shelf screen every customer of the year.
  sel.AllOn(1, 0);
  // Screen 1 takes both groups although group 0 is passed; for screen 2 that argument limits the
  // choice.
  EXPECT_EQ((std::vector<std::string>{"山田設備", "鈴木工業", "佐藤電気"}), TorihikiNames(sel));
  // The customer without a drawer file adds no estimate.
  EXPECT_EQ((std::vector<std::string>{"二", "一", "三"}), MituKouji(sel));
  // From the ledger only the current group's.
  sel.AllOn(2, 0);
  // AllOn replaces the earlier choice: 佐藤電気 of the other group is gone again.
  EXPECT_EQ((std::vector<std::string>{"山田設備", "鈴木工業"}), TorihikiNames(sel));
  // A customer clicked twice is as before.
  sel.Toggle(0, 1);
  // Toggle takes the customer's place in the group's list, not the slot: place 1 is 鈴木工業, which
  // lies in slot 8.
  EXPECT_EQ((std::vector<std::string>{"山田設備"}), TorihikiNames(sel));
  sel.Toggle(0, 1);
  EXPECT_EQ(2u, TorihikiNames(sel).size());
  sel.AllOff();
  EXPECT_TRUE(TorihikiNames(sel).empty());
  EXPECT_EQ(0, sel.Toggle(100, 0)) << "a place outside the table";
  // Holds for the whole test: neither the missing drawer file nor the place outside the table may
  // bring up a message.
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(AdressCollectTest, RowsKeepTheRecordsValues) {
  LoadGrpTable(8);
  OpenCustomer(0, 3);
  // Record 0 is the estimate added last, hence the number M-二 below. The changes stay in memory
  // and are not written to the drawer.
  cabinet::HikRecord& r = S().hik.rec[0];
  r.roumu1 = 1234.5;
  r.roumu2 = 0;
  r.kingaku = 1234567;
  r.prnYear = 2026;
  r.prnMonth = 1;
  r.prnDay = 5;
  r.payYear = 2026;
  r.payMonth = 0;
  const MituListRow row = MituRowOf(r);
  // Month and day are padded with a blank to two places, so 1 and 5 keep the width of a full date.
  EXPECT_EQ("2026/ 1/ 5", row.prnDate);
  EXPECT_EQ("-", row.payDate) << "a date without its month";
  EXPECT_EQ("M-二", row.mituNo);
  EXPECT_EQ(1234.5, row.roumu1);
}

TEST_F(AdressListsTest, ListFilesByteForByte) {
  std::vector<MituListRow> rows;
  for (int i = 1; i <= 30; ++i) {
    MituListRow r;
    r.mituNo = "M" + std::to_string(i);
    r.name = "山田";
    r.kouji = i == 2 ? "本社,別館" : "工事";
    r.kenmei = "件";
    r.date = "2026/ 1/ 5";
    r.prnDate = "-";
    r.payDate = "2026/ 2/ 1";
    r.roumu1 = 1000.5;
    r.roumu2 = 0;
    r.kingaku = i == 1 ? 1234567 : 0;
    rows.push_back(r);
  }
  // The result is the index of the last page, counted from 0: 30 rows at 27 a page fill pages 0
  // and 1.
  const int last = ListLastPage((int)rows.size(), kMituRowsPerPage);
  ASSERT_EQ(1, last);
  const std::string path = "C:\\ULDRA\\mitu.csv";
  // The page text is asked for once per page, 0 to last, and joined. Pages end their lines with a
  // bare line feed; the file gets carriage return and line feed.
  ASSERT_EQ(1, addressprint::WriteListFile(path, last, [&](int p, std::string* out) {
              *out = MituListPageText(rows, p, 1, 2026);
              return true;
            }));
  const std::string header = "見積No,取引先名,工事名,件名,作成日,印刷日,入金日,労務費1,労務費2,見積金額\r\n";
  std::string expected = "2026年 見積先一覧\r\n" + header;
  for (int i = 1; i <= 30; ++i) {
    // Row 28 is the first of the second page. The column header is repeated there, the title line
    // is not.
    if (i == 28) expected += header;
    // 1000.5 rounds away from zero; a text with a comma goes in unchanged.
    expected += "M" + std::to_string(i) + ",山田," + (i == 2 ? "本社,別館" : "工事") + ",件,2026/ 1/ 5,-,2026/ 2/ 1,1001,0," +
                (i == 1 ? "1234567" : "0") + "\r\n";
  }
  EXPECT_EQ(expected, ReadAll(path));
  // No rows still give title and header, so an empty list is a valid page. Kind 2 changes the
  // wording of the title, the number column and the amount column.
  EXPECT_EQ("2026年 請求先一覧\n請求No,取引先名,工事名,件名,作成日,印刷日,入金日,労務費1,労務費2,請求金額\n",
            MituListPageText({}, 0, 2, 2026));

  std::vector<TorihikiListRow> customers(15);
  customers[0].name = "鈴木工業";
  customers[0].bukake1 = 80;
  // The largest 16-bit value must print as 65535 and not as a negative number.
  customers[0].bukake2 = 65535;
  customers[0].yubin = "100-0001";
  std::string text;
  for (int p = 0; p <= ListLastPage(15, kTorihikiRowsPerPage); ++p) text += TorihikiListPageText(customers, p, 2026);
  std::string want = "2026年 取引先一覧\n取引先名,部署名,電話,FAX,歩掛1,歩掛2,〒,都道府県,市町村,町域名,番地,アパート名\n"
                     "鈴木工業,,,,80,65535,100-0001,,,,,\n";
  // Empty texts leave nothing between their commas, while the two numbers print as 0.
  for (int i = 1; i < 15; ++i) want += ",,,,0,0,,,,,,\n";
  EXPECT_EQ(want, text) << "the header once, on the first page";
}

// Covers which records give a line and how marks show. Records 1 and 4 are the used ones, so the
// gaps yield nothing. Flag 2 puts an asterisk before the name, printed chooses between 済 and 未,
// and 12345.5 rounds up to 12346.
TEST_F(AdressListsTest, ConstructionItemFile) {
  auto hik = std::make_unique<cabinet::HikBlock>();
  hik->rec[1] = Hik("山田設備", "2026/12/14", 2500000);
  cabinet::PutText(hik->rec[1].kouji, "空調");
  cabinet::PutText(hik->rec[1].kenmei, "更新");
  hik->rec[1].roumu1 = 12345.5;
  hik->rec[1].roumu2 = 10;
  hik->rec[1].printed = 1;
  hik->rec[4] = Hik("山田設備", "2026/12/15", 0);
  hik->rec[4].flag = 2;
  EXPECT_EQ("M-1,山田設備,空調,更新,2026/12/14,済,12346,10,2500000\n"
            "M-1,*山田設備,,,2026/12/15,未,0,0,0\n",
            KoujiListFileText(*hik));
}

}  // namespace
