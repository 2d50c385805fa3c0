// What the restores take from an archive: only the files they clear. Crafted archives
// (headers of levels 0, 1 and 2) with members elsewhere in the installation are refused
// whole, naming the first such member, and leave every file as it was.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bkrestore.h"
#include "lzh_archive.h"
#include "lzh_crafted.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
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
  // Every file below the installation and the medium with its bytes.
  std::map<std::string, std::string> Trees() {
    std::map<std::string, std::string> all;
    const std::string work = Host((const char*)GetWorkDrv());
    for (const std::string& root : {Host("C:\\"), Host("D:\\")})
      for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().string().rfind(work, 0) != 0) {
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
      {"data below a folder the restore does not clear", {{"data\\other\\060101a1.dt1", "x"}}, "data1.lzh",
       [&] { return SysRestoreBackupData(c, place, "data1.lzh"); }, "data\\other\\060101a1.dt1"},
      {"trade's masters", {{"master\\電気\\1\\zai001.mst", "x"}, {"master\\電気\\2\\zai001.mst", "y"}}, "mst1.lzh",
       [&] { return SysRestoreBackupMaterials(c, place, 1); }, "master\\電気\\2\\zai001.mst"},
      {"year restore", {{"見積\\060101a1.dt1", "x"}, {"見積\\070101a1.dt1", "y"}}, "2006_data1.lzh",
       [&] { return SysRestoreDataByYear(c, 2006); }, "見積\\070101a1.dt1"},
      {"other masters", {{"bikou.mst", "x"}, {"1\\zai001.mst", "y"}}, "sonota1.lzh",
       [&] { return SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"); }, "1\\zai001.mst"},
      {"other masters with another file", {{"tanni.mst", "x"}, {"start.ini", "y"}}, "sonota1.lzh",
       [&] { return SysRestoreOtherMasters(c, IDC_SYS_OTHERS_FIRST, "sonota1.lzh"); }, "start.ini"},
      {"user materials", {{"zai001.mst", "x"}, {"..\\..\\..\\start\\pirsel1.ini", "y"}}, "mst11.lzh",
       [&] { return SysRestoreMaterials(c, 11247, "mst11.lzh"); }, "..\\..\\..\\start\\pirsel1.ini"},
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
    EXPECT_EQ(SysRestoreDataByYear(c, 2006), 0);
    EXPECT_EQ(Last(), kDone);
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "disk 2006");
    EXPECT_EQ(Get("C:\\ULDRA\\DATA\\単票\\060303a1.dt1"), "disk sheet");
    EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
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

// A name with a control character is refused as a ".." is: a NUL would have cut the name
// where it is opened (the member then written over the file before it), an escape
// sequence would have become part of a file name.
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
      EXPECT_EQ(Last(), "不正なパスを含むため展開できません。(" + k.shown + ")");
      EXPECT_TRUE(Trees() == before);
    }
  }
}

}  // namespace
