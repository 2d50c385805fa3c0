// The library's rewrites of masters, history lists, ledgers and settings when a file step
// fails: every open, read, write, sync and rename they take is made to fail in turn (the file
// layer's fault seam, which works as root too); each failure is reported by the result
// and leaves the old file byte for byte.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "plat/faultinject.h"
#include "tirnel3/history.h"
#include "tirnel3/keihi.h"
#include "tirnel3/ledger.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/smallmst.h"

namespace {

using plat::test::FileFault;
using plat::test::FileStep;

struct Rewrite {
  const char* what;
  std::string file;              // the file it rewrites
  std::string old;               // its content before
  std::function<int()> run;
  int done;                      // the result of a rewrite that went through
  int failed;                    // the result that reports a failure
};

class FailPathTest : public DataTest {
 protected:
  void Check(const Rewrite& c) {
    SCOPED_TRACE(c.what);
    Put(c.file, c.old);
    int result = 0;
    const auto steps = plat::test::FileStepsOf([&] { result = c.run(); });
    ASSERT_EQ(result, c.done);
    const std::string after = Get(c.file);
    ASSERT_NE(after, c.old) << "the rewrite changes the file";
    for (auto [step, n] : steps) {
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      Put(c.file, c.old);
      {
        FileFault fault(step, n);
        result = c.run();
      }
      const std::string now = Get(c.file);
      const bool reading = step == FileStep::Open || step == FileStep::Read;
      if (reading && result == c.done) {
        // A file the rewrite can do without: the settings file, read with defaults (the
        // rewrite then works in the folder the defaults give, or here).
        EXPECT_TRUE(now == after || now == c.old) << "a rewrite that went through is whole";
        continue;
      }
      // A file that cannot be read may read as "nothing to change"; every failed step of
      // the writing is reported.
      if (!reading) {
        EXPECT_EQ(result, c.failed);
      }
      EXPECT_NE(result, c.done);
      EXPECT_TRUE(now == c.old) << "the old file stays byte for byte (" << now.size() << " bytes now)";
    }
  }
  static std::string Pad(const std::string& s, size_t w) { return s + std::string(w - s.size(), ' '); }
  static std::string KindLine(int group, int kind, const char* name) {
    return Pad(std::to_string(group), 4) + Pad(std::to_string(kind), 4) + Pad(name, 60) +
           "0    0    0    0    0    100  100  100  ";
  }
};

TEST_F(FailPathTest, Masters) {
  const std::string kinds = std::string(kMst) + "zairyou2.mst";
  const std::string oldKinds = Crlf({KindLine(1, 1, "a"), KindLine(2, 1, "b")});
  static ZaiKindRec k{};
  k.kindCode = 7;
  std::strcpy(k.name, "new");
  static ZaiItemRec item{};
  item.itemNo = 3;
  std::strcpy(item.name, "wire");
  const std::string items = std::string(kMst) + "zai002-3.mst";
  const std::string keihi = std::string(kTrade) + "keihi.mst";
  const std::string oldKeihi = "1,a,10,0,0,0,0,0,0,0\r\n2,,5,0,0,0,0,0,0,0\r\n";
  static char units[2][TANNI_SLOT] = {"m", "kg"};
  const Rewrite cases[] = {
      {"UpdateZaiMst2_1", kinds, oldKinds, [] { return UpdateZaiMst2_1(&k, 1, 1, 1, 0); }, 1, 0},
      {"DelZaiMst2_1", kinds, oldKinds, [] { return DelZaiMst2_1(2, 1, 0); }, 1, 0},
      {"UpdateZaiMst3", items, "", [] { return UpdateZaiMst3(&item, 2, 1, 1, 1, 1, 0); }, 1, 0},
      {"DelZaiMst3Group", items, "000000000000   1   1   1   a\r\n000000000000   2   1   1   b\r\n",
       [] { return DelZaiMst3Group(2, 2, 1, 0); }, 1, 0},
      {"AddKeihiMst", keihi, oldKeihi, [] { return AddKeihiMst("b", 3, 1, 2, 3, 4, 5, 6, 7, '1', 1); }, 0, -1},
      {"UpdateKeihiMst_2", keihi, oldKeihi,
       [] { return UpdateKeihiMst_2("c", 4, 0, 0, 0, 0, 0, 0, 0, 0, '1', 1); }, 1, -1},
      {"UpdateTanniMst", std::string(kTrade) + "tanni.mst", "x\r\n", [] { return UpdateTanniMst(units, 2, 1); }, 1, 0},
  };
  for (const Rewrite& c : cases) Check(c);
}

TEST_F(FailPathTest, HistoryLedgerAndSettings) {
  const std::string hist = std::string(kSys) + "histry.mst";
  std::string oldHist(100, '\0');
  oldHist[1] = 1;
  oldHist += std::string(3000, '\0') + Pad("old", HIST_SLOT);
  static char slots[1][HIST_SLOT] = {"listed"};
  static std::vector<char> block(TANP2_BLOCK, 'b');
  const std::string folder = "C:\\ULDRA\\DATA\\単票\\";
  const Rewrite cases[] = {
      {"UpdateHist", hist, oldHist, [] { return UpdateHist(1, "typed"); }, 1, 0},
      {"WriteHist", hist, oldHist, [] { return WriteHist(1, 1, slots); }, 1, 0},
      {"Tanpyou1Write", folder + "daichou.tnp", std::string(TANP1_BLOCK, 'a'),
       [folder] { return Tanpyou1Write(folder.c_str(), block.data(), 3); }, 1, 0},
      {"Tanpyou2Write", folder + "ta001", std::string(TANP2_BLOCK, 'a'),
       [folder] { return Tanpyou2Write(folder.c_str(), "ta001", block.data(), 3); }, 1, 0},
      {"SetNebikiIni", kIni, std::string(kNamesSystem) + "[NEBIKI]\r\nFORM=1\r\n", [] { return SetNebikiIni(2) != 0; }, 1, 0},
      {"SetInsideTaxNameIni", kIni, kNamesSystem, [] { return SetInsideTaxNameIni("内税") != 0; }, 1, 0},
  };
  for (const Rewrite& c : cases) Check(c);
}

}  // namespace
