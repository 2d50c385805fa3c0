// The commands of 外部挿入 and the edit switch in a running estimate window: what the
// dialogs choose arrives in the sheets, the view shows it, and a waiting merge refuses the
// switch.
#include <cstring>
#include <memory>

#include "estwindow.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "seams.h"
#include "sheetedit.h"
#include "tirnel3/ledger.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {
using plat::test::PressButton;
using plat::test::SelectItem;

SheetRow ItemRow(int kind, const char* name, int slot) {
  SheetRow r = VRow(kind, name, 1, 0);
  r.childSlot = (uint8_t)slot;
  return r;
}

class ViewInsert : public EstWindow {
 protected:
  void Open() {
    OpenWindow(driver);
    if (!view_) return;
    ASSERT_EQ(1, view_->GetDocument()->m_level);
    boxes.Clear();
  }
  // An estimate with one row, opened, and a text file p.txt in the current folder.
  void OpenWithTextFile(const char* text) {
    auto l1 = Blank();
    l1->rows[0] = VRow(3, "既存", 1, 100);
    WriteLevel1(l1.get());
    Open();
    const std::string folder = data + "TXT";
    plat::MakeDirs(folder);
    ASSERT_TRUE(plat::WriteWholeFile(folder + "\\p.txt", text));
    ASSERT_EQ(0, _chdir(folder.c_str()));
  }
  plat::test::DialogDriver driver;
};

TEST_F(ViewInsert, EditSwitchJumpsToTheChosenWorkItem) {
  auto l1 = Blank();
  l1->rows[0] = ItemRow(21, "工事A", 0);
  l1->rows[1] = ItemRow(21, "工事B", 1);
  WriteLevel1(l1.get());
  auto a = Blank();
  a->rows[0] = ItemRow(31, "共通", 3);
  WriteSheet2(nullptr, stem.c_str(), a.get(), 0);
  auto b = Blank();
  b->rows[0] = ItemRow(31, "共通", 5);
  WriteSheet2(nullptr, stem.c_str(), b.get(), 1);
  auto c = Blank();
  c->rows[0] = VRow(3, "Bの明細", 2, 100);
  WriteSheet3(nullptr, stem.c_str(), c.get(), 5);
  unsigned char t1[100] = {1, 1}, t2[100] = {};
  t2[3] = t2[5] = 1;
  WriteLoc1(nullptr, stem.c_str(), t1);
  WriteLoc2(nullptr, stem.c_str(), t2);
  Open();
  CVaro4Doc* doc = view_->GetDocument();

  view_->m_busy = 1;   // a merge waiting for acceptance
  EXPECT_EQ(IDCANCEL, RunEditSwitchDialog(view_, 3));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("材料重複中は項目切り替えできません。", boxes.boxes()[0].text);
  view_->m_busy = 0;

  driver.On(171, [](CDialog& d) {
    SelectItem(d, 11001, 1);
    PressButton(d, IDOK);
  });
  EXPECT_EQ(IDOK, RunEditSwitchDialog(view_, 3));
  EXPECT_EQ(3, doc->m_level);
  EXPECT_EQ(5, doc->m_curBlock);
  EXPECT_EQ(1, doc->m_parentBlock);
  EXPECT_STREQ("Bの明細", doc->m_cur->rows[0].name);
  EXPECT_EQ("工事B", view_->m_koumokuTitle[0]);
  EXPECT_EQ("共通", view_->m_koumokuTitle[1]);

  driver.On(171, [](CDialog& d) {
    SelectItem(d, 11001, 0);
    PressButton(d, IDOK);
  });
  EXPECT_EQ(IDOK, RunEditSwitchDialog(view_, 2));
  EXPECT_EQ(2, doc->m_level);
  EXPECT_EQ(0, doc->m_curBlock);
  EXPECT_STREQ("共通", doc->m_cur->rows[0].name);
  EXPECT_EQ("全項目", view_->m_koumokuTitle[0]);
}

