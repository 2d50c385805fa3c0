// The print data of statements built from print copies: labels, page arithmetic, the split
// and continuous forms with their pages, the tax line at the foot, the closing total, the
// cost-statement page table, the tax row placement, the 分割2 wrapping and the amount rules.
#include <gtest/gtest.h>

#include <string>

#include "plat/crt.h"
#include "plat/faultinject.h"
#include "prndata_fixture.h"
#include "printcopy.h"
#include "varo4doc.h"

namespace {

TEST_F(PrnDataTest, NumberingLabels) {
  const struct {
    int style1, style2, n, m;
    const char* want;
  } cases[] = {
      {1, 1, 3, 0, " 3."},  {1, 1, 12, 0, "12."}, {2, 1, 1, 0, " A."},   {2, 1, 26, 0, " Z."},
      {2, 1, 27, 0, "AA."}, {2, 1, 53, 0, "A[."}, {3, 1, 27, 0, "aa."},  {3, 1, 2, 0, " b."},
      {4, 1, 5, 0, ""},     {1, 2, 2, 3, " 2. C."}, {2, 3, 1, 28, " A.ab."}, {4, 4, 1, 1, ""},
  };
  for (const auto& c : cases) {
    data->m_KoumokuNo[0] = c.style1;
    data->m_KoumokuNo[1] = c.style2;
    char out[32];
    EXPECT_STREQ(c.want, c.m ? data->MakeSubItemLabel(c.n, c.m, out) : data->MakeItemLabel(c.n, out))
        << c.style1 << " " << c.n << " " << c.m;
  }
}

TEST(PrnPageArithmetic, ContinuousPages) {
  for (int x = 0; x <= 8; ++x) EXPECT_EQ(1, PageOfLine(x, 10, 20, 4)) << x;
  for (int x = 9; x <= 27; ++x) EXPECT_EQ(2, PageOfLine(x, 10, 20, 4)) << x;
  EXPECT_EQ(3, PageOfLine(28, 10, 20, 4));
  EXPECT_EQ(1, PageOfLine(9, 10, 20, 5));
  EXPECT_EQ(2, PageOfLine(10, 10, 20, 5));
  EXPECT_EQ(2, PageCodeOfPage(1));
  EXPECT_EQ(3, PageCodeOfPage(2));
  EXPECT_EQ(10, NextPageStart(3, 10, 20));
  EXPECT_EQ(30, NextPageStart(12, 10, 20));
  EXPECT_EQ(30, NextPageStart(10, 10, 20));
  EXPECT_EQ(7, PageOfLine(5, 0, 0, 4));   // no rows at all: no division by zero
}

TEST_F(PrnDataTest, SplitFormPagesByGroup) {
  WriteTree();
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ("1/1/2/21/1 1/1/2/21/1 2/2/4/50/2 2/2/4/31/2 2/2/4/3/2 3/3/4/50/3 3/3/4/3/3 4/1/4/50/4 4/1/4/3/4 "
            "4/1/4/3/4 ",
            Shape());
  EXPECT_EQ(4, data->m_PageCount);
  const auto l = Lines();
  EXPECT_EQ(" 1.工事A", PrnText(l[0], kPrnColName, 135));
  EXPECT_EQ(" 1.工事A  規格A", PrnText(l[2], kPrnColName, 135));
  EXPECT_EQ("2.00", l[2].substr(kPrnColItemQty));
  EXPECT_EQ("  1. 1.項目1", PrnText(l[3], kPrnColName, 135));
  EXPECT_EQ("2.00", l[4].substr(kPrnColItemQty));
  EXPECT_EQ(" 1. 1.工事A-項目1  仕様1", PrnText(l[7], kPrnColName, 135));
  EXPECT_EQ("1.00", l[7].substr(kPrnColItemQty));
  EXPECT_EQ(std::string(), Lines("temp_title.txt").empty() ? std::string() : "headings");
  EXPECT_TRUE(boxes->boxes().empty());

  // By part the work items are numbered apart; a one-row 鏡 makes no 鏡 page.
  data->m_PageUchiwake = 1;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ("1/1/2/21/1 1/1/2/21/1 2/1/4/50/2 2/1/4/31/2 2/1/4/3/2 3/2/4/50/3 3/2/4/3/3 4/1/4/50/4 4/1/4/3/4 "
            "4/1/4/3/4 ",
            Shape());
  // Each page is numbered against the pages of its own part: "1/2", "2/2", then "1/1",
  // not "1/2" after the highest part of the document.
  EXPECT_EQ(1, data->PartPageCountOf(1));
  EXPECT_EQ(2, data->PartPageCountOf(2));
  EXPECT_EQ(2, data->PartPageCountOf(3));
  EXPECT_EQ(1, data->PartPageCountOf(4));
  EXPECT_EQ(0, data->PartPageCountOf(5));
  EXPECT_EQ(2, data->m_PartPageCount[1]);
  data->m_PageUchiwake = 0;
  ASSERT_EQ(1, data->BuildPrintData("E1", 1, 10, 10));
  EXPECT_EQ("2/1/3/21/1 2/1/3/21/1 ", Shape().substr(0, 22));
}

TEST_F(PrnDataTest, MixedFormPutsEachWorkItemsDetailsAfterIt) {
  WriteTree();
  data->m_PrnType[0] = 3;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ("1/1/2/21/1 1/1/2/21/1 2/2/4/50/2 2/2/4/31/2 2/2/4/3/2 3/1/4/50/3 3/1/4/3/3 3/1/4/3/3 4/2/4/50/4 "
            "4/2/4/3/4 ",
            Shape());
  EXPECT_EQ(4, data->m_PageCount);
}

TEST_F(PrnDataTest, SplitFormOptions) {
  WriteTree();
  // Breakdown headings outside the table go to the headings file and take no line number.
  data->m_UchiwakeTitleOut = 1;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  const auto titles = Lines("temp_title.txt");
  ASSERT_EQ(3u, titles.size());
  EXPECT_EQ(50, PrnLineKind(titles[0]));
  char out[160];
  EXPECT_STREQ(" 2.工事B", data->GetTitleLine(3, out));
  EXPECT_EQ(1, PrnLineLineNo(Lines()[2]));
  data->m_UchiwakeTitleOut = 0;

  // 内訳のみ連続: the work items follow each other, each ending with a blank comment line.
  data->m_UchiwakeRenzoku = 1;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ("2/2/4/50/2 2/2/4/31/2 2/2/4/3/2 2/2/4/47/2 2/2/4/50/2 2/2/4/3/2 2/2/4/47/2 ", Shape().substr(22, 75));
  data->m_UchiwakeRenzoku = 0;

  // Without the work summary the discount of the level-1 sheet gets its own line.
  auto l1 = Read(1);
  l1->rows[2] = PKind(15, "値引");
  l1->rows[2].amount = -12345;
  Write(1, 0, l1.get());
  data->m_NoSoukatsu = 1;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  const auto l = Lines();
  EXPECT_EQ("1/1/2/50/1 1/1/2/31/1 1/1/2/3/1 2/2/4/50/2 2/2/4/3/2 3/3/4/15/3 4/1/4/50/4 4/1/4/3/4 4/1/4/3/4 ", Shape());
  EXPECT_EQ("-12345", PrnText(l[5], kPrnColAmount, 20));
  EXPECT_EQ("値引き", PrnText(l[5], kPrnColName, 135));
}

TEST_F(PrnDataTest, MissingLayoutsStopTheBuildBeforeAnyFile) {
  WriteTree();
  const struct {
    int a, b, c;
    const char* text;
  } cases[] = {{-1, 10, 10, "鏡形式ファイルがありません。"},
               {5, -1, 10, "項目形式ファイルがありません。"},
               {5, 10, -1, "明細式ファイルがありません。"},
               {5, 0, 10, "項目形式ファイルに表部がありません。"},
               {5, 10, 0, "明細形式ファイルに表部がありません。"}};
  for (const auto& c : cases) {
    boxes->Clear();
    DeleteFile(CMituPrnData::WorkFile("temp.txt").c_str());
    EXPECT_EQ(0, data->BuildPrintData("E1", c.a, c.b, c.c));
    ASSERT_EQ(1u, boxes->boxes().size());
    EXPECT_EQ(c.text, boxes->boxes()[0].text);
    EXPECT_EQ("形式", boxes->boxes()[0].caption);
    EXPECT_FALSE(suite.Exists(CMituPrnData::WorkFile("temp.txt")));
  }
  boxes->Clear();
  EXPECT_EQ(0, data->BuildPrintDataRenzoku("E1", 10, 1, 4));
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("項目形式ファイルに表部がありません。", boxes->boxes()[0].text);
}

TEST_F(PrnDataTest, MeisaiHeadingOfAWrappedSubItem) {
  WriteTree();
  auto a = Read(2, 0);
  std::strcpy(a->rows[0].name, "+++");
  std::strcpy(a->rows[0].spec, "仕様X");
  Write(2, 0, a.get());
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ(" 1.工事A  仕様X", PrnText(Lines()[7], kPrnColName, 135));
}

TEST_F(PrnDataTest, ContinuousFormWritesTheLevelsInline) {
  WriteTree();
  data->m_PrnType[0] = 4;
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 10, 20, 4));
  const auto l = Lines();
  ASSERT_EQ(8u, l.size());
  const char* names[] = {" 1.工事A", "   1. 1.項目1", "    明細1", "    明細2", "  材料A", "", " 2.工事B", "  材料B"};
  for (int i = 0; i < 8; ++i)
    if (names[i][0]) EXPECT_EQ(names[i], PrnText(l[i], kPrnColName, 135)) << i;
  EXPECT_EQ(98, PrnLineKind(l[5]));
  EXPECT_EQ(999, PrnLineLineNo(l[5]));
  EXPECT_EQ(7, PrnLineLineNo(l[6]));
  EXPECT_EQ(1, PrnLineGroup(l[0]));
  EXPECT_EQ(0, PrnLineGroup(l[1]));
  EXPECT_EQ(1, data->m_PageCount);

  // An empty row between two used rows is a line of kind 0 numbered with x.
  auto s = Blank();
  s->rows[0] = PMat("一", 1, 10);
  s->rows[2] = PMat("三", 1, 10);
  Write(1, 0, s.get());
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 10, 20, 4));
  const auto e = Lines();
  ASSERT_EQ(3u, e.size());
  EXPECT_EQ(0, PrnLineKind(e[1]));
  EXPECT_EQ(1, PrnLineLineNo(e[1]));
  EXPECT_EQ(3, PrnLineLineNo(e[2]));
  EXPECT_EQ(0, PrnLineGroup(e[1]));
}

