// The one walk of a folder others may write: what it takes, what it names and refuses, what
// it leaves out, and the folders on its way.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/heldfolder.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

namespace {

using Entry = plat::HeldFolder::Entry;

std::string Shown(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) {
    s += (s.empty() ? "" : " ") + e.rel;
    if (e.kind == Entry::Link) s += "(link)";
    if (e.kind == Entry::Odd) s += "(odd)";
    if (e.kind == Entry::Unnamed) s += "(unnamed)";
    if (e.kind == Entry::FileForFolder) s += "(file)";
  }
  return s;
}

bool All(const std::string&) { return true; }

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof a.sun_path);
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
  close(fd);
}

// Only plain files come out as files, in name order folder by folder; links (to a file, to a
// folder, to the folder itself) and odd files are named by kind and never followed, the
// lock files are left out, and a name no suite path can spell is never walked.
TEST(HeldFolderWalkTest, TakesFilesAndFoldersOnlyAndNamesTheRest) {
  plat::test::TempSuite suite;
  suite.Write("C:\\D\\a.dt1", "a");
  suite.Write("C:\\D\\stems.lck", "");
  suite.Write("C:\\D\\sub\\b.dt1", "b");
  suite.Write("C:\\D\\sub\\daichou.lck", "");
  suite.Write("C:\\D\\sub\\deep\\c.dt1", "c");
  suite.Write("C:\\P\\private.txt", "the user's alone");
  const std::string d = suite.host("C:\\D"), p = suite.host("C:\\P");
  // A folder shared with others: no link in it could only be the user's.
  ASSERT_EQ(chmod(d.c_str(), 0777), 0);
  ASSERT_EQ(chmod((d + "/sub").c_str(), 0777), 0);
  fs::create_symlink(p + "/private.txt", d + "/filelink.dt1");
  fs::create_directory_symlink(p, d + "/sub/folderlink");
  fs::create_directory_symlink(d, d + "/sub/loop");
  ASSERT_EQ(mkfifo((d + "/fifo.dt1").c_str(), 0600), 0);
  MakeSocket(d + "/sub/sock");
  fs::create_directories(d + "/x\\y");
  std::ofstream(d + "/x\\y/z.txt") << "z";

  plat::HeldFolder held("C:\\D\\");
  ASSERT_TRUE(held.ok());
  std::vector<Entry> out;
  ASSERT_TRUE(held.Walk("", All, true, {"STEMS.LCK", "sub\\daichou.lck"}, out));
  EXPECT_EQ(Shown(out),
            "a.dt1 fifo.dt1(odd) filelink.dt1(link) x\\y(unnamed) sub\\b.dt1 sub\\folderlink(link) sub\\loop(link) "
            "sub\\sock(odd) sub\\deep\\c.dt1");

  // Without recurse: the folder's own entries the mask takes, a link among them.
  out.clear();
  ASSERT_TRUE(held.Walk("", [](const std::string& n) { return n.find(".dt1") != std::string::npos; }, false, {}, out));
  EXPECT_EQ(Shown(out), "a.dt1 fifo.dt1(odd) filelink.dt1(link)");

  // A sub-folder named on the way, found without regard to case.
  out.clear();
  ASSERT_TRUE(held.Walk("SUB\\", All, false, {}, out));
  EXPECT_EQ(Shown(out), "SUB\\b.dt1 SUB\\daichou.lck SUB\\folderlink(link) SUB\\loop(link) SUB\\sock(odd)");

  // Opening: a FIFO is refused at once, a link by its name.
  std::string link;
  errno = 0;
  EXPECT_EQ(held.Open("C:\\D\\fifo.dt1", &link), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(held.Open("C:\\D\\sub\\loop\\a.dt1", &link), nullptr);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(link, "C:\\D\\sub\\loop");
  FILE* f = held.Open("C:\\D\\sub\\deep\\c.dt1", &link);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

// The walk of a folder of thousands of files tells its tick every few hundred of them, while
// it reads the folder and while it takes its names after (a data folder's estimates lie in one
// folder of a hundred thousand files): never all of a folder's names between two ticks.
TEST(HeldFolderWalkTest, TheTickComesEveryFewHundredNamesOfABigFolder) {
  plat::test::TempSuite suite;
  suite.Write("C:\\D\\keep.txt", "x");
  const std::string d = suite.host("C:\\D");
  for (int i = 0; i < 3000; ++i) std::ofstream(d + "/e" + std::to_string(i) + ".dt1") << "e";
  plat::HeldFolder held("C:\\D\\");
  size_t sinceTick = 0, most = 0, ticks = 0;
  held.SetTick([&] {
    ++ticks;
    most = std::max(most, sinceTick);
    sinceTick = 0;
    return false;
  });
  std::vector<Entry> entries;
  ASSERT_TRUE(held.Walk("", [&](const std::string&) { return ++sinceTick, true; }, true, {}, entries));
  most = std::max(most, sinceTick);
  EXPECT_EQ(entries.size(), 3001u);
  EXPECT_GE(ticks, 3001u / 256);
  EXPECT_LE(most, 256u) << "names taken between two ticks";
  // A tick that stops the walk while it takes the names stops it there.
  size_t told = 0;
  held.SetTick([&] { return ++told == 20; });
  entries.clear();
  EXPECT_FALSE(held.Walk("", All, true, {}, entries));
  EXPECT_TRUE(held.stopped());
}

// What stands where the walk's folder, or a folder on its way, should be and is no folder (a
// plain file, a FIFO, a socket) is listed by what it is, with the path the caller gave it, and
// nothing is walked; a folder that is not there lists nothing.
TEST(HeldFolderWalkTest, WhatStandsWhereTheFolderShouldIsNamedByKind) {
  plat::test::TempSuite suite;
  suite.Write("C:\\D\\file", "x");
  suite.Write("C:\\D\\real\\a.dt1", "a");
  const std::string d = suite.host("C:\\D");
  ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(MakeSocket(d + "/sock"));
  struct Case {
    const char* sub;
    bool walked;
    const char* shown;
  } cases[] = {
      {"real\\", true, "real\\a.dt1"},  {"FILE\\", false, "FILE(file)"},    {"fifo", false, "fifo(odd)"},
      {"sock\\", false, "sock(odd)"},    {"file\\x\\", false, "file(file)"}, {"fifo\\x\\y", false, "fifo(odd)"},
      {"none\\", false, ""},              {"none\\x\\", false, ""},
  };
  plat::HeldFolder held("C:\\D\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    std::vector<Entry> out;
    EXPECT_EQ(held.Walk(c.sub, All, true, {}, out), c.walked);
    EXPECT_EQ(Shown(out), c.shown);
  }
}

// A folder named on the way that is a link is followed only where the user alone could have
// put it there: the user's own in a folder only the user writes. Another user's link, or the
// user's own in a folder others may write, is named and nothing below it is listed or opened.
TEST(HeldFolderWalkTest, ALinkOnTheWayIsFollowedOnlyWhenTheUserAloneCouldHavePutItThere) {
  plat::test::TempSuite suite;
  suite.Write("C:\\D\\keep.txt", "x");
  suite.Write("C:\\P\\06secret.dt1", "the user's alone");
  const std::string d = suite.host("C:\\D"), p = suite.host("C:\\P");
  for (fs::path up = fs::path(d);; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == fs::path(suite.root()) || up == up.root_path()) break;
  }
  fs::create_directory_symlink(p, d + "/own");
  {
    plat::HeldFolder held("C:\\D\\");
    std::vector<Entry> out;
    ASSERT_TRUE(held.Walk("own\\", All, false, {}, out));
    EXPECT_EQ(Shown(out), "own\\06secret.dt1");
    FILE* f = held.Open("C:\\D\\own\\06secret.dt1");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }

  // The data folder shared with everyone: the same link is no longer the user's alone.
  ASSERT_EQ(chmod(d.c_str(), 0777), 0);
  plat::HeldFolder held("C:\\D\\");
  std::vector<Entry> out;
  EXPECT_FALSE(held.Walk("own\\", All, false, {}, out));
  EXPECT_EQ(Shown(out), "own(link)");
  std::string link;
  EXPECT_EQ(held.Open("C:\\D\\own\\06secret.dt1", &link), nullptr);
  EXPECT_EQ(link, "C:\\D\\own");

  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  // Another user's link in a folder only the user writes (made while they could write it).
  fs::remove(d + "/own");
  ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(p.c_str(), (d + "/theirs").c_str()) == 0 ? 0 : 1; }), 0);
  ASSERT_EQ(chmod(d.c_str(), 0755), 0);
  plat::HeldFolder again("C:\\D\\");
  out.clear();
  EXPECT_FALSE(again.Walk("theirs\\", All, false, {}, out));
  EXPECT_EQ(Shown(out), "theirs(link)");
  EXPECT_EQ(again.Open("C:\\D\\theirs\\06secret.dt1", &link), nullptr);
  EXPECT_EQ(link, "C:\\D\\theirs");
}

