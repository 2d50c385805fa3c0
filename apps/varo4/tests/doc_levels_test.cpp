// Loading and saving the levels of an estimate, totals carried up to the owning item
// rows, and undo/redo snapshots.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "docfixture.h"

namespace {

class Levels : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    WriteTree();
  }
};

TEST_F(Levels, SavingLevel3CarriesTotalsToBothParents) {
  Open(3, 0, 0);
  EXPECT_STREQ("明細1", doc->m_cur->rows[0].name);
  EXPECT_STREQ("項目1", doc->m_parent->rows[0].name);
  doc->m_cur->rows[1] = Mat("明細追加", 1, 5000);  // level-3 total 6,000
  ASSERT_EQ(1, doc->SaveSheets(nullptr, 3));

  auto l3 = Read(3, 0);
  EXPECT_STREQ("明細追加", l3->rows[1].name);
  auto l2 = Read(2, 0);
  EXPECT_DOUBLE_EQ(6000, l2->rows[0].unitPrice);
  EXPECT_DOUBLE_EQ(6000, l2->rows[0].amount);
  // Level 2 block 0: 6,000 + 項目2 (dt3 block 1 never saved: 0) + 材料A 2,000.
  auto l1 = Read(1);
  EXPECT_DOUBLE_EQ(8000, l1->rows[0].unitPrice);
  EXPECT_DOUBLE_EQ(8000, l1->rows[0].amount);
  // The sheets in memory are the ones written.
  EXPECT_DOUBLE_EQ(6000, doc->m_parent->rows[0].amount);
}

TEST_F(Levels, ItemRowQuantityMultipliesItsChildTotal) {
  auto l1 = Read(1);
  l1->rows[1].estimateQty = 2;
  Write(1, 0, l1.get());
  Open(2, 1);
  doc->m_cur->rows[0] = Mat("材料B", 1, 10000);
  ASSERT_EQ(1, doc->SaveSheets(nullptr, 2));
  auto r = Read(1);
  EXPECT_DOUBLE_EQ(10000, r->rows[1].unitPrice);
  EXPECT_DOUBLE_EQ(20000, r->rows[1].amount);
  EXPECT_DOUBLE_EQ(20000, doc->m_parent->rows[1].amount);
}

TEST(ParentRowTotals, ManHoursAreTakenInDouble) {
  // The owning row's man-hours: child total x quantity in double, 0.003 x 1.5 = 0.005
  // (0.004 in float).
  auto parent = std::make_unique<SheetBlock>();
  parent->rows[3] = Item(21, "工事", 0, 1.5);
  parent->rows[3].childSlot = 7;
  SetParentRowTotals(parent.get(), 7, 100, 50, 0.003, 0.003);
  EXPECT_FLOAT_EQ(parent->rows[3].laborRate1, 0.003f);
  EXPECT_FLOAT_EQ(parent->rows[3].manHours1, 0.005f);
  EXPECT_FLOAT_EQ(parent->rows[3].manHours2, 0.005f);
}

TEST_F(Levels, OpenHeaderSettingsAreFilledOnLoad) {
  suite.Write("C:\\varo4.ini", "[HISTORY]\r\n合計端数=18\r\n初期補給率=1\r\n初期拾数=4\r\n");
  struct Case { uint8_t stored; uint8_t loaded; };
  for (Case c : {Case{255, 18}, Case{0x35, 0x15}, Case{3, 3}}) {
    auto l1 = Read(1);
    l1->header.totalRounding = c.stored;
    l1->header.supplyRateOn = 255;
    l1->header.qtyRounding = 255;
    Write(1, 0, l1.get());
    Open(1);
    EXPECT_EQ(c.loaded, doc->m_cur->header.totalRounding) << (int)c.stored;
    EXPECT_EQ(1, doc->m_cur->header.supplyRateOn);
    EXPECT_EQ(4, doc->m_cur->header.qtyRounding);
  }
}

TEST_F(Levels, SheetTotalsAtLevel1ChangeNothing) {
  Open(1);
  auto before = std::make_unique<SheetBlock>(*doc->m_parent);
  double amount = -1, amount2 = -1, cost = -1;
  doc->GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
  EXPECT_EQ(0, std::memcmp(before.get(), doc->m_parent, sizeof(SheetBlock)));
  double pa = 7, pa2 = 7, pc = 7;
  doc->GetParentGoukei(&pa, &pa2, &pc, 0, kSheetRows);
  EXPECT_EQ(7, pa);

  Open(2, 0);
  doc->GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
  EXPECT_DOUBLE_EQ(2000, amount);  // the item rows' children were never totalled: 0
  EXPECT_DOUBLE_EQ(amount, amount2);
  EXPECT_DOUBLE_EQ(2000, doc->m_parent->rows[0].amount);
  doc->GetParentGoukei(&pa, &pa2, &pc, 0, kSheetRows);
  EXPECT_DOUBLE_EQ(2000, pa);
}

