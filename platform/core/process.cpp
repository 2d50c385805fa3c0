// Program starts with the Windows semantics over posix_spawn: no shell ever sees a
// command line. Children that nobody holds a handle to are reaped by a thread of their
// own that waits for that one process id, so no other waiter's child is ever taken.
#include "plat/process.h"

#include "plat/hooks.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <map>
#include <unordered_map>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/paths.h"

extern char** environ;

namespace {

// ---- Command lines -------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The runtime's parse of a command line (MBCS build): the program token takes quotes as
// toggles and backslashes literally; an argument follows the 2n / 2n+1 backslash rule and
// "" inside quotes is a literal quote. A lead byte takes its trail byte along, so a 0x5C
// trail byte is never a backslash. Returns the position after the program token.
size_t ParseCommandLine(const std::string& s, bool programFirst, std::vector<std::string>& out) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && IsBlank(s[i])) ++i;
  size_t programEnd = i;
  if (programFirst) {
    if (i == n) return n;
    std::string prog;
    bool inq = false;
    while (i < n) {
      char c = s[i];
      if (c == '"') { inq = !inq; ++i; continue; }
      if (!inq && IsBlank(c)) break;
      if (IsDBCSLeadByte((unsigned char)c) && i + 1 < n) { prog += c; prog += s[i + 1]; i += 2; continue; }
      prog += c;
      ++i;
    }
    out.push_back(prog);
    programEnd = i;
  }
  for (;;) {
    while (i < n && IsBlank(s[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool inq = false;
    for (;;) {
      size_t slashes = 0;
      while (i < n && s[i] == '\\') { ++i; ++slashes; }
      if (i < n && s[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2 == 1) { arg += '"'; ++i; continue; }
        if (inq && i + 1 < n && s[i + 1] == '"') { arg += '"'; i += 2; continue; }
        inq = !inq;
        ++i;
        continue;
      }
      arg.append(slashes, '\\');
      if (i >= n) break;
      char c = s[i];
      if (!inq && IsBlank(c)) break;
      if (IsDBCSLeadByte((unsigned char)c) && i + 1 < n) { arg += c; arg += s[i + 1]; i += 2; continue; }
      arg += c;
      ++i;
    }
    out.push_back(arg);
  }
  return programEnd;
}

std::vector<std::string> SplitArguments(const char* params) {
  std::vector<std::string> out;
  if (params) ParseCommandLine(params, false, out);
  return out;
}

// ---- Host file tests -----------------------------------------------------------------

bool IsHostFile(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsHostDir(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostExists(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0;
}

std::string HostParent(const std::string& host) {
  size_t end = host.size();
  while (end > 1 && host[end - 1] == '/') --end;
  size_t slash = host.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

// A real program: executable and an ELF image or a script with its interpreter line.
// Anything else (a document copied with execute bits from a removable disk) is opened.
bool IsRealProgram(const std::string& host) {
  if (!IsHostFile(host) || access(host.c_str(), X_OK) != 0) return false;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  ssize_t n = read(fd, magic, sizeof magic);
  close(fd);
  return (n == 4 && memcmp(magic, "\x7f" "ELF", 4) == 0) || (n >= 2 && magic[0] == '#' && magic[1] == '!');
}

std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = list.find(':', start);
    std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.empty()) dir = ".";
    std::string cand = dir + "/" + name;
    if (IsHostFile(cand) && access(cand.c_str(), X_OK) == 0) return cand;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

std::string HostProgramFolder() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  buf[n] = 0;
  return HostParent(buf);
}

bool EndsWithExe(const std::string& s) {
  return s.size() >= 4 && s[s.size() - 4] == '.' && (s[s.size() - 3] | 0x20) == 'e' &&
         (s[s.size() - 2] | 0x20) == 'x' && (s[s.size() - 1] | 0x20) == 'e';
}

// Whether a name given to the shell's "open" is a program's: a name as programs are
// installed under (letters, digits, '_', '-', '+' only), bare or with the extension of
// programs on Windows. Anything else is a document, whatever its mode and first bytes
// (copies keep their source's mode, and files on many sticks carry every execute bit): a
// name with an extension, also one behind a dot that only looks like one ("見積．DOC"), and
// every name in Japanese.
bool NamesProgram(const std::string& sjisFile) {
  std::string name = sjisFile;
  for (size_t i = 0; i < sjisFile.size(); ++i) {
    const unsigned char c = (unsigned char)sjisFile[i];
    if (IsDBCSLeadByte(c) && i + 1 < sjisFile.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') name = sjisFile.substr(i + 1);
  }
  if (EndsWithExe(name)) name.resize(name.size() - 4);
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+'))
      return false;
  return true;
}

// '/' is a separator in suite paths too; it is never a trail byte (those start at 0x40).
std::string WithBackslashes(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

bool HasFolderPart(const std::string& sjis) {
  return plat::SjisFind(sjis, '\\') != std::string::npos || plat::SjisFind(sjis, ':') != std::string::npos;
}

std::string CurrentSuiteFolder() {
  std::string buf(1024, '\0');
  for (int tries = 0; tries < 4; ++tries) {
    DWORD n = GetCurrentDirectory((DWORD)buf.size(), buf.data());
    if (n == 0) return "";
    if (n < buf.size()) { buf.resize(n); return buf; }
    buf.assign(n + 1, '\0');
  }
  return "";
}

// ---- Process objects -----------------------------------------------------------------

struct Proc {
  pid_t pid = 0;
  int pidfd = -1;
  std::mutex m;
  bool done = false;
  int status = 0;
  bool terminated = false;
  UINT terminateCode = 0;
  ~Proc() {
    if (pidfd >= 0) close(pidfd);
  }
};

std::mutex g_handlesMutex;
std::unordered_map<HANDLE, std::shared_ptr<Proc>>& Handles() {
  static auto* h = new std::unordered_map<HANDLE, std::shared_ptr<Proc>>();
  return *h;
}
std::vector<std::function<bool(HANDLE)>>& Closers() {
  static auto* c = new std::vector<std::function<bool(HANDLE)>>();
  return *c;
}

std::shared_ptr<Proc> FindProc(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  auto it = Handles().find(h);
  return it == Handles().end() ? nullptr : it->second;
}

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  long fd = syscall(SYS_pidfd_open, pid, 0);
  return fd < 0 ? -1 : (int)fd;
#else
  return -1;
#endif
}

// Reaps the child when it has ended; every reap of one child goes through its mutex, so
// no two waiters ever call waitpid for the same id.
bool TryReap(Proc& p) {
  std::lock_guard<std::mutex> lock(p.m);
  if (p.done) return true;
  int st = 0;
  pid_t r;
  do {
    r = waitpid(p.pid, &st, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == p.pid) {
    p.done = true;
    p.status = st;
    return true;
  }
  if (r < 0 && errno == ECHILD) {  // someone set SIGCHLD to be ignored: the system reaped it
    p.done = true;
    p.status = 0;
    return true;
  }
  return false;
}

DWORD WaitProc(Proc& p, DWORD ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
  for (;;) {
    if (TryReap(p)) return WAIT_OBJECT_0;
    long sliceMs = 1000;
    if (ms != INFINITE) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return WAIT_TIMEOUT;
      if (left < sliceMs) sliceMs = (long)left;
    }
    if (p.pidfd >= 0) {
      struct pollfd pfd = {p.pidfd, POLLIN, 0};
      poll(&pfd, 1, (int)sliceMs);
    } else {
      struct timespec ts = {0, (sliceMs < 10 ? sliceMs : 10) * 1000000L};
      nanosleep(&ts, nullptr);
    }
  }
}

// A child nobody will wait for: a thread of its own waits for exactly this child.
void ReapLater(std::shared_ptr<Proc> p) {
  if (TryReap(*p)) return;
  try {
    std::thread([p] { WaitProc(*p, INFINITE); }).detach();
  } catch (...) {
    // No thread: the child stays a zombie until this process ends.
  }
}

// ---- Spawning ------------------------------------------------------------------------

std::mutex g_observersMutex;
std::map<int, std::function<void(int)>>& Observers() {
  static auto* o = new std::map<int, std::function<void(int)>>();
  return *o;
}

void NotifyStarted(pid_t pid) {
  std::vector<std::function<void(int)>> call;
  {
    std::lock_guard<std::mutex> lock(g_observersMutex);
    for (auto& kv : Observers()) call.push_back(kv.second);
  }
  for (auto& f : call) f((int)pid);
}

// The file a child's output and errors go to, where a test build names one (plat/hooks.h);
// -1 to keep ours.
int ChildOutputFd() {
  const plat::hook::ProcessHooks* h = plat::hook::Hooks(plat::hook::g_process);
  return h && h->childOutputFd ? h->childOutputFd() : -1;
}

// Text of $ULDRA_CWD for a child starting in suiteFolder: that folder, then the current
// folders of the other drives that are not at their root, separated by '|'; the
// environment holds host (UTF-8) text.
std::string CwdEnvText(const std::string& suiteFolder) {
  std::string text = suiteFolder;
  char current = suiteFolder.size() >= 2 && suiteFolder[1] == ':' ? (char)toupper((unsigned char)suiteFolder[0]) : 0;
  for (char letter : plat::MappedDrives()) {
    letter = (char)toupper((unsigned char)letter);
    if (letter == current || letter < 'A' || letter > 'Z') continue;
    std::string buf(4096, '\0');
    if (!_getdcwd(letter - 'A' + 1, buf.data(), (int)buf.size())) continue;
    buf.resize(strlen(buf.c_str()));
    if (buf.size() > 3) text += "|" + buf;
  }
  return plat::SjisToUtf8(text);
}

// Starts host program with UTF-8 arguments (argv[0] included) in the suite folder
// cwdSuite (its host folder becomes the working folder, $ULDRA_CWD names it). Returns 0
// or the errno of the failed start.
int Spawn(const std::string& hostProgram, const std::vector<std::string>& args,
          const std::string& cwdSuite, std::shared_ptr<Proc>* out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e)
    if (strncmp(*e, "ULDRA_CWD=", 10) != 0) envStore.emplace_back(*e);
  if (!cwdSuite.empty()) envStore.push_back("ULDRA_CWD=" + CwdEnvText(cwdSuite));
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string hostCwd = cwdSuite.empty() ? std::string() : plat::HostPath(cwdSuite);
  if (IsHostDir(hostCwd)) posix_spawn_file_actions_addchdir_np(&fa, hostCwd.c_str());
  const int outFd = ChildOutputFd();
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    posix_spawn_file_actions_adddup2(&fa, outFd, 2);
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // A group of its own, as an independent program: a signal to ours is not its.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = 0;
  int rc = 0;
  // A program file that was just written may still be open for writing in a child
  // another thread is starting; that passes in a moment.
  for (int tries = 0; tries < 50; ++tries) {
    rc = posix_spawn(&pid, hostProgram.c_str(), &fa, &attr, argv.data(), envp.data());
    if (rc != ETXTBSY) break;
    struct timespec ts = {0, 20 * 1000000L};
    nanosleep(&ts, nullptr);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (outFd >= 0) close(outFd);
  if (rc != 0) return rc;

  auto p = std::make_shared<Proc>();
  p->pid = pid;
  p->pidfd = OpenPidfd(pid);
  *out = p;
  NotifyStarted(pid);
  return 0;
}

// WinExec codes for the errno of a failed start.
UINT StartErrorCode(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: case ENOEXEC: case EISDIR: case ELIBBAD: case ETXTBSY: return 11;
    default: return 0;  // out of memory, processes or files
  }
}

std::vector<std::string> Utf8Args(const std::string& hostProgram, const std::vector<std::string>& sjisArgs) {
  std::vector<std::string> a;
  a.push_back(hostProgram);
  for (const std::string& s : sjisArgs) a.push_back(plat::SjisToUtf8(s));
  return a;
}

// Full suite path of a working folder given to ShellExecute, else the current folder.
std::string WorkingFolder(const char* dir) {
  if (dir && *dir) return plat::FullSuitePath(dir);
  return CurrentSuiteFolder();
}

// The shell's start of a file: programs run, everything else opens with the desktop's
// opener. Returns the ShellExecute code (> 32 on success).
int ShellStart(const char* verb, const char* file, const char* params, const char* dir,
               std::shared_ptr<Proc>* out) {
  if (!file || !*file) return SE_ERR_FNF;
  std::string v = verb ? verb : "";
  for (char& c : v) c = (char)((c >= 'A' && c <= 'Z') ? c + 32 : c);
  const bool open = v.empty() || v == "open";
  if (!open && v != "explore") return SE_ERR_NOASSOC;
  const std::string cwd = WorkingFolder(dir);

  // Only a program's name starts a program, and never one from a removable medium: the
  // suite's programs are installed on the computer.
  if (open && NamesProgram(file)) {
    int err = 0;
    std::string host = plat::FindProgram(file, &err);
    if (host.empty() && dir && *dir && !HasFolderPart(WithBackslashes(file)))
      host = plat::FindProgram(plat::JoinSuitePath(dir, file), &err);
    if (!host.empty() && IsRealProgram(host) && !plat::detail::OnRemovableMedium(plat::SuitePath(host), host)) {
      int rc = Spawn(host, Utf8Args(host, SplitArguments(params)), cwd, out);
      if (rc == 0) return 42;
      UINT code = StartErrorCode(rc);
      return code == 11 ? SE_ERR_ACCESSDENIED : code == 0 ? SE_ERR_OOM : (int)code;
    }
  }

  // A document or a folder: found relative to the current folder, then to dir.
  std::string suite = WithBackslashes(file);
  std::string host = plat::HostPath(suite);
  if (!HostExists(host) && dir && *dir && !HasFolderPart(suite)) {
    std::string alt = plat::HostPath(plat::JoinSuitePath(dir, suite));
    if (HostExists(alt)) host = alt;
  }
  if (!HostExists(host)) return (host.empty() || !IsHostDir(HostParent(host))) ? SE_ERR_PNF : SE_ERR_FNF;
  std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return SE_ERR_NOASSOC;
  int rc = Spawn(opener, {opener, host}, cwd, out);
  if (rc != 0) return SE_ERR_NOASSOC;
  return 42;
}

std::string g_commandLineArgs;
std::mutex g_argsMutex;

}  // namespace

// ---- plat ------------------------------------------------------------------------------

namespace plat {

std::vector<std::string> SplitCommandLine(const std::string& cmdLine) {
  std::vector<std::string> out;
  ParseCommandLine(cmdLine, true, out);
  return out;
}

std::string SplitProgram(const std::string& cmdLine, std::string* rest) {
  std::vector<std::string> out;
  size_t end = ParseCommandLine(cmdLine, true, out);
  if (rest) {
    size_t i = end;
    while (i < cmdLine.size() && IsBlank(cmdLine[i])) ++i;
    *rest = cmdLine.substr(i);
  }
  return out.empty() ? std::string() : out.front();
}

std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string q = "\"";
  size_t slashes = 0;
  for (size_t i = 0; i < arg.size(); ++i) {
    char c = arg[i];
    if (IsDBCSLeadByte((unsigned char)c) && i + 1 < arg.size()) {
      q.append(slashes, '\\');
      slashes = 0;
      q += c;
      q += arg[++i];
      continue;
    }
    if (c == '\\') { ++slashes; continue; }
    if (c == '"') {
      q.append(slashes * 2 + 1, '\\');
      q += '"';
    } else {
      q.append(slashes, '\\');
      q += c;
    }
    slashes = 0;
  }
  q.append(slashes * 2, '\\');
  q += '"';
  return q;
}

std::string FindProgram(const std::string& program, int* err) {
  auto fail = [&](int code) {
    if (err) *err = code;
    return std::string();
  };
  std::string p = WithBackslashes(program);
  if (EndsWithExe(p)) p.resize(p.size() - 4);
  if (p.empty()) return fail(2);

  if (HasFolderPart(p)) {
    std::string host = HostPath(p);
    if (host.empty()) return fail(3);  // an unmapped drive
    if (!IsHostDir(HostParent(host))) return fail(3);
    if (IsHostFile(host)) return host;
    return fail(2);
  }
  // A bare name: the current folder, the running program's folder, then $PATH.
  std::string host = HostPath(p);
  if (IsHostFile(host)) return host;
  std::string folder = ProgramFolder();
  if (!folder.empty()) {
    host = HostPath(JoinSuitePath(folder, p));
    if (IsHostFile(host)) return host;
  }
  std::string own = HostProgramFolder();
  if (!own.empty()) {
    host = own + "/" + SjisToUtf8(p);
    if (IsHostFile(host)) return host;
  }
  host = FindOnPath(SjisToUtf8(p));
  if (!host.empty()) return host;
  return fail(2);
}

std::string ProgramFolder() {
  std::string host = HostProgramFolder();
  return host.empty() ? std::string() : SuitePath(host);
}

std::string CommandLineArgs() {
  std::lock_guard<std::mutex> lock(g_argsMutex);
  return g_commandLineArgs;
}

void SetCommandLineArgs(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) break;
    if (!line.empty()) line += ' ';
    line += QuoteArgument(Utf8ToSjis(argv[i]));
  }
  std::lock_guard<std::mutex> lock(g_argsMutex);
  g_commandLineArgs = line;
}

