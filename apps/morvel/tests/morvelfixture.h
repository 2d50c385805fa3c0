// Fixtures of the converter's tests: a target installation C:\NEW\ (its settings file
// naming C:\NEW\DATA\, LAYOUT\ and the system folder C:\NEW\) as the current folder, older
// installations written by scripts/make-old-installations, and whole-tree snapshots to
// see that a target stayed byte for byte as it was.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convrun.h"
#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "tirnel3/datalockfiles.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"

namespace morveltest {

// Host path of a program of the built suite ("varo3/varo3"); empty when the test runs
// without the suite folder.
inline std::string SuiteProgram(const std::string& rel) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  return dir && *dir ? std::string(dir) + "/" + rel : std::string();
}

// The window of another program with this title, waited for up to ms; nullptr if it
// never came. This program's own windows are served meanwhile: the other program may
// send to them and wait for the answer.
inline HWND WaitForTitle(const std::string& title, int ms = 90000) {
  HWND w = nullptr;
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return (w = FindWindow(nullptr, title.c_str())) != nullptr;
  }, ms);
  return w;
}

// A picture of the whole X screen (the other programs' windows as a user sees them) in
// the run's morvel-shots folder. Only on a real X server (DISPLAY set, not offscreen);
// elsewhere nothing is pictured.
inline void ShootScreen(plat::test::ProgramOwner& owner, const std::string& name) {
  const char* display = std::getenv("DISPLAY");
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!display || !*display || (qpa && std::strcmp(qpa, "offscreen") == 0)) return;
  plat::PumpMessages(500);
  const std::string shot = plat::test::RunOutputFolder("morvel-shots") + "/" + name;
  const int grab = owner.Start({"/usr/bin/import", "-window", "root", shot});
  if (grab > 0) owner.WaitForExit(grab, 60000);
}

// A JSON string of a Shift-JIS text.
inline std::string Q(const std::string& sjis) {
  std::string out = "\"";
  for (char c : plat::SjisToUtf8(sjis)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Whether a message holds a Latin letter outside its bracketed paths: the system's own
// words are Japanese, only the names of files may be spelt otherwise.
inline bool LatinOutsidePaths(const std::string& text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (plat::SjisIsLeadAt(text.c_str(), i)) {
      ++i;
      continue;
    }
    const char c = text[i];
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (depth == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return true;
  }
  return false;
}

using Tree = std::map<std::string, std::string>;

// Every file below a host folder, by relative path, with its bytes. The data's lock files
// (made by the run's locks where missing) are no data.
inline void Snap(const std::string& host, const std::string& rel, Tree* tree) {
  DIR* d = opendir(host.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name == "stems.lck" || name == "daichou.lck") continue;
    const std::string path = host + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      (*tree)[rel + name + "/"] = "";
      Snap(path, rel + name + "/", tree);
    } else {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      (*tree)[rel + name] = s.str();
    }
  }
  closedir(d);
}