// A long estimate in a continuous form: 35 work items of 299 materials give more than
// 10,000 lines. Every line keeps its columns, and its numbers read back as written.
TEST_F(PrnDataTest, ContinuousFormPastTenThousandLines) {
  NewEstimate();
  auto l1 = Blank();
  const int items = 35;
  for (int i = 0; i < items; ++i) l1->rows[i] = PItem(21, ("工事" + std::to_string(i)).c_str(), i);
  Write(1, 0, l1.get());
  auto sub = Blank();
  for (int r = 0; r < 299; ++r) sub->rows[r] = PMat(("材料" + std::to_string(r)).c_str(), 1, 100);
  for (int i = 0; i < items; ++i) Write(2, i, sub.get());
  unsigned char t1[100] = {}, t2[100] = {};
  for (int i = 0; i < items; ++i) t1[i] = 1;
  WriteLoc1(nullptr, Base().c_str(), t1);
  WriteLoc2(nullptr, Base().c_str(), t2);
  data->m_PrnType[0] = 4;
  data->m_RenzokuNoBlank = 1;
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 20, 20, 4));
  const auto l = Lines();
  ASSERT_GT(l.size(), 10000u);
  int last = 0, materials = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    const int kind = PrnLineKind(l[i]);
    if (kind == 98) continue;   // fillers carry their own numbers
    const int no = PrnLineLineNo(l[i]);
    ASSERT_GT(no, last) << i;
    last = no;
    ASSERT_EQ(373u, l[i].size()) << i << ": " << l[i].substr(0, 40);   // without its line feed
    const std::string name = PrnText(l[i], kPrnColName, 135);
    if (name.find("材料") != std::string::npos) {
      ++materials;
      ASSERT_EQ("100", PrnText(l[i], kPrnColAmount, 20)) << i;
    }
  }
  EXPECT_EQ(items * 299, materials);
  EXPECT_GT(last, 10000);
  // The last page's rows read back with their running numbers.
  double closing = 0;
  const int page = PrnLinePageNo(l.back());
  EXPECT_GT(page, 500);
  data->ReadPageRows(page, &closing, 0);
  EXPECT_EQ(data->GetPageFirstLineNo(page), data->m_PageRows[0].lineNo);
  EXPECT_GT(data->m_PageRows[0].lineNo, 10000);
}

