// The group steps on files: copy, delete, save to a removable drive and restore, each
// either done whole or leaving every group as it was, and the names from a drive checked
// before they become paths.
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layoutgroups.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "uldratest/testsupport.h"
#include "tirnel3/testing/installation.h"

namespace {

using plat::test::FileFault;
using plat::test::FileStep;

constexpr const char* kLayouts = "C:\\ULDRA\\LAYOUT\\";

class LayoutGroupsTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    plat::MakeDirs(kLayouts);
    plat::MakeDirs(plat::SuitePath(suite().root() + "/floppy"));
    plat::SetDrive('A', suite().root() + "/floppy", true);
  }
  void TearDown() override {
    plat::SetDrive('A', "");
    InstallationTest::TearDown();
  }
  // Files of a folder whose names end with ext (case as stored), name -> bytes.
  std::map<std::string, std::string> Files(const std::string& folder, const std::string& ext) {
    std::map<std::string, std::string> m;
    for (const auto& f : plat::ListFiles(folder + "*" + ext))
      if (!f.isDir && f.name.size() >= ext.size() && f.name.compare(f.name.size() - ext.size(), ext.size(), ext) == 0)
        m[StemOf(f.name)] = Get(folder + f.name);
    return m;
  }
  void Layout(const std::string& name, const std::string& bytes) { Put(std::string(kLayouts) + name, bytes); }
  void Groups35() {
    Layout("鏡横見積A.lyt3", "k3");
    Layout("表紙横.lyt3", "h3");
    Layout("明細縦.lyt3", "m3");
    Layout("鏡横見積A.lyt5", "old5");
    Layout("条件書.lyt5", "j5");
    Layout("鏡横見積A.lyt1", "k1");
  }
};

TEST_F(LayoutGroupsTest, CopyReplacesTheDestinationGroupWithTheSourceFiles) {
  Groups35();
  const auto group1 = Files(kLayouts, ".lyt1");
  GroupResult r = CopyGroupFiles(kLayouts, 3, 5);
  ASSERT_TRUE(r.ok) << r.failed;
  EXPECT_EQ(Files(kLayouts, ".lyt5"), Files(kLayouts, ".lyt3"));
  EXPECT_EQ(Files(kLayouts, ".lyt5").count("条件書"), 0u) << "the old file of the destination is gone";
  EXPECT_EQ(Files(kLayouts, ".lyt1"), group1);
  EXPECT_FALSE(plat::FileExists(GroupStagingFolder(kLayouts)));
  // Group 10's files are not group 1's.
  Layout("x.lyt10", "ten");
  ASSERT_TRUE(DeleteGroupFiles(kLayouts, 1).ok);
  EXPECT_TRUE(Files(kLayouts, ".lyt1").empty());
  EXPECT_EQ(Files(kLayouts, ".lyt10").size(), 1u);
  EXPECT_EQ(Files(kLayouts, ".lyt3").size(), 3u);
}

// Every file step of a copy, a delete and a restore failed in turn: the operation either
// reports failure with the destination exactly as before, or succeeds with it complete.
TEST_F(LayoutGroupsTest, AFailedStepLeavesTheDestinationGroupAsItWas) {
  Groups35();
  const std::string save = SaveFolderOf('A', 2);
  plat::MakeDirs(save);
  Put(save + "\\group.txt", "保存");
  Put(save + "\\鏡横見積A.lyt", "disk-k");
  Put(save + "\\別.lyt", "disk-b");
  struct Op {
    const char* name;
    std::function<GroupResult()> run;
    std::map<std::string, std::string> after;
  };
  const std::map<std::string, std::string> before = Files(kLayouts, ".lyt5");
  Op ops[] = {
      {"copy", [] { return CopyGroupFiles(kLayouts, 3, 5); }, Files(kLayouts, ".lyt3")},
      {"delete", [] { return DeleteGroupFiles(kLayouts, 5); }, {}},
      {"restore", [&] { return RestoreGroupFiles(save, kLayouts, 5); }, {{"鏡横見積A", "disk-k"}, {"別", "disk-b"}}},
  };
  for (Op& op : ops) {
    auto reset = [&] {
      for (const auto& [stem, bytes] : Files(kLayouts, ".lyt5")) plat::RemoveTree(std::string(kLayouts) + stem + ".lyt5");
      for (const auto& [stem, bytes] : before) Layout(stem + ".lyt5", bytes);
    };
    const auto steps = plat::test::FileStepsOf([&] { op.run(); });
    ASSERT_FALSE(steps.empty());
    reset();
    int failures = 0;
    for (const auto& [step, n] : steps) {
      GroupResult r;
      {
        FileFault fault(step, n);
        r = op.run();
      }
      const auto now = Files(kLayouts, ".lyt5");
      if (r.ok) {
        EXPECT_EQ(now, op.after) << op.name << " " << plat::test::FileStepName(step) << " " << n;
      } else {
        ++failures;
        EXPECT_EQ(now, before) << op.name << " " << plat::test::FileStepName(step) << " " << n;
      }
      reset();
    }
    EXPECT_GT(failures, 0) << op.name;
  }
}

