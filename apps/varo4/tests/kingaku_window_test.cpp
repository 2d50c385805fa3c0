// Edit modes 18 and 20 of an open estimate: dialog 3422 from its keypad and presets, the
// adjusted sheet, and 21010 keeping, undoing or asking again.
#include <cstring>
#include <memory>

#include "dlg_kingakuchousei.h"
#include "estwindow.h"
#include "zaisort.h"
#include "plat/dialogdriver.h"

CVaro4App theApp;

namespace {

class KingakuWindow : public EstWindow {
 protected:
  void Open() {
    auto s = Blank();
    s->rows[0] = VRow(1, "A", 1, 1000);
    s->rows[1] = VRow(1, "B", 2, 1000);
    s->rows[2] = VRow(1, "C", 3, 1000);
    s->rows[3] = VRow(5, "経費");
    OpenWith(s.get());
  }
  double Sum() { return SumZaiKingaku(Sheet(), 0, kSheetRows, nullptr, nullptr); }
};

TEST_F(KingakuWindow, AdjustConfirmAndUndo) {
  Open();
  // The sheet as the view shows it: calculated.
  CalkAll(Sheet(), Doc()->m_atr, &Doc()->TaxBlock, Varo4Values.keihiHasuu, Doc()->m_level);
  auto before = std::make_unique<SheetBlock>();
  std::memcpy(before.get(), Sheet(), sizeof(SheetBlock));
  plat::test::DialogDriver driver;

  // Cancel keeps mode 18.
  view_->m_editMode = 18;
  Select(0, 3);
  driver.On(3422, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  view_->KingakuChousei();
  EXPECT_EQ(view_->m_editMode, 18);

  driver.On(3422, [](CDialog& d) {
    auto& k = static_cast<CKingakuChouseiDlg&>(d);
    EXPECT_DOUBLE_EQ(k.rangeTotal, 6000);
    EXPECT_EQ(k.firstText, "1");
    EXPECT_EQ(k.endText, "4");
    plat::test::PressButton(d, 1035);   // 全材料 and back
    EXPECT_EQ(k.scope, 2);
    plat::test::PressButton(d, 1035);
    EXPECT_EQ(k.scope, 1);
    for (int id : {1161, 1162, 1180}) plat::test::PressButton(d, id);   // 1 2 000
    EXPECT_EQ(k.amountText, "12000");
    EstShot(d.m_hWnd, "amount-adjustment.png");
    plat::test::PressButton(d, IDOK);
  });
  view_->KingakuChousei();
  EXPECT_EQ(view_->m_editMode, 20);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "経費は考慮されません。");
  EXPECT_DOUBLE_EQ(Row(1).unitPrice, 2000);
  EXPECT_DOUBLE_EQ(Sum(), 12000);

  // 取消 asks again later; 元に戻す brings back the sheet byte for byte.
  driver.On(21010, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  view_->ConfirmKingakuChousei(0);
  EXPECT_EQ(view_->m_editMode, 20);
  driver.On(21010, [](CDialog& d) {
    EstShot(d.m_hWnd, "amount-adjustment-confirm.png");
    plat::test::PressButton(d, 6);
  });
  view_->ConfirmKingakuChousei(0);
  EXPECT_EQ(view_->m_editMode, 0);
  EXPECT_EQ(0, std::memcmp(before.get(), Sheet(), sizeof(SheetBlock)));

  // By percentage with a preset and 千; 確定 keeps it. The settings keep 0 as the amount.
  view_->m_editMode = 18;
  Select(0, 2);
  driver.On(3422, [](CDialog& d) {
    for (int id : {1161, 1161, 1161, 1161, 1161, 1161, 1161, 1161, 1161, 1161}) plat::test::PressButton(d, id);
    plat::test::PressButton(d, 1161);   // an eleventh digit
    plat::test::SetCheck(d, 1079, 0);
    plat::test::SetCheck(d, 1080, 1);
    plat::test::SetCheck(d, 8105, 0);
    plat::test::SetCheck(d, 8110, 1);
    plat::test::PressButton(d, 8110);
    plat::test::SetCheck(d, 118, 0);
    plat::test::SetCheck(d, 114, 1);
    plat::test::PressButton(d, IDOK);
  });
  view_->KingakuChousei();
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "これ以上設定できません。");
  EXPECT_DOUBLE_EQ(Sum(), 7000);
  int mode = 0, pct = 0, preset = 0, rounding = 0;
  double amount = -1;
  GetHistKingakuChousei(&mode, &amount, &pct, &preset, &rounding);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(pct, 110);
  EXPECT_EQ(preset, 6);
  EXPECT_EQ(rounding, 2);
  driver.On(21010, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  view_->ConfirmKingakuChousei(0);
  EXPECT_EQ(view_->m_editMode, 0);
  EXPECT_DOUBLE_EQ(Sum(), 7000);
}

}  // namespace
