// What the restores take from an archive: only the files they clear. Crafted archives
// (headers of levels 0, 1 and 2) with members elsewhere in the installation are refused
// whole, naming the first such member, and leave every file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bkrestore.h"
#include "cabinet/cabinetfile.h"
#include "lzh_archive.h"
#include "lzh_crafted.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "sysarchive.h"
#include "sysrestore.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

namespace {

namespace fs = std::filesystem;

const char kMitu[] = "C:\\ULDRA\\DATA\\見積\\";
const char kUser1[] = "C:\\ULDRA\\MASTER\\電気\\1\\";
const char kTrade1[] = "C:\\ULDRA\\MASTER\\電気\\";
const char kDone[] = "データの復元が終了しました。";
const char kBack[] = "データを復元する前の状態にしました。";
const char kRefused[] = "書庫に復元の対象でないファイルがあるため、復元できません。(";

struct Member {
  std::string name, data;
};

// An archive of the members, each with a header of the given level.
std::string Archive(const std::vector<Member>& members, int level) {
  std::string a;
  for (const Member& m : members) {
    if (level == 2)
      unlha::AppendMember(a, m.name, m.data, 0);
    else
      unlha::AppendOldMember(a, m.name, m.data, level);
  }
  unlha::FinishArchive(a);
  return a;
}

// A drawer whose first record, at number, carries mark (its stem made of the number).
std::string MarkedDrawer(uint16_t number, uint16_t mark) {
  auto b = std::make_unique<cabinet::HikBlock>();
  std::memset(b.get(), 0, sizeof *b);
  b->rec[0].flag = 1;
  b->rec[0].mituIdx = number;
  char stem[16];
  std::snprintf(stem, sizeof stem, "060101%02x1", number);
  cabinet::PutField(b->rec[0].stem, stem);
  std::memcpy(b->rec[0].reserved558, &mark, sizeof mark);
  return std::string(reinterpret_cast<const char*>(b.get()), sizeof *b);
}

class RestoreScopeTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    fs::create_directories(Host("D:\\") + "/floppy");
    plat::SetDrive('A', Host("D:\\") + "/floppy", true);
    for (const char* f : {"C:\\ULDRA\\DATA\\見積\\", "C:\\ULDRA\\DATA\\請求\\", "C:\\ULDRA\\DATA\\単票\\"})
      plat::MakeDirs(f);
    for (int s = 1; s <= 4; ++s) plat::MakeDirs(std::string(kTrade1) + std::to_string(s));
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    c.drive = "A:";
    c.ask = [this](const char* text, const char*, UINT type) {
      said.push_back(text);
      if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
      }
      return plat::DefaultButton(type);
    };
    // What the restores could overwrite.
    Put(std::string(kMitu) + "060101a1.dt1", "estimate 2006");
    Put(std::string(kMitu) + "070101a1.dt1", "estimate 2007");
    Put(std::string(kUser1) + "zai001.mst", "user material");
    Put(std::string(kTrade1) + "bikou.mst", "remarks");
    Put("C:\\ULDRA\\varo3\\varo3", "program");
    Put("C:\\ULDRA\\lib\\libtirnel3.so", "library");
    Put("C:\\ULDRA\\formater\\form.ini", "designer");
  }
  void TearDown() override {
    boxes_.reset();
    InstallationTest::TearDown();
  }
  // Every file below the installation and (unless left out) the medium with its bytes, but
  // the programs' lock files, which a save or restore makes when it takes its locks.
  std::map<std::string, std::string> Trees(bool withMedium = true) {
    std::map<std::string, std::string> all;
    const std::string work = Host((const char*)GetWorkDrv());
    std::vector<std::string> roots = {Host("C:\\")};
    if (withMedium) roots.push_back(Host("D:\\"));
    for (const std::string& root : roots)
      for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() != ".lck" && e.path().string().rfind(work, 0) != 0) {
          std::ifstream in(e.path(), std::ios::binary);
          std::ostringstream bytes;
          bytes << in.rdbuf();
          all[e.path().string()] = bytes.str();
        }
    return all;
  }
  std::string Last() const { return said.empty() ? "" : said.back(); }

  SysContext c;
  std::vector<std::string> said;
  std::deque<int> answers;
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

