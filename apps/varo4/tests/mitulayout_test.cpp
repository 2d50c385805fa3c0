// The estimating program's layout object: the renderer under its own name, with the
// body lines per page of a statement layout and no label-sheet outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "mitulayout.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

// Label outlines are not part of this program's object.
template <class T>
concept DrawsLabelOutlines = requires(T t, CDC* dc, const int* used) {
  // The call is only checked for whether it compiles and is not run, so the concept is true
  // exactly when a T accepts these arguments.
  t.DrawAdressSheetFrame(dc, used, 0, 0, 1, 0, 0, 1.0);
};
// Keeps the next assertion meaningful: if the signature changed, the concept would be false for
// both classes and the second line alone would still hold.
static_assert(DrawsLabelOutlines<CLytRender>);
static_assert(!DrawsLabelOutlines<CMituLayout>);

// Runs each test in its own temporary suite while the layouts are read from the source tree's
// install data.
class MituLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    SetCwd();
    // The standard layouts of the source tree, only read.
    plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install");
    // Must name the drive mapped just above, so that the Read functions find the standard layouts
    // there.
    SetSystemDrv("E:\\");
  }
  // Runs after the test body has ended, so the layout objects local to a test are gone before
  // their folders are.
  void TearDown() override { suite_.reset(); }
  std::unique_ptr<plat::test::TempSuite> suite_;
};

TEST_F(MituLayoutTest, BodyLinesPerPageOfTheStatementLayouts) {
  CMituLayout layout;
  // Before a layout is read there is no table, and the count is 0 rather than an error. Each read
  // below replaces the layout before it, so one object serves for them all.
  EXPECT_EQ(0, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadMeisaiLayout(1, 1, 1, 1, 0, 1, 1));
  EXPECT_EQ(30, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadKoumokuLayout(1, 0, 1, 1, 2, 1));
  EXPECT_EQ(18, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadKagamiLayout(1, 1, 2, 2, 1, 1));
  EXPECT_EQ(18, layout.GetTableRowCount());
  ASSERT_EQ(1, layout.ReadHyoushiLayout(1, 1, 0));
  EXPECT_EQ(0, layout.GetTableRowCount());  // no table
  // Of the table's rows the heading and the last line do not count as body, so 2 - 2 leaves 0.
  layout.sheet.rows = 2;  // heading and last line only
  EXPECT_EQ(0, layout.GetTableRowCount());
}

TEST_F(MituLayoutTest, CoverFramesComeBackAfterTheConditionsPage) {
  // Copied into a string because the path is needed again after both layout objects have been
  // destroyed.
  const std::string work = (const char*)CLytRender::WorkFolder();
  {
    CMituLayout dialog, document;  // the print dialog's object beside the document's
    // Asked for before the first read; the frame added to the cover below is then expected back
    // when the cover is read a second time.
    dialog.KeepFreeFrames();
    ASSERT_EQ(1, dialog.ReadHyoushiLayout(1, 1, 0));
    // The increment takes the slot at the old count, 0, and raises the count to 1, so the new
    // frame is counted as well as filled.
    LytContent& f = dialog.freeFrames[dialog.freeFrameCount++];
    f.key = "F_TEXT";
    f.text = "社内用";
    f.lineCount = 1;
    ASSERT_EQ(1, dialog.ReadJoukenLayout(1, 1, 1));
    // The conditions page has no free frames of its own, and the cover's must not show on it; they
    // are put aside, not lost, as the next read proves.
    EXPECT_EQ(0, dialog.freeFrameCount);
    ASSERT_EQ(1, dialog.ReadHyoushiLayout(1, 1, 0));
    ASSERT_EQ(1, dialog.freeFrameCount);
    EXPECT_EQ(dialog.freeFrames[0].text, "社内用");
    // Kept frames belong to the object they were added to, so the second one alive at the same
    // time sees none.
    EXPECT_EQ(0, document.freeFrameCount);
    EXPECT_TRUE(plat::FileExists(work + "表紙縦.lyt"));
  }
  // The inner block has ended and both objects are destroyed, and the work copy of the layout must
  // have gone with them.
  EXPECT_FALSE(plat::FileExists(work + "表紙縦.lyt"));
}