TEST_F(Levels, ALevelThatFailedToLoadIsNeverSaved) {
  // Without the level-1 file the level-2 sheet's parent cannot be read.
  std::string dt1 = stem + ".dt1";
  DeleteFile(dt1.c_str());
  plat::test::TempSuite* s = &suite;
  doc->m_level = 2;
  doc->m_curBlock = 0;
  EXPECT_EQ(0, doc->LoadSheets(nullptr));
  EXPECT_EQ(1, doc->LoadFailed());
  std::string dt2 = s->Read(stem + ".dt2");
  EXPECT_EQ(0, doc->SaveSheets(nullptr, 2));
  EXPECT_FALSE(s->Exists(dt1));
  EXPECT_EQ(dt2, s->Read(stem + ".dt2"));
  EXPECT_FALSE(boxes.boxes().empty());  // the sheet library said why
}

// Files of an estimate cut short (a copy broken off, a disk that filled up) open as what
// they hold: the bytes that are there, zeros for the rest, and no message; the sheets are
// recalculated from that and saved. Each file is cut in turn at several lengths, the others whole.
TEST_F(Levels, FilesCutShortOpenAsWhatTheyHold) {
  const int kRow = kSheetHeaderSize + kSheetRowSize;  // the end of row 0
  const struct {
    const char* ext;
    std::vector<int> cuts;
  } files[] = {
      {".dt1", {0, 1, kSheetHeaderSize, kRow - 1, kRow + 100, kSheetBlockSize - 1}},
      {".dt2", {0, 2, kRow + 200, kSheetBlockSize, kSheetBlockSize + kRow - 3}},
      {".dt3", {0, kSheetHeaderSize - 1, kSheetBlockSize - 100, kSheetBlockSize + 1}},
      {".loc1", {0, 1, 99}},
      {".loc2", {0, 1, 50}},
      {".atr", {0, 80, kSheetAtrSize - 1}},
  };
  // The level and block of each sheet of the tree, with its parent block.
  const struct {
    int level, block, parent;
    const char* ext;
  } sheets[] = {{1, 0, -1, ".dt1"}, {2, 0, -1, ".dt2"}, {2, 1, -1, ".dt2"}, {3, 0, 0, ".dt3"}, {3, 1, 0, ".dt3"}};
  std::map<std::string, std::string> tree;
  for (const auto& f : files) tree[f.ext] = suite.Read(stem + f.ext);
  for (const auto& f : files) {
    for (int cut : f.cuts) {
      SCOPED_TRACE(std::string(f.ext) + " cut at " + std::to_string(cut));
      for (const auto& [ext, bytes] : tree) suite.Write(stem + ext, bytes);
      const std::string path = stem + f.ext;
      const std::string& whole = tree[f.ext];
      ASSERT_GT(whole.size(), (size_t)cut);
      suite.Write(path, whole.substr(0, cut));
      boxes.Clear();
      for (const auto& sh : sheets) {
        SCOPED_TRACE(sh.level * 10 + sh.block);
        doc->m_level = sh.level;
        doc->m_curBlock = sh.block;
        doc->m_parentBlock = sh.parent;
        ASSERT_EQ(1, doc->LoadSheets(nullptr));
        if (f.ext == std::string(sh.ext)) {
          // The rows as the file holds them up to the cut, zero after it.
          std::string want = whole.substr((size_t)sh.block * kSheetBlockSize, kSheetBlockSize);
          const size_t at = (size_t)sh.block * kSheetBlockSize;
          const size_t kept = cut > (int)at ? std::min<size_t>(cut - at, kSheetBlockSize) : 0;
          want = want.substr(0, kept) + std::string(kSheetBlockSize - kept, '\0');
          EXPECT_EQ(0, std::memcmp(want.data() + kSheetHeaderSize, doc->m_cur->rows, sizeof doc->m_cur->rows));
        }
        double amount = -1, amount2 = 0, cost = 0;
        doc->GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
        if (sh.level == 3 && sh.block == 0 && f.ext == std::string(".dt3") && cut < kRow) {
          EXPECT_EQ(0, amount);  // 明細1 is gone, and so is what it gave 項目1
          EXPECT_EQ(0, doc->m_parent->rows[0].amount);
        }
        // Left as the editor leaves a sheet: recalculated and written with its parents.
        EXPECT_EQ(1, doc->SaveSheets(nullptr, sh.level));
      }
      unsigned char loc[kLocTableSize];
      for (const char* ext : {".loc1", ".loc2"}) {
        ASSERT_EQ(1, ext[4] == '1' ? ReadLoc1(nullptr, stem.c_str(), loc) : ReadLoc2(nullptr, stem.c_str(), loc));
        const std::string held = suite.Read(stem + ext);
        for (int i = 0; i < kLocTableSize; ++i)
          ASSERT_EQ(loc[i], i < (int)held.size() ? (unsigned char)held[i] : 0) << ext << " " << i;
      }
      EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
    }
  }
}