TEST_F(PrnDataTest, TaxLineMovesToTheFootAndFormFiveCloses) {
  NewEstimate();
  auto s = Blank();
  s->header.totalRounding = 3;
  s->rows[0] = PMat("一", 1, 1000);
  s->rows[1] = PKind(25, "消費税");
  s->rows[1].flags = kRowVertical;
  s->rows[1].amount = 100;
  Write(1, 0, s.get());
  data->m_TaxGedan = 1;
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 10, 20, 4));
  auto l = Lines();
  ASSERT_EQ(9u, l.size());
  EXPECT_EQ(98, PrnLineKind(l[1]));
  EXPECT_EQ(2, PrnLineLineNo(l[1]));
  for (int i = 2; i < 8; ++i) {
    EXPECT_EQ(98, PrnLineKind(l[i])) << i;
    EXPECT_EQ(i, PrnLineLineNo(l[i])) << i;
  }
  EXPECT_EQ(25, PrnLineKind(l[8]));
  EXPECT_EQ(8, PrnLineLineNo(l[8]));
  EXPECT_EQ("消費税", PrnText(l[8], kPrnColName, 135));
  EXPECT_EQ(3, PrnField(l[8], 23, 3));   // the line keeps its rounding
  EXPECT_EQ("100", PrnText(l[8], kPrnColAmount, 20));

  // A tax line on a full page goes to the foot of the next page.
  auto full = Blank();
  full->rows[0] = PKind(25, "消費税");
  full->rows[0].flags = kRowVertical;
  for (int i = 1; i < 9; ++i) full->rows[i] = PMat("材", 1, 10);
  Write(1, 0, full.get());
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 10, 20, 4));
  l = Lines();
  EXPECT_EQ(25, PrnLineKind(l.back()));
  EXPECT_EQ(2, PrnLinePageNo(l.back()));
  EXPECT_EQ(9u + 19u, l.size());

  data->m_TaxGedan = 0;
  Write(1, 0, s.get());
  ASSERT_EQ(1, data->BuildPrintDataRenzoku("E1", 10, 20, 5));
  l = Lines();
  ASSERT_EQ(10u, l.size());
  EXPECT_EQ(25, PrnLineKind(l[1]));
  for (int i = 2; i < 9; ++i) EXPECT_EQ(98, PrnLineKind(l[i])) << i;
  EXPECT_EQ(2, PrnLineLineNo(l[2]));
  EXPECT_EQ(53, PrnLineKind(l[9]));
  EXPECT_EQ(9, PrnLineLineNo(l[9]));
  EXPECT_EQ("合  計", PrnText(l[9], kPrnColName, 135));
}

