// The layout the canvas edits: percent and screen coordinates, the ten-slot undo ring
// and the layout files read and written through rovena3.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "edittarget.h"
#include "layoutmodel.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "tirnel3/testing/installation.h"

namespace {

// Checks LayoutModel in three parts: conversion between percent of the paper and screen
// coordinates, the undo ring, and saving and loading layout files. Records hold percent values,
// and screenRect holds the matching rectangles, which depend on the frame given to SetPaperFrame,
// so the frame is set before a conversion. An edit calls TakeSnapshot before it changes the
// records, and Undo then brings back the records with their rectangles but not the table block.
// Load tells three outcomes apart: 1 for a layout read, 0 for none stored and -1 for a damaged
// file, which leaves the model as it was.
LytContent Text(const char* key, double x, double y, double w, double h, const char* text) {
  LytContent c;
  c.key = key;
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.text = text;
  c.fontName = "ＭＳ 明朝";
  c.lineAttr = 0x103;  // pen width 3, filled
  c.lineCount = 5;     // kept as it is
  return c;
}

TEST(LayoutCoordinates, PercentToScreenAtTwoWindowSizes) {
  auto m = std::make_unique<LayoutModel>();
  m->count = 2;
  m->contents[0] = Text("LINE1", 0, 10, 100, 0, "");
  m->contents[1] = Text("STATIC", 25, 50, 12.5, 20, "a");
  struct Size {
    double l, t, r, b;
  } sizes[] = {{30, 40, 430, 840}, {10, 5, 1010, 1505}};
  for (const Size& s : sizes) {
    m->SetPaperFrame(s.l, s.t, s.r, s.b);
    // The percent values stay the same for both frames and only the rectangles are worked out
    // anew. In the first frame, 400 wide and 800 high, record 1 gets left 30 + 100 = 130, right
    // 130 + 50 = 180, top 40 + 400 = 440 and bottom 440 + 160 = 600.
    m->UpdateAllScreenRects();
    const double w = s.r - s.l, h = s.b - s.t;
    // x 0 and width 100 span the paper exactly.
    EXPECT_EQ(m->screenRect[0][SCR_LEFT], s.l);
    EXPECT_EQ(m->screenRect[0][SCR_RIGHT], s.r);
    EXPECT_EQ(m->screenRect[0][SCR_TOP], s.t + h / 10);
    // A height of 0 has to give exactly equal edges, so that a horizontal line stays level.
    EXPECT_EQ(m->screenRect[0][SCR_BOTTOM], m->screenRect[0][SCR_TOP]);
    EXPECT_DOUBLE_EQ(m->screenRect[1][SCR_LEFT], s.l + w / 4);
    EXPECT_DOUBLE_EQ(m->screenRect[1][SCR_RIGHT], s.l + w / 4 + w / 8);
    EXPECT_DOUBLE_EQ(m->screenRect[1][SCR_TOP], s.t + h / 2);
    EXPECT_DOUBLE_EQ(m->screenRect[1][SCR_BOTTOM], s.t + h / 2 + h / 5);
  }
}

TEST(LayoutCoordinates, ScreenToPercentIsNotRounded) {
  auto m = std::make_unique<LayoutModel>();
  m->count = 1;
  m->SetPaperFrame(0, 0, 300, 700);
  double* r = m->screenRect[0];
  r[SCR_LEFT] = 100;
  r[SCR_RIGHT] = 200;
  r[SCR_TOP] = 100;
  r[SCR_BOTTOM] = 101;
  // Left 100 on a paper 300 wide is 33.33... percent, and top 100 on 700 high is 14.28... percent.
  // Cut to two decimals, 33.33 percent would come back as 99.99 and the rectangle would drift with
  // each conversion.
  m->ScreenToPercent(0);
  EXPECT_DOUBLE_EQ(m->contents[0].x, 100.0 / 3);
  EXPECT_DOUBLE_EQ(m->contents[0].width, 100.0 / 3);
  EXPECT_DOUBLE_EQ(m->contents[0].y, 100.0 / 7);
  EXPECT_DOUBLE_EQ(m->contents[0].height, 1.0 / 7);
  // And back to the same screen rectangle.
  m->PercentToScreen(0);
  EXPECT_DOUBLE_EQ(r[SCR_LEFT], 100);
  EXPECT_DOUBLE_EQ(r[SCR_RIGHT], 200);
  EXPECT_DOUBLE_EQ(r[SCR_BOTTOM], 101);
}

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<LayoutModel>();
    m->SetPaperFrame(0, 0, 1000, 1000);
    // Starts with an empty ring, so that the first snapshot a test takes is the oldest state it
    // can get back.
    m->ClearUndo();
  }
  // One change as the editing commands make it: a snapshot, then the change. The
  // state n is n contents, the last with text "n".
  void Change(int n) {
    // Has to come before the change, because the snapshot is the state that Undo returns to.
    m->TakeSnapshot();
    m->count = n;
    m->contents[n - 1] = Text("STATIC", n, n, 10, 10, std::to_string(n).c_str());
    m->PercentToScreen(n - 1);
  }
  int State() const { return m->count; }
  std::unique_ptr<LayoutModel> m;
};