int ProcessId(HANDLE h) {
  auto p = FindProc(h);
  return p ? (int)p->pid : 0;
}

void AddHandleCloser(std::function<bool(HANDLE)> closer) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  Closers().push_back(std::move(closer));
}

int AddProgramStartObserver(std::function<void(int pid)> observer) {
  static int next = 0;
  std::lock_guard<std::mutex> lock(g_observersMutex);
  Observers()[++next] = std::move(observer);
  return next;
}

void RemoveProgramStartObserver(int token) {
  std::lock_guard<std::mutex> lock(g_observersMutex);
  Observers().erase(token);
}

}  // namespace plat

// ---- Windows calls ---------------------------------------------------------------------

UINT WinExec(const char* cmdLine, UINT show) {
  (void)show;  // the started program decides how its windows show
  std::vector<std::string> argv = plat::SplitCommandLine(cmdLine ? cmdLine : "");
  if (argv.empty() || argv.front().empty()) return 2;
  int err = 2;
  std::string host = plat::FindProgram(argv.front(), &err);
  if (host.empty()) return (UINT)err;
  std::vector<std::string> args(argv.begin() + 1, argv.end());
  std::shared_ptr<Proc> p;
  int rc = Spawn(host, Utf8Args(host, args), CurrentSuiteFolder(), &p);
  if (rc != 0) return StartErrorCode(rc);
  ReapLater(p);
  return 33;
}

