// What the cabinet's start removes from its list of leftovers: never a file that a shelf
// of any year or a drawer names, never anything for a list of another installation, and
// never what another cabinet has just given a stem again while a move was noting it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "cabinetfiles_int.h"
#include "cabinetfixture.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "plat/paths.h"
#include "tirnel3/calc.h"
#include "tirnel3/stemlock.h"
#include "uldratest/testsupport.h"
#include "varo3ini.h"
#include "yeardelete.h"

using namespace cabinet;

namespace {

constexpr const char* kVaro3 = "C:\\ULDRA\\varo3\\";
const char kPeerVar[] = "VARO3_STEM_PEER";  // host folder of the gate files

bool HostFile(const std::string& host) { return std::filesystem::exists(host); }
void Touch(const std::string& host) { std::ofstream(host) << "x"; }

// The other cabinet, started as this test program again: it moves customer slot 0 of
// group slot 0 of year 3 to slot 5 of group slot 1 and, with the lock held, stops before
// it removes what stayed of the old stem until the test lets it go on. The first removal
// then fails, so the move notes the old stem.
struct StemPeer : ::testing::Environment {
  void SetUp() override {
    const char* gate = std::getenv(kPeerVar);
    if (!gate) return;
    const std::string g = gate;
    plat::MessageBoxScript boxes;
    SetSystemDrv("C:\\ULDRA\\");
    SetVaro3IniFolder(kVaro3);
    ResetCabinet();
    static std::unique_ptr<plat::test::FileFault> fault;
    SetLeftoverRemovalHook([&](const LeftoverEntry& e) {
      if (e.kind != 0) return;
      Touch(g + "/reached");
      if (!plat::test::WaitUntil([&] { return HostFile(g + "/go"); }, 300000)) std::_Exit(4);
      fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Remove, 1);
    });
    const int moved = MoveTanRecord(3, 0, 0, 3, 1, 5);
    fault.reset();
    std::_Exit(moved == 1 ? 0 : 3);
  }
};
::testing::Environment* const g_peer = ::testing::AddGlobalTestEnvironment(new StemPeer);

class LeftoverTest : public CabinetFixture {
 protected:
  // Year 3: group slot 0 with customers 0 (two estimates, an invoice) and 1 (one estimate);
  // group slot 1 with customer 0. Year 5: group slot 0 with customer 0 (one estimate).
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kVaro3);
    plat::MakeDirs(kVaro3);
    OpenYear(3);
    AddGroup("一");
    AddGroup("二");
    AddCustomer(0, 0, "東電設");
    AddCustomer(0, 1, "西電設");
    AddCustomer(1, 0, "南電設");
    OpenCustomer(0, 0);
    AddEstimate("a");
    AddEstimate("b", 1, true);
    SwitchDataKind(2);
    AddEstimate("invoice");
    SwitchDataKind(1);
    OpenCustomer(0, 1);
    AddEstimate("d");
    OpenYear(5);
    AddGroup("五");
    AddCustomer(0, 0, "北電設");
    OpenCustomer(0, 0);
    year5Estimate = AddEstimate("e");
    OpenYear(3);
    OpenCustomer(0, 0);
  }
  std::string DrawerStem(int y, int g, int c) {
    OpenYear(y);
    LoadTanTable(y, g);
    return FieldText(S().tan.rec[c].hikStem);
  }
  // Every file of a customer in both data folders, with its bytes.
  std::map<std::string, std::string> CustomerFiles(const std::string& stem) {
    std::map<std::string, std::string> files;
    for (int kind : {1, 2})
      for (const std::string& n : ListCustomerFiles(DataFolder(kind), stem))
        files[DataFolder(kind) + n] = Get(DataFolder(kind) + n);
    return files;
  }
  // The files of before that are gone or changed ("" when none).
  std::string Lost(const std::map<std::string, std::string>& before) {
    std::string lost;
    for (const auto& [path, bytes] : before)
      if (!Has(path) || Get(path) != bytes) lost += " " + path;
    return lost;
  }
  std::string year5Estimate;
};