TEST_F(Levels, SnapshotNames) {
  EXPECT_NE(std::string::npos, doc->UndoFileName(7, ".dt1").find("undo_A0001-07.dt1"));
  EXPECT_NE(std::string::npos, doc->UndoFileName(100, ".loc2").find("undo_A0001-100.loc2"));
}

TEST_F(Levels, UndoRedoSequence) {
  Open(1);
  EXPECT_EQ(0, doc->Undo());  // nothing to undo at start
  EXPECT_EQ(0, doc->Redo());
  auto name = [&] { return std::string(Read(1)->rows[5].name); };
  // Three snapshotting operations, each leaving its state saved.
  for (const char* n : {"一", "二", "三"}) {
    doc->SaveUndo();
    doc->m_cur->rows[5] = Mat(n, 1, 1);
    doc->SaveSheets(nullptr, 1);
  }
  EXPECT_TRUE(suite.Exists(doc->UndoFileName(3, ".dt1")));
  EXPECT_TRUE(suite.Exists(doc->UndoFileName(1, ".loc2")));
  EXPECT_EQ("三", name());
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("二", name());
  EXPECT_STREQ("二", doc->m_cur->rows[5].name);  // the document holds the restored sheet
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("一", name());
  ASSERT_EQ(1, doc->Redo());
  EXPECT_EQ("二", name());
  ASSERT_EQ(1, doc->Redo());
  EXPECT_EQ("三", name());  // the state before the first undo
  EXPECT_EQ(0, doc->Redo());
  ASSERT_EQ(1, doc->Undo());
  ASSERT_EQ(1, doc->Undo());
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("", name());
  EXPECT_EQ(0, doc->Undo());

  // A new operation after undo ends what could be redone.
  ASSERT_EQ(1, doc->Redo());
  EXPECT_EQ("一", name());
  doc->SaveUndo();
  doc->m_cur->rows[5] = Mat("四", 1, 1);
  doc->SaveSheets(nullptr, 1);
  EXPECT_EQ(0, doc->Redo());
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("一", name());
}

TEST_F(Levels, AnOperationIsOneStepOnlyWhenItChangedTheSheets) {
  Open(1);
  auto name = [&] { return std::string(Read(1)->rows[5].name); };
  // An operation that ends without a change (a dialog cancelled) leaves nothing to undo.
  doc->BeginUndoStep();
  doc->EndUndoStep();
  EXPECT_EQ(0, doc->m_undoPos);
  EXPECT_FALSE(suite.Exists(doc->UndoFileName(1, ".dt1")));
  // Steps inside an operation, and the snapshot a row operation asks for, make one step.
  doc->BeginUndoStep();
  doc->BeginUndoStep();
  doc->SaveUndo();
  doc->m_cur->rows[5] = Mat("一", 1, 1);
  doc->EndUndoStep();
  doc->m_cur->rows[6] = Mat("続き", 1, 1);
  doc->EndUndoStep();
  EXPECT_EQ(1, doc->m_undoPos);
  doc->SaveSheets(nullptr, 1);
  // A change in memory alone is a step too.
  doc->BeginUndoStep();
  doc->m_cur->rows[5] = Mat("二", 1, 1);
  doc->EndUndoStep();
  doc->SaveSheets(nullptr, 1);
  EXPECT_EQ(2, doc->m_undoPos);
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("一", name());
  EXPECT_STREQ("続き", doc->m_cur->rows[6].name);
  ASSERT_EQ(1, doc->Undo());
  EXPECT_EQ("", name());
  EXPECT_EQ(0, doc->Undo());
  ASSERT_EQ(1, doc->Redo());
  ASSERT_EQ(1, doc->Redo());
  EXPECT_EQ("二", name());
  // An undo inside an operation first closes it as a step of its own.
  doc->BeginUndoStep();
  doc->m_cur->rows[5] = Mat("三", 1, 1);
  ASSERT_EQ(1, doc->Undo());
  EXPECT_STREQ("二", doc->m_cur->rows[5].name);
  doc->EndUndoStep();
  ASSERT_EQ(1, doc->Redo());
  EXPECT_STREQ("三", doc->m_cur->rows[5].name);
}

