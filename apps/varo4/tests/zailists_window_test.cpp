// The material lists of the side pane in a running view: a click on an item puts a
// priced row into the sheet (the support rows out and back, or the sheet left as it was
// when they no longer fit); the item list's column boundaries are dragged with a red guide
// line and the widths reach their file when the window closes.
#include <cstring>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/keys.h"
#include "zaiwidths.h"

#include "estwindow.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "varo4ids.h"
#include "wiremaster.h"

CVaro4App theApp;

namespace {
class ZaiListsWindow : public EstWindow {
 protected:
  void SetUp() override {
    ViewEnv::SetUp();
    ZaiKindRec k{};
    k.supportRates[0] = 10;   // the first support material: 10 % of the kind's rows
    ASSERT_NO_FATAL_FAILURE(WriteWireGroupAndKind(k));
    ZaiItemRec items[2] = {};
    items[0].itemNo = 1;
    std::strcpy(items[0].name, "CV 22sq");
    std::strcpy(items[0].unit, "m");
    items[0].salePrices[0] = 1200;
    items[0].costPrices[0] = 900;
    items[0].laborRates1[0] = 0.2f;
    items[0].laborRates1[1] = 0.3f;
    items[1].itemNo = 2;
    std::strcpy(items[1].name, "IV 2.0");
    std::strcpy(items[1].unit, "m");
    items[1].salePrices[0] = 30;
    ASSERT_EQ(1, UpdateZaiMst3(items, 1, 10, 20, 2, 1, 0));
  }
  void ChooseItem(int i) {
    view_->LoadZaiMasterLists();
    ASSERT_EQ(1, view_->m_pZaiList[0]->GetCount());
    view_->m_pZaiList[0]->SetCurSel(0);
    view_->FillZaiKindList();
    ASSERT_EQ(1, view_->m_pZaiList[1]->GetCount());
    view_->m_pZaiList[1]->SetCurSel(0);
    view_->FillZaiItemList();
    ASSERT_EQ(2, view_->m_pZaiList[2]->GetCount());
    view_->m_pZaiList[2]->SetCurSel(i);
  }
};

TEST_F(ZaiListsWindow, ItemBecomesAPricedRowAtTheAppendPlace) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "既存", 1, 100);
  l1->rows[2] = VRow(3, "後", 1, 100);
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  for (int blankRows : {0, 1}) {
    *doc->m_cur = *l1;
    view_->m_hiroiBlankRow = blankRows;
    ChooseItem(0);
    view_->PutZaiRow();
    int at = blankRows ? 1 : 3;
    const SheetRow& r = doc->m_cur->rows[at];
    EXPECT_EQ(1, r.kind) << blankRows;
    EXPECT_STREQ("CV 22sq", r.name);
    EXPECT_EQ(1.0f, r.takeoffQty);
    EXPECT_EQ(0, r.flags & kRowReserve) << "the reserve mark is cleared";
    EXPECT_STREQ("後", doc->m_cur->rows[2].name);
    EXPECT_EQ(3, view_->m_curCell.col);
    EXPECT_EQ(at - view_->m_topRow, view_->m_curCell.row);
  }
}

TEST_F(ZaiListsWindow, ANewSheetsRowTakesTheCostAndLabourColumnsOfTheButtons) {
  // A sheet as a new estimate holds it: the price and labour columns not chosen yet.
  Varo4StartParam.roumuRitu1 = 100;   // the customer's labour factor
  auto l1 = Blank();
  ASSERT_EQ(255, l1->header.laborColumn);
  ASSERT_EQ(255, l1->header.priceColumns);
  WriteLevel1(l1.get());
  plat::test::DialogDriver driver;
  OpenWindow(driver);
  ASSERT_NE(view_, nullptr);
  CVaro4Doc* doc = view_->GetDocument();
  ChooseItem(0);
  view_->PutZaiRow();
  const int r = doc->FindRowOfKind(doc->m_cur, 1);
  ASSERT_NE(-1, r);
  EXPECT_EQ(0, doc->m_cur->header.laborColumn) << "the column of 歩掛1";
  EXPECT_EQ(900, doc->m_cur->rows[r].costUnitPrice);
  EXPECT_EQ(900, doc->m_cur->rows[r].costAmount);
  EXPECT_FLOAT_EQ(0.2f, doc->m_cur->rows[r].laborRate1);
  EXPECT_FLOAT_EQ(0.2f, doc->m_cur->rows[r].manHours1);
  // The labour price button: for every work item (its default) only sheets that take labour
  // rows get one, and a new sheet does not (初期労務費 1 by default); for this sheet alone it
  // puts a labour row with those man-hours.
  for (int allItems : {1, 0}) {
    driver.On(106, [allItems](CDialog& d) {
      for (int id : {1162, 1160, 1160, 1160}) plat::test::PressButton(d, id);   // 2000
      plat::test::PressButton(d, 111);
      plat::test::SetCheck(d, 410, allItems);
      plat::test::PressButton(d, IDOK);
    });
    ::SendMessage(view_->m_hWnd, WM_COMMAND, IDC_ROUMU, 0);
    plat::PumpMessages(20);
    if (allItems) EXPECT_EQ(-1, doc->FindRowOfKind(doc->m_cur, 17));
  }
  const int l = doc->FindRowOfKind(doc->m_cur, 17);
  ASSERT_NE(-1, l);
  EXPECT_FLOAT_EQ(0.2f, doc->m_cur->rows[l].manHours1);
  EXPECT_EQ(400, doc->m_cur->rows[l].amount);
  Varo4StartParam.roumuRitu1 = 0;
}

