// varo4's total and print mark written back while another cabinet works on the same
// drawer: the other cabinet (this test program started again, on the same installation)
// deletes, puts a new estimate on top, changes headers or sorts between varo4's start and
// its save. The total and the mark go to the estimate varo4 was started with, wherever
// the drawer holds it now, and nowhere when it is gone.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cabinetfixture.h"
#include "gavrin3/estimate.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "ledgerops.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace {

using cabinet::FieldText;

const char kPeerVar[] = "VARO3_TOTAL_PEER";  // "<what>:<stem>:<host folder of the gate files>"

// The other cabinet: opens customer 3 of group 0 of year index 8 and changes its drawer
// as the cabinet's commands do, under the stem lock from the file as it is now.
//   top: a new estimate "上の見積" on top; delete: the record of stem goes;
//   header: every 工事名 gets "改"; sort: by amount, the smallest first.
struct TotalPeer : ::testing::Environment {
  void SetUp() override {
    const char* env = std::getenv(kPeerVar);
    if (!env) return;
    const std::string v = env;
    const size_t a = v.find(':'), b = v.find(':', a + 1);
    const std::string what = v.substr(0, a), stem = v.substr(a + 1, b - a - 1), gate = v.substr(b + 1);
    plat::MessageBoxScript boxes;
    SetSystemDrv("C:\\ULDRA\\");
    ResetCabinet();
    Cabinet().yearIndex = 8;
    OpenCabinetAt(8, 0, 3);
    bool done = false;
    if (what == "top") {
      cabinet::HikRecord rec{};
      cabinet::PutText(rec.kouji, "上の見積");
      done = !CreateHikRecordOnTop(nullptr, rec, 1).empty();
    } else {
      done = ChangeOpenDrawer([&](cabinet::HikBlock& hik) {
        if (what == "delete") {
          const int at = FindHikStem(hik, stem);
          if (at < 0) return false;
          RemoveHikSlot(hik, at);
        } else if (what == "header") {
          for (cabinet::HikRecord& r : hik.rec)
            if (r.flag) cabinet::PutText(r.kouji, FieldText(r.kouji) + "改");
        } else {
          SortDrawer(hik, 1, 2, 0);
        }
        return true;
      }) == 1;
    }
    std::ofstream(gate + "/done") << "x";
    std::_Exit(done ? 0 : 3);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new TotalPeer);

class TotalWriteBackTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    gate_ = plat::HostPath("C:\\gate");
    std::filesystem::create_directories(gate_);
    // Year 2005, group "東", customer 3 with Ｘ (made first, now in slot 1) and Ｙ (slot 0),
    // their amounts 1,000 and 2,000 stored.
    OpenYear(8);
    AddGroup("東");
    AddCustomer(0, 3, "山田設備");
    OpenCustomer(0, 3);
    x_ = NewEstimate("Ｘ", 1000);
    y_ = NewEstimate("Ｙ", 2000);
    ASSERT_EQ(UpdateSheetAttrKingaku(nullptr, Drawer().c_str(), Base(x_).c_str()), 1);
    ASSERT_EQ(UpdateSheetAttrKingaku(nullptr, Drawer().c_str(), Base(y_).c_str()), 1);
    ASSERT_EQ(Slot(x_), 1);
    ASSERT_EQ(Slot(y_), 0);
  }
  std::string NewEstimate(const char* kouji, double amount) {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, kouji);
    const std::string stem = CreateHikRecordOnTop(nullptr, rec, 1);
    EXPECT_FALSE(stem.empty());
    SetAmount(stem, amount);
    return stem;
  }
  // The estimate's level-1 sheet as varo4 saves it: one material row of amount.
  void SetAmount(const std::string& stem, double amount) {
    auto sheet = std::make_unique<SheetBlock>();
    ASSERT_EQ(ReadSheet1(nullptr, Base(stem).c_str(), sheet.get()), 1);
    SheetRow& r = sheet->rows[0];
    std::memset(&r, 0, sizeof r);
    r.kind = 1;
    r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
    r.amount = amount;
    ASSERT_EQ(WriteSheet1(nullptr, Base(stem).c_str(), sheet.get()), 1);
  }
  std::string Base(const std::string& stem) { return DataFolder(1) + stem; }
  std::string Drawer() { return HikFilePathOfStem(FieldText(S().tan.rec[3].hikStem), 1); }
  std::unique_ptr<cabinet::HikBlock> Now() {
    auto b = std::make_unique<cabinet::HikBlock>();
    EXPECT_EQ(cabinet::ReadHikBlock(Drawer().c_str(), b.get()), cabinet::kRead);
    return b;
  }
  int Slot(const std::string& stem) { return FindHikStem(*Now(), stem); }
  // The other cabinet's change, run to its end.
  void Peer(const std::string& what, const std::string& stem) {
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kPeerVar) + "=" + what + ":" + stem + ":" + gate_});
    ASSERT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 300000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " " << status;
  }

  std::string gate_, x_, y_;
};