TEST_F(MituLayoutTest, TableOptionsDefaults) {
  SetIniFolder();
  CMituLayout layout;
  // No settings file was written in this test, so what is loaded here are the defaults.
  layout.LoadTableOptions();
  EXPECT_EQ(1, layout.titleSeparators);
  EXPECT_EQ(0, layout.titleFullRow);
  EXPECT_EQ(0, layout.itemsLeft);
  EXPECT_EQ(0, layout.nameIndent);
  EXPECT_EQ(0, layout.printZero);
  EXPECT_EQ(0, layout.qtyDecimals);
  const MituTableOptions& o = layout.tableOptions;
  EXPECT_EQ(1, o.drawSymbols);
  EXPECT_EQ(1, o.symbolSpace);
  EXPECT_EQ(1, o.yenMark);
  EXPECT_EQ(0, o.hideDiscount);
  EXPECT_EQ(0, o.noTotalLine);
  EXPECT_EQ(0, o.firstSepToBottom);
  EXPECT_EQ(0, o.expenseWidth);
  EXPECT_EQ(0, o.titleOutside);
  const int forms[] = {o.forms.shoukeiForm, o.forms.ruikeiForm, o.forms.chuukeiForm, o.forms.nebikiForm,
                       o.forms.taxForm,     o.forms.maekinForm, o.forms.keihiForm};
  for (int f : forms) EXPECT_EQ(0, f);
  // Only the estimating program's object lets the last line's row decide its separators.
  CLytRender plain;
  EXPECT_EQ(0, plain.lastLineByRow);
  EXPECT_EQ(1, layout.lastLineByRow);
}

TEST_F(MituLayoutTest, TableOptionsFromTheSettings) {
  SetIniFolder();
  // Each of these entries gives an option a value other than its default, so one that is not read
  // fails below. Some are stored the other way round: 印刷値引き有無=0 turns hideDiscount on.
  suite_->Write("C:\\varo4.ini",
                "[HISTORY]\r\n内訳ﾀｲﾄﾙ外区切=0\r\n内訳ﾀｲﾄﾙ2行表示=1\r\n項目左寄=1\r\n印刷項目材料位置=1\r\n"
                "印刷0=1\r\n少数桁数=2\r\n印刷ｼﾝﾎﾞﾙ有無=2\r\n印刷ｼﾝﾎﾞﾙ幅有無=2\r\n印刷円ﾏｰｸ有無=0\r\n"
                "印刷値引き有無=0\r\n下段合計無=1\r\n下段罫線=1\r\n経費幅=1\r\n内訳ﾀｲﾄﾙ外表示=1\r\n");
  // The seven forms get seven different numbers, so two that were mixed up would show.
  SetShoukeiIni("小計", 1);
  SetRuikeiIni("累計", 2);
  SetChuukeiIni("中計", 3);
  SetNebikiIni(8);
  // Of the three numbers the 5 is the form that comes back as taxForm.
  SetTaxIni("消費税", 10, 5, 1);
  SetMaekinIni(6);
  SetKeihiIni(7);
  CMituLayout layout;
  layout.LoadTableOptions();
  EXPECT_EQ(0, layout.titleSeparators);
  EXPECT_EQ(1, layout.titleFullRow);
  EXPECT_EQ(1, layout.itemsLeft);
  EXPECT_EQ(1, layout.nameIndent);
  EXPECT_EQ(1, layout.printZero);
  EXPECT_EQ(2, layout.qtyDecimals);
  const MituTableOptions& o = layout.tableOptions;
  EXPECT_EQ(0, o.drawSymbols);  // stored 2: off
  EXPECT_EQ(0, o.symbolSpace);
  EXPECT_EQ(0, o.yenMark);
  EXPECT_EQ(1, o.hideDiscount);
  EXPECT_EQ(1, o.noTotalLine);
  EXPECT_EQ(1, o.firstSepToBottom);
  EXPECT_EQ(1, o.expenseWidth);
  EXPECT_EQ(1, o.titleOutside);
  EXPECT_EQ(1, o.forms.shoukeiForm);
  EXPECT_EQ(2, o.forms.ruikeiForm);
  EXPECT_EQ(3, o.forms.chuukeiForm);
  EXPECT_EQ(8, o.forms.nebikiForm);
  EXPECT_EQ(5, o.forms.taxForm);
  EXPECT_EQ(6, o.forms.maekinForm);
  EXPECT_EQ(7, o.forms.keihiForm);
}

