// The archiver's command lines as the programs give them: adding with and without folders,
// extracting into a target, the members the patterns choose, and what is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <set>

#include "lzh_archive.h"
#include "lzh_crafted.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

namespace {

struct ArcRun {
  int result;
  std::string output;
};

ArcRun Arc(const std::string& line) {
  char out[256];
  std::memset(out, 'z', sizeof out);
  ArcModeSwitchA(0);
  ArcModeSwitchB(1);
  int r = ArcCommand(nullptr, line.c_str(), out, sizeof out);
  return {r, out};
}

std::set<std::string> Names(const std::string& archivePath) {
  std::string bytes;
  EXPECT_TRUE(plat::ReadWholeFile(archivePath, bytes));
  std::vector<unlha::Member> members;
  std::string error;
  EXPECT_TRUE(unlha::ReadMembers(bytes, members, error)) << error;
  std::set<std::string> names;
  for (const auto& m : members) names.insert(m.name);
  return names;
}

class ArchiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A data folder as the programs keep it, with a name whose second byte is 0x5C.
    suite.Write("C:\\SRC\\data\\見積\\0307120a1.dt1", std::string(5000, 'a') + "見積");
    suite.Write("C:\\SRC\\data\\見積\\0307120a1.atr", "attributes");
    suite.Write("C:\\SRC\\data\\表\\ソ.txt", "trail bytes");
    suite.Write("C:\\SRC\\data\\03.grp", std::string(6300, '\0'));
    suite.Write("C:\\SRC\\zai001.mst", "material\r\n");
    suite.Write("C:\\SRC\\readme", "no dot");
    ASSERT_EQ(_chdir("C:\\SRC"), 0);
  }
  plat::test::TempSuite suite;
};