// Each fault as the review found it, at each header level: the restore refuses the archive
// with the name of its first member outside what it clears, and changes nothing.
TEST_F(RestoreScopeTest, AMemberBeyondWhatTheRestoreClearsRefusesTheArchiveWhole) {
  const std::vector<Member> backup = {{"data\\見積\\060101a1.dt1", "restored 2006"},
                                      {"start\\pirsel1.ini", "[DIR]\r\nPIRSEL=D:\\\r\n"},
                                      {"MASTER\\電気\\1\\zai001.mst", "foreign material"},
                                      {"varo3\\varo3", "other program"},
                                      {"lib\\libtirnel3.so", "other library"},
                                      {"formater\\form.ini", "other settings"}};
  struct Case {
    const char* what;
    std::vector<Member> members;
    std::string archive;  // on A:
    std::function<int()> restore;
    std::string first;  // the member the refusal names
  };
  const BackupPlace place{"A:\\", "A:\\"};
  const std::vector<Case> cases = {
      {"dated backup", backup, "data200620070331-1.lzh",
       [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); }, "start\\pirsel1.ini"},
      {"dated backup of another year", {{"data\\見積\\060101a1.dt1", "x"}, {"data\\見積\\070101a1.dt1", "y"}},
       "data200620070331-1.lzh", [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); },
       "data\\見積\\070101a1.dt1"},
      {"whole data backup", {{"data\\見積\\070101a1.dt1", "x"}, {"master\\電気\\1\\zai001.mst", "y"}}, "data1.lzh",
       [&] { return SysRestoreBackupData(c, place, "data1.lzh"); }, "master\\電気\\1\\zai001.mst"},
      {"trade's masters", {{"master\\電気\\1\\zai001.mst", "x"}, {"master\\電気\\2\\zai001.mst", "y"}}, "mst1.lzh",
       [&] { return SysRestoreBackupMaterials(c, place, 1); }, "master\\電気\\2\\zai001.mst"},
      {"year restore", {{"見積\\060101a1.dt1", "x"}, {"見積\\070101a1.dt1", "y"}}, "2006_data1.lzh",
       [&] { return SysRestoreDataByYear(c, 2006); }, "見積\\070101a1.dt1"},
      // A year's files are those of the cabinet's and the ledgers' folders: a drawing filed
      // below them by year and month is none.
      {"year restore with a drawing", {{"見積\\060101a1.dt1", "x"}, {"図面\\0604\\060401.tif", "y"}},
       "2006_data1.lzh", [&] { return SysRestoreDataByYear(c, 2006); }, "図面\\0604\\060401.tif"},
      {"dated backup with a drawing", {{"data\\見積\\060101a1.dt1", "x"}, {"data\\見積\\0604\\060401.tif", "y"}},
       "data200620070331-1.lzh", [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); },
       "data\\見積\\0604\\060401.tif"},
      {"other masters", {{"bikou.mst", "x"}, {"1\\zai001.mst", "y"}}, "sonota1.lzh",
       [&] { return SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"); }, "1\\zai001.mst"},
      {"other masters with another file", {{"tanni.mst", "x"}, {"start.ini", "y"}}, "sonota1.lzh",
       [&] { return SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"); }, "start.ini"},
      {"user materials", {{"zai001.mst", "x"}, {"..\\..\\..\\start\\pirsel1.ini", "y"}}, "mst11.lzh",
       [&] { return SysRestoreMaterials(c, 11247, "mst11.lzh"); }, "..\\..\\..\\start\\pirsel1.ini"},
      // Names the host cannot hold as stored: written so they would become "zai?.mst" and
      // one file "b?".
      {"a lead byte without its trail byte", {{"zai001.mst", "x"}, {"zai\x81.mst", "y"}}, "mst11.lzh",
       [&] { return SysRestoreMaterials(c, 11247, "mst11.lzh"); }, "zai<81>.mst"},
      {"two names the host would write as one", {{"b\x81", "x"}, {"b\x82", "y"}}, "bmp.lzh",
       [&] {
         plat::MakeDirs("C:\\ULDRA\\BMP\\");
         return SysRestoreSymbols(c);
       },
       "b<81>"},
  };
  for (const Case& k : cases) {
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE(std::string(k.what) + ", header level " + std::to_string(level));
      fs::remove_all(Host("A:\\"));
      fs::create_directories(Host("A:\\"));
      Put("A:\\" + k.archive, Archive(k.members, level));
      const auto before = Trees();
      said.clear();
      EXPECT_EQ(k.restore(), 0);
      EXPECT_EQ(Last(), kRefused + k.first + ")");
      EXPECT_TRUE(Trees() == before);
    }
  }
}

// The same archives without the foreign members restore, at every header level.
TEST_F(RestoreScopeTest, TheFilesARestoreClearsComeBackFromEveryHeaderLevel) {
  const BackupPlace place{"A:\\", "A:\\"};
  for (int level = 0; level <= 2; ++level) {
    SCOPED_TRACE("header level " + std::to_string(level));
    Put("A:\\data200620070331-1.lzh",
        Archive({{"data\\見積\\060101a1.dt1", "backup 2006"}, {"DATA\\単票\\060303a1.dt1", "sheet"}}, level));
    said.clear();
    EXPECT_EQ(SysRestoreBackupData(c, place, "data200620070331-1.lzh"), 1);
    EXPECT_EQ(Last(), kDone);
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "backup 2006");
    EXPECT_EQ(Get("C:\\ULDRA\\DATA\\単票\\060303a1.dt1"), "sheet");
    EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");

    Put("A:\\2006_data1.lzh", Archive({{"見積\\060101a1.dt1", "disk 2006"}, {"単票\\060303a1.dt1", "disk sheet"}}, level));
    said.clear();
    EXPECT_EQ(SysRestoreDataByYear(c, 2006), 1);
    EXPECT_EQ(Last(), kDone);
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "disk 2006");
    EXPECT_EQ(Get("C:\\ULDRA\\DATA\\単票\\060303a1.dt1"), "disk sheet");
    EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
  }
}

