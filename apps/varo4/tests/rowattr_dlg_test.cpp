// The row attribute dialogs driven headless: what they hand back.
#include <filesystem>

#include "dlg_koumokusel.h"
#include "dlg_rowattr.h"
#include "docfixture.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "shotdir.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {
// Each test registers a handler with the driver under a dialog's resource id. DoModal then runs
// that handler against the live window, where it sets controls and presses the button that closes
// the dialog. Member values are checked after DoModal returns, since that is when the dialog has
// handed its results back. SetUp registers the resources and creates the picture folder first, so
// that Shot has somewhere to write. Message boxes collect in the fixture's boxes and are checked
// by text or count.
class RowAttrDlgTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    RegisterVaro4AidsResources();
    std::filesystem::create_directories(ShotDir());
  }
  void Shot(CDialog& d, const char* name) {
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/" + name + ".png"));
  }
  plat::test::DialogDriver driver;
};

TEST_F(RowAttrDlgTest, ZaiAttrApplyGroupsAndRanges) {
  CZaiAttrDlg dlg;
  dlg.m_kind = 47;
  dlg.m_priceAvail = 1;
  dlg.m_v.costRate = 80;
  dlg.m_v.saleRate = 120;
  dlg.m_caption = "  3行 ｺﾒﾝﾄ";
  std::string convertText;
  bool saleEnabled = true;
  driver.On(IDD_ZAIATTR, [&](CDialog& d) {
    char t[64] = {};
    d.GetDlgItemText(1094, t, sizeof t);
    convertText = t;
    saleEnabled = d.GetDlgItem(1098)->IsWindowEnabled();
    SetControlText(d, 180, "201");
    PressButton(d, IDOK);  // a percentage out of range keeps it open
    SetControlText(d, 180, "5");
    SetCheck(d, 1307, 1);
    // With these three cleared and one group check left as it was, groups comes back as 0, 0, 1,
    // 0.
    for (int id : {1095, 1096, 1102}) SetCheck(d, id, 0);
    SetControlText(d, 1099, "90");
    Shot(d, "dlg114");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("材料にする。", convertText);
  EXPECT_FALSE(saleEnabled);
  ASSERT_GE(boxes.boxes().size(), 1u);
  EXPECT_EQ("同上設定率が正しくありません。", boxes.boxes()[0].text);
  EXPECT_EQ(1, dlg.m_v.applyAll);
  EXPECT_EQ(0, dlg.m_v.groups[0]);
  EXPECT_EQ(0, dlg.m_v.groups[1]);
  EXPECT_EQ(1, dlg.m_v.groups[2]);
  EXPECT_EQ(0, dlg.m_v.groups[3]);
  EXPECT_EQ(5, dlg.m_v.percents[1]);
  EXPECT_EQ(90, dlg.m_v.costRate);
  // The sale field was disabled, so the 120 passed in must come back untouched, while the cost
  // rate took the typed 90.
  EXPECT_EQ(120, dlg.m_v.saleRate);
}

TEST_F(RowAttrDlgTest, CancelledSymbolChoiceGivesNoName) {
  char name[260] = "old";
  int number = 5;
  // Button 2 is IDCANCEL. Name and number start as "old" and 5 so that clearing them can be told
  // from leaving them alone.
  driver.On(10002, [](CDialog& d) { plat::test::PressButton(d, 2); });
  EXPECT_EQ(0, SelectSymbol(name, &number, 0));
  EXPECT_STREQ("", name);
  EXPECT_EQ(0, number);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RowAttrDlgTest, KeihiTargetsWithDuplicateAndAll) {
  auto s = Blank();
  s->rows[0] = Item(21, "幹線", 4);
  s->rows[1] = Item(21, "照明", 7);
  s->rows[2] = Kind(8, "経費");
  // The row keeps its targets 284 bytes in, one byte each, holding an item's number such as 7 for
  // 照明; 255 marks an unused entry.
  unsigned char* t = reinterpret_cast<unsigned char*>(&s->rows[2]) + 284;
  std::memset(t, 255, 100);
  t[0] = 7;
  t[1] = 9;  // an item that was deleted
  CKeihiTargetDlg dlg(nullptr, s.get(), &s->rows[2]);
  dlg.m_subtype = 8;
  int listed = -1;
  driver.On(IDD_KEIHITARGET, [&](CDialog& d) {
    listed = static_cast<CListBox*>(d.GetDlgItem(1005))->GetCount();
    SelectItem(d, 1007, 1);  // 照明 again
    SelectItem(d, 1007, 0);
    Shot(d, "dlg21003");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  // Two targets are stored, but 9 matches no item of the sheet, so the list shows one.
  EXPECT_EQ(1, listed);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("既に登録済みです。", boxes.boxes()[0].text);
  EXPECT_EQ(8, dlg.m_subtype);
  // Targets keep the order they were added: 7 was stored, 4 was picked in the dialog. The 9 is
  // gone from the result too.
  EXPECT_EQ((std::vector<int>{7, 4}), dlg.m_targets);

  CKeihiTargetDlg all(nullptr, s.get(), &s->rows[2]);
  driver.On(IDD_KEIHITARGET, [&](CDialog& d) {
    SetCheck(d, 155, 1);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, all.DoModal());
  EXPECT_EQ(5, all.m_subtype);
}

TEST_F(RowAttrDlgTest, KeihiAndTax) {
  CKeihiAttrDlg k;
  k.m_rounding = 3;
  k.m_tax = 1;
  driver.On(IDD_KEIHIATTR, [&](CDialog& d) {
    // Rounding is the radio id less 8105: 3 shows as 8108, and choosing 8106 returns 1.
    EXPECT_TRUE(d.IsDlgButtonChecked(8108));
    d.CheckRadioButton(8105, 8109, 8106);
    SetCheck(d, 1035, 0);
    Shot(d, "dlg161");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, k.DoModal());
  EXPECT_EQ(1, k.m_rounding);
  EXPECT_EQ(0, k.m_tax);
  CTaxAttrDlg tax;
  driver.On(IDD_TAXATTR, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(8106));
    d.CheckRadioButton(8105, 8106, 8105);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, tax.DoModal());
  EXPECT_EQ(1, tax.m_tax);
}
}  // namespace
