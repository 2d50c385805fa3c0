// join-spellings over small trees: what it leaves (names, bytes, link targets, nothing
// outside the folder touched), folders it may not change, and a run killed after each of
// its changes and run again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

namespace {

// One entry of a tree: a file with its bytes, a link with its target, or a folder; files and
// links with their modification time (seconds), which decides the newer of two.
struct Node {
  std::string path;
  char kind;  // 'F' file, 'L' link, 'D' folder
  std::string content;
  long mtime = 0;
};
using Tree = std::vector<Node>;
// What a tree holds, below a folder: path -> "F:bytes", "L:target" or "D".
using Snapshot = std::map<std::string, std::string>;

constexpr long k2019 = 1546300800, k2020 = 1577836800, k2021 = 1609459200, k2022 = 1640995200,
               k2023 = 1672531200;

std::string Fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

void Make(const fs::path& root, const Tree& tree) {
  for (const Node& n : tree) {
    const fs::path p = root / n.path;
    fs::create_directories(n.kind == 'D' ? p : p.parent_path());
    if (n.kind == 'F') std::ofstream(p, std::ios::binary) << n.content;
    if (n.kind == 'L') fs::create_symlink(n.content, p);
  }
  for (const Node& n : tree) {
    if (n.kind == 'D') continue;
    const timespec t[2] = {{n.mtime, 0}, {n.mtime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / n.path).c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << n.path;
  }
}

Snapshot Snap(const fs::path& root) {
  Snapshot out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      out[rel] = "L:" + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      out[rel] = "D";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      out[rel] = "F:" + bytes.str();
    }
  }
  return out;
}

Snapshot Expect(const Tree& tree) {
  Snapshot out;
  for (const Node& n : tree) {
    out[n.path] = n.kind == 'D' ? "D" : std::string(1, n.kind) + ":" + n.content;
    for (fs::path p = fs::path(n.path).parent_path(); !p.empty(); p = p.parent_path()) out[p.string()] = "D";
  }
  return out;
}

// Names of one folder that are one name whatever the case of their letters, or working
// folders left behind.
std::vector<std::string> Doubles(const Snapshot& snap) {
  std::map<std::string, std::string> seen;
  std::vector<std::string> out;
  for (const auto& [path, what] : snap) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    if (name.rfind(".join-", 0) == 0) out.push_back(path);
    const std::string key = (p.parent_path() / Fold(name)).string();
    if (seen.count(key)) out.push_back(seen[key] + " / " + path);
    seen[key] = path;
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<std::string> names;  // the installation's own spellings
  Tree before;
  Tree after;  // under top/; the folder outside is checked unchanged
};

// The tree outside the installation that a link points to.
const Tree kOutside = {{"outside/X/o", 'F', "outside", k2019}};

