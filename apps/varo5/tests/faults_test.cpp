// Every file step of the ledger and entry operations failed in turn: the record files on
// disk are the old state or the new one, every entry's files exist under the stem its
// record names, and an operation that reports success has left the new state.
#include <cstring>
#include <functional>
#include <type_traits>

#include "plat/faultinject.h"
#include "tirnel3/settings_calc.h"
#include "varo5fixture.h"

namespace {
using plat::test::FileFault;
using plat::test::FileStep;
}  // namespace

class LedgerFaultTest : public Varo5Fixture {
 protected:
  // Slot 0 id 1 estimates with entries 1..3, slot 1 id 2 invoices with entries 1..2; the
  // estimate ledger open.
  void Make() {
    for (const char* f : {"daichou.tnp", "ta001", "ta002", "ta003", "ta001.no", "ta002.no", "ta003.no"})
      DeleteFile((std::string(kData) + f).c_str());
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "見積台帳");
    l[1] = Ledger(2, 1, "請求台帳");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES), b(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) a[(size_t)i] = Entry(1, i + 1, 2, "見積");
    for (int i = 0; i < 2; ++i) b[(size_t)i] = Entry(2, i + 1, 1, "請求");
    WriteEntryFile(1, a);
    WriteEntryFile(2, b);
    Varo5() = Varo5State{Varo5().ledgerBlock, Varo5().entryBlock};
    Varo5().currentLedger = 0;
    ASSERT_EQ(LoadVaro5Blocks(), 1);
    // The counters at their defaults: a settings read that fails gives the same number.
    SetMituNoIni("0", 1, 2);
    SetMituNoIni("0", 2, 2);
  }
  // The record files: the ledger file and the entry files of the ledgers it names (a
  // missing one counts as empty). A file that no ledger names any more is no record.
  // The marks of the records are left out: a new record draws its own on each run.
  std::vector<std::string> Records() {
    std::vector<std::string> v{Unmarked<TanpLedgerRecord>(Get(std::string(kData) + "daichou.tnp"))};
    for (const TanpLedgerRecord& l : ReadLedgers()) {
      if (l.kind == 0) continue;
      const std::string p = std::string(kData) + FieldText(l.fileName);
      v.push_back(Has(p) ? Unmarked<TanpEntryRecord>(Get(p)) : std::string(TANP2_BLOCK, '\0'));
    }
    return v;
  }
  template <class R>
  static std::string Unmarked(std::string bytes) {
    for (size_t at = 0; at + sizeof(R) <= bytes.size(); at += sizeof(R)) {
      R r;
      std::memcpy(&r, bytes.data() + at, sizeof r);
      if constexpr (std::is_same_v<R, TanpLedgerRecord>)
        SetTanpLedgerMark(r, 0);
      else
        SetTanpEntryMark(r, 0);
      std::memcpy(bytes.data() + at, &r, sizeof r);
    }
    return bytes;
  }
  // Every entry of every ledger has its sheet files under its stem.
  void ExpectFilesOfEveryEntry(const std::string& where) {
    for (const TanpLedgerRecord& l : ReadLedgers()) {
      if (l.kind == 0) continue;
      for (const TanpEntryRecord& e : ReadEntryFile(l.id)) {
        if (e.kind == 0) continue;
        const std::string b = std::string(kData) + FieldText(e.stem);
        EXPECT_TRUE(Has(b + ".atr") && Has(b + ".dt1")) << where << ": " << FieldText(e.stem);
        if (FieldText(e.kouji) != "新") {
          EXPECT_TRUE(Has(b + "-1.rzf") && Has(b + ".WVZ") && Has(b + ".DOC")) << where << ": " << FieldText(e.stem);
        }
      }
    }
  }
  void Check(const char* name, const std::function<int()>& op) {
    SCOPED_TRACE(name);
    Make();
    const auto before = Records();
    ASSERT_EQ(op(), 1);
    const auto after = Records();
    ASSERT_NE(before, after);
    Make();
    const auto steps = plat::test::FileStepsOf([&] { op(); });
    ASSERT_FALSE(steps.empty());
    for (const auto& [step, n] : steps) {
      Make();
      boxes_->Clear();
      int result = 0;
      bool fired = false;
      {
        FileFault fault(step, n);
        result = op();
        fired = fault.Fired();
      }
      const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
      const auto now = Records();
      EXPECT_TRUE(now == before || now == after) << where;
      if (result == 1) {
        EXPECT_TRUE(now == after) << where << ": success reported";
      }
      if (fired && now == before) {
        EXPECT_EQ(result, 0) << where;
      }
      ExpectFilesOfEveryEntry(where);
    }
  }
};

TEST_F(LedgerFaultTest, LedgerOperations) {
  Check("new ledger", [] { return NewLedger(2, "新台帳", 0); });
  Check("delete ledger", [] { return DeleteLedger(0); });
  Check("move ledger", [] { return MoveLedger(1, 0); });
  Check("change ledger", [] { return ChangeLedger(1, "改名", 1); });
}

TEST_F(LedgerFaultTest, EntryOperations) {
  Check("new entry", [] {
    NewEntryPlan plan;
    if (PlanNewEntry(&plan) != 1) return 0;
    EntryTexts t;
    t.kouji = "新";
    t.year = 2026;
    t.month = 1;
    t.day = 1;
    return StoreNewEntry(plan, t);
  });
  Check("delete entry", [] { return DeleteEntry(1); });
  Check("move inside", [] { return MoveEntryInLedger(0, 2); });
  Check("change header", [] {
    EntryTexts t;
    t.kouji = "変更";
    t.year = 2026;
    t.month = 2;
    t.day = 3;
    return ChangeEntryHeader(1, t);
  });
}

TEST_F(LedgerFaultTest, CopiesAndMovesIntoOtherLedgers) {
  Check("copy to invoices", [] { return CopyEntryToLedger(1, 0, 1, 3); });
  Check("move to invoices", [] { return MoveEntryToLedger(1, 0, 2); });
}
