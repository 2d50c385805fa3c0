// The dialogs around the drawing totals' insertion: 挿入方法 (127) with its sheet settings
// and targets, and the item-add dialogs (131 and 21006) it opens with 項目追加.
#include <cstring>
#include <memory>

#include "cabinetfixture.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "inserthouhoudlg.h"
#include "koumokuadd.h"
#include "koumokuadddlg.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "tirnel3/smallmst.h"
#include "trazel3/trazel3.h"
#include "varo3ini.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;

namespace {
// Runs the insertion dialog modally over a prepared estimate, with handlers registered in driver_
// acting as the user while DoModal waits. SetUp makes the estimate, the item masters and one
// totals row; each test registers its handlers, opens the dialog and then reads back the result,
// the stored settings or the sheets on disk. A handler has to end with a button that closes its
// dialog, or DoModal does not return. Nested dialogs work the same way, their handler being
// registered before the button that opens them is pressed.
class InsertDlgTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder("C:\\ULDRA\\start\\");
    OpenYear(8);
    AddGroup("東");
    AddCustomer(0, 3, "山田設備");
    OpenCustomer(0, 3);
    base_ = DataFolder(1) + AddEstimate("一");
    drawer_ = HikFilePathOfStem(cabinet::FieldText(S().tan.rec[3].hikStem), 1);
    // Masters exist for trades 1 and 2 only; TwoLevelItemAdd counts on a third trade having none.
    // The names tell list, trade and position apart: "工2-0" is list 2, trade 2, first item.
    for (int trade : {1, 2}) {
      ASSERT_TRUE(plat::MakeDirs((const char*)GetMstDrv(trade, -1)));
      char names[3][KOUJI_SLOT] = {};
      for (int list : {1, 2}) {
        for (int i = 0; i < 3; ++i) snprintf(names[i], KOUJI_SLOT, "%s%d-%d", list == 1 ? "中" : "工", trade, i);
        ASSERT_EQ(1, UpdateKoujiMst(list, names, 3, trade));
      }
    }
    // make_unique zeroes the whole array, so only the fields set below differ from zero. Quantity
    // 3 at sale price 1000 gives the 3000 that the tests look for in the sheets.
    recs_ = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
    recs_[0].masterKind = 1;
    std::strcpy(recs_[0].item.name, "ｹｰﾌﾞﾙ");
    recs_[0].item.salePrices[0] = 1000;
    recs_[0].quantity = 3;
  }
  std::unique_ptr<CInsertHouhouDlg> Dialog() {
    // The dialog gets a plain pointer to the rows, which the fixture keeps owning, so the dialog
    // must not outlive the fixture.
    return std::make_unique<CInsertHouhouDlg>(nullptr, recs_.get(), 1, base_, 1, drawer_, 1);
  }
  static int Count(CDialog& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id))->GetCount(); }
  static std::string Line(CDialog& d, int id, int i) {
    char buf[256] = {};
    static_cast<CListBox*>(d.GetDlgItem(id))->GetText(i, buf);
    return buf;
  }
  // Reads one sheet of the estimate back from disk. Level 1 has a single sheet and ignores block;
  // for levels 2 and 3 block is the childSlot of the parent row. A failed read fails the test but
  // still returns the zeroed block.
  std::unique_ptr<SheetBlock> Sheet(int level, int block) {
    auto s = std::make_unique<SheetBlock>();
    if (level == 1) EXPECT_EQ(1, ReadSheet1(nullptr, base_.c_str(), s.get()));
    else if (level == 2) EXPECT_EQ(1, ReadSheet2(nullptr, base_.c_str(), s.get(), block));
    else EXPECT_EQ(1, ReadSheet3(nullptr, base_.c_str(), s.get(), block));
    return s;
  }
  // The window is shown, redrawn and its messages pumped first, so that the picture has the
  // painted controls in it.
  void Shot(CDialog& d, const char* name) {
    d.ShowWindow(SW_SHOW);
    d.RedrawWindow();
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("varo3-dialogs") + "/" + name + ".png"));
  }

  std::string base_, drawer_;
  std::unique_ptr<RzfShuukeiRec[]> recs_;
  plat::test::DialogDriver driver_;
};

