// What the cabinet's start finishes or takes back after a command was killed: only a move
// that noted itself as one is finished, so no customer a copy made is ever cleared; a year
// copy cut short is taken back whole (or found finished), said, and given again shows every
// group and customer once.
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

class CabinetRestartTest : public CabinetFixture {
 protected:
  // Year 3: group "一" with customer 0 (an estimate, an invoice) and customer 1; group "二"
  // with customer 0. Small: every file step of a command is a kill point of a sweep.
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kIni);
    plat::MakeDirs(kIni);
    InstallationMark(true);
    OpenYear(3);
    g1 = AddGroup("一");
    g2 = AddGroup("二");
    AddCustomer(g1, 0, "東電設");
    AddCustomer(g1, 1, "西電設");
    AddCustomer(g2, 0, "南電設");
    OpenCustomer(g1, 0);
    AddEstimate("a");
    SwitchDataKind(2);
    AddEstimate("invoice");
    SwitchDataKind(1);
  }

  Snapshot Snap() { return DataFiles(); }
  // Puts the data folder back as s holds it, rewriting only the files changed since the
  // last restore (by size and write time): a sweep restores hundreds of times.
  void Restore(const Snapshot& s) {
    namespace fs = std::filesystem;
    const fs::path root = Host(kData);
    std::set<std::string> present;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      const std::string path = fs::relative(e.path(), root).string();
      if (!s.count(path)) {
        fs::remove(e.path());
        continue;
      }
      auto at = stamps_.find(path);
      if (at != stamps_.end() && at->second == Stamp{e.file_size(), e.last_write_time()}) present.insert(path);
    }
    for (const auto& [path, bytes] : s) {
      if (present.count(path)) continue;
      {
        std::ofstream f(root / path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
      // A time of long ago: any write since, however soon, gives the file another.
      fs::last_write_time(root / path, fs::file_time_type{});
      stamps_[path] = Stamp{fs::file_size(root / path), fs::last_write_time(root / path)};
    }
    DeleteFile(LeftoverListFile().c_str());
  }
  using Stamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
  std::map<std::string, Stamp> stamps_;

  // The customers of a year, "group/name" by shelf (each with its shelf file and slot in
  // *places when given); a customer without its drawers or an estimate without its files
  // goes into *faults.
  std::vector<std::string> Customers(int year, std::string* faults, std::vector<std::string>* places = nullptr) {
    std::vector<std::string> out;
    auto grp = std::make_unique<GrpBlock>();
    auto tan = std::make_unique<TanBlock>();
    auto hik = std::make_unique<HikBlock>();
    if (ReadGrpBlock(GrpFilePath(year).c_str(), grp.get()) != kRead) return out;
    for (const GrpRecord& g : grp->rec) {
      if (g.flag == 0) continue;
      if (ReadTanBlock(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), tan.get()) != kRead) {
        *faults += " shelf of " + FieldText(g.name) + ";";
        continue;
      }
      for (int slot = 0; slot < kTanSlots; ++slot) {
        const TanRecord& t = tan->rec[slot];
        if (t.flag == 0) continue;
        out.push_back(FieldText(g.name) + "/" + FieldText(t.name));
        if (places) places->push_back(FieldText(g.tanStem) + ":" + std::to_string(slot) + ":" + FieldText(t.hikStem));
        for (int kind : {1, 2}) {
          if (ReadHikBlock(HikFilePathOfStem(FieldText(t.hikStem), kind).c_str(), hik.get()) != kRead) {
            *faults += " " + FieldText(t.name) + " has no drawer " + std::to_string(kind) + ";";
            continue;
          }
          for (const HikRecord& r : hik->rec)
            if (r.flag != 0 && !plat::FileExists(DataFolder(kind) + FieldText(r.stem) + ".atr"))
              *faults += " estimate " + FieldText(r.stem) + " without files;";
        }
      }
    }
    return out;
  }

  // Kills op in a child at its file step (step, n); false when the step never came and op
  // ran to its end.
  bool KillAt(const std::function<int()>& op, plat::test::FileStep step, int n) {
    std::string point;
    const int status = plat::test::RunInChild(
        [&] {
          plat::test::FileFault kill(step, n, plat::test::kKillAtStep);
          op();
          return true;
        },
        &point);
    return status == 128 + SIGKILL;
  }

  // The kill points of op, run once whole from the state of the set-up: its writes, renames
  // and removes. (A kill at an open leaves what a kill after the step before leaves, one at
  // a sync what one at the rename after it leaves; reads change nothing.)
  std::vector<std::pair<plat::test::FileStep, int>> KillPoints(const std::function<int()>& op) {
    const Snapshot before = Snap();
    const auto state = std::make_unique<CabinetState>(S());
    auto steps = plat::test::FileStepsOf([&] { op(); });
    steps.erase(std::remove_if(steps.begin(), steps.end(),
                               [](const auto& s) {
                                 using plat::test::FileStep;
                                 return s.first != FileStep::Write && s.first != FileStep::Rename &&
                                        s.first != FileStep::Remove;
                               }),
                steps.end());
    Restore(before);
    S() = *state;
    return steps;
  }

  static constexpr const char* kIni = "C:\\ULDRA\\varo3\\";
  int g1 = -1, g2 = -1;
};

