// Hand-overs between the programs, measured as a user meets them: from the command that
// leaves one program to the first window of the next one. Runs inside an installation that
// run-handover-bench prepares (drive table, settings, programs beside each other) under a
// display; builds a small cabinet with the cabinet's own operations, then
//   launcher -> cabinet          (見積書作成 of the launcher)
//   editor -> cabinet            (見積/請求一覧 of the editor)
//   editor -> launcher           (ｽﾀｰﾄ画面 of the editor)
//   cabinet -> editor            (the cabinet's hand-off: param.txt, then the editor started)
//   launcher -> batch print      (見積書一括印刷 of the launcher, then the cabinet's batch
//                                 hand-off, until the editor's print dialog)
// and prints each figure in seconds. Every program it starts is ended when it ends.
#include <dirent.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/process.h"
#include "plat/window.h"
#include "prnfile/prnfile.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"
#include "varo3start.h"

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

std::string Registry() {
  const char* r = std::getenv("ULDRA_WINDOW_REGISTRY");
  return r ? r : "";
}

std::string Comm(long pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  std::getline(f, s);
  return s;
}

// Running (a process that ended but was not yet reaped counts as gone).
bool Alive(long pid) {
  if (pid <= 0 || kill((pid_t)pid, 0) != 0) return false;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string all;
  std::getline(f, all);
  const size_t paren = all.rfind(')');
  return paren != std::string::npos && paren + 2 < all.size() && all[paren + 2] != 'Z';
}

struct Found {
  long pid = 0;
  std::string title;  // Shift-JIS, as registered
};

// The registered top-level windows with a title, of programs still running.
std::vector<Found> Windows() {
  std::vector<Found> out;
  DIR* d = opendir(Registry().c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".win") != 0) continue;
    const long pid = std::atol(name.c_str());
    if (!Alive(pid)) continue;
    std::ifstream f(Registry() + "/" + name, std::ios::binary);
    std::stringstream all;
    all << f.rdbuf();
    const std::string text = all.str();
    const size_t nl = text.find('\n');
    if (nl == std::string::npos || nl + 1 >= text.size()) continue;
    out.push_back({pid, text.substr(nl + 1)});
  }
  closedir(d);
  return out;
}

// Waits (at most a minute) for a titled window of the program `comm` in a process other
// than `notPid`; with `title` only a window of that title counts.
bool WaitWindow(const char* comm, long notPid, const char* title, Found* out) {
  const double until = Now() + 60;
  while (Now() < until) {
    for (const Found& w : Windows())
      if (w.pid != notPid && Comm(w.pid) == comm && (!title || w.title == title)) {
        *out = w;
        return true;
      }
    usleep(2000);
  }
  return false;
}

// Waits until process pid has ended (at most a minute).
void WaitGone(long pid) {
  const double from = Now(), until = from + 60;
  while (Alive(pid) && Now() < until) usleep(5000);
  if (std::getenv("HANDOVER_VERBOSE"))
    std::fprintf(stderr, "  %s (%ld) ended after %.3f s%s\n", Comm(pid).c_str(), pid, Now() - from,
                 Alive(pid) ? " (still running)" : "");
}

// Waits (at most a minute) until process pid has no window of that title.
void WaitNoWindow(long pid, const char* title) {
  const double until = Now() + 60;
  for (;;) {
    bool there = false;
    for (const Found& w : Windows()) there = there || (w.pid == pid && w.title == title);
    if (!there || Now() >= until) return;
    usleep(2000);
  }
}

std::set<long> g_seen;

void EndAll() {
  for (const Found& w : Windows()) g_seen.insert(w.pid);
  for (long pid : g_seen)
    if (kill((pid_t)pid, 0) == 0) kill((pid_t)pid, SIGTERM);
}

bool PostTo(const Found& w, UINT msg, WPARAM wp) {
  HWND h = FindWindow(nullptr, w.title.c_str());
  if (!h) return false;
  g_seen.insert(w.pid);
  return PostMessage(h, msg, wp, 0) != 0;
}

// Closes every window of a program, its main frame among them, as its own hand-off does.
void CloseProgram(long pid) {
  for (const Found& w : Windows())
    if (w.pid == pid) PostTo(w, WM_CLOSE, 0);
}

void Report(const char* what, double seconds) { std::printf("%-34s %7.3f s\n", what, seconds); }

// Two groups, three customers, one estimate each in the first customer's drawer; the
// cabinet reopens at that customer.
std::string MakeCabinet() {
  ResetCabinet();
  CabinetState& s = Cabinet();
  const int year = 8;
  s.yearIndex = year;
  s.dataKind = 1;
  LoadGrpTable(year);
  for (int g = 0; g < 2; ++g) {
    std::memset(&s.grp.rec[g], 0, sizeof(cabinet::GrpRecord));
    cabinet::PutText(s.grp.rec[g].name, g == 0 ? "東" : "西");
    SaveGrpRecord(year, g);
  }
  const char* names[] = {"山田設備", "鈴木工業", "佐藤電気"};
  LoadTanTable(year, 0);
  for (int t = 0; t < 3; ++t) {
    cabinet::TanRecord& r = s.tan.rec[t];
    std::memset(&r, 0, sizeof r);
    cabinet::PutText(r.name, names[t]);
    SaveTanRecord(year, 0, t);
  }
  OpenCabinetAt(year, 0, 0);
  std::string stem;
  for (int i = 0; i < 5; ++i) {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "本社ビル改修工事");
    cabinet::PutText(rec.kenmei, "空調");
    cabinet::PutText(rec.mituNo, std::to_string(i + 1));
    InsertHikSlot(s.hik, 0, rec);
    WriteHikTable(year, 0, 0);
    stem = SaveHikRecord(nullptr, year, 0, 0, 0, 1);
  }
  WriteLastYearV3(year);
  WriteLastGroupV3(0);
  WriteLastTanV3(0);
  s.grpSlot = 0;
  s.tanSlot = 0;
  s.hikSlot = 0;
  return stem;
}

