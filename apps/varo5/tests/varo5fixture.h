// A private installation with an empty single-sheet data folder, VARO5's blocks
// allocated and its state reset, and every message box recorded. Helpers build ledgers
// and entries with tirnel3's writers and the entry files a real entry has.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/sheetfile.h"
#include "ledgerops.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "varo5ini.h"
#include "varo5state.h"

// In the other VARO5 a two-program test starts (the test program again, its role in the
// environment variable var): the installation the test made, and its screen freshly loaded
// on the ledger at slot ledger. Its role; "" in the test program itself.
inline std::string StartPeerRole(const char* var, int ledger) {
  const char* role = std::getenv(var);
  if (!role) return "";
  SetSystemDrv("C:\\ULDRA\\");
  SetIniDirV5("C:\\ULDRA\\start\\");
  if (!AllocVaro5Blocks()) std::_Exit(5);
  Varo5().currentLedger = ledger;
  LoadVaro5Blocks();
  return role;
}

class Varo5Fixture : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kData = "C:\\ULDRA\\DATA\\単票\\";

  void SetUp() override {
    InstallationTest::SetUp();
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
    plat::MakeDirs(kData);
    SetIniDirV5(kStart);
    Varo5Program() = Varo5Values();
    FreeVaro5Blocks();
    Varo5() = Varo5State();
    ASSERT_TRUE(AllocVaro5Blocks());
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    FreeVaro5Blocks();
    InstallationTest::TearDown();
  }

  std::vector<TanpLedgerRecord> ReadLedgers() {
    std::vector<TanpLedgerRecord> v(TANP_LEDGERS);
    EXPECT_EQ(Tanpyou1Read(nullptr, v.data(), 3), 1);
    return v;
  }
  void WriteLedgers(const std::vector<TanpLedgerRecord>& v) { ASSERT_EQ(Tanpyou1Write(nullptr, v.data(), 3), 1); }
  std::vector<TanpEntryRecord> ReadEntryFile(int ledgerId) {
    std::vector<TanpEntryRecord> v(TANP_ENTRIES);
    char name[16];
    std::snprintf(name, sizeof name, "ta%03d", ledgerId);
    EXPECT_EQ(Tanpyou2Read(nullptr, name, v.data(), 3), 1);
    return v;
  }
  void WriteEntryFile(int ledgerId, const std::vector<TanpEntryRecord>& v) {
    char name[16];
    std::snprintf(name, sizeof name, "ta%03d", ledgerId);
    ASSERT_EQ(Tanpyou2Write(nullptr, name, v.data(), 3), 1);
  }
  static TanpLedgerRecord Ledger(int id, int kind, const char* name) {
    TanpLedgerRecord r{};
    r.kind = (uint8_t)kind;
    PutText(r.name, name);
    r.id = (uint16_t)id;
    char f[16];
    std::snprintf(f, sizeof f, "ta%03d", id);
    PutText(r.fileName, f);
    SetTanpLedgerMark(r, 0x4C00000000u + (uint64_t)id);   // as a ledger made here carries one
    return r;
  }
  // An entry of ledger ledgerId with entry id, its sheet files, drawing 1 and both
  // documents.
  TanpEntryRecord Entry(int ledgerId, int id, int kind, const char* kouji, bool files = true) {
    TanpEntryRecord r{};
    r.kind = (uint8_t)kind;
    char t[32];
    std::snprintf(t, sizeof t, "M-%d", id);
    PutText(r.number, t);
    r.trade = 2;
    PutText(r.kouji, kouji);
    PutText(r.customer, "客");
    PutText(r.department, "部");
    PutText(r.date, "2020/ 1/ 2");
    PutText(r.kenmei, "件名");
    r.total = 1000.0 * id;
    r.printed = 1;
    r.id = (uint16_t)id;
    SetTanpEntryMark(r, 0x4500000000u + (uint64_t)ledgerId * 1000 + (uint64_t)id);
    std::snprintf(t, sizeof t, "ta%03d%03d", ledgerId, id);
    PutText(r.stem, t);
    if (files) {
      const std::string base = std::string(kData) + t;
      EXPECT_EQ(MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5), 1);
      auto atr = std::make_unique<SheetAtr>();
      ReadSheetAtr(nullptr, base.c_str(), atr.get());
      std::strcpy(atr->estimateTexts[0], "見積条件");
      std::strcpy(atr->estimateTexts[13], "末尾");
      WriteSheetAtr(nullptr, base.c_str(), atr.get());
      Put(base + "-1.rzf", "drawing");
      Put(base + ".WVZ", "conditions");
      Put(base + ".DOC", "document");
    }
    return r;
  }
  bool HasEntryFiles(const std::string& stem) {
    const std::string b = std::string(kData) + stem;
    return Has(b + ".atr") && Has(b + ".dt1") && Has(b + "-1.rzf") && Has(b + ".WVZ") && Has(b + ".DOC");
  }
  bool HasAnyEntryFile(const std::string& stem) {
    const std::string b = std::string(kData) + stem;
    return Has(b + ".atr") || Has(b + ".dt1") || Has(b + "-1.rzf") || Has(b + ".WVZ") || Has(b + ".DOC");
  }
  std::string LastText() { return boxes_->boxes().empty() ? "" : boxes_->boxes().back().text; }
  std::string LastCaption() { return boxes_->boxes().empty() ? "" : boxes_->boxes().back().caption; }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
};