TEST_F(LayoutGroupsTest, CommonLayoutsAreTheFilesOfTheFiveBeginningsWithExactlyLyt) {
  Layout("表紙横.lyt", "");
  Layout("項目明細縦.LYT", "");
  Layout("内訳明細縦.lyt", "");
  Layout("封筒長3表.lyt", "");
  Layout("封筒長3表.lyt2", "");  // a group file, never common
  Layout("住所.lyt", "");
  Layout("鏡横.lyt", "");         // no common beginning
  Layout("表紙.lytx", "");
  EXPECT_EQ(ListCommonFiles(kLayouts),
            (std::vector<std::string>{"表紙横.lyt", "項目明細縦.LYT", "内訳明細縦.lyt", "封筒長3表.lyt", "住所.lyt"}));
}

TEST_F(LayoutGroupsTest, SaveWritesTheGroupAndCommonLayoutsIntoTheSaveFolder) {
  Groups35();
  Layout("表紙横.lyt", "common-h");
  Layout("封筒長3表.lyt3", "env3");
  const std::string save = SaveFolderOf('A', 3);
  EXPECT_EQ(save, "A:\\layout3");
  // An older save with a file the new one lacks.
  plat::MakeDirs(save + "\\common");
  Put(save + "\\古い.lyt", "x");
  GroupResult r = SaveGroupToDrive(kLayouts, 3, "標準", 'A');
  ASSERT_TRUE(r.ok) << r.failed;
  EXPECT_EQ(Get(save + "\\group.txt"), "標準");
  EXPECT_EQ(Files(save + "\\", ".lyt"),
            (std::map<std::string, std::string>{{"鏡横見積A", "k3"}, {"表紙横", "h3"}, {"明細縦", "m3"}, {"封筒長3表", "env3"}}));
  EXPECT_EQ(Files(save + "\\common\\", ".lyt"), (std::map<std::string, std::string>{{"表紙横", "common-h"}}));
  EXPECT_FALSE(plat::FileExists(save + ".new"));
  std::string name;
  ASSERT_TRUE(ReadSaveName(save, &name));
  EXPECT_EQ(name, "標準");

  // A failed step of a second save keeps the first one whole.
  Layout("鏡横見積A.lyt3", "k3-new");
  const auto steps = plat::test::FileStepsOf([] { SaveGroupToDrive(kLayouts, 3, "新", 'A'); });
  const auto saved = Files(save + "\\", ".lyt");
  Layout("鏡横見積A.lyt3", "k3-new2");
  for (const auto& [step, n] : steps) {
    GroupResult f;
    {
      FileFault fault(step, n);
      f = SaveGroupToDrive(kLayouts, 3, "新", 'A');
    }
    if (!f.ok) {
      ReadSaveName(save, &name);
      EXPECT_EQ(Files(save + "\\", ".lyt"), saved) << plat::test::FileStepName(step) << " " << n;
    } else {
      EXPECT_EQ(Get(save + "\\鏡横見積A.lyt"), "k3-new2");
      // Back to the first save for the next round.
      ASSERT_TRUE(plat::RemoveTree(save));
      plat::MakeDirs(save + "\\common");
      for (const auto& [stem, bytes] : saved) Put(save + "\\" + stem + ".lyt", bytes);
    }
  }
}