HINSTANCE ShellExecute(HWND hwnd, const char* verb, const char* file, const char* params,
                       const char* dir, int show) {
  (void)hwnd;
  (void)show;
  std::shared_ptr<Proc> p;
  int code = ShellStart(verb, file, params, dir, &p);
  if (p) ReapLater(p);
  return (HINSTANCE)(intptr_t)code;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  std::shared_ptr<Proc> p;
  int code = ShellStart(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, &p);
  info->hInstApp = (HINSTANCE)(intptr_t)code;
  if (code <= 32) {
    SetLastError(code == SE_ERR_NOASSOC ? 1155 /* ERROR_NO_ASSOCIATION */ : (DWORD)code);
    return FALSE;
  }
  if (p) {
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) {
      HANDLE h = p.get();
      std::lock_guard<std::mutex> lock(g_handlesMutex);
      Handles()[h] = p;
      info->hProcess = h;
    } else {
      ReapLater(p);
    }
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
  auto p = FindProc(h);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return WaitProc(*p, milliseconds);
}

BOOL GetExitCodeProcess(HANDLE h, DWORD* code) {
  auto p = FindProc(h);
  if (!p || !code) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!TryReap(*p)) {
    *code = STILL_ACTIVE;
    return TRUE;
  }
  std::lock_guard<std::mutex> lock(p->m);
  if (WIFEXITED(p->status)) {
    *code = (DWORD)WEXITSTATUS(p->status);
  } else if (WIFSIGNALED(p->status)) {
    // Ended by TerminateProcess: its code, as on Windows; by another signal: 128 + signal.
    *code = p->terminated ? p->terminateCode : (DWORD)(128 + WTERMSIG(p->status));
  } else {
    *code = 0;
  }
  return TRUE;
}