class MorvelTest : public ::testing::Test {
 protected:
  static constexpr const char* kTarget = "C:\\NEW\\";
  static constexpr const char* kSource = "D:\\OLD\\";

  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    Put("C:\\NEW\\pirsel1.ini",
        "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n"
        "MASTER=C:\\NEW\\MASTER\\\r\n[TAX]\r\nRITU=10\r\n[自社情報]\r\n0=旧会社\r\n5=消える行\r\n");
    for (const char* h : {"見積", "請求", "単票"}) plat::MakeDirs(std::string("C:\\NEW\\DATA\\") + h + "\\");
    plat::MakeDirs("C:\\NEW\\LAYOUT\\");
    _chdir("C:\\NEW");
  }
  void TearDown() override { suite_.reset(); }

  void Put(const std::string& path, const std::string& bytes) { suite_->Write(path, bytes); }
  // Where a run into C:\NEW stages (a folder of the user's work folder, ending with "\\").
  static std::string Staging() { return plat::StagingFolderFor("C:\\NEW\\DATA\\"); }
  std::string Get(const std::string& path) { return suite_->Read(path); }
  bool Has(const std::string& path) { return suite_->Exists(path); }
  std::string Host(const std::string& path) { return suite_->host(path); }

  // Writes an older installation of `version` at suite folder `folder` (ending with "\")
  // from the description's further keys (JSON members, UTF-8 or Shift-JIS literals).
  void MakeOld(const std::string& members, int version = 6, const std::string& folder = kSource) {
    std::string host = Host(folder);
    while (!host.empty() && host.back() == '/') host.pop_back();
    const std::string json = "{\"version\": " + std::to_string(version) + ", \"root\": " +
                             Q(plat::Utf8ToSjis(host)) + ", \"suite\": " + Q(folder) +
                             (members.empty() ? "" : ", " + plat::SjisToUtf8(members)) + "}";
    const std::string specPath = suite_->root() + "/spec.json";
    std::ofstream(specPath) << json;
    plat::test::ProgramOwner owner;
    const int pid =
        owner.Start({ULDRA_PYTHON, std::string(ULDRA_SOURCE_DIR) + "/scripts/make-old-installations", specPath});
    ASSERT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 600000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << json;
  }

  // A run from D:\OLD\ into C:\NEW\ with the folders of both set as their settings
  // files would give them, before anything is staged.
  std::unique_ptr<ConvRun> NewRun() {
    auto run = std::make_unique<ConvRun>(nullptr, nullptr, kTarget, kSource);
    run->f.srcData = "D:\\OLD\\DATA\\";
    run->f.srcLayout = "D:\\OLD\\LAYOUT\\";
    run->f.srcMaster = "D:\\OLD\\MASTER\\";
    run->f.dstData = "C:\\NEW\\DATA\\";
    run->f.dstLayout = "C:\\NEW\\LAYOUT\\";
    run->f.dstSystem = "C:\\NEW\\";
    return run;
  }

  // Another local user who may write the old data folder D:\OLD\DATA\ (and 見積 in it) puts
  // there a link to a private folder of the user's C:\PRIV\ (drawings), one to a private
  // file in it (mail.dat), one in 見積 to 見積 itself (loop) and a FIFO (fifo.dat).
  void OtherUsersLinksInTheOldData() {
    Put("C:\\PRIV\\mail.txt", "the user's alone");
    const std::string priv = Host("C:\\PRIV"), data = Host("D:\\OLD\\DATA"), mitu = Host("D:\\OLD\\DATA\\見積");
    ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
    for (std::filesystem::path up = data;; up = up.parent_path()) {
      ASSERT_EQ(chmod(up.c_str(), up == std::filesystem::path(data) ? 0777 : 0755), 0) << up;
      if (up == std::filesystem::path(suite_->root()) || up == up.root_path()) break;
    }
    ASSERT_EQ(chmod(mitu.c_str(), 0777), 0);
    ASSERT_EQ(plat::test::AsOtherUser([&] {
                return symlink(priv.c_str(), (data + "/drawings").c_str()) == 0 &&
                               symlink((priv + "/mail.txt").c_str(), (data + "/mail.dat").c_str()) == 0 &&
                               symlink(mitu.c_str(), (mitu + "/loop").c_str()) == 0 &&
                               mkfifo((data + "/fifo.dat").c_str(), 0666) == 0
                           ? 0
                           : 1;
              }),
              0);
  }
  // The names of those that stand anywhere below the target's data folder: none may.
  std::vector<std::string> OtherUsersLinksTaken() {
    std::vector<std::string> taken;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Host("C:\\NEW\\DATA"))) {
      const std::string name = e.path().filename().string();
      if (name == "mail.txt" || name == "mail.dat" || name == "loop" || name == "fifo.dat" || name == "drawings")
        taken.push_back(e.path().string());
    }
    return taken;
  }

  // Whether another program could take both of the target's data locks now.
  static bool TargetLocksFree() {
    for (const std::string& lock : DataLockFilesOf(kTarget)) {
      plat::test::LockHeldElsewhere probe(plat::HostPath(lock));
      if (!probe.held()) return false;
    }
    return true;
  }

  Tree Snapshot(const std::string& folder = "C:\\") {
    Tree t;
    std::string host = Host(folder);
    Snap(host, "", &t);
    return t;
  }
  // The target C:\NEW\ made anew as a Snapshot of it saw it.
  void RestoreTarget(const Tree& tree) {
    plat::RemoveTree("C:\\NEW");
    plat::MakeDirs("C:\\NEW\\");
    for (const auto& [rel, bytes] : tree) {
      std::string path = "C:\\NEW\\" + plat::Utf8ToSjis(rel);
      for (char& c : path)
        if (c == '/') c = '\\';
      if (path.back() == '\\') plat::MakeDirs(path);
      else Put(path, bytes);
    }
  }

  // Makes the steps of a run that write fail, one per run: every write, sync and rename
  // or, where one kind has more than `spread` (writes) or a fifth of it (syncs and renames:
  // the same commit every run ends with), that many spread evenly from the first to the
  // last. Each failed run gives 0 with one error box at its end and leaves the target and
  // the source byte for byte as they were. The steps are counted on a run from the state
  // every faulted run starts from: the target converted once already.
  template <class Convert>
  void ExpectFailedWritesLeaveEverythingAsItWas(Convert&& convert, size_t spread = 200) {
    using plat::test::FileStep;
    ASSERT_EQ(convert(), 1);
    int counted = -1;
    const auto steps = plat::test::FileStepsOf([&] { counted = convert(); });
    ASSERT_EQ(counted, 1);
    const Tree target = Snapshot(kTarget), source = Snapshot(kSource);
    std::vector<std::pair<FileStep, int>> writes, commits, picked;
    for (const auto& s : steps) {
      if (s.first == FileStep::Write) writes.push_back(s);
      if (s.first == FileStep::Sync || s.first == FileStep::Rename) commits.push_back(s);
    }
    ASSERT_GT(writes.size(), 10u);
    for (const auto* kind : {&writes, &commits}) {
      const size_t all = kind->size(), most = kind == &writes ? spread : spread / 5;
      const size_t n = all < most ? all : most;
      for (size_t k = 0; k < n; ++k) picked.push_back((*kind)[n < 2 ? 0 : k * (all - 1) / (n - 1)]);
    }
    int tried = 0;
    for (const auto& [step, nth] : picked) {
      const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth);
      boxes.Clear();
      int result = -1;
      bool fired = false;
      {
        plat::test::FileFault fault(step, nth);
        result = convert();
        fired = fault.Fired();
      }
      if (!fired) continue;
      ++tried;
      EXPECT_EQ(result, 0) << where;
      EXPECT_TRUE(Snapshot(kTarget) == target) << where;
      EXPECT_TRUE(Snapshot(kSource) == source) << where;
      // The run's own notices (a missing attribute file) may come first; the error ends it.
      ASSERT_FALSE(boxes.boxes().empty()) << where;
      int errors = 0;
      for (const auto& b : boxes.boxes()) errors += b.caption == "エラー";
      EXPECT_EQ(errors, 1) << where;
      EXPECT_EQ(boxes.boxes().back().caption, "エラー") << where;
      EXPECT_EQ(boxes.boxes().back().text.rfind("変換できませんでした。", 0), 0u) << where;
      EXPECT_FALSE(LatinOutsidePaths(boxes.boxes().back().text)) << where << " " << boxes.boxes().back().text;
    }
    EXPECT_EQ(tried, (int)picked.size());
  }

  std::unique_ptr<plat::test::TempSuite> suite_;
  plat::MessageBoxScript boxes;
};

}  // namespace morveltest
