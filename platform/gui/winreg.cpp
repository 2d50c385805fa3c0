// The per-user registry of top-level windows: each program lists its top-level windows
// with their titles in a folder of small files and receives messages for them on a local
// socket, so that a program can find another's window by title and post or send to it.
//
// Delivery keeps the promises of the window system between programs:
// - a post is one record written into the receiver's socket; the sender never waits for
//   the receiver. A reader thread of the receiver moves every record into its window
//   thread's queue as it comes, also while the window thread is busy or not yet in its
//   loop, so posts arrive once and in order. When the receiver's socket is full, the
//   post waits in the sender's backlog, handed on by a thread of the sender and before
//   the sender ends;
// - a send opens a connection of its own and waits for the answer on it; a window thread
//   that waits so answers the sends that reach it meanwhile (two programs sending to each
//   other both return). A receiver that ends closes the connection: the wait gives 0.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include "internal.h"
#include "plat/appdata.h"
#include "plat/process.h"
#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/windowlist.h"
#include "plat/hooks.h"

namespace plat::gui {
namespace {

#pragma pack(push, 1)
struct Record {
  int32_t kind;     // 1 post, 2 send
  int32_t reserved;
  int64_t handle;   // the window in the receiving process
  int64_t msg;
  int64_t wp;
  int64_t lp;
};
#pragma pack(pop)
static_assert(sizeof(Record) == 40, "the wire record has a fixed size");

enum { kPost = 1, kSend = 2 };

// Where the registry lives, and whether this program may use it. Anyone who could write
// into the folder could list a window under a suite program's title and receive what is
// sent to it: the folder must be a folder of this user's, open to no one else.
struct Place {
  QString folder;
  std::string refusal;   // why the folder is not used, for standard error (empty: it is)
  std::string said;      // the same for the box (UTF-8)
};

// Empty when path is a folder of this user's that no one else may enter.
void CheckPrivateFolder(const std::string& path, Place& p) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) {
    p.refusal = std::string("cannot be examined (") + strerror(errno) + ")";
    p.said = "\u8abf\u3079\u3089\u308c\u307e\u305b\u3093";
  } else if (!S_ISDIR(st.st_mode)) {
    p.refusal = "is not a folder";
    p.said = "\u30d5\u30a9\u30eb\u30c0\u3067\u306f\u3042\u308a\u307e\u305b\u3093";
  } else if (st.st_uid != geteuid()) {
    p.refusal = "belongs to another user";
    p.said = "\u307b\u304b\u306e\u30e6\u30fc\u30b6\u30fc\u306e\u30d5\u30a9\u30eb\u30c0\u3067\u3059";
  } else if (st.st_mode & 077) {
    p.refusal = "is open to other users";
    p.said = "\u307b\u304b\u306e\u30e6\u30fc\u30b6\u30fc\u306b\u3082\u958b\u304b\u308c\u3066\u3044\u307e\u3059";
  }
}

const Place& ThePlace() {
  // Never destroyed: windows and drawings going away at exit still ask for it.
  static const Place& place = *new Place([] {
    Place p;
    std::string runtime, none;
    if (const char* e = getenv("ULDRA_WINDOW_REGISTRY"); e && *e) p.folder = QString::fromLocal8Bit(e);
    else if (!(runtime = plat::RuntimeFolderHost(&none)).empty()) p.folder = QString::fromLocal8Bit(runtime.c_str()) + "/uldra-windows";
    if (p.folder.isEmpty()) {
      // No folder of the user's alone for it: the windows are not registered.
      p.refusal = "has no private place (" + none + ")";
      p.said = "ほかのユーザーが使えない、このユーザー専用のフォルダを用意できません (" + none + ")";
      fprintf(stderr, "window registry: no private folder of the user's for it (%s): no window of this program is registered\n",
              none.c_str());
      return p;
    }
    const QByteArray path = p.folder.toLocal8Bit();
    const QString parent = QFileInfo(p.folder).absolutePath();
    if (!QFileInfo::exists(parent)) QDir().mkpath(parent);
    // Made for this user alone; one that is there already is taken only when it is so.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
      p.refusal = std::string("cannot be made (") + strerror(errno) + ")";
      p.said = "\u4f5c\u308c\u307e\u305b\u3093";
    } else {
      CheckPrivateFolder(path.toStdString(), p);
    }
    if (!p.refusal.empty())
      fprintf(stderr, "window registry: the folder %s %s: no window of this program is registered\n",
              path.constData(), p.refusal.c_str());
    return p;
  }());
  return place;
}

