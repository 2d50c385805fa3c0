// Statement table drawing on the recording device: which row lands on which line, the
// total line by form, the name cell's edges and forms, and the rules.
#include "table_fixture.h"

namespace {

class TableDraw : public TableTest {};

long LineTop(int line) { return 100 + 20 * line; }

TEST_F(TableDraw, SplitFormKeepsTheLastLineForTheTotal) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  Draw(r, dc, rows.data(), 1);
  // Heading on line 0, rows 0-22 on lines 1-23.
  ASSERT_EQ(1u, Texts("名称").size());
  EXPECT_EQ(LineTop(0), Texts("名称")[0].args[1]);
  for (int i = 0; i < 25; ++i) {
    const auto t = Texts(std::to_string(i + 1));
    if (i < 23) {
      ASSERT_EQ(1u, t.size()) << i;
      EXPECT_EQ(LineTop(i + 1), t[0].args[1]);
    } else {
      EXPECT_TRUE(t.empty()) << i;
    }
  }
  // The total on line 24: caption over 名称 and 規格, the amount in 金額.
  auto caption = Texts("合計");
  ASSERT_EQ(1u, caption.size());
  EXPECT_EQ((std::vector<long>{140, LineTop(24), 460, LineTop(25)}),
            std::vector<long>(caption[0].args.begin(), caption[0].args.begin() + 4));
  EXPECT_EQ(DT_CENTER, caption[0].args[4] & 3);
  auto amount = Texts("\\5,000 ");
  ASSERT_EQ(1u, amount.size());
  EXPECT_EQ((std::vector<long>{660, LineTop(24), 780, LineTop(25)}),
            std::vector<long>(amount[0].args.begin(), amount[0].args.begin() + 4));

  // Without the total line the rows fill lines 1-24.
  Clear();
  Draw(r, dc, rows.data(), 1, "1", 5000, 1, 1);
  ASSERT_EQ(1u, Texts("24").size());
  EXPECT_EQ(LineTop(24), Texts("24")[0].args[1]);
  EXPECT_TRUE(Texts("合計").empty());
  EXPECT_TRUE(Texts("25").empty());
}

TEST_F(TableDraw, ContinuousFormsAndTheTotalRow) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  // Form 4: rows on every line, the total drawn over the last one as well.
  Draw(r, dc, rows.data(), 4, "2");
  EXPECT_EQ(1u, Texts("24").size());
  EXPECT_EQ(1u, Texts("次頁へ").size());
  // Form 5: no total line unless a row of kind 53 asks for it; the form-5 line always.
  Clear();
  Draw(r, dc, rows.data(), 5, "1", 100, 0);
  EXPECT_EQ(1u, Texts("合計(×0)").size());
  EXPECT_TRUE(Texts("合計").empty());
  rows[4].kind = 53;
  Clear();
  Draw(r, dc, rows.data(), 5, "1", 100, 0);
  EXPECT_EQ(1u, Texts("合計").size());  // the normal one has no suffix for 0
  EXPECT_EQ(1u, Texts("合計(×0)").size());
  EXPECT_TRUE(Texts("5").empty());  // a kind-53 line shows nothing
  // Multiplier 2 on the last page, and a continued page of a single-sheet statement.
  Clear();
  Draw(r, dc, rows.data(), 2, "1", 100, 2);
  EXPECT_EQ(1u, Texts("合計(×2)").size());
  Clear();
  r.DrawTableTotal(dc, 0, "2", 0, 1, 1, 0, 0, 2);
  EXPECT_EQ(1u, Texts("次へ").size());
  EXPECT_TRUE(Texts("\\0 ").empty());  // a total of 0 draws no amount
}

