// Two VARO5s on one installation: between the screen's load and the user's command the
// other program (this test program started again) puts an entry or a ledger on top,
// deletes one, changes a header or moves one, or deletes one and makes a new one, which
// takes the freed id and so the same file or stem. The command acts on what the user
// chose, found by its name in the files as they are now; what the other program did
// stays; one that went, or whose place a new one took, is refused with a message and
// nothing is written.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "entrytotals.h"
#include "ledgerfd.h"
#include "plat/paths.h"
#include "gavrin3/calk.h"
#include "gavrin3/sheetrec.h"
#include "uldratest/testsupport.h"
#include "varo5fixture.h"

namespace {

const char kPeerVar[] = "VARO5_PEER";  // the other program's change

// Ledgers LA (id 1, slot 0), LB (id 2, slot 1, entries B1, B2, B3 at places 0..2) and LC
// (id 3, slot 2, empty).
void OpenBook() {
  Varo5().currentLedger = 1;
  LoadVaro5Blocks();
}

// The other VARO5: its screen freshly loaded on LB, one command on it.
struct Peer : ::testing::Environment {
  void SetUp() override {
    if (!std::getenv(kPeerVar)) return;
    plat::MessageBoxScript boxes;
    const std::string what = StartPeerRole(kPeerVar, 1);
    int done = 0;
    if (what == "entry on top") {
      NewEntryPlan plan;
      EntryTexts t;
      t.kouji = "上の伝票";
      done = PlanNewEntry(&plan) == 1 && StoreNewEntry(plan, t) == 1;
    } else if (what == "entry above deleted") {
      done = DeleteEntry(0);
    } else if (what == "entry deleted") {
      done = DeleteEntry(1);
    } else if (what == "entry replaced") {
      // B2 goes; the new entry takes its id 2 and so its stem ta002002.
      NewEntryPlan plan;
      EntryTexts t;
      t.kouji = "新しい伝票";
      done = DeleteEntry(1) == 1 && PlanNewEntry(&plan) == 1 && StoreNewEntry(plan, t) == 1;
    } else if (what == "entry header changed") {
      EntryTexts t;
      t.number = "M-2";
      t.kouji = "Ｙ改";
      t.year = 2020;
      t.month = 1;
      t.day = 2;
      done = ChangeEntryHeader(1, t);
    } else if (what == "entry total") {
      // As varo4 writes B2's total back.
      done = Tanpyou2SetTotal(nullptr, "ta002", "ta002002", 3, 7777.0) == 1;
    } else if (what == "entries moved") {
      done = MoveEntryInLedger(2, 0);
    } else if (what == "ledger on top") {
      done = NewLedger(2, "上の台帳", 0);
    } else if (what == "ledger above deleted") {
      done = DeleteLedger(0);
    } else if (what == "ledger deleted") {
      done = DeleteLedger(1);
    } else if (what == "ledger replaced") {
      // LB goes with its entries; the new ledger takes its id 2 and so its entry file
      // ta002, and its first entries the stems ta002001 and ta002002.
      done = DeleteLedger(1) == 1 && NewLedger(2, "新しい台帳", 0) == 1;
      for (const char* kouji : {"新一", "新二"}) {
        NewEntryPlan plan;
        EntryTexts t;
        t.kouji = kouji;
        done = done && PlanNewEntry(&plan) == 1 && StoreNewEntry(plan, t) == 1;
      }
    } else if (what == "ledger renamed") {
      done = ChangeLedger(1, "Ｂ改", 0);
    } else if (what == "ledgers moved") {
      done = MoveLedger(0, 2);
    }
    std::_Exit(done == 1 && boxes.boxes().empty() ? 0 : 3);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new Peer);

using ByStem = std::map<std::string, TanpEntryRecord>;
using ById = std::map<int, TanpLedgerRecord>;

class TwoProgramsTest : public Varo5Fixture {
 protected:
  void MakeBook() {
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "Ａ台帳");
    l[1] = Ledger(2, 2, "Ｂ台帳");
    l[2] = Ledger(3, 2, "Ｃ台帳");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> b(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) b[(size_t)i] = Entry(2, i + 1, 2, i == 1 ? "Ｙ" : "工事");
    WriteEntryFile(1, std::vector<TanpEntryRecord>(TANP_ENTRIES));
    WriteEntryFile(2, b);
    WriteEntryFile(3, std::vector<TanpEntryRecord>(TANP_ENTRIES));
    OpenBook();
  }
  void RunPeer(const std::string& what) {
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kPeerVar) + "=" + what});
    ASSERT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 300000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " " << status;
  }
  ByStem Entries(int ledgerId) {
    ByStem m;
    for (const TanpEntryRecord& r : ReadEntryFile(ledgerId))
      if (r.kind) m[FieldText(r.stem)] = r;
    return m;
  }
  std::vector<std::string> Order(int ledgerId) {
    std::vector<std::string> v;
    for (const TanpEntryRecord& r : ReadEntryFile(ledgerId))
      if (r.kind) v.push_back(FieldText(r.stem));
    return v;
  }
  ById Ledgers() {
    ById m;
    for (const TanpLedgerRecord& r : ReadLedgers())
      if (r.kind) m[r.id] = r;
    return m;
  }
  static bool Same(const TanpEntryRecord& a, const TanpEntryRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  static bool Same(const TanpLedgerRecord& a, const TanpLedgerRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  bool Refused() {
    for (const auto& b : boxes_->boxes())
      if (b.text.find("他で移動または削除されています") != std::string::npos) return true;
    return false;
  }
};

// The user chose entry B2 (place 1 of the open ledger LB) on a screen loaded before the
// other program's change.
TEST_F(TwoProgramsTest, EntryCommandsActOnTheEntryTheUserChose) {
  enum Command { kDelete, kHeader, kTotal, kMoveUp, kCopy, kMoveAway, kNew };
  const char* const names[] = {"delete", "header",     "total",    "move before B1",
                               "copy to LC", "move to LC", "new entry in LB"};
  const char* const peers[] = {"entry on top",  "entry above deleted", "entry deleted", "entry header changed",
                               "entries moved", "entry replaced",      "ledger replaced"};
  const std::string b1 = "ta002001", b2 = "ta002002";
  for (const std::string peer : peers) {
    for (int c = kDelete; c <= kNew; ++c) {
      SCOPED_TRACE(std::string(peer) + ", then " + names[c]);
      TearDown();
      SetUp();
      MakeBook();
      ASSERT_EQ(FieldText(EntryAt(1).stem), b2);
      RunPeer(peer);
      const ByStem before = Entries(2);
      const std::vector<std::string> orderBefore = Order(2);
      // A new entry or ledger in the place of B2 or LB carries its stem or file, not B2.
      const bool ledgerGone = peer == "ledger replaced";
      const bool gone = !before.count(b2) || peer == "entry replaced" || ledgerGone;
      const bool b1Gone = !before.count(b1) || ledgerGone;
      std::string sheetBefore, sheetAfter;
      plat::ReadWholeFile(std::string(kData) + b2 + ".dt1", sheetBefore);

      int result = 0;
      EntryTexts t;
      t.number = "M-2";
      t.kouji = "新工事";
      t.year = 2021;
      t.month = 3;
      t.day = 4;
      auto sheet = std::make_unique<SheetBlock>();
      switch (c) {
        case kDelete: result = DeleteEntry(1); break;
        case kHeader: result = ChangeEntryHeader(1, t); break;
        case kTotal:
          sheet->rows[0].kind = 1;
          sheet->rows[0].flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
          sheet->rows[0].amount = 3000;
          sheet->rows[0].costAmount = 3000;
          result = StoreEntrySheet(nullptr, 1, *sheet);
          break;
        case kMoveUp: result = MoveEntryInLedger(1, 0); break;
        case kCopy: result = CopyEntryToLedger(2, 1, 1, 3); break;
        case kMoveAway: result = MoveEntryToLedger(2, 1, 1); break;
        case kNew: {
          NewEntryPlan plan;
          EntryTexts n;
          n.kouji = "画面の新規";
          result = PlanNewEntry(&plan) == 1 ? StoreNewEntry(plan, n) : 0;
          break;
        }
      }
      const ByStem after = Entries(2);
      const ByStem moved = Entries(3);
      plat::ReadWholeFile(std::string(kData) + b2 + ".dt1", sheetAfter);
      const bool refusedHere = c == kNew ? ledgerGone : gone || (c == kMoveUp && b1Gone);
      if (refusedHere) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Refused());
        EXPECT_EQ(Order(2), orderBefore);
        for (const auto& [stem, r] : before) EXPECT_TRUE(after.count(stem) && Same(after.at(stem), r)) << stem;
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(sheetAfter, sheetBefore) << "the sheet under B2's stem";
        continue;
      }
      EXPECT_EQ(result, 1);
      EXPECT_FALSE(Refused());
      // Every other entry is as the other program left it.
      for (const auto& [stem, r] : before)
        if (stem != b2 || c == kNew) EXPECT_TRUE(after.count(stem) && Same(after.at(stem), r)) << stem;
      if (c == kNew) {
        EXPECT_EQ(after.size(), before.size() + 1);
        continue;
      }
      EXPECT_EQ(after.size(), before.size() - (c == kDelete || c == kMoveAway ? 1 : 0));
      const TanpEntryRecord& was = before.at(b2);
      switch (c) {
        case kDelete: EXPECT_FALSE(after.count(b2)); break;
        case kHeader:
          ASSERT_TRUE(after.count(b2));
          EXPECT_EQ(FieldText(after.at(b2).kouji), "新工事");
          EXPECT_EQ(after.at(b2).total, was.total);
          break;
        case kTotal: {
          ASSERT_TRUE(after.count(b2));
          TanpEntryRecord want = was;
          double amount = 0, amount2 = 0;
          GetGoukei(sheet.get(), 0, kSheetRows, &amount, &amount2, nullptr, nullptr, nullptr, nullptr, 1);
          want.total = amount2;
          EXPECT_NE(was.total, amount2);
          EXPECT_TRUE(Same(after.at(b2), want)) << FieldText(after.at(b2).kouji) << " " << after.at(b2).total;
          break;
        }
        case kMoveUp: {
          const std::vector<std::string> order = Order(2);
          const auto p1 = std::find(order.begin(), order.end(), b1), p2 = std::find(order.begin(), order.end(), b2);
          ASSERT_TRUE(p2 != order.end() && p1 != order.end());
          EXPECT_EQ(p2 + 1, p1) << "B2 is now right before B1";
          EXPECT_TRUE(Same(after.at(b2), was));
          break;
        }
        case kCopy:
        case kMoveAway:
          ASSERT_EQ(moved.size(), 1u);
          EXPECT_EQ(FieldText(moved.begin()->second.kouji), FieldText(was.kouji));
          EXPECT_EQ(moved.begin()->second.total, was.total);
          EXPECT_EQ(after.count(b2), c == kCopy ? 1u : 0u);
          break;
      }
    }
  }
}