// A list of older cabinets (no installation line) is applied, but only to what nothing
// names: a live customer, an estimate a drawer of no shelf still names, and an estimate of
// a live customer whose drawer file is missing all stay; stems nobody names go.
TEST_F(LeftoverTest, TheStartRemovesNothingAShelfOrDrawerNames) {
  const std::string live = DrawerStem(3, 0, 0);
  const std::string west = DrawerStem(3, 0, 1);
  const auto liveFiles = CustomerFiles(live);
  ASSERT_GE(liveFiles.size(), 8u);
  // An estimate only a drawer file without a shelf names (one restored before its shelf).
  const std::string restored = west + "7f1";
  Put(DataFolder(1) + restored + ".atr", "restored");
  Put(DataFolder(1) + restored + ".dt1", "restored");
  auto orphan = std::make_unique<HikBlock>();
  std::memset(orphan.get(), 0, sizeof *orphan);
  orphan->rec[0].flag = 1;
  PutField(orphan->rec[0].stem, restored);
  ASSERT_EQ(WriteHikBlock(DrawerPath("039901", 1).c_str(), *orphan), kRead);
  // A live customer of year 5 without its drawer file of estimates.
  const std::string year5Atr = DataFolder(1) + year5Estimate + ".atr";
  ASSERT_TRUE(Has(year5Atr));
  ASSERT_TRUE(DeleteFile(DrawerPath(DrawerStem(5, 0, 0), 1).c_str()));
  // Stems nobody names: an estimate of a live customer and a customer of no shelf.
  const std::string stray = live + "7e1";
  Put(DataFolder(1) + stray + ".atr", "stray");
  Put(DataFolder(1) + stray + "-1.rzf", "stray");
  Put(DataFolder(1) + "039902.hik", std::string(sizeof(HikBlock), '\0'));
  Put(DataFolder(2) + "0399020a1.dt1", "gone");

  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "C " + live + "\r\nE1 " + restored + "\r\nE1 " +
                                                           year5Estimate + "\r\nE1 " + stray + "\r\nC 039902\r\n"));
  EXPECT_EQ(RemoveListedLeftovers(), 1);
  EXPECT_EQ(Lost(liveFiles), "") << "a live customer's files were removed";
  EXPECT_EQ(Get(DataFolder(1) + restored + ".atr"), "restored");
  EXPECT_EQ(Get(DataFolder(1) + restored + ".dt1"), "restored");
  EXPECT_TRUE(Has(year5Atr)) << "an estimate of a drawer that could not be looked at";
  for (const std::string& gone : {DataFolder(1) + stray + ".atr", DataFolder(1) + stray + "-1.rzf",
                                  DataFolder(1) + "039902.hik", DataFolder(2) + "0399020a1.dt1"})
    EXPECT_FALSE(Has(gone)) << gone;
  // What waits stays listed, now under this installation's mark.
  std::string text, why, mark;
  std::vector<LeftoverEntry> entries;
  ASSERT_TRUE(plat::ReadWholeFile(LeftoverListFile(), text));
  ASSERT_TRUE(ParseLeftoverList(text, &entries, &why, &mark)) << why;
  EXPECT_EQ(entries, (std::vector<LeftoverEntry>{{1, year5Estimate}}));
  EXPECT_FALSE(mark.empty());
  EXPECT_EQ(mark, InstallationMark(false));
}

// A shelf file that a group names, or the group file of a year that has shelves and
// drawers, missing for a while (a restore in progress, a copy by hand): nobody knows which
// customers the year has, so nothing of that year is removed and its entries wait. Other
// years are cleared as ever; once the file is back the year is too.
TEST_F(LeftoverTest, AMissingShelfOrGroupFileRemovesNothingOfItsYear) {
  const std::string live = DrawerStem(3, 0, 0);
  OpenYear(3);
  const std::string shelf = TanFilePathOfStem(FieldText(S().grp.rec[0].tanStem));
  const std::string year5Stray = DrawerStem(5, 0, 0) + "7e1";
  const std::string year3Stray = live + "7e1";
  const struct {
    const char* what;
    std::string missing;
  } cases[] = {{"shelf file", shelf}, {"group file", GrpFilePath(3)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto liveFiles = CustomerFiles(live);
    ASSERT_GE(liveFiles.size(), 8u);
    Put(DataFolder(1) + year3Stray + ".atr", "stray 3");
    Put(DataFolder(1) + year5Stray + ".atr", "stray 5");
    const std::string kept = Get(c.missing);
    ASSERT_TRUE(DeleteFile(c.missing.c_str()));
    ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "C " + live + "\r\nE1 " + year3Stray + "\r\nE1 " +
                                                             year5Stray + "\r\n"));
    EXPECT_EQ(RemoveListedLeftovers(), 2);
    EXPECT_EQ(Lost(liveFiles), "") << "a customer of a year without its " << c.what << " lost files";
    EXPECT_EQ(Get(DataFolder(1) + year3Stray + ".atr"), "stray 3");
    EXPECT_FALSE(Has(DataFolder(1) + year5Stray + ".atr"));
    std::string text, why;
    std::vector<LeftoverEntry> entries;
    ASSERT_TRUE(plat::ReadWholeFile(LeftoverListFile(), text));
    ASSERT_TRUE(ParseLeftoverList(text, &entries, &why)) << why;
    EXPECT_EQ(entries, (std::vector<LeftoverEntry>{{0, live}, {1, year3Stray}}));

    Put(c.missing, kept);
    EXPECT_EQ(RemoveListedLeftovers(), 0);
    EXPECT_EQ(Lost(liveFiles), "");
    EXPECT_FALSE(Has(DataFolder(1) + year3Stray + ".atr"));
  }
}

