// The palettes of an open estimate window driven by their buttons: the value reaches the
// cell and the editor moves on as the move table says; the cursor-move sheets write the
// settings of their mode; 歩掛の変更 takes the chosen master factor. Screenshots of every
// palette and dialog.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dlg_auxmove.h"
#include "dlg_auxpal.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/propsheet.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "seams.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"
#include "varo4app.h"
#include "startparam.h"
#include "varo4ids.h"
#include "estwindow.h"

CVaro4App theApp;

namespace {

// A material row whose master copy carries four labour factors.
SheetRow Material(const char* name, double qty, double price, const float factors[4]) {
  SheetRow r = VRow(1, name, qty, price);
  std::memcpy(reinterpret_cast<char*>(&r.item) + 216, factors, 16);
  return r;
}

class AuxPalWindow : public EstWindow {
 protected:
  void Open() {
    static const float kFactors[4] = {0.1f, 0.25f, 0.5f, 1.125f};
    auto s = Blank();
    s->rows[0] = Material("ケーブル", 1, 100, kFactors);
    s->rows[1] = Material("電線管", 2, 50, kFactors);
    s->rows[2] = Material("ボックス", 3, 10, kFactors);
    OpenWith(s.get());
  }
  // Puts the editor on a cell, as a click does, and lets the palettes take the cell's value.
  void Go(int col, int row) {
    view_->MoveCellEdit({col, row}, 1, 1);
    plat::PumpMessages(20);
  }
  std::string Editor() {
    char text[256] = {};
    view_->m_pCellEdit->GetWindowText(text, sizeof text);
    return text;
  }
  void Keys(CDialog* pal, std::initializer_list<int> ids) {
    for (int id : ids) plat::test::PressButton(*pal, id);
  }
};

TEST_F(AuxPalWindow, CalculatorAndCounterEnterQuantities) {
  Open();
  auto* calc = dynamic_cast<CDenCalPalette*>(view_->m_pDenCalPal);
  auto* counter = dynamic_cast<CCounterPalette*>(view_->m_pCounterPal);
  ASSERT_NE(calc, nullptr);
  ASSERT_NE(counter, nullptr);
  // "値を0に戻す" is ticked on a fresh installation: the cell value is not taken.
  EXPECT_EQ(calc->IsDlgButtonChecked(1287), 1u);
  Go(3, 1);
  EXPECT_EQ(calc->m_calc.Display(), "0");
  plat::test::SetCheck(*calc, 1287, 0);
  plat::test::SetCheck(*counter, 1287, 0);

  // Take-off quantity of row 1: the palette shows the cell's 2 and starts a new number.
  Go(3, 1);
  EXPECT_EQ(calc->m_calc.Display(), "2");
  EXPECT_EQ(calc->m_calc.limit, 7);
  Keys(calc, {12, 22, 13, 25});   // 2 ＋ 3 ＝
  EXPECT_EQ(calc->m_calc.Display(), "5");
  Keys(calc, {14, 21});           // 4 × : the ＋ is still pending
  EXPECT_EQ(calc->m_calc.Display(), "9");
  plat::test::PressButton(*calc, IDOK);
  EXPECT_FLOAT_EQ(Row(1).takeoffQty, 9);
  // 拾数 goes on to the estimate quantity of the same row by default.
  EXPECT_EQ(view_->m_curCell.col, 4);
  EXPECT_EQ(view_->m_curCell.row, 1);

  // An eighth digit on a quantity column beeps and changes nothing.
  Go(3, 2);
  Keys(calc, {11, 12, 13, 14, 15, 16, 17, 18});
  EXPECT_EQ(calc->m_calc.DisplayNumber(), "1234567");

  // Overflow and a zero divisor: the message, then 0.
  calc->m_calc.Clear();
  Keys(calc, {19, 23, 10, 25});   // 9 ÷ 0 ＝
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "桁数がオーバーしました。");
  EXPECT_EQ(calc->m_calc.Display(), "0");
  EstShot(calc->m_hWnd, "calculator-palette.png");

  // Counter: 2.5 shown as it is, up gives 3, down at 0 stays; 設定 enters the count.
  Go(4, 2);
  Row(2).takeoffQty = 2.5f;
  Go(3, 2);
  EXPECT_EQ(counter->m_count, "2.5");
  plat::test::PressButton(*counter, 239);
  EXPECT_EQ(counter->m_count, "3");
  plat::test::PressButton(*counter, 240);
  plat::test::PressButton(*counter, 238);
  EXPECT_EQ(counter->m_count, "0");
  Keys(counter, {239, 239, 239, 239});
  plat::test::PressButton(*counter, IDOK);
  EXPECT_FLOAT_EQ(Row(2).takeoffQty, 4);
  EXPECT_EQ(view_->m_curCell.col, 4);
  EstShot(counter->m_hWnd, "counter-palette.png");
}