QString Folder() { return ThePlace().folder; }
bool RegistryUsable() { return ThePlace().refusal.empty(); }

// Says once, in a box, that the windows of this program cannot be reached by others.
void ReportRefusal() {
  static std::atomic<bool> told{false};
  if (RegistryUsable() || !plat::IsWindowThread() || told.exchange(true)) return;
  const Place& p = ThePlace();
  // "The folder where windows are registered cannot be used: <reason>."
  const std::string text = "\u30a6\u30a3\u30f3\u30c9\u30a6\u306e\u767b\u9332\u5148\u30d5\u30a9\u30eb\u30c0"
                           "\u3092\u4f7f\u3048\u307e\u305b\u3093\u3002\n" +
                           p.folder.toStdString() + "\n" + p.said + "\u3002";
  MessageBox(nullptr, plat::Utf8ToSjis(text).c_str(), nullptr, MB_OK | MB_ICONSTOP);
}

QString ServerPath() { return Folder() + QString("/%1.sock").arg((qlonglong)getpid()); }

QString EntryPathOf(long pid, uintptr_t handle) {
  return Folder() + QString("/%1-%2.win").arg((qlonglong)pid).arg((qulonglong)handle);
}

QString EntryPath(HWND h) { return EntryPathOf((long)getpid(), (uintptr_t)h); }

bool Alive(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM); }

// A process id alone does not name a program: once the program has ended (killed, so that
// its entries stay) the system gives the id to the next process. The id with the process's
// start time (clock ticks after boot, field 22 of /proc/<pid>/stat) does. Each program so
// leaves a mark "<pid>.<start>.proc" beside its entries, made before them and removed
// after them (by the program itself, or by a look-up that clears what a program that is
// gone left), and writes its start time into each entry too; an entry counts only while a
// process of that id and start time runs. An entry whose mark has gone already (a look-up
// stopped halfway) is judged by its own start time; one without either comes from a program
// that kept none, and goes by the id.

unsigned long long StartTimeOf(long pid) { return plat::ProcessStartTime(pid); }

// Whether start times can be read here (a system without /proc goes by ids alone).
bool StartTimesKnown() {
  static const bool known = StartTimeOf((long)getpid()) != 0;
  return known;
}

QString MarkName(long pid, unsigned long long start) {
  return QString("%1.%2.proc").arg((qlonglong)pid).arg((qulonglong)start);
}

// The marks in the registry folder: process id -> the start times marked for it.
using Marks = std::map<long, std::vector<unsigned long long>>;

enum class Owner { Gone, Replaced, Running };

// The state of the program that listed entries under pid; *start is the start time they go
// with (0: by the id alone). own is the start time an entry names itself (0: none).
Owner OwnerOf(long pid, const Marks& marks, unsigned long long* start, unsigned long long own = 0) {
  *start = 0;
  if (!StartTimesKnown()) return Alive(pid) ? Owner::Running : Owner::Gone;
  const unsigned long long now = StartTimeOf(pid);
  if (!now) return Owner::Gone;
  auto it = marks.find(pid);
  if (it == marks.end() || it->second.empty()) {
    if (!own) return Owner::Running;
    if (own != now) return Owner::Replaced;
    *start = own;
    return Owner::Running;
  }
  for (unsigned long long s : it->second)
    if (s == now) {
      *start = now;
      return Owner::Running;
    }
  // A program started under that id since the listing was read marks itself before it lists
  // a window: its mark is looked for once more before its id's entries go.
  if (QFile::exists(Folder() + "/" + MarkName(pid, now))) {
    *start = now;
    return Owner::Running;
  }
  return Owner::Replaced;
}

