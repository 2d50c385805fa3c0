// The search over the cabinet: matches by text and date, the 50-byte columns, the kind
// searched, and no files made for missing tables.
#include <gtest/gtest.h>

#include "cabinetfixture.h"
#include "cabinetsearch.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/dialogdriver.h"
#include "searchdlgs.h"

class Varo3CabinetSearch : public CabinetFixture {
 protected:
  std::string Path() { return std::string(GetWorkDrv().c_str()) + "temp.txt"; }
  void Build() {
    OpenYear(8);
    AddGroup("東");
    AddCustomer(0, 3, "山田設備");
    OpenCustomer(0, 3);
    AddEstimate("本社ビル改修");
    AddEstimate(std::string(60, 'K').c_str());
    // The latest goes first: slot 0 holds the long 工事名.
    cabinet::PutText(S().hik.rec[1].date, "2008/ 1/ 1");
    cabinet::PutText(S().hik.rec[0].date, "2008/ 1/ 2");
    WriteHikTable(8, 0, 3);
    OpenYear(9);
    AddGroup("北");
    AddCustomer(0, 0, "鈴木");
    OpenCustomer(0, 0);
    AddEstimate("駅前ビル");
  }
};

TEST_F(Varo3CabinetSearch, FindsByTextAndDateAcrossYears) {
  Build();
  KensakuCriteria c;
  c.mode = 3;
  c.text = "ビル";
  EXPECT_EQ(RunCabinetSearch(c, Path()), 2);
  std::vector<KensakuHit> hits = ReadKensakuFile(Path());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].year, 9) << "the newest year first";
  EXPECT_EQ(hits[1].year, 8);
  EXPECT_EQ(hits[1].no, 1);
  EXPECT_EQ(hits[1].texts[0], "東");
  EXPECT_EQ(hits[1].texts[1], "山田設備");
  EXPECT_EQ(hits[1].texts[5], "本社ビル改修");
  // Date range of one day.
  c.mode = 5;
  c.from[0] = c.to[0] = 2008;
  c.from[1] = c.to[1] = 1;
  c.from[2] = c.to[2] = 2;
  EXPECT_EQ(RunCabinetSearch(c, Path()), 1);
  hits = ReadKensakuFile(Path());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].texts[5], std::string(50, 'K')) << "cut to its column";
  const std::string line = Get(Path());
  EXPECT_EQ(line.size(), 16u + 7 * 50 + 1);
  EXPECT_EQ(line.substr(0, 16), "   0  8  0  3  0");
  // Invoices are another kind: nothing, and no result file left.
  c.dataKind = 2;
  EXPECT_EQ(RunCabinetSearch(c, Path()), 0);
  EXPECT_FALSE(Has(Path()));
  // Years without a group file stay without one.
  EXPECT_FALSE(Has(GrpFilePath(20)));
}

// A search whose hits cannot be written to the result file says that the search could not
// be done, not that nothing was found, and shows no result list. Searched by date, the
// result file is the only file the search writes.
TEST_F(Varo3CabinetSearch, AResultFileThatCannotBeWrittenIsSaid) {
  Build();
  Put(Path(), "an earlier result");
  // 日付 from 2008/1/1 to 2008/1/2, 検索; then, where the dialog stays, 閉じる.
  auto byDate = [](bool close) {
    return [close](CDialog& d) {
      plat::test::SetCheck(d, 1115, 0);
      plat::test::SetCheck(d, 1119, 1);
      for (int id : {IDC_KS_FY, IDC_KS_TY}) plat::test::SetControlText(d, id, "2008");
      for (int id : {IDC_KS_FM, IDC_KS_TM, IDC_KS_FD}) plat::test::SetControlText(d, id, "1");
      plat::test::SetControlText(d, IDC_KS_TD, "2");
      plat::test::PressButton(d, IDC_KS_SEARCH);
      if (close) plat::test::PressButton(d, IDCANCEL);
    };
  };
  plat::test::DialogDriver driver;
  driver.On(IDD_KENSAKU, byDate(true));
  CKensakuDlg dlg;
  {
    plat::test::FileFault fault(plat::test::FileStep::Write, 1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(fault.Fired());
  }
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, Path() + " を作成できないため、検索できませんでした。");
  EXPECT_EQ(Get(Path()), "an earlier result");
  // The same search with the file written finds both estimates of that range.
  boxes_.Clear();
  driver.On(IDD_KENSAKU, byDate(false));
  CKensakuDlg again;
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.m_hits, 2);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST(Varo3CabinetSearchLine, ColumnsCutOnACharacterBoundary) {
  KensakuHit h;
  h.texts[6] = std::string(49, 'a') + "\x93\x8c";   // a double-byte character across byte 50
  const std::string line = FormatKensakuLine(h);
  EXPECT_EQ(line.size(), 16u + 350 + 1);
  EXPECT_EQ(ParseKensakuLine(line).texts[6], std::string(49, 'a'));
}