TEST_F(Levels, OnlyTheLastSnapshotsAreKept) {
  Open(1);
  const int n = CVaro4Doc::kUndoKept + 2;
  for (int i = 1; i <= n; ++i) {
    doc->SaveUndo();
    doc->m_cur->rows[5] = Mat(std::to_string(i).c_str(), 1, 1);
    doc->SaveSheets(nullptr, 1);
  }
  EXPECT_FALSE(suite.Exists(doc->UndoFileName(1, ".dt1")));
  EXPECT_FALSE(suite.Exists(doc->UndoFileName(2, ".dt1")));
  EXPECT_TRUE(suite.Exists(doc->UndoFileName(3, ".dt1")));
  int undone = 0;
  while (doc->Undo() == 1) ++undone;
  EXPECT_EQ(CVaro4Doc::kUndoKept, undone);
  EXPECT_STREQ("2", doc->m_cur->rows[5].name) << "the state before the oldest kept step";
}

TEST_F(Levels, SnapshotHoldsTypedChanges) {
  Open(1);
  doc->m_cur->rows[7] = Mat("未保存", 1, 1);  // typed, not yet saved
  doc->SaveUndo();
  doc->m_cur->rows[7] = Mat("操作後", 1, 1);
  doc->SaveSheets(nullptr, 1);
  ASSERT_EQ(1, doc->Undo());
  EXPECT_STREQ("未保存", Read(1)->rows[7].name);
}

TEST_F(Levels, NewDocumentClearsOldSnapshots) {
  std::string work = (const char*)GetWorkDrv();
  suite.Write(work + "undo_X-01.dt1", "x");
  suite.Write(work + "undo_A0001-03.loc1", "x");
  suite.Write(work + "keep.txt", "x");
  CVaro4Doc fresh;
  EXPECT_FALSE(suite.Exists(work + "undo_X-01.dt1"));
  EXPECT_FALSE(suite.Exists(work + "undo_A0001-03.loc1"));
  EXPECT_TRUE(suite.Exists(work + "keep.txt"));
  EXPECT_EQ(0, fresh.m_undoCount);
  EXPECT_EQ(0, fresh.m_undoPos);
}

TEST_F(Levels, LayoutObjectRemovesItsWorkFiles) {
  std::string work = (const char*)CLytRender::WorkFolder();
  suite.Write(work + "mitu.lyt3", "x");
  suite.Write(work + "other.txt", "x");
  {
    CMituLayout layout;
    // The program keeps free frames in its work folder (what an earlier run of the same
    // process id left there goes at the program's first layout object, once per process).
    layout.layoutFileName = "mitu.lyt";
    layout.KeepFreeFrames();
    layout.SaveFreeFrames();
    ASSERT_TRUE(suite.Exists(work + "mitu.lyt"));
    EXPECT_EQ(0, layout.GetTableRowCount());
    EXPECT_EQ(1, layout.IsKoujiKind(31));
    EXPECT_EQ(0, layout.IsKoujiKind(3));
  }
  EXPECT_FALSE(suite.Exists(work + "mitu.lyt"));
  EXPECT_FALSE(suite.Exists(work + "mitu.lyt3"));
  EXPECT_TRUE(suite.Exists(work + "other.txt"));
}

TEST_F(Levels, TaxBlockFromTheSettings) {
  SetTaxIni("消費税", 10, 1, 1);
  SetTaxModeIni(1, 0, 1, 0, 2, 1, 3);
  Varo4StartParam.mituKind = 2;
  CVaro4Doc invoice;
  EXPECT_STREQ("消費税", invoice.TaxBlock.name);
  EXPECT_EQ(10, invoice.TaxBlock.rate);
  EXPECT_EQ(1, invoice.TaxBlock.mode3);
  EXPECT_EQ(2, invoice.TaxBlock.mode5);
  EXPECT_EQ(3, invoice.TaxBlock.kindMode);
  EXPECT_EQ(1, invoice.TaxBlock.disp);
  Varo4StartParam.mituKind = 1;
  CVaro4Doc estimate;
  EXPECT_EQ(1, estimate.TaxBlock.kindMode);
}

}  // namespace
