// The checks every save makes of the names it archives: what the archive cannot hold is
// named as the disk names it, and what an archive lacks is found byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plat/files.h"
#include "plat/testsupport.h"
#include "unlha32/archivenames.h"

namespace {

namespace fs = std::filesystem;

TEST(ArchiveNamesTest, AnArchiveLacksWhatItHoldsOnlyUnderAnotherCase) {
  const std::vector<unlha::ArchiveFile> files = {{"C:\\S\\data\\A0001.dt1", "data\\A0001.dt1"},
                                                 {"C:\\S\\data\\見積\\b.dt1", "data\\見積\\b.dt1"}};
  EXPECT_EQ(unlha::ArchiveLacks(files, {"data\\A0001.dt1", "data\\見積\\b.dt1"}), "");
  EXPECT_EQ(unlha::ArchiveLacks(files, {"data\\a0001.dt1", "data\\見積\\b.dt1"}),
            "書庫に入らなかったファイルがあります。(data\\A0001.dt1)");
  EXPECT_EQ(unlha::ArchiveLacks(files, {}), "書庫に入らなかったファイルがあります。(data\\A0001.dt1 ほか1件)");
}

// Names that come out of the suite's listing changed: a line feed (the archiver's listing is
// one name a line), a literal '?', and a folder whose name Shift-JIS cannot hold, which
// every file below it carries.
TEST(ArchiveNamesTest, NamesTheListingChangesAreNamedByTheirCharacters) {
  plat::test::TempSuite suite;
  suite.Write("C:\\S\\data\\keep.dt1", "fine");
  const fs::path data = suite.host("C:\\S\\data");
  fs::create_directories(data / "r\xc3\xa9sum\xc3\xa9");
  std::ofstream(data / "two\nlines.txt") << "x";
  std::ofstream(data / "what?.txt") << "x";
  std::ofstream(data / "r\xc3\xa9sum\xc3\xa9" / "in.dt1") << "x";
  std::vector<unlha::ArchiveFile> files;
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "*.*", true, files);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(unlha::ArchiveNamesProblem(files),
            "書庫に格納できない名前のファイルがあります。(data\\two<U+000A>lines.txt、data\\what<U+003F>.txt、"
            "data\\r<U+00E9>sum<U+00E9>\\in.dt1)");
  files.clear();
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "k*.*", false, files);
  EXPECT_EQ(unlha::ArchiveNamesProblem(files), "");
}

}  // namespace