TEST_F(ArchiverTest, AddKeepsFoldersWithRecursionAndExtractsThemBack) {
  ASSERT_EQ(plat::MakeDirs("C:\\OUT"), true);
  ArcRun r = Arc("a -rx \"C:\\OUT\\data1\" data\\*.*");
  ASSERT_EQ(r.result, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(Names("C:\\OUT\\data1.lzh"),
            (std::set<std::string>{"data\\03.grp", "data\\見積\\0307120a1.atr", "data\\見積\\0307120a1.dt1",
                                   "data\\表\\ソ.txt"}));
  r = Arc("x -xmcn \"C:\\OUT\\data1.lzh\" \"C:\\BACK\\\"");
  ASSERT_EQ(r.result, 0) << r.output;
  for (const char* f : {"data\\見積\\0307120a1.dt1", "data\\表\\ソ.txt", "data\\03.grp"})
    EXPECT_EQ(suite.Read(std::string("C:\\BACK\\") + f), suite.Read(std::string("C:\\SRC\\") + f)) << f;
}

TEST_F(ArchiverTest, SwitchesAndPatternsChooseTheFiles) {
  struct Case {
    const char* line;
    std::set<std::string> members;
  };
  const std::vector<Case> cases = {
      {"a -rx C:\\A1.lzh *.*", {"zai001.mst", "readme", "data\\03.grp", "data\\見積\\0307120a1.atr", "data\\見積\\0307120a1.dt1", "data\\表\\ソ.txt"}},
      {"a -x C:\\A2.lzh *.*", {"zai001.mst", "readme"}},
      {"a -r C:\\A3.lzh *.atr", {"0307120a1.atr"}},
      {"a -xc C:\\A4.lzh data\\見積\\*.*", {"data\\見積\\0307120a1.atr", "data\\見積\\0307120a1.dt1"}},
      {"a -rx C:\\A5.lzh zai*.mst readme", {"zai001.mst", "readme"}},
      // With -r the pattern's name part chooses in every sub-folder too.
      {"a -rx C:\\A6.lzh data\\03*.*", {"data\\03.grp", "data\\見積\\0307120a1.atr", "data\\見積\\0307120a1.dt1"}},
      {"a -x C:\\A8.lzh data\\03*.*", {"data\\03.grp"}},
      // -! leaves out a file by its stored name, letters folded.
      {"a -rx -!DATA\\03.GRP \"-!data\\見積\\0307120a1.atr\" C:\\A9.lzh *.*",
       {"zai001.mst", "readme", "data\\見積\\0307120a1.dt1", "data\\表\\ソ.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ArcRun r = Arc(c.line);
    ASSERT_EQ(r.result, 0) << r.output;
    std::string archive = std::string(c.line).substr(std::string(c.line).find("C:\\"));
    archive = archive.substr(0, archive.find(' '));
    EXPECT_EQ(Names(archive), c.members);
  }
  ArcRun none = Arc("a -rx C:\\A7.lzh *.xyz");
  EXPECT_EQ(none.result, UNLHA_ERROR_NO_FILES);
  EXPECT_FALSE(suite.Exists("C:\\A7.lzh"));
  EXPECT_EQ(Arc("q C:\\A1.lzh").result, UNLHA_ERROR_COMMAND);
  EXPECT_EQ(Arc("a").result, UNLHA_ERROR_COMMAND);
  // A lead byte with no trail byte after it never takes the blank that follows: the line
  // is refused, and nothing is added to an archive the line does not name.
  for (const char* line : {"a -!\x83 x.lzh readme", "a -x x.lzh readme\x83", "a -x \"x.lzh\x83\" readme"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Arc(line).result, UNLHA_ERROR_COMMAND);
    EXPECT_FALSE(suite.Exists("C:\\SRC\\readme.lzh"));
    EXPECT_FALSE(suite.Exists("C:\\SRC\\x.lzh"));
  }
}

TEST_F(ArchiverTest, AddingReplacesAMemberOfTheSameName) {
  ASSERT_EQ(Arc("a -x C:\\M.lzh zai001.mst readme").result, 0);
  suite.Write("C:\\SRC\\ZAI001.MST", "changed");
  ASSERT_EQ(Arc("a -x C:\\M.lzh ZAI001.MST").result, 0);
  EXPECT_EQ(Names("C:\\M.lzh").size(), 2u);
  ASSERT_EQ(Arc("e C:\\M.lzh C:\\E\\ zai001.mst").result, 0);
  EXPECT_EQ(suite.Read("C:\\E\\ZAI001.MST"), "changed");
}

// The archive is written a megabyte at a time: a member whose header is put right after the
// piece holding it went to the file, and one whose coding is given up past such a piece and
// stored instead, come back whole between small members.
TEST_F(ArchiverTest, MembersAcrossTheWrittenPiecesComeBackWhole) {
  std::mt19937 rng(11);
  std::string noise(3u << 20, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  std::string text;
  while (text.size() < (3u << 19)) text += "配管工事 " + std::to_string(rng() % 1000) + "\r\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"big\\a.txt", "first"}, {"big\\b.bin", noise}, {"big\\c.txt", text}, {"big\\d.txt", "last"}};
  for (const auto& [name, bytes] : files) suite.Write("C:\\SRC\\" + name, bytes);
  ASSERT_EQ(Arc("a -rx C:\\P.lzh big\\*.*").result, 0);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\P.lzh", bytes));
  std::vector<unlha::Member> members;
  std::string error;
  ASSERT_TRUE(unlha::ReadMembers(bytes, members, error)) << error;
  ASSERT_EQ(members.size(), files.size());
  EXPECT_EQ(members[1].method, "-lh0-");
  EXPECT_EQ(members[2].method, "-lh5-");
  ASSERT_EQ(Arc("x C:\\P.lzh C:\\BACK\\").result, 0);
  for (const auto& [name, content] : files) EXPECT_TRUE(suite.Read("C:\\BACK\\" + name) == content) << name;
}

TEST_F(ArchiverTest, ExtractChoosesMembersAndFolders) {
  ASSERT_EQ(Arc("a -rx C:\\W.lzh *.*").result, 0);
  // As the cabinet's restore asks: the drawer and the attribute files of one stem.
  ASSERT_EQ(Arc("x -mcn \"C:\\W.lzh\" \"C:\\T1\\\" \"0307120a1.dt1\" \"0307120*.atr\"").result, 0);
  EXPECT_TRUE(suite.Exists("C:\\T1\\data\\見積\\0307120a1.dt1"));
  EXPECT_TRUE(suite.Exists("C:\\T1\\data\\見積\\0307120a1.atr"));
  EXPECT_FALSE(suite.Exists("C:\\T1\\zai001.mst"));
  // "e" drops the folders; a target without its backslash is taken when it is a folder.
  ASSERT_TRUE(plat::MakeDirs("C:\\T2"));
  ASSERT_EQ(Arc("e -mcwC:\\TMP \"C:\\W\" \"C:\\T2\"").result, 0);
  EXPECT_EQ(suite.Read("C:\\T2\\ソ.txt"), "trail bytes");
  EXPECT_EQ(suite.Read("C:\\T2\\readme"), "no dot");
  // Into the current folder when no target is named.
  ASSERT_TRUE(plat::MakeDirs("C:\\T3"));
  ASSERT_EQ(_chdir("C:\\T3"), 0);
  ASSERT_EQ(Arc("x -xmc C:\\W.lzh *.*").result, 0);
  EXPECT_TRUE(suite.Exists("C:\\T3\\data\\03.grp"));
  ArcRun missing = Arc("x C:\\NONE.lzh");
  EXPECT_EQ(missing.result, UNLHA_ERROR_NO_ARCHIVE);
  EXPECT_NE(missing.output.find("NONE.lzh"), std::string::npos);
  EXPECT_EQ(Arc("x C:\\W.lzh C:\\T4\\ nothing.*").result, UNLHA_ERROR_NO_FILES);
}

// Names that differ only in the case of their letters are one name, as the suite's paths
// are: extracting never makes a second spelling of a folder or a file, and adding keeps
// two files whose double-byte names differ only in a trail byte that looks like a letter.
TEST_F(ArchiverTest, OneSpellingPerName) {
  std::string archive;
  unlha::AppendMember(archive, "DATA\\見積\\1.dt1", "one", 0);
  unlha::AppendMember(archive, "Data\\請求\\2.dt1", "two", 0);
  unlha::AppendMember(archive, "data\\A.TXT", "first", 0);
  unlha::AppendMember(archive, "DATA\\a.txt", "second", 0);
  unlha::FinishArchive(archive);
  suite.Write("C:\\CASE.lzh", archive);
  suite.Write("C:\\INST\\data\\26.grp", "cabinet");
  ASSERT_EQ(Arc("x C:\\CASE.lzh C:\\INST\\").result, 0);
  std::set<std::string> tree;
  const std::string top = suite.host("C:\\INST");
  for (const auto& e : std::filesystem::recursive_directory_iterator(top))
    tree.insert(plat::Utf8ToSjis(std::filesystem::relative(e.path(), top).string()));
  EXPECT_EQ(tree, (std::set<std::string>{"data", "data/26.grp", "data/見積", "data/見積/1.dt1", "data/請求",
                                         "data/請求/2.dt1", "data/A.TXT"}));
  EXPECT_EQ(suite.Read("C:\\INST\\data\\a.txt"), "second");

  suite.Write("C:\\SRC\\kana\\\x83\x41.txt", "a");  // ア
  suite.Write("C:\\SRC\\kana\\\x83\x61.txt", "di");  // ヂ
  ASSERT_EQ(Arc("a -x C:\\KANA.lzh kana\\*.*").result, 0);
  EXPECT_EQ(Names("C:\\KANA.lzh"), (std::set<std::string>{"kana\\\x83\x41.txt", "kana\\\x83\x61.txt"}));
}

TEST_F(ArchiverTest, MembersLeavingTheTargetAreRefusedAndNothingIsWritten) {
  // A lead byte before "/" is no character with it: the "/" still separates, and the ".."
  // after it is seen (stored as a file name, and as a folder of a level-2 header).
  for (const char* evil : {"..\\escape.txt", "data\\..\\..\\escape.txt", "\\root.txt", "C:\\drive.txt", "/abs.txt",
                           "C:escape.txt", "\x81/../escape.txt", "a\x81/..\\..\\escape.txt",
                           "a\x81/..\x81/..\\escape.txt"}) {
    for (const char* command : {"x", "e"}) {
      SCOPED_TRACE(std::string(command) + " " + evil);
      std::string archive;
      unlha::AppendMember(archive, "good.txt", "fine", 0);
      unlha::AppendMember(archive, evil, "bad", 0);
      unlha::FinishArchive(archive);
      suite.Write("C:\\EVIL.lzh", archive);
      plat::RemoveTree("C:\\X");
      ArcRun r = Arc(std::string(command) + " C:\\EVIL.lzh C:\\X\\sub\\");
      EXPECT_EQ(r.result, UNLHA_ERROR_UNSAFE_PATH);
      const std::string name(evil);
      EXPECT_NE(r.output.find(name.substr(name.find_last_of("\\/") + 1)), std::string::npos) << r.output;
      EXPECT_FALSE(suite.Exists("C:\\X\\sub\\good.txt"));
      EXPECT_FALSE(suite.Exists("C:\\X\\escape.txt"));
      EXPECT_FALSE(suite.Exists("C:\\X\\sub\\escape.txt"));
      EXPECT_FALSE(suite.Exists("C:\\escape.txt"));
    }
  }
  // A name whose second byte 0x5C belongs to its first is one character, not a separator.
  std::string archive;
  unlha::AppendMember(archive, "\x81\\..txt", "dash", 0);
  unlha::FinishArchive(archive);
  suite.Write("C:\\DASH.lzh", archive);
  ASSERT_EQ(Arc("x C:\\DASH.lzh C:\\D\\").result, 0);
  EXPECT_EQ(suite.Read("C:\\D\\\x81\\..txt"), "dash");
}

// A control character in a name refuses the archive as a ".." does. Compared as a string,
// "..<NUL>x" is no ".." part, but opened it names "..": the NUL cut the name.
TEST_F(ArchiverTest, MembersWithControlCharactersAreRefusedAndNothingIsWritten) {
  for (const std::string& evil : {std::string("..\0x", 4), std::string("good.txt\0.sh", 12), std::string("\x1b[31m.txt"),
                                  std::string("sub\\\x01.txt"), std::string("tab\t.txt"),
                                  std::string("del\x7f.txt")}) {
    for (int level : {0, 2}) {
      SCOPED_TRACE(unlha::ShownStoredName(evil) + " level " + std::to_string(level));
      std::string archive;
      unlha::AppendMember(archive, "good.txt", "fine", 0);
      if (level == 0)
        unlha::AppendOldMember(archive, evil, "bad", 0);
      else
        unlha::AppendMember(archive, evil, "bad", 0);
      unlha::FinishArchive(archive);
      suite.Write("C:\\EVIL.lzh", archive);
      plat::RemoveTree("C:\\X");
      ArcRun r = Arc("x C:\\EVIL.lzh C:\\X\\");
      EXPECT_EQ(r.result, UNLHA_ERROR_UNSAFE_PATH);
      EXPECT_EQ(r.output, "不正なパスを含むため展開できません。(" + unlha::ShownStoredName(evil) + ")");
      EXPECT_FALSE(plat::IsDirectory("C:\\X"));
    }
  }
}

// A stored name is read one way everywhere: a lead byte without its trail byte is a
// character of its own to the patterns as to the splitter. A name the host cannot hold as
// stored would be written under another name, which a second member may share ("b" with
// 0x81 and with 0x82 both came out as "b?"): it is refused, never written or merged.
TEST_F(ArchiverTest, NamesTheHostCannotHoldAsStoredAreRefusedNotMerged) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } patterns[] = {{"zai*.mst", "zai\x81.mst", true}, {"zai?.mst", "zai\x81.mst", true}, {"b?", "b\x81", true},
                  {"zai?.mst", "zai表.mst", true},     {"zai?mst", "zai\x81.mst", false}};
  for (const auto& p : patterns) EXPECT_EQ(unlha::MatchesPattern(p.pattern, p.name), p.matches) << p.pattern;

  const struct {
    std::vector<std::string> names;
    std::string shown;  // the first name the refusal gives
  } cases[] = {{{"SUB\\zai\x81.mst"}, "SUB\\zai<81>.mst"},
               {{"b\x81", "b\x82"}, "b<81>"},
               {{"good.txt", "zai\x85\x40.mst"}, "zai\x85\x40.mst"},
               {{"sub\x81/x.txt"}, "sub<81>/x.txt"}};
  for (const auto& k : cases) {
    for (int level : {0, 2}) {
      SCOPED_TRACE(k.shown + " level " + std::to_string(level));
      std::string archive;
      for (const std::string& n : k.names) {
        if (level == 0)
          unlha::AppendOldMember(archive, n, "member " + n, 0);
        else
          unlha::AppendMember(archive, n, "member " + n, 0);
      }
      unlha::FinishArchive(archive);
      suite.Write("C:\\LONE.lzh", archive);
      plat::RemoveTree("C:\\X");
      ArcRun r = Arc("x C:\\LONE.lzh C:\\X\\");
      EXPECT_EQ(r.result, UNLHA_ERROR_UNSAFE_PATH);
      EXPECT_EQ(r.output, "不正なパスを含むため展開できません。(" + k.shown + ")");
      EXPECT_FALSE(plat::IsDirectory("C:\\X"));
      std::vector<std::string> parts;
      EXPECT_FALSE(unlha::SplitStoredName(k.names.back(), &parts));
    }
  }
}

TEST_F(ArchiverTest, MembersThatWouldExpandPastTheFreeSpaceAreRefused) {
  uint64_t room = 0;
  ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &room, nullptr, nullptr));
  // A few hundred bytes whose members say they hold more than the disk has free.
  std::string archive;
  unlha::AppendMember(archive, "good.txt", "fine", 0);
  const uint32_t each = 0xFFFFFFF0u;
  for (uint64_t n = 0; n <= room / each + 1; ++n) unlha::AppendHeaderOnly(archive, "big" + std::to_string(n) + ".bin", each);
  unlha::FinishArchive(archive);
  ASSERT_LT(archive.size(), 64u << 10);
  suite.Write("C:\\HUGE.lzh", archive);
  for (const char* line : {"x C:\\HUGE.lzh C:\\X\\new\\", "e C:\\HUGE.lzh C:\\X\\new\\", "x C:\\HUGE.lzh"}) {
    SCOPED_TRACE(line);
    plat::RemoveTree("C:\\X");
    ASSERT_EQ(_chdir("C:\\SRC"), 0);
    const ArcRun r = Arc(line);
    EXPECT_EQ(r.result, UNLHA_ERROR_NO_ROOM);
    EXPECT_EQ(r.output, "展開先の空き容量が足りません。");
    EXPECT_FALSE(suite.Exists("C:\\X"));
    EXPECT_FALSE(suite.Exists("C:\\SRC\\good.txt"));
    EXPECT_FALSE(suite.Exists("C:\\SRC\\big0.bin"));
  }
  // The good member alone fits.
  ASSERT_EQ(Arc("x C:\\HUGE.lzh C:\\X\\ good.txt").result, 0);
  EXPECT_EQ(suite.Read("C:\\X\\good.txt"), "fine");
}