// Whether the program that listed a window under pid and start (0: by the id alone) runs.
bool StillRunning(long pid, unsigned long long start) {
  if (!start || !StartTimesKnown()) return Alive(pid);
  return StartTimeOf(pid) == start;
}

// Binds or connects fd to the socket at path; a path too long for the address goes
// through the folder's descriptor.
bool Attach(int fd, const std::string& path, bool bindIt) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string target = path;
  int dirFd = -1;
  if (target.size() >= sizeof addr.sun_path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    dirFd = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    target = "/proc/self/fd/" + std::to_string(dirFd) + path.substr(slash);
    if (target.size() >= sizeof addr.sun_path) {
      close(dirFd);
      return false;
    }
  }
  memcpy(addr.sun_path, target.c_str(), target.size() + 1);
  int rc;
  do {
    rc = bindIt ? bind(fd, (sockaddr*)&addr, sizeof addr) : connect(fd, (sockaddr*)&addr, sizeof addr);
  } while (rc != 0 && errno == EINTR && !bindIt);
  int saved = errno;
  if (dirFd >= 0) close(dirFd);
  errno = saved;
  return rc == 0;
}

// Only a socket of this user's that no one else may use is spoken to.
bool PrivateSocket(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid() && !(st.st_mode & 077);
}

int Connect(const std::string& path) {
  if (!PrivateSocket(path)) return -1;
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Room for many posts while the receiver's reader catches up.
  int size = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  if (!Attach(fd, path, false)) {
    close(fd);
    return -1;
  }
  return fd;
}

// ---- The windows this program registered ---------------------------------------------

std::mutex g_regMu;
std::map<uintptr_t, std::string> g_registered;   // handle -> Shift-JIS title

bool IsRegistered(HWND h) {
  std::lock_guard<std::mutex> lock(g_regMu);
  return g_registered.count((uintptr_t)h) != 0;
}

// ---- Receiving ---------------------------------------------------------------------------

struct Receiver {
  pid_t owner = 0;
  int listenFd = -1;
  int wake[2] = {-1, -1};
  int endSignals[2] = {-1, -1};   // SIGTERM and SIGINT, from the handler
  std::thread thread;
  std::atomic<bool> stop{false};
};

void Reply(int fd, LRESULT v) {
  int64_t r = (int64_t)v;
  ssize_t n;
  do {
    n = send(fd, &r, sizeof r, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  close(fd);
}

enum class Drained {
  Open,      // all taken; the connection stays
  Waiting,   // the window queue is full: the rest stays in the socket until it has room
  Over,      // closed, or handed to a send that answers on it
};

// Takes the records waiting on connection fd, in order.
Drained Drain(int fd) {
  for (;;) {
    // Posts beyond what the window queue holds wait in the socket, and then in their
    // sender, which refuses further posts once its own backlog is full. Sends go on.
    Record r;
    ssize_t got;
    if (!QueueHasRoom()) {
      do {
        got = recv(fd, &r, sizeof r, MSG_DONTWAIT | MSG_PEEK);
      } while (got < 0 && errno == EINTR);
      if (got == (ssize_t)sizeof r && r.kind == kPost) return Drained::Waiting;
    }
    got = recv(fd, &r, sizeof r, MSG_DONTWAIT);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return Drained::Open;
      close(fd);
      return Drained::Over;
    }
    if (got == 0) {
      close(fd);
      return Drained::Over;
    }
    if (got != (ssize_t)sizeof r) continue;
    HWND h = (HWND)(uintptr_t)r.handle;
    // Only top-level windows this program registered take messages from outside.
    const bool ours = IsRegistered(h);
    if (r.kind == kPost) {
      if (ours) PostFromOutside(h, (UINT)r.msg, (WPARAM)r.wp, (LPARAM)r.lp);
    } else if (r.kind == kSend) {
      if (ours) SendFromOutside(h, (UINT)r.msg, (WPARAM)r.wp, (LPARAM)r.lp, [fd](LRESULT v) { Reply(fd, v); });
      else Reply(fd, 0);
      return Drained::Over;
    }
  }
}

// The files and other entries (sockets) of the registry folder, sorted by name: read once
// for all the kinds of names a caller looks at.
QFileInfoList Entries(const QDir& d) { return d.entryInfoList(QDir::Files | QDir::System); }

// The names among entries that begin with prefix and end with suffix, the ending in any
// case, in their order; with filesOnly, files alone (no socket). Matched by hand: a name
// filter would compile a pattern each time, and the registry is read while a program's
// first window is made.
QStringList NamesLike(const QFileInfoList& entries, const QString& prefix, const QString& suffix, bool filesOnly) {
  QStringList names;
  for (const QFileInfo& e : entries) {
    const QString name = e.fileName();
    if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) &&
        name.endsWith(suffix, Qt::CaseInsensitive) && (!filesOnly || e.isFile()))
      names.push_back(name);
  }
  return names;
}