// The year's restore and the backup's bring back older drawers with older lists of former
// marks: what the lists in place knew, and the marks of the drawers they replace, stay known,
// and a list the archive does not bring stays. A list in the archive that is no list refuses
// the restore, named, with every file as it was.
TEST_F(RestoreScopeTest, ARestoreForgetsNoMarkTheListsInPlaceKnew) {
  const BackupPlace place{"A:\\", "A:\\"};
  const std::string drawer = std::string(kMitu) + "060101.hik", other = std::string(kMitu) + "060102.hik";
  const auto block = MarkedDrawer;
  cabinet::FormerHikMarks older;
  older.Note(3, "0601010031", 0x3333);
  const std::string olderList = cabinet::FormerHikMarksBytes(older);
  const struct Road {
    const char* name;
    std::string archive, prefix;
    std::function<int()> restore;
  } roads[] = {
      {"年度の復元", "A:\\2006_data1.lzh", "見積\\", [&] { return SysRestoreDataByYear(c, 2006); }},
      {"バックアップの復元", "A:\\data200620070331-1.lzh", "data\\見積\\",
       [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Put(drawer, block(5, 0x1111));
    Put(drawer, block(6, 0x6666));
    cabinet::FormerHikMarks known;
    known.Note(5, "0601010051", 0x1111);
    Put(std::string(kMitu) + "060101.hkm", cabinet::FormerHikMarksBytes(known));
    cabinet::FormerHikMarks otherKnown;
    otherKnown.Note(9, "0601020091", 0x9999);
    Put(std::string(kMitu) + "060102.hkm", cabinet::FormerHikMarksBytes(otherKnown));
    Put(other, block(1, 0x2222));

    Put(road.archive, Archive({{road.prefix + "060101.hik", block(3, 0x3333)}, {road.prefix + "060101.hkm", "no list"}}, 2));
    const auto before = Trees(false);
    said.clear();
    EXPECT_EQ(road.restore(), 0);
    EXPECT_NE(Last().find("060101.hkm"), std::string::npos) << Last();
    EXPECT_EQ(Trees(false), before);

    Put(road.archive, Archive({{road.prefix + "060101.hik", block(3, 0x3333)}, {road.prefix + "060101.hkm", olderList}}, 2));
    said.clear();
    ASSERT_EQ(road.restore(), 1) << Last();
    EXPECT_EQ(Get(drawer), block(3, 0x3333));
    cabinet::FormerHikMarks now;
    ASSERT_EQ(cabinet::ReadFormerHikMarks(drawer, &now), cabinet::kRead);
    EXPECT_TRUE(now.Holds(5, "0601010051", 0x1111)) << "what the list in place knew";
    EXPECT_TRUE(now.Holds(6, "0601010061", 0x6666)) << "the record the restore replaced";
    EXPECT_TRUE(now.Holds(3, "0601010031", 0x3333)) << "what the older list knew";
    ASSERT_EQ(cabinet::ReadFormerHikMarks(other, &now), cabinet::kRead);
    EXPECT_TRUE(now.Holds(9, "0601020091", 0x9999)) << "a list the archive does not bring";
  }
}

// The whole-data restore of drawers that have no list of former marks yet: the lists it makes
// for the marks of the drawers it replaces go in with its swap, so a restore stopped after
// they were made leaves the data as it was, and the box is told at every drawer.
TEST_F(RestoreScopeTest, TheListsOfMarksARestoreMakesGoInWithItsSwap) {
  constexpr int kDrawers = 60;
  std::vector<Member> members;
  for (int i = 0; i < kDrawers; ++i) {
    const std::string name = crt_format("06%02d%02d.hik", 1 + i / 20, 1 + i % 20);
    members.push_back({"見積\\" + name, MarkedDrawer(3, 0x3333)});
    Put(kMitu + name, MarkedDrawer(6, (uint16_t)(0x6000 + i)));
  }
  Put("A:\\data1.lzh", Archive(members, 2));
  struct Told {
    std::string text;
    int64_t done, total;
  };
  // Tells what the box was told; stops at the first report of the staging when asked to.
  struct Recorder : WorkProgress {
    Recorder(std::vector<Told>* out, bool stopAtStaging) : out_(out), stopAtStaging_(stopAtStaging) {}
    bool Step(const char* text, int64_t done, int64_t total) override {
      out_->push_back({text ? text : "", done, total});
      if (stopAtStaging_ && out_->back().text.rfind("復元するファイルを揃えています。", 0) == 0) stopped_ = true;
      return stopped_;
    }
    bool Stopped() const override { return stopped_; }
    std::vector<Told>* out_;
    bool stopAtStaging_, stopped_ = false;
  };
  std::vector<Told> told;
  const auto before = Trees(false);
  c.beginWork = [&told](const char*) { return std::make_unique<Recorder>(&told, true); };
  EXPECT_EQ(SysRestoreData(c), 0);
  EXPECT_EQ(Last(), "データ復元を中止しました。");
  plat::FinishStagedCleanups();
  EXPECT_TRUE(Trees(false) == before) << "a restore that stopped changed the data";

  told.clear();
  c.beginWork = [&told](const char*) { return std::make_unique<Recorder>(&told, false); };
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  // Told at every drawer (each met where it is cleared and where it is replaced), to the end.
  std::vector<int64_t> marks;
  int64_t of = 0;
  for (const Told& t : told)
    if (t.text == "見積の記録の目印を控えています。") {
      marks.push_back(t.done);
      of = t.total;
    }
  ASSERT_FALSE(marks.empty()) << "the box was not told while the marks were noted";
  EXPECT_GE(of, kDrawers);
  for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], (int64_t)i);
  EXPECT_EQ(marks.back(), of);
  for (int i = 0; i < kDrawers; ++i) {
    const std::string drawer = kMitu + crt_format("06%02d%02d.hik", 1 + i / 20, 1 + i % 20);
    EXPECT_EQ(Get(drawer), MarkedDrawer(3, 0x3333));
    cabinet::FormerHikMarks now;
    ASSERT_EQ(cabinet::ReadFormerHikMarks(drawer, &now), cabinet::kRead) << drawer;
    EXPECT_TRUE(now.Holds(6, "0601010061", (uint16_t)(0x6000 + i))) << drawer;
  }
}

