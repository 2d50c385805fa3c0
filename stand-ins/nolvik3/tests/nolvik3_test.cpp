// Save sets on a folder standing in for a removable disk: the index, a set that fits, a
// set split over disks and joined again, deleting, and the restore period.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <vector>

#include "nolvik3/nolvik3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace {

class SaveSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(suite.root() + "/floppy");  // a disk is in the drive
    plat::SetDrive('A', suite.root() + "/floppy", true);
    staging = std::string((const char*)GetWorkDrv()) + FD_STAGING_FOLDER;
    ASSERT_TRUE(plat::MakeDirs(staging));
    // A customer's staged files and a stranger that must not go with them.
    std::string sheet;
    for (int i = 0; i < 4000; ++i) sheet += "VVF 2.0-3C " + std::to_string(i * 7919 % 100003) + "\r\n";
    suite.Write(staging + "030712.hik", std::string(85800, '\0'));
    suite.Write(staging + "0307120a1.dt1", sheet);
    suite.Write(staging + "0307120a1.atr", std::string(3698, 'a'));
    suite.Write(staging + "030799.hik", "another customer");
    plat::SetMessageBoxAnswerer([this](const plat::MessageBoxRecord& r) {
      prompts.push_back(r.text);
      return answer;
    });
    std::memset(info, 0, sizeof info);
    std::strcpy(info, "104-0061");
  }
  void TearDown() override {
    plat::SetMessageBoxAnswerer({});
    unsetenv("ULDRA_MEDIUM_CAPACITY");
  }
  struct Listing {
    int count;
    std::vector<CString> names, comments, dates, stems;
    std::vector<int> volumes;
    std::vector<char> info;
  };
  Listing List(int level) {
    Listing l;
    l.names.resize(kFdSaveMaxSets);
    l.comments.resize(kFdSaveMaxSets);
    l.dates.resize(kFdSaveMaxSets);
    l.stems.resize(kFdSaveMaxSets);
    l.volumes.resize(kFdSaveMaxSets);
    l.info.resize(size_t(kFdSaveMaxSets) * kFdSaveInfoSize);
    std::vector<int> spare(kFdSaveMaxSets);
    std::vector<CString> texts(kFdSaveMaxSets);
    l.count = ReadFDSaveInfo("A:\\", 1, level, spare.data(), spare.data(), l.names.data(), l.info.data(),
                             l.comments.data(), l.dates.data(), texts.data(), l.stems.data(), l.volumes.data());
    return l;
  }
  plat::test::TempSuite suite;
  std::string staging;
  std::vector<std::string> prompts;
  int answer = IDOK;
  char info[kFdSaveInfoSize];
};

TEST_F(SaveSetTest, OneDiskSetIsListedAndComesBackAsItsArchive) {
  EXPECT_EQ(IsFDSaveInfoOk(nullptr, "A:\\", "Ver6.0"), 2);
  ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "山田電気", "0307120", info, "見積一式"), 1);
  EXPECT_EQ(IsFDSaveInfoOk(nullptr, "A:\\", "Ver6.0"), 0);
  EXPECT_EQ(IsFDSaveInfoOk(nullptr, "A:\\", "Ver5.0"), 1);
  EXPECT_TRUE(prompts.empty());
  Listing l = List(3);
  ASSERT_EQ(l.count, 1);
  EXPECT_EQ(l.names[0], CString("山田電気"));
  EXPECT_EQ(l.comments[0], CString("見積一式"));
  EXPECT_EQ(l.stems[0], CString("0307120"));
  EXPECT_EQ(l.volumes[0], 1);
  EXPECT_EQ(std::memcmp(l.info.data(), info, kFdSaveInfoSize), 0);
  EXPECT_EQ(List(2).count, 0);
  // The restore side: the set joined into the work folder and extracted by stem.
  ASSERT_EQ(SaveFdToWork(nullptr, 1, "A:\\", "山田電気", 1), 1);
  std::string work = (const char*)GetWorkDrv();
  char out[256];
  std::string line = "x -mcn \"" + work + "山田電気-1.lzh\" \"" + work + "BACK\\\"";
  ASSERT_EQ(ArcCommand(nullptr, line.c_str(), out, sizeof out), 0) << out;
  EXPECT_EQ(suite.Read(work + "BACK\\0307120a1.dt1"), suite.Read(staging + "0307120a1.dt1"));
  EXPECT_FALSE(suite.Exists(work + "BACK\\030712.hik"));  // another stem
  EXPECT_FALSE(suite.Exists(work + "BACK\\030799.hik"));
}

