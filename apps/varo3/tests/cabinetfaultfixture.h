// A small cabinet of one year for the tests that fail or kill a command at each of its file
// steps, and the loop that fails each step in turn and judges the files and tables after it.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinetfixture.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "varo3ini.h"
#include "plat/faultinject.h"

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
  // A read of the data folder with the lists of former marks (DataFiles(true)) as Snap() reads it.
  static Snapshot WithoutMarksLists(const Snapshot& whole) {
    Snapshot s;
    for (const auto& [path, bytes] : whole)
      if (!IsFormerMarksList(std::filesystem::path(path).filename().string())) s.emplace_hint(s.end(), path, bytes);
    return s;
  }
  // Puts the data folder back to s from now, a snapshot of it as it is: only the files
  // that differ are written, those s does not have removed.
  void Restore(const Snapshot& s, const Snapshot& now) {
    const std::filesystem::path root = Host(kData);
    for (const auto& [path, bytes] : now)
      if (!s.count(path)) std::filesystem::remove(root / path);
    for (const auto& [path, bytes] : s) {
      const auto it = now.find(path);
      if (it != now.end() && it->second == bytes) continue;
      std::ofstream f(root / path, std::ios::binary | std::ios::trunc);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  void Restore(const Snapshot& s) { Restore(s, Snap()); }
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
    const Snapshot beforeWhole = DataFiles(true);  // each run starts from the same lists too
    const Snapshot before = WithoutMarksLists(beforeWhole);
    const auto state = std::make_unique<CabinetState>(S());
    std::vector<std::pair<plat::test::FileStep, int>> steps;
    int whole = 0;
    steps = plat::test::FileStepsOf([&] { whole = op(); });
    ASSERT_EQ(whole, 1);
    // The data folder as the last run left it, read once after each run (and once after the
    // next start): the next run puts it back from there.
    Snapshot read = DataFiles(true);
    // What a finished run leaves, but for the marks it draws anew each time.
    const Snapshot after = WithoutMarks(WithoutMarksLists(read));
    ASSERT_NE(after, before);  // the data folder as the last run left it
    const Snapshot beforeUnmarked = WithoutMarks(before);
    int removes = 0;
    for (const auto& [step, n] : steps) {
      removes += step == plat::test::FileStep::Remove;
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      Restore(beforeWhole, read);
      S() = *state;
      boxes_.Clear();
      int r;
      {
        plat::test::FileFault fault(step, n);
        r = op();
        EXPECT_TRUE(fault.Fired());
      }
      read = DataFiles(true);
      const Snapshot now = WithoutMarksLists(read);
      if (nextStart) {
        RemoveListedLeftovers();
        read = DataFiles(true);
        const Snapshot settled = WithoutMarks(WithoutMarksLists(read));
        if (settled != beforeUnmarked && settled != after) {
          std::string stayed;
          for (const auto& [path, bytes] : settled)
            if (!after.count(path) || after.at(path) != bytes) stayed += " " + path;
          ADD_FAILURE() << "files stayed after the next start:" << stayed;
        }
        EXPECT_FALSE(plat::FileExists(LeftoverListFile())) << "the list outlives its files";
      }
      if (now == before) {
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(SameTables(S(), *state));
        if (said_) {
          EXPECT_FALSE(boxes_.boxes().empty()) << "the failure was not said";
        }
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
    Restore(beforeWhole, read);
    S() = *state;
    (void)removes;
  }

  static constexpr const char* kIni = "C:\\ULDRA\\varo3\\";
  int g1 = -1, g2 = -1;
  bool said_ = false;  // a failure that leaves the files as they were is said in a message
};
