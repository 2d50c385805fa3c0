// The material totals built from an estimate's print copy: the rows multiplied by the
// quantities above them, the group summary and sections, split and continuous paging with
// their carry and subtotal lines, byte for byte where the file's layout is the point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mattotals.h"
#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "plat/crt.h"
#include "prndata_fixture.h"

namespace {

SheetRow Mat(const char* group, const char* work, const char* name, double qty, double price, double cost = 0) {
  SheetRow r = PMat(name, qty, price);
  r.kind = 1;
  std::strcpy(r.group.name, group);
  std::strcpy(r.workKind.name, work);
  std::strcpy(r.unit, "m");
  r.costAmount = qty * cost;
  return r;
}

std::string Pad(const std::string& t, size_t w) {
  std::string s = t.empty() ? " " : t;
  s.append(w - s.size(), ' ');
  return s;
}

std::string Cut(const std::string& line, size_t at, size_t width) {
  std::string t = at < line.size() ? line.substr(at, width) : std::string();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

class MatTotalsTest : public PrnDataTest {
 protected:
  MatTotalsState st;
  int Build(int split = 1) {
    st.split = split;
    return BuildMaterialTotals(&st, data->Doc(), Base().c_str());
  }
  // page/kind/section of every line of temp.txt.
  std::string Shape() {
    std::string out;
    for (const std::string& l : Lines())
      out += std::to_string(std::atoi(l.substr(0, 3).c_str())) + "/" + std::to_string(std::atoi(l.substr(3, 2).c_str())) +
             "/" + std::to_string(std::atoi(l.substr(5, 3).c_str())) + " ";
    return out;
  }
};

TEST_F(MatTotalsTest, RowsAreMultipliedByTheQuantitiesAbove) {
  NewEstimate();
  auto l1 = Blank();
  l1->rows[0] = PItem(21, "空調", 0, 2);
  l1->rows[1] = PMat("手配材", 1, 700);
  Write(1, 0, l1.get());
  auto a = Blank();
  a->rows[0] = PItem(31, "ダクト", 0, 3);
  Write(2, 0, a.get());
  auto c = Blank();
  c->rows[0] = Mat("空調材", "ダクト工事", "吹出口", 1, 1000, 800);
  c->rows[1] = PKind(23);
  c->rows[1].estimateQty = 1;
  Write(3, 0, c.get());
  MarkSlots({0}, {0});
  ASSERT_EQ(1, Build());
  const std::vector<std::string> work = Lines("temp1.txt");
  ASSERT_EQ(2u, work.size());
  // The level-1 manual row: その他 / 手入力, byte for byte.
  EXPECT_EQ(Pad("3", 3) + Pad("0", 3) + Pad("その他", 65) + Pad("手入力", 65) + Pad("手配材", 65) + Pad("", 65) +
                Pad("1.00", 10) + Pad("", 13) + Pad("700", 15) + Pad("0", 15),
            work[0]);
  // The level-3 row under quantities 2 and 3: six times its quantity, amount and cost.
  EXPECT_EQ("6.00", Cut(work[1], 266, 10));
  EXPECT_EQ("6000", Cut(work[1], 289, 15));
  EXPECT_EQ("4800", Cut(work[1], 304, 15));
  EXPECT_EQ("空調材", Cut(work[1], 6, 65));
}

TEST_F(MatTotalsTest, UnitCountRowMultipliesItsSheet) {
  NewEstimate();
  auto l1 = Blank();
  l1->rows[0] = Mat("配管材", "給水", "鋼管", 2, 500);
  l1->rows[1] = PKind(23);
  l1->rows[1].estimateQty = 4;
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  Build();
  const std::vector<std::string> work = Lines("temp1.txt");
  ASSERT_EQ(1u, work.size());
  EXPECT_EQ("8.00", Cut(work[0], 266, 10));
  EXPECT_EQ("4000", Cut(work[0], 289, 15));
}

TEST_F(MatTotalsTest, ExpensesOnlyGiveOneSummaryLineOnOnePage) {
  NewEstimate();
  auto l1 = Blank();
  l1->rows[0] = PKind(4, "諸経費");
  l1->rows[0].amount = 0;
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  Build(2);
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Pad("1", 3) + Pad("1", 2) + Pad("1", 3) + Pad("経費/その他", 65) + Pad("", 65) + Pad("1.00", 10) +
                Pad("", 13) + Pad("0", 15) + Pad("0", 15) + Pad("", 10) + Pad("", 65),
            lines[0]);   // a zero amount leaves the rate blank
  // One page: no carry or subtotal line.
  EXPECT_EQ(1, st.pageCount);
  for (const std::string& l : lines) EXPECT_NE(8, std::atoi(l.substr(3, 2).c_str()));
  EXPECT_EQ(1, LoadTotalsPage(&st, 1));
  EXPECT_EQ("経費/その他", st.page[0][0]);
  EXPECT_EQ(-1, LoadTotalsPage(&st, 2));
}

TEST_F(MatTotalsTest, SplitSectionEndingOnLineNineteenClosesWithASubtotal) {
  NewEstimate();
  auto l1 = Blank();
  // One group of one work kind and 18 materials: its section is exactly 19 lines.
  for (int i = 0; i < 18; ++i) l1->rows[i] = Mat("衛生材", "給水", ("材料" + std::to_string(i)).c_str(), 1, 100, 60);
  l1->rows[18] = PKind(5, "現場経費");
  l1->rows[18].amount = 5000;
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  st.yenMark = 1;
  Build(1);
  EXPECT_EQ(3, st.pageCount);
  const std::vector<std::string> lines = Lines();
  // Page 1: the summary padded to 19 lines and its subtotal; page 2: the section's 19
  // lines and its subtotal; page 3: the expenses and the closing subtotal.
  ASSERT_EQ(60u, lines.size()) << Shape();
  EXPECT_EQ(2, std::atoi(lines[20].substr(5, 3).c_str()));
  EXPECT_EQ(Pad("2", 3) + Pad("8", 2) + Pad("2", 3) + Pad("小      計", 65) + Pad("", 65) + Pad("", 10) + Pad("", 13) +
                Pad("\\1800", 15) + Pad("\\1080", 15) + Pad("", 10) + Pad("", 65),
            lines[39]);
  EXPECT_EQ(3, std::atoi(lines[40].substr(0, 3).c_str()));
  EXPECT_EQ(3, std::atoi(lines[40].substr(5, 3).c_str()));
  EXPECT_EQ("小      計", Cut(lines.back(), 8, 65));
  // The page's first row gives the header of later pages.
  LoadTotalsPage(&st, 2);
  EXPECT_EQ("衛生材", st.page[0][7]);
  EXPECT_EQ("  材料0", st.page[1][0]);
}

TEST_F(MatTotalsTest, ContinuousPagesCarryOver) {
  NewEstimate();
  auto l1 = Blank();
  for (int i = 0; i < 25; ++i) l1->rows[i] = Mat("電気材", "幹線", ("ケーブル" + std::to_string(i)).c_str(), 1, 10);
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  Build(2);
  EXPECT_EQ(2, st.pageCount);
  const std::vector<std::string> lines = Lines();
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ("次  項  へ", Cut(lines[19], 8, 65));
  EXPECT_EQ(1, std::atoi(lines[19].substr(0, 3).c_str()));
  EXPECT_EQ(2, std::atoi(lines[20].substr(0, 3).c_str()));
}

// The drawn page: 22 rules across and 6 down whatever the data, the twentieth name centred,
// a leading blank dropped, and a name without 規格 spread over both columns.
TEST_F(MatTotalsTest, PageIsRuledAndItsNamesPlaced) {
  NewEstimate();
  auto l1 = Blank();
  for (int i = 0; i < 19; ++i) l1->rows[i] = Mat("電気材", "幹線", ("ケーブル" + std::to_string(i)).c_str(), 1, 10);
  std::strcpy(l1->rows[0].spec, "CV 3C");
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  CMituPrnDlg dlg;
  dlg.m_CopyFolder = copies;
  dlg.m_PageRect[2] = 2570;
  dlg.m_PageRect[3] = 1820;
  dlg.m_MatTotals.split = 1;
  BuildMaterialTotals(&dlg.m_MatTotals, dlg.Doc(), Base().c_str());
  ASSERT_EQ(3, dlg.m_MatTotals.pageCount);
  dlg.m_CurPage = 2;
  HDC dc = plat::CreateRecordingDC(2600, 1900, 600, true);
  dlg.DrawMaterialTotalsPage(CDC::FromHandle(dc), 0, 0, 1);
  int lines = 0;
  std::string texts;
  std::vector<plat::GdiCall> names;
  for (const plat::GdiCall& c : plat::RecordedCalls(dc)) {
    if (c.name == "LineTo") ++lines;
    if (!c.text.empty()) texts += c.text + "|";
  }
  DeleteDC(dc);
  EXPECT_EQ(22 + 6, lines);
  EXPECT_EQ(0u, texts.find("電気材|")) << texts;   // page 2 is headed by its group
  EXPECT_NE(std::string::npos, texts.find("| ケーブル0|")) << texts;  // one of the two blanks dropped
  EXPECT_NE(std::string::npos, texts.find("|CV 3C|"));
  EXPECT_NE(std::string::npos, texts.find("P- 2"));
  EXPECT_NE(std::string::npos, texts.find("［材 料 集 計 表］"));
}

}  // namespace

namespace {
// A text longer than its field is cut before a double-byte character it would split: the
// field keeps whole characters and its width, so every later column stays in place.
TEST(MatTotalsFields, CutKeepsWholeCharacters) {
  std::string kanji;
  for (int i = 0; i < 32; ++i) kanji += "管";
  const std::string name = "AB" + kanji;   // 66 bytes: the last character straddles the cut
  ASSERT_EQ(66u, name.size());
  const std::string line = FormatTotalsLine(1, 1, 1, name, "規格", "1.00", "m", "100", "80", "20.0", "群");
  std::string whole = "AB";
  for (int i = 0; i < 31; ++i) whole += "管";
  EXPECT_EQ(whole + " ", line.substr(8, 65));
  EXPECT_EQ("規格", Cut(line, 73, 65));
  EXPECT_EQ("100", Cut(line, 161, 15));
  EXPECT_EQ(8u + 65 + 65 + 10 + 13 + 15 + 15 + 10 + 65 + 1, line.size());
  // A single-byte text is cut at the field as before.
  EXPECT_EQ(std::string(65, 'x'), FormatTotalsLine(1, 1, 1, std::string(70, 'x'), "", "", "", "", "", "", "").substr(8, 65));
}
}  // namespace