// Removes this program's socket and window entries, then its mark; at its start, what a
// former process of this id left.
void RemoveOwnFiles() {
  QDir d(Folder());
  const QFileInfoList all = Entries(d);
  for (const QString& f : NamesLike(all, QString("%1-").arg((qlonglong)getpid()), ".win", true)) d.remove(f);
  unlink(ServerPath().toLocal8Bit().constData());
  for (const QString& f : NamesLike(all, QString("%1.").arg((qlonglong)getpid()), ".proc", true)) d.remove(f);
}

// Marks the registry folder with this process's id and start time, before its socket and
// entries are made.
void MarkOwnStart() {
  if (!StartTimesKnown()) return;
  const QByteArray path = QFile::encodeName(Folder() + "/" + MarkName((long)getpid(), StartTimeOf((long)getpid())));
  int fd = open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

// A program ended by SIGTERM or SIGINT takes its entries along as at a normal end: the
// handler wakes the reader thread, which removes them and ends the program with the
// signal's own action.
int g_signalFd = -1;        // write end, for the handler
pid_t g_signalOwner = 0;

void OnEndSignal(int sig) {
  const int saved = errno;
  const unsigned char b = (unsigned char)sig;
  if (getpid() != g_signalOwner || g_signalFd < 0 || write(g_signalFd, &b, 1) != 1) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
  errno = saved;
}

void EndBySignal(int sig) {
  RemoveOwnFiles();
  signal(sig, SIG_DFL);
  kill(getpid(), sig);
}

// Takes over SIGTERM and SIGINT where the program left them to their default action.
void CatchEndSignals(int writeFd) {
  g_signalOwner = getpid();
  g_signalFd = writeFd;
  for (int sig : {SIGTERM, SIGINT}) {
    struct sigaction now{};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction sa{};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
  }
}

void Receive(Receiver* rc) {
  std::vector<int> conns, waiting;
  std::vector<pollfd> fds;
  for (;;) {
    fds.clear();
    fds.push_back({rc->wake[0], POLLIN, 0});
    fds.push_back({rc->listenFd, POLLIN, 0});
    fds.push_back({rc->endSignals[0], POLLIN, 0});
    for (int c : conns) fds.push_back({c, POLLIN, 0});
    // Connections that wait for room in the window queue are looked at again shortly.
    int n = poll(fds.data(), fds.size(), waiting.empty() ? -1 : 10);
    if (rc->stop) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[2].revents & POLLIN) {
      unsigned char sig = 0;
      if (read(rc->endSignals[0], &sig, 1) == 1) EndBySignal(sig);
    }
    std::vector<int> keep, stillWaiting;
    auto take = [&](int fd) {
      switch (Drain(fd)) {
        case Drained::Open: keep.push_back(fd); break;
        case Drained::Waiting: stillWaiting.push_back(fd); break;
        case Drained::Over: break;
      }
    };
    for (int fd : waiting) take(fd);
    for (size_t i = 3; i < fds.size(); ++i) {
      if (!fds[i].revents) keep.push_back(fds[i].fd);
      else take(fds[i].fd);
    }
    if (fds[1].revents & POLLIN) {
      for (;;) {
        int c = accept4(rc->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
          if (errno == EINTR) continue;
          break;
        }
        // What came with the connection is read at once.
        take(c);
      }
    }
    conns.swap(keep);
    waiting.swap(stillWaiting);
  }
  for (int c : conns) close(c);
  for (int c : waiting) close(c);
}