// ---- cost-statement page table ----------------------------------------------------------------
class PageTableTest : public PrnDataTest {
 protected:
  struct Row {
    int page, group, kind;
    std::string t[14];
  };
  std::vector<Row> Table() {
    std::vector<Row> out;
    for (const std::string& l : Lines()) {
      Row r;
      char b[14][80];
      char* p[14];
      for (int i = 0; i < 14; ++i) p[i] = b[i];
      ReadPageLine(l.c_str(), &r.page, &r.group, &r.kind, p);
      for (int i = 0; i < 14; ++i) r.t[i] = b[i];
      out.push_back(r);
    }
    return out;
  }
  void ThirtyRows() {
    NewEstimate();
    auto s = Blank();
    for (int i = 0; i < 29; ++i) s->rows[i] = PMat("材", 1, 100);
    s->rows[29] = PItem(21, "工事", 0);
    Write(1, 0, s.get());
    auto b = Blank();
    b->rows[0] = PMat("下", 2, 50);
    Write(2, 0, b.get());
    MarkSlots({0}, {});
  }
};

TEST_F(PageTableTest, SplitGroupsStartTheirOwnPages) {
  ThirtyRows();
  data->m_PrnType[1] = 1;
  ASSERT_EQ(1, data->MakePageTable("E1"));
  const auto t = Table();
  ASSERT_EQ(33u, t.size());
  EXPECT_EQ("TOP", t[0].t[0]);
  EXPECT_EQ(0, t[0].kind);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(i <= 10 ? 2 : i <= 22 ? 3 : 4, t[i + 1].page) << i;
  EXPECT_EQ("1-工事", t[31].t[0]);
  EXPECT_EQ(5, t[31].page);
  EXPECT_EQ(2, t[31].group);
  EXPECT_EQ(5, data->m_PageCount);
  int group = 0;
  EXPECT_EQ(1, data->LoadGenkaPageRows(2, &group));
  EXPECT_EQ(1, group);
  EXPECT_EQ("TOP", data->m_GenkaRows[0][0]);
  EXPECT_EQ("材", data->m_GenkaRows[11][0]);
  EXPECT_EQ("", data->m_GenkaRows[12][0]);
  EXPECT_EQ(0, data->LoadGenkaPageRows(4, &group));   // the next group starts on page 5
  EXPECT_EQ(0, data->LoadGenkaPageRows(5, &group));
  EXPECT_EQ(2, group);
}

TEST_F(PageTableTest, NonSplitGroupsCloseWithASubtotal) {
  ThirtyRows();
  data->m_PrnType[1] = 2;
  ASSERT_EQ(1, data->MakePageTable("E1"));
  const auto t = Table();
  ASSERT_EQ(37u, t.size());
  EXPECT_EQ(-1, t[31].kind);
  EXPECT_EQ("　　小　　計", t[31].t[0]);
  EXPECT_EQ("2900", t[31].t[5]);
  EXPECT_EQ(-1, t[32].kind);
  EXPECT_EQ("", t[32].t[0]);
  EXPECT_EQ("1-工事", t[33].t[0]);
  EXPECT_EQ(t[32].page, t[33].page);
  int group = 0;
  EXPECT_EQ(1, data->LoadGenkaPageRows(2, &group));
  double b, e, h1, h2;
  data->SumGenkaGroup(0, &b, &e, &h1, &h2);
  EXPECT_DOUBLE_EQ(2900, b);
  data->SumGenkaGroup(2, &b, &e, &h1, &h2);
  EXPECT_DOUBLE_EQ(100, b);
}

TEST_F(PageTableTest, DwellingUnitsAndTotalRows) {
  NewEstimate();
  auto s = Blank();
  s->rows[0] = PMat("材", 2, 1000);
  s->rows[0].costUnitPrice = 600;
  s->rows[0].costAmount = 1200;
  s->rows[1] = PKind(23, "戸数");
  s->rows[1].estimateQty = 3;
  s->rows[2] = PKind(18, "小計");
  s->rows[2].flags = kRowVertical;
  s->rows[2].amount = 2000;
  Write(1, 0, s.get());
  data->m_PrnType[1] = 1;
  ASSERT_EQ(1, data->MakePageTable("E1"));
  const auto t = Table();
  ASSERT_EQ(4u, t.size());
  EXPECT_EQ("6.00", t[1].t[2]);
  EXPECT_EQ("6.00", t[1].t[6]);
  EXPECT_EQ("6000", t[1].t[5]);
  EXPECT_EQ("3600", t[1].t[8]);
  EXPECT_EQ("", t[3].t[2]);
  EXPECT_EQ("", t[3].t[6]);
  double b, e, h1, h2;
  data->SumGenkaGroup(1, &b, &e, &h1, &h2);
  EXPECT_DOUBLE_EQ(6000 + crt_atof(t[2].t[5].c_str()), b);   // the total row is left out
}

