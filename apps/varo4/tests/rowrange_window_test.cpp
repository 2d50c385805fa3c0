// Row range operations of an open estimate: deletion re-creating the support rows, the tax
// guard of a copy (not of a move), blank and comment rows opened above a discount's sum
// row, subtotal and range totals, page marks, and the insert-count and support dialogs.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "dlg_rowrange.h"
#include "estwindow.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "seams.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"

// Runs row commands on the view of an opened estimate and reads the outcome from the live sheet. A
// test fills a sheet block, OpenWith loads it, Select marks the range, and the view's method is
// called directly; Row, Name and Count then look at the rows, and boxes at the messages. Before a
// copy or move the tests put the range's block, parent block and level into m_rangeSheet. A
// command that opens a dialog needs its driver handler registered before the call.
CVaro4App theApp;

namespace {

// Builds a kind 1 row with group and kind codes of 1. The percentage goes into the first support
// rate, which is cast to one byte, so keep it within 0 to 255.
SheetRow Mat(const char* name, double qty, double price, int supportPct = 0) {
  SheetRow r = VRow(1, name, qty, price);
  r.group.groupCode = 1;
  r.workKind.kindCode = 1;
  r.workKind.supportRates[0] = (uint8_t)supportPct;
  return r;
}

class RowRange : public EstWindow {
 protected:
  // Scans the whole sheet, so a stray row far below the edited ones is counted too.
  int Count(int kind) {
    int n = 0;
    for (int i = 0; i < kSheetRows; ++i) n += Row(i).kind == kind;
    return n;
  }
  // Returns a std::string so that EXPECT_EQ compares the text and not the addresses of char
  // arrays.
  std::string Name(int r) { return Row(r).name; }
};

TEST_F(RowRange, DeleteRemakesTheSupportRows) {
  auto s = Blank();
  s->header.optionBits = 1;
  s->rows[0] = Mat("A", 1, 1000, 10);
  s->rows[1] = Mat("B", 1, 2000, 10);
  s->rows[2] = Mat("C", 1, 3000, 10);
  SheetRow sup = VRow(10, "旧支持", 1, 0);
  sup.roundingDigits = 3;
  s->rows[3] = sup;
  OpenWith(s.get());
  view_->m_trade = 2;
  // The remade row must take this text as its name, not the 旧支持 of the old row.
  view_->m_hokyuTexts[4] = "新支持";
  Select(0, 0);
  view_->DeleteRows();
  EXPECT_EQ(Name(0), "B");
  EXPECT_EQ(Name(1), "C");
  EXPECT_EQ(Row(2).kind, 10);
  EXPECT_EQ(Name(2), "新支持");
  // The rounding is carried over from the old support row, although its name and amount are
  // replaced.
  EXPECT_EQ(Row(2).roundingDigits, 3);
  // 10 percent of 2000 plus 10 percent of 3000; with the deleted A still counted it would be 600.
  EXPECT_DOUBLE_EQ(Row(2).amount, 500);
  EXPECT_EQ(Count(10), 1);
}

TEST_F(RowRange, SupportRowsThatNoLongerFitUndoTheOperation) {
  // A full sheet: a copy of the material needs a second support row, which has no room.
  auto s = Blank();
  s->header.optionBits = 1;
  s->rows[0] = Mat("A", 1, 1000, 10);
  s->rows[1] = VRow(10, "支持", 1, 100);
  // Rows 0 to 297 are now in use, which makes 298 the first empty row and the target of the copy.
  for (int i = 2; i < 298; ++i) s->rows[i] = VRow(16, "注記");
  OpenWith(s.get());
  // The sheet as the view shows it: calculated.
  CalkAll(Sheet(), Doc()->m_atr, &Doc()->TaxBlock, Varo4Values.keihiHasuu, Doc()->m_level);
  // Taken after CalkAll, so that the memcmp at the end compares one calculated sheet with another
  // and a difference means the undo missed something.
  auto before = std::make_unique<SheetBlock>();
  std::memcpy(before.get(), Sheet(), sizeof(SheetBlock));
  view_->m_rangeSheet[0] = Doc()->m_curBlock;
  view_->m_rangeSheet[1] = Doc()->m_parentBlock;
  view_->m_rangeSheet[2] = Doc()->m_level;
  Select(0, 0);
  // CopyRowsTo counts from the top visible row: 280 + 18 = 298.
  view_->m_topRow = 280;
  view_->CopyRowsTo(18);   // row 298
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "操作できません。");
  EXPECT_EQ(Row(1).kind, 10);
  EXPECT_EQ(Row(298).kind, 0);
  EXPECT_EQ(0, std::memcmp(before.get(), Sheet(), sizeof(SheetBlock)));
}