TEST_F(UndoTest, OneChangeAndTwoUndos) {
  Change(1);
  EXPECT_EQ(m->modified, 1);
  m->current = 0;
  // Besides going back to the empty layout, this step has to keep the state it leaves, or the
  // second Undo could not return to one record.
  m->Undo();
  EXPECT_EQ(State(), 0) << "the state before the change";
  // The selected index is dropped, since record 0 no longer exists in the state that came back.
  EXPECT_EQ(m->current, -1);
  EXPECT_EQ(m->modified, 1) << "undo itself is a change";
  m->Undo();
  EXPECT_EQ(State(), 1) << "the state after the change again";
  EXPECT_EQ(m->contents[0].text, "1");
}

TEST_F(UndoTest, UndoRightAfterALoadChangesNothing) {
  m->count = 3;
  m->contents[2] = Text("STATIC", 1, 2, 3, 4, "kept");
  // Clears the ring after the contents are in place, as after a load. With no snapshot to go back
  // to, Undo must leave the three records alone.
  m->ClearUndo();
  m->Undo();
  EXPECT_EQ(m->count, 3);
  EXPECT_EQ(m->contents[2].text, "kept");
}

TEST_F(UndoTest, ElevenChangesGiveNineEarlierStatesThenTheNewest) {
  for (int n = 1; n <= 11; ++n) Change(n);
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    m->Undo();
    seen.push_back(State());
  }
  // The eleven snapshots hold states 0 to 10, and ten slots keep the last ten, 1 to 10. State 11
  // must be kept too when undoing begins, which costs the slot of state 1. The steps therefore run
  // from 10 down to 2 and then wrap round to 11.
  EXPECT_EQ(seen, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 11}));
}

TEST_F(UndoTest, SnapshotsKeepTheTextsAndNotTheTableBlock) {
  Change(1);
  m->sheet.rows = 5;
  m->sheet.caption[0] = "before";
  m->count = 2;
  m->contents[1] = Text("@SHEET", 0, 50, 100, 40, "");
  m->TakeSnapshot();
  // A table change: the "@SHEET" record and the block both change.
  m->contents[1].height = 45;
  m->contents[1].text = "changed";
  // Writes into the existing string instead of assigning a new one. A snapshot that shared its
  // strings with the live records would change along with it.
  m->contents[0].text.str().assign("edited in place");
  m->sheet.rows = 9;
  m->sheet.caption[0] = "after";
  m->Undo();
  EXPECT_EQ(m->contents[1].height, 40);
  EXPECT_EQ(m->contents[1].text, "");
  EXPECT_EQ(m->contents[0].text, "1") << "the kept state holds its own strings";
  EXPECT_EQ(m->sheet.rows, 9) << "the block is no part of a snapshot";
  EXPECT_EQ(m->sheet.caption[0], "after");
}

TEST_F(UndoTest, ScreenRectanglesComeBackWithTheRecords) {
  Change(1);
  m->TakeSnapshot();
  m->screenRect[0][SCR_LEFT] = 500;
  m->contents[0].x = 50;
  m->Undo();
  // Change(1) put the record at x 1, and 1 percent of the 1000 wide paper is 10.
  EXPECT_EQ(m->screenRect[0][SCR_LEFT], 10);
  EXPECT_EQ(m->contents[0].x, 1);
}