// The user chose ledger LB (slot 1) on a screen loaded before the other program's change.
TEST_F(TwoProgramsTest, LedgerCommandsActOnTheLedgerTheUserChose) {
  enum Command { kOpen, kDelete, kRename, kMoveUp };
  const char* const names[] = {"open", "delete", "rename", "move before LA"};
  const char* const peers[] = {"ledger on top", "ledger above deleted", "ledger deleted", "ledger renamed",
                               "ledgers moved", "ledger replaced"};
  for (const std::string peer : peers) {
    for (int c = kOpen; c <= kMoveUp; ++c) {
      SCOPED_TRACE(std::string(peer) + ", then " + names[c]);
      TearDown();
      SetUp();
      MakeBook();
      Varo5().currentLedger = 2;   // LC open; the user points at LB
      LoadVaro5Blocks();
      ASSERT_EQ(LedgerAt(1).id, 2);
      RunPeer(peer);
      const ById before = Ledgers();
      const ByStem entriesBefore = before.count(2) ? Entries(2) : ByStem{};
      // The new ledger in LB's place carries its id 2 and file ta002, not LB.
      const bool gone = !before.count(2) || peer == "ledger replaced", aGone = !before.count(1);
      std::vector<int> orderBefore;
      for (const TanpLedgerRecord& r : ReadLedgers())
        if (r.kind) orderBefore.push_back(r.id);

      int result = 0;
      switch (c) {
        case kOpen: result = OpenLedgerAt(1); break;
        case kDelete: result = DeleteLedger(1); break;
        case kRename: result = ChangeLedger(1, "新台帳名", 1); break;
        case kMoveUp: result = MoveLedger(0, 1); break;
      }
      const ById after = Ledgers();
      std::vector<int> order;
      for (const TanpLedgerRecord& r : ReadLedgers())
        if (r.kind) order.push_back(r.id);
      if (gone || (c == kMoveUp && aGone)) {
        EXPECT_NE(result, 1);
        EXPECT_TRUE(Refused());
        EXPECT_EQ(order, orderBefore);
        for (const auto& [id, r] : before) EXPECT_TRUE(after.count(id) && Same(after.at(id), r)) << id;
        const ByStem entriesAfter = before.count(2) ? Entries(2) : ByStem{};
        EXPECT_EQ(entriesAfter.size(), entriesBefore.size());
        for (const auto& [stem, r] : entriesBefore) {
          EXPECT_TRUE(entriesAfter.count(stem) && Same(entriesAfter.at(stem), r)) << stem;
          EXPECT_TRUE(HasAnyEntryFile(stem)) << stem;
        }
        continue;
      }
      EXPECT_EQ(result, 1);
      EXPECT_FALSE(Refused());
      for (const auto& [id, r] : before)
        if (id != 2) EXPECT_TRUE(after.count(id) && Same(after.at(id), r)) << id;
      switch (c) {
        case kOpen:
          EXPECT_EQ(LedgerAt(Varo5().currentLedger).id, 2);
          EXPECT_EQ(FieldText(EntryAt(0).stem), FieldText(ReadEntryFile(2)[0].stem));
          break;
        case kDelete:
          EXPECT_FALSE(after.count(2));
          EXPECT_FALSE(HasAnyEntryFile("ta002002"));
          break;
        case kRename:
          EXPECT_EQ(FieldText(after.at(2).name), "新台帳名");
          break;
        case kMoveUp: {
          const auto pa = std::find(order.begin(), order.end(), 1), pb = std::find(order.begin(), order.end(), 2);
          EXPECT_EQ(pb + 1, pa) << "LB is now right before LA";
          break;
        }
      }
    }
  }
}

