// The checks every save makes of the names it archives: what the archive cannot hold is
// named as the disk names it, and what an archive lacks is found byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"
#include "plat/paths.h"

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
            "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\two<U+000A>lines.txt、data\\what<U+003F>.txt、"
            "data\\r<U+00E9>sum<U+00E9>\\in.dt1)");
  files.clear();
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "k*.*", false, files);
  EXPECT_EQ(unlha::ArchiveNamesProblem(files), "");
}

// A link in the folder, to a file or a folder anywhere, is listed as the link it is and never
// read through: nothing of what it leads to is taken, and the check names it. The archiver
// itself refuses it too, and writes no archive.
TEST(ArchiveNamesTest, LinksAreListedAsLinksAndRefusedWithTheirNames) {
  plat::test::TempSuite suite;
  suite.Write("C:\\S\\data\\keep.dt1", "fine");
  suite.Write("C:\\private\\mail\\secret.txt", "secret");
  const fs::path data = suite.host("C:\\S\\data");
  fs::create_directory_symlink(suite.host("C:\\private\\mail"), data / "drawings");
  fs::create_symlink(suite.host("C:\\private\\mail\\secret.txt"), data / "note.txt");
  std::vector<unlha::ArchiveFile> files;
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "*.*", true, files);
  std::vector<std::string> listed;
  for (const unlha::ArchiveFile& f : files) listed.push_back(f.stored + (f.link ? " link" : ""));
  EXPECT_EQ(listed, (std::vector<std::string>{"data\\drawings link", "data\\keep.dt1", "data\\note.txt link"}));
  EXPECT_EQ(unlha::ArchiveNamesProblem(files),
            "リンクがあります。リンクの先は保管しません。リンクを取り除いてください。(C:\\S\\data\\drawings、C:\\S\\data\\note.txt)");

  ASSERT_EQ(_chdir("C:\\S"), 0);
  char out[256] = {};
  ArcModeSwitchA(0);
  ArcModeSwitchB(1);
  for (const char* line : {"a -rx C:\\L1.lzh data\\*.*", "a -x C:\\L2.lzh data\\note.txt"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ArcCommand(nullptr, line, out, sizeof out), UNLHA_ERROR_UNSAFE_PATH);
    EXPECT_NE(std::string(out).find("リンク"), std::string::npos) << out;
  }
  EXPECT_FALSE(suite.Exists("C:\\L1.lzh"));
  EXPECT_FALSE(suite.Exists("C:\\L2.lzh"));
}

// Names the suite takes for one name: two files whose names Shift-JIS writes alike (U+301C
// and U+FF5E, U+2212 and U+FF0D), one whose name comes back from Shift-JIS as another,
// and a folder with a second spelling beside it, within what the archive stores or above
// it (shown from the drive then).
TEST(ArchiveNamesTest, NamesTheSuiteTakesForOneAreNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> hostFiles;  // UTF-8, below the folder of C:\S
    const char* folder;                  // what is collected, stored with prefix
    const char* prefix;
    std::string said;
  } cases[] = {
      {"wave dashes", {"data/a\xe3\x80\x9c.txt", "data/a\xef\xbd\x9e.txt", "data/k.txt"}, "C:\\S\\data\\", "data\\",
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\a～.txt、data\\a～.txt)"},
      {"minus signs", {"data/b\xe2\x88\x92.txt", "data/b\xef\xbc\x8d.txt"}, "C:\\S\\data\\", "data\\",
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\b－.txt、data\\b－.txt)"},
      {"a wave dash alone", {"data/c\xe3\x80\x9c.txt"}, "C:\\S\\data\\", "data\\",
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\c～.txt)"},
      {"two spellings stored", {"data/\xe8\xa6\x8b\xe7\xa9\x8d/x.dt1", "DATA/\xe8\xa6\x8b\xe7\xa9\x8d/x.dt1"}, "C:\\S\\data\\", "data\\",
       "大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(DATA\\、data\\)"},
      {"two spellings above", {"data/\xe8\xa6\x8b\xe7\xa9\x8d/x.dt1", "DATA/\xe8\xa6\x8b\xe7\xa9\x8d/x.dt1"}, "C:\\S\\DATA\\", "",
       "大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(C:\\S\\DATA\\、C:\\S\\data\\)"},
      {"one spelling", {"DATA/\xe8\xa6\x8b\xe7\xa9\x8d/x.dt1", "DATA/\xe8\xa6\x8b\xe7\xa9\x8d/y.dt1"}, "C:\\S\\data\\", "data\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::test::TempSuite suite;
    suite.Write("C:\\S\\keep.txt", "x");
    const fs::path top = suite.host("C:\\S");
    for (const std::string& f : c.hostFiles) {
      fs::create_directories((top / f).parent_path());
      std::ofstream(top / f) << f;
    }
    std::vector<unlha::ArchiveFile> files;
    unlha::CollectArchiveFiles(c.folder, c.prefix, "*.*", true, files);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(unlha::ArchiveNamesProblem(files), c.said);
  }
}