// A move's entry names both stems, a shelf and a year copy their own; anything else of that
// kind is refused.
TEST(LeftoverList, TakesMovesShelvesAndYearCopies) {
  std::vector<LeftoverEntry> got;
  std::string why;
  ASSERT_TRUE(ParseLeftoverList("M 040201 030101\r\nG 0402\r\nY 04\r\nC 040201\r\n", &got, &why)) << why;
  const std::vector<LeftoverEntry> want = {
      {kLeftoverMove, "040201", "030101"}, {kLeftoverShelf, "0402"}, {kLeftoverYearCopy, "04"}, {0, "040201"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(FormatLeftoverList(want), "M 040201 030101\r\nG 0402\r\nY 04\r\nC 040201\r\n");
  for (const char* text : {"M 040201", "M 040201 ", "M 040201 0301 01", "M 040201 ..\\x", "G 04.tan", "Y", "Y 0/4",
                           "Y 4", "Y 2026", "Y 99999999999999999999", "Y 0x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLeftoverList(text, &got, &why));
    EXPECT_TRUE(got.empty());
  }
}

// Two commands on one customer, each killed at the same file step: a copy and a copy, a copy
// and a move, a move and a copy. The start clears no customer record that stood before it
// but the old place of a move whose new one stands, and leaves every customer whole.
TEST_F(CabinetRestartTest, TwoKilledCommandsOnOneCustomerLoseNothingTheyMadeAtTheStart) {
  auto copyTo = [&](int slot) { return [&, slot] { return CopyTanRecord(3, g1, 0, 3, g2, slot); }; };
  auto moveTo = [&](int slot) { return [&, slot] { return MoveTanRecord(3, g1, 0, 3, g2, slot); }; };
  const struct {
    const char* name;
    std::function<int()> first, second;
    int moveSlot;  // the shelf slot of group "二" a move goes to; -1 none
  } cases[] = {
      {"copy, copy", copyTo(1), copyTo(2), -1},
      {"copy, move", copyTo(1), moveTo(2), 2},
      {"move, copy", moveTo(1), copyTo(2), 1},
  };
  const Snapshot before = Snap();
  const auto state = std::make_unique<CabinetState>(S());
  const std::string source = FieldText(state->grp.rec[g1].tanStem) + ":0:";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string moved = FieldText(state->grp.rec[g2].tanStem) + ":" + std::to_string(c.moveSlot) + ":";
    auto begins = [](const std::string& s, const std::string& with) { return s.compare(0, with.size(), with) == 0; };
    std::string bad;
    Restore(before);
    S() = *state;
    const auto points = KillPoints(c.first);
    ASSERT_GT(points.size(), 10u);
    for (const auto& [step, n] : points) {
      const std::string at = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
      Restore(before);
      S() = *state;
      EXPECT_TRUE(KillAt(c.first, step, n)) << at;
      S() = *state;
      KillAt(c.second, step, n);  // the second may end before that step comes
      std::string faults;
      std::vector<std::string> was, now;
      Customers(3, &faults, &was);
      RemoveListedLeftovers();  // the next start
      faults.clear();
      Customers(3, &faults, &now);
      // The one record a start may clear: a move's old place, once its new place stands.
      const bool moveStands =
          std::any_of(now.begin(), now.end(), [&](const std::string& q) { return begins(q, moved); });
      for (const std::string& p : was)
        if (std::find(now.begin(), now.end(), p) == now.end() && !(begins(p, source) && moveStands))
          faults += " cleared " + p + ";";
      if (!faults.empty()) bad += at + ":" + faults + "\n";
    }
    EXPECT_EQ(bad, "") << "of " << points.size() << " kill points";
  }
  Restore(before);
  S() = *state;
}

// Lists the cabinet did not write as they stand: a move of an earlier cabinet noted as its
// new and old customers one after the other, and a move entry that names a customer and its
// finished copy. Neither is taken for a move: both customers, their drawers and estimates
// stay, and the start says so.
TEST_F(CabinetRestartTest, AListNamingACustomerTwiceKeepsBothAndSaysSo) {
  const Snapshot before = Snap();
  const auto state = std::make_unique<CabinetState>(S());
  const std::string original = FieldText(state->tan.rec[0].hikStem);
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "C <new>, C <old>" : "M <copy> <original>");
    Restore(before);
    S() = *state;
    ASSERT_EQ(CopyTanRecord(3, g1, 0, 3, g2, 1), 1);
    auto shelf = std::make_unique<TanBlock>();
    ASSERT_EQ(ReadTanBlock(TanFilePathOfStem(FieldText(state->grp.rec[g2].tanStem)).c_str(), shelf.get()), kRead);
    const std::string copy = FieldText(shelf->rec[1].hikStem);
    const std::vector<LeftoverEntry> list =
        earlier ? std::vector<LeftoverEntry>{{0, copy}, {0, original}} : std::vector<LeftoverEntry>{{kLeftoverMove, copy, original}};
    ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), FormatLeftoverList(list, InstallationMark(false))));
    const Snapshot made = Snap();
    std::string faults;
    const std::vector<std::string> customers = Customers(3, &faults);
    boxes_.Clear();
    RemoveListedLeftovers();  // the next start
    EXPECT_EQ(Customers(3, &faults), customers);
    EXPECT_EQ(faults, "");
    EXPECT_TRUE(Snap() == made) << "the start changed the data";
    std::string said;
    for (const auto& b : boxes_.boxes()) said += b.text;
    EXPECT_NE(said.find("取引先「東電設」はグループ「一」と「二」の両方にあります"), std::string::npos) << said;
  }
  Restore(before);
  S() = *state;
}

