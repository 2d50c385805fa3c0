/*
 * Gives tests a throwaway set of drives and home folders, the places of their helper programs and
 * records, and other processes or a second user id to contend with. The temporary suite changes
 * the environment and working folder of the whole process and puts them back when it goes, so its
 * lifetime must enclose the work done in it. Helpers that need another process fork one and talk
 * to it over pipes: the child reports through one, and closing the other tells it to stop.
 */
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "plat/cp932.h"
#include "plat/paths.h"

namespace fs = std::filesystem;

namespace plat::test {

namespace {
const char* kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                       "ULDRA_DRIVES", "ULDRA_CWD"};
}

TempSuite::TempSuite() {
  std::string tmpl = (fs::temp_directory_path() / "uldra-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  fs::create_directories(root_ + "/C");
  fs::create_directories(root_ + "/D");
  fs::create_directories(root_ + "/home");
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd)) savedCwd_ = cwd;
  // Only variables that are set are saved; one that was unset must come back unset, not empty.
  for (const char* v : kVars)
    if (const char* old = getenv(v)) savedEnv_.emplace_back(v, old);
  setenv("HOME", (root_ + "/home").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ + "/home/.local/share").c_str(), 1);
  setenv("XDG_STATE_HOME", (root_ + "/home/.local/state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ + "/home/.config").c_str(), 1);
  setenv("ULDRA_DRIVES", ("C=" + root_ + "/C;D=" + root_ + "/D").c_str(), 1);
  setenv("ULDRA_CWD", "C:\\", 1);
  plat::ReloadDriveTable();
  _chdir("C:\\");
}

TempSuite::~TempSuite() {
  // All are unset first, so that those with no saved value do not keep the temporary one.
  for (const char* v : kVars) unsetenv(v);
  for (const auto& [name, value] : savedEnv_) setenv(name.c_str(), value.c_str(), 1);
  // The process leaves the temporary tree before it is removed. A failed return is passed over, as
  // the rest of the clean-up must still run.
  if (!savedCwd_.empty() && chdir(savedCwd_.c_str()) != 0) {
  }
  plat::ReloadDriveTable();
  // With an error code the removal reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TempSuite::host(const std::string& suitePath) const { return plat::HostPath(suitePath); }

// Makes the missing parent folders and replaces a file that is already there; the bytes are
// written as given, with no text conversion.
void TempSuite::Write(const std::string& suitePath, const std::string& bytes) const {
  fs::path p = host(suitePath);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

// A file that cannot be opened reads as "", the same as an empty one; Exists tells them apart.
std::string TempSuite::Read(const std::string& suitePath) const {
  std::ifstream in(host(suitePath), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempSuite::Exists(const std::string& suitePath) const {
  std::error_code ec;
  return fs::exists(host(suitePath), ec);
}

std::string TestBinFolder() {
  const char* v = getenv("ULDRA_TEST_BIN");
  return v ? v : "";
}

// Without ULDRA_TEST_BIN the folder is taken from the running program's own path: /b/tests/t gives
// /b/tests/testlib.
std::string TestLibraryFolder() {
  std::string bin = TestBinFolder();
  if (bin.empty()) {
    char self[4096];
    // readlink writes no ending zero, so the string is built from the length it returns.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) bin = fs::path(std::string(self, (size_t)n)).parent_path().string();
  }
  return bin + "/testlib";
}

// Splits the file at 0x1E, and each record at its first 0x1F into caption and text. A piece
// without 0x1F is dropped; a missing file gives no boxes.
std::vector<RecordedBox> RecordedBoxes(const std::string& hostFile) {
  std::ifstream in(hostFile, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<RecordedBox> boxes;
  std::string record;
  for (std::stringstream records(all.str()); std::getline(records, record, '\x1e');) {
    const size_t bar = record.find('\x1f');
    if (bar != std::string::npos) boxes.push_back({record.substr(0, bar), record.substr(bar + 1)});
  }
  return boxes;
}

std::string CadStandIn() { return TestLibraryFolder() + "/cad/main"; }

// Builds a folder of links to the suite's libraries and returns the setting that makes a started
// program load from it. The process id in the folder's name keeps test programs running at once
// apart.
std::vector<std::string> HeldArchiverEnvironment() {
  const char* suite = getenv("ULDRA_SUITE_DIR");
  const fs::path own = TestLibraryFolder(), libs = fs::path(suite ? suite : "") / "lib";
  const fs::path folder = fs::path(RunOutputFolder("held-archiver")) / std::to_string((long)getpid());
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Every library of the suite, the tests' own builds in place of those of the same name.
  for (const auto& e : fs::directory_iterator(libs, ec)) {
    const fs::path name = e.path().filename();
    const fs::path target = fs::exists(own / name) ? own / name : e.path();
    // A link cannot be made over an existing name, so one left by an earlier process with the same
    // id is removed first.
    fs::remove(folder / name, ec);
    fs::create_symlink(target, folder / name, ec);
  }
  return {"LD_LIBRARY_PATH=" + folder.string()};
}

// ULDRA_TEST_RUN_ROOT wins; else test-run lies beside the test folder, so /b/bin gives
// /b/bin/../test-run/<name>; with neither variable it is under /tmp. The folder exists on return.
std::string RunOutputFolder(const std::string& name) {
  std::string root;
  if (const char* r = getenv("ULDRA_TEST_RUN_ROOT"); r && *r) {
    root = r;
  } else {
    const std::string bin = TestBinFolder();
    root = (bin.empty() ? std::string("/tmp") : bin + "/..") + "/test-run";
  }
  const std::string dir = root + "/" + name;
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ChildProgram() { return TestBinFolder() + "/uldrakid/uldrakid"; }

void InstallChildProgram(const std::string& host) {
  fs::create_directories(fs::path(host).parent_path());
  fs::copy_file(ChildProgram(), host, fs::copy_options::overwrite_existing);
  // The mode becomes 0750, whatever the copied file had.
  fs::permissions(host, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Looks every 10 ms and reads the file as soon as it exists, so its writer must put it in place
// complete. An empty map means the time ran out, or that the file held no line with '='.
std::map<std::string, std::string> WaitForChildRecord(const std::string& host, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(host)) {
      std::map<std::string, std::string> r;
      std::ifstream in(host, std::ios::binary);
      std::string line;
      while (std::getline(in, line)) {
        size_t eq = line.find('=');
        // Split at the first '=', so a=b=c gives "b=c" for a; a repeated name keeps its last
        // value.
        if (eq != std::string::npos) r[line.substr(0, eq)] = line.substr(eq + 1);
      }
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

namespace {
// Points ULDRA_WINDOW_REGISTRY at a fresh folder before the first test and removes the folder
// after the last.
class RegistryFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "uldra-registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    setenv("ULDRA_WINDOW_REGISTRY", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};
}  // namespace

::testing::Environment* PrivateWindowRegistry() {
  // GoogleTest owns the object from here and deletes it; the call must come before RUN_ALL_TESTS.
  return ::testing::AddGlobalTestEnvironment(new RegistryFolder);
}

// Joins what follows the first line of each registry file, turned from Shift-JIS to UTF-8, as "
// [title]" pieces. A file with one line is given whole.
std::string RegisteredTitles() {
  const char* reg = std::getenv("ULDRA_WINDOW_REGISTRY");
  std::string out;
  if (!reg) return out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(reg, ec)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream all;
    all << f.rdbuf();
    const std::string text = all.str();
    const size_t nl = text.find('\n');
    out += " [" + plat::SjisToUtf8(nl == std::string::npos ? text : text.substr(nl + 1)) + "]";
  }
  return out;
}

// Takes the lock in a forked child, so that this process meets it as held by another. One pipe
// brings back whether the lock was got; the other keeps the child waiting until Release closes it.
LockHeldElsewhere::LockHeldElsewhere(const std::string& hostPath) {
  int ready[2], release[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  if (pipe2(release, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Only calls that are safe after a fork of a threaded process.
    close(ready[0]);
    // The child's own copy of the write end would keep its read below from ever ending.
    close(release[1]);
    const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    char c;
    // Nothing is ever written here: the read returns 0 when the parent closes its end or dies, and
    // the lock goes with the child.
    while (read(release[0], &c, 1) < 0 && errno == EINTR) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char ok = 0;
  ssize_t got;
  while ((got = read(ready[0], &ok, 1)) < 0 && errno == EINTR) {
  }
  close(ready[0]);
  // A failed fork, a child that ended early and a lock already taken all leave this false.
  held_ = pid_ > 0 && got == 1 && ok == 1;
}

// Waits for the child's end, so the lock is free on return. The fields are reset, so the
// destructor may call it again.
void LockHeldElsewhere::Release() {
  if (release_ >= 0) close(release_);
  release_ = -1;
  if (pid_ > 0) {
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
  held_ = false;
}

LockHeldElsewhere::~LockHeldElsewhere() { Release(); }

}  // namespace plat::test

namespace plat::test {

std::string OtherUserWhyNot() {
  if (geteuid() != 0) return "the tests do not run as root: no second user id can be taken, skipped";
  if (getpwuid(kOtherUid)) return "the id kept for a second user belongs to an account here, skipped";
  return "";
}

// Flushes first, so that the child does not inherit unwritten output and print it a second time.
int StartAsOtherUser(const std::function<int()>& body, unsigned gid) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The user id goes last: once root is given up, the groups can no longer be changed. Exit code
    // 99 marks a failure here.
    if (setgroups(0, nullptr) != 0 || setgid((gid_t)gid) != 0 || setuid((uid_t)kOtherUid) != 0) _exit(99);
    _exit(body());
  }
  return (int)pid;
}

// Gives the body's exit code, or -1 for a failed fork, a failed wait or a child ended by a signal.
int WaitForOtherUser(int pid) {
  int status = 0;
  if (pid < 0) return -1;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int AsOtherUser(const std::function<int()>& body, unsigned gid) { return WaitForOtherUser(StartAsOtherUser(body, gid)); }

// Builds the ACL in the form the kernel takes as an extended attribute: a 4-byte version, then
// 8-byte entries of tag, permissions and id, low byte first. With groupPerm 7 the group entry is
// 04 00 07 00 FF FF FF FF; the whole is 4 + 5 * 8 = 44 bytes.
std::string AclWithTheOtherUser(unsigned groupPerm) {
  auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string e(8, '\0');
    e[0] = (char)(tag & 0xFF), e[1] = (char)(tag >> 8), e[2] = (char)perm;
    for (int i = 0; i < 4; ++i) e[4 + i] = (char)(id >> (8 * i));
    return e;
  };
  const uint32_t none = 0xFFFFFFFFu;
  // user::rwx user:<other>:rwx group::<groupPerm> mask::rwx other::r-x
  return std::string("\x02\0\0\0", 4) + entry(0x01, 7, none) + entry(0x02, 7, kOtherUid) +
         entry(0x04, (uint16_t)groupPerm, none) + entry(0x10, 7, none) + entry(0x20, 5, none);
}

bool ShareWithGroup(const std::string& hostFolder, unsigned gid) {
  const std::string acl = AclWithTheOtherUser(7);
  // The owner stays (-1). The leading 2 of 02775 hands the folder's group on to what is made in
  // it, and the default ACL does the same for the entries.
  return chown(hostFolder.c_str(), (uid_t)-1, (gid_t)gid) == 0 && chmod(hostFolder.c_str(), 02775) == 0 &&
         setxattr(hostFolder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0 &&
         setxattr(hostFolder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0;
}

// umask returns the mask it replaces, kept for the destructor. The mask belongs to the whole
// process, other threads included.
WithUmask::WithUmask(unsigned mask) : was_(umask((mode_t)mask)) {}
WithUmask::~WithUmask() { umask((mode_t)was_); }

// Puts mode, group and raw ACL bytes into one string, so that a test can compare a folder before
// and after. An absent ACL shows its name with nothing after it.
std::string SharingOf(const std::string& hostFolder) {
  struct stat st {};
  if (lstat(hostFolder.c_str(), &st) != 0) return "";
  std::ostringstream out;
  out << std::oct << (st.st_mode & 07777) << std::dec << " group " << st.st_gid;
  for (const char* name : {"system.posix_acl_access", "system.posix_acl_default"}) {
    char buf[1024];
    const ssize_t n = lgetxattr(hostFolder.c_str(), name, buf, sizeof buf);
    out << " " << name << ":";
    for (ssize_t i = 0; i < n; ++i) out << (int)(unsigned char)buf[i] << ",";
  }
  return out.str();
}

}  // namespace plat::test

namespace plat::test {

// Starts a child under the other user id that keeps placing links at one path, going through the
// targets in turn, until Stop. The list of targets must not be empty.
OtherUserKeepsALink::OtherUserKeepsALink(const std::string& at, const std::vector<std::string>& to, bool over,
                                         unsigned gid) {
  int fds[2], counts[2];
  if (pipe(fds) != 0) return;
  if (pipe(counts) != 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  pid_ = StartAsOtherUser(
      [&] {
        close(fds[1]);
        close(counts[0]);
        const std::string aside = at + ".link" + std::to_string(getpid());
        long placed = 0;
        for (size_t i = 0;; ++i) {
          pollfd p{fds[0], POLLIN, 0};
          // The closed pipe shows as a hang-up, which poll reports unasked. It is looked at only
          // after the first success, so a quick Stop still gets at least one try that worked,
          // unless the limit below ends it.
          if (placed > 0 && poll(&p, 1, 0) > 0) break;  // the test closed its end
          const std::string& next = to[i % to.size()];
          bool put;
          if (over) {
            unlink(aside.c_str());
            // The rename swaps the new link in as one step, so the path is never empty between two
            // links.
            put = symlink(next.c_str(), aside.c_str()) == 0 && rename(aside.c_str(), at.c_str()) == 0;
          } else {
            // Succeeds only while nothing lies at the path, so it fills each gap as the name
            // becomes free.
            put = symlink(next.c_str(), at.c_str()) == 0;
          }
          if (put) ++placed;
          else if (placed == 0 && i > 1000000) break;
        }
        unlink(aside.c_str());
        const std::string n = std::to_string(placed);
        return write(counts[1], n.data(), n.size()) == (ssize_t)n.size() ? 0 : 1;
      },
      gid);
  close(fds[0]);
  close(counts[1]);
  stop_ = fds[1];
  placed_ = counts[0];
}

int OtherUserKeepsALink::Stop() {
  if (pid_ < 0) return -1;
  // Closed before the read, since the child sends its count only after it sees this end gone.
  close(stop_);
  char buf[32] = {};
  ssize_t n;
  while ((n = read(placed_, buf, sizeof buf - 1)) < 0 && errno == EINTR) {
  }
  close(placed_);
  WaitForOtherUser(pid_);
  pid_ = -1;
  // Gives the number of links placed, or -1 when there was none or no count came.
  return n > 0 && atol(buf) > 0 ? (int)atol(buf) : -1;
}

}  // namespace plat::test