// The look a restore takes before it clears or writes below a folder: the first link on the
// way to a path, its own name included, whoever made it. The user's own link counts too (the
// walk follows it only on the way to the folder it is asked for), and so does another user's.
TEST(HeldFolderWalkTest, TheLinkOnTheWayToAPathIsNamedWhoeverPutItThere) {
  plat::test::TempSuite suite;
  suite.Write("C:\\D\\A\\B\\f.dt1", "x");
  suite.Write("C:\\P\\f.dt1", "the user's alone");
  const std::string d = suite.host("C:\\D"), p = suite.host("C:\\P");
  fs::create_directory_symlink(p, d + "/A/own");
  fs::create_symlink(p + "/f.dt1", d + "/A/B/g.dt1");
  struct Case {
    const char* path;
    const char* link;
  } cases[] = {
      {"C:\\D\\A\\B\\f.dt1", ""},               // none on the way
      {"C:\\D\\A\\own\\f.dt1", "C:\\D\\A\\own"},  // the user's own folder link
      {"C:\\D\\a\\OWN\\x\\y.dt1", "C:\\D\\a\\OWN"},  // spelled as the caller spells it
      {"C:\\D\\A\\B\\g.dt1", "C:\\D\\A\\B\\g.dt1"},  // the file itself
      {"C:\\D\\A\\B\\G.DT1", "C:\\D\\A\\B\\G.DT1"},  // spelled in other letters
      {"C:\\D\\A\\none\\f.dt1", ""},            // nothing below a missing name
      {"C:\\P\\f.dt1", ""},                        // outside the folder
  };
  plat::HeldFolder held("C:\\D");
  for (const Case& c : cases) EXPECT_EQ(held.LinkOnTheWay(c.path), c.link) << c.path;
  // The look over many paths at once, each folder looked at once for all of them, answers as
  // the look at each: alone, and as the first link among a thousand paths of folders taken in
  // turn, told how far it is every few hundred paths and stopped when the teller says so.
  for (const Case& c : cases) EXPECT_EQ(held.LinkOnTheWayOfAny({c.path}), c.link) << c.path;
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) many.push_back(i % 2 ? "C:\\D\\A\\B\\f.dt1" : "C:\\D\\A\\none\\f.dt1");
  std::vector<size_t> told;
  EXPECT_EQ(held.LinkOnTheWayOfAny(many, [&](size_t done) {
    told.push_back(done);
    return false;
  }), "");
  EXPECT_EQ(told, (std::vector<size_t>{0, 256, 512, 768, 1000}));
  many.push_back("C:\\D\\a\\OWN\\x\\y.dt1");
  many.push_back("C:\\D\\A\\B\\g.dt1");
  EXPECT_EQ(held.LinkOnTheWayOfAny(many), "C:\\D\\a\\OWN");
  bool stopped = false;
  EXPECT_EQ(held.LinkOnTheWayOfAny(many, [](size_t done) { return done >= 512; }, &stopped), "");
  EXPECT_TRUE(stopped);

  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  // A data folder shared with others, and another user's link put in it.
  for (fs::path up = fs::path(d);; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == fs::path(suite.root()) || up == up.root_path()) break;
  }
  ASSERT_EQ(chmod((d + "/A").c_str(), 0777), 0);
  ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(p.c_str(), (d + "/A/theirs").c_str()) == 0 ? 0 : 1; }), 0);
  EXPECT_EQ(held.LinkOnTheWay("C:\\D\\A\\theirs\\f.dt1"), "C:\\D\\A\\theirs");
  EXPECT_EQ(held.LinkOnTheWay("C:\\D\\A\\own\\f.dt1"), "C:\\D\\A\\own");
}

}  // namespace