TEST(UndoMemory, TenFullSnapshotsStayCopiesOfTheirOwn) {
  auto a = std::make_unique<LayoutModel>();
  auto b = std::make_unique<LayoutModel>();
  // Two layouts keep apart their rings.
  a->count = 1;
  a->contents[0] = Text("STATIC", 1, 1, 1, 1, "a");
  b->count = 1;
  b->contents[0] = Text("STATIC", 1, 1, 1, 1, "b");
  a->TakeSnapshot();
  b->TakeSnapshot();
  a->contents[0].text = "a2";
  b->contents[0].text = "b2";
  a->Undo();
  EXPECT_EQ(a->contents[0].text, "a");
  EXPECT_EQ(b->contents[0].text, "b2");
  // b has had a snapshot but no undo, and it already counts as modified.
  EXPECT_EQ(b->modified, 1);
  EXPECT_EQ(a->SlotCount(0), 1);
  // An unused slot reports -1, which keeps it apart from a snapshot of an empty layout with count
  // 0.
  EXPECT_EQ(b->SlotCount(1), -1);
}

// ---- Layout files ---------------------------------------------------------------------------

class LayoutFileTest : public tirnel3::test::InstallationTest {
 protected:
  // Ends with a backslash because FileOf appends the file name directly.
  static constexpr const char* kFolder = "C:\\ULDRA\\LAYOUT\\";
  void SetUp() override {
    InstallationTest::SetUp();
    plat::MakeDirs(kFolder);
    m = std::make_unique<LayoutModel>();
    key.group = 1;
    key.orientation = 2;
    key.page = PAGE_KAGAMI;
    key.docKind = 1;
    key.type = 1;
    key.detail = 1;
  }
  // Gives one record of each kind used here: a text, the "@SHEET" record and a line. The table's
  // rows, columns and captions are in model.sheet and not in its record, so a round trip has to
  // carry both.
  void Fill(LayoutModel& model, const char* text) {
    model.count = 3;
    model.contents[0] = Text("STATIC", 1.25, 2.5, 30, 5, text);
    model.contents[1] = Text("@SHEET", 5, 30, 90, 50, "");
    model.contents[2] = Text("LINE1", 0, 90, 100, 0, "");
    model.sheet.rows = 12;
    model.sheet.cols = 2;
    model.sheet.key[0] = "名称";
    model.sheet.caption[0] = "品　名";
    model.sheet.colWidth[0] = 60;
    model.sheet.totalText = "合計";
  }
  // Builds the path from the same key fields that Save and Load are given, so a test can damage or
  // compare the very file they use.
  std::string FileOf(const LayoutKey& k, int ex) {
    CString name;
    GetLayoutFile(0, &name, k.group, k.orientation, k.page, k.docKind, k.type, k.detail, 1, ex);
    return std::string(kFolder) + name.c_str();
  }
  std::unique_ptr<LayoutModel> m;
  LayoutKey key;
};

TEST_F(LayoutFileTest, SavedLayoutReadsBackWholeAndMarksAreCleared) {
  Fill(*m, "御見積書");
  ASSERT_EQ(m->Save(kFolder, key, 0), 1);
  auto other = std::make_unique<LayoutModel>();
  // Marks the first and the last checked entry in the reading model. Load must clear them, as
  // marks belong to the records shown before.
  other->marked[0] = other->marked[199] = 1;
  EXPECT_EQ(other->Load(kFolder, key, 0), 1);
  EXPECT_EQ(other->count, 3);
  EXPECT_EQ(other->contents[0].text, "御見積書");
  EXPECT_EQ(other->contents[0].x, 1.25);
  EXPECT_EQ(other->contents[0].lineAttr, 0x103);
  EXPECT_EQ(other->contents[0].lineCount, 5);
  EXPECT_EQ(other->contents[1].key, "@SHEET");
  EXPECT_EQ(other->sheet.caption[0], "品　名");
  EXPECT_EQ(other->sheet.totalText, "合計");
  EXPECT_EQ(other->marked[0], 0);
  EXPECT_EQ(other->marked[199], 0);
}