// A move's note names this installation; the list of another one (an installation copied
// or restored over this one) is dropped with a message that names it, removing nothing.
TEST_F(LeftoverTest, AListOfAnotherInstallationRemovesNothing) {
  const std::string live = DrawerStem(3, 0, 0);
  const std::string stray = live + "7e1";
  Put(DataFolder(1) + stray + ".atr", "stray");
  {
    plat::test::FileFault fault(plat::test::FileStep::Remove, 1);
    EXPECT_EQ(DeleteOrNoteLeftovers({1, stray}), 0);
  }
  std::string text, why, mark;
  std::vector<LeftoverEntry> entries;
  ASSERT_TRUE(plat::ReadWholeFile(LeftoverListFile(), text));
  ASSERT_TRUE(ParseLeftoverList(text, &entries, &why, &mark)) << why;
  EXPECT_EQ(entries, (std::vector<LeftoverEntry>{{1, stray}}));
  ASSERT_EQ(mark.size(), 32u);
  EXPECT_EQ(mark, InstallationMark(false));

  // The same list in an installation of another mark, and one made elsewhere.
  const auto liveFiles = CustomerFiles(live);
  for (const std::string& other : {std::string("I ") + std::string(32, '0') + "\r\nE1 " + stray + "\r\n",
                                   "I 0123abcd\r\nC " + live + "\r\n"}) {
    SCOPED_TRACE(other);
    ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), other));
    boxes_.Clear();
    EXPECT_EQ(RemoveListedLeftovers(), 0);
    EXPECT_EQ(Get(DataFolder(1) + stray + ".atr"), "stray");
    EXPECT_EQ(Lost(liveFiles), "");
    EXPECT_FALSE(Has(LeftoverListFile()));
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_NE(boxes_.boxes()[0].text.find("varo3del.lst"), std::string::npos) << boxes_.boxes()[0].text;
  }
}

