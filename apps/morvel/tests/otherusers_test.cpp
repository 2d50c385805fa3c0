// Another local user who may write the old installation's folders puts a FIFO or a link to
// a private file of the user's at a place each version's conversion reads: the settings of
// the layouts, a trade master, a program's settings, a year's group file, a drawing or a
// document. The conversion opens neither: it ends (with the new data's locks let go), names
// each in its report and copies nothing of the private file. The same at the old settings
// swapped while the conversion reads them. And a data folder shared with the office's group
// stays shared after the conversion replaced it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "convver2.h"
#include "convver345.h"
#include "convver6.h"
#include "morvelfixture.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"
#include "tirnel3/datalockfiles.h"

using morveltest::MorvelTest;
namespace fs = std::filesystem;

namespace {

const char* const kPrivate = "the user's alone: not for the office";

// A small installation of each version with every file kind the places below name.
std::string Installation(int version) {
  if (version == 2) return R"("layouts": {"files": ["A見積.lyt"]}, "v2masters": {"folders": [1, 11], "groups": 1, "lines": 1})";
  std::string json = R"("layouts": {"groups": ["", "本社"], "files": ["A見積.lyt"]},
                        "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})";
  if (version == 6) json += R"(, "program_inis": ["varo3.ini"])";
  return json;
}

int Convert(int version, ConvReport* report) {
  switch (version) {
    case 2: return ConvertVer2(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 3: return ConvertVer3(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 4: return ConvertVer4(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 5: return ConvertVer5(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    default: return ConvertVer6(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
  }
}

class OtherUsersTest : public MorvelTest {
 protected:
  // What the other user puts at a place: a FIFO, a link to the user's private file, a socket,
  // a link that leads to itself, a plain file (where a folder should be).
  enum class Kind { Fifo, Link, Socket, Loop, File };
  static const char* Named(Kind k) {
    if (k == Kind::File) return " (読めません)";
    return k == Kind::Fifo || k == Kind::Socket ? " (通常のファイルではありません)" : " (リンクのため変換しません)";
  }
  // The other user puts a FIFO (fifo) or a link to the user's private C:\PRIV\mail.txt at
  // `place` (a path below D:\OLD\), in a folder that user may write.
  void PutAt(const std::string& place, bool fifo, const std::string& linkTo = "mail.txt") {
    PutAt(place, fifo ? Kind::Fifo : Kind::Link, linkTo);
  }
  // The same for any kind; what stood at the place (a file or a folder) goes first.
  void PutAt(const std::string& place, Kind kind, const std::string& linkTo = "mail.txt") {
    Put("C:\\PRIV\\mail.txt", kPrivate);
    const std::string priv = Host("C:\\PRIV");
    ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
    const fs::path at = Host(kSource + place);
    fs::create_directories(at.parent_path());
    fs::remove_all(at);
    for (fs::path up = at.parent_path();; up = up.parent_path()) {
      ASSERT_EQ(chmod(up.c_str(), up == at.parent_path() ? 0777 : 0755), 0) << up;
      if (up == fs::path(suite_->root()) || up == up.root_path()) break;
    }
    ASSERT_EQ(plat::test::AsOtherUser([&] {
                switch (kind) {
                  case Kind::Fifo: return mkfifo(at.c_str(), 0666) == 0 ? 0 : 1;
                  case Kind::Link:
                    return symlink((linkTo.empty() ? priv : priv + "/" + linkTo).c_str(), at.c_str()) == 0 ? 0 : 1;
                  case Kind::Loop: return symlink(at.c_str(), at.c_str()) == 0 ? 0 : 1;
                  case Kind::File: {
                    const int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    return fd >= 0 && close(fd) == 0 ? 0 : 1;
                  }
                  case Kind::Socket: {
                    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
                    struct sockaddr_un addr {};
                    addr.sun_family = AF_UNIX;
                    if (sock < 0 || at.string().size() >= sizeof addr.sun_path) return 1;
                    std::strcpy(addr.sun_path, at.c_str());
                    return bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ? 0 : 1;
                  }
                }
                return 1;
              }),
              0);
  }

  // The conversion in a thread of its own: it must end by itself. One that waits on the FIFO
  // is let go (a writer opened at it, as often as it waits), so that the test ends.
  int ConvertInTime(int version, const std::string& place, ConvReport* report, bool* inTime) {
    std::atomic<bool> ended{false};
    int result = -1;
    std::thread run([&] {
      result = Convert(version, report);
      ended = true;
    });
    *inTime = plat::test::WaitUntil([&] { return ended.load(); }, 120000);
    const std::string fifo = Host(kSource + place);
    while (!ended) {
      const int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) close(w);
      usleep(10000);
    }
    run.join();
    return result;
  }

  // The old installation of `version` at D:\OLD\: written once for the test (its writer is a
  // program of its own, and a table of cases makes one for each), copied for each case after.
  void MakeOldOfVersion(int version) {
    auto it = made_.find(version);
    if (it == made_.end()) {
      ASSERT_NO_FATAL_FAILURE(MakeOld(Installation(version), version));
      if (kept_.empty()) {
        std::string folder = (fs::temp_directory_path() / "otherusers-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        kept_ = folder;
      }
      const fs::path keep = fs::path(kept_) / std::to_string(version);
      fs::copy(Host(kSource), keep, fs::copy_options::recursive);
      made_.emplace(version, keep.string());
      return;
    }
    fs::create_directories(Host(kSource));
    fs::copy(it->second, Host(kSource), fs::copy_options::recursive);
  }
  ~OtherUsersTest() override {
    if (!kept_.empty()) fs::remove_all(kept_);
  }

  // Files below the target that hold the private text.
  std::vector<std::string> PrivateTaken() {
    std::vector<std::string> taken;
    for (const auto& e : fs::recursive_directory_iterator(Host("C:\\NEW"))) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      if (s.str().find(kPrivate) != std::string::npos) taken.push_back(e.path().string());
    }
    return taken;
  }

 private:
  std::map<int, std::string> made_;   // version: its installation as written
  std::string kept_;                  // the folder that keeps them
};

// Another user who may write a folder of the old installation puts a FIFO, a link, a socket or
// a link to itself at a file the conversion reads, of every version and at every depth, or
// one of those or a plain file in place of a folder it reads: the conversion never waits,
// reads nothing of the user's private files through a link, names what it met and lets the
// new data's locks go. The layout folder's sub-folders are none of the conversion's (a layout
// group is a name in layout.ini): what stands there is not read, nor said.
TEST_F(OtherUsersTest, AFifoOrALinkWhereverTheConversionReadsIsNamedNeverOpened) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  struct Place {
    int version;
    const char* at;  // below the old installation's folder
  };
  // Files at every depth, and the folders on their way.
  const Place places[] = {
      {6, "LAYOUT\\layout.ini"}, {6, "MASTER\\電気\\kouji1.mst"}, {6, "varo3.ini"},
      {5, "LAYOUT\\layout.ini"}, {5, "MASTER\\電気\\kouji1.mst"}, {5, "MASTER\\電気\\1\\zairyou1.mst"},
      {5, "DATA\\98.grp"},       {4, "DATA\\見積\\b01.doc"},     {4, "DATA\\見積\\b01.rzf"},
      {3, "DATA\\見積\\b01.rzf"}, {2, "DATA\\見積\\b01.rzf"},     {2, "LAYOUT\\layout.ini"},
      {6, "LAYOUT\\本社"},       {6, "MASTER\\電気\\1"},         {5, "MASTER\\電気\\1"},
      {5, "LAYOUT\\本社"},       {4, "DATA\\見積"},               {3, "DATA\\見積"},
      {2, "DATA\\見積"},
  };
  const Kind kinds[] = {Kind::Fifo, Kind::Link, Kind::Socket, Kind::Loop, Kind::File};
  const char* const kindNames[] = {" FIFO", " link", " socket", " loop", " file"};
  for (const Place& p : places) {
    // At a folder's place, a link leads to the user's private folder.
    const bool folder = std::string(p.at).find('.') == std::string::npos;
    const bool read = std::string(p.at).rfind("LAYOUT\\", 0) != 0 || !folder;
    for (const Kind kind : kinds) {
      if (kind == Kind::File && !folder) continue;
      SCOPED_TRACE(std::to_string(p.version) + " " + p.at + kindNames[(int)kind]);
      TearDown();
      SetUp();
      ASSERT_NO_FATAL_FAILURE(MakeOldOfVersion(p.version));
      ASSERT_NO_FATAL_FAILURE(PutAt(p.at, kind, folder ? "" : "mail.txt"));
      ConvReport report;
      bool inTime = false;
      const int result = ConvertInTime(p.version, p.at, &report, &inTime);
      EXPECT_TRUE(inTime) << "the conversion waited on the FIFO, holding the new data's locks";
      EXPECT_EQ(result, 1) << report.stopped;
      std::string failures;
      for (const std::string& f : report.failures) failures += f + "\n";
      // What stood at a place the conversion reads is named, once.
      const std::string named = std::string(kSource) + p.at + Named(kind);
      const size_t at = failures.find(named);
      if (read) {
        EXPECT_NE(at, std::string::npos) << failures;
        if (at != std::string::npos) EXPECT_EQ(failures.find(named, at + 1), std::string::npos) << failures;
      } else {
        EXPECT_EQ(failures.find(std::string(kSource) + p.at), std::string::npos) << failures;
      }
      EXPECT_EQ(PrivateTaken(), std::vector<std::string>{});
      // Every lock of the new data is let go with the conversion's end.
      for (const std::string& lock : DataLockNames()) {
        plat::FileLock held("C:\\NEW\\DATA\\" + lock);
        EXPECT_TRUE(held.TryLock()) << lock;
      }
    }
  }
}

// Holds each open of a file until a step of the test's is done (fanotify, root only), and
// counts the opens of another file.
class OpenGate {
 public:
  // At the first open of `gated` (a host path), atFirst runs before the open goes on.
  OpenGate(const std::string& gated, std::function<void()> atFirst, const std::string& counted)
      : atFirst_(std::move(atFirst)) {
    fd_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    struct stat g {}, c {};
    if (fd_ < 0 || stat(gated.c_str(), &g) != 0 || stat(counted.c_str(), &c) != 0 ||
        fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, gated.c_str()) != 0 ||
        fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN, AT_FDCWD, counted.c_str()) != 0) {
      why_ = std::string("fanotify: ") + std::strerror(errno);
      return;
    }
    gatedIno_ = g.st_ino;
    countedIno_ = c.st_ino;
    thread_ = std::thread([this] { Serve(); });
  }
  ~OpenGate() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  const std::string& WhyNot() const { return why_; }
  int CountedOpens() const { return counted_.load(); }

 private:
  void Serve() {
    bool first = true;
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      alignas(fanotify_event_metadata) char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      for (auto* m = reinterpret_cast<fanotify_event_metadata*>(buf); n > 0 && FAN_EVENT_OK(m, n); m = FAN_EVENT_NEXT(m, n)) {
        struct stat st {};
        fstat(m->fd, &st);
        if (m->mask & FAN_OPEN_PERM) {
          if (first && st.st_ino == gatedIno_) {
            first = false;
            atFirst_();
          }
          fanotify_response r{m->fd, FAN_ALLOW};
          if (write(fd_, &r, sizeof r) != sizeof r) why_ = "no answer";
        }
        if ((m->mask & FAN_OPEN) && st.st_ino == countedIno_) ++counted_;
        close(m->fd);
      }
    }
  }
  int fd_ = -1;
  std::string why_;
  ino_t gatedIno_ = 0, countedIno_ = 0;
  std::function<void()> atFirst_;
  std::atomic<bool> stop_{false};
  std::atomic<int> counted_{0};
  std::thread thread_;
};

// The old settings are read once. While the conversion reads them, another user who may write
// the old installation's folder puts a FIFO, or a link to the user's own settings naming the
// user's private folders, in their place: the conversion takes its folders from what it read,
// never opens the settings by their path again (no wait on the FIFO, no read through the
// link), and names the FIFO or the link where it meets it.
TEST_F(OtherUsersTest, TheOldSettingsSwappedWhileTheyAreReadAreNotReadAgain) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  for (const int version : {6, 2}) {
    const std::string ini = version == 2 ? "ombrik1.ini" : "pirsel1.ini";
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::to_string(version) + " " + ini + (fifo ? " FIFO" : " link"));
      TearDown();
      SetUp();
      ASSERT_NO_FATAL_FAILURE(MakeOldOfVersion(version));
      Put("C:\\PRIV\\" + ini, "[DIR]\r\nDATA=C:\\PRIV\\DATA\\\r\nLAYOUT=C:\\PRIV\\LAYOUT\\\r\nMASTER=C:\\PRIV\\\r\n");
      Put("C:\\PRIV\\DATA\\mail.txt", kPrivate);
      Put("C:\\PRIV\\LAYOUT\\A見積.lyt", kPrivate);
      ASSERT_NO_FATAL_FAILURE(PutAt("next.ini", fifo, ini));
      const std::string settings = Host(kSource + ini), next = Host(std::string(kSource) + "next.ini");
      OpenGate gate(
          settings,
          [&] {
            EXPECT_EQ(plat::test::AsOtherUser([&] { return rename(next.c_str(), settings.c_str()) == 0 ? 0 : 1; }), 0);
          },
          Host("C:\\PRIV\\" + ini));
      if (!gate.WhyNot().empty()) GTEST_SKIP() << gate.WhyNot();
      ConvReport report;
      bool inTime = false;
      ConvertInTime(version, ini, &report, &inTime);
      EXPECT_TRUE(inTime) << "the conversion waited on the FIFO put in place of the settings it had read";
      EXPECT_EQ(gate.CountedOpens(), 0) << "the user's own settings were read through the other user's link";
      EXPECT_EQ(PrivateTaken(), std::vector<std::string>{});
      std::string failures;
      for (const std::string& f : report.failures) failures += f + "\n";
      const std::string named = std::string(kSource) + ini + (fifo ? " (通常のファイルではありません)" : " (リンクのため変換しません)");
      EXPECT_NE(failures.find(named), std::string::npos) << failures;
    }
  }
}