TEST_F(AuxPalWindow, RemarksCategoriesAndLabourFactors) {
  for (int t = 1; t <= 2; ++t) plat::MakeDirs(GetMstDrv(t, -1).c_str());
  static char remarks[3][BIKOU_SLOT] = {"支給品", "別途工事", "参考"};
  const int kinds[3] = {0, 1, 2};
  ASSERT_EQ(UpdateBikouMst(remarks, kinds, 3, 1), 1);
  Open();
  auto* bikou = dynamic_cast<CBikouPalette*>(view_->m_pBikouPal);
  ASSERT_NE(bikou, nullptr);
  EXPECT_EQ(bikou->m_count, 3);

  // 別途工事 (kind 1) on row 0: out of both calculations, price and amount 0; the remark is
  // stored when the editor moves on (备考 stays on the remark column by default).
  view_->m_auxMove[1][kAuxRemark] = 2;
  Go(8, 0);
  plat::test::SelectItem(*bikou, 104, 1);
  EXPECT_STREQ(Row(0).remark, "別途工事");
  EXPECT_EQ(Row(0).unitPrice, 0);
  EXPECT_EQ(Row(0).amount, 0);
  EXPECT_EQ(GetTateCalkAttr2(&Row(0)), 0);
  EXPECT_EQ(view_->m_curCell.row, 1);
  EstShot(bikou->m_hWnd, "remark-palette.png");

  // Category keypad.
  auto* kubun = dynamic_cast<CKeihiKubunPalette*>(view_->m_pKeihiKubunPal);
  ASSERT_NE(kubun, nullptr);
  Go(9, 0);
  plat::test::PressButton(*kubun, 155);
  char text[128] = {};
  view_->GetDocument()->GetCellText(view_->m_topRow, 9, 0, text);
  EXPECT_STREQ(text, "C");
  EstShot(kubun->m_hWnd, "category-palette.png");

  // Labour factors of the row's master copy as the chooser's captions.
  auto* bukake = dynamic_cast<CBukakePalette*>(view_->m_pBukakePal);
  ASSERT_NE(bukake, nullptr);
  view_->m_screenLayout = 2;
  Go(13, 1);
  char cap[32] = {};
  bukake->GetDlgItemText(8108, cap, sizeof cap);
  EXPECT_STREQ(cap, "1.125");
  bukake->GetDlgItemText(8106, cap, sizeof cap);
  EXPECT_STREQ(cap, "0.250");
  plat::test::SetCheck(*bukake, 8107, 1);
  plat::test::PressButton(*bukake, IDOK);
  EXPECT_FLOAT_EQ(Row(1).laborRate1, 0.5f);
  EstShot(bukake->m_hWnd, "labour-factor-palette.png");
}

TEST_F(AuxPalWindow, CursorMoveSheetsWriteTheirMode) {
  Open();
  plat::test::DialogDriver driver;
  driver.On(3427, [](CDialog& d) {
    CPropertySheet* sheet = static_cast<CPropertyPage&>(d).GetSheet();
    EstShot(::GetParent(d.m_hWnd) ? ::GetParent(d.m_hWnd) : d.m_hWnd, "cursor-move-sheet-calculator.png");
    ASSERT_TRUE(plat::test::SelectSheetPage(*sheet, 2));   // 単位補助入力
    CWnd* page = sheet->GetActivePage();
    plat::test::SelectItem(*page, 1022, 6);                 // 金額
    plat::test::SetCheck(*page, 1000, 0);
    plat::test::SetCheck(*page, 1002, 1);                   // １行下
    EstShot(::GetParent(page->m_hWnd) ? ::GetParent(page->m_hWnd) : page->m_hWnd, "cursor-move-sheet.png");
    plat::test::PressSheetOK(*sheet);
  });
  EXPECT_EQ(RunCursorMoveSheet(view_), IDOK);
  EXPECT_EQ(view_->m_auxMove[0][kAuxUnit], 6);
  EXPECT_EQ(view_->m_auxMove[1][kAuxUnit], 2);
  const std::string ini = suite.Read("C:\\varo4.ini");
  for (int i = 0; i < kAuxMoveCount; ++i)
    EXPECT_NE(ini.find(std::string(AuxMoveKey(i)) + "="), std::string::npos) << AuxMoveKey(i);
  EXPECT_EQ(GetAuxMove("単位", 5, 0, 4), 6);
  EXPECT_EQ(GetAuxMove("工数2", 0, 0, 4), 11);

  // Cancel changes neither the entries nor the file.
  driver.On(3427, [](CDialog& d) {
    plat::test::SelectItem(d, 1044, 0);
    static_cast<CPropertyPage&>(d).GetSheet()->PressCancel();
  });
  EXPECT_EQ(RunCursorMoveSheet(view_), IDCANCEL);
  EXPECT_EQ(view_->m_auxMove[0][kAuxCalcTakeoff], 3);
  EXPECT_EQ(suite.Read("C:\\varo4.ini"), ini);

  // Single-sheet mode: the four pages of its own, six keys into the sections with 5.
  Varo4StartParam.tanpyou = 1;
  driver.On(146, [](CDialog& d) {
    CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(1046));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 7);
    EstShot(::GetParent(d.m_hWnd) ? ::GetParent(d.m_hWnd) : d.m_hWnd, "cursor-move-sheet-single.png");
    plat::test::SelectItem(d, 1046, 5);   // 単価 -> 金額 (code 6)
    plat::test::PressSheetOK(*static_cast<CPropertyPage&>(d).GetSheet());
  });
  EXPECT_EQ(RunCursorMoveSheet(view_), IDOK);
  EXPECT_EQ(GetAuxMove("単価", 0, 0, 5), 6);
  EXPECT_EQ(GetAuxMove("拾数", -5, 0, 5), -5);
  EXPECT_EQ(suite.Read("C:\\varo4.ini").substr(0, ini.size()), ini);
  Varo4StartParam.tanpyou = 0;
}