const std::vector<Case> kCases = {
    {"three spellings of a folder holding one file name",
     {"DATA"},
     {{"DATA/X/orig", 'F', "DATA/X", k2020},
      {"DATA/x/orig", 'F', "DATA/x", k2021},
      {"data/X/orig", 'F', "data/X", k2022}},
     {{"DATA/X/orig", 'F', "data/X"},
      {"DATA/X/orig.older", 'F', "DATA/X"},
      {"DATA/X/orig.older2", 'F', "DATA/x"}}},
    {"a link to a folder outside meets a folder",
     {"DATA"},
     {{"DATA/X", 'L', "../../outside/X", k2022}, {"data/X/mine", 'F', "mine", k2020}},
     {{"DATA/X/mine", 'F', "mine"}, {"DATA/X.older", 'L', "../../outside/X"}}},
    {"a link to the other spelling's only copy of a file",
     {"DATA"},
     {{"DATA/x", 'L', "../data/x", k2021}, {"data/x", 'F', "only copy", k2020}},
     {{"DATA/x", 'F', "only copy"}, {"DATA/x.older", 'L', "../data/x"}}},
    {"a link to the other spelling's folder",
     {"DATA"},
     {{"DATA/x", 'L', "../data/x", k2021}, {"data/x/f", 'F', "only copy", k2020}},
     {{"DATA/x/f", 'F', "only copy"}, {"DATA/x.older", 'L', "../data/x"}}},
    {"names holding line feeds beside the names of their lines",
     {"DATA"},
     {{"DATA/a\nb", 'F', "x", k2020},
      {"data/A\nb", 'F', "y", k2021},
      {"DATA/A", 'F', "1", k2020},
      {"DATA/a", 'F', "2", k2022},
      {"DATA/b", 'F', "3", k2019}},
     {{"DATA/A\nb", 'F', "y"},
      {"DATA/A\nb.older", 'F', "x"},
      {"DATA/a", 'F', "2"},
      {"DATA/a.older", 'F', "1"},
      {"DATA/b", 'F', "3"}}},
    {"four spellings of a file, one with the newest one's bytes, an .older taken in another case",
     {"DATA"},
     {{"DATA/a.txt", 'F', "1", k2020},
      {"DATA/A.txt", 'F', "3", k2023},
      {"DATA/A.TXT", 'F', "2", k2022},
      {"DATA/A.Txt", 'F', "3", k2019},
      {"DATA/a.txt.OLDER", 'F', "0", k2019}},
     {{"DATA/A.txt", 'F', "3"},
      {"DATA/A.txt.older2", 'F', "2"},
      {"DATA/A.txt.older3", 'F', "1"},
      {"DATA/a.txt.OLDER", 'F', "0"}}},
    {"folders take the installation's spelling; a file of that name goes aside",
     {"DATA", "WORK", "LAYOUT"},
     {{"data/f", 'F', "f", k2020},
      {"work/f", 'F', "w1", k2020},
      {"Work/f", 'F', "w2", k2021},
      {"Layout", 'F', "a file", k2022},
      {"layout/a.lyt", 'F', "lyt", k2020}},
     {{"DATA/f", 'F', "f"},
      {"WORK/f", 'F', "w2"},
      {"WORK/f.older", 'F', "w1"},
      {"LAYOUT.older", 'F', "a file"},
      {"LAYOUT/a.lyt", 'F', "lyt"}}},
    {"a hidden working folder the earlier script left",
     {"DATA"},
     {{"DATA/.join-Ab12Cd/orig", 'F', "stranded", k2019}, {"DATA/ORIG", 'F', "here", k2020}},
     {{"DATA/ORIG", 'F', "here"}, {"DATA/ORIG.older", 'F', "stranded"}}},    {"a link beside the file it points to, spelled otherwise",
     {"DATA"},
     {{"DATA/Y", 'L', "y", k2022}, {"DATA/y", 'F', "bytes", k2020}},
     {{"DATA/y", 'F', "bytes"}, {"DATA/y.older", 'L', "y"}}},
};

struct Result {
  int status = -1;
  std::string out, err;
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

class JoinSpellingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/join-spellings-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    chmod((dir_ / "top/data").c_str(), 0755);
    chmod((dir_ / "top/mail").c_str(), 0755);
    fs::remove_all(dir_);
  }
  fs::path Top() { return dir_ / "top"; }
  void Fresh(const Case& c) {
    fs::remove_all(Top());
    fs::remove_all(dir_ / "outside");
    Make(dir_, kOutside);
    Make(Top(), c.before);
  }
  // Runs the tool over top/; as `user` unless -1. With options, the tests' build of it, which
  // alone takes them; without, the one ./run runs.
  Result Join(const std::vector<std::string>& names, const std::vector<std::string>& options = {}, int user = -1) {
    std::vector<std::string> args = options;
    args.push_back(Top().string());
    args.insert(args.end(), names.begin(), names.end());
    return Run(options.empty() ? JOIN_SPELLINGS : JOIN_SPELLINGS_TEST_BUILD, args, {}, user);
  }
  Result Run(const std::string& tool, const std::vector<std::string>& args, const std::vector<std::string>& env,
             int user = -1) {
    std::vector<std::string> argv;
    if (user >= 0) {
      const std::string id = std::to_string(user);
      argv = {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
    }
    argv.insert(argv.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$JOIN_OUT\" 2>\"$JOIN_ERR\"", tool});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> vars = {"JOIN_OUT=" + (dir_ / "out").string(), "JOIN_ERR=" + (dir_ / "err").string()};
    vars.insert(vars.end(), env.begin(), env.end());
    Result r;
    const int pid = programs_.Start(argv, vars);
    EXPECT_GT(pid, 0);
    r.status = programs_.WaitForExit(pid, 60000);
    r.out = Read(dir_ / "out");
    r.err = Read(dir_ / "err");
    return r;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The tree after a join must be the case's, nothing outside changed, one spelling each.
  void Check(const Case& c, const std::string& when) {
    const Snapshot top = Snap(Top());
    EXPECT_EQ(top, Expect(c.after)) << c.what << " " << when;
    EXPECT_EQ(Doubles(top), std::vector<std::string>{}) << c.what << " " << when;
    Snapshot outside;
    for (auto& [path, what] : Expect(kOutside))
      if (path != "outside") outside[path.substr(8)] = what;
    EXPECT_EQ(Snap(dir_ / "outside"), outside) << c.what << " " << when;
  }

  fs::path dir_;
  plat::test::ProgramOwner programs_;
};