// Another user puts a link to the user's private file, or a FIFO, in place of a file of the old
// data folder after the conversion's walk listed it and before its copy opens it (held at the
// copy's open of the file before it): the copy follows no link and waits on no FIFO, names it,
// and the run ends with the other files copied.
TEST_F(OtherUsersTest, AFileExchangedBetweenTheWalkAndTheCopyIsNamedNeverFollowed) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  for (const Kind kind : {Kind::Link, Kind::Fifo}) {
    SCOPED_TRACE(kind == Kind::Link ? "link" : "FIFO");
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeOld(Installation(6), 6));
    Put(std::string(kSource) + "DATA\\aa.txt", "first");
    Put(std::string(kSource) + "DATA\\ab.txt", "second");
    Put(std::string(kSource) + "DATA\\ac.txt", "third");
    const std::string first = Host(std::string(kSource) + "DATA\\aa.txt");
    bool exchanged = false;
    // The walk is done once the copies open their files, in the walk's order.
    OpenGate gate(
        first,
        [&] {
          PutAt("DATA\\ab.txt", kind);
          exchanged = !HasFailure();
        },
        first);
    if (!gate.WhyNot().empty()) GTEST_SKIP() << gate.WhyNot();
    ConvReport report;
    bool inTime = false;
    const int result = ConvertInTime(6, "DATA\\ab.txt", &report, &inTime);
    EXPECT_TRUE(exchanged);
    EXPECT_TRUE(inTime) << "the copy waited on the FIFO put in place of a walked file";
    EXPECT_EQ(result, 1) << report.stopped;
    std::string failures;
    for (const std::string& f : report.failures) failures += f + "\n";
    EXPECT_NE(failures.find(std::string(kSource) + "DATA\\ab.txt" + Named(kind)), std::string::npos) << failures;
    EXPECT_EQ(PrivateTaken(), std::vector<std::string>{});
    EXPECT_EQ(Get("C:\\NEW\\DATA\\aa.txt"), "first");
    EXPECT_EQ(Get("C:\\NEW\\DATA\\ac.txt"), "third");
    EXPECT_FALSE(plat::FileExists("C:\\NEW\\DATA\\ab.txt"));
  }
}