// 復元取消 of the other masters says it went back only with every file as it was before:
// a master the archive added goes again.
TEST_F(RestoreScopeTest, TheUndoOfTheOtherMastersTakesBackWhatTheRestoreAdded) {
  Put("A:\\sonota1.lzh", Archive({{"bikou.mst", "disk remarks"}, {"TANNI.MST", "disk units"}}, 2));
  const auto before = Trees();
  said.clear();
  ASSERT_EQ(SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"), 1);
  EXPECT_EQ(Get(std::string(kTrade1) + "bikou.mst"), "disk remarks");
  EXPECT_TRUE(Has(std::string(kTrade1) + "TANNI.MST"));
  said.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_OTHERS_FIRST, true), 1);
  EXPECT_EQ(said, (std::vector<std::string>{kBack}));
  EXPECT_TRUE(Trees() == before);
}

// A name with a control character is refused as a ".." is, before the restore does
// anything: a NUL would have cut the name where it is opened (the member then written over
// the file before it), an escape sequence would have become part of a file name.
TEST_F(RestoreScopeTest, ControlCharactersInMemberNamesRefuseTheArchive) {
  Put("C:\\ULDRA\\BMP\\a.bmp", "old a");
  struct Case {
    std::string name, shown;
  };
  const std::vector<Case> cases = {{std::string("a.bmp\0.sh", 9), "a.bmp<00>.sh"},
                                   {std::string("..\0x", 4), "..<00>x"},
                                   {"\x1b[2J.bmp", "<1B>[2J.bmp"},
                                   {"b\x0a.bmp", "b<0A>.bmp"},
                                   {"sub\\\x1f.bmp", "sub\\<1F>.bmp"}};
  for (const Case& k : cases) {
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE(k.shown + ", header level " + std::to_string(level));
      Put("A:\\bmp.lzh", Archive({{"c.bmp", "new c"}, {k.name, "crafted"}}, level));
      const auto before = Trees();
      said.clear();
      EXPECT_EQ(SysRestoreSymbols(c), 0);
      EXPECT_EQ(Last(), kRefused + k.shown + ")");
      EXPECT_TRUE(Trees() == before);
    }
  }
}