// The header settings both ways: a sheet's bytes check the radios, the radios give the
// bytes; 歩掛2 gives labour column 0 and a mark-up without a radio gives 4.
TEST_F(InsertDlgTest, SheetSettingsBothWays) {
  driver_.On(IDD_INSERTHOUHOU, [&](CDialog& dd) {
    auto& d = static_cast<CInsertHouhouDlg&>(dd);
    // The choices the dialog opens with, before any sheet's settings are put into it.
    for (int id : {210, 1212, 3221, 219, 223, 213}) EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
    auto s = std::make_unique<SheetBlock>();
    s->header.priceBasis = 1;
    s->header.laborColumn = 3;
    s->header.priceColumns = 0x21;
    // No radio stands for 3, so all three are left unchecked, and reading the dialog back gives 4
    // rather than the 3 put in.
    s->header.markupColumn = 3;
    d.SheetSettingsToDialog(*s);
    for (int id : {1211, 216, 3223, 220}) EXPECT_TRUE(d.IsDlgButtonChecked(id)) << id;
    for (int id : {223, 224, 225}) EXPECT_FALSE(d.IsDlgButtonChecked(id)) << "mark-up 3 has no radio";
    TotalsSheetSettings t = d.SheetSettingsFromDialog();
    EXPECT_EQ(t.priceBasis, 1);
    EXPECT_EQ(t.laborColumn, 3);
    EXPECT_EQ(t.priceColumns, 0x21);
    EXPECT_EQ(t.markupColumn, 4);
    s->header.priceColumns = 0x30;   // an unknown set: the first ones
    // Labour column 9 is out of range too and falls back to the first radio, 213.
    s->header.laborColumn = 9;
    d.SheetSettingsToDialog(*s);
    EXPECT_TRUE(d.IsDlgButtonChecked(3221));
    EXPECT_TRUE(d.IsDlgButtonChecked(213));
    d.CheckRadioButton(213, 217, 217);
    d.CheckRadioButton(223, 225, 224);
    // With 212 checked the labour column is 0, even though radio 217 was just chosen.
    SetCheck(d, 212, 1);
    t = d.SheetSettingsFromDialog();
    EXPECT_EQ(t.laborColumn, 0) << "歩掛2";
    EXPECT_EQ(t.markupColumn, 1);
    EXPECT_EQ(t.supplyRateOn, 0);
    // Nothing is selected in the item lists, so OK only brings up the message and the dialog stays
    // open for the cancel that follows.
    PressButton(d, IDOK);
    EXPECT_EQ(boxes_.boxes().back().text, "挿入する項目を選択して下さい。");
    PressButton(d, IDCANCEL);
  });
  auto dlg = Dialog();
  EXPECT_EQ(IDCANCEL, dlg->DoModal());
  EXPECT_EQ(dlg->m_inserted, 0);
}