// The office shares the data folder's holders with its group (set-group folders the group
// may write, a colleague's ACL): the holders the conversion replaces keep their group, mode,
// set-group bit and ACLs, and a folder below one is made as the holder makes its folders, on
// the work folder's file system and on another one (in memory), where what was staged is
// copied beside the data first.
TEST_F(OtherUsersTest, HoldersSharedWithTheGroupStaySharedAfterTheConversion) {
  if (geteuid() != 0) GTEST_SKIP() << "the tests do not run as root: no other group can be given, skipped";
  MakeOld(Installation(6));
  Put(std::string(kSource) + "DATA\\見積\\0604\\x.txt", "drawing");
  const gid_t office = plat::test::kOtherUid;
  char shm[] = "/dev/shm/uldra-shared-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  plat::SetDrive('E', shm, true);
  Put("E:\\NEW\\pirsel1.ini", "[DIR]\r\nDATA=E:\\NEW\\DATA\\\r\nLAYOUT=E:\\NEW\\LAYOUT\\\r\nPIRSEL=E:\\NEW\\\r\n");
  for (const char* target : {"C:\\NEW\\", "E:\\NEW\\"}) {
    SCOPED_TRACE(target);
    std::map<std::string, std::string> sharing;
    for (const char* holder : {"見積", "請求", "単票"}) {
      const std::string folder = std::string(target) + "DATA\\" + holder;
      plat::MakeDirs(folder + "\\");
      ASSERT_EQ(chown(Host(folder).c_str(), (uid_t)-1, office), 0);
      ASSERT_EQ(chmod(Host(folder).c_str(), 02775), 0);
      // With the ACLs an office gives a colleague, where the file system takes them.
      plat::test::ShareWithGroup(Host(folder), office);
      sharing[holder] = plat::test::SharingOf(Host(folder));
    }
    ConvReport report;
    ASSERT_EQ(ConvertVer6(nullptr, nullptr, target, kSource, &report), 1) << report.stopped;
    for (const char* holder : {"見積", "請求", "単票"}) {
      struct stat st {};
      ASSERT_EQ(lstat(Host(std::string(target) + "DATA\\" + holder).c_str(), &st), 0) << holder;
      EXPECT_EQ(st.st_mode & 07777, 02775u) << holder;
      EXPECT_EQ(st.st_gid, office) << holder;
      EXPECT_EQ(plat::test::SharingOf(Host(std::string(target) + "DATA\\" + holder)), sharing[holder]) << holder;
    }
    // A folder below a holder is made as the holder makes its folders, a file in it as a file
    // saved there is.
    EXPECT_EQ(Get(std::string(target) + "DATA\\見積\\0604\\x.txt"), "drawing");
    EXPECT_EQ(plat::test::SharingOf(Host(std::string(target) + "DATA\\見積\\0604")), sharing["見積"]);
    ASSERT_TRUE(plat::WriteWholeFile(std::string(target) + "DATA\\見積\\0604\\saved.txt", "saved"));
    struct stat x {};
    ASSERT_EQ(stat(Host(std::string(target) + "DATA\\見積\\0604\\x.txt").c_str(), &x), 0);
    const std::string saved = plat::test::SharingOf(Host(std::string(target) + "DATA\\見積\\0604\\saved.txt"));
    // Compared as the mode a save keeps (the file's own) gives it.
    ASSERT_EQ(chmod(Host(std::string(target) + "DATA\\見積\\0604\\saved.txt").c_str(), x.st_mode & 07777), 0);
    EXPECT_EQ(plat::test::SharingOf(Host(std::string(target) + "DATA\\見積\\0604\\x.txt")),
              plat::test::SharingOf(Host(std::string(target) + "DATA\\見積\\0604\\saved.txt")))
        << "saved anew: " << saved;
  }
  // The folder of copies beside the data goes on the cleaner's thread: gone before the test's.
  plat::FinishStagedCleanups();
  fs::remove_all(shm);
}

}  // namespace
