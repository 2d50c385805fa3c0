// Moves and deletes of estimates, customers and groups with every file step failed in
// turn (open, read, write, sync, rename, remove): afterwards the cabinet's files are byte
// for byte as before or as the finished operation leaves them, a failure answers 0 and
// leaves the program's tables as they were. A remove that fails after the records were
// written may leave files no record names; it is reported.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "cabinetfixture.h"
#include "cabinettree.h"
#include "plat/faultinject.h"

using namespace cabinet;

namespace {

using Snapshot = std::map<std::string, std::string>;

class CabinetFaultTest : public CabinetFixture {
 protected:
  // Year 3: group "一" with customer 0 (two estimates, one with a drawing and documents, one
  // invoice) and customer 1 (one estimate); group "二" with customer 0 (one estimate).
  void SetUp() override {
    CabinetFixture::SetUp();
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

  Snapshot Snap() {
    Snapshot s;
    const std::filesystem::path root = Host(kData);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::ifstream f(e.path(), std::ios::binary);
      s[std::filesystem::relative(e.path(), root).string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return s;
  }
  void Restore(const Snapshot& s) {
    const std::filesystem::path root = Host(kData);
    for (const auto& [path, bytes] : Snap())
      if (!s.count(path)) std::filesystem::remove(root / path);
    for (const auto& [path, bytes] : s) {
      std::ofstream f(root / path, std::ios::binary | std::ios::trunc);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  static bool SameTables(const CabinetState& a, const CabinetState& b) {
    return std::memcmp(&a.grp, &b.grp, sizeof a.grp) == 0 && std::memcmp(&a.tan, &b.tan, sizeof a.tan) == 0 &&
           std::memcmp(&a.hik, &b.hik, sizeof a.hik) == 0;
  }

  // Runs op once whole, then once with each of its file steps failing.
  void FaultLoop(const std::function<int()>& op) {
    const Snapshot before = Snap();
    const auto state = std::make_unique<CabinetState>(S());
    std::vector<std::pair<plat::test::FileStep, int>> steps;
    int whole = 0;
    steps = plat::test::FileStepsOf([&] { whole = op(); });
    ASSERT_EQ(whole, 1);
    const Snapshot after = Snap();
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
      if (now == before) {
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(SameTables(S(), *state));
        continue;
      }
      if (now == after) continue;
      // The records are written; a file that should have gone stayed, and is reported.
      bool leftovers = step == plat::test::FileStep::Remove;
      for (const auto& [path, bytes] : after) leftovers = leftovers && now.count(path) && now.at(path) == bytes;
      for (const auto& [path, bytes] : now)
        if (!after.count(path)) {
          leftovers = leftovers && before.count(path) && before.at(path) == bytes &&
                      path.find(".grp") == std::string::npos;
        }
      std::string differs;
      for (const auto& [path, bytes] : now)
        if (!after.count(path) || after.at(path) != bytes) differs += " " + path + (before.count(path) && before.at(path) == bytes ? "(as before)" : "");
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

  int g1 = -1, g2 = -1;
};

TEST_F(CabinetFaultTest, EstimateMovedToAnotherCustomer) {
  FaultLoop([&] { return MoveHikRecord(3, g2, 0, 3, g1, 0, 0); });
}

TEST_F(CabinetFaultTest, EstimateMovedWithinItsDrawer) {
  FaultLoop([&] { return MoveHikRecord(3, g1, 0, 3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, CustomerMovedToAnotherGroup) {
  FaultLoop([&] { return MoveTanRecord(3, g1, 0, 3, g2, 1); });
}

TEST_F(CabinetFaultTest, EstimateDeleted) {
  FaultLoop([&] { return DeleteHikRecord(3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, CustomerDeleted) {
  FaultLoop([&] { return DeleteTanRecord(3, g1, 0); });
}

TEST_F(CabinetFaultTest, GroupDeleted) {
  FaultLoop([&] { return DeleteGrpRecord(3, g1); });
}

}  // namespace
