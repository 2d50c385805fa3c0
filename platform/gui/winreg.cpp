// The per-user registry of top-level windows: each program lists its top-level windows
// with their titles in a folder of small files, and answers on a local socket for them,
// so that a program can find another's window by title and post or send to it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>
#include "internal.h"

namespace plat::gui {
namespace {

#pragma pack(push, 1)
struct Record {
  int32_t kind;     // 1 post, 2 send
  int32_t reserved;
  int64_t handle;   // the window in the answering process
  int64_t msg;
  int64_t wp;
  int64_t lp;
};
#pragma pack(pop)
static_assert(sizeof(Record) == 40, "the wire record has a fixed size");

QString Folder() {
  static QString folder = [] {
    QString f;
    if (const char* e = getenv("ULDRA_WINDOW_REGISTRY"); e && *e) f = QString::fromLocal8Bit(e);
    else if (const char* r = getenv("XDG_RUNTIME_DIR"); r && *r) f = QString::fromLocal8Bit(r) + "/uldra-windows";
    else f = QDir::tempPath() + QString("/uldra-windows-%1").arg((qulonglong)getuid());
    QDir().mkpath(f);
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return f;
  }();
  return folder;
}

QString ServerPath() { return Folder() + QString("/%1.sock").arg((qlonglong)getpid()); }

QString EntryPath(HWND h) {
  return Folder() + QString("/%1-%2.win").arg((qlonglong)getpid()).arg((qulonglong)(uintptr_t)h);
}

bool Alive(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM); }

void Answer(QLocalSocket* s) {
  while (s->bytesAvailable() >= (qint64)sizeof(Record)) {
    Record r;
    s->read((char*)&r, sizeof r);
    HWND h = (HWND)(uintptr_t)r.handle;
    Win* w = Find(h);
    int64_t result = 0;
    // Only top-level windows this program registered take messages from outside.
    if (w && !(w->style & WS_CHILD) && w->kind != Kind::Proxy && QFile::exists(EntryPath(h))) {
      if (r.kind == 1) result = PostMessage(h, (UINT)r.msg, (WPARAM)r.wp, (LPARAM)r.lp);
      else result = (int64_t)SendMessage(h, (UINT)r.msg, (WPARAM)r.wp, (LPARAM)r.lp);
    }
    s->write((const char*)&result, sizeof result);
    s->flush();
  }
}

void EnsureServer() {
  static QLocalServer* server = nullptr;
  if (server) return;
  plat::EnsureApplication();
  server = new QLocalServer;
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(ServerPath());
  if (!server->listen(ServerPath())) return;
  QObject::connect(server, &QLocalServer::newConnection, server, [] {
    while (QLocalSocket* s = server->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::readyRead, s, [s] { Answer(s); });
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
  });
  // Our entries go with us.
  std::atexit([] {
    QDir d(Folder());
    for (const QString& f : d.entryList({QString("%1-*.win").arg((qlonglong)getpid())}, QDir::Files)) d.remove(f);
    QFile::remove(ServerPath());
  });
}

bool Transact(const std::string& server, long remote, int kind, UINT msg, WPARAM wp, LPARAM lp, int64_t* result) {
  QLocalSocket s;
  s.connectToServer(QString::fromStdString(server));
  if (!s.waitForConnected(3000)) return false;
  Record r{kind, 0, (int64_t)remote, (int64_t)msg, (int64_t)wp, (int64_t)lp};
  s.write((const char*)&r, sizeof r);
  if (!s.waitForBytesWritten(3000)) return false;
  // A send waits as long as the other window takes, unless the other program goes away.
  while (s.bytesAvailable() < (qint64)sizeof(int64_t)) {
    if (!s.waitForReadyRead(kind == 1 ? 5000 : 1000)) {
      if (kind == 1 || s.state() != QLocalSocket::ConnectedState) return false;
    }
  }
  int64_t v = 0;
  s.read((char*)&v, sizeof v);
  if (result) *result = v;
  return true;
}

std::mutex g_proxyMu;
std::map<std::pair<std::string, long>, HWND> g_proxies;

HWND ProxyFor(const std::string& server, long remote, long pid) {
  std::lock_guard<std::mutex> lock(g_proxyMu);
  auto key = std::make_pair(server, remote);
  auto it = g_proxies.find(key);
  if (it != g_proxies.end() && IsLive(it->second)) return it->second;
  auto w = std::make_unique<Win>();
  w->kind = Kind::Proxy;
  w->server = server;
  w->remoteHandle = remote;
  w->remotePid = pid;
  HWND h = NewWindow(std::move(w));
  g_proxies[key] = h;
  return h;
}

}  // namespace

void RegisterTopLevel(Win* w) {
  if (!w || w->kind == Kind::Proxy || (w->style & WS_CHILD)) return;
  EnsureServer();
  QSaveFile f(EntryPath(w->handle));
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(ServerPath().toUtf8());
  f.write("\n");
  f.write(w->text.data(), (qint64)w->text.size());
  f.commit();
}

void UnregisterTopLevel(Win* w) {
  if (!w || w->kind == Kind::Proxy) return;
  QFile::remove(EntryPath(w->handle));
}

bool ProxyAlive(Win* w) { return w && Alive(w->remotePid) && QFile::exists(QString::fromStdString(w->server)); }

bool ProxyPost(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  std::string server;
  long remote = 0, pid = 0;
  if (!ProxyTarget(h, &server, &remote, &pid) || !Alive(pid)) return false;
  int64_t r = 0;
  return Transact(server, remote, 1, msg, wp, lp, &r) && r;
}

LRESULT ProxySend(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  std::string server;
  long remote = 0, pid = 0;
  if (!ProxyTarget(h, &server, &remote, &pid) || !Alive(pid)) return 0;
  int64_t r = 0;
  Transact(server, remote, 2, msg, wp, lp, &r);
  return (LRESULT)r;
}

}  // namespace plat::gui

using namespace plat::gui;

HWND FindWindow(const char*, const char* title) {
  plat::EnsureApplication();
  if (!title) return nullptr;
  std::string want = title;
  // Our own windows first.
  for (HWND h : AllWindows()) {
    Win* w = Find(h);
    if (!w || w->kind == Kind::Proxy || (w->style & WS_CHILD) || w->kind == Kind::Bar) continue;
    if (w->text == want) return h;
  }
  // Then those the user's other programs registered; what programs that are gone left
  // behind is cleared on the way.
  QDir d(Folder());
  for (const QString& name : d.entryList({"*.sock"}, QDir::Files | QDir::System))
    if (!Alive(name.chopped(5).toLong())) d.remove(name);
  const QString mine = QString("%1-").arg((qlonglong)getpid());
  for (const QString& name : d.entryList({"*.win"}, QDir::Files)) {
    if (name.startsWith(mine)) continue;
    int dash = name.indexOf('-');
    long pid = name.left(dash).toLong();
    long remote = name.mid(dash + 1).chopped(4).toLong();
    if (!Alive(pid)) {
      d.remove(name);
      continue;
    }
    QFile f(d.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) continue;
    QByteArray all = f.readAll();
    int nl = all.indexOf('\n');
    if (nl < 0) continue;
    std::string server = all.left(nl).toStdString();
    std::string text(all.constData() + nl + 1, (size_t)(all.size() - nl - 1));
    if (text == want) return ProxyFor(server, remote, pid);
  }
  return nullptr;
}