TEST_F(SaveSetTest, ASetLargerThanTheDiskIsSplitAndJoinedIntoTheSameBytes) {
  // Make the archive large and hard to pack, so that it needs several disks.
  std::string noise(60000, '\0');
  uint32_t x = 1;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  suite.Write(staging + "0307121a1.dt2", noise);
  setenv("ULDRA_MEDIUM_CAPACITY", "25000", 1);
  ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "split", "0307", info, ""), 1);
  Listing l = List(3);
  ASSERT_EQ(l.count, 1);
  int n = l.volumes[0];
  EXPECT_GE(n, 4);
  // One prompt per further disk, then the first disk again for its stamp and the index.
  ASSERT_EQ(prompts.size(), size_t(n));
  EXPECT_EQ(prompts[0], "[2]枚目のFDをｾｯﾄして下さい。");
  EXPECT_EQ(prompts.back(), "[1]枚目のFDをｾｯﾄして下さい。");
  std::string first = suite.Read("A:\\split-1.lz1");
  EXPECT_EQ(first.size(), 14u);
  EXPECT_EQ(suite.Read("A:\\split-1.lz2").substr(0, 14), first);
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  ASSERT_EQ(SaveFdToWork(nullptr, 1, "A:\\", "split", n), 1);
  std::string joined = suite.Read(std::string((const char*)GetWorkDrv()) + "split-1.lzh");
  std::string pieces;
  for (int k = 2; k <= n; ++k) pieces += suite.Read("A:\\split-1.lz" + std::to_string(k)).substr(14);
  EXPECT_EQ(joined, pieces);
  std::string work = (const char*)GetWorkDrv();
  char out[256];
  std::string line = "x \"" + work + "split-1.lzh\" \"" + work + "J\\\"";
  ASSERT_EQ(ArcCommand(nullptr, line.c_str(), out, sizeof out), 0) << out;
  EXPECT_EQ(suite.Read(work + "J\\0307121a1.dt2"), noise);

  // Deleting asks for each further disk and removes every volume.
  prompts.clear();
  ASSERT_NE(DeleteFDSaveInfo("A:\\", 1, 3, "split"), 0);
  EXPECT_EQ(prompts.size(), size_t(n - 1));
  EXPECT_EQ(List(3).count, 0);
  EXPECT_TRUE(plat::ListFiles("A:\\split-1.*").empty());
}

TEST_F(SaveSetTest, ACancelledSecondDiskLeavesTheIndexAsItWas) {
  ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "keep", "0307120", info, ""), 1);
  std::string before = suite.Read("A:\\FDSAVE.IDX");
  setenv("ULDRA_MEDIUM_CAPACITY", "3000", 1);
  answer = IDCANCEL;
  EXPECT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "keep", "0307120", info, "new"), 0);
  EXPECT_EQ(suite.Read("A:\\FDSAVE.IDX"), before);
  EXPECT_TRUE(suite.Exists("A:\\keep-1.lzh"));
}