TEST_F(RowRange, CopyRefusesATaxRowMoveDoesNot) {
  auto s = Blank();
  s->rows[0] = Mat("A", 1, 100);
  s->rows[1] = VRow(25, "消費税");
  s->rows[2] = Mat("C", 1, 300);
  OpenWith(s.get());
  Select(0, 1);
  EXPECT_EQ(view_->CheckRangeNoTax(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "範囲に消費税が含まれています。");
  Select(2, 2);
  EXPECT_EQ(view_->CheckRangeNoTax(), 1);

  Select(0, 1);
  view_->m_rangeSheet[0] = Doc()->m_curBlock;
  view_->m_rangeSheet[1] = Doc()->m_parentBlock;
  view_->m_rangeSheet[2] = Doc()->m_level;
  // Rows 0 and 1 are put in ahead of row 3. Once they are lifted out, C moves up to row 0 and the
  // pair lands in rows 1 and 2.
  view_->MoveRowsTo(3);
  EXPECT_EQ(Name(0), "C");
  EXPECT_EQ(Name(1), "A");
  EXPECT_EQ(Row(2).kind, 25);
  // Still the one message from CheckRangeNoTax above; the move added none.
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(RowRange, CommentRowsOpenAboveADiscountSumRow) {
  auto s = Blank();
  for (int i = 0; i < 4; ++i) s->rows[i] = Mat(std::to_string(i).c_str(), 1, 100);
  OpenWith(s.get());
  view_->m_nebiki.use1 = 1;
  view_->m_nebiki.use2 = 0;
  view_->m_nebiki.form = 2;
  view_->m_nebiki.amount = 50;
  // With use1 set and use2 clear, a sum row of kind 20 goes in directly above the discount row of
  // kind 15.
  view_->PutNebikiRow(2);
  ASSERT_EQ(Row(2).kind, 20);
  ASSERT_EQ(Row(3).kind, 15);

  plat::test::DialogDriver driver;
  driver.On(143, [](CDialog& d) {
    EXPECT_EQ(d.GetDlgItemInt(1000), 1u);
    plat::test::SetControlText(d, 1000, "3");
    EstShot(d.m_hWnd, "insert-count.png");
    plat::test::PressButton(d, IDOK);
  });
  // Mode 30 opens comment rows of kind 16; mode 6, used further down, opens blank rows of kind 0.
  view_->m_editMode = 30;
  // The sum row and its discount must stay together, so the rows open above row 2 and not at the
  // clicked row 3. Three rows fill 2 to 4 and the pair moves to 5 and 6.
  view_->InsertBlankRows(3);   // on the discount row
  for (int r = 2; r < 5; ++r) {
    EXPECT_EQ(Row(r).kind, 16) << r;
    EXPECT_EQ(GetSymbolAttr2(&Row(r)), 1) << r;
  }
  EXPECT_EQ(Row(5).kind, 20);
  EXPECT_EQ(Row(6).kind, 15);
  EXPECT_EQ(Count(16), 3);

  // Material blank rows: kind 0 with the calculation, expense and tax flags.
  driver.On(143, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  view_->m_editMode = 6;
  // The handler accepts the count of 1 the dialog offers, so the old row 0 ends up in row 1.
  view_->InsertBlankRows(0);
  EXPECT_EQ(Row(0).kind, 0);
  EXPECT_EQ(GetTateCalkAttr2(&Row(0)) + GetYokoCalkAttr2(&Row(0)) + GetKeihiAttr2(&Row(0)) + GetTaxAttr2(&Row(0)), 4);
  EXPECT_EQ(Name(1), "0");
  // An empty count inserts nothing.
  driver.On(143, [](CDialog& d) {
    plat::test::SetControlText(d, 1000, "");
    plat::test::PressButton(d, IDOK);
  });
  view_->InsertBlankRows(1);
  EXPECT_EQ(Name(1), "0");
}

TEST_F(RowRange, TotalsAndPageMarks) {
  auto s = Blank();
  for (int i = 0; i < 8; ++i) s->rows[i] = Mat(std::to_string(i).c_str(), 1, 100);
  OpenWith(s.get());
  // A click: released on the press row.
  Select(3, 3);
  // The subtotal is inserted at row 3 and pushes the material named "3" down to row 4.
  view_->PutShoukeiRow(3);
  EXPECT_EQ(Row(3).kind, 18);
  EXPECT_EQ(Name(4), "3");
  // A drag from row 5 to row 2: a range total under rows 2..5.
  Select(5, 5);
  view_->PutShoukeiRow(2);
  EXPECT_EQ(Row(6).kind, 49);
  // Holds how many rows the total covers: 2 to 5 is 4, with the subtotal in row 3 counted as well.
  EXPECT_FLOAT_EQ(Row(6).takeoffQty, 4);
  view_->PutChuukeiRow(0);
  EXPECT_EQ(Row(0).kind, 30);
  view_->PutRuikeiRow(0);
  EXPECT_EQ(Row(0).kind, 29);
  view_->PutGoukeiRow(0);
  EXPECT_EQ(Row(0).kind, 52);

  view_->TogglePageBreak(2);
  // The page mark is kept in reserved5, and a second toggle clears it again.
  EXPECT_EQ(Row(2).reserved5, 1);
  view_->TogglePageBreak(2);
  EXPECT_EQ(Row(2).reserved5, 0);
  view_->TogglePageBreak(40);   // an empty row
  EXPECT_EQ(Row(40).reserved5, 0);
}

TEST_F(RowRange, SupportDialogShowsAndRewritesFourNames) {
  plat::MakeDirs(GetMstDrv(1, -1).c_str());
  char names[6][HOKYU_SLOT] = {"支持金物", "吊りボルト", "アンカー", "雑材", "五行目", "六行目"};
  ASSERT_EQ(UpdateHokyuMst(names, 6, 1), 1);
  auto s = Blank();
  s->rows[0] = Mat("A", 1, 1000, 10);
  OpenWith(s.get());
  view_->m_trade = 1;
  // Set on the live sheet after opening. Bit 0 goes with check 155 and bit 1 with 156, so 0x02
  // shows as off and on; ticking 155 later gives 0x03.
  Sheet()->header.optionBits = 0x02;
  plat::test::DialogDriver driver;
  driver.On(121, [](CDialog& d) {
    char text[64] = {};
    d.GetDlgItemText(146, text, sizeof text);
    EXPECT_STREQ(text, "雑材");
    EXPECT_EQ(d.IsDlgButtonChecked(155), 0u);
    EXPECT_EQ(d.IsDlgButtonChecked(156), 1u);
    plat::test::SetCheck(d, 155, 1);
    plat::test::SetControlText(d, 143, "とても長い支持材の名");   // over 10 bytes
    plat::test::PressButton(d, 148);
    EstShot(d.m_hWnd, "support-materials.png");
    plat::test::SetControlText(d, 143, "支持材");
    plat::test::SetCheck(d, 4090, 0);
    plat::test::SetCheck(d, 4092, 1);
    plat::test::PressButton(d, 148);
  });
  // The dialog ends with the id of its own button 148, not with IDOK.
  EXPECT_EQ(RunSupportDialog(view_), 148);
  EXPECT_EQ(boxes.boxes().size(), 1u);   // the length message; the dialog stayed open
  const std::string file = suite.Read(std::string((const char*)GetMstDrv(1, -1)) + "hokyu.mst");
  // Six names were stored, but saving from the dialog writes back four lines, so 五行目 and 六行目 are
  // dropped.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4) << file;
  char back[HOKYU_MAX][HOKYU_SLOT] = {};
  GetHokyuMst(back, 1);
  EXPECT_STREQ(back[0], "支持材");
  EXPECT_STREQ(back[3], "雑材");
  EXPECT_EQ(Sheet()->header.optionBits, 0x03);
  int a, b, c, d;
  GetHistSijizai(&a, &b, &c, &d);
  // The radio choice is stored as the id less 4090, so 4092 becomes 2.
  EXPECT_EQ(d, 2);
  // The sheet held material A alone; closing the dialog also adds the support row, already under
  // the new name.
  EXPECT_EQ(Row(1).kind, 10);
  EXPECT_EQ(Name(1), "支持材");
}

}  // namespace