// The user picked B1, B2 and B3 for a combined entry in LC; the other program then
// changed LB before the user's OK. The combined entry lists the picks as the entry files
// hold them now and says which changed; a pick that went refuses it, naming the pick.
TEST_F(TwoProgramsTest, ACombinedEntryTakesItsPicksAsTheFilesHoldThemNow) {
  for (const std::string peer : {"entry total", "entry header changed", "entries moved", "entry on top",
                                 "entry deleted", "entry replaced", "ledger replaced"}) {
    SCOPED_TRACE(peer);
    TearDown();
    SetUp();
    MakeBook();
    const std::vector<TanpEntryRecord> picks = {EntryAt(0), EntryAt(1), EntryAt(2)};
    Varo5().currentLedger = 2;   // LC, empty, takes the combined entry
    LoadVaro5Blocks();
    RunPeer(peer);
    const ByStem now = Entries(2);
    NewEntryPlan plan;
    EntryTexts t;
    t.kouji = "総合";
    const int result = PlanNewEntry(&plan) == 1 ? StoreNewEntry(plan, t, &picks) : 0;
    const ByStem made = Entries(3);
    const bool gone = peer == "entry deleted" || peer == "entry replaced" || peer == "ledger replaced";
    if (gone) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(Refused());
      EXPECT_TRUE(made.empty());
      EXPECT_FALSE(HasAnyEntryFile("ta003001")) << "no sheet of a combined entry left";
      continue;
    }
    EXPECT_EQ(result, 1);
    ASSERT_EQ(made.size(), 1u);
    const TanpEntryRecord& c = made.begin()->second;
    double sum = 0;
    for (const TanpEntryRecord& p : picks) sum += now.at(FieldText(p.stem)).total;
    EXPECT_EQ(c.total, sum) << "the totals as they are now";
    auto sheet = std::make_unique<SheetBlock>();
    ASSERT_EQ(ReadSheet1(nullptr, (std::string(kData) + FieldText(c.stem)).c_str(), sheet.get()), 1);
    for (size_t i = 0; i < picks.size(); ++i)
      EXPECT_EQ(FieldText(sheet->rows[i].name), FieldText(now.at(FieldText(picks[i].stem)).kouji)) << i;
    const bool changed = peer == "entry total" || peer == "entry header changed";
    bool said = false;
    for (const auto& b : boxes_->boxes()) said = said || b.text.find("他で変更されています") != std::string::npos;
    EXPECT_EQ(said, changed);
  }
}