TEST_F(AuxPalWindow, LabourFactorChangeTakesTheMasterFactor) {
  Open();
  plat::test::DialogDriver driver;
  driver.On(164, [](CDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(8105), 1u);
    plat::test::SetCheck(d, 8105, 0);
    plat::test::SetCheck(d, 8108, 1);
    EstShot(d.m_hWnd, "labour-factor-change.png");
    plat::test::PressButton(d, IDOK);
  });
  Row(0).kind = 3;   // typed in: keeps its factor
  Row(0).laborRate1 = 7;
  EXPECT_EQ(RunLabourColumnDialog(view_), IDOK);
  EXPECT_EQ(view_->GetDocument()->m_cur->header.laborColumn, 3);
  EXPECT_FLOAT_EQ(Row(0).laborRate1, 7);
  EXPECT_FLOAT_EQ(Row(1).laborRate1, 1.125f);
  EXPECT_FLOAT_EQ(Row(2).laborRate1, 1.125f);
  EXPECT_NEAR(Row(2).manHours1, 3.375, 0.001);
}

TEST_F(AuxPalWindow, TwoViewsKeepTheirOwnPalettes) {
  LooseView a(1000, 700), b(1000, 700);
  CreateAuxPalettes(a.view);
  CreateAuxPalettes(b.view);
  auto* ca = dynamic_cast<CDenCalPalette*>(a.view->m_pDenCalPal);
  auto* cb = dynamic_cast<CDenCalPalette*>(b.view->m_pDenCalPal);
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  ASSERT_NE(ca, cb);
  plat::test::SetCheck(*ca, 1287, 0);
  plat::test::SetCheck(*cb, 1287, 0);
  SetDenCalInput(ca, 12.5, 7);
  SetDenCalInput(cb, 300, 10);
  ::SendMessage(ca->m_hWnd, WM_VARO4_PALETTE, 0, 0);
  ::SendMessage(cb->m_hWnd, WM_VARO4_PALETTE, 0, 0);
  EXPECT_EQ(ca->m_calc.Display(), "12.5");
  EXPECT_EQ(cb->m_calc.Display(), "300");
  Keys(ca, {12, 22});
  EXPECT_EQ(cb->m_calc.pending, 0);
  // A move after an input moves only the palette's own view.
  a.view->m_curCell = {5, 3};
  b.view->m_curCell = {5, 3};
  a.view->m_auxMove[1][kAuxCategory] = 2;
  auto* ka = dynamic_cast<CKeihiKubunPalette*>(a.view->m_pKeihiKubunPal);
  ASSERT_NE(ka, nullptr);
  plat::test::PressButton(*ka, 153);
  EXPECT_EQ(a.view->m_curCell.row, 4);
  EXPECT_EQ(a.view->m_curCell.col, AuxMoveToColumn(8));
  EXPECT_EQ(b.view->m_curCell.row, 3);
  for (CVaro4View* v : {a.view, b.view})
    for (CDialog* p : {v->m_pDenCalPal, v->m_pCounterPal, v->m_pBikouPal, v->m_pKeihiKubunPal, v->m_pBukakePal})
      if (p) p->DestroyWindow();
  EXPECT_EQ(a.view->m_pDenCalPal, nullptr);
  EXPECT_EQ(b.view->m_pBukakePal, nullptr);
}

}  // namespace
