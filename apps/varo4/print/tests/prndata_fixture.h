// A temporary installation with print copies of estimates made by the sheet library, and
// the print data built from them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "prndata.h"
#include "prnlines.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

inline SheetRow PMat(const char* name, double qty, double price) {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = 3;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.takeoffQty = r.estimateQty = (float)qty;
  r.unitPrice = price;
  r.amount = qty * price;
  return r;
}

inline SheetRow PItem(int kind, const char* name, int slot, double qty = 1, const char* spec = "") {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = (uint16_t)kind;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  std::strcpy(r.spec, spec);
  r.estimateQty = (float)qty;
  r.childSlot = (uint8_t)slot;
  return r;
}

inline SheetRow PKind(int kind, const char* name = "") {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = (uint16_t)kind;
  std::strcpy(r.name, name);
  return r;
}

// Of the texts of calls made on a 600-dpi printer: every text that shows a piece of one of
// the amounts without the whole of it, or that is wider than the box it is drawn in. whole
// counts the texts that show an amount whole.
inline std::vector<std::string> CutAmountTexts(const std::vector<plat::GdiCall>& calls,
                                               const std::vector<std::string>& amounts, int* whole) {
  HDC dc = plat::CreateRecordingDC(16, 16, 600, true);
  std::vector<std::string> faults;
  for (const plat::GdiCall& c : calls) {
    if (c.text.empty() || c.args.size() < 4) continue;
    bool piece = false, all = false;
    for (const std::string& a : amounts) {
      all |= c.text.find(a) != std::string::npos;
      piece |= c.text.find(a.substr(0, 5)) != std::string::npos ||
               c.text.find(a.substr(a.size() - 5)) != std::string::npos;
    }
    if (!piece && !all) continue;
    if (!all) {
      faults.push_back("cut: " + c.ToString());
      continue;
    }
    ++*whole;
    const long width = plat::RecordedTextWidth(dc, c);
    if (width > c.args[2] - c.args[0])
      faults.push_back("wider than its box (" + std::to_string(width) + "): " + c.ToString());
  }
  DeleteDC(dc);
  return faults;
}

class PrnDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    copies = std::string((const char*)GetWorkDrv()) + "PRNCOPY\\";
    mymkdir(copies.c_str());
    boxes = std::make_unique<plat::MessageBoxScript>();
    data = std::make_unique<CMituPrnData>();
    data->m_CopyFolder = copies;
    data->m_PrnType[0] = 1;
  }
  void TearDown() override {
    data.reset();
    boxes.reset();
    Varo4StartParam = Varo4StartParamRec();
  }
  std::string Base(const char* stem = "E1") { return copies + stem; }
  void NewEstimate(const char* stem = "E1") { MakeNewBigKoumoku(nullptr, Base(stem).c_str(), nullptr, 4); }
  static std::unique_ptr<SheetBlock> Blank() {
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    return s;
  }
  void Write(int level, int block, const SheetBlock* s, const char* stem = "E1") {
    const std::string b = Base(stem);
    if (level == 1) WriteSheet1(nullptr, b.c_str(), s);
    if (level == 2) WriteSheet2(nullptr, b.c_str(), s, block);
    if (level == 3) WriteSheet3(nullptr, b.c_str(), s, block);
  }
  std::unique_ptr<SheetBlock> Read(int level, int block = 0, const char* stem = "E1") {
    auto s = std::make_unique<SheetBlock>();
    const std::string b = Base(stem);
    if (level == 1) ReadSheet1(nullptr, b.c_str(), s.get());
    if (level == 2) ReadSheet2(nullptr, b.c_str(), s.get(), block);
    if (level == 3) ReadSheet3(nullptr, b.c_str(), s.get(), block);
    return s;
  }
  void MarkSlots(std::initializer_list<int> loc1, std::initializer_list<int> loc2, const char* stem = "E1") {
    unsigned char t1[100] = {}, t2[100] = {};
    for (int i : loc1) t1[i] = 1;
    for (int i : loc2) t2[i] = 1;
    WriteLoc1(nullptr, Base(stem).c_str(), t1);
    WriteLoc2(nullptr, Base(stem).c_str(), t2);
  }
  // A work item of 4,250,000 over 29 materials at level 1 (more than one statement page)
  // and one level-2 sheet of two materials.
  void WriteItemEstimate(const char* stem) {
    NewEstimate(stem);
    auto l1 = Blank();
    l1->rows[0] = PItem(21, "空調設備工事", 0, 1, "一式");
    l1->rows[0].amount = 4250000;
    for (int i = 1; i < 30; ++i) l1->rows[i] = PMat(("直接材料" + std::to_string(i)).c_str(), 1, 100);
    Write(1, 0, l1.get(), stem);
    auto a = Blank();
    a->rows[0] = PMat("スパイラルダクト", 20, 2500);
    a->rows[1] = PMat("吹出口", 5, 8000);
    Write(2, 0, a.get(), stem);
    MarkSlots({0}, {}, stem);
  }
  // Level 1: 工事A (dt2 block 0) and 工事B (block 1). Block 0: 項目1 (dt3 block 0) and a
  // material; block 1: one material. dt3 block 0: two materials.
  void WriteTree(const char* stem = "E1") {
    NewEstimate(stem);
    auto l1 = Blank();
    l1->rows[0] = PItem(21, "工事A", 0, 2, "規格A");
    l1->rows[1] = PItem(21, "工事B", 1);
    Write(1, 0, l1.get(), stem);
    auto a = Blank();
    a->rows[0] = PItem(31, "項目1", 0, 1, "仕様1");
    a->rows[1] = PMat("材料A", 2, 1000);
    Write(2, 0, a.get(), stem);
    auto b = Blank();
    b->rows[0] = PMat("材料B", 1, 500);
    Write(2, 1, b.get(), stem);
    auto c = Blank();
    c->rows[0] = PMat("明細1", 10, 100);
    c->rows[1] = PMat("明細2", 3, 300);
    Write(3, 0, c.get(), stem);
    MarkSlots({0, 1}, {0}, stem);
  }
  // An estimate with cost prices, man-hours, a labour row and a consumption-tax row, every
  // amount computed by hand:
  //   level 2 (電気設備工事): ケーブル 10 m at 1,200 (cost 840, 0.2 man-hours a metre) =
  //     12,000 / 8,400, 2 h; 配管 20 本 at 300 (cost 210, 0.05 h) = 6,000 / 4,200, 1 h;
  //     労務費 3 h at 20,000 (cost 15,000) = 60,000 / 45,000; the sheet: 78,000 / 57,600, 3 h.
  //   level 1: the work item 1 式 = 78,000 / 57,600, 3 h; 雑材料 1 式 2,000 / 1,500;
  //     消費税 10 % of 80,000 = 8,000, of the cost 59,100 = 5,910.
  // A cost statement's top group: budgets 88,000 and 65,010, profit 22,990 (26.125 %).
  void WriteCostEstimate(const char* stem = "E1") {
    auto priced = [](int kind, const char* name, const char* unit, double qty, double price, double cost,
                     double hoursPerUnit) {
      SheetRow r = PMat(name, qty, price);
      r.kind = (uint16_t)kind;
      std::strcpy(r.unit, unit);
      r.costUnitPrice = cost;
      r.costAmount = qty * cost;
      r.laborRate1 = (float)hoursPerUnit;
      r.manHours1 = (float)(hoursPerUnit * qty);
      return r;
    };
    NewEstimate(stem);
    auto l2 = Blank();
    l2->rows[0] = priced(3, "ケーブル", "m", 10, 1200, 840, 0.2);
    std::strcpy(l2->rows[0].spec, "CV 8sq-3C");
    l2->rows[1] = priced(3, "配管", "本", 20, 300, 210, 0.05);
    SheetRow labour = priced(17, "労務費", "人工", 1, 20000, 15000, 0);
    labour.amount = 60000;
    labour.costAmount = 45000;
    labour.manHours1 = 3;
    labour.flags = kRowVertical | kRowExpense | kRowTax;
    l2->rows[2] = labour;
    Write(2, 0, l2.get(), stem);
    auto l1 = Blank();
    SheetRow item = priced(21, "電気設備工事", "式", 1, 78000, 57600, 3);
    item.childSlot = 0;
    l1->rows[0] = item;
    l1->rows[1] = priced(3, "雑材料", "式", 1, 2000, 1500, 0);
    SheetRow tax = PKind(25, "消費税");
    tax.flags = kRowVertical;
    tax.taxRate = 10;
    tax.amount = 8000;
    tax.costAmount = 5910;
    l1->rows[2] = tax;
    Write(1, 0, l1.get(), stem);
    MarkSlots({0}, {}, stem);
  }
  // The lines of temp.txt.
  std::vector<std::string> Lines(const char* name = "temp.txt") {
    std::vector<std::string> l;
    ReadTextLines(CMituPrnData::WorkFile(name), &l);
    return l;
  }
  // (page, part page, page code, kind, group) of every line, as one text.
  std::string Shape() {
    std::string out;
    for (const std::string& l : Lines())
      out += std::to_string(PrnLinePageNo(l)) + "/" + std::to_string(PrnLinePartPage(l)) + "/" +
             std::to_string(PrnLinePageCode(l)) + "/" + std::to_string(PrnLineKind(l)) + "/" +
             std::to_string(PrnLineGroup(l)) + " ";
    return out;
  }
  std::string copies;
  plat::test::TempSuite suite;
  std::unique_ptr<plat::MessageBoxScript> boxes;
  std::unique_ptr<CMituPrnData> data;
};