// The users of a shared data folder share the stem lock, each lock file made by one of
// them. A cabinet of another user, who cannot write the lock file, still waits while the
// first holds it; one who cannot open it at all is told so and does not take it for free.
TEST_F(LeftoverTest, AnotherUsersStemLockFileStillKeepsTheCabinetOut) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  ASSERT_EQ(chmod(suite().root().c_str(), 0755), 0);
  const std::string lockFile = std::string(GetGrpDrv().c_str()) + "stems.lck";
  enum { Waited = 10, WentOn = 11, Told = 12, NotTold = 13 };
  auto asAnotherUser = [&] {
    const pid_t pid = fork();
    if (pid == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
      SetStemLockWaitHook([] { _exit(Waited); });
      StemLock stems;
      if (stems.Held()) _exit(WentOn);
      const bool told = boxes_.boxes().size() == 1 && boxes_.boxes()[0].text.find("stems.lck") != std::string::npos;
      _exit(told ? Told : NotTold);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  plat::FileLock first(lockFile, plat::FileLock::Among::Users);
  ASSERT_TRUE(first.TryLock());
  EXPECT_EQ(asAnotherUser(), Waited);
  first.Unlock();
  ASSERT_EQ(chmod(Host(lockFile).c_str(), 0600), 0);
  EXPECT_EQ(asAnotherUser(), Told);
}

// A wait for the other cabinet is not for ever: after a few quiet seconds a box says what
// it waits for, and the user may leave it.
TEST_F(LeftoverTest, AWaitForTheOtherCabinetNamesTheLockAndCanBeLeft) {
  plat::FileLock other(std::string(GetGrpDrv().c_str()) + "stems.lck", plat::FileLock::Among::Users);
  ASSERT_TRUE(other.TryLock());
  boxes_.Answer(IDCANCEL);
  {
    StemLock stems;
    EXPECT_FALSE(stems.Held());
  }
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("stems.lck"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_EQ(boxes_.boxes()[0].type & MB_TYPEMASK, (UINT)MB_RETRYCANCEL);
  other.Unlock();
  StemLock stems;
  EXPECT_TRUE(stems.Held());
  EXPECT_EQ(boxes_.boxes().size(), 1u);
}

// A command whose wait for the other cabinet the user left goes no further: nothing of the
// cabinet changes, whatever the command.
TEST_F(LeftoverTest, ACommandWhoseWaitWasLeftChangesNothing) {
  const std::string stem = DrawerStem(3, 0, 0);
  OpenYear(3);
  OpenCustomer(0, 0);
  const std::string est = FieldText(S().hik.rec[0].stem);
  std::map<std::string, std::string> before = CustomerFiles(stem);
  const std::string grpFile = GrpFilePath(3), shelfFile = TanFilePathOfStem(FieldText(S().grp.rec[0].tanStem));
  before[grpFile] = Get(grpFile);
  before[shelfFile] = Get(shelfFile);
  plat::FileLock other(std::string(GetGrpDrv().c_str()) + "stems.lck", plat::FileLock::Among::Users);
  ASSERT_TRUE(other.TryLock());
  const std::vector<std::pair<const char*, std::function<int()>>> commands = {
      {"group delete", [] { return DeleteGrpRecord(3, 0); }},
      {"customer delete", [] { return DeleteTanRecord(3, 0, 0); }},
      {"estimates cleared", [] { return ClearHikDrawer(3, 0, 0, 1); }},
      {"estimate delete", [] { return DeleteHikRecord(3, 0, 0, 0); }},
      {"new group", [] { return NewGrpRecord(3, "三") >= 0 ? 1 : 0; }},
      {"flag change", [] { return SetHikFlag(0, 0, 2); }},
      {"header change", [this] {
         S().hik.rec[0].kouji[0] ^= 1;
         return SaveHikRecord(0, 0, S().hik.rec[0]).empty() ? 0 : 1;
       }},
  };
  for (const auto& [what, run] : commands) {
    boxes_.Answer(IDCANCEL);
    EXPECT_NE(run(), 1) << what;
    EXPECT_EQ(Lost(before), "") << what;
    OpenYear(3);
    EXPECT_EQ(S().grp.rec[2].flag, 0) << what;
    OpenCustomer(0, 0);
  }
  other.Unlock();
}

// 年削除 deletes the year's files only once it holds the stem lock: while another program
// holds it nothing goes, and when the user leaves the wait nothing goes at all.
TEST_F(LeftoverTest, YearDeleteWaitsForTheStemLock) {
  const std::string lock = plat::HostPath(StemLockFile());
  // The year's files; its drawers' lists of former marks, which stay, apart.
  auto yearFiles = [&](int y, bool lists = false) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d", GetFileHeaderYear(1997 + y));
    size_t n = 0;
    for (const std::string folder : {std::string(GetGrpDrv().c_str()), DataFolder(1), DataFolder(2)})
      for (const plat::FileInfo& f : plat::ListFiles(folder + "*"))
        n += !f.isDir && f.name.compare(0, 2, prefix) == 0 && IsFormerMarksList(f.name) == lists;
    return n;
  };
  const size_t year3 = yearFiles(3), year5 = yearFiles(5), lists3 = yearFiles(3, true);
  ASSERT_GT(year3, 3u);
  ASSERT_GT(year5, 1u);
  {
    plat::test::LockHeldElsewhere other(lock);
    ASSERT_TRUE(other.held());
    size_t meanwhile = 0;
    SetStemLockWaitHook([&] {
      meanwhile = yearFiles(3);
      other.Release();
    });
    EXPECT_EQ(DeleteYearFiles(3), 1);
    SetStemLockWaitHook(nullptr);
    EXPECT_EQ(meanwhile, year3) << "files went while another program held the lock";
  }
  EXPECT_EQ(yearFiles(3), 0u);
  EXPECT_GE(yearFiles(3, true), lists3) << "a list of former marks went with the year";
  EXPECT_EQ(yearFiles(5), year5);
  EXPECT_TRUE(boxes_.boxes().empty());

  plat::test::LockHeldElsewhere other(lock);
  ASSERT_TRUE(other.held());
  boxes_.Answer(IDCANCEL);
  EXPECT_EQ(DeleteYearFiles(5), 0);
  EXPECT_EQ(yearFiles(5), year5);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("stems.lck"), std::string::npos) << boxes_.boxes()[0].text;
}