TEST_F(JoinSpellingsTest, JoinsIntoOneSpellingLosingNothingAndNeverFollowingALink) {
  for (const Case& c : kCases) {
    Fresh(c);
    const Result r = Join(c.names);
    EXPECT_TRUE(r.Exited(0)) << c.what << ": " << r.status << " " << r.err;
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_NE(r.out, "") << c.what << ": every change is said";
    Check(c, "after a run");
    const Result again = Join(c.names);
    EXPECT_TRUE(again.Exited(0)) << c.what;
    EXPECT_EQ(again.out + again.err, "") << c.what << ": a joined tree stays as it is";
    Check(c, "after a second run");
  }
}

TEST_F(JoinSpellingsTest, SaysEachChangeOnALineOfItsOwn) {
  const Case& lines = kCases[4];
  Fresh(lines);
  const Result r = Join(lines.names);
  EXPECT_EQ(r.out,
            "Joined spellings: data into DATA\n"
            "Joined spellings: DATA/a is the newer; the older is DATA/a.older\n"
            "Joined spellings: DATA/A\\nb is the newer; the older is DATA/A\\nb.older\n");
  const Case& folders = kCases[6];
  Fresh(folders);
  EXPECT_EQ(Join(folders.names).out,
            "Joined spellings: data is now DATA\n"
            "Joined spellings: layout is a folder; the file of that name is LAYOUT.older\n"
            "Joined spellings: layout is now LAYOUT\n"
            "Joined spellings: work into Work\n"
            "Joined spellings: Work/f is the newer; the older is Work/f.older\n"
            "Joined spellings: Work is now WORK\n");
}

// Killed right after its first, second, ... change (a crash, a power cut), then run again:
// the second run ends in the tree a whole run gives. Once with the no-replace rename, once
// with the link and unlink a file system without it takes, where a kill can fall between
// the two; and once killed after every single change of each run until one finishes.
TEST_F(JoinSpellingsTest, ARunKilledAfterAnyChangeIsFinishedByTheNext) {
  for (const Case& c : kCases) {
    for (const std::string mode : {"", "--plain-rename"}) {
      std::vector<std::string> road;
      if (!mode.empty()) road.push_back(mode);
      int n = 1;
      for (;; ++n) {
        Fresh(c);
        std::vector<std::string> stop = road;
        stop.push_back("--stop-after=" + std::to_string(n));
        const Result killed = Join(c.names, stop);
        if (killed.Exited(0)) break;
        ASSERT_TRUE(killed.Killed()) << c.what << " " << mode << " step " << n << ": " << killed.status << " "
                                     << killed.err;
        const Result rest = Join(c.names, road);
        EXPECT_TRUE(rest.Exited(0)) << c.what << " " << mode << " step " << n << ": " << rest.err;
        Check(c, mode + " killed after change " + std::to_string(n));
        ASSERT_LT(n, 50) << c.what;
      }
      EXPECT_GT(n, 1) << c.what << " " << mode << ": no change was made";

      Fresh(c);
      std::vector<std::string> stop = road;
      stop.push_back("--stop-after=1");
      int runs = 0;
      while (!Join(c.names, stop).Exited(0)) ASSERT_LT(++runs, 50) << c.what;
      Check(c, mode + " killed after each change");
    }
  }
}