// An amount of 13 digits with its separators and yen mark in a narrow 金額 column, on the
// preview and on paper: the row's amount and the total are each drawn whole on one line,
// at a size at which they fit their cell.
TEST_F(TableDraw, ThirteenDigitAmountsAreDrawnWholeOnOneLine) {
  for (bool printer : {false, true}) {
    CDC* dc = printer ? Printer() : Screen();
    CLytRender r;
    MakeTable(r);
    r.sheet.colWidth[6] = 8;   // 金額: 64 units from 660
    r.sheet.colWidth[7] = 22;
    auto rows = Rows();
    rows[1].amount = "1234567890123";
    Draw(r, dc, rows.data(), 1, "1", 1234567890123.0);
    const struct { const char* text; long line; } amounts[] = {
        {"1,234,567,890,123 ", 2}, {"\\1,234,567,890,123 ", 24}};
    for (const auto& a : amounts) {
      const auto drawn = Texts(a.text);
      ASSERT_EQ(1u, drawn.size()) << printer << " " << a.text;
      const plat::GdiCall& c = drawn[0];
      EXPECT_EQ(660, c.args[0]) << c.ToString();
      EXPECT_LE(c.args[2], 724) << c.ToString();
      EXPECT_LE(TextWidth(c), c.args[2] - c.args[0]) << printer << " " << c.ToString();
      EXPECT_GE(c.args[1], 100 + 20 * a.line) << c.ToString();   // on its own line
      EXPECT_LE(c.args[3], 100 + 20 * (a.line + 1)) << c.ToString();
    }
    // No piece of an amount is drawn anywhere else.
    for (const auto& c : Texts())
      if (c.text.find("567") != std::string::npos)
        EXPECT_NE(std::string::npos, c.text.find("1,234,567,890,123 ")) << c.ToString();
  }
}

TEST_F(TableDraw, NameCellEdges) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  rows[0].spec = "";        // runs on into the 規格 column
  rows[0].attr = 1;         // carries a symbol
  rows[0].symbolCode = "B001";
  rows[1].attr = 0;
  const struct {
    int drawSymbols, symbolSpace, nameIndent;
    long left0, right0, left1;
  } cases[] = {
      // Cell 140-340 inset to 144-340 (196 wide), indented by 800 / 60 = 13; the
      // 規格 cell ends at 342 + 117 = 459; the symbol takes 20 x 90 %.
      {1, 1, 0, 175, 459, 157},
      {0, 1, 0, 175, 459, 157},
      {1, 0, 0, 157, 459, 157},
      {1, 1, 1, 172, 459, 154},  // 800 / 80 = 10
  };
  for (const auto& c : cases) {
    Clear();
    r.SetNameIndent(c.nameIndent);
    LytRowForms none;
    r.DrawSheetTable(dc, 0, rows.data(), 1, "1", 0, 1, c.drawSymbols, c.symbolSpace, 1, 0, 0, 1, 1, &none, 0, 0, 0, 0);
    auto t0 = Texts("品0");
    auto t1 = Texts("品1");
    ASSERT_EQ(1u, t0.size());
    ASSERT_EQ(1u, t1.size());
    EXPECT_EQ(c.left0, t0[0].args[0]);
    EXPECT_EQ(c.right0, t0[0].args[2]);
    EXPECT_EQ(c.left1, t1[0].args[0]);
    EXPECT_EQ(340, t1[0].args[2]);
  }
  // Work items are indented by 1/80; kind 31 with items pulled left moves out by 1/250.
  rows[2].kind = 21;
  rows[3].kind = 31;
  r.SetNameIndent(0);
  r.SetItemsLeft(1);
  Clear();
  Draw(r, dc, rows.data(), 1);
  EXPECT_EQ(154, Texts("品2")[0].args[0]);
  EXPECT_EQ(141, Texts("品3")[0].args[0]);
}

TEST_F(TableDraw, FullWidthTextRowCrossesNoSeparators) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  rows[4].kind = 16;
  rows[4].name = "全幅の文";
  rows[23].kind = 16;  // on the last line (form 4)
  Draw(r, dc, rows.data(), 4);
  auto t = Texts("全幅の文");
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ((std::vector<long>{155, LineTop(5), 899}), std::vector<long>(t[0].args.begin(), t[0].args.begin() + 3));
  EXPECT_EQ(22u, Texts("20A").size());  // no other cell of the two text rows
  for (long x : {340L, 460L, 540L, 580L, 660L, 780L}) {
    const auto v = Verticals(x);
    EXPECT_FALSE(Covers(v, LineTop(5), LineTop(6))) << x;
    EXPECT_TRUE(Covers(v, LineTop(4), LineTop(5))) << x;
    EXPECT_TRUE(Covers(v, LineTop(24), LineTop(25))) << x;  // the last line keeps them
  }
  EXPECT_TRUE(Covers(Verticals(140), LineTop(5), LineTop(6)));  // beside 行番
  EXPECT_TRUE(Covers(Verticals(100), LineTop(5), LineTop(6)));
  EXPECT_TRUE(Covers(Verticals(900), LineTop(5), LineTop(6)));

  // The estimating program's rule: the last line's row decides as well.
  r.lastLineByRow = 1;
  Clear();
  Draw(r, dc, rows.data(), 4);
  for (long x : {340L, 660L}) {
    EXPECT_FALSE(Covers(Verticals(x), LineTop(24), LineTop(25))) << x;
    EXPECT_FALSE(Covers(Verticals(x), LineTop(5), LineTop(6))) << x;
    EXPECT_TRUE(Covers(Verticals(x), LineTop(0), LineTop(1))) << x;
  }
  rows[23].kind = 50;  // other rows on the last line keep their separators
  Clear();
  Draw(r, dc, rows.data(), 4);
  EXPECT_TRUE(Covers(Verticals(340), LineTop(24), LineTop(25)));
}

