// Moves and deletes of estimates, customers and groups with every file step failed in
// turn (open, read, write, sync, rename, remove): afterwards the cabinet's files are byte
// for byte as before or as the finished operation leaves them, a failure answers 0 and
// leaves the program's tables as they were. A remove that fails after the records were
// written may leave files no record names; it is reported. What a move left behind is
// gone once the cabinet starts again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <signal.h>

#include "cabinetfixture.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "treefiles_int.h"
#include "varo3ini.h"
#include "plat/faultinject.h"
#include "uldratest/stagedkill.h"

using namespace cabinet;

namespace {

using Snapshot = std::map<std::string, std::string>;

class CabinetFaultTest : public CabinetFixture {
 protected:
  // Year 3: group "一" with customer 0 (two estimates, one with a drawing and documents, one
  // invoice) and customer 1 (one estimate); group "二" with customer 0 (one estimate).
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kIni);
    plat::MakeDirs(kIni);
    InstallationMark(true);  // made once here: every run of an operation takes the same steps
    OpenYear(3);
    g1 = AddGroup("一");
    g2 = AddGroup("二");
    AddCustomer(g1, 0, "東電設");
    AddCustomer(g1, 1, "西電設");
    AddCustomer(g2, 0, "南電設", 1);
    OpenCustomer(g1, 0);
    AddEstimate("a");
    AddEstimate("b", 1, true);
    SwitchDataKind(2);
    AddEstimate("invoice");
    SwitchDataKind(1);
    OpenCustomer(g1, 1);
    AddEstimate("d");
    OpenCustomer(g2, 0);
    AddEstimate("e");
    OpenCustomer(g1, 0);
  }

  Snapshot Snap() { return DataFiles(); }
  void Restore(const Snapshot& s) {
    const std::filesystem::path root = Host(kData);
    for (const auto& [path, bytes] : Snap())
      if (!s.count(path)) std::filesystem::remove(root / path);
    for (const auto& [path, bytes] : s) {
      std::ofstream f(root / path, std::ios::binary | std::ios::trunc);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  static Snapshot WithoutMarks(Snapshot s) {
    for (auto& [path, bytes] : s) bytes = WithoutHikMarks(path, std::move(bytes));
    return s;
  }
  static bool SameTables(const CabinetState& a, const CabinetState& b) {
    return std::memcmp(&a.grp, &b.grp, sizeof a.grp) == 0 && std::memcmp(&a.tan, &b.tan, sizeof a.tan) == 0 &&
           std::memcmp(&a.hik, &b.hik, sizeof a.hik) == 0;
  }

  // Runs op once whole, then once with each of its file steps failing. With nextStart,
  // the cabinet's next start (its removal of listed leftovers) follows each failed run,
  // and then no file is left that neither the state before nor the finished one has.
  void FaultLoop(const std::function<int()>& op, bool nextStart = false) {
    const Snapshot before = Snap();
    const auto state = std::make_unique<CabinetState>(S());
    std::vector<std::pair<plat::test::FileStep, int>> steps;
    int whole = 0;
    steps = plat::test::FileStepsOf([&] { whole = op(); });
    ASSERT_EQ(whole, 1);
    // What a finished run leaves, but for the marks it draws anew each time.
    const Snapshot after = WithoutMarks(Snap());
    ASSERT_NE(after, before);
    int removes = 0;
    for (const auto& [step, n] : steps) {
      removes += step == plat::test::FileStep::Remove;
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      Restore(before);
      S() = *state;
      boxes_.Clear();
      int r;
      {
        plat::test::FileFault fault(step, n);
        r = op();
        EXPECT_TRUE(fault.Fired());
      }
      const Snapshot now = Snap();
      if (nextStart) {
        RemoveListedLeftovers();
        const Snapshot settled = WithoutMarks(Snap());
        std::string stayed;
        for (const auto& [path, bytes] : settled)
          if (!(settled == WithoutMarks(before)) && (!after.count(path) || after.at(path) != bytes)) stayed += " " + path;
        EXPECT_TRUE(settled == WithoutMarks(before) || settled == after)
            << "files stayed after the next start:" << stayed;
        EXPECT_FALSE(plat::FileExists(LeftoverListFile())) << "the list outlives its files";
      }
      if (now == before) {
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(SameTables(S(), *state));
        if (said_) EXPECT_FALSE(boxes_.boxes().empty()) << "the failure was not said";
        continue;
      }
      if (WithoutMarks(now) == after) continue;
      // The records are written; a file that should have gone stayed, and is reported.
      bool leftovers = step == plat::test::FileStep::Remove;
      for (const auto& [path, bytes] : after)
        leftovers = leftovers && now.count(path) && WithoutHikMarks(path, now.at(path)) == bytes;
      for (const auto& [path, bytes] : now)
        if (!after.count(path)) {
          leftovers = leftovers && before.count(path) && before.at(path) == bytes &&
                      path.find(".grp") == std::string::npos;
        }
      std::string differs;
      for (const auto& [path, bytes] : now)
        if (!after.count(path) || after.at(path) != WithoutHikMarks(path, bytes)) differs += " " + path + (before.count(path) && before.at(path) == bytes ? "(as before)" : "");
      for (const auto& [path, bytes] : after)
        if (!now.count(path)) differs += " -" + path;
      EXPECT_TRUE(leftovers) << "neither the state before nor the finished one:" << differs;
      EXPECT_EQ(r, 1);
      EXPECT_FALSE(boxes_.boxes().empty()) << "the file that stayed is reported";
    }
    EXPECT_GT(steps.size(), 3u);
    Restore(before);
    S() = *state;
    (void)removes;
  }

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
    const Snapshot before = Snap();
    const auto state = std::make_unique<CabinetState>(S());
    std::vector<std::pair<plat::test::FileStep, int>> steps = plat::test::FileStepsOf([&] { op(); });
    std::string bad;
    *points = 0;
    for (const auto& [step, n] : steps) {
      if (step == plat::test::FileStep::Read) continue;
      ++*points;
      const std::string at = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
      Restore(before);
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
    Restore(before);
    DeleteFile(LeftoverListFile().c_str());
    S() = *state;
    return bad;
  }

  static constexpr const char* kIni = "C:\\ULDRA\\varo3\\";
  int g1 = -1, g2 = -1;
  bool said_ = false;  // a failure that leaves the files as they were is said in a message
};

TEST_F(CabinetFaultTest, EstimateMovedToAnotherCustomer) {
  FaultLoop([&] { return MoveHikRecord(3, g2, 0, 3, g1, 0, 0); }, true);
}

TEST_F(CabinetFaultTest, EstimateMovedWithinItsDrawer) {
  FaultLoop([&] { return MoveHikRecord(3, g1, 0, 3, g1, 0, 1); }, true);
}

TEST_F(CabinetFaultTest, CustomerMovedToAnotherGroup) {
  FaultLoop([&] { return MoveTanRecord(3, g1, 0, 3, g2, 1); }, true);
}

// A customer moved, or a year copied, killed at any file step: once the cabinet has
// started again and the command is given again, every customer is on its shelf once with
// its drawers and estimates, and no drawer is left that no customer names.
TEST_F(CabinetFaultTest, CustomerMoveKilledAnywhereEndsWholeOnceGivenAgain) {
  std::string faults;
  const std::vector<std::string> was = Census(3, &faults);
  ASSERT_EQ(was.size(), 3u);
  ASSERT_EQ(faults, "");
  int points = 0;
  const std::string bad = KillLoop([&] { return MoveTanRecord(3, g1, 0, 3, g2, 1); },
                                   [&] {
                                     std::string f;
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

TEST_F(CabinetFaultTest, YearCopyKilledAnywhereLeavesNoCustomerWithoutDrawers) {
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

TEST_F(CabinetFaultTest, EstimateDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteHikRecord(3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, EstimateMovedByHandWithinItsDrawer) {
  said_ = true;
  const std::string drawer = FieldText(S().tan.rec[0].hikStem);
  FaultLoop([&] { return MoveHikInDrawer(drawer.c_str(), 1, 0); });
}

TEST_F(CabinetFaultTest, EstimatesCleared) {
  said_ = true;
  FaultLoop([&] { return ClearHikDrawer(3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, FlagAndHeaderChanged) {
  said_ = true;
  FaultLoop([&] { return SetHikFlag(0, 1, 3); });
  FaultLoop([&] {
    const cabinet::HikRecord shown = S().hik.rec[0];
    cabinet::PutText(S().hik.rec[0].kouji, "b改");
    return SaveHikRecord(0, 0, shown).empty() ? 0 : 1;
  });
}

TEST_F(CabinetFaultTest, CustomerChanged) {
  said_ = true;
  FaultLoop([&] {
    const TanRecord shown = S().tan.rec[0];
    cabinet::PutText(S().tan.rec[0].busho, "工務部");
    return SaveTanRecord(3, g1, 0, &shown);
  });
}

TEST_F(CabinetFaultTest, GroupMadeAndRenamed) {
  said_ = true;
  FaultLoop([&] { return NewGrpRecord(3, "三") == 2 ? 1 : 0; });
  FaultLoop([&] { return RenameGrpRecord(3, g2, "二改"); });
}

TEST_F(CabinetFaultTest, CustomerDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteTanRecord(3, g1, 0); });
}

TEST_F(CabinetFaultTest, GroupDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteGrpRecord(3, g1); });
}

TEST_F(CabinetFaultTest, CustomerMadeInAnEmptySlot) {
  FaultLoop([&] {
    std::memset(&S().tan.rec[4], 0, sizeof S().tan.rec[4]);
    cabinet::PutText(S().tan.rec[4].name, "北電設");
    return SaveTanRecord(3, g1, 4);
  });
}

TEST_F(CabinetFaultTest, EstimateMadeOnTop) {
  FaultLoop([&] {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "new");
    return CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 0 : 1;
  });
}

}  // namespace

namespace {

// The leftovers list is read at every start: what it may name is a stem of letters and
// digits in a data folder, nothing else.
TEST(LeftoverList, TakesStemsAndRefusesAnythingElse) {
  std::vector<LeftoverEntry> got;
  std::string why;
  ASSERT_TRUE(ParseLeftoverList("E1 0301A0011\r\nC 0301A0\nE2 0301A0011\r\n\r\n", &got, &why)) << why;
  const std::vector<LeftoverEntry> want = {{1, "0301A0011"}, {0, "0301A0"}, {2, "0301A0011"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(FormatLeftoverList(want), "E1 0301A0011\r\nC 0301A0\r\nE2 0301A0011\r\n");
  std::string many;
  for (int i = 0; i < 1001; ++i) many += "C 01\r\n";
  const std::string refused[] = {
      "E3 0301A0011",        "E1 ..\\..\\x",        "E1 0301A0011.atr", "C C:\\ULDRA",
      "E1 a/b",              "E1  0301",            "E1",               "X 0301",
      std::string("C 03\0x", 6), "E1 0123456789012345678901", many, std::string(70000, 'C')};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text.substr(0, 40));
    got = {{1, "x"}};
    why.clear();
    EXPECT_FALSE(ParseLeftoverList(text, &got, &why));
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace

// At the start, the files of a listed stem go unless a drawer names the stem again; a stem
// given to a new estimate leaves the list.
TEST_F(CabinetFaultTest, TheNextStartRemovesListedFilesOfStemsNoDrawerNames) {
  const std::string inUse = FieldText(S().hik.rec[0].stem);
  ASSERT_FALSE(inUse.empty());
  const std::string stray = inUse.substr(0, inUse.size() - 3) + "7F1";
  Put(DataFolder(1) + stray + ".atr", "old");
  Put(DataFolder(1) + stray + "-1.rzf", "old");
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 " + inUse + "\r\nE1 " + stray + "\r\n"));
  const Snapshot before = Snap();
  EXPECT_EQ(RemoveListedLeftovers(), 0);
  const Snapshot after = Snap();
  EXPECT_EQ(after.size(), before.size() - 2);
  for (const auto& [path, bytes] : after) EXPECT_EQ(path.find(stray), std::string::npos) << path;
  EXPECT_FALSE(plat::FileExists(LeftoverListFile()));

  // A refused list is reported and left; nothing is removed.
  Put(DataFolder(1) + stray + ".atr", "old");
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 ..\\" + stray + "\r\n"));
  boxes_.Clear();
  RemoveListedLeftovers();
  EXPECT_TRUE(plat::FileExists(DataFolder(1) + stray + ".atr"));
  EXPECT_EQ(boxes_.boxes().size(), 1u);

  // Given anew, the stem leaves the list.
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 " + stray + "\r\nC 99\r\n"));
  ForgetLeftovers(stray);
  std::string text, why, mark;
  std::vector<LeftoverEntry> left;
  ASSERT_TRUE(plat::ReadWholeFile(LeftoverListFile(), text));
  ASSERT_TRUE(ParseLeftoverList(text, &left, &why, &mark)) << why;
  EXPECT_EQ(left, (std::vector<LeftoverEntry>{{0, "99"}}));
}