TEST_F(ViewInsert, TextImportArrivesInTheSheetShown) {
  OpenWithTextFile("ｹｰﾌﾞﾙ,3,120\r\n管,2,50\r\n");
  driver.On(124, [](CDialog& d) {
    SelectItem(d, 1039, 0);
    SelectItem(d, 1040, 0);   // 名称
    d.CheckRadioButton(11001, 11008, 11004);
    SelectItem(d, 1040, 1);   // 見積
    SelectItem(d, 1040, 1);   // 単位 gets it too: harmless
    d.CheckRadioButton(11001, 11008, 11006);
    SelectItem(d, 1040, 2);   // 単価
    PressButton(d, IDOK);
  });
  EXPECT_EQ(IDOK, RunInsertDialog(view_, 124));
  CVaro4Doc* doc = view_->GetDocument();
  EXPECT_STREQ("既存", doc->m_cur->rows[0].name);
  EXPECT_STREQ("ｹｰﾌﾞﾙ", doc->m_cur->rows[1].name);
  EXPECT_FLOAT_EQ(3, doc->m_cur->rows[1].estimateQty);
  EXPECT_DOUBLE_EQ(360, doc->m_cur->rows[1].amount);
  EXPECT_STREQ("管", doc->m_cur->rows[2].name);
  EXPECT_TRUE(boxes.boxes().empty());
}

// The save before the merge fails: the insertion stops with the library's message, the file
// is not merged into and nothing is reloaded over the edit on the screen.
TEST_F(ViewInsert, AFailedSaveStopsTheInsertionAndKeepsTheEdits) {
  OpenWithTextFile("ｹｰﾌﾞﾙ,3,120\r\n");
  CVaro4Doc* doc = view_->GetDocument();
  doc->m_cur->rows[0] = VRow(3, "画面の編集", 2, 100);
  std::string onDisk;
  std::unique_ptr<plat::test::FileFault> fault;
  driver.On(124, [&](CDialog& d) {
    // The command has set the sheets aside for its undo step by now: that is the file the
    // insertion must leave alone.
    onDisk = suite.Read(stem + ".dt1");
    SelectItem(d, 1039, 0);
    SelectItem(d, 1040, 0);
    d.CheckRadioButton(11001, 11008, 11004);
    SelectItem(d, 1040, 1);
    // The level-1 file already holds the edit (set aside with the sheets), so the save
    // first reads it to find whether there is anything to write: that read fails.
    fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Read, 1);
    PressButton(d, IDOK);
  });
  // 外部挿入 → テキスト from the frame's menu.
  ::SendMessage(frameHwnd_, WM_COMMAND, 32855, 0);
  plat::PumpMessages(20);
  ASSERT_TRUE(fault && fault->Fired());
  fault.reset();
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(stem + " Write Err", boxes.boxes()[0].text);
  EXPECT_STREQ("画面の編集", doc->m_cur->rows[0].name);
  EXPECT_EQ(0, doc->m_cur->rows[1].kind) << "nothing inserted";
  EXPECT_EQ(onDisk, suite.Read(stem + ".dt1"));
}

TEST_F(ViewInsert, LedgerEntryIsAppended) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "既存", 1, 100);
  WriteLevel1(l1.get());
  const std::string single = (const char*)GetDataDrv(3);
  plat::MakeDirs(single);
  auto ledgers = std::make_unique<TanpLedgerRecord[]>(TANP_LEDGERS);
  ledgers[2].kind = 1;
  std::strcpy(ledgers[2].name, "台帳");
  std::memcpy(ledgers[2].fileName, "ta003", 5);
  ASSERT_EQ(1, Tanpyou1Write(nullptr, ledgers.get(), 3));
  auto entries = std::make_unique<TanpEntryRecord[]>(TANP_ENTRIES);
  entries[4].kind = 1;
  std::memcpy(entries[4].stem, "ta003005", 8);
  ASSERT_EQ(1, Tanpyou2Write(nullptr, "ta003", entries.get(), 3));
  auto e = Blank();
  e->rows[0] = VRow(3, "単票の材料", 2, 10);
  MakeNewBigKoumoku(nullptr, (single + "ta003005").c_str(), nullptr, 1);
  ASSERT_EQ(1, WriteSheet1(nullptr, (single + "ta003005").c_str(), e.get()));
  Open();
  driver.On(11044, [](CDialog& d) {
    SelectItem(d, 1005, 0);
    SelectItem(d, 1014, 0);
    PressButton(d, IDOK);
  });
  EXPECT_EQ(IDOK, RunInsertDialog(view_, 11044));
  EXPECT_TRUE(boxes.boxes().empty());
  CVaro4Doc* doc = view_->GetDocument();
  EXPECT_STREQ("既存", doc->m_cur->rows[0].name);
  EXPECT_STREQ("単票の材料", doc->m_cur->rows[1].name);
}

}  // namespace