Receiver* g_receiver = nullptr;   // lives until the process ends

void StopReceiver() {
  Receiver* rc = g_receiver;
  if (!rc || rc->owner != getpid()) return;   // a forked child has no reader
  rc->stop = true;
  char b = 1;
  if (write(rc->wake[1], &b, 1) < 0) {
  }
  if (rc->thread.joinable()) rc->thread.join();
  // Our entries go with us.
  RemoveOwnFiles();
}

void EnsureServer() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (!RegistryUsable()) return;
  plat::EnsureApplication();
  EnsureQueue();
  auto* rc = new Receiver;
  rc->owner = getpid();
  const std::string path = ServerPath().toLocal8Bit().toStdString();
  RemoveOwnFiles();
  MarkOwnStart();
  rc->listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (rc->listenFd < 0 || !Attach(rc->listenFd, path, true) || chmod(path.c_str(), 0600) != 0 ||
      listen(rc->listenFd, SOMAXCONN) != 0 || pipe2(rc->wake, O_CLOEXEC) != 0 ||
      pipe2(rc->endSignals, O_CLOEXEC | O_NONBLOCK) != 0) {
    fprintf(stderr, "window registry: no socket at %s (%s)\n", path.c_str(), strerror(errno));
    return;
  }
  try {
    rc->thread = std::thread(Receive, rc);
  } catch (...) {
    fprintf(stderr, "window registry: no reader thread\n");
    return;
  }
  g_receiver = rc;
  std::atexit(StopReceiver);
  CatchEndSignals(rc->endSignals[1]);
}

// ---- Sending -------------------------------------------------------------------------------

// One connection per receiving program for posts, so that they arrive in posting order.
// What the receiver's socket has no room for yet (its reader is behind) waits in the
// line's backlog, which a thread of ours hands on as room comes, and which is handed on
// before this program ends.
struct PostLine {
  std::mutex mu;
  int fd = -1;
  std::deque<Record> backlog;
};
std::mutex g_linesMu;
std::map<std::string, std::shared_ptr<PostLine>> g_lines;

// As many posts as a window system's queue takes: beyond, a post is refused.
const size_t kMaxBacklog = 10000;

std::shared_ptr<PostLine> LineTo(const std::string& server) {
  std::lock_guard<std::mutex> lock(g_linesMu);
  auto& l = g_lines[server];
  if (!l) l = std::make_shared<PostLine>();
  return l;
}

// One attempt, without waiting: 0 sent, EAGAIN no room, else the line is broken.
int TrySend(int fd, const Record& r) {
  for (;;) {
    ssize_t n = send(fd, &r, sizeof r, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == (ssize_t)sizeof r) return 0;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return EAGAIN;
    return n < 0 ? errno : EIO;
  }
}

// Hands on what fits of a line's backlog (its mutex held). A broken line drops it: the
// receiver ended and takes nothing more.
void FlushSome(PostLine& l) {
  while (!l.backlog.empty() && l.fd >= 0) {
    int err = TrySend(l.fd, l.backlog.front());
    if (err == EAGAIN) return;
    if (err != 0) {
      close(l.fd);
      l.fd = -1;
      l.backlog.clear();
      return;
    }
    l.backlog.pop_front();
  }
}

struct Flusher {
  pid_t owner = 0;
  std::mutex mu;
  std::condition_variable cv;
  bool work = false;
  bool stop = false;
  std::thread thread;
};
Flusher* g_flusher = nullptr;   // lives until the process ends
std::once_flag g_flusherOnce;

std::vector<std::shared_ptr<PostLine>> AllLines() {
  std::lock_guard<std::mutex> lock(g_linesMu);
  std::vector<std::shared_ptr<PostLine>> v;
  for (auto& kv : g_lines) v.push_back(kv.second);
  return v;
}