// A sheet that has not chosen its price columns yet (255) prices a row from the columns
// the list shows: the first ones. IV 2.0 has no cost price, so its sale price 30 at the
// rate box's 100 %; CV 22sq its cost price 900.
TEST_F(ZaiListsWindow, RowOfANewSheetTakesThePriceTheListShows) {
  auto l1 = Blank();
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  view_->m_hiroiBlankRow = 0;
  const struct { int item; double price; } cases[] = {{1, 30}, {0, 900}};
  for (const auto& c : cases) {
    *doc->m_cur = *l1;
    doc->m_cur->header.priceColumns = 255;
    doc->m_cur->header.markupColumn = 255;
    ChooseItem(c.item);
    view_->PutZaiRow();
    EXPECT_EQ(c.price, doc->m_cur->rows[0].unitPrice) << c.item;
    EXPECT_NE(255, doc->m_cur->header.priceColumns);
  }
}

// A material row of the master's group and kind, as the sheet holds it.
SheetRow GroupRow(const char* name) {
  SheetRow r = VRow(3, name, 1, 100);
  r.group.groupCode = 10;
  r.workKind.kindCode = 20;
  r.workKind.supportRates[0] = 10;
  return r;
}

TEST_F(ZaiListsWindow, SupportRowsGoOutAndComeBackBelowTheNewRow) {
  auto l1 = Blank();
  l1->rows[0] = GroupRow("既存");
  l1->rows[1] = VRow(10, "支持材", 1, 10);
  l1->header.optionBits = 1;
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  view_->m_hiroiBlankRow = 0;
  view_->m_hokyuTexts[0] = "支持材";
  ChooseItem(0);
  view_->PutZaiRow();
  EXPECT_STREQ("既存", doc->m_cur->rows[0].name);
  EXPECT_STREQ("CV 22sq", doc->m_cur->rows[1].name);
  EXPECT_EQ(0, doc->m_cur->rows[1].flags & kRowReserve);
  EXPECT_EQ(10, doc->m_cur->rows[2].kind) << "the support row below the group again";
  EXPECT_STREQ("支持材", doc->m_cur->rows[2].name);
  EXPECT_EQ(0, doc->m_cur->rows[3].kind);
  EXPECT_EQ(3, view_->m_curCell.col);
  EXPECT_EQ(1 - view_->m_topRow, view_->m_curCell.row);
}

TEST_F(ZaiListsWindow, SupportRowsThatNoLongerFitLeaveTheSheetAsItWas) {
  auto l1 = Blank();
  for (int i = 0; i < 298; ++i) l1->rows[i] = GroupRow("既存");
  l1->rows[298] = VRow(10, "支持材", 1, 10);
  l1->rows[299] = VRow(47, "注記");
  l1->header.optionBits = 1;
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  view_->m_hiroiBlankRow = 0;
  ChooseItem(0);
  // The sheet as the view holds it: calculated.
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  const SheetBlock before = *doc->m_cur;
  boxes.Clear();
  view_->PutZaiRow();
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("設定できません。", boxes.boxes()[0].text);
  EXPECT_EQ("確認", boxes.boxes()[0].caption);
  EXPECT_EQ(0, std::memcmp(before.rows, doc->m_cur->rows, sizeof before.rows)) << "the rows are restored";
  EXPECT_EQ(1, doc->m_cur->header.optionBits);
}

// Press, release, double click, release: the messages of a double click on an item.
TEST_F(ZaiListsWindow, ADoubleClickOnAnItemPutsOneRow) {
  Open();
  ChooseItem(1);
  CZaiNameListBox* items = view_->m_pZaiList[2];
  RECT r{};
  items->GetItemRect(1, &r);
  const LPARAM at = MAKELPARAM(r.left + 5, r.top + 2);
  ::SendMessage(items->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, at);
  ::SendMessage(items->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, at);
  plat::PumpMessages(20);
  int rows = 0;
  for (const SheetRow& row : view_->GetDocument()->m_cur->rows) rows += std::strcmp(row.name, "IV 2.0") == 0;
  EXPECT_EQ(1, rows);
  // The next single click puts the next row.
  ::SendMessage(items->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, at);
  rows = 0;
  for (const SheetRow& row : view_->GetDocument()->m_cur->rows) rows += std::strcmp(row.name, "IV 2.0") == 0;
  EXPECT_EQ(2, rows);
}