// The box of a year copy cut short names the year copied into, by the two digits of its
// files; a year entry of other digits refuses the list.
TEST_F(CabinetRestartTest, AYearCopyCutShortNamesItsYear) {
  const struct {
    const char* digits;
    const char* said;
  } cases[] = {{"26", "2026年への年度複写"}, {"00", "2000年への年度複写"}, {"98", "1998年への年度複写"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), FormatLeftoverList({{kLeftoverYearCopy, c.digits}},
                                                                            InstallationMark(false))));
    boxes_.Clear();
    EXPECT_EQ(RemoveListedLeftovers(), 0);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text.find(c.said), 0u) << boxes_.boxes()[0].text;
  }
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "I " + InstallationMark(false) + "\r\nY 99999999999999999999\r\n"));
  boxes_.Clear();
  EXPECT_EQ(RemoveListedLeftovers(), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text.find("年への年度複写"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_TRUE(plat::FileExists(LeftoverListFile())) << "a list refused is left as it is";
}

// A year copy killed at any file step: the start says whether it took the copy back or
// found it finished, and as it says: nothing of it stands, or all of it. Given again
// where it was taken back, every group and customer of the year is there once.
TEST_F(CabinetRestartTest, AYearCopyCutShortIsTakenBackOrFoundFinishedAndSaid) {
  std::string faults;
  std::vector<std::string> want = Customers(3, &faults);
  ASSERT_EQ(want.size(), 3u);
  std::sort(want.begin(), want.end());
  const Snapshot before = Snap();
  const auto state = std::make_unique<CabinetState>(S());
  auto copy = [&] { return CopyGrpYear(4, 3); };
  const auto points = KillPoints(copy);
  ASSERT_GT(points.size(), 5u);
  std::string bad;
  int takenBack = 0, finished = 0;
  for (const auto& [step, n] : points) {
    const std::string at = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
    Restore(before);
    S() = *state;
    EXPECT_TRUE(KillAt(copy, step, n)) << at;
    boxes_.Clear();
    RemoveListedLeftovers();  // the next start
    std::string f;
    std::vector<std::string> now = Customers(4, &f);
    std::string said;
    for (const auto& b : boxes_.boxes()) said += b.text;
    const bool back = said.find("取り消しました") != std::string::npos;
    const bool done = said.find("最後まで済んで") != std::string::npos;
    takenBack += back;
    finished += done;
    if (back && !now.empty()) f += " taken back, yet customers stand;";
    if (done && now.size() != want.size()) f += " said finished, yet not whole;";
    if (now.size() != want.size() && !now.empty()) f += " a part of the copy stands;";
    // The user gives the copy again where it does not stand.
    if (now.empty()) {
      S() = *state;
      if (CopyGrpYear(4, 3) != 1) f += " the copy given again failed;";
      now = Customers(4, &f);
    }
    std::sort(now.begin(), now.end());
    if (now != want) {
      f += " customers:";
      for (const std::string& c : now) f += " [" + c + "]";
    }
    if (plat::FileExists(LeftoverListFile()) && RemoveListedLeftovers() != 0) f += " the list keeps entries;";
    if (!f.empty()) bad += at + ":" + f + "\n";
  }
  EXPECT_EQ(bad, "") << "of " << points.size() << " kill points";
  EXPECT_GT(takenBack, 0);
  Restore(before);
  S() = *state;
}

}  // namespace