// One round over the lines: hands on what fits; the descriptors still waiting for room.
std::vector<pollfd> FlushRound() {
  std::vector<pollfd> waiting;
  for (auto& l : AllLines()) {
    std::lock_guard<std::mutex> lock(l->mu);
    FlushSome(*l);
    if (!l->backlog.empty() && l->fd >= 0) waiting.push_back({l->fd, POLLOUT, 0});
  }
  return waiting;
}

void RunFlusher(Flusher* f) {
  for (;;) {
    std::vector<pollfd> waiting = FlushRound();
    if (waiting.empty()) {
      std::unique_lock<std::mutex> lock(f->mu);
      f->cv.wait(lock, [f] { return f->stop || f->work; });
      f->work = false;
      if (f->stop) return;
      continue;
    }
    poll(waiting.data(), waiting.size(), 50);
    std::lock_guard<std::mutex> lock(f->mu);
    if (f->stop) return;
  }
}

// Before the program ends, what it posted is handed on (for at most ten seconds).
void FlushAtExit() {
  Flusher* f = g_flusher;
  if (!f || f->owner != getpid()) return;
  {
    std::lock_guard<std::mutex> lock(f->mu);
    f->stop = true;
  }
  f->cv.notify_all();
  if (f->thread.joinable()) f->thread.join();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::vector<pollfd> waiting = FlushRound();
    if (waiting.empty() || std::chrono::steady_clock::now() >= end) return;
    poll(waiting.data(), waiting.size(), 50);
  }
}

void WakeFlusher() {
  std::call_once(g_flusherOnce, [] {
    auto* f = new Flusher;
    f->owner = getpid();
    try {
      f->thread = std::thread(RunFlusher, f);
    } catch (...) {
      return;
    }
    g_flusher = f;
    std::atexit(FlushAtExit);
  });
  if (Flusher* f = g_flusher) {
    {
      std::lock_guard<std::mutex> lock(f->mu);
      f->work = true;
    }
    f->cv.notify_all();
  }
}

std::mutex g_proxyMu;
std::map<std::tuple<std::string, long, unsigned long long>, HWND> g_proxies;
std::map<HWND, unsigned long long> g_proxyStarts;   // the start time of the program behind

unsigned long long ProxyStart(HWND h) {
  std::lock_guard<std::mutex> lock(g_proxyMu);
  auto it = g_proxyStarts.find(h);
  return it == g_proxyStarts.end() ? 0 : it->second;
}

HWND ProxyFor(const std::string& server, long remote, long pid, unsigned long long start) {
  std::lock_guard<std::mutex> lock(g_proxyMu);
  auto key = std::make_tuple(server, remote, start);
  auto it = g_proxies.find(key);
  if (it != g_proxies.end() && IsLive(it->second)) return it->second;
  auto w = std::make_unique<Win>();
  w->kind = Kind::Proxy;
  w->server = server;
  w->remoteHandle = remote;
  w->remotePid = pid;
  HWND h = NewWindow(std::move(w));
  g_proxies[key] = h;
  g_proxyStarts[h] = start;
  return h;
}

bool RemoteListed(HWND proxy, long pid, long remote) {
  return StillRunning(pid, ProxyStart(proxy)) && QFile::exists(EntryPathOf(pid, (uintptr_t)remote));
}

// An entry's parts: "[<start time>\n]<socket>\n<title>" (a socket's path never is digits
// alone).
bool ParseEntry(const QByteArray& text, unsigned long long* start, QByteArray* server, QByteArray* title) {
  *start = 0;
  qsizetype from = 0;
  qsizetype nl = text.indexOf('\n');
  if (nl < 0) return false;
  bool digits = nl > 0;
  for (qsizetype i = 0; i < nl && digits; ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (digits) {
    *start = text.left(nl).toULongLong();
    from = nl + 1;
    nl = text.indexOf('\n', from);
    if (nl < 0) return false;
  }
  *server = text.mid(from, nl - from);
  *title = text.mid(nl + 1);
  return true;
}

// After each file a look-up removes: a point for the test build's kills (plat/hooks.h).
void WalkRemoved() {
  const plat::hook::WindowHooks* h = plat::hook::Hooks(plat::hook::g_windows);
  if (h && h->lookupRemoved) h->lookupRemoved();
}

}  // namespace