// More matches than the list holds: 17 years of two full drawers each (5,100 records, all
// matching "ビル"). The list keeps the 5,000 of the newest years, so only the oldest year
// loses records (100 of its 300), and the user is told how many were found and that the
// list is cut, before the result list opens with the newest year on top.
class Varo3CabinetSearchLimit : public Varo3CabinetSearch {
 protected:
  void BuildYears() {
    for (int y = 0; y < 17; ++y) {
      OpenYear(y);
      AddGroup("ビル管理");
      for (int c = 0; c < 2; ++c) {
        AddCustomer(0, c, "取引先");
        OpenCustomer(0, c);
        FillDrawer(150);
        for (cabinet::HikRecord& r : S().hik.rec) cabinet::PutText(r.kouji, "駅前ビル");
        ASSERT_EQ(WriteHikTable(y, 0, c), 1);
      }
    }
  }
};

TEST_F(Varo3CabinetSearchLimit, KeepsTheNewestYearsAndSaysTheListIsCut) {
  BuildYears();
  KensakuCriteria c;
  c.mode = 3;
  c.text = "ビル";
  int found = 0;
  EXPECT_EQ(RunCabinetSearch(c, Path(), &found), 5000);
  EXPECT_EQ(found, 5100);
  const std::vector<KensakuHit> hits = ReadKensakuFile(Path());
  ASSERT_EQ(hits.size(), 5000u);
  int perYear[17] = {};
  for (size_t i = 0; i < hits.size(); ++i) {
    ASSERT_TRUE(hits[i].year >= 0 && hits[i].year < 17);
    ++perYear[hits[i].year];
    if (i > 0) ASSERT_LE(hits[i].year, hits[i - 1].year) << "hit " << i;
  }
  EXPECT_EQ(hits.front().year, 16);
  for (int y = 1; y < 17; ++y) EXPECT_EQ(perYear[y], 300) << y;
  EXPECT_EQ(perYear[0], 200);

  // The same as the user does it: 工事名, "ビル", 検索.
  plat::test::DialogDriver driver;
  std::string firstYear;
  driver.On(IDD_KENSAKU, [](CDialog& d) {
    plat::test::SetCheck(d, 1115, 0);
    plat::test::SetCheck(d, 1117, 1);
    plat::test::SetControlText(d, IDC_KS_TEXT, "ビル");
    plat::test::PressButton(d, IDC_KS_SEARCH);
  });
  driver.On(IDD_KENSAKUKEKKA, [&](CDialog& d) {
    char buf[32] = {};
    static_cast<CListBox*>(d.GetDlgItem(IDC_KK_YEARS))->GetText(0, buf);
    firstYear = buf;
  });
  CKensakuDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_hits, 5000);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  const std::string text = boxes_.boxes()[0].text;
  EXPECT_NE(text.find("5100件"), std::string::npos) << text;
  EXPECT_NE(text.find("5000件"), std::string::npos) << text;
  CKensakuKekkaDlg result;
  result.DoModal();
  EXPECT_EQ(firstYear, "2013年");
}
