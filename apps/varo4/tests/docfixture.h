// A temporary installation with one three-level estimate written by the sheet library,
// and a document open on it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"

// Builds sheet rows and an estimate on disk for tests that derive from DocTest. SetUp creates the
// estimate A0001 and a document that carries its name but has loaded nothing yet. A test fills
// blank sheets with the row helpers and stores them with Write, or takes the ready tree from
// WriteTree; Open then sets the level and blocks and has the document load them. Read goes to the
// estimate's files directly, past the document, so a test can check what was really stored.
inline SheetRow Mat(const char* name, double qty, double price, double cost = 0) {
  SheetRow r{};
  r.kind = 3;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.takeoffQty = r.estimateQty = (float)qty;
  r.unitPrice = price;
  // Amounts come from the double qty, not from the float stored in the row. Mat("材料A", 2, 1000)
  // gives amount 2000, costAmount 0 and profit 2000.
  r.amount = qty * price;
  r.costUnitPrice = cost;
  r.costAmount = qty * cost;
  r.profit = r.amount - r.costAmount;
  return r;
}

// slot is the block one level down that the row leads to. Prices, amounts and takeoffQty stay
// zero, so nothing is totalled up from the child block.
inline SheetRow Item(int kind, const char* name, int slot, double qty = 1) {
  SheetRow r{};
  r.kind = (uint16_t)kind;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.estimateQty = (float)qty;
  r.childSlot = (uint8_t)slot;
  return r;
}

inline SheetRow Kind(int kind, const char* name = "") {
  SheetRow r{};
  r.kind = (uint16_t)kind;
  std::strcpy(r.name, name);
  return r;
}

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    // The start parameters are global and outlive a test, so they are reset here and again in
    // TearDown.
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    data = (const char*)GetDataDrv(1);
    mymkdir(data.c_str());
    stem = data + "A0001";
    MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
    doc = std::make_unique<CVaro4Doc>();
    doc->m_fileName = "A0001";
  }
  void TearDown() override {
    doc.reset();
    Varo4StartParam = Varo4StartParamRec();
  }

  std::unique_ptr<SheetBlock> Blank() {
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    return s;
  }
  std::unique_ptr<SheetBlock> Read(int level, int block = 0) {
    auto s = std::make_unique<SheetBlock>();
    // Level 1 has a single sheet and ignores block; a level outside 1 to 3 reads nothing.
    if (level == 1) ReadSheet1(nullptr, stem.c_str(), s.get());
    if (level == 2) ReadSheet2(nullptr, stem.c_str(), s.get(), block);
    if (level == 3) ReadSheet3(nullptr, stem.c_str(), s.get(), block);
    return s;
  }
  void Write(int level, int block, const SheetBlock* s) {
    if (level == 1) WriteSheet1(nullptr, stem.c_str(), s);
    if (level == 2) WriteSheet2(nullptr, stem.c_str(), s, block);
    if (level == 3) WriteSheet3(nullptr, stem.c_str(), s, block);
  }
  void MarkSlots(std::initializer_list<int> loc1, std::initializer_list<int> loc2) {
    // Both tables start from zero on each call, so a call must list every slot in use, each within
    // 0 to 99.
    unsigned char t1[100] = {}, t2[100] = {};
    for (int i : loc1) t1[i] = 1;
    for (int i : loc2) t2[i] = 1;
    WriteLoc1(nullptr, stem.c_str(), t1);
    WriteLoc2(nullptr, stem.c_str(), t2);
  }
  int FreeSlots(int which) {
    return which == 1 ? CountEmptyLoc1(nullptr, stem.c_str()) : CountEmptyLoc2(nullptr, stem.c_str());
  }
  // Level 1: items 工事A (dt2 block 0) and 工事B (block 1). Block 0: items 項目1 (dt3
  // block 0), 項目2 (dt3 block 1) and a material; block 1: one material. dt3 blocks 0 and
  // 1: materials.
  void WriteTree() {
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事A", 0);
    l1->rows[1] = Item(21, "工事B", 1);
    Write(1, 0, l1.get());
    auto a = Blank();
    a->rows[0] = Item(31, "項目1", 0);
    a->rows[1] = Item(31, "項目2", 1);
    a->rows[2] = Mat("材料A", 2, 1000);
    Write(2, 0, a.get());
    auto b = Blank();
    b->rows[0] = Mat("材料B", 1, 500);
    Write(2, 1, b.get());
    auto c = Blank();
    c->rows[0] = Mat("明細1", 10, 100);
    Write(3, 0, c.get());
    auto d = Blank();
    d->rows[0] = Mat("明細2", 3, 300);
    Write(3, 1, d.get());
    // These are the childSlot values used above: 0 and 1 in the level 1 rows, 0 and 1 in block 0
    // of level 2.
    MarkSlots({0, 1}, {0, 1});
  }
  void Open(int level, int cur = -1, int parent = -1) {
    doc->m_level = level;
    doc->m_curBlock = cur;
    doc->m_parentBlock = parent;
    // A failed ASSERT leaves only Open; the calling test runs on unless it checks for fatal
    // failures itself.
    ASSERT_EQ(1, doc->LoadSheets(nullptr));
  }

  // Members are destroyed in reverse order, so the installation and the box script outlive the
  // document.
  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  std::unique_ptr<CVaro4Doc> doc;
  std::string data, stem;
};