TEST_F(ArchiverTest, DamagedArchivesFailWithTheirMessage) {
  ASSERT_EQ(Arc("a -rx C:\\D.lzh *.*").result, 0);
  std::string bytes = suite.Read("C:\\D.lzh");
  std::mt19937 rng(7);
  int failures = 0;
  for (int round = 0; round < 100; ++round) {
    std::string bad = bytes;
    bad[rng() % bad.size()] ^= static_cast<char>(1 + rng() % 255);
    suite.Write("C:\\BAD.lzh", bad);
    plat::RemoveTree("C:\\Y");
    ArcRun r = Arc("x C:\\BAD.lzh C:\\Y\\");
    if (r.result != 0) {
      ++failures;
      EXPECT_FALSE(r.output.empty());
      EXPECT_FALSE(plat::FileExists("C:\\Y\\data\\03.grp"));
    }
  }
  EXPECT_GT(failures, 90);
  suite.Write("C:\\CUT.lzh", bytes.substr(0, bytes.size() / 2));
  ArcRun cut = Arc("x C:\\CUT.lzh C:\\Z\\");
  EXPECT_EQ(cut.result, UNLHA_ERROR_DAMAGED);
  EXPECT_NE(cut.output.find("壊れて"), std::string::npos);
  // The output is cut to its buffer on a character boundary.
  char small[6];
  EXPECT_EQ(ArcCommand(nullptr, "x C:\\CUT.lzh C:\\Z\\", small, sizeof small), UNLHA_ERROR_DAMAGED);
  EXPECT_EQ(std::string(small), "書庫");
}