// A set of several disks saved again replaces the old one only when the new one is whole:
// cancelled at any disk, the old set is listed and restores byte for byte.
TEST_F(SaveSetTest, AReSavedSetCancelledAtAnyDiskLeavesTheOldSetWhole) {
  auto noise = [](uint32_t seed) {
    std::string n(60000, '\0');
    for (char& c : n) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    return n;
  };
  const std::string work = (const char*)GetWorkDrv();
  auto restored = [&](int volumes) {
    plat::RemoveTree(work + "R");
    if (SaveFdToWork(nullptr, 1, "A:\\", "four", volumes) != 1) return std::string("not restored");
    char out[256];
    std::string line = "x \"" + work + "four-1.lzh\" \"" + work + "R\\\"";
    if (ArcCommand(nullptr, line.c_str(), out, sizeof out) != 0) return std::string(out);
    return suite.Read(work + "R\\0307121a1.dt2");
  };
  suite.Write(staging + "0307121a1.dt2", noise(1));
  setenv("ULDRA_MEDIUM_CAPACITY", "25000", 1);
  ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "four", "0307", info, "old"), 1);
  const int n = List(3).volumes[0];
  ASSERT_GE(n, 4);
  const std::string index = suite.Read("A:\\FDSAVE.IDX");
  ASSERT_EQ(restored(n), noise(1));
  prompts.clear();

  // The new set needs as many disks; each prompt in turn is cancelled: [2] ... [n], [1].
  suite.Write(staging + "0307121a1.dt2", noise(2));
  for (int cancelAt = 1; cancelAt <= n; ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    int asked = 0;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord&) { return ++asked == cancelAt ? IDCANCEL : IDOK; });
    EXPECT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "four", "0307", info, "new"), 0);
    EXPECT_EQ(asked, cancelAt);
    EXPECT_EQ(suite.Read("A:\\FDSAVE.IDX"), index);
    EXPECT_TRUE(plat::ListFiles("A:\\four-1.*.new").empty());
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDOK; });
    EXPECT_EQ(restored(n), noise(1));
  }

  // Saved whole, twice in a row (within one second as often as not): each time the new
  // set is the one listed and restored, and no volume of the one before passes for it.
  for (uint32_t seed : {3u, 4u}) {
    suite.Write(staging + "0307121a1.dt2", noise(seed));
    const std::string before = suite.Read("A:\\four-1.lz1");
    ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "four", "0307", info, "new"), 1);
    EXPECT_NE(suite.Read("A:\\four-1.lz1"), before);
    Listing l = List(3);
    ASSERT_EQ(l.count, 1);
    EXPECT_EQ(l.comments[0], CString("new"));
    EXPECT_EQ(restored(l.volumes[0]), noise(seed));
    EXPECT_TRUE(plat::ListFiles("A:\\four-1.*.new").empty());
    EXPECT_TRUE(plat::ListFiles("A:\\four-1.*.old").empty());
  }
}

TEST_F(SaveSetTest, IndexKeepsFourHundredTwentySetsOfAKey) {
  // 419 sets of level 2 already on the disk, as our writer lists them.
  std::string index = "Ver6.0\r\n";
  for (int i = 0; i < 419; ++i) index += "1,2\tset" + std::to_string(i) + "\t2024/01/01 10:00\t\t030712\t1\t" + std::string(406, '0') + "\r\n";
  suite.Write("A:\\FDSAVE.IDX", index);
  ASSERT_EQ(List(2).count, 419);
  EXPECT_EQ(FdSaveFile(nullptr, 1, 2, "A:\\", "set419", "030712", info, ""), 1);
  EXPECT_EQ(FdSaveFile(nullptr, 1, 2, "A:\\", "set420", "030712", info, ""), 0);
  Listing l = List(2);
  EXPECT_EQ(l.count, 420);
  EXPECT_EQ(l.names[419], CString("set419"));
  // Saving under a name again replaces its entry; other levels count apart.
  ASSERT_EQ(FdSaveFile(nullptr, 1, 2, "A:\\", "set0", "030712", info, "again"), 1);
  ASSERT_EQ(FdSaveFile(nullptr, 1, 3, "A:\\", "set0", "030712", info, "level 3"), 1);
  EXPECT_EQ(List(3).count, 1);
  EXPECT_EQ(List(2).count, 420);
}

TEST_F(SaveSetTest, DamagedIndexLinesArePassedOver) {
  suite.Write("A:\\FDSAVE.IDX", "Ver6.0\r\n1,3\tname\r\nbad\r\n1,x\ta\tb\tc\td\t1\t00\r\n");
  EXPECT_EQ(IsFDSaveInfoOk(nullptr, "A:\\", "Ver6.0"), 0);
  EXPECT_EQ(List(3).count, 0);
}

TEST(RestorePeriod, DatesInsideTheirPeriod) {
  struct Case {
    const char* date;
    int from, to, want;
  };
  const Case cases[] = {
      {"2024/ 5/ 1", 0, 0, 1},          {"2024/ 5/ 1", 20240501, 20240531, 1}, {"2024/ 4/30", 20240501, 20240531, 0},
      {"2024/06/01", 20240501, 20240531, 0}, {"2024/05/31", 20240531, 20240501, 1}, {"", 20240101, 20241231, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFdSaveRestoreDateCheck(c.date, c.from, c.to), c.want) << c.date;
}

}  // namespace