// A second program that can write the folder of an archive (a shared backup folder, a
// medium in another's hands): as soon as a restore has read the archive and closed it, it
// renames a crafted one over it. Meanwhile it holds the staging folder of restores, so that
// the restore goes on to extract only after the rename.
class SwapAfterRead {
 public:
  SwapAfterRead(const std::string& archiveHost, const std::string& craftedHost) {
    const size_t cut = archiveHost.rfind('/');
    const std::string folder = archiveHost.substr(0, cut), name = archiveHost.substr(cut + 1);
    int ready[2];
    if (pipe(ready) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int watch = inotify_init1(IN_CLOEXEC);
      if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CLOSE_NOWRITE) < 0) _exit(2);
      plat::StagedReplace hold(SysRestoreStaging());
      if (!hold.Begin() || write(ready[1], "r", 1) != 1) _exit(2);
      alignas(struct inotify_event) char buf[8192];
      for (;;) {
        struct pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 60000) != 1) _exit(3);
        const ssize_t n = read(watch, buf, sizeof buf);
        for (ssize_t at = 0; at < n;) {
          const auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
          if (e->len > 0 && name == e->name) _exit(rename(craftedHost.c_str(), archiveHost.c_str()) == 0 ? 0 : 4);
          at += (ssize_t)sizeof(struct inotify_event) + e->len;
        }
      }
    }
    close(ready[1]);
    char b = 0;
    struct pollfd p{ready[0], POLLIN, 0};
    ready_ = pid_ > 0 && poll(&p, 1, 60000) == 1 && read(ready[0], &b, 1) == 1;
    close(ready[0]);
  }
  ~SwapAfterRead() { Wait(); }
  bool ready() const { return ready_; }
  // 0 when it swapped the archive.
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t got = waitpid(pid_, &status, 0);
    pid_ = 0;
    return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  bool ready_ = false;
};