// Debian's lhasa reads what we write: names, folders and contents.
TEST_F(ArchiverTest, AnotherArchiverExtractsOurArchives) {
  if (std::system("command -v lha > /dev/null 2>&1") != 0) GTEST_SKIP() << "lhasa is not installed";
  std::mt19937 rng(9);
  std::string random(70000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  suite.Write("C:\\SRC\\data\\random.bin", random);  // stored -lh0-: coding would not shrink it
  ASSERT_EQ(Arc("a -rx C:\\L.lzh *.*").result, 0);
  namespace fs = std::filesystem;
  fs::path out = fs::path(suite.root()) / "lhasa-out";
  fs::create_directories(out);
  std::string cmd = "cd '" + out.string() + "' && lha xq '" + suite.host("C:\\L.lzh") + "' > '" + (out / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << suite.Read("C:\\L.lzh").size();
  // lhasa writes the stored Shift-JIS names as they are.
  auto host = [&](const std::string& sjisRel) {
    std::string p = out.string() + "/";
    for (size_t i = 0; i < sjisRel.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(sjisRel[i]);
      bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      if (lead) {
        p += sjisRel.substr(i++, 2);
      } else {
        p.push_back(c == '\\' ? '/' : sjisRel[i]);
      }
    }
    return p;
  };
  auto read = [](const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (const char* f : {"data\\見積\\0307120a1.dt1", "data\\random.bin", "data\\03.grp", "readme", "zai001.mst"})
    EXPECT_EQ(read(host(f)), suite.Read(std::string("C:\\SRC\\") + f)) << f;
  EXPECT_EQ(read(host("data\\表\\ソ.txt")), "trail bytes");
  std::string test = "lha tq '" + suite.host("C:\\L.lzh") + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(test.c_str()), 0);
}

}  // namespace

// Adding reads only the archive it replaces: a link another user put at the name in a shared
// folder (to an archive of the user's they cannot read) is replaced, and nothing of what it
// leads to goes into the new archive; one made anew (-f) reads nothing at its name. The
// user's own link in the user's own folder is still added to, through the link.
TEST_F(ArchiverTest, AddingReadsOnlyTheArchiveItReplaces) {
  namespace fs = std::filesystem;
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  fs::create_directories(suite.host("C:\\PRIVATE"));
  ASSERT_EQ(Arc("a C:\\PRIVATE\\secret.lzh readme").result, 0);
  const std::string secret = suite.host("C:\\PRIVATE\\secret.lzh");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  std::string secretBytes;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\PRIVATE\\secret.lzh", secretBytes));
  struct Case {
    const char* how;
    const char* line;
    std::function<void(const std::string&)> plant;
    std::set<std::string> members;
  };
  const Case cases[] = {
      {"another user's link in a shared folder", "a D:\\SHARE\\x.lzh zai001.mst",
       [&](const std::string& at) {
         ASSERT_EQ(symlink(secret.c_str(), at.c_str()), 0);
         ASSERT_EQ(lchown(at.c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
       },
       {"zai001.mst"}},
      {"an archive made anew over another user's file", "a -f D:\\SHARE\\x.lzh zai001.mst",
       [&](const std::string& at) {
         fs::copy_file(secret, at);
         ASSERT_EQ(chown(at.c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
       },
       {"zai001.mst"}},
      {"an archive made anew over the user's own link", "a -rf D:\\SHARE\\x.lzh zai001.mst",
       [&](const std::string& at) { ASSERT_EQ(symlink(secret.c_str(), at.c_str()), 0); },
       {"zai001.mst"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove_all(suite.host("D:\\SHARE"));
    fs::create_directories(suite.host("D:\\SHARE"));
    ASSERT_EQ(chmod(suite.host("D:\\SHARE").c_str(), 0777), 0);
    const std::string at = suite.host("D:\\SHARE\\x.lzh");
    c.plant(at);
    ASSERT_EQ(Arc(c.line).result, 0);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at)));
    EXPECT_EQ(Names("D:\\SHARE\\x.lzh"), c.members);
    std::string now;
    ASSERT_TRUE(plat::ReadWholeFile("C:\\PRIVATE\\secret.lzh", now));
    EXPECT_EQ(now, secretBytes);
  }
  // The user's own link in a folder of the user's alone: added to through it.
  fs::create_directories(suite.host("D:\\OWN"));
  ASSERT_EQ(chmod(suite.host("D:\\OWN").c_str(), 0755), 0);
  ASSERT_EQ(symlink(secret.c_str(), suite.host("D:\\OWN\\x.lzh").c_str()), 0);
  ASSERT_EQ(Arc("a D:\\OWN\\x.lzh zai001.mst").result, 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(suite.host("D:\\OWN\\x.lzh"))));
  EXPECT_EQ(Names("C:\\PRIVATE\\secret.lzh"), (std::set<std::string>{"readme", "zai001.mst"}));
}

// Another user exchanges a folder below the one listed for a link of theirs, to the user's
// private files of the same names, after the listing and before its files are read (in a
// process of their own, started from the archiver's watcher before the first member): at
// every depth the add fails and names the link, nothing of the private files is read, and no
// archive is written.
TEST_F(ArchiverTest, AFolderExchangedForALinkAfterTheListingIsNeverReadThrough) {
  namespace fs = std::filesystem;
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  suite.Write("C:\\SRC\\data\\見積\\下\\0307120a2.dt1", "the shared estimate");
  for (const char* name : {"0307120a1.dt1", "0307120a1.atr", "下\\0307120a2.dt1"})
    suite.Write(std::string("C:\\PRIVATE\\見積\\") + name, "PRIVATE-BYTES");
  ASSERT_EQ(chmod(suite.host("C:\\PRIVATE").c_str(), 0700), 0);
  for (const std::string& open : {fs::path(suite.host("C:\\")).parent_path().string(), suite.host("C:\\"),
                                  suite.host("C:\\SRC")})
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
  for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\SRC\\data"))) {
    if (e.is_directory()) {
      ASSERT_EQ(chmod(e.path().c_str(), 0777), 0);
    }
  }
  ASSERT_EQ(chmod(suite.host("C:\\SRC\\data").c_str(), 0777), 0);
  const std::string mitu = suite.host("C:\\SRC\\data\\見積"), priv = suite.host("C:\\PRIVATE\\見積");

  struct Swap {
    std::string at, to;
    bool swapped = false;
    static int Watch(void* self, const char*, unsigned, unsigned, unsigned long long, unsigned long long) {
      auto* s = static_cast<Swap*>(self);
      if (s->swapped) return 0;
      s->swapped = plat::test::AsOtherUser([s] {
                     const std::string aside = s->at + ".theirs";
                     return rename(s->at.c_str(), aside.c_str()) == 0 && symlink(s->to.c_str(), s->at.c_str()) == 0 ? 0 : 1;
                   }) == 0;
      return 0;
    }
  };
  const struct {
    const char* how;
    std::string at, to, named;
  } cases[] = {
      {"a folder below the listed one", mitu, priv, "C:\\SRC\\data\\見積"},
      {"a folder two below", suite.host("C:\\SRC\\data\\見積\\下"), suite.host("C:\\PRIVATE\\見積\\下"),
       "C:\\SRC\\data\\見積\\下"},
      {"the file itself", suite.host("C:\\SRC\\data\\見積\\下\\0307120a2.dt1"),
       suite.host("C:\\PRIVATE\\見積\\下\\0307120a2.dt1"), "C:\\SRC\\data\\見積\\下\\0307120a2.dt1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Swap swap{c.at, c.to};
    ArcSetProgress(&Swap::Watch, &swap);
    const ArcRun run = Arc("a -rx C:\\OUT.lzh data\\*.*");
    ArcSetProgress(nullptr, nullptr);
    ASSERT_TRUE(swap.swapped) << "the other user could not put the link there";
    EXPECT_EQ(run.result, UNLHA_ERROR_UNSAFE_PATH) << run.output;
    EXPECT_EQ(run.output, "リンクは書庫に格納できません。(" + c.named + ")");
    EXPECT_FALSE(fs::exists(suite.host("C:\\OUT.lzh")));
    // As it was, for the next case.
    ASSERT_EQ(unlink(c.at.c_str()), 0);
    ASSERT_EQ(rename((c.at + ".theirs").c_str(), c.at.c_str()), 0);
  }
  // Untouched, the same tree is archived whole.
  ASSERT_EQ(Arc("a -rx C:\\OUT.lzh data\\*.*").result, 0);
  EXPECT_EQ(Names("C:\\OUT.lzh").count("data\\見積\\下\\0307120a2.dt1"), 1u);
}

namespace {

// An extraction stopped at a member: what it staged goes with it and nothing stands at a
// member's name, unless the caller clears the folder itself (-k): then the staged members
// stay there for it, so that the caller is not kept waiting while they are removed. The
// same watcher hears "a" list the files of a big folder before its first member, and a stop
// there makes no archive.
TEST_F(ArchiverTest, AStopLeavesStagedMembersOnlyToACallerThatClearsTheFolder) {
  constexpr unsigned kMembers = 40, kStopAt = 30;
  for (unsigned i = 0; i < kMembers; ++i) suite.Write(crt_format("C:\\IN\\m%02u.txt", i), crt_format("member %u", i));
  ASSERT_EQ(Arc("a C:\\many.lzh C:\\IN\\*.*").result, 0);
  struct StopAt {
    unsigned at;
    unsigned listed = 0;
    static int Watch(void* self, const char*, unsigned index, unsigned count, unsigned long long, unsigned long long) {
      auto* s = static_cast<StopAt*>(self);
      if (count == 0) ++s->listed;
      return count > 0 && index >= s->at ? 1 : 0;
    }
  };
  const struct {
    const char* line;
    size_t left;  // staged files the stopped extraction leaves in the folder
  } cases[] = {{"x C:\\many.lzh C:\\OUT1\\", 0}, {"x -k C:\\many.lzh C:\\OUT2\\", kStopAt - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string out = std::string(c.line).substr(std::string(c.line).rfind(' ') + 1);
    ASSERT_TRUE(plat::MakeDirs(out));
    StopAt stop{kStopAt};
    ArcSetProgress(&StopAt::Watch, &stop);
    const ArcRun run = Arc(c.line);
    ArcSetProgress(nullptr, nullptr);
    EXPECT_EQ(run.result, UNLHA_ERROR_STOPPED) << run.output;
    size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(suite.host(out))) {
      EXPECT_NE(e.path().filename().string().rfind("m", 0), 0u) << "a member stands at its name: " << e.path();
      ++left;
    }
    EXPECT_EQ(left, c.left);
  }
  // "a" of a folder of a thousand files tells the watcher while it lists them; stopped there,
  // it makes no archive.
  for (unsigned i = kMembers; i < 1000; ++i) suite.Write(crt_format("C:\\IN\\m%03u.txt", i), "more");
  StopAt listing{0};
  auto stopListing = [](void* self, const char*, unsigned, unsigned count, unsigned long long, unsigned long long) {
    auto* s = static_cast<StopAt*>(self);
    return count == 0 && ++s->listed >= 2 ? 1 : 0;
  };
  ArcSetProgress(stopListing, &listing);
  const ArcRun stopped = Arc("a C:\\listed.lzh C:\\IN\\*.*");
  ArcSetProgress(nullptr, nullptr);
  EXPECT_EQ(stopped.result, UNLHA_ERROR_STOPPED) << stopped.output;
  EXPECT_EQ(listing.listed, 2u);
  EXPECT_FALSE(plat::FileExists("C:\\listed.lzh"));
}

// An extraction of a thousand members puts them at their names one by one after the last is
// written: the watcher hears of it while the renames run, not only before them.
TEST_F(ArchiverTest, TheWatcherHearsOfTheRenamesOfAnExtraction) {
  constexpr unsigned kMembers = 1000;
  for (unsigned i = 0; i < kMembers; ++i) suite.Write(crt_format("C:\\IN\\m%04u.txt", i), "member");
  ASSERT_EQ(Arc("a C:\\many.lzh C:\\IN\\*.*").result, 0);
  for (const char* line : {"x C:\\many.lzh C:\\OUT1\\", "x -k C:\\many.lzh C:\\OUT2\\"}) {
    SCOPED_TRACE(line);
    const std::string out = std::string(line).substr(std::string(line).rfind(' ') + 1);
    ASSERT_TRUE(plat::MakeDirs(out));
    // Reports made with the first member at its name and the last one not yet (the names as
    // the reports give them).
    struct Renames {
      std::string out, first, last;
      unsigned during = 0;
      static int Watch(void* self, const char* name, unsigned index, unsigned count, unsigned long long,
                       unsigned long long) {
        auto* r = static_cast<Renames*>(self);
        if (count == 0) return 0;
        if (index == 1) r->first = r->out + name;
        if (index == count) r->last = r->out + name;
        if (!r->last.empty() && plat::FileExists(r->first) && !plat::FileExists(r->last)) ++r->during;
        return 0;
      }
    } renames{out};
    ArcSetProgress(&Renames::Watch, &renames);
    const ArcRun run = Arc(line);
    ArcSetProgress(nullptr, nullptr);
    ASSERT_EQ(run.result, 0) << run.output;
    EXPECT_TRUE(plat::FileExists(renames.last));
    EXPECT_GE(renames.during, kMembers / 256 - 1);
  }
}

}  // namespace

namespace {

// "a" of a list a caller's walk made: the archive holds what the walk listed, under the names
// it gave, and nothing the archiver would have found by walking again; a file that is no
// longer the one the walk found when its turn comes (another file, a link, a FIFO, a folder
// on its way exchanged for a link to a copy) is refused by name and no archive is made.
TEST_F(ArchiverTest, AListHandedOverIsArchivedAsTheWalkFoundIt) {
  namespace fs = std::filesystem;
  auto walk = [] {
    std::vector<unlha::ArchiveFile> files;
    EXPECT_TRUE(unlha::CollectArchiveFiles("C:\\SRC\\", "", "*.*", true, files, "data\\"));
    return files;
  };
  auto archive = [](const std::vector<unlha::ArchiveFile>& files) {
    char out[256];
    std::memset(out, 'z', sizeof out);
    const int r = unlha::ArchiveListed(&ArcAddListed, nullptr, "a -f C:\\LISTED.lzh", files, out, sizeof out);
    return ArcRun{r, out};
  };
  std::vector<unlha::ArchiveFile> files = walk();
  ASSERT_EQ(files.size(), 4u);
  // Met after the walk: not the walk's, so not the archive's.
  suite.Write("C:\\SRC\\data\\見積\\late.dt1", "written after the walk");
  ArcRun run = archive(files);
  ASSERT_EQ(run.result, 0) << run.output;
  EXPECT_EQ(Names("C:\\LISTED.lzh"), (std::set<std::string>{"data\\03.grp", "data\\見積\\0307120a1.atr",
                                                            "data\\見積\\0307120a1.dt1", "data\\表\\ソ.txt"}));
  ASSERT_TRUE(DeleteFile("C:\\LISTED.lzh"));
  ASSERT_TRUE(DeleteFile("C:\\SRC\\data\\見積\\late.dt1"));

  suite.Write("C:\\PRIV\\mail.txt", "the user's alone");
  suite.Write("C:\\COPY\\0307120a1.atr", "attributes");
  suite.Write("C:\\COPY\\0307120a1.dt1", std::string(5000, 'a') + "見積");
  const std::string file = suite.host("C:\\SRC\\data\\見積\\0307120a1.dt1"), folder = suite.host("C:\\SRC\\data\\見積");
  const struct {
    const char* how;
    bool atFile;  // made at the file's name, the file kept aside
    std::function<void()> change;
    int result;
    std::string said;
  } cases[] = {
      {"another file at its name", true, [&] { std::ofstream(file) << "theirs"; }, UNLHA_ERROR_READ,
       "調べた後で別のファイルに置き換えられたため、書庫に格納できません。(C:\\SRC\\data\\見積\\0307120a1.dt1)"},
      {"a link to a private file", true, [&] { fs::create_symlink(suite.host("C:\\PRIV\\mail.txt"), file); },
       UNLHA_ERROR_UNSAFE_PATH, "リンクは書庫に格納できません。(C:\\SRC\\data\\見積\\0307120a1.dt1)"},
      {"a FIFO", true, [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, UNLHA_ERROR_UNSAFE_PATH,
       "通常のファイルではないため、書庫に格納できません。(C:\\SRC\\data\\見積\\0307120a1.dt1)"},
      {"its folder, for a link to a copy of it", false,
       [&] {
         fs::rename(folder, folder + ".aside");
         fs::create_directory_symlink(suite.host("C:\\COPY"), folder);
       },
       UNLHA_ERROR_READ, "調べた後で別のファイルに置き換えられたため、書庫に格納できません。(C:\\SRC\\data\\見積\\0307120a1.atr)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    files = walk();
    ASSERT_EQ(files.size(), 4u);
    if (c.atFile) fs::rename(file, file + ".kept");
    c.change();
    run = archive(files);
    EXPECT_EQ(run.result, c.result) << run.output;
    EXPECT_EQ(run.output, c.said);
    EXPECT_FALSE(plat::FileExists("C:\\LISTED.lzh"));
    // As it was, for the next case.
    if (fs::is_symlink(folder)) {
      fs::remove(folder);
      fs::rename(folder + ".aside", folder);
    }
    if (c.atFile) {
      fs::remove(file);
      fs::rename(file + ".kept", file);
    }
  }
  EXPECT_EQ(suite.Read("C:\\PRIV\\mail.txt"), "the user's alone");
}

}  // namespace