// 項目追加 with three levels: level-1 and level-2 items added from the masters, the lists
// refreshed; then the rows go under the new level-2 item.
TEST_F(InsertDlgTest, ItemsAddedThenTotalsPutUnderThem) {
  bool shown131 = false;
  driver_.On(IDD_INSERTHOUHOU, [&](CDialog& dd) {
    auto& d = static_cast<CInsertHouhouDlg&>(dd);
    EXPECT_EQ(Count(d, 208), 0);
    driver_.On(IDD_KOUMOKUADD, [&](CDialog& k) {
      shown131 = true;
      EXPECT_TRUE(k.IsDlgButtonChecked(1082));
      EXPECT_TRUE(k.IsDlgButtonChecked(1036));
      EXPECT_EQ(Line(k, 1003, 0), "中1-0");
      EXPECT_EQ(Line(k, 1004, 0), "工1-0");
      // A level-2 item needs a level-1 item to go under, so picking one first is refused with a
      // message.
      SelectItem(k, 1004, 0);
      EXPECT_EQ(boxes_.boxes().back().text, "大項目が選択されていません。");
      // Items are added in the order picked, not in master order: 中1-1 and then 中1-0. The last one
      // added becomes the current one, so 工1-2 goes under 中1-0.
      SelectItem(k, 1003, 1);
      SelectItem(k, 1003, 0);
      ASSERT_EQ(Count(k, 1001), 2);
      EXPECT_EQ(Line(k, 1001, 1), "中1-0");
      EXPECT_EQ(static_cast<CListBox*>(k.GetDlgItem(1001))->GetCurSel(), 1);
      SelectItem(k, 1004, 2);
      ASSERT_EQ(Count(k, 1002), 1);
      EXPECT_EQ(Line(k, 1002, 0), "工1-2");
      // Another trade: both masters in their first order again, whatever the boxes say.
      SetCheck(k, 1082, 0);
      EXPECT_EQ(Line(k, 1003, 0), "工1-0") << "unchecked: kouji2.mst";
      SetCheck(k, 1106, 1);
      PressButton(k, 1106);
      EXPECT_EQ(Line(k, 1003, 0), "中2-0");
      EXPECT_EQ(Line(k, 1004, 0), "工2-0");
      Shot(k, "131-koumokuadd");
      PressButton(k, IDOK);
    });
    PressButton(d, 262);
    ASSERT_EQ(Count(d, 208), 2);
    EXPECT_EQ(Line(d, 208, 0), "中1-1");
    // Row 1 is 中1-0, the only level-1 item that was given a level-2 item.
    SelectItem(d, 208, 1);
    ASSERT_EQ(Count(d, 209), 1);
    SelectItem(d, 209, 0);
    // Radio 1211 is price basis 1, which here takes the sale price: 3 × 1000 = 3000.
    d.CheckRadioButton(1211, 1212, 1211);
    Shot(d, "127-inserthouhou");
    PressButton(d, IDOK);
  });
  auto dlg = Dialog();
  EXPECT_EQ(IDOK, dlg->DoModal());
  EXPECT_TRUE(shown131);
  EXPECT_EQ(dlg->m_inserted, 1);
  int a = 0, b = 0;
  GetKoumokuMstSelV3(&a, &b);
  // Both are 2, the 工 list: 1082 was left unchecked and 1036 checked. The trade stored below is
  // also 2, from button 1106.
  EXPECT_EQ(a, 2) << "了解 stores what the boxes show";
  EXPECT_EQ(b, 2);
  EXPECT_EQ(GetMstGroupSelV3(), 2);
  auto s1 = Sheet(1, 0);
  // Follows childSlot down from 中1-0 in row 1. The single inserted row makes the amount 3000 at
  // every level.
  EXPECT_DOUBLE_EQ(s1->rows[1].amount, 3000);
  auto s2 = Sheet(2, s1->rows[1].childSlot);
  EXPECT_DOUBLE_EQ(s2->rows[0].amount, 3000);
  auto s3 = Sheet(3, s2->rows[0].childSlot);
  EXPECT_STREQ(s3->rows[0].name, "ｹｰﾌﾞﾙ");
  EXPECT_DOUBLE_EQ(s3->rows[0].amount, 3000);
}

// Two levels: 21006 adds level-1 items only; the rows go under one of them.
TEST_F(InsertDlgTest, TwoLevelItemAdd) {
  // Written before the dialog opens, into the folder given to SetVaro3IniFolder; with two levels,
  // button 262 opens 21006 instead of 131.
  WritePrivateProfileString("SYSTEM", "KAISOU", "2", "C:\\ULDRA\\start\\pirsel1.ini");
  driver_.On(IDD_INSERTHOUHOU, [&](CDialog& d) {
    driver_.On(IDD_KOUMOKUADD2, [&](CDialog& k) {
      EXPECT_TRUE(k.IsDlgButtonChecked(1105));
      SelectItem(k, 1003, 2);
      SelectItem(k, 1003, 0);
      EXPECT_EQ(Count(k, 1001), 2);
      // Changing to a trade without masters empties the list to pick from, but the two items
      // already added stay and show up in list 208.
      PressButton(k, 1107);
      EXPECT_EQ(Count(k, 1003), 0) << "no masters for 設備";
      Shot(k, "21006-koumokuadd2");
      PressButton(k, IDOK);
    });
    PressButton(d, 262);
    ASSERT_EQ(Count(d, 208), 2);
    SelectItem(d, 208, 0);
    d.CheckRadioButton(1211, 1212, 1211);
    PressButton(d, IDOK);
  });
  auto dlg = Dialog();
  EXPECT_EQ(IDOK, dlg->DoModal());
  EXPECT_EQ(dlg->m_inserted, 1);
  auto s1 = Sheet(1, 0);
  // Row 0 is 中1-2 because it was picked first. It is the item selected in list 208, so it carries
  // the amount.
  EXPECT_STREQ(s1->rows[0].name, "中1-2");
  EXPECT_DOUBLE_EQ(s1->rows[0].amount, 3000);
  EXPECT_STREQ(s1->rows[1].name, "中1-0");
}
}  // namespace
