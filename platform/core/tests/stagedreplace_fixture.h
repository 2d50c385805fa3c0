// What the tests of the staged replace share: the old state of a small installation, a
// change to make through the replace, snapshots of folders, and the fixtures for a staging
// folder on the targets' file system and on another one.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/stagedkill.h"
#include "plat/stagedfaults.h"
#include "uldratest/testsupport.h"

namespace stagedreplace_test {

namespace fs = std::filesystem;
using plat::StagedReplace;

// Every file under a host folder with its content; folders as "<name>/" without content.
using Tree = std::map<std::string, std::string>;
inline Tree Snapshot(const std::string& host, const std::string& skip = "") {
  Tree t;
  if (!fs::exists(host)) return t;
  for (auto& e : fs::recursive_directory_iterator(host)) {
    std::string rel = e.path().lexically_relative(host).string();
    if (!skip.empty() && rel.compare(0, skip.size(), skip) == 0) continue;
    if (e.is_directory()) {
      t[rel + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::string data(static_cast<size_t>(e.file_size()), '\0');
      in.read(data.data(), static_cast<std::streamsize>(data.size()));
      data.resize(static_cast<size_t>(in.gcount()));
      t[rel] = std::move(data);
    }
  }
  return t;
}

// A change made through the staged replace: what is staged, what is cleared.
struct Change {
  std::map<std::string, std::string> files;  // target -> new content
  std::vector<std::string> cleared;
  std::string tree;                          // a folder replaced whole ("" none)
  std::map<std::string, std::string> treeFiles;  // relative name -> content
};

class StagedReplaceTest : public ::testing::Test {
 public:
  plat::test::TempSuite suite;
  std::string stage = "D:\\STAGE";
  std::string beside;  // SetStagingBeside of every replace StageAll begins ("" none)

  void SetUp() override { plat::test::StopStagedSwapAfter(0); }
  void TearDown() override { plat::test::StopStagedSwapAfter(0); }
  // Runs body in a forked child; its exit code, or 128 + the signal that ended it. The name
  // of the kill point that ended it, if one did, is in LastKillPoint().
  static int InChild(const std::function<bool()>& body) { return plat::test::RunInChild(body, &LastKillPoint()); }
  static std::string& LastKillPoint() {
    static std::string last;
    return last;
  }

  // The old state of C: three folders, a tree and a file that stays as it is.
  void MakeOld() {
    fs::remove_all(suite.host("C:\\DATA"));
    suite.Write("C:\\DATA\\A\\one.grp", std::string(100, '1'));
    suite.Write("C:\\DATA\\A\\two.tan", "two-old");
    suite.Write("C:\\DATA\\B\\three.hik", "three-old");
    suite.Write("C:\\DATA\\C\\gone.dt1", "gone-old");
    suite.Write("C:\\DATA\\C\\stays.txt", "stays");
    suite.Write("C:\\DATA\\TREE\\x.mst", "x-old");
    suite.Write("C:\\DATA\\TREE\\SUB\\y.mst", "y-old");
  }
  Tree State() { return Snapshot(suite.host("C:\\DATA")); }

  // Runs a change; staging writes go through AtomicFile, as a caller's would.
  bool Run(const Change& c, StagedReplace& r) { return StageAll(c, r) && r.Commit(); }
  // Begins and stages a change; quick writes go straight to the host files, unsynced.
  bool StageAll(const Change& c, StagedReplace& r, bool quick = false) {
    auto write = [&](const std::string& p, const std::string& data) {
      if (!quick) return plat::WriteWholeFile(p, data);
      std::ofstream out(suite.host(p), std::ios::binary);
      return !p.empty() && (out << data).good();
    };
    if (!beside.empty()) r.SetStagingBeside(beside);
    if (!r.Begin()) return false;
    // A failed write of the caller's stops the replace there: nothing was swapped.
    for (auto& [target, data] : c.files) {
      std::string p = r.Stage(target);
      if (!p.empty() && !write(p, data)) return false;
    }
    for (auto& t : c.cleared) r.Clear(t);
    if (!c.tree.empty()) {
      std::string p = r.StageTree(c.tree);
      for (auto& [name, data] : c.treeFiles) {
        std::string file = plat::JoinSuitePath(p, name);
        plat::MakeDirs(file.substr(0, file.rfind('\\')));
        if (!write(file, data)) return false;
      }
    }
    return true;
  }
  bool Run(const Change& c) {
    StagedReplace r(stage);
    return Run(c, r);
  }
  bool JournalLeft() { return fs::exists(suite.host(stage) + "/journal"); }

  // The mixed change of the fault tables: replaced files in two folders, a new file in a
  // new folder, a cleared file and a tree.
  Change Mixed() {
    Change c;
    c.files["C:\\DATA\\A\\one.grp"] = std::string(100, 'N');
    c.files["C:\\DATA\\B\\three.hik"] = "three-new";
    c.files["C:\\DATA\\NEW\\four.dt2"] = "four-new";
    c.cleared = {"C:\\DATA\\C\\gone.dt1"};
    c.tree = "C:\\DATA\\TREE";
    c.treeFiles = {{"x.mst", "x-new"}, {"SUB2\\z.mst", "z-new"}};
    return c;
  }
  Tree Expected(const Tree& old, const Change& c) {
    Tree t = old;
    for (auto& [target, data] : c.files) {
      std::string rel = target.substr(8);  // after "C:\DATA\"
      for (char& ch : rel) if (ch == '\\') ch = '/';
      t[rel] = data;
      for (size_t k = rel.find('/'); k != std::string::npos; k = rel.find('/', k + 1)) t[rel.substr(0, k + 1)] = "";
    }
    for (auto& target : c.cleared) {
      std::string rel = target.substr(8);
      for (char& ch : rel) if (ch == '\\') ch = '/';
      t.erase(rel);
    }
    if (!c.tree.empty()) {
      std::string base = c.tree.substr(8) + "/";
      for (auto it = t.begin(); it != t.end();) it = it->first.compare(0, base.size(), base) == 0 ? t.erase(it) : ++it;
      t[base] = "";
      for (auto& [name, data] : c.treeFiles) {
        std::string rel = base + name;
        for (char& ch : rel) if (ch == '\\') ch = '/';
        t[rel] = data;
        for (size_t k = rel.find('/', base.size()); k != std::string::npos; k = rel.find('/', k + 1))
          t[rel.substr(0, k + 1)] = "";
      }
    }
    return t;
  }
};

// A staging folder on another file system: the staged files are copied beside the
// targets first, and the swap is still made of renames.
class StagedReplaceOtherFs : public StagedReplaceTest {
 protected:
  std::string shm;
  void SetUp() override {
    StagedReplaceTest::SetUp();
    struct stat a, b;
    if (stat("/dev/shm", &a) != 0 || stat(suite.root().c_str(), &b) != 0 || a.st_dev == b.st_dev)
      GTEST_SKIP() << "no second file system";
    char tmpl[] = "/dev/shm/uldra-stage-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    shm = tmpl;
    plat::SetDrive('S', shm);
    stage = "S:\\STAGE";
  }
  void TearDown() override {
    if (!shm.empty()) {
      plat::SetDrive('S', "");
      fs::remove_all(shm);
    }
    StagedReplaceTest::TearDown();
  }
  // Nothing of ours left beside the targets.
  int NearFolders() {
    int n = 0;
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\")))
      n += e.path().filename().string().rfind(".staged-", 0) == 0;
    return n;
  }
  // A journal left in a folder of copies beside the targets.
  bool NearJournalLeft() {
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\")))
      if (e.path().filename() == "journal" && e.path().parent_path().filename().string().rfind(".staged-", 0) == 0)
        return true;
    return false;
  }
};

// The same, the replace staging beside the targets (SetStagingBeside): what the caller writes
// lies where the swap needs it from the start.
class StagedReplaceBeside : public StagedReplaceOtherFs {
 protected:
  void SetUp() override {
    StagedReplaceOtherFs::SetUp();
    beside = "C:\\DATA";
  }
  // The folders of ours beside the targets, by host path (NearFolders() counts their marks too).
  std::vector<std::string> Besides() {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\")))
      if (e.is_directory() && e.path().filename().string().rfind(".staged-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
};

// The points of a swap of the mixed change that every sweep meets.
inline const std::set<std::string> kSwapPoints{"listed",      "copies noted", "journal written", "made folder noted", "folder placed",
                                        "first rename", "renamed",        "journal removed",   "hold removed",
                                        "cleaned up"};
inline std::set<std::string> NearSwapPoints() {
  std::set<std::string> all = kSwapPoints;
  all.insert({"near folder made", "near folder marked", "copied", "near journal written", "near journal stood"});
  return all;
}

// Those of a swap that staged beside the targets: it makes no folder and no copy there.
inline std::set<std::string> BesideSwapPoints() {
  std::set<std::string> all = kSwapPoints;
  all.insert({"near journal written", "near journal stood"});
  return all;
}

// The entries of the user's list of swaps under way.
inline std::vector<std::string> SwapEntries(plat::test::TempSuite& suite) {
  std::vector<std::string> out;
  const std::string list = suite.root() + "/home/.local/state/uldra/swaps";
  if (fs::exists(list))
    for (auto& e : fs::directory_iterator(list)) out.push_back(e.path().string());
  return out;
}

}  // namespace stagedreplace_test