// The check of a big list is told as it goes, every few hundred files, and a tick that stops
// it ends it without a word of what it found so far.
TEST(ArchiveNamesTest, TheCheckOfManyNamesTellsItsTickAndStops) {
  plat::test::TempSuite suite;
  const fs::path data = suite.host("C:\\S\\data");
  fs::create_directories(data);
  for (int i = 0; i < 1000; ++i) std::ofstream(data / ("e" + std::to_string(i) + ".dt1")) << "e";
  std::ofstream(data / "what?.txt") << "x";
  std::vector<unlha::ArchiveFile> files;
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "*.*", true, files);
  ASSERT_EQ(files.size(), 1001u);
  int ticks = 0;
  bool stopped = true;
  EXPECT_EQ(unlha::ArchiveNamesProblem(files, {}, [&] { return ++ticks, false; }, &stopped),
            "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\what<U+003F>.txt)");
  EXPECT_FALSE(stopped);
  EXPECT_GE(ticks, 4);
  ticks = 0;
  EXPECT_EQ(unlha::ArchiveNamesProblem(files, {}, [&] { return ++ticks == 3; }, &stopped), "");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(ticks, 3);
}

// The check of a big archive after it is written: the archiver's listing tells its watcher
// every few hundred headers and the comparison its tick every few hundred names, so that no
// stretch of it goes unreported; a stop at either ends the check without a word.
TEST(ArchiveNamesTest, TheCheckOfABigArchiveTellsItsStepsAndStops) {
  plat::test::TempSuite suite;
  const fs::path data = suite.host("C:\\S\\data");
  fs::create_directories(data);
  constexpr int kFiles = 1200;
  for (int i = 0; i < kFiles; ++i) std::ofstream(data / ("e" + std::to_string(i) + ".dt1")) << "e";
  std::vector<unlha::ArchiveFile> files;
  unlha::CollectArchiveFiles("C:\\S\\data\\", "data\\", "*.*", true, files);
  ASSERT_EQ(files.size(), size_t(kFiles));
  const std::string archive = "C:\\S\\big.lzh";
  char out[256] = {};
  ASSERT_EQ(unlha::ArchiveListed(&ArcAddListed, nullptr, "a \"" + archive + "\"", files, out, sizeof out), 0) << out;

  // The watcher counts its calls and answers 1 at call number stopAt (0: never).
  struct Watcher {
    int calls = 0, stopAt = 0;
    static int Fn(void* self, const char*, unsigned, unsigned, unsigned long long, unsigned long long) {
      auto* w = static_cast<Watcher*>(self);
      return ++w->calls == w->stopAt ? 1 : 0;
    }
  } watcher;
  ArcSetProgress(&Watcher::Fn, &watcher);
  int ticks = 0;
  bool stopped = true;
  EXPECT_EQ(unlha::CheckArchiveHolds(&ArcCommand, nullptr, archive, files, [&] { return ++ticks, false; }, &stopped), "");
  EXPECT_FALSE(stopped);
  // 1,200 headers read, then 2,400 names compared (the listing's and the walk's): a report at
  // least every 256 of them.
  EXPECT_GE(watcher.calls, kFiles / 256);
  EXPECT_GE(ticks, 2 * kFiles / 256);

  watcher = {};
  watcher.stopAt = 2;
  ticks = 0;
  EXPECT_EQ(unlha::CheckArchiveHolds(&ArcCommand, nullptr, archive, files, [&] { return ++ticks, false; }, &stopped), "");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(watcher.calls, 2);
  EXPECT_EQ(ticks, 0);

  watcher = {};
  ticks = 0;
  EXPECT_EQ(unlha::CheckArchiveHolds(&ArcCommand, nullptr, archive, files, [&] { return ++ticks == 3; }, &stopped), "");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(ticks, 3);

  // A caller that cannot take a stop hears a stopped listing as one that failed.
  watcher = {};
  watcher.stopAt = 1;
  EXPECT_EQ(unlha::CheckArchiveHolds(&ArcCommand, nullptr, archive, files),
            archive + "の内容を確かめられません。");
  ArcSetProgress(nullptr, nullptr);
}

// A second spelling counts only when it holds files the archive takes: empty, or holding
// only files the pattern leaves out, it loses nothing.
TEST(ArchiveNamesTest, OnlyASecondSpellingWithFilesToArchiveCounts) {
  struct Case {
    const char* what;
    std::vector<std::string> hostFiles, hostFolders;  // UTF-8, below C:\S
    const char* folder;
    const char* mask;
    std::string said;
  } cases[] = {
      {"empty beside a sub-folder", {"data/SUB/06a.dt1"}, {"data/sub"}, "C:\\S\\data\\", "*.*", ""},
      {"files the pattern leaves out", {"data/SUB/06a.dt1", "data/sub/07a.dt1"}, {}, "C:\\S\\data\\", "06*.*", ""},
      {"files it takes", {"data/SUB/06a.dt1", "data/sub/06b.dt1"}, {}, "C:\\S\\data\\", "06*.*",
       "大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(data\\SUB\\、data\\sub\\)"},
      {"empty beside the saved folder", {"data/06a.dt1"}, {"DATA/x"}, "C:\\S\\data\\", "*.*", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::test::TempSuite suite;
    const fs::path top = suite.host("C:\\S");
    for (const std::string& d : c.hostFolders) fs::create_directories(top / d);
    for (const std::string& f : c.hostFiles) {
      fs::create_directories((top / f).parent_path());
      std::ofstream(top / f) << f;
    }
    std::vector<unlha::ArchiveFile> files;
    unlha::CollectArchiveFiles(c.folder, "data\\", c.mask, true, files);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(unlha::ArchiveNamesProblem(files), c.said);
  }
}

}  // namespace
