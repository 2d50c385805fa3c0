// The view's row sort, the accessory row of edit mode 21 and the drawing of the material
// lists' items on a recording device.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dlg_settings.h"
#include "dlg_sort.h"
#include "gavrin3/rowattr.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/dialogdriver.h"
#include "shotdir.h"
#include "tirnel3/master.h"
#include "tirnel3/zairec.h"
#include "varo4ids.h"
#include "viewfixture.h"

namespace {

using plat::test::PressButton;
using plat::test::SetControlText;

// Exercises the view's row sorting, its accessory row and its owner-drawn material lists in a view
// without a frame. A test makes a LooseView, puts rows straight into the document's current sheet
// or records into the view's list buffers, calls the view and reads the same rows back. Dialogs
// run inside the call under test, so their answers are registered with the driver beforehand.
// Drawing goes through OnDrawItem into a recording device, whose recorded texts, lines and fills
// are then compared.
class ViewSortList : public ViewEnv {
 protected:
  plat::test::DialogDriver driver;
};

// The selected rows 0 to 2 hold 1 × 1,000, a subtotal and 2 × 117. The subtotal adds nothing to
// the base of 1,234, yet it counts as one of the three rows named in the new row's spec.
TEST_F(ViewSortList, AccessoryRowFromTheDraggedRange) {
  LooseView v(1000, 700);
  SheetRow* rows = v.doc.m_cur->rows;
  rows[0] = VRow(3, "a", 1, 1000);
  rows[1] = VRow(18, "小計");
  rows[2] = VRow(3, "b", 2, 117);
  rows[3] = VRow(3, "after", 1, 1);
  v.view->m_topRow = 0;
  // The anchor lies below the end, as after a drag upwards; the range must still come out as rows
  // 0 to 2.
  v.view->m_selAnchor[1] = 2;
  v.view->m_selAnchor[2] = 0;
  v.view->m_selEnd[1] = 0;
  v.view->m_selEnd[2] = 0;
  // The 20 comes back as the percentage in the new row's spec and in its amount.
  SetHistSijizai(20, 0, 1, 0);
  driver.On(142, [&](CDialog& d) {
    char buf[64] = {};
    d.GetDlgItemText(134, buf, sizeof buf);
    EXPECT_STREQ(buf, "1,234");
    // The dialog counts rows from 1 and puts the smaller number first, so indices 2 and 0 show as
    // 1 and 3.
    d.GetDlgItemText(1083, buf, sizeof buf);
    EXPECT_STREQ(buf, "1");
    d.GetDlgItemText(1084, buf, sizeof buf);
    EXPECT_STREQ(buf, "3");
    PressButton(d, IDOK);
  });
  v.view->PutFuzokuhinRow();
  EXPECT_EQ(rows[3].kind, 28);
  EXPECT_STREQ(rows[3].name, "同上付属品");
  EXPECT_STREQ(rows[3].spec, "(上3項目-20%)");
  // 20 % of 1,234 is 246.8, which is rounded to 247.
  EXPECT_EQ(rows[3].amount, 247);
  // The new row is inserted below the range, so the row that stood at index 3 moves to 4 and is
  // not overwritten.
  EXPECT_STREQ(rows[4].name, "after");
  // Cancelled: nothing changes.
  std::vector<SheetRow> before(rows, rows + kSheetRows);
  v.view->PutFuzokuhinRow();
  // Comparing the bytes of the whole sheet also catches a change in a field or row the test does
  // not name.
  EXPECT_EQ(0, std::memcmp(before.data(), rows, sizeof(SheetRow) * kSheetRows));
}

// The kind 21 row keeps index 1 while the two material rows change places around it. SortRows
// returns 1 after a sort and 0 when its dialog is cancelled.
TEST_F(ViewSortList, NameSortThroughTheDialog) {
  LooseView v(1000, 700);
  SheetRow* rows = v.doc.m_cur->rows;
  rows[0] = VRow(3, "ウ", 1, 1);
  rows[1] = VRow(21, "項目");
  rows[2] = VRow(3, "ア", 1, 1);
  SetHistNarabekae(2, 1);
  driver.On(137, [&](CDialog& d) { PressButton(d, IDOK); });
  EXPECT_EQ(v.view->SortRows(), 1);
  EXPECT_STREQ(rows[0].name, "ア");
  EXPECT_STREQ(rows[1].name, "項目");
  EXPECT_STREQ(rows[2].name, "ウ");
  driver.On(137, [&](CDialog& d) { PressButton(d, IDCANCEL); });
  EXPECT_EQ(v.view->SortRows(), 0);
}

TEST_F(ViewSortList, MasterSortWithItsProgressBox) {
  // The folders of the 16 combinations exist before the group master is updated.
  for (int t = 1; t <= 4; ++t)
    for (int s = 0; s < 4; ++s) plat::MakeDirs(GetMstDrv(t, s).c_str());
  std::vector<ZaiGroupRec> g(2);
  // Group 2 stands before group 1 in the master. Sorting by master order therefore puts the "two"
  // rows first, while sorting by the code itself would put them last.
  g[0] = {2, "g2", 1};
  g[1] = {1, "g1", 2};
  ASSERT_EQ(UpdateZaiMst1(g.data(), 2, 1, 0), 1);
  LooseView v(1000, 700);
  SheetRow* rows = v.doc.m_cur->rows;
  for (int i = 0; i < 6; ++i) {
    rows[i] = VRow(1, i % 2 ? "one" : "two", 1, 1);
    rows[i].group.groupCode = i % 2 ? 1 : 2;
  }
  EXPECT_EQ(v.view->SortRowsByMaster(), 1);
  // The sort's progress box is gone by the time the call returns.
  EXPECT_EQ(g_pProgressDlg, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(rows[i].name, "two") << i;
  for (int i = 3; i < 6; ++i) EXPECT_STREQ(rows[i].name, "one") << i;
  // 中止 answered No keeps going; Yes stops and leaves the rest.
  plat::MessageBoxScript answers;
  answers.Answer(IDNO);
  // The constructor enters the box in g_pProgressDlg, where the sort finds it. The sort also
  // clears that pointer, so box is not used again after the call below.
  CProgressDlg* box = new CProgressDlg(nullptr, 127, 123, 125);
  ASSERT_EQ(g_pProgressDlg, box);
  PressButton(*box, IDCANCEL);
  EXPECT_EQ(box->m_cancel, 0);
  answers.Answer(IDYES);
  PressButton(*box, IDCANCEL);
  EXPECT_EQ(box->m_cancel, 1);
  ASSERT_EQ(answers.boxes().size(), 2u);
  EXPECT_EQ(answers.boxes()[0].text, "中止しますか？");
  EXPECT_EQ(answers.boxes()[0].caption, "警告");
  // The rows are mixed again, because rows left sorted by the first call could not show that this
  // sort was stopped.
  for (int i = 0; i < 6; ++i) {
    rows[i] = VRow(1, i % 2 ? "one" : "two", 1, 1);
    rows[i].group.groupCode = i % 2 ? 1 : 2;
  }
  v.view->SortRowsByMaster();   // the open box's flag stops every pass
  EXPECT_EQ(g_pProgressDlg, nullptr);
  EXPECT_STREQ(rows[0].name, "two");
  EXPECT_STREQ(rows[1].name, "one");
}

// Lists filled by hand: two groups, one work kind, two materials; the sheet has chosen
// the first price and labour columns at 100 %.
struct FilledLists {
  // Writes through the view's untyped buffers, cast to the record type each list holds. The counts
  // go with the records: an index at or beyond its list's count yields no texts.
  explicit FilledLists(CVaro4View* v) {
    SheetHeader& h = v->GetDocument()->m_cur->header;
    h.priceColumns = 0;
    h.laborColumn = 0;
    h.sheetRate = 100;
    auto* g = static_cast<ZaiGroupRec*>(v->m_zaiGroupBuf);
    std::strcpy(g[0].name, "電線");
    std::strcpy(g[1].name, "配管");
    auto* k = static_cast<ZaiKindRec*>(v->m_zaiKindBuf);
    std::strcpy(k[0].name, "幹線");
    // With this rate and the sheet's rate both at 100, the sale price of 1,234 is shown unchanged.
    k[0].markupRates[0] = 100;
    auto* it = static_cast<ZaiItemRec*>(v->m_zaiItemBuf);
    std::strcpy(it[0].name, "ケーブル");
    std::strcpy(it[0].spec, "2.0sq");
    std::strcpy(it[0].subText, "S01");
    it[0].salePrices[0] = 1234;
    it[0].costPrices[0] = 800;
    // 0.125 is exact in binary, so the float prints as 0.125 with no stray digits.
    it[0].laborRates1[0] = 0.125f;
    std::strcpy(it[1].name, "管");
    v->m_zaiCounts[0] = 2;
    v->m_zaiCounts[1] = 1;
    v->m_zaiCounts[2] = 2;
  }
};

// Texts of the material list that do not fit their columns are drawn smaller, never cut:
// a long material name and 規格 text, a 15-digit price, a cost and a labour rate in a
// 300-unit wide item.
TEST_F(ViewSortList, MaterialListTextsAreDrawnWhole) {
  LooseView v(1000, 700);
  FilledLists fill(v.view);
  auto* it = static_cast<ZaiItemRec*>(v.view->m_zaiItemBuf);
  std::strcpy(it[0].name, "合成樹脂製可とう電線管");
  std::strcpy(it[0].spec, "PF管 16 ﾒｰﾄﾙ巻");
  it[0].salePrices[0] = 999999890000001.0;
  it[0].costPrices[0] = 24000;
  std::string t[6];
  ASSERT_EQ(v.view->GetZaiListItemTexts(2, 0, t), 1);
  ASSERT_EQ(t[2], "999,999,890,000,001");
  HDC dc = plat::CreateRecordingDC(400, 40);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.hDC = dc;
  // At 300 units the column edges fall at 105, 186, 228 and 270, which leaves the price 42 units
  // for its 19 characters.
  dis.rcItem = {0, 0, 300, 24};
  dis.CtlID = IDC_ZAILIST1 + 2;
  dis.itemID = 0;
  v.view->OnDrawItem(IDC_ZAILIST1 + 2, &dis);
  std::vector<std::string> drawn;
  for (const plat::GdiCall& c : plat::RecordedCalls(dc, "DrawText")) {
    drawn.push_back(c.text);
    // Arguments 0 and 2 are the left and right of the text's rectangle; the text's measured width
    // must fit between them.
    EXPECT_LE(RecordedTextWidth(dc, c), c.args[2] - c.args[0]) << c.ToString();
  }
  // Comparing with the full strings shows that nothing was shortened to make it fit.
  EXPECT_EQ(drawn, (std::vector<std::string>{t[0], t[1], t[2], t[3], t[4]}));
  DeleteDC(dc);
}

TEST_F(ViewSortList, MaterialListItems) {
  LooseView v(1000, 700);
  FilledLists fill(v.view);
  std::string t[6];
  ASSERT_EQ(v.view->GetZaiListItemTexts(2, 0, t), 1);
  EXPECT_EQ(t[0], "ケーブル");
  EXPECT_EQ(t[2], "1,234");
  EXPECT_EQ(t[3], "800");
  EXPECT_EQ(t[4], "0.125");
  EXPECT_EQ(v.view->GetZaiListItemTexts(0, 2, t), 0);   // beyond the count
  EXPECT_EQ(v.view->GetZaiListItemTexts(0, 1, t), 1);
  EXPECT_EQ(t[0], "配管");

  HDC dc = plat::CreateRecordingDC(600, 100);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.hDC = dc;
  dis.rcItem = {0, 0, 500, 20};
  struct Case {
    int id, index;
    UINT state;
    size_t texts, lines;
  } cases[] = {
      {IDC_ZAILIST1, 0, 0, 1, 0},
      {IDC_ZAILIST1 + 1, 0, ODS_SELECTED, 1, 0},
      {IDC_ZAILIST1 + 2, 0, 0, 5, 4},
      {IDC_ZAILIST1 + 2, 1, ODS_SELECTED, 5, 4},
      {IDC_ZAILIST1 + 2, 5, 0, 0, 0},   // an index beyond the count draws nothing
  };
  for (const Case& c : cases) {
    // The cases share one device, so the calls of the case before are dropped before counting.
    plat::ClearRecordedCalls(dc);
    dis.CtlID = (UINT)c.id;
    dis.itemID = (UINT)c.index;
    dis.itemState = c.state;
    v.view->OnDrawItem(c.id, &dis);
    const auto fills = plat::RecordedCalls(dc, "FillRect");
    EXPECT_EQ(fills.size(), c.texts ? 1u : 0u) << c.id << " " << c.index;
    EXPECT_EQ(plat::RecordedCalls(dc, "DrawText").size(), c.texts) << c.id << " " << c.index;
    const auto lines = plat::RecordedCalls(dc, "LineTo");
    // The count is asserted because the loop below indexes four lines.
    ASSERT_EQ(lines.size(), c.lines) << c.id;
    if (c.lines == 4) {
      // Column edges at 35, 62, 76 and 90 % of the item width, top to bottom.
      const long want[4] = {175, 310, 380, 450};
      for (int i = 0; i < 4; ++i) {
        // From (x, top) to (x, bottom).
        EXPECT_EQ(lines[i].args, (std::vector<long>{want[i], 0, want[i], 20}));
      }
    }
    if (c.texts) {
      const auto texts = plat::RecordedCalls(dc, "DrawText");
      EXPECT_EQ(texts[0].textColor, c.state ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  }
  // The third list box does not exist in this view: its items are drawn from the buffers and the
  // DRAWITEMSTRUCT alone.
  EXPECT_EQ(v.view->m_pZaiList[2], nullptr);
  DeleteDC(dc);

  // The three lists' items side by side, the second item of each selected, for a look.
  HDC shot = plat::CreateRecordingDC(900, 60);
  const RECT cols[3] = {{0, 0, 150, 20}, {150, 0, 300, 20}, {300, 0, 900, 20}};
  for (int list = 0; list < 3; ++list)
    for (int i = 0; i < v.view->m_zaiCounts[list]; ++i) {
      DRAWITEMSTRUCT d{};
      d.CtlType = ODT_LISTBOX;
      d.hDC = shot;
      d.itemID = (UINT)i;
      d.itemState = i == 1 ? ODS_SELECTED : 0;
      d.rcItem = cols[list];
      // Each item moves down by its index times the 20-unit row height.
      d.rcItem.top += 20 * i;
      d.rcItem.bottom += 20 * i;
      v.view->OnDrawItem(IDC_ZAILIST1 + list, &d);
    }
  const std::string out = ShotDir();
  EXPECT_TRUE(plat::SaveDCImagePng(shot, out + "/zailists-items.png"));
  DeleteDC(shot);
}

}  // namespace