TEST_F(TableDraw, BreakdownTitleSeparators) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  rows[2].kind = 50;
  rows[3].kind = 51;
  Draw(r, dc, rows.data(), 1);
  EXPECT_FALSE(Covers(Verticals(340), LineTop(3), LineTop(4)));
  EXPECT_FALSE(Covers(Verticals(340), LineTop(4), LineTop(5)));
  // The title's name runs to the table's right edge.
  ASSERT_EQ(1u, Texts("品2").size());
  EXPECT_EQ(899, Texts("品2")[0].args[2]);
  r.SetTitleSeparators(1);
  Clear();
  Draw(r, dc, rows.data(), 1);
  EXPECT_TRUE(Covers(Verticals(340), LineTop(3), LineTop(4)));
  EXPECT_TRUE(Covers(Verticals(340), LineTop(4), LineTop(5)));
}

TEST_F(TableDraw, DiscountRowInForm8) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  rows[0].kind = 15;
  rows[0].spec = "値引規格";
  LytRowForms forms;
  forms.nebikiForm = 8;
  Draw(r, dc, rows.data(), 1, "1", 0, 1, 0, &forms);
  EXPECT_TRUE(Texts("値引規格").empty());
  auto name = Texts("品0");
  ASSERT_EQ(1u, name.size());
  // The span of 名称 and 規格 (140-460), inset: 146 + 313.
  EXPECT_EQ((std::vector<long>{146, LineTop(1), 459, LineTop(2)}),
            std::vector<long>(name[0].args.begin(), name[0].args.begin() + 4));
  EXPECT_EQ(DT_CENTER, name[0].args[4] & 3);
  // All forms 0: the plain cell, 規格 shown.
  Clear();
  Draw(r, dc, rows.data(), 1);
  EXPECT_EQ(1u, Texts("値引規格").size());
  // Hidden discount rows draw nothing but their line number.
  Clear();
  r.DrawSheetTable(dc, 0, rows.data(), 1, "1", 0, 1, 1, 1, 1, 0, 0, 1, 1, &forms, 1, 0, 0, 0);
  EXPECT_TRUE(Texts("品0").empty());
  EXPECT_EQ(1u, Texts("1").size());
}

TEST_F(TableDraw, RowFormsPlaceTheName) {
  const RECT cell{100, 0, 300, 20}, next{310, 0, 400, 20}, span{100, 0, 500, 20};
  const struct {
    int form, kind, align;
    RECT expected;
  } cases[] = {
      {0, 18, 1, {200, 0, 300, 20}},  {1, 18, 0, {120, 0, 300, 20}}, {2, 18, 1, cell},
      {3, 18, 2, {120, 0, 300, 20}},  {4, 18, 0, next},              {5, 18, 1, next},
      {6, 18, 2, next},               {7, 18, 0, cell},              {7, 25, 0, span},
      {7, 46, 0, span},               {7, 8, 0, span},               {8, 18, 1, span},
      {9, 18, 2, span},               {12, 18, 1, {200, 0, 300, 20}}, {-1, 18, 1, {200, 0, 300, 20}},
  };
  for (const auto& c : cases) {
    LytRowForms f;
    f.shoukeiForm = f.taxForm = f.maekinForm = f.keihiForm = c.form;
    RECT r = cell;
    EXPECT_EQ(c.align, CLytRender::ApplyRowForm(&r, &next, &span, c.kind, &f)) << c.form << " " << c.kind;
    EXPECT_EQ(c.expected.left, r.left) << c.form << " " << c.kind;
    EXPECT_EQ(c.expected.right, r.right) << c.form << " " << c.kind;
  }
  LytRowForms f;
  f.chuukeiForm = 8;
  EXPECT_EQ(1, CLytRender::IsSpecHidden(30, &f));
  EXPECT_EQ(0, CLytRender::IsSpecHidden(52, &f));  // never hidden
  f.nebikiForm = 8;
  EXPECT_EQ(1, CLytRender::IsSpecHidden(20, &f));
  EXPECT_EQ(0, CLytRender::IsSpecHidden(1, &f));
}