// ---- tax row placement -----------------------------------------------------------------------
class TaxPlaceTest : public PrnDataTest {
 protected:
  void Rows(int n, int taxAt = -1, int taxKind = 25) {
    NewEstimate();
    auto s = Blank();
    for (int i = 0; i < n; ++i) s->rows[i] = PMat("材", 1, 100);
    if (taxAt >= 0) {
      s->rows[taxAt] = PKind(taxKind, "消費税");
      s->rows[taxAt].flags = kRowVertical;
      s->rows[taxAt].taxRate = 8;
    }
    Write(1, 0, s.get());
  }
  int KindAt(int row) { return Read(1)->rows[row].kind; }
};

TEST_F(TaxPlaceTest, BottomLineOfThePageWhereTheDataEnd) {
  Rows(12);
  data->m_RowsKagami = 5;
  data->m_RowsKoumoku = 10;
  data->m_FormIsA = 1;
  EXPECT_EQ(19, data->FindTaxRowByLayout("E1"));
  data->m_FormIsA = 0;
  EXPECT_EQ(14, data->FindTaxRowByLayout("E1"));
  data->m_RowsKoumoku = 0;
  EXPECT_EQ(-1, data->FindTaxRowByLayout("E1"));   // no later pages: the row goes after the data
  Rows(0);
  data->m_RowsKoumoku = 10;
  data->m_FormIsA = 1;
  EXPECT_EQ(9, data->FindTaxRowByLayout("E1"));   // an empty sheet ends at 0

  data->m_SheetHasTax = 1;
  data->m_TaxGedan = 1;
  Rows(12);
  data->PrepareTaxRow("E1");
  EXPECT_EQ(25, KindAt(19));
  EXPECT_EQ(0, KindAt(12));
  Rows(12);
  data->PrepareTaxRowMode1("E1");
  EXPECT_EQ(25, KindAt(19));
  // Without later pages in the layout the row goes after the data.
  data->m_RowsKoumoku = 0;
  Rows(12);
  data->PrepareTaxRow("E1");
  EXPECT_EQ(25, KindAt(12));
  Rows(12, 3);
  data->PrepareTaxRowMode1("E1");
  EXPECT_EQ(25, KindAt(12));
  EXPECT_EQ(0, KindAt(3));
}

TEST_F(TaxPlaceTest, RowsTurnedOffMovedUpOrRefused) {
  data->m_RowsKagami = 5;
  data->m_RowsKoumoku = 10;
  // Turned off where it stands.
  Rows(3, 3);
  data->m_SheetHasTax = 0;
  data->PrepareTaxRow("E1");
  EXPECT_EQ(96, KindAt(3));
  Rows(3, 3);
  data->PrepareTaxRowMode1("E1");
  EXPECT_EQ(96, KindAt(3));
  // At the layout's bottom line, below the data: moved up after the data.
  data->m_SheetHasTax = 1;
  Rows(5, 9);
  data->PrepareTaxRow("E1");
  EXPECT_EQ(25, KindAt(5));
  EXPECT_EQ(0, KindAt(9));
  EXPECT_STREQ("消費税", Read(1)->rows[5].name);
  EXPECT_EQ(8, Read(1)->rows[5].taxRate);
  // A full sheet gets no tax row.
  Rows(300);
  data->PrepareTaxRow("E1");
  data->PrepareTaxRowMode1("E1");
  for (int i = 0; i < 300; ++i) ASSERT_EQ(3, KindAt(i)) << i;
  // 鏡 tax: the row is turned off.
  Rows(3, 3);
  data->m_KagamiTax = 1;
  data->PrepareTaxRow("E1");
  EXPECT_EQ(96, KindAt(3));
}