TEST_F(ZaiListsWindow, ItemReleaseInAModeNamesTheMode) {
  Open();
  ChooseItem(0);
  view_->m_editMode = 1;
  boxes.Clear();
  CZaiNameListBox* items = view_->m_pZaiList[2];
  RECT r{};
  items->GetItemRect(0, &r);
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 2));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("削除中です。(取消を選択)", boxes.boxes().back().text);
  EXPECT_EQ(0, view_->GetDocument()->m_cur->rows[0].kind);
  view_->m_editMode = 0;
}

// 材料登録: rows dragged over, an item clicked; the rows become items of the list and the
// cell editor is back, shown and focused, so that typing goes on.
TEST_F(ZaiListsWindow, RegisteringRowsBringsTheEditorBack) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "ケーブル", 50, 180);
  l1->rows[1] = VRow(3, "スイッチ", 10, 450);
  WriteLevel1(l1.get());
  Open();
  view_->MoveWindow(0, 0, 1200, 800);
  plat::PumpMessages(20);
  ChooseItem(0);
  Cmd(32770);
  ASSERT_EQ(10, view_->m_editMode);
  EXPECT_FALSE(view_->m_pCellEdit->IsWindowVisible());
  RECT a{}, b{};
  view_->GetCellRect(&a, 3, 0, 1);
  view_->GetCellRect(&b, 3, 1, 1);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.left + 5, a.top + 3));
  ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.left + 5, b.top + 3));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(b.left + 5, b.top + 3));
  plat::PumpMessages(20);
  ASSERT_EQ(11, view_->m_editMode);
  CZaiNameListBox* items = view_->m_pZaiList[2];
  RECT r{};
  items->GetItemRect(0, &r);
  ::SendMessage(items->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 2));
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 2));
  plat::PumpMessages(20);
  EXPECT_EQ(0, view_->m_editMode);
  ASSERT_EQ(4, items->GetCount()) << "two rows registered before the clicked item";
  CString name;
  items->GetText(0, name);
  EXPECT_EQ(0, std::strncmp((const char*)name, "ケーブル", std::strlen("ケーブル")));
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible()) << "the editor is shown again";
}

TEST_F(ZaiListsWindow, BoundaryDragChangesTheWidthsAndTheFileOnClose) {
  Open();
  ChooseItem(0);
  CZaiNameListBox* items = view_->m_pZaiList[2];
  // Drawing the items tells the list where its items lie.
  items->Invalidate(TRUE);
  items->UpdateWindow();
  plat::PumpMessages(20);
  const RECT item = items->m_lastItemRect;
  ASSERT_GT(item.right - item.left, 100);
  const int before[5] = {view_->m_zaiListCols[0], view_->m_zaiListCols[1], view_->m_zaiListCols[2],
                         view_->m_zaiListCols[3], view_->m_zaiListCols[4]};
  const int edge = ZaiColumnEdge(item.left, item.right, before, 0);
  const int y = item.top + 2;
  // Off a boundary nothing is armed; on it the sizing starts.
  ::SendMessage(items->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(edge + 8, y));
  EXPECT_EQ(0, items->m_sizing);
  ::SendMessage(items->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(edge, y));
  ASSERT_EQ(1, items->m_sizing);
  EXPECT_EQ(0, items->m_edge);
  ::SendMessage(items->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, y));
  EXPECT_EQ(-1, items->GetCurSel()) << "a press on a boundary chooses no item";
  const int to = edge + 30;
  ::SendMessage(items->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
  EXPECT_EQ(to, items->m_dragX);
  ::SendMessage(items->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
  EXPECT_EQ(0, items->m_sizing);
  EXPECT_EQ(-1, items->m_dragX);
  EXPECT_GT(view_->m_zaiListCols[0], before[0]);
  EXPECT_LT(view_->m_zaiListCols[1], before[1]);
  EXPECT_EQ(before[0] + before[1], view_->m_zaiListCols[0] + view_->m_zaiListCols[1]);
  EXPECT_EQ(0, view_->GetDocument()->m_cur->rows[0].kind) << "a drag puts no row";
  char expect[21];
  std::snprintf(expect, sizeof expect, "%05d%05d%02d%02d%02d%02d%02d", 10, 20, view_->m_zaiListCols[0],
                view_->m_zaiListCols[1], view_->m_zaiListCols[2], view_->m_zaiListCols[3],
                view_->m_zaiListCols[4]);
  char ini[300] = {};
  GetVaro4IniPath(ini, sizeof ini);
  std::string file = ini;
  file = ZaiWidthTable::FileName(file.substr(0, file.find_last_of('\\') + 1), 1, 0);
  EXPECT_EQ("", suite.Read(file)) << "nothing is written before the window closes";
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  plat::PumpMessages(20);
  EXPECT_EQ(std::string(expect, 20), suite.Read(file));
}

TEST(ZaiColumnGuide, RedTwoPixelLineFromTheTop) {
  HDC dc = plat::CreateRecordingDC(200, 100);
  DrawZaiColumnGuide(dc, 57, 80);
  auto lines = plat::RecordedCalls(dc, "LineTo");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ((std::vector<long>{57, 0, 57, 78}), lines[0].args);
  EXPECT_EQ(RGB(255, 0, 0), lines[0].penColor);
  EXPECT_EQ(2, lines[0].penWidth);
  DeleteDC(dc);
}
}  // namespace