// varo4 was started with Ｘ (drawer slot 1) or Ｙ (slot 0); the user changed the sheet to
// 3,000 and saves, or prints. What the other cabinet did in between decides where the
// record lies now.
TEST_F(TotalWriteBackTest, TotalAndPrintMarkGoToTheEstimateVaro4WasStartedWith) {
  struct Case {
    const char* what;
    bool onX;            // varo4 was started with Ｘ, else with Ｙ
    const char* peer;    // the other cabinet's change
    bool gone;           // varo4's estimate is no longer in the drawer
  } const cases[] = {
      {"a new estimate put on top", true, "top", false},
      {"the estimate above deleted", true, "delete:Y", false},
      {"the drawer sorted", true, "sort", false},
      {"headers changed", false, "header", false},
      {"the estimate itself deleted", false, "delete:Y", true},
  };
  for (const Case& c : cases) {
    for (const bool print : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (print ? ", printed" : ", saved"));
      ResetCabinet();
      TearDown();
      SetUp();
      const std::string mine = c.onX ? x_ : y_, other = c.onX ? y_ : x_;
      const double otherAmount = c.onX ? 2000 : 1000;
      const std::string peer = c.peer;
      const size_t colon = peer.find(':');
      Peer(peer.substr(0, colon), colon == std::string::npos ? "" : (peer.substr(colon + 1) == "Y" ? y_ : x_));
      auto before = Now();

      SetAmount(mine, 3000);
      const int result = print ? UpdateSheetAttrPrinted(Drawer().c_str(), Base(mine).c_str(), 2024, 6, 15)
                               : UpdateSheetAttrKingaku(nullptr, Drawer().c_str(), Base(mine).c_str());
      auto after = Now();
      const int at = FindHikStem(*after, mine);
      if (c.gone) {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(at, -1);
      } else {
        EXPECT_EQ(result, 1);
        ASSERT_GE(at, 0);
        if (print) {
          EXPECT_EQ(after->rec[at].printed, 1);
          EXPECT_EQ(after->rec[at].prnYear, 2024);
          EXPECT_EQ(after->rec[at].kingaku, c.onX ? 1000 : 2000);
        } else {
          EXPECT_EQ(after->rec[at].kingaku, 3000);
          EXPECT_EQ(after->rec[at].printed, 0);
        }
        // Only the fields the command is about changed: the other cabinet's header stays.
        cabinet::HikRecord want = before->rec[at];
        want.kingaku = after->rec[at].kingaku;
        want.roumu1 = after->rec[at].roumu1;
        want.roumu2 = after->rec[at].roumu2;
        want.printed = after->rec[at].printed;
        want.prnYear = after->rec[at].prnYear;
        want.prnMonth = after->rec[at].prnMonth;
        want.prnDay = after->rec[at].prnDay;
        EXPECT_EQ(std::memcmp(&want, &after->rec[at], sizeof want), 0);
      }
      // Every other record is as the other cabinet left it.
      for (int s = 0; s < cabinet::kHikSlots; ++s)
        if (s != at) EXPECT_EQ(std::memcmp(&before->rec[s], &after->rec[s], sizeof before->rec[s]), 0) << "slot " << s;
      const int o = FindHikStem(*after, other);
      if (o >= 0) {
        EXPECT_EQ(after->rec[o].kingaku, otherAmount);
        EXPECT_EQ(after->rec[o].printed, 0);
      }
    }
  }
}

}  // namespace
