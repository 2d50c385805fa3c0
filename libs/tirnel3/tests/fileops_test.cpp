// Folder chains, listings into caller arrays, deletion, sizes and the backup-set join.
#include "tirnel3/fileops.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "plat/faultinject.h"
#include "plat/paths.h"

namespace {

class FileOpsTest : public DataTest {};

// The order of a listing is not part of what is tested, so names are sorted before they are
// compared. Only the first n slots are read, since the rest are not filled.
std::vector<std::string> Sorted(char (*names)[256], int n) {
  std::vector<std::string> v(names, names + n);
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(FileOpsTest, MakesAFolderChain) {
  // Three results are told apart: 1 for an empty path, 0 for a folder that was made or already
  // exists, and -1 for one that cannot be made.
  EXPECT_EQ(mymkdir(""), 1);
  EXPECT_EQ(mymkdir("D:\\A\\B\\C\\"), 0);
  EXPECT_TRUE(plat::IsDirectory("D:\\A\\B\\C"));
  EXPECT_EQ(mymkdir("D:\\A\\B\\C\\"), 0);
  EXPECT_EQ(mymkdir("D:\\見積\\表\\"), 0);  // 0x5C trail bytes are no separators
  EXPECT_TRUE(plat::IsDirectory("D:\\見積\\表"));
  // A path without a separator is made as it is, relative to the current folder.
  EXPECT_EQ(mymkdir("REL"), 0);
  EXPECT_TRUE(plat::IsDirectory("C:\\ULDRA\\start\\REL"));
  // A file in the way: the folder cannot be made.
  Put("D:\\F", "x");
  EXPECT_EQ(mymkdir("D:\\F\\G"), -1);
}

TEST_F(FileOpsTest, ListsFilesIntoTheCallersSlots) {
  for (const char* n : {"a.mst", "b.mst", "c.txt"}) Put(std::string("D:\\L\\") + n, "1");
  // A folder whose name fits the *.mst pattern: dir must leave it out, and dirdirectory must list
  // it alone.
  plat::MakeDirs("D:\\L\\sub.mst");
  char names[8][256];
  const int n = dir(names, "D:\\L\\*.mst", 8);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(Sorted(names, n), (std::vector<std::string>{"a.mst", "b.mst"}));
  EXPECT_EQ(dir(names, "D:\\L\\*", 1), 1);  // the capacity is never passed
  EXPECT_EQ(dir(names, "D:\\NONE\\*", 8), 0);

  char shortNames[4][32];
  // Three files match, but the capacity of 2 ends the listing.
  EXPECT_EQ(dir_ext(shortNames, "D:\\L\\*", 2), 2);
  char folders[4][32];
  ASSERT_EQ(dirdirectory(folders, "D:\\L\\*", 4), 1);
  EXPECT_STREQ(folders[0], "sub.mst");
}

TEST_F(FileOpsTest, MarksNamesTooLongForTheirSlot) {
  // The limit lies between these two lengths: 60 bytes are listed as they are and 61 are marked,
  // although a slot has 256.
  const std::string n60(60, 'x'), n61 = "y" + std::string(60, 'z');
  Put("D:\\L\\" + n60, "");
  Put("D:\\L\\" + n61, "");
  char names[4][256];
  ASSERT_EQ(dir(names, "D:\\L\\*", 4), 2);
  // The notice takes 21 bytes in Shift-JIS and the first 10 bytes of the name follow, 31 in all,
  // which fits a 32-byte slot with its terminator.
  const std::string marked = std::string("ﾌｧｲﾙ名が長過ぎます。-") + n61.substr(0, 10);
  EXPECT_EQ(marked.size(), 31u);
  // Strings compare by unsigned bytes, so the notice, which starts with a half-width katakana
  // byte, sorts after the plain name.
  EXPECT_EQ(Sorted(names, 2), (std::vector<std::string>{n60, marked}));

  // With 32-byte slots the limit is lower: 30 bytes are kept and 31 are marked.
  Put("D:\\S\\" + std::string(30, 'a'), "");
  Put("D:\\S\\" + std::string(31, 'b'), "");
  char slots[4][32];
  ASSERT_EQ(dir_ext(slots, "D:\\S\\*", 4), 2);
  std::vector<std::string> got{slots[0], slots[1]};
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got[0], std::string(30, 'a'));
  EXPECT_EQ(got[1], std::string("ﾌｧｲﾙ名が長過ぎます。-") + std::string(10, 'b'));
}

TEST_F(FileOpsTest, DeletesByPattern) {
  for (int i = 0; i < 120; ++i) Put("D:\\W\\f" + std::to_string(i) + ".tmp", "x");
  Put("D:\\W\\keep.txt", "x");
  EXPECT_EQ(deletefile("D:\\W\\", "*.tmp"), 1);
  char names[200][256];
  // The array has room for all 121 files, so any .tmp file left behind would be counted.
  ASSERT_EQ(dir(names, "D:\\W\\*", 200), 1);
  EXPECT_STREQ(names[0], "keep.txt");
}

TEST_F(FileOpsTest, SizesExistenceAndFreeSpace) {
  Put("D:\\f.bin", std::string(1234, 'a'));
  EXPECT_EQ(MyGetFileSize("D:\\f.bin"), 1234);
  EXPECT_EQ(MyGetFileSize("D:\\none"), -1);
  {
    // There, but it cannot be opened.
    plat::test::FileFault refused(plat::test::FileStep::Open, 1, EACCES);
    // A file that cannot be opened gives the same -1 as a missing one, so the caller cannot tell
    // the two apart.
    EXPECT_EQ(MyGetFileSize("D:\\f.bin"), -1);
  }
  EXPECT_EQ(IsExist("D:\\f.bin"), 1);
  EXPECT_EQ(IsExist("D:\\"), 1);
  EXPECT_EQ(IsExist("D:\\none"), 0);
  double bytes = -1;
  int percent = -7;
  EXPECT_EQ(FreeSize("D:\\", &bytes, &percent), 0);
  EXPECT_GT(bytes, 0);
  EXPECT_GE(percent, 0);
  EXPECT_LE(percent, 100);
  // A value no percentage can have, to show that an unmapped drive sets the bytes to 0 but leaves
  // the percentage untouched. The result is 0 either way.
  percent = -7;
  EXPECT_EQ(FreeSize("Q:\\", &bytes, &percent), 0);  // an unmapped drive
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(percent, -7);
}

TEST_F(FileOpsTest, FreeSizeOfARemovableDriveFollowsTheMediumCapacity) {
  // A: is mapped to the same host folder as D:, so only the removable flag can make their sizes
  // differ.
  plat::SetDrive('A', plat::HostPath("D:\\"), true);
  setenv("ULDRA_MEDIUM_CAPACITY", "1023999", 1);
  double bytes = 0;
  int percent = 0;
  FreeSize("A:\\", &bytes, &percent);
  EXPECT_EQ(bytes, 1023999);
  EXPECT_EQ(percent, 100);
  FreeSize("D:\\", &bytes, &percent);   // a fixed drive keeps its own free space
  EXPECT_GT(bytes, 1023999);
  // Without the variable, A: reports the host's free space again. Removing it also keeps the
  // setting out of later tests.
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  FreeSize("A:\\", &bytes, &percent);
  EXPECT_GT(bytes, 1023999);
}

TEST_F(FileOpsTest, FieldCopies) {
  char buf[16];
  // The filling proves that the terminator at buf[4] was written by mymemcpy. A copy of 4 bytes
  // therefore needs 5 in the target.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(mymemcpy(buf, "abcdef", 4), buf);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(buf[4], 0);
  EXPECT_STREQ(mymemcpy(buf, "ab", 4), "ab");
  // Only the first 4 bytes, "ab  ", are taken, and then the trailing spaces are cut.
  EXPECT_STREQ(GetBuff(buf, "ab  cd", 4), "ab");
  EXPECT_STREQ(GetBuff(buf, "abc  ", 5), "abc");
}

// ---- Backup sets -------------------------------------------------------------------------

class SaveFdTest : public DataTest {
 protected:
  // File names are appended to this directly, so it is expected to end in a separator.
  std::string Work() { return std::string((const char*)GetWorkDrv()); }
  // Each volume of a split set starts with 14 bytes that must match those of the first volume;
  // they do not go into the joined archive.
  static std::string Stamp(char c) { return std::string(14, c); }
};

TEST_F(SaveFdTest, SingleDiskIsCopied) {
  Put("D:\\set-1.lzh", "archive");
  // A set of one volume is read from a .lzh file and copied whole, with no stamp to check or
  // remove and no question asked.
  EXPECT_EQ(SaveFdToWork(nullptr, 1, "D:\\", "set", 1), 1);
  EXPECT_EQ(Get(Work() + "set-1.lzh"), "archive");
  EXPECT_TRUE(Boxes().boxes().empty());
}

TEST_F(SaveFdTest, AFailedCopyIsAFailureWithoutOutput) {
  EXPECT_EQ(SaveFdToWork(nullptr, 1, "D:\\", "none", 1), 0);
  EXPECT_FALSE(Has(Work() + "none-1.lzh"));
}

TEST_F(SaveFdTest, JoinsVolumesAndAsksForEachDisk) {
  Put("D:\\set-2.lz1", Stamp('S') + "AB");
  Put("D:\\set-2.lz2", Stamp('S') + "CD");
  Put("D:\\set-2.lz3", Stamp('S') + "EF");
  // The second argument is part of the file name and the last is the number of volumes, read from
  // .lz1 to .lz3.
  EXPECT_EQ(SaveFdToWork(nullptr, 2, "D:\\", "set", 3), 1);
  EXPECT_EQ(Get(Work() + "set-2.lzh"), "ABCDEF");
  // The first disk is taken to be in the drive already, so three volumes ask twice.
  ASSERT_EQ(Boxes().boxes().size(), 2u);
  EXPECT_EQ(Boxes().boxes()[0].text, "該当する取引先の[2]目のFDをｾｯﾄしてください。");
  EXPECT_EQ(Boxes().boxes()[1].text, "該当する取引先の[3]目のFDをｾｯﾄしてください。");
  EXPECT_EQ(Boxes().boxes()[0].caption, "復元");
  EXPECT_EQ(Boxes().boxes()[0].type & MB_TYPEMASK, (UINT)MB_OKCANCEL);
}

TEST_F(SaveFdTest, AVolumeOfAnotherSetIsRefusedUntilCancel) {
  Put("D:\\set-1.lz1", Stamp('S') + "AB");
  // The differing stamp makes this volume foreign to the set, even though its name is the expected
  // one.
  Put("D:\\set-1.lz2", Stamp('T') + "CD");
  Boxes().Answer(IDOK);      // set disk 2
  Boxes().Answer(IDOK);      // wrong disk: try again
  Boxes().Answer(IDCANCEL);  // wrong again: give up
  EXPECT_EQ(SaveFdToWork(nullptr, 1, "D:\\", "set", 2), 0);
  ASSERT_EQ(Boxes().boxes().size(), 3u);
  EXPECT_EQ(Boxes().boxes()[1].text,
            "該当する取引先の[2]目のFDではありません。\n正しいFDをｾｯﾄしてください。");
  // Cancelling leaves no partial archive, although the first volume was good.
  EXPECT_FALSE(Has(Work() + "set-1.lzh"));
}

TEST_F(SaveFdTest, AMissingVolumeIsAskedForAgain) {
  Put("D:\\set-1.lz1", Stamp('S') + "AB");
  // OK to the first request leads to a file that is not there, so the question comes again; only
  // Cancel ends the loop, with result 0.
  Boxes().Answer(IDOK);
  Boxes().Answer(IDCANCEL);
  EXPECT_EQ(SaveFdToWork(nullptr, 1, "D:\\", "set", 2), 0);
  EXPECT_EQ(Boxes().boxes().size(), 2u);
}

TEST_F(SaveFdTest, NoVolumesGiveAnEmptyArchive) {
  // With no volumes there is nothing to ask or read, and the call still succeeds.
  EXPECT_EQ(SaveFdToWork(nullptr, 3, "D:\\", "set", 0), 1);
  EXPECT_TRUE(Has(Work() + "set-3.lzh"));
  EXPECT_EQ(Get(Work() + "set-3.lzh"), "");
}

}  // namespace