TEST_F(LayoutFileTest, ExtendedOptionChoosesAnotherStoredLayout) {
  key.page = PAGE_HYOUSHI;
  key.docKind = key.type = -1;
  key.group = 3;
  // If both options led to one file, the second save would replace the first, and the loads below
  // would say nothing about the option.
  ASSERT_NE(FileOf(key, 0), FileOf(key, 1)) << "the option names another file";
  Fill(*m, "共通");
  ASSERT_EQ(m->Save(kFolder, key, 0), 1);
  Fill(*m, "グループ毎");
  ASSERT_EQ(m->Save(kFolder, key, 1), 1);
  auto r = std::make_unique<LayoutModel>();
  r->Load(kFolder, key, 0);
  EXPECT_EQ(r->contents[0].text, "共通");
  r->Load(kFolder, key, 1);
  EXPECT_EQ(r->contents[0].text, "グループ毎");
}

TEST_F(LayoutFileTest, DamagedFileChangesNothing) {
  Fill(*m, "画面の内容");
  m->marked[1] = 1;
  const std::string path = FileOf(key, 0);
  // The header is valid, but the record has words where a number belongs, so reading fails after
  // the file has been accepted as a layout.
  Put(path, "LYT\t1\r\nC\tSTATIC\tnot a number\r\n");
  EXPECT_EQ(m->Load(kFolder, key, 0), -1);
  EXPECT_EQ(m->count, 3);
  EXPECT_EQ(m->contents[0].text, "画面の内容");
  // Our own fuzz seeds cut short are damaged files as well.
  std::ifstream in(std::string(ULDRA_SOURCE_DIR) + "/stand-ins/rovena3/fuzz/seeds/lytfile_fuzz/summary.lyt",
                   std::ios::binary);
  // The extra parentheses around the first iterator make this a variable. Without them C++ would
  // read the line as the declaration of a function.
  const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unopened seed file would give an empty string, and half of that would no longer test a
  // layout cut short.
  ASSERT_GT(seed.size(), 100u);
  Put(path, seed.substr(0, seed.size() / 2));
  EXPECT_EQ(m->Load(kFolder, key, 0), -1);
  EXPECT_EQ(m->contents[0].text, "画面の内容");
}

TEST_F(LayoutFileTest, NothingStoredReadsAsAnEmptyLayout) {
  Fill(*m, "x");
  // Having no file is a normal result: the old contents are replaced by an empty layout, whereas a
  // damaged file leaves them in place.
  EXPECT_EQ(m->Load(kFolder, key, 0), 0);
  EXPECT_EQ(m->count, 0);
  EXPECT_EQ(m->sheet.rows, 0);
}

TEST_F(LayoutFileTest, FailedWriteOrRenameKeepsTheOldFile) {
  Fill(*m, "古い");
  ASSERT_EQ(m->Save(kFolder, key, 0), 1);
  const std::string path = FileOf(key, 0);
  const std::string before = Get(path);
  // The model now differs from the stored file, so even a partly replaced file would show in the
  // comparison.
  Fill(*m, "新しい");
  for (plat::test::FileStep step : {plat::test::FileStep::Write, plat::test::FileStep::Rename}) {
    plat::test::FileFault fault(step, 1, ENOSPC);
    EXPECT_EQ(m->Save(kFolder, key, 0), 0) << plat::test::FileStepName(step);
    // Proves that Save really reached the failing step. Otherwise the unchanged file could not be
    // credited to how it handles the failure.
    EXPECT_TRUE(fault.Fired());
    EXPECT_EQ(Get(path), before) << plat::test::FileStepName(step);
  }
}

// ---- The plain read into caller arrays ------------------------------------------------------

TEST_F(LayoutFileTest, ReadIntoCallerArrays) {
  Fill(*m, "姉妹");
  ASSERT_EQ(m->Save(kFolder, key, 0), 1);
  // The caller owns the storage, so the array is sized for the largest layout, not for the three
  // records stored here.
  std::unique_ptr<LytContent[]> contents(new LytContent[LYT_MAX_CONTENTS]);
  LytSheetBlock sheet;
  int count = -1;
  EXPECT_EQ(ReadLayoutInto(kFolder, &count, contents.get(), &sheet, key, 0), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(contents[0].text, "姉妹");
  EXPECT_EQ(sheet.rows, 12);
}

}  // namespace