void RegisterTopLevel(Win* w) {
  if (!w || w->kind == Kind::Proxy || (w->style & WS_CHILD)) return;
  EnsureServer();
  {
    std::lock_guard<std::mutex> lock(g_regMu);
    g_registered[(uintptr_t)w->handle] = w->text;
  }
  // Found by this program's own calls only.
  if (!g_receiver) {
    ReportRefusal();
    return;
  }
  // The entry, "[<start time>\n]<socket>\n<title>", is replaced whole (a reader never sees
  // half of it) but not synced to the disk: it lives as long as the program, and a sync per
  // window made every start and hand-over wait on the disk.
  const QString path = EntryPath(w->handle);
  const QString temp = path + QString(".%1.tmp").arg((qlonglong)gettid());
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  if (StartTimesKnown()) f.write(QByteArray::number((qulonglong)StartTimeOf((long)getpid())) + "\n");
  f.write(ServerPath().toUtf8());
  f.write("\n");
  f.write(w->text.data(), (qint64)w->text.size());
  f.close();
  if (f.error() != QFileDevice::NoError || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
    QFile::remove(temp);
}

void UnregisterTopLevel(Win* w) {
  if (!w || w->kind == Kind::Proxy) return;
  {
    std::lock_guard<std::mutex> lock(g_regMu);
    g_registered.erase((uintptr_t)w->handle);
  }
  if (g_receiver) QFile::remove(EntryPath(w->handle));
}

bool ProxyAlive(Win* w) { return w && RemoteListed(w->handle, w->remotePid, w->remoteHandle); }

bool ProxyPost(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  std::string server;
  long remote = 0, pid = 0;
  if (!ProxyTarget(h, &server, &remote, &pid) || !RemoteListed(h, pid, remote)) return false;
  const Record r{kPost, 0, (int64_t)remote, (int64_t)msg, (int64_t)wp, (int64_t)lp};
  std::shared_ptr<PostLine> line = LineTo(server);
  std::unique_lock<std::mutex> lock(line->mu);
  // A line the receiver closed (it ended, or this is a new program under an old id) is
  // opened again once; a record that was refused was not sent, so it goes again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (line->fd < 0) {
      line->backlog.clear();
      line->fd = Connect(server);
    }
    if (line->fd < 0) return false;
    // Behind what waits already, in order.
    if (!line->backlog.empty()) {
      if (line->backlog.size() >= kMaxBacklog) return false;
      line->backlog.push_back(r);
      lock.unlock();
      WakeFlusher();
      return true;
    }
    int err = TrySend(line->fd, r);
    if (err == 0) return true;
    if (err == EAGAIN) {
      line->backlog.push_back(r);
      lock.unlock();
      WakeFlusher();
      return true;
    }
    close(line->fd);
    line->fd = -1;
    if (!RemoteListed(h, pid, remote)) return false;
  }
  return false;
}

LRESULT ProxySend(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  std::string server;
  long remote = 0, pid = 0;
  if (!ProxyTarget(h, &server, &remote, &pid) || !RemoteListed(h, pid, remote)) return 0;
  int fd = Connect(server);
  if (fd < 0) return 0;
  const Record r{kSend, 0, (int64_t)remote, (int64_t)msg, (int64_t)wp, (int64_t)lp};
  ssize_t n;
  do {
    n = send(fd, &r, sizeof r, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n != (ssize_t)sizeof r) {
    close(fd);
    return 0;
  }
  // The window thread answers the sends that reach it while it waits.
  const bool windowThread = plat::IsWindowThread();
  const int wake = windowThread ? PendingSendFd() : -1;
  for (;;) {
    if (windowThread) RunPendingSends();
    pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    int k = poll(p, wake >= 0 ? 2 : 1, 1000);
    if (k < 0 && errno != EINTR) break;
    if (p[0].revents) {
      int64_t v = 0;
      ssize_t got;
      do {
        got = recv(fd, &v, sizeof v, 0);
      } while (got < 0 && errno == EINTR);
      close(fd);
      return got == (ssize_t)sizeof v ? (LRESULT)v : 0;
    }
  }
  close(fd);
  return 0;
}

}  // namespace plat::gui