BOOL TerminateProcess(HANDLE h, UINT exitCode) {
  auto p = FindProc(h);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(p->m);
  // An unreaped child keeps its id, so the signal cannot reach another process.
  if (p->done) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (kill(p->pid, SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  p->terminated = true;
  p->terminateCode = exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE h) {
  std::shared_ptr<Proc> p;
  std::vector<std::function<bool(HANDLE)>> closers;
  {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto it = Handles().find(h);
    if (it != Handles().end()) {
      p = it->second;
      Handles().erase(it);
    } else {
      closers = Closers();
    }
  }
  if (p) {
    ReapLater(p);
    return TRUE;
  }
  for (auto& c : closers)
    if (c && c(h)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    for (;;) pause();
  }
  struct timespec ts = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

namespace plat {

// The start time of process pid; 0 when there is none, or it has ended and waits to be
// reaped.
long CurrentProcessId() { return (long)getpid(); }

unsigned long long ProcessStartTime(long pid) {
  if (pid <= 0) return 0;
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[1024];
  ssize_t n;
  do {
    n = read(fd, buf, sizeof buf - 1);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = 0;
  // "pid (name) state ...": the name may hold anything, so the fields are counted from
  // its last ")".
  const char* p = strrchr(buf, ')');
  if (!p || p[1] != ' ') return 0;
  p += 2;
  if (*p == 'Z' || *p == 'X') return 0;
  for (int field = 3; field < 22; ++field) {
    p = strchr(p, ' ');
    if (!p) return 0;
    ++p;
  }
  char* end = nullptr;
  const unsigned long long start = strtoull(p, &end, 10);
  return end != p && (*end == ' ' || *end == 0 || *end == '\n') ? start : 0;
}

}  // namespace plat