// A lock the system refuses (a share without locks: ENOLCK; EBADF) is neither another
// holder nor a missing file: every cabinet command says it once, naming the lock, and
// changes nothing.
TEST_F(LeftoverTest, ALockTheSystemRefusesIsSaidOnceAndChangesNothing) {
  OpenYear(3);
  const std::string grpFile = GrpFilePath(3), shelfFile = TanFilePathOfStem(FieldText(S().grp.rec[0].tanStem));
  const std::string before = Get(grpFile), shelf = Get(shelfFile);
  const std::vector<std::pair<const char*, std::function<int()>>> commands = {
      {"group delete", [] { return DeleteGrpRecord(3, 0); }},
      {"customer delete", [] { return DeleteTanRecord(3, 0, 1); }},
      {"new group", [] { return NewGrpRecord(3, "三") >= 0 ? 1 : 0; }},
  };
  for (int err : {ENOLCK, EBADF}) {
    for (const auto& [what, run] : commands) {
      SCOPED_TRACE(std::string(what) + " " + strerror(err));
      boxes_.Clear();
      {
        plat::test::LockFault fault(err);
        EXPECT_NE(run(), 1);
        EXPECT_GT(fault.Refused(), 0);
      }
      EXPECT_EQ(Get(grpFile), before);
      EXPECT_EQ(Get(shelfFile), shelf);
      ASSERT_EQ(boxes_.boxes().size(), 1u);
      EXPECT_NE(boxes_.boxes()[0].text.find("stems.lck"), std::string::npos) << boxes_.boxes()[0].text;
      EXPECT_NE(boxes_.boxes()[0].text.find(strerror(err)), std::string::npos) << boxes_.boxes()[0].text;
    }
  }
}

// Two cabinets at once: one moves a customer away and is held, the lock taken, just before
// it removes the old stem's files; the other makes a new customer in the slot the move
// freed and puts an estimate in its drawer. The new customer waits for the move; the old
// stem still has a file the move could not remove (noted), so it takes the next stem no
// file uses. The next start removes what stayed of the old stem and never touches the new
// customer's files.
TEST_F(LeftoverTest, TwoCabinetsNeverGiveAStemAnewBetweenAMoveAndItsNote) {
  const std::string oldStem = DrawerStem(3, 0, 0);
  const std::string gate = Host("C:\\gate");
  std::filesystem::create_directories(gate);
  plat::test::ProgramOwner owner;
  const int pid = owner.StartSelf({std::string(kPeerVar) + "=" + gate});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return HostFile(gate + "/reached"); }, 120000));

  bool waited = false;
  SetStemLockWaitHook([&] {
    waited = true;
    Touch(gate + "/go");
  });
  OpenYear(3);
  LoadTanTable(3, 0);
  ASSERT_EQ(S().tan.rec[0].flag, 0) << "the move has not freed the slot";
  AddCustomer(0, 0, "新電設");
  const std::string newStem = FieldText(S().tan.rec[0].hikStem);
  ASSERT_FALSE(newStem.empty());
  EXPECT_NE(newStem, oldStem) << "the new customer took a stem a file of the move still uses";
  OpenCustomer(0, 0);
  const std::string fresh = AddEstimate("新築");
  SetStemLockWaitHook(nullptr);
  Touch(gate + "/go");
  const int status = owner.WaitForExit(pid, 120000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(waited) << "the new customer did not wait for the move";

  EXPECT_FALSE(CustomerFiles(oldStem).empty()) << "the move removed every file of the old stem";
  EXPECT_EQ(RemoveListedLeftovers(), 0);
  EXPECT_EQ(CustomerFiles(oldStem), (std::map<std::string, std::string>{}));
  for (int kind : {1, 2}) EXPECT_TRUE(Has(DrawerPath(newStem, kind))) << kind;
  for (const char* ext : {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"})
    EXPECT_TRUE(Has(DataFolder(1) + fresh + ext)) << fresh << ext;
  auto drawer = ReadDrawer(newStem, 1);
  EXPECT_EQ(FieldText(drawer->rec[0].stem), fresh);
  // The moved customer has its estimates at its new place.
  const std::string moved = DrawerStem(3, 1, 5);
  auto movedDrawer = ReadDrawer(moved, 1);
  for (int i = 0; i < 2; ++i) {
    const std::string stem = FieldText(movedDrawer->rec[i].stem);
    ASSERT_FALSE(stem.empty());
    EXPECT_TRUE(Has(DataFolder(1) + stem + ".atr")) << stem;
  }
}

}  // namespace