// A set of LB saved to the removable disk and restored into LB as the screen showed it:
// after a rename elsewhere it goes into LB; after the other program deleted LB and made a
// new ledger, which took its id and file, it is refused and the new ledger keeps its own.
TEST_F(TwoProgramsTest, RestoreGoesOnlyIntoTheLedgerTheUserChose) {
  for (const std::string peer : {"ledger renamed", "ledger replaced"}) {
    SCOPED_TRACE(peer);
    TearDown();
    SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
    MakeBook();
    ASSERT_EQ(SaveLedgerToDisk(nullptr, "A:\\", "Ｂ保管", LedgerAt(1), "", {}), 1);
    LoadVaro5Blocks();
    ASSERT_EQ(LedgerAt(1).id, 2);
    RunPeer(peer);
    const ByStem before = Entries(2);
    LedgerRestoreRequest q;
    q.place = 1;
    q.drive = "A:\\";
    q.setName = "Ｂ保管";
    q.savedStem = "ta002";
    q.volumes = 1;
    const int result = RestoreLedgerFromDisk(nullptr, q, [] { return 2; });
    const ByStem after = Entries(2);
    if (peer == "ledger replaced") {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(Refused());
      ASSERT_EQ(after.size(), before.size());
      for (const auto& [stem, r] : before) EXPECT_TRUE(after.count(stem) && Same(after.at(stem), r)) << stem;
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Refused());
    EXPECT_EQ(after.size(), before.size() + 3) << "LB's three entries once more";
  }
}

}  // namespace