TEST_F(TableDraw, FirstSeparatorAndRuleWidths) {
  CLytRender r;
  MakeTable(r);
  auto rows = Rows();
  for (int printer = 0; printer <= 1; ++printer)
    for (int firstSep = 0; firstSep <= 1; ++firstSep) {
      SCOPED_TRACE(std::to_string(printer) + " " + std::to_string(firstSep));
      CDC* dc = printer ? Printer() : Screen();
      r.DrawTableLines(dc, 0, rows.data(), 0, 0, firstSep);
      EXPECT_EQ(firstSep ? 25u : 24u, Verticals(140).size());
      EXPECT_EQ(25u, Verticals(340).size());
      for (const auto& s : Segments()) EXPECT_EQ(printer ? 3 : 1, s.width);
      // 26 horizontal rules across the table.
      size_t across = 0;
      for (const auto& s : Segments())
        if (s.y1 == s.y2 && s.x1 == 100 && s.x2 == 900) ++across;
      EXPECT_EQ(26u, across);
    }
  // A slot of width 0 is not drawn: the rules under the heading and the separator after 規格.
  r.sheet.lineWidth[4] = 0;
  r.sheet.lineWidth[6 + 2] = 0;
  CDC* dc = Screen();
  r.DrawTableLines(dc, 0, rows.data(), 0, 0, 0);
  EXPECT_TRUE(Verticals(340).empty());
  for (const auto& s : Segments()) EXPECT_FALSE(s.y1 == s.y2 && s.y1 == LineTop(1));
}

TEST_F(TableDraw, PrinterUsesTheLayoutWidthsAt600Dpi) {
  CDC* dc = Printer();
  CLytRender r;
  MakeTable(r);
  r.sheet.lineWidth[0] = 9;
  auto rows = Rows();
  Draw(r, dc, rows.data(), 1);
  bool top = false;
  for (const auto& s : Segments())
    if (s.y1 == 100 && s.y2 == 100) {
      top = true;
      EXPECT_EQ(9, s.width);
    }
  EXPECT_TRUE(top);
}

TEST_F(TableDraw, RowsNeverReadPastTheLayoutsLines) {
  // A table of the most lines reads at most the 300 print rows it is given.
  CDC* dc = Screen(1200, 7000);
  CLytRender r;
  MakeTable(r, LYT_MAX_ROWS);
  auto rows = Rows(LYT_MAX_PRINT_ROWS);
  Draw(r, dc, rows.data(), 4, "1", 0, 1, 1);
  EXPECT_EQ(1u, Texts("300").size());
  r.sheet.rows = 400;  // more than a layout holds: drawn as 301
  Clear();
  Draw(r, dc, rows.data(), 4, "1", 0, 1, 1);
  EXPECT_EQ(1u, Texts("300").size());
}

TEST_F(TableDraw, TwoObjectsDrawingAtOnceKeepTheirOwnOptions) {
  // Page by page in turn, as a print dialog and the designer's preview may: each object's
  // pages come out as they do when it draws alone.
  auto rows = Rows();
  rows[1].kind = 50;
  rows[23].kind = 16;
  auto page = [&](CLytRender& r, HDC dc) {
    plat::ClearRecordedCalls(dc);
    Draw(r, CDC::FromHandle(dc), rows.data(), 4);
    std::vector<std::string> out;
    for (const auto& c : plat::RecordedCalls(dc)) out.push_back(c.ToString());
    return out;
  };
  CLytRender a, b;
  MakeTable(a);
  MakeTable(b);
  b.SetNameIndent(1);
  b.SetTitleSeparators(1);
  b.lastLineByRow = 1;
  HDC da = plat::CreateRecordingDC(1200, 1600), db = plat::CreateRecordingDC(1200, 1600);
  const auto aloneA = page(a, da);
  const auto aloneB = page(b, db);
  EXPECT_NE(aloneA, aloneB);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(aloneA, page(a, da));
    EXPECT_EQ(aloneB, page(b, db));
  }
  DeleteDC(da);
  DeleteDC(db);
}

}  // namespace