// The tool ./run runs is switched by nothing of the tests': not by their settings in the
// environment, not by their options (taken as the folder, which is then not there).
TEST_F(JoinSpellingsTest, TheToolRunRunsTakesNoTestSwitch) {
  const Case& c = kCases[6];
  Fresh(c);
  std::vector<std::string> args = {Top().string()};
  args.insert(args.end(), c.names.begin(), c.names.end());
  const Result r = Run(JOIN_SPELLINGS, args, {"ULDRA_JOIN_STOP_AFTER=1", "ULDRA_JOIN_PLAIN_RENAME=1"});
  EXPECT_TRUE(r.Exited(0)) << r.status << " " << r.err;
  Check(c, "with the tests' settings in the environment");

  Fresh(c);
  args.insert(args.begin(), "--stop-after=1");
  const Result refused = Run(JOIN_SPELLINGS, args, {});
  EXPECT_TRUE(refused.Exited(2)) << refused.status << " " << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(Snap(Top()), Expect(c.before)) << "nothing changed";
}

// A folder it may not write (or read) is said and left as it is, the others are joined, and
// the run ends with status 1; once the folder may be changed, the next run joins it.
TEST_F(JoinSpellingsTest, AFolderItMayNotChangeIsReportedAndLeft) {
  const Tree before = {{"DATA/g", 'F', "g", k2020},
                       {"data/f", 'F', "f", k2020},
                       {"WORK/w", 'F', "w1", k2020},
                       {"work/v", 'F', "w2", k2020},
                       {"MAIL/m", 'F', "m", k2020},
                       {"mail/n", 'F', "n", k2020}};
  Make(Top(), before);
  // Root may write anywhere: the run goes as a user who may not.
  int user = -1;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root, and no setpriv to run as another user";
    user = 65534;
    for (auto& e : fs::recursive_directory_iterator(dir_)) ASSERT_EQ(lchown(e.path().c_str(), user, user), 0);
    ASSERT_EQ(chown(dir_.c_str(), user, user), 0);
  }
  ASSERT_EQ(chmod((Top() / "data").c_str(), 0555), 0);
  ASSERT_EQ(chmod((Top() / "mail").c_str(), 0), 0);
  const Result r = Join({"DATA", "WORK", "MAIL"}, {}, user);
  EXPECT_TRUE(r.Exited(1)) << r.status << " " << r.err;
  EXPECT_NE(r.err.find("cannot move data/f into DATA: Permission denied"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot open mail: Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("mail", r.err.find("mail") + 4), std::string::npos) << "said once: " << r.err;
  EXPECT_NE(r.out.find("work into WORK"), std::string::npos) << r.out;

  ASSERT_EQ(chmod((Top() / "mail").c_str(), 0755), 0);
  Snapshot left = Snap(Top());
  EXPECT_EQ(left, Expect({{"DATA/g", 'F', "g"},
                          {"data/f", 'F', "f"},
                          {"WORK/w", 'F', "w1"},
                          {"WORK/v", 'F', "w2"},
                          {"MAIL/m", 'F', "m"},
                          {"mail/n", 'F', "n"}}));

  ASSERT_EQ(chmod((Top() / "data").c_str(), 0755), 0);
  const Result again = Join({"DATA", "WORK", "MAIL"}, {}, user);
  EXPECT_TRUE(again.Exited(0)) << again.err;
  EXPECT_EQ(Snap(Top()), Expect({{"DATA/g", 'F', "g"},
                                 {"DATA/f", 'F', "f"},
                                 {"WORK/w", 'F', "w1"},
                                 {"WORK/v", 'F', "w2"},
                                 {"MAIL/m", 'F', "m"},
                                 {"MAIL/n", 'F', "n"}}));
}

}  // namespace
