// Hand-overs between the programs, measured as a user meets them: from the command that
// leaves one program to the first window of the next one. Runs inside an installation that
// run-handover-bench prepares (drive table, settings, programs beside each other) under a
// display; builds a small cabinet with the cabinet's own operations, then, in each of
// HANDOVER_ROUNDS rounds (20 by default), from a launcher started anew:
//   launcher -> cabinet          (見積書作成 of the launcher)
//   cabinet -> editor            (the cabinet's hand-off: param.txt, then the editor started)
//   editor -> cabinet            (見積/請求一覧 of the editor)
//   editor -> launcher           (ｽﾀｰﾄ画面 of the editor)
//   launcher -> batch print      (見積書一括印刷 of the launcher, then the cabinet's batch
//                                 hand-off, until the editor's print dialog)
// Windows are addressed by the handle they were found with, never by a title looked up
// again (the launcher takes its title from the settings once it is up). A hand-over that
// does not come is a failure: a line says which one and what was running instead, and
// the status is 1. Every program of the installation is ended after each round.
#include <dirent.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cabinet/identity.h"
#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "plat/process.h"
#include "plat/window.h"
#include "plat/windowlist.h"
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

void Pause(double seconds) {
  timespec ts{(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  nanosleep(&ts, nullptr);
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

// The running programs of this installation: every process whose environment names this
// bench's window registry (the programs pass their environment on), the bench apart.
std::vector<long> OurProcesses() {
  std::vector<long> out;
  const std::string want = "ULDRA_WINDOW_REGISTRY=" + Registry();
  DIR* d = opendir("/proc");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    const long pid = std::atol(e->d_name);
    if (pid <= 0 || pid == (long)getpid() || !Alive(pid)) continue;
    std::ifstream f("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string var;
    while (std::getline(f, var, '\0'))
      if (var == want) {
        out.push_back(pid);
        break;
      }
  }
  closedir(d);
  return out;
}

struct Found {
  HWND hwnd = nullptr;  // reaches the window whatever its title becomes
  long pid = 0;
  std::string title;  // Shift-JIS, as registered
};

// The registered top-level windows of programs still running.
std::vector<Found> Windows() {
  std::vector<Found> out;
  for (const plat::TopLevelWindow& w : plat::ListTopLevelWindows())
    if (w.pid != (long)getpid() && Alive(w.pid)) out.push_back({w.hwnd, w.pid, w.title});
  return out;
}

// Waits (at most a minute) for a window of the program `comm` in a process other than
// `notPid`; with `title` only a window of that title counts.
bool WaitWindow(const char* comm, long notPid, const char* title, Found* out) {
  const double until = Now() + 60;
  while (Now() < until) {
    for (const Found& w : Windows())
      if (w.pid != notPid && Comm(w.pid) == comm && (!title || w.title == title)) {
        *out = w;
        return true;
      }
    Pause(0.002);
  }
  return false;
}

// Waits until process pid has ended (at most a minute).
void WaitGone(long pid) {
  const double from = Now(), until = from + 60;
  while (Alive(pid) && Now() < until) Pause(0.005);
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
    Pause(0.002);
  }
}

// Ends every program of the installation: asked first, then made to.
void EndAll() {
  for (long pid : OurProcesses()) kill((pid_t)pid, SIGTERM);
  const double until = Now() + 10;
  while (!OurProcesses().empty() && Now() < until) Pause(0.01);
  for (long pid : OurProcesses()) kill((pid_t)pid, SIGKILL);
  const double last = Now() + 10;
  while (!OurProcesses().empty() && Now() < last) Pause(0.01);
}

// What was there when a hand-over failed: the programs running and their windows.
std::string Why(const char* expected) {
  std::string text;
  bool there = false;
  for (long pid : OurProcesses()) {
    const std::string comm = Comm(pid);
    there = there || comm == expected;
    int windows = 0;
    std::string titles;
    for (const Found& w : Windows())
      if (w.pid == pid) {
        ++windows;
        titles += " \"" + w.title + "\"";
      }
    text += "\n    running: " + comm + " (" + std::to_string(pid) + ")" +
            (windows ? ", windows:" + titles : std::string(", no window"));
  }
  if (!there) text = std::string("\n    no ") + expected + " process" + text;
  return text;
}

// Posts to the window found; a window or program that went away meanwhile is told.
bool PostTo(const Found& w, UINT msg, WPARAM wp, std::string* why) {
  if (w.hwnd && PostMessage(w.hwnd, msg, wp, 0)) return true;
  *why = "the command could not be posted: the window of " + Comm(w.pid) + " (" + std::to_string(w.pid) +
         ") is gone";
  return false;
}

// Closes every window of a program, its main frame among them, as its own hand-off does.
void CloseProgram(long pid) {
  for (const Found& w : Windows())
    if (w.pid == pid) PostMessage(w.hwnd, WM_CLOSE, 0, 0);
}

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
    stem = CreateHikRecordOnTop(nullptr, rec, 1);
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

// The figures of one hand-over over all rounds, and its failures.
struct Figures {
  std::vector<double> seconds;
  int failures = 0;
};
std::vector<std::pair<std::string, Figures>> g_figures;

Figures& FiguresOf(const char* what) {
  for (auto& [name, f] : g_figures)
    if (name == what) return f;
  g_figures.emplace_back(what, Figures());
  return g_figures.back().second;
}

int g_round = 0;

void Report(const char* what, double seconds) {
  FiguresOf(what).seconds.push_back(seconds);
  if (std::getenv("HANDOVER_VERBOSE")) std::printf("round %2d  %-34s %7.3f s\n", g_round, what, seconds);
}

// A failure says what failed and what the bench found instead.
void Fail(const char* what, const std::string& why) {
  ++FiguresOf(what).failures;
  std::printf("round %2d  %-34s FAILED: %s\n", g_round, what, why.c_str());
}

// One round of the five hand-overs, from a launcher started anew; 0 when all came.
int Round() {
  int failures = 0;
  auto fail = [&](const char* what, const char* expected, const std::string& why = "never came") {
    Fail(what, why + Why(expected));
    ++failures;
  };
  std::string why;

  // launcher -> cabinet
  Found launcher, cabinet, editor;
  SetExecType(1);
  if (WinExec("..\\start\\start", SW_SHOW) <= 31 || !WaitWindow("start", 0, nullptr, &launcher)) {
    fail("launcher start", "start");
    return failures;
  }
  double t0 = Now();
  if (!PostTo(launcher, WM_COMMAND, 2770 /* 見積書作成 */, &why)) fail("launcher -> cabinet", "varo3", why);
  else if (WaitWindow("varo3", 0, nullptr, &cabinet)) Report("launcher -> cabinet", Now() - t0);
  else fail("launcher -> cabinet", "varo3");
  if (!cabinet.pid) return failures;
  WaitGone(launcher.pid);

  // cabinet -> editor: the cabinet's hand-off, the cabinet closing as it does
  t0 = Now();
  CabinetHandsOver(1);
  CloseProgram(cabinet.pid);
  if (WaitWindow("varo4", 0, nullptr, &editor)) Report("cabinet -> editor", Now() - t0);
  else return fail("cabinet -> editor", "varo4"), failures;
  WaitGone(cabinet.pid);

  // editor -> cabinet: 見積請求一覧へ of the item choice the editor opens with
  Found choice;
  if (!WaitWindow("varo4", 0, "編集項目選択", &choice)) return fail("editor item choice", "varo4"), failures;
  t0 = Now();
  const long firstCabinet = cabinet.pid;
  if (!PostTo(choice, WM_COMMAND, 1075, &why)) return fail("editor -> cabinet", "varo3", why), failures;
  if (WaitWindow("varo3", firstCabinet, nullptr, &cabinet)) Report("editor -> cabinet", Now() - t0);
  else return fail("editor -> cabinet", "varo3"), failures;
  WaitGone(editor.pid);

  // editor -> launcher (ｽﾀｰﾄ画面), after the item choice was closed
  const long oldCabinet = cabinet.pid, oldEditor = editor.pid;
  CabinetHandsOver(1);
  CloseProgram(cabinet.pid);
  WaitGone(oldCabinet);
  if (!WaitWindow("varo4", oldEditor, "編集項目選択", &choice)) return fail("editor item choice", "varo4"), failures;
  editor.pid = choice.pid;
  if (!PostTo(choice, WM_COMMAND, 2 /* 取消 */, &why)) return fail("editor item choice", "varo4", why), failures;
  WaitNoWindow(choice.pid, "編集項目選択");
  Found frame;
  WaitWindow("varo4", 0, nullptr, &frame);
  for (const Found& w : Windows())
    if (w.pid == editor.pid && w.title.find("No.") != std::string::npos) frame = w;
  t0 = Now();
  const long firstLauncher = launcher.pid;
  if (!PostTo(frame, WM_COMMAND, 32773, &why)) return fail("editor -> launcher", "start", why), failures;
  if (WaitWindow("start", firstLauncher, nullptr, &launcher)) Report("editor -> launcher", Now() - t0);
  else return fail("editor -> launcher", "start"), failures;
  WaitGone(editor.pid);

  // launcher -> batch print dialog: the launcher's batch printing opens the cabinet, whose
  // batch hand-off starts the editor on the print list.
  t0 = Now();
  const long lastCabinet = cabinet.pid;
  if (!PostTo(launcher, WM_COMMAND, 2768 /* 印刷 見積書 */, &why))
    return fail("launcher -> cabinet (batch)", "varo3", why), failures;
  if (!WaitWindow("varo3", lastCabinet, nullptr, &cabinet)) return fail("launcher -> cabinet (batch)", "varo3"), failures;
  const double toCabinet = Now() - t0;
  WaitGone(launcher.pid);
  std::vector<prnfile::PrnEntry> list;
  for (int i = 0; i < 3; ++i) {
    prnfile::PrnEntry e;
    e.index = i;
    e.stem = cabinet::FieldText(Cabinet().hik.rec[i].stem);
    e.texts[0] = "山田設備";
    e.identity = cabinet::HandedHikText(Cabinet().hik.rec[i]);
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
  } else {
    fail("cabinet -> batch print dialog", "varo4");
  }
  return failures;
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
  const char* roundsText = std::getenv("HANDOVER_ROUNDS");
  const int rounds = roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 20;
  MakeCabinet();
  int failures = 0;
  for (g_round = 1; g_round <= rounds; ++g_round) {
    failures += Round();
    // Every round begins with nothing of the suite running.
    EndAll();
  }
  std::printf("hand-over (%d rounds)                 came  failed    min   median     max (s)\n", rounds);
  for (auto& [name, f] : g_figures) {
    std::vector<double> v = f.seconds;
    std::sort(v.begin(), v.end());
    if (v.empty()) {
      std::printf("%-34s %6d %7d\n", name.c_str(), 0, f.failures);
      continue;
    }
    std::printf("%-34s %6zu %7d %7.3f %7.3f %7.3f\n", name.c_str(), v.size(), f.failures, v.front(),
                v[v.size() / 2], v.back());
  }
  if (failures) std::printf("%d hand-overs failed\n", failures);
  return failures ? 1 : 0;
}