// A save onto a drive the user shares: a folder of the user's open to a group of others, one
// open to all, and one another user made for all, on this file system and on another (a
// stick). Each save stands whole; the drive holds the save and nothing else of the suite's,
// and no folder's mode is changed.
TEST_F(LayoutGroupsTest, SaveOntoASharedDriveChangesNoFolder) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  Groups35();
  char shm[] = "/dev/shm/uldra-shared-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  const uid_t me = geteuid(), other = plat::test::kOtherUid;
  struct Case {
    const char* how;
    std::string folder;
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  const std::string here = suite().root() + "/shared", stick = std::string(shm) + "/shared";
  const Case cases[] = {
      {"the user's, shared with a group", here, 02775, me, 4242},
      {"the user's, open to all", here, 0777, me, getegid()},
      {"another user's, open to all", here, 0777, other, other},
      {"another user's, open to all, on a stick", stick, 0777, other, other},
      {"the user's, shared with a group, on a stick", stick, 02775, me, 4242},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove_all(c.folder);
    ASSERT_EQ(mkdir(c.folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(c.folder.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(c.folder.c_str(), c.mode), 0);
    plat::SetDrive('A', c.folder, true);
    const GroupResult r = SaveGroupToDrive(kLayouts, 3, "標準", 'A');
    EXPECT_TRUE(r.ok) << r.failed;
    EXPECT_EQ(Get("A:\\layout3\\group.txt"), "標準");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(c.folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"layout3"});
    struct stat st {};
    ASSERT_EQ(stat(c.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "its mode was changed";
    plat::FinishStagedCleanups();
  }
  std::filesystem::remove_all(shm);
}

TEST_F(LayoutGroupsTest, SavedGroupsAreListedFromTheDriveRootWithTheirNames) {
  // 51 saves: the first 50 in listing order are kept.
  for (int i = 1; i <= 51; ++i) {
    const std::string f = crt_format("A:\\layout%02d", i);
    plat::MakeDirs(f);
    Put(f + "\\group.txt", crt_format("g%d\r\nsecond line", i));
  }
  plat::MakeDirs("A:\\layoutX");  // no group.txt: not listed
  plat::MakeDirs("A:\\other");
  Put("A:\\other\\group.txt", "not a save");
  bool truncated = false;
  auto saves = ListSavedGroups('A', &truncated);
  ASSERT_EQ(saves.size(), 50u);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(saves[0].name, "g1");
  EXPECT_EQ(saves[0].folder, "A:\\layout01");
  EXPECT_EQ(saves[49].name, "g50");

  // A long name is cut to 63 bytes on a character boundary.
  const std::string longName = std::string(61, 'a') + "漢字";
  Put("A:\\layout01\\group.txt", longName);
  saves = ListSavedGroups('A');
  EXPECT_EQ(saves[0].name, std::string(61, 'a') + "漢");
}

TEST_F(LayoutGroupsTest, RestoreTakesPlainNamesOnlyAndNamesTheOthers) {
  Groups35();
  const std::string save = SaveFolderOf('A', 4);
  plat::MakeDirs(save + "\\common");
  Put(save + "\\group.txt", "保存");
  Put(save + "\\鏡.lyt", "k");
  // A name with a backslash on the disk would leave the layout folder as a path.
  plat::WriteWholeFile(save + "\\ok.lyt", "ok");
  {
    FILE* f = std::fopen((Host(save) + "/..\\x.lyt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  Put(save + "\\common\\表紙.lyt", "c");
  GroupResult r = RestoreGroupFiles(save, kLayouts, 5);
  ASSERT_TRUE(r.ok) << r.failed;
  EXPECT_EQ(Files(kLayouts, ".lyt5"), (std::map<std::string, std::string>{{"鏡", "k"}, {"ok", "ok"}}));
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0], "..\\x.lyt");
  EXPECT_FALSE(Has("C:\\ULDRA\\x.lyt5"));
  ASSERT_TRUE(RestoreCommonFiles(save, kLayouts).ok);
  EXPECT_EQ(Get(std::string(kLayouts) + "表紙.lyt"), "c");
}

TEST_F(LayoutGroupsTest, ListingsKeepTheirFirstThousandNames) {
  for (int i = 0; i < 1001; ++i) Layout(crt_format("x%04d.lyt2", i), "");
  bool truncated = false;
  const auto files = ListGroupFiles(kLayouts, 2, &truncated);
  ASSERT_EQ(files.size(), 1000u);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(files.front(), "x0000.lyt2");
  EXPECT_EQ(files.back(), "x0999.lyt2");
  const GroupResult r = CopyGroupFiles(kLayouts, 2, 4);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.truncated) << "the dialog says that only the first 1,000 were copied";
  EXPECT_EQ(ListGroupFiles(kLayouts, 4).size(), 1000u);
}

TEST_F(LayoutGroupsTest, NamesAndCuts) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"鏡横", true}, {"ソ", true} /* 0x5C trail byte */, {"", false}, {"..", false},
               {"a\\b", false}, {"a/b", false}, {"C:x", false}, {"a..b", false}, {".", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
  EXPECT_EQ(CutToBytes("abc", 2), "ab");
  EXPECT_EQ(CutToBytes("a漢", 2), "a");
  EXPECT_EQ(CutToBytes("a漢", 3), "a漢");
  EXPECT_EQ(StemOf("x.y.lyt10"), "x.y");
}

}  // namespace