// The archive of a restore is swapped between the reading that checks it and the one that
// extracts it: what the extraction wrote is checked, so the crafted member is refused and
// nothing changes.
TEST_F(RestoreScopeTest, AnArchiveSwappedAfterItsCheckIsRefusedByWhatItsExtractionWrote) {
  const BackupPlace place{"A:\\", "A:\\"};
  Put("C:\\ULDRA\\BMP\\a.bmp", "old a");
  struct Case {
    const char* what;
    std::string archive;
    std::vector<Member> honest, crafted;
    std::function<int()> restore;
    std::string refused;  // the crafted member as the extraction wrote it
  };
  const std::vector<Case> cases = {
      {"whole data backup", "data1.lzh", {{"data\\見積\\060101a1.dt1", "backup"}},
       {{"data\\見積\\060101a1.dt1", "backup"}, {"lib\\libtirnel3.so", "crafted library"}},
       [&] { return SysRestoreBackupData(c, place, "data1.lzh"); }, "lib\\libtirnel3.so"},
      {"dated backup", "data200620070331-1.lzh", {{"data\\見積\\060101a1.dt1", "backup"}},
       {{"start\\pirsel1.ini", "[DIR]\r\n"}},
       [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); }, "start\\pirsel1.ini"},
      {"trade's masters backup", "mst1.lzh", {{"master\\電気\\1\\zai001.mst", "backup"}},
       {{"lib\\libtirnel3.so", "crafted library"}}, [&] { return SysRestoreBackupMaterials(c, place, 1); },
       "lib\\libtirnel3.so"},
      {"user materials", "mst11.lzh", {{"zai001.mst", "disk"}}, {{"zai001.mst", "disk"}, {"start.sh", "crafted"}},
       [&] { return SysRestoreMaterials(c, 11247, "mst11.lzh"); }, "start.sh"},
      {"other masters", "sonota1.lzh", {{"bikou.mst", "disk"}}, {{"1\\zai001.mst", "crafted material"}},
       [&] { return SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"); }, "1\\zai001.mst"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(Host("A:\\"));
    fs::create_directories(Host("A:\\"));
    Put("A:\\" + k.archive, Archive(k.honest, 2));
    Put("A:\\crafted.lzh", Archive(k.crafted, 2));
    said.clear();
    SwapAfterRead other(Host("A:\\" + k.archive), Host("A:\\crafted.lzh"));
    ASSERT_TRUE(other.ready());
    const auto before = Trees(false);
    EXPECT_EQ(k.restore(), 0);
    EXPECT_EQ(other.Wait(), 0) << "the archive was not swapped";
    EXPECT_EQ(Last(), kRefused + k.refused + ")");
    EXPECT_TRUE(Trees(false) == before);
  }
}

// The whole-data, symbol and layout restores take back what their saves take, the files of
// the folders below too, and 復元取消 after them goes back to the state before the restore,
// taking back the files that restore added in a sub-folder.
TEST_F(RestoreScopeTest, TheWholeDataSymbolAndLayoutRestoresTakeTheirSubFoldersAndTheUndoGoesBackWhole) {
  Put("C:\\ULDRA\\BMP\\a.bmp", "old a");
  Put("C:\\ULDRA\\LAYOUT\\a.lyt", "old layout");
  struct Case {
    const char* what;
    int radio;
    std::string archive;
    std::vector<Member> members;
    std::string below;  // the member in a sub-folder, as the folder holds it
    std::function<int()> restore;
  };
  const std::vector<Case> cases = {
      {"whole data", IDC_SYS_DATA, "data1.lzh",
       {{"見積\\060101a1.dt1", "disk 2006"}, {"請求\\080101a1.dt1", "disk invoice"}, {"other\\kept.dt1", "kept"}},
       "C:\\ULDRA\\DATA\\other\\kept.dt1", [&] { return SysRestoreData(c); }},
      {"symbols", IDC_SYS_SYMBOLS, "bmp.lzh", {{"a.bmp", "disk a"}, {"b.bmp", "disk b"}, {"sub\\x.bmp", "kept"}},
       "C:\\ULDRA\\BMP\\sub\\x.bmp", [&] { return SysRestoreSymbols(c); }},
      {"layouts", IDC_SYS_LAYOUTS, "layout.lzh", {{"a.lyt", "disk layout"}, {"sub\\x.lyt", "kept"}},
       "C:\\ULDRA\\LAYOUT\\sub\\x.lyt", [&] { return SysRestoreLayouts(c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto before = Trees(false);
    Put("A:\\" + k.archive, Archive(k.members, 2));
    said.clear();
    ASSERT_EQ(k.restore(), 1);
    EXPECT_EQ(Last(), kDone);
    EXPECT_EQ(Get(k.below), "kept");
    said.clear();
    EXPECT_EQ(SysUndoRestore(c, k.radio, true), 1);
    EXPECT_EQ(Last(), kBack);
    EXPECT_TRUE(Trees(false) == before);
  }
}

// The whole-data restore tells the box how far it is while it checks what its extraction
// wrote: the files staged, their scope and the links on the way to them and to the files it
// clears are looked at in steps of a few hundred paths, to the last of them, never in one
// stretch between the extraction's last report and the staging's first.
TEST_F(RestoreScopeTest, TheChecksOfAWholeDataRestoreReportEveryFewHundredPaths) {
  constexpr int kFiles = 1200;
  std::vector<Member> members;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = crt_format("%s\\06%04da1.dt1", i % 2 ? "見積" : "請求", i);
    members.push_back({name, "disk"});
    Put("C:\\ULDRA\\DATA\\" + name, "now");
  }
  Put("A:\\data1.lzh", Archive(members, 2));
  struct Told {
    std::string text;
    int64_t done, total;
  };
  struct Recorder : WorkProgress {
    explicit Recorder(std::vector<Told>* out) : out_(out) {}
    bool Step(const char* text, int64_t done, int64_t total) override {
      out_->push_back({text ? text : "", done, total});
      return false;
    }
    bool Stopped() const override { return false; }
    std::vector<Told>* out_;
  };
  std::vector<Told> told;
  c.beginWork = [&told](const char*) { return std::make_unique<Recorder>(&told); };
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  EXPECT_EQ(Get("C:\\ULDRA\\DATA\\見積\\060001a1.dt1"), "disk");
  auto starts = [](const Told& t, const char* with) { return t.text.rfind(with, 0) == 0; };
  size_t extracted = 0, staging = told.size();
  for (size_t i = 0; i < told.size(); ++i) {
    if (starts(told[i], "ﾃﾞｰﾀを復元しています。")) extracted = i;
    if (staging == told.size() && starts(told[i], "復元するファイルを揃えています。")) staging = i;
  }
  ASSERT_GT(extracted, 0u);
  ASSERT_LT(staging, told.size());
  ASSERT_LT(extracted, staging);
  // Between them: the checks, each report at most a few hundred paths after the one before,
  // the link check's last at its end (every file cleared and every member put in place).
  int64_t before = 0, last = -1, of = 0;
  for (size_t i = extracted + 1; i < staging; ++i) {
    if (told[i].text == "見積の記録の目印を控えています。") continue;  // after the checks (no drawer here)
    EXPECT_EQ(told[i].text, "復元するファイルを確かめています。");
    if (told[i].done >= before) {
      EXPECT_LE(told[i].done - before, 256) << i;
    }
    before = told[i].done;
    last = told[i].done;
    of = told[i].total;
  }
  EXPECT_GE(of, 2 * kFiles);
  EXPECT_EQ(last, of);
}

// 中止 while the whole-data restore extracts, after a thousand members were staged: the
// stop is said with them still staged (the cleaner of the staging folder removes them on its
// own thread, held back here), none removed by the restore first; the data stays as it was
// and the staging folder goes afterwards.
TEST_F(RestoreScopeTest, AStopDuringTheExtractionLeavesWhatItStagedToTheCleaner) {
  constexpr int kFiles = 1200, kStopAt = 1000;
  std::vector<Member> members;
  for (int i = 0; i < kFiles; ++i) members.push_back({crt_format("見積\\07%04da1.dt1", i), std::string(3000, 'x')});
  Put("A:\\data1.lzh", Archive(members, 2));
  const auto before = Trees(false);
  struct StopAt : WorkProgress {
    int extracted = 0;
    bool stopped = false;
    bool Step(const char* text, int64_t, int64_t) override {
      // A member's step ("… n/count"), not the reading of the headers before them.
      if (text && std::string(text).rfind("ﾃﾞｰﾀを復元しています。 ", 0) == 0 && std::strchr(text, '/') &&
          ++extracted >= kStopAt)
        stopped = true;
      return stopped;
    }
    bool Stopped() const override { return stopped; }
  };
  c.beginWork = [](const char*) { return std::make_unique<StopAt>(); };
  // The files below the staging folder and any folder it was set aside as.
  std::string stageHost = Host(SysRestoreStaging());
  while (stageHost.size() > 1 && stageHost.back() == '/') stageHost.pop_back();
  const fs::path staging(stageHost);
  auto stagedFiles = [&] {
    size_t n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(staging.parent_path(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().string().rfind(staging.string(), 0) == 0 && it->is_regular_file(ec)) ++n;
    return n;
  };
  size_t stagedWhenSaid = 0;
  const auto ask = c.ask;
  c.ask = [&](const char* text, const char* caption, UINT type) {
    if (std::string(text) == "データ復元を中止しました。") stagedWhenSaid = stagedFiles();
    return ask(text, caption, type);
  };
  plat::test::SlowStagedCleanups(10000);
  EXPECT_EQ(SysRestoreData(c), 0);
  plat::test::SlowStagedCleanups(0);
  EXPECT_EQ(Last(), "データ復元を中止しました。");
  EXPECT_GE(stagedWhenSaid, (size_t)kStopAt - 1);
  plat::FinishStagedCleanups();
  EXPECT_EQ(stagedFiles(), 0u);
  EXPECT_TRUE(Trees(false) == before);
}

// Opens each FIFO for writing, again and again, until it ends: a reader that opened one (and
// would wait there for a writer) meets its end at once and the test goes on to its verdict.
class FifoReleaser {
 public:
  explicit FifoReleaser(std::vector<std::string> fifos) : fifos_(std::move(fifos)) {
    if (pipe(stop_) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(stop_[1]);
      int met = 0;
      for (;;) {
        for (const std::string& f : fifos_) {
          const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            ++met;
            close(fd);
          }
        }
        struct pollfd p{stop_[0], POLLIN, 0};
        if (poll(&p, 1, 20) != 0) _exit(met > 0 ? 1 : 0);
      }
    }
    close(stop_[0]);
  }
  // Whether a reader opened one of the FIFOs while it ran.
  bool Opened() {
    if (pid_ <= 0) return true;
    close(stop_[1]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ~FifoReleaser() {
    if (pid_ > 0) Opened();
  }

 private:
  std::vector<std::string> fifos_;
  int stop_[2] = {-1, -1};
  pid_t pid_ = 0;
};

// A crafted medium or archive for the whole-data restore: a link or a FIFO at the name of the
// save on the medium, members that archivers of Unix systems store as a link or a FIFO, a
// member through a link in the data, a member named like a list of marks that is none, one
// that climbs out with "..". Each is refused
// with its name, nothing is opened through a link or waited on, and every file stays as it
// was; nothing of the user's private folder is read into the data.
TEST_F(RestoreScopeTest, ALinkOrAnOddFileOnTheMediumOrInTheArchiveIsRefusedByName) {
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string medium = Host("A:\\"), priv = Host("C:\\PRIV");
  // The save the user made, and the same save kept elsewhere for the links to lead to.
  const std::string save = Archive({{"見積\\060101a1.dt1", "restored 2006"}}, 2);
  Put("D:\\elsewhere\\data1.lzh", save);
  auto unix = [](const char* folder, const std::string& file, uint16_t mode) {
    std::string a;
    unlha::AppendMember(a, "見積\\070101a1.dt1", "restored 2007", 0);
    unlha::AppendUnixMember(a, folder, file, "", mode);
    unlha::FinishArchive(a);
    return a;
  };
  struct Case {
    const char* what;
    std::function<void()> lay;   // what the medium (and the data) holds
    std::vector<std::string> named;  // what the refusal says, each in it
    std::vector<std::string> fifos = {};  // host paths of FIFOs laid
  };
  const std::string drawings = Host(kMitu) + "/\xe5\x9b\xb3\xe9\x9d\xa2";  // 図面
  const std::vector<Case> cases = {
      {"a link at the save's name",
       [&] { fs::create_symlink(Host("D:\\elsewhere\\data1.lzh"), medium + "/data1.lzh"); },
       {"data1.lzhはリンク"}},
      {"a link to the private folder at the save's name",
       [&] { fs::create_symlink(priv + "/mail.txt", medium + "/data1.lzh"); }, {"data1.lzhはリンク"}},
      {"a FIFO at the save's name", [&] { mkfifo((medium + "/data1.lzh").c_str(), 0600); },
       {"data1.lzhは通常のファイルではない"},
       {medium + "/data1.lzh"}},
      {"a FIFO at the first volume's name", [&] { mkfifo((medium + "/data1.lz1").c_str(), 0600); },
       {"data1.lz1は通常のファイルではない"},
       {medium + "/data1.lz1"}},
      {"a link at the first volume's name",
       [&] { fs::create_symlink(priv + "/mail.txt", medium + "/data1.lz1"); }, {"data1.lz1はリンク"}},
      {"a link member", [&] { Put("A:\\data1.lzh", unix("見積", "060101a1.dt1|mail.txt", 0120777)); },
       {"リンク", "060101a1.dt1|mail.txt"}},
      {"a FIFO member", [&] { Put("A:\\data1.lzh", unix("見積", "060101a1.dt1", 010644)); },
       {"通常のファイルではない", "見積\\060101a1.dt1"}},
      {"a member through a folder link",
       [&] {
         fs::create_directory_symlink(priv, drawings);
         Put("A:\\data1.lzh", Archive({{"見積\\図面\\mail.txt", "over the private file"}}, 2));
       },
       {"リンク", "見積\\図面"}},
      {"a member named like a list of marks",
       [&] { Put("A:\\data1.lzh", Archive({{"見積\\060101.hkm", "no list of marks"}}, 2)); }, {"060101.hkm"}},
      {"a member that climbs out",
       [&] { Put("A:\\data1.lzh", Archive({{"見積\\..\\..\\PRIV\\mail.txt", "over the private file"}}, 2)); },
       {"..\\..\\PRIV\\mail.txt"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(medium);
    fs::create_directories(medium);
    fs::remove(drawings);
    k.lay();
    const auto before = Trees(false);
    said.clear();
    answers.assign(4, IDYES);
    FifoReleaser releaser(k.fifos);
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_FALSE(releaser.Opened()) << "the restore opened a FIFO of the medium";
    for (const std::string& n : k.named) EXPECT_NE(Last().find(n), std::string::npos) << Last();
    plat::FinishStagedCleanups();
    EXPECT_TRUE(Trees(false) == before) << "the data changed";
    EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
    std::vector<std::string> privNames;
    for (auto& e : fs::directory_iterator(priv)) privNames.push_back(e.path().filename().string());
    EXPECT_EQ(privNames, std::vector<std::string>{"mail.txt"});
  }
}

// What a save can hold restores as data and harms nothing beside it: a file of the data that
// shares its contents with the user's private file (a hard link) is replaced, never written
// through, and a folder named as the swap's folders of copies are, with a mark naming the
// restore's staging folder, stays data: no start takes it for one of its own.
TEST_F(RestoreScopeTest, AHardLinkInTheDataAndAFolderNamedLikeTheSwapsAreJustData) {
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string estimate = std::string(kMitu) + "060101a1.dt1";
  fs::remove(Host(estimate));
  fs::create_hard_link(Host("C:\\PRIV\\mail.txt"), Host(estimate));
  std::string stage = Host(SysRestoreStaging());
  while (stage.size() > 1 && stage.back() == '/') stage.pop_back();
  const std::string mark = "STAGED-REPLACE NEAR\n" + stage + "\n";
  Put("A:\\data1.lzh", Archive({{"見積\\060101a1.dt1", "restored 2006"},
                                {".staged-Abc123\\.staged-owner", mark},
                                {".staged-Abc123\\new\\見積\\060101a1.dt1", "kept"}},
                               2));
  answers.assign(4, IDYES);
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get(estimate), "restored 2006");
  EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
  plat::RecoverInterruptedSwaps();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get("C:\\ULDRA\\DATA\\.staged-Abc123\\.staged-owner"), mark);
  EXPECT_EQ(Get("C:\\ULDRA\\DATA\\.staged-Abc123\\new\\見積\\060101a1.dt1"), "kept");
  // The undo puts the estimate back as it was, a file of its own.
  said.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get(estimate), "the user's alone");
  EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
  EXPECT_FALSE(Has("C:\\ULDRA\\DATA\\.staged-Abc123\\.staged-owner"));
}

}  // namespace
