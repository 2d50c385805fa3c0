// A customer moved, or a year copied, killed (SIGKILL) at each of its file steps in a child
// process; then the cabinet starts again and the command is given again, and the year's
// customers, drawers and estimates are judged.
#include <algorithm>
#include <set>

#include <signal.h>

#include "cabinet/identity.h"
#include "cabinetfaultfixture.h"
#include "treefiles_int.h"
#include "uldratest/stagedkill.h"

using namespace cabinet;

namespace {

class CabinetKillTest : public CabinetFaultTest {
 protected:
  // The customers of a year by name, each with the estimates its drawers name per data
  // kind, in the order of their shelves ("東電設 2/1"); a customer whose drawer file is
  // missing, an estimate without its files, or a drawer file no customer names is put in
  // *faults.
  std::vector<std::string> Census(int year, std::string* faults) {
    std::vector<std::string> out;
    std::set<std::string> named;
    auto grp = std::make_unique<GrpBlock>();
    auto tan = std::make_unique<TanBlock>();
    auto hik = std::make_unique<HikBlock>();
    if (ReadGrpBlock(GrpFilePath(year).c_str(), grp.get()) != kRead) return out;
    for (const GrpRecord& g : grp->rec) {
      if (g.flag == 0) continue;
      if (ReadTanBlock(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), tan.get()) != kRead) {
        *faults += " shelf of " + FieldText(g.name);
        continue;
      }
      for (const TanRecord& t : tan->rec) {
        if (t.flag == 0) continue;
        const std::string stem = FieldText(t.hikStem), name = FieldText(t.name);
        named.insert(stem);
        std::string entry = name;
        for (int kind : {1, 2}) {
          if (ReadHikBlock(HikFilePathOfStem(stem, kind).c_str(), hik.get()) != kRead) {
            *faults += " " + name + "(" + stem + ") has no drawer " + std::to_string(kind) + ";";
            continue;
          }
          int n = 0;
          for (const HikRecord& r : hik->rec) {
            if (r.flag == 0) continue;
            ++n;
            if (!plat::FileExists(DataFolder(kind) + FieldText(r.stem) + ".atr"))
              *faults += " estimate " + FieldText(r.stem) + " without files;";
          }
          entry += (kind == 1 ? " " : "/") + std::to_string(n);
        }
        out.push_back(entry);
      }
    }
    for (int kind : {1, 2})
      for (const plat::FileInfo& f : plat::ListFiles(DataFolder(kind) + "*.hik")) {
        const std::string stem = f.name.substr(0, f.name.size() - 4);
        char year2[16];
        MakeGrpName(year2, year, 0);
        if (stem.compare(0, 2, year2) == 0 && !named.count(stem)) *faults += " drawer " + f.name + " of no customer;";
      }
    return out;
  }

  // Kills op at each of its file steps (reads aside) in a child process; then the cabinet
  // starts again, op is given again, and check judges the files. Returns the kill points
  // after which check found a fault, with the fault, one a line; *points takes their number.
  std::string KillLoop(const std::function<int()>& op, const std::function<std::string()>& check, int* points) {
    const Snapshot before = DataFiles(true);  // each run starts from the same lists of marks too
    const auto state = std::make_unique<CabinetState>(S());
    std::vector<std::pair<plat::test::FileStep, int>> steps = plat::test::FileStepsOf([&] { op(); });
    std::string bad;
    *points = 0;
    for (const auto& [step, n] : steps) {
      if (step == plat::test::FileStep::Read) continue;
      ++*points;
      const std::string at = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
      Restore(before, DataFiles(true));
      DeleteFile(LeftoverListFile().c_str());
      S() = *state;
      std::string point;
      const int status = plat::test::RunInChild(
          [&, step = step, n = n] {
            plat::test::FileFault kill(step, n, plat::test::kKillAtStep);
            op();
            return true;
          },
          &point);
      EXPECT_EQ(status, 128 + SIGKILL) << at;
      RemoveListedLeftovers();  // the next start
      S() = *state;
      LoadGrpTable(S().yearIndex);
      op();
      const std::string fault = check();
      if (!fault.empty()) bad += at + ":" + fault + "\n";
    }
    Restore(before, DataFiles(true));
    DeleteFile(LeftoverListFile().c_str());
    S() = *state;
    return bad;
  }

};

// A customer moved, or a year copied, killed at any file step: once the cabinet has
// started again and the command is given again, every customer is on its shelf once with
// its drawers and estimates, and no drawer is left that no customer names.
TEST_F(CabinetKillTest, CustomerMoveKilledAnywhereEndsWholeOnceGivenAgain) {
  std::string faults;
  const std::vector<std::string> was = Census(3, &faults);
  ASSERT_EQ(was.size(), 3u);
  ASSERT_EQ(faults, "");
  // The marks the customer's estimates carry at their stems: its old drawers' lists must know
  // them once the move stands, however it came to its end.
  LoadTanTable(3, g1);
  const std::string oldStem = FieldText(S().tan.rec[0].hikStem);
  std::vector<std::pair<int, HikRecord>> carried;
  for (int kind : {1, 2}) {
    const auto drawer = ReadDrawer(oldStem, kind);
    for (const HikRecord& r : drawer->rec)
      if (r.flag != 0) carried.emplace_back(kind, r);
  }
  ASSERT_GE(carried.size(), 2u);
  int points = 0;
  const std::string bad = KillLoop([&] { return MoveTanRecord(3, g1, 0, 3, g2, 1); },
                                   [&] {
                                     std::string f;
                                     for (const auto& [kind, r] : carried) {
                                       FormerHikMarks list;
                                       ReadFormerHikMarks(DrawerPath(oldStem, kind), &list);
                                       if (!list.Holds(r.mituIdx, FieldText(r.stem), HikMark(r)))
                                         f += " the mark of " + FieldText(r.stem) + " is not noted;";
                                     }
                                     std::vector<std::string> now = Census(3, &f), want = was;
                                     std::sort(now.begin(), now.end());
                                     std::sort(want.begin(), want.end());
                                     if (now != want) {
                                       f += " customers:";
                                       for (const std::string& c : now) f += " [" + c + "]";
                                     }
                                     return f;
                                   },
                                   &points);
  EXPECT_GT(points, 10);
  EXPECT_EQ(bad, "") << "of " << points << " kill points";
}

TEST_F(CabinetKillTest, YearCopyKilledAnywhereLeavesNoCustomerWithoutDrawers) {
  std::string faults;
  ASSERT_EQ(Census(3, &faults).size(), 3u);
  int points = 0;
  const std::string bad = KillLoop([&] { return CopyGrpYear(4, 3); },
                                   [&] {
                                     std::string f;
                                     const std::vector<std::string> now = Census(4, &f);
                                     if (now.size() < 3) f += " customers lost";
                                     return f;
                                   },
                                   &points);
  EXPECT_GT(points, 5);
  EXPECT_EQ(bad, "") << "of " << points << " kill points";
}

}  // namespace