using namespace plat::gui;

namespace {

// Calls visit(handle, process id, title) for every live top-level window with an entry:
// this program's own first, the earliest made first, then those the user's other programs
// registered (what programs that are gone left behind is cleared on the way), until
// visit returns true.
template <typename Visit>
void WalkTopLevels(Visit visit) {
  std::vector<std::pair<HWND, std::string>> own;
  {
    std::lock_guard<std::mutex> lock(g_regMu);
    for (const auto& [h, text] : g_registered) own.emplace_back((HWND)h, text);
  }
  for (const auto& [h, text] : own)
    if (IsLive(h) && visit(h, (long)getpid(), text)) return;
  if (!RegistryUsable()) return;
  QDir d(Folder());
  const QFileInfoList all = Entries(d);
  Marks marks;
  for (const QString& name : NamesLike(all, QString(), ".proc", true)) {
    const QStringList parts = name.split('.');
    if (parts.size() == 3) marks[parts[0].toLong()].push_back(parts[1].toULongLong());
  }
  // What programs that are gone left goes entries first and marks last: a look-up stopped
  // in between leaves marks without entries, never entries without their mark.
  unsigned long long start = 0;
  for (const QString& name : NamesLike(all, QString(), ".sock", false))
    if (OwnerOf(name.chopped(5).toLong(), marks, &start) != Owner::Running && d.remove(name)) WalkRemoved();
  const QString mine = QString("%1-").arg((qlonglong)getpid());
  bool found = false;
  for (const QString& name : NamesLike(all, QString(), ".win", true)) {
    if (found) break;
    if (name.startsWith(mine)) continue;
    int dash = name.indexOf('-');
    long pid = name.left(dash).toLong();
    long remote = name.mid(dash + 1).chopped(4).toLong();
    QFile f(d.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = f.readAll();
    f.close();
    QByteArray server, title;
    unsigned long long own = 0;
    const bool whole = ParseEntry(text, &own, &server, &title);
    if (OwnerOf(pid, marks, &start, own) != Owner::Running) {
      if (d.remove(name)) WalkRemoved();
      continue;
    }
    if (!whole) continue;
    found = visit(ProxyFor(server.toStdString(), remote, pid, start), pid, std::string(title.constData(), (size_t)title.size()));
  }
  if (found) return;
  // Marks of processes that are gone, or whose id another process has now.
  for (const auto& [pid, starts] : marks) {
    if (pid == (long)getpid()) continue;
    const unsigned long long now = StartTimesKnown() ? StartTimeOf(pid) : 0;
    for (unsigned long long s : starts)
      if (s != now && d.remove(MarkName(pid, s))) WalkRemoved();
  }
}

HWND FindTopLevel(const std::string& want, bool prefix) {
  HWND found = nullptr;
  WalkTopLevels([&](HWND h, long, const std::string& text) {
    if (!(prefix ? text.compare(0, want.size(), want) == 0 : text == want)) return false;
    found = h;
    return true;
  });
  return found;
}

}  // namespace

HWND FindWindow(const char*, const char* title) {
  // The program's main thread makes the application object when there is none yet, as
  // every window call does; another thread never makes it.
  if (gettid() == getpid()) plat::EnsureApplication();
  if (!title) return nullptr;
  return FindTopLevel(title, false);
}

HWND plat::FindWindowByTitlePrefix(const char* prefix) {
  if (gettid() == getpid()) plat::EnsureApplication();
  if (!prefix) return nullptr;
  return FindTopLevel(prefix, true);
}

std::vector<plat::TopLevelWindow> plat::ListTopLevelWindows() {
  if (gettid() == getpid()) plat::EnsureApplication();
  std::vector<TopLevelWindow> out;
  WalkTopLevels([&](HWND h, long pid, const std::string& text) {
    out.push_back({h, pid, text});
    return false;
  });
  return out;
}