TEST_F(TaxPlaceTest, PrintingNeverTouchesTheEstimatesOwnFiles) {
  // The estimate in its data folder, a print copy made from it as the print command makes it.
  const std::string dataFolder = (const char*)GetDataDrv(1);
  mymkdir(dataFolder.c_str());
  const std::string own = dataFolder + "E1";
  MakeNewBigKoumoku(nullptr, own.c_str(), nullptr, 4);
  auto s = Blank();
  for (int i = 0; i < 4; ++i) s->rows[i] = PMat("材", 1, 100);
  WriteSheet1(nullptr, own.c_str(), s.get());
  const char* exts[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
  std::string before[6];
  for (int i = 0; i < 6; ++i) before[i] = suite.Read(own + exts[i]);
  TaxBlockRec tax{};
  PrintCopy copy;
  ASSERT_TRUE(PrepareSheetForPrint(nullptr, dataFolder, "E1", tax, &copy));
  data->m_SheetHasTax = 1;
  data->m_TaxGedan = 1;
  data->m_RowsKagami = 5;
  data->m_RowsKoumoku = 10;
  data->PrepareTaxRow("E1");
  data->m_PrnType[0] = 2;   // wraps the materials of the copy, then puts the copy back
  std::string copyBefore = suite.Read(Base() + ".dt1");
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  EXPECT_EQ(copyBefore, suite.Read(Base() + ".dt1"));
  EXPECT_EQ(" 1.+++", PrnText(Lines()[0], kPrnColName, 135));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(before[i], suite.Read(own + exts[i])) << exts[i];
  EXPECT_EQ(25, KindAt(9));   // the tax row went into the copy
}

// ---- 分割2 wrapping ---------------------------------------------------------------------------
TEST_F(PrnDataTest, WrappingAndItsRefusals) {
  WriteTree();
  // Block 0 mixes items and materials: refused after the message, built as 分割1.
  EXPECT_EQ(0, ClassifySheetRows(Blank().get()));
  EXPECT_EQ(3, ClassifySheetRows(Read(2, 0).get()));
  const std::string dt2 = suite.Read(Base() + ".dt2");
  data->m_PrnType[0] = 2;
  ASSERT_EQ(1, data->BuildPrintData("E1", 5, 10, 10));
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("工事項目/材料混在のためこのﾚｲｱｳﾄでは印刷できません。", boxes->boxes()[0].text);
  EXPECT_EQ(1, data->m_PrnType[0]);
  EXPECT_EQ(dt2, suite.Read(Base() + ".dt2"));
  // Items only under items only: nothing changes. Materials under items: wrapped one level down.
  auto a = Read(2, 0);
  a->rows[1] = PKind(0);
  Write(2, 0, a.get());
  auto b = Read(2, 1);
  b->rows[0] = PItem(31, "子", 1);
  Write(2, 1, b.get());
  const std::string all = suite.Read(Base() + ".dt2") + suite.Read(Base() + ".dt3");
  EXPECT_EQ(1, WrapMaterialsForLayout(nullptr, Base().c_str()));
  EXPECT_EQ(all, suite.Read(Base() + ".dt2") + suite.Read(Base() + ".dt3"));
  b->rows[0] = PMat("材料B", 1, 500);
  Write(2, 1, b.get());
  EXPECT_EQ(1, WrapMaterialsForLayout(nullptr, Base().c_str()));
  auto wrapped = Read(2, 1);
  EXPECT_EQ(97, wrapped->rows[0].kind);
  EXPECT_STREQ("+++", wrapped->rows[0].name);
  EXPECT_STREQ("材料B", Read(3, wrapped->rows[0].childSlot)->rows[0].name);
}

TEST_F(PrnDataTest, AWorkCopyThatFailsStopsTheBuild) {
  NewEstimate();
  auto s = Blank();
  s->rows[0] = PMat("材", 1, 100);
  Write(1, 0, s.get());
  const std::string dt1 = suite.Read(Base() + ".dt1");
  data->m_PrnType[0] = 2;
  {
    plat::test::FileFault fault(plat::test::FileStep::Open, 1);
    EXPECT_EQ(0, data->BuildPrintData("E1", 5, 10, 10));
    EXPECT_TRUE(fault.Fired());
  }
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ(kWorkCopyFailed, boxes->boxes()[0].text);
  EXPECT_EQ(dt1, suite.Read(Base() + ".dt1"));   // the copy was not rewritten
}

// ---- amounts ---------------------------------------------------------------------------------
TEST(PrnAmountRules, AmountNetAmountAndTax) {
  const struct {
    double A, T;
    int R, M, Q, D;
    double Rp;
    int sheetTax, kagamiTax, uchizei;
    const char *amount, *second, *taxText, *net, *tax;
  } cases[] = {
      // Tax included (mode 3): the net amount after the amount.
      {11000, 0, 10, 3, 0, 1, 0, 0, 0, 0, "\\11,000", " (税抜\\10,000)", "1000", "\\10,000", "\\1,000"},
      {11000, 0, 10, 3, 0, 0, 0, 0, 0, 0, "\\11,000", "", "1000", "\\10,000", "\\1,000"},
      // A tax line in the data: the tax in brackets.
      {11000, 1000, 10, 2, 0, 1, 10, 0, 0, 1, "\\11,000", " (内税\\1,000)", "1000", "\\10,000", "\\1,000"},
      {11000, 0, 10, 2, 0, 1, 10, 0, 0, 0, "\\11,000", "", "1000", "\\11,000", ""},
      // Tax on the 鏡 in mode 1: the amount raised by the rate.
      {10000, 0, 10, 1, 0, 1, 0, 1, 1, 0, "\\11,000", " (内税\\1,000)", "1000", "\\10,000", "\\1,000"},
      // Mode 1 without the raise and without a tax: R / 100 x A, rounded down.
      {12345, 0, 8, 1, 0, 0, 0, 0, 0, 0, "\\12,345", "", "987", "\\12,345", ""},
      {12345, 0, 8, 1, 1, 0, 0, 0, 0, 0, "\\12,345", "", "988", "\\12,345", ""},
      // Nothing to print.
      {0, 0, 10, 2, 0, 1, 10, 1, 0, 1, "", "", "0", "", ""},
  };
  for (const auto& c : cases) {
    PrnAmountInput in;
    in.A = c.A;
    in.T = c.T;
    in.R = c.R;
    in.M = c.M;
    in.Q = c.Q;
    in.D = c.D;
    in.Rp = c.Rp;
    in.sheetHasTax = c.sheetTax;
    in.kagamiTax = c.kagamiTax;
    in.hasUchizei = c.uchizei;
    in.insideTaxName = "内税";
    const PrnAmountResult k = KingakuRule(in);
    EXPECT_EQ(c.amount, k.amount) << c.A << " mode " << c.M;
    EXPECT_EQ(c.second, k.second) << c.A << " mode " << c.M;
    EXPECT_EQ(c.taxText, k.taxText) << c.A << " mode " << c.M;
    EXPECT_EQ(c.net, Kingaku2Rule(in).amount) << c.A << " mode " << c.M;
    double rp = c.Rp;
    EXPECT_EQ(c.tax, TaxRule(in, k.taxText, &rp).amount) << c.A << " mode " << c.M;
  }
}

// Every total that divides exactly at the rate, in every mode and rounding: the net
// amount and the tax are whole yen, so no rounding may move them by a yen.
TEST(PrnAmountRules, ExactlyDivisibleTotalsAreNeverOffByAYen) {
  int checked = 0;
  for (int R : {8, 10})
    for (int M = 1; M <= 3; ++M)
      for (int Q = 0; Q <= 2; ++Q)
        for (long long A = 1; A <= 20000; ++A) {
          PrnAmountInput in;
          in.A = (double)A;
          in.R = R;
          in.M = M;
          in.Q = Q;
          in.D = 1;
          in.insideTaxName = "内税";
          long long net, tax, printed;
          if (M == 1) {
            if (A * R % 100 != 0) continue;
            tax = A * R / 100;   // added on top of the total
            net = A;
            printed = A + tax;
            in.sheetHasTax = in.kagamiTax = 1;
          } else {
            if (A * 100 % (100 + R) != 0) continue;
            net = A * 100 / (100 + R);   // the total holds the tax
            tax = A - net;
            printed = A;
            in.sheetHasTax = M == 2 ? 1 : 0;
            in.Rp = R;
          }
          const PrnAmountResult k = KingakuRule(in);
          ASSERT_EQ(MoneyText((double)printed, ""), k.amount) << A << " at " << R << "% mode " << M << " Q " << Q;
          ASSERT_EQ(std::to_string(tax), k.taxText) << A << " at " << R << "% mode " << M << " Q " << Q;
          if (M == 3) ASSERT_EQ(" (税抜" + MoneyText((double)net, "") + ")", k.second) << A << " Q " << Q;
          if (M != 1) ASSERT_EQ(MoneyText((double)net, ""), Kingaku2Rule(in).amount) << A << " mode " << M << " Q " << Q;
          ++checked;
        }
  EXPECT_GT(checked, 10000);
}

// 1,100 yen with 10 % included: 1,000 net and 100 tax, whichever way the tax is rounded.
TEST(PrnAmountRules, TaxIncludedThousandHundredYen) {
  for (int Q = 0; Q <= 2; ++Q) {
    PrnAmountInput in;
    in.A = 1100;
    in.R = 10;
    in.M = 3;
    in.Q = Q;
    in.D = 1;
    const PrnAmountResult k = KingakuRule(in);
    EXPECT_EQ("\\1,100", k.amount);
    EXPECT_EQ(" (税抜\\1,000)", k.second) << Q;
    EXPECT_EQ("100", k.taxText) << Q;
    double rp = 0;
    EXPECT_EQ("\\100", TaxRule(in, k.taxText, &rp).amount) << Q;
  }
  EXPECT_EQ("1000", RoundByTaxMode(1100 / 1.1, 0, 1, "p"));
  EXPECT_EQ("1000", RoundByTaxMode(1100 / 1.1, 1, 0, "p"));
  EXPECT_EQ("999", RoundByTaxMode(999.9999, 0, 0, "p"));   // a real fraction is still cut
}

TEST(PrnAmountRules, RoundingByTheTaxRounding) {
  EXPECT_EQ("10", RoundByTaxMode(10.4, 0, 0, "p"));
  EXPECT_EQ("11", RoundByTaxMode(10.4, 1, 0, "p"));
  EXPECT_EQ("10", RoundByTaxMode(10.4, 2, 0, "p"));
  EXPECT_EQ("11", RoundByTaxMode(10.6, 2, 0, "p"));
  EXPECT_EQ("11", RoundByTaxMode(10.4, 0, 1, "p"));
  EXPECT_EQ("10", RoundByTaxMode(10.6, 1, 1, "p"));
  EXPECT_EQ("p", RoundByTaxMode(10.6, 5, 0, "p"));
  EXPECT_EQ("10", RoundByTaxMode(10.0, 5, 0, "p"));
  EXPECT_EQ("\\1,234円", MoneyText(1234, "円"));
}

// ---- readers of the print lines ----------------------------------------------------------------
// One print line of page code 4.
std::string PrintLine(int page, int part, int no, int kind, int attr, int group, const char* amount, double qty = 1) {
  char buf[kPrnLineMax];
  PrnLineTexts t{"名", " ", " ", "1", "m", "100", amount, " "};
  FormatPrnLine(buf, page, no, t, 4, kind, attr, group, 7, 0, qty);
  std::string l = buf;
  l.replace(3, 3, crt_format("%-3d", part));
  return l;
}

TEST_F(PrnDataTest, PageTotalsTaxAndPageRows) {
  std::string file = PrintLine(2, 1, 1, 3, 2, 5, "100") + PrintLine(2, 1, 2, 3, 2, 5, "200") + PrintLine(2, 1, 3, 23, 2, 5, "1000") +
                     PrintLine(3, 2, 4, 3, 2, 5, "50") + PrintLine(3, 2, 5, 47, 2, 5, "999") + PrintLine(3, 2, 6, 25, 2, 5, "30") +
                     PrintLine(4, 1, 1, 3, 0, 6, "70", 2.5) + PrintLine(4, 1, 2, 25, 2, 6, "7") + PrintLine(5, 1, 1, 3, 2, 2, "5") +
                     PrintLine(6, 2, 2, 3, 2, 2, "6");
  suite.Write(CMituPrnData::WorkFile("temp.txt"), file);
  int hasTax = 0;
  EXPECT_DOUBLE_EQ(1080, ReadPageTotal(5, &hasTax));   // the carried amount replaces, comments stay out
  EXPECT_EQ(1, hasTax);
  EXPECT_DOUBLE_EQ(7, ReadPageTotal(6, &hasTax));
  EXPECT_DOUBLE_EQ(11, ReadPageTotal(2, &hasTax));     // to the end of the section, whatever its part pages
  double tax = 0;
  EXPECT_EQ(1, ReadTaxFromPrintLines(&tax));
  EXPECT_DOUBLE_EQ(37, tax);

  double d = 0;
  EXPECT_EQ(1, data->ReadPageRows(2, &d, 0));   // the group goes on over the page
  EXPECT_EQ(1, data->m_PageRows[0].lineNo);
  EXPECT_EQ(3, data->m_PageRows[2].lineNo);
  EXPECT_EQ("", std::string((const char*)data->m_PageRows[3].name));
  EXPECT_EQ(0, data->ReadPageRows(4, &d, 0));
  EXPECT_DOUBLE_EQ(1, d);
  data->m_TankaFlag = 1;
  data->m_NoKingaku = 1;
  EXPECT_EQ(0, data->ReadPageRows(3, &d, 0));
  EXPECT_EQ(LYT_BLANK_CELL, data->m_PageRows[0].unitPrice);
  EXPECT_EQ("0", std::string((const char*)data->m_PageRows[0].amount));
  EXPECT_EQ("999", std::string((const char*)data->m_PageRows[1].amount));
  EXPECT_EQ(0, data->ReadPageRows(9, &d, 0));
  EXPECT_EQ(0, data->GetPageFirstLineNo(9));
}

// While the pages of one build are drawn, the readers keep what they read; the next build
// lets go, and the new print lines count from then on.
TEST_F(PrnDataTest, HeldPrintLinesLastUntilTheNextBuild) {
  const std::string first = PrintLine(2, 1, 1, 3, 2, 5, "100") + PrintLine(2, 1, 2, 23, 2, 5, "1000") +
                            PrintLine(3, 2, 3, 3, 2, 5, "50") + PrintLine(3, 2, 4, 25, 2, 5, "30");
  const std::string second = PrintLine(2, 1, 1, 3, 2, 5, "400") + PrintLine(2, 1, 2, 3, 2, 5, "600");
  suite.Write(CMituPrnData::WorkFile("temp.txt"), first);
  data->HoldPageData(true);
  struct Seen {
    double group5;
    int tax, firstOfPage3, codeOfPage3, partPages;
  };
  auto seen = [&] {
    return Seen{data->GetGroupAmount(5), data->GetUchizeiAmount(), data->GetPageFirstLineNo(3), data->ReadPageCode(3),
                data->PartPageCountOf(2)};
  };
  auto expect = [](const Seen& s, double group5, int tax, int firstOfPage3, int codeOfPage3, int partPages) {
    EXPECT_DOUBLE_EQ(group5, s.group5);
    EXPECT_EQ(tax, s.tax);
    EXPECT_EQ(firstOfPage3, s.firstOfPage3);
    EXPECT_EQ(codeOfPage3, s.codeOfPage3);
    EXPECT_EQ(partPages, s.partPages);
  };
  // The carried 1000, then 50 and the tax line's 30.
  expect(seen(), 1080, 1, 3, 4, 2);
  suite.Write(CMituPrnData::WorkFile("temp.txt"), second);
  expect(seen(), 1080, 1, 3, 4, 2);
  data->HoldPageData(false);   // a new build
  expect(seen(), 1000, 0, 0, 2, 1);
  data->HoldPageData(true);
  expect(seen(), 1000, 0, 0, 2, 1);
}

TEST_F(PrnDataTest, ConditionsDocumentTable) {
  const std::string folder = (const char*)GetDataDrv(1);
  mymkdir(folder.c_str());
  EXPECT_EQ(0, data->ReadJoukenTable("E1"));
  std::string line1, line2;
  for (int c = 0; c < 10; ++c) line1 += crt_format("%-40s", ("  条件" + std::to_string(c) + "  ").c_str());
  line2 = "支払条件";
  suite.Write(folder + "E1.WVZ", "PRASKOVELD\r\n" + line1 + "\r\n" + line2 + "\r\n");
  EXPECT_EQ(1, data->ReadJoukenTable("E1"));
  EXPECT_EQ("条件0", data->m_JoukenTable[0][0]);
  EXPECT_EQ("条件9", data->m_JoukenTable[0][9]);
  EXPECT_EQ("支払条件", data->m_JoukenTable[1][0]);
  EXPECT_EQ("", data->m_JoukenTable[1][1]);
  EXPECT_EQ("", data->m_JoukenTable[2][0]);
}

}  // namespace