// What the cabinet does when it hands an estimate to the editor.
void CabinetHandsOver(int execType) {
  SetExecType(execType);
  WriteVaro4Param();
  MyWinExec("..\\varo4", "varo4");
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  SetCwd();
  char buf[256] = {};
  SetSystemDrv(GetPathIni(buf));
  if (Registry().empty()) {
    std::fprintf(stderr, "run through run-handover-bench (no window registry)\n");
    return 2;
  }
  const std::string stem = MakeCabinet();
  std::printf("hand-over                            seconds\n");
  int failures = 0;
  auto fail = [&](const char* what) {
    std::printf("%-34s   never came\n", what);
    for (const Found& w : Windows()) std::printf("    window of %s (%ld): %s\n", Comm(w.pid).c_str(), w.pid, w.title.c_str());
    ++failures;
  };

  // launcher -> cabinet
  Found launcher, cabinet, editor;
  SetExecType(1);
  if (WinExec("..\\start\\start", SW_SHOW) <= 31 || !WaitWindow("start", 0, nullptr, &launcher)) {
    std::fprintf(stderr, "the launcher did not start\n");
    EndAll();
    return 1;
  }
  g_seen.insert(launcher.pid);
  if (std::getenv("HANDOVER_VERBOSE"))
    for (const Found& w : Windows()) std::fprintf(stderr, "  window of %s (%ld)\n", Comm(w.pid).c_str(), w.pid);
  double t0 = Now();
  PostTo(launcher, WM_COMMAND, 2770 /* 見積書作成 */);
  if (WaitWindow("varo3", 0, nullptr, &cabinet)) Report("launcher -> cabinet", Now() - t0);
  else fail("launcher -> cabinet");
  g_seen.insert(cabinet.pid);
  WaitGone(launcher.pid);

  // cabinet -> editor: the cabinet's hand-off, the cabinet closing as it does
  t0 = Now();
  CabinetHandsOver(1);
  CloseProgram(cabinet.pid);
  if (WaitWindow("varo4", 0, nullptr, &editor)) Report("cabinet -> editor", Now() - t0);
  else fail("cabinet -> editor");
  g_seen.insert(editor.pid);
  WaitGone(cabinet.pid);

  // editor -> cabinet: 見積請求一覧へ of the item choice the editor opens with
  Found choice;
  WaitWindow("varo4", 0, "編集項目選択", &choice);
  t0 = Now();
  PostTo(choice, WM_COMMAND, 1075);
  const long firstCabinet = cabinet.pid;
  if (WaitWindow("varo3", firstCabinet, nullptr, &cabinet)) Report("editor -> cabinet", Now() - t0);
  else fail("editor -> cabinet");
  g_seen.insert(cabinet.pid);
  WaitGone(editor.pid);

  // editor -> launcher (ｽﾀｰﾄ画面), after the item choice was closed
  const long oldCabinet = cabinet.pid, oldEditor = editor.pid;
  CabinetHandsOver(1);
  CloseProgram(cabinet.pid);
  WaitGone(oldCabinet);
  if (WaitWindow("varo4", oldEditor, "編集項目選択", &choice)) {
    editor.pid = choice.pid;
    g_seen.insert(editor.pid);
    PostTo(choice, WM_COMMAND, 2 /* 取消 */);
    WaitNoWindow(choice.pid, "編集項目選択");
    Found frame;
    WaitWindow("varo4", 0, nullptr, &frame);
    for (const Found& w : Windows())
      if (w.pid == editor.pid && w.title.find("No.") != std::string::npos) frame = w;
    t0 = Now();
    PostTo(frame, WM_COMMAND, 32773);
    if (WaitWindow("start", launcher.pid, nullptr, &launcher)) Report("editor -> launcher", Now() - t0);
    else fail("editor -> launcher");
    g_seen.insert(launcher.pid);
    WaitGone(editor.pid);
  } else {
    fail("editor -> launcher");
  }

  // launcher -> batch print dialog: the launcher's batch printing opens the cabinet, whose
  // batch hand-off starts the editor on the print list.
  t0 = Now();
  PostTo(launcher, WM_COMMAND, 2768 /* 印刷 見積書 */);
  const long lastCabinet = cabinet.pid;
  if (WaitWindow("varo3", lastCabinet, nullptr, &cabinet)) {
    const double toCabinet = Now() - t0;
    g_seen.insert(cabinet.pid);
    WaitGone(launcher.pid);
    std::vector<prnfile::PrnEntry> list;
    for (int i = 0; i < 3; ++i) {
      prnfile::PrnEntry e;
      e.index = i;
      e.stem = cabinet::FieldText(Cabinet().hik.rec[i].stem);
      e.texts[0] = "山田設備";
      list.push_back(e);
    }
    prnfile::WritePrnFile(std::string((const char*)GetWorkDrv()) + "prnfile.txt", list);
    const double t1 = Now();
    Cabinet().hikSlot = 0;
    CabinetHandsOver(8);
    CloseProgram(cabinet.pid);
    Found dialog;
    if (WaitWindow("varo4", 0, "印刷", &dialog)) {
      Report("launcher -> cabinet (batch)", toCabinet);
      Report("cabinet -> batch print dialog", Now() - t1);
      Report("launcher -> batch print dialog", toCabinet + (Now() - t1));
      g_seen.insert(dialog.pid);
    } else {
      fail("cabinet -> batch print dialog");
    }
  } else {
    fail("launcher -> cabinet (batch)");
  }
  (void)stem;
  EndAll();
  return failures ? 1 : 0;
}