TEST_F(MituLayoutTest, StatementTableWithTheLoadedOptions) {
  SetIniFolder();
  suite_->Write("C:\\varo4.ini", "[HISTORY]\r\n印刷値引き有無=0\r\n印刷円ﾏｰｸ有無=0\r\n");
  CMituLayout layout;
  layout.LoadTableOptions();
  // The layout is built by hand instead of read, so positions can be worked out: one content, the
  // table, in a frame 400 wide and 80 high.
  layout.contents[0].key = "@SHEET";
  layout.contentCount = 1;
  layout.contentRects[0][0] = 0;  // top, bottom, right, left: 4 lines of 20
  layout.contentRects[0][1] = 80;
  layout.contentRects[0][2] = 400;
  layout.contentRects[0][3] = 0;
  LytSheetBlock& s = layout.sheet;
  s.rows = 4;
  s.cols = 3;
  const char* keys[] = {"名称", "規格", "金額"};
  for (int c = 0; c < 3; ++c) {
    s.key[c] = s.caption[c] = keys[c];
    // With a width of 30 and a frame of 400 the first separator is looked for at x = 120, that is
    // 400 x 30 / 100.
    s.colWidth[c] = 30;
    s.bodySize[c] = s.headSize[c] = 60;
    s.bodyAlign[c] = 0x24;
  }
  for (int& w : s.lineWidth) w = 1;
  s.totalText = "合計";
  // Three rows are filled and the fourth stays as constructed, though 4 is passed to the drawing.
  LytPrintRow rows[4];
  rows[0].kind = 15;  // a discount row, hidden by the setting
  rows[0].name = "値引";
  rows[0].amount = "-100";
  rows[1].kind = 1;
  rows[1].name = "管";
  rows[1].amount = "300";
  rows[2].kind = 16;  // on the last line in form 4
  rows[2].name = "以下余白";
  // A recording device context keeps the calls made on it, so texts and lines can be checked
  // without a printer or a picture.
  HDC hdc = plat::CreateRecordingDC(500, 200, 96, false);
  CDC* dc = CDC::FromHandle(hdc);
  layout.DrawStatementTable(dc, 0, rows, 4, "1", 1200, 1, 0, 0, 1);
  std::vector<std::string> texts;
  for (const auto& c : plat::RecordedCalls(hdc, "DrawText")) texts.push_back(c.text);
  EXPECT_EQ(0, std::count(texts.begin(), texts.end(), "値引"));
  EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "管"));
  EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "1,200 "));  // no yen mark
  EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "以下余白"));
  // The full-width row on the last line: the separator between 名称 and 規格 stops above it.
  int lastLine = 0;
  // Lines are 20 high, so the fourth and last starts at y = 60. A vertical line at x = 120
  // starting there would cut through the full-width row.
  for (const auto& c : plat::RecordedCalls(hdc, "LineTo"))
    if (c.args[0] == 120 && c.args[2] == 120 && c.args[1] == 60) ++lastLine;
  EXPECT_EQ(0, lastLine);
  DeleteDC(hdc);

  // Statement files: a ".csv" name is comma separated with quotes, any other tabbed.
  for (const char* name : {"C:\\out.CSV", "C:\\out.txt"}) {
    {
      // The file is closed at the end of this block, so its content is complete on disk before it
      // is read back.
      CStdioFile f(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
      // The name goes along with the open file because its extension decides the format; the
      // upper-case .CSV shows that case does not matter.
      layout.WriteStatementTable(&f, name, rows, 2, "1", 0);
    }
    const std::string text = suite_->Read(name);
    const bool csv = std::string(name).find("CSV") != std::string::npos;
    // Compares the heading line up to and including its line feed. The headings carry no quotes,
    // and a separator follows the last one too.
    EXPECT_EQ(csv ? "名称,規格,金額,\r\n" : "名称\t規格\t金額\t\r\n", text.substr(0, text.find('\n') + 1)) << name;
  }
}

}  // namespace
