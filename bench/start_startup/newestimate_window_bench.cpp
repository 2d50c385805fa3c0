// varo4's first window on a new estimate, as the cabinet hands one over (a double click on a
// new estimate's card): each start gets an estimate made just before with the cabinet's own
// operations and the hand-over file the cabinet writes, and is timed from the start of the
// program to its first window mapped, under a private Xvfb. Given the suite folder of another
// build (the landed one), both builds start in turn, each on an estimate of its own, so that
// the load of the machine weighs on both alike. With --busy-disk a writer beside them rewrites
// files of 64 MB on the installation's disk, as a copy or an archive being written: a start
// that waits for the disk before its window shows waits behind them. Prints min, median and max per
// build; one start of each first is not counted. With --cut-short each start follows a swap of
// the data cut short (a restore killed between its renames), which the start puts back before
// anything else, under its box: the time is then to that box, the first window the user sees.
// With --killed-extracting a restore killed while it extracted leaves its staging folder (quenz
// clears it under its box before its window). With --busy-cpu N, N busy loops run beside them (the load of a machine that builds).
// With --program NAME another program of the suite is started in varo4's place, as the
// launcher starts it (start, varo3, quenz): its first window. NEWESTIMATE_BENCH_STRACE=<file>
// runs each start under strace -f -tt into <file>.<round>, to see where a start spends its time.
//   newestimate_window_bench [ROUNDS] [OTHER_SUITE_DIR] [--busy-disk] [--cut-short] [--busy-cpu N]
//                            [--killed-extracting] [--program NAME]   (12 rounds by default)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/records.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "firstmap.h"
#include "plat/cp932.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "uldratest/stagedkill.h"
#include "uldratest/testsupport.h"
#include "varo3start.h"

namespace {

namespace fs = std::filesystem;

struct Build {
  std::string name, varo4;
  std::vector<double> ms;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// One shelf with one customer, its drawer open as the cabinet leaves it for the hand-over.
void MakeCustomer() {
  ResetCabinet();
  CabinetState& s = Cabinet();
  const int year = 8;
  s.yearIndex = year;
  s.dataKind = 1;
  LoadGrpTable(year);
  std::memset(&s.grp.rec[0], 0, sizeof(cabinet::GrpRecord));
  cabinet::PutText(s.grp.rec[0].name, "東京");
  SaveGrpRecord(year, 0);
  LoadTanTable(year, 0);
  std::memset(&s.tan.rec[0], 0, sizeof(cabinet::TanRecord));
  cabinet::PutText(s.tan.rec[0].name, "株式会社テスト商事");
  SaveTanRecord(year, 0, 0);
  OpenCabinetAt(year, 0, 0);
  s.grpSlot = 0;
  s.tanSlot = 0;
}

// A new estimate on top of the drawer (新規), handed over as a double click on its card hands it.
bool NewEstimateHandedOver(int number) {
  cabinet::HikRecord rec{};
  cabinet::PutText(rec.kouji, "本社ビル電灯設備工事");
  cabinet::PutText(rec.kenmei, "第1期");
  cabinet::PutText(rec.mituNo, ("M-" + std::to_string(number)).c_str());
  if (CreateHikRecordOnTop(nullptr, rec, 1).empty()) return false;
  Cabinet().hikSlot = 0;
  SetExecType(1);
  return WriteVaro4Param() == 1;
}

// A swap of the data cut short, as a restore killed between its renames leaves it: a child
// replaces a file of the data folder and is killed once the file is renamed aside. True when
// it was left so.
bool SwapCutShort(int number) {
  static int point = 0;   // the kill point "renamed", found once
  for (int n = point ? point : 1; n < 40; ++n) {
    std::string at;
    const int status = plat::test::RunInChild(
        [&] {
          plat::test::KillStagedSwapAt(n);
          plat::StagedReplace swap(DataRestoreStaging());
          if (!swap.Begin()) return false;
          const std::string staged = swap.Stage(plat::Utf8ToSjis("C:\\ULDRA\\DATA\\単票\\restored.txt"));
          FILE* f = std::fopen(plat::HostPath(staged).c_str(), "wb");
          if (!f) return false;
          std::fprintf(f, "restored %d\n", number);
          std::fclose(f);
          return swap.Commit();
        },
        &at);
    if (at == "renamed") {
      point = n;
      return true;
    }
    if (status == 0 || point) return false;   // the swap ran through: no such point
  }
  return false;
}

// A restore killed while it extracted: its staging folder holds the files extracted so far (a
// few thousand), no swap began. The quenz started next clears them before its window.
bool RestoreKilledWhileExtracting(int number) {
  std::string at;
  const int status = plat::test::RunInChild(
      [&] {
        plat::StagedReplace swap(DataRestoreStaging());
        if (!swap.Begin()) return false;
        for (int i = 0; i < 3000; ++i) {
          const std::string staged = swap.Stage(plat::Utf8ToSjis("C:\\ULDRA\\DATA\\単票\\s") + std::to_string(i) + ".dt3");
          FILE* f = std::fopen(plat::HostPath(staged).c_str(), "wb");
          if (!f) return false;
          std::fprintf(f, "extracted %d %d\n", number, i);
          std::fclose(f);
        }
        raise(SIGKILL);
        return false;
      },
      &at);
  return status == 128 + SIGKILL;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 12;
  std::string other;
  bool busyDisk = false, cutShort = false, killedExtracting = false;
  std::string program = "varo4";
  int busyCpu = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--busy-disk") busyDisk = true;
    else if (a == "--cut-short") cutShort = true;
    else if (a == "--killed-extracting") killedExtracting = true;
    else if (a == "--busy-cpu" && i + 1 < argc) busyCpu = std::atoi(argv[++i]);
    else if (a == "--program" && i + 1 < argc) program = argv[++i];
    else if (std::atoi(a.c_str()) > 0) rounds = std::atoi(a.c_str());
    else other = a;
  }
  // Two estimates a round and the uncounted ones fit one drawer.
  rounds = std::min(rounds, cabinet::kHikSlots / 2 - 2);
  firstmap::Screen screen;
  if (!screen.conn) {
    std::fprintf(stderr, "no Xvfb\n");
    return 2;
  }
  plat::test::TempSuite suite;
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini", std::string(firstmap::kSettingsFolders) + "[TAX]\r\nRITU=10\r\n");
  // What a new installation holds: the masters the estimate's window lists.
  const fs::path sys = suite.host("C:\\ULDRA");
  fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data" / "install", sys,
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  for (const char* f : {"DATA/見積", "DATA/請求", "DATA/単票", "WORK"}) fs::create_directories(sys / f);
  // The cabinet's own start: in the launcher's folder, with its settings.
  setenv("ULDRA_CWD", "C:\\ULDRA\\start", 1);
  if (!SetCurrentDirectory("C:\\ULDRA\\start")) return 2;
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  MakeCustomer();

  std::vector<Build> builds;
  auto install = [&](const std::string& name, const fs::path& from) {
    const fs::path dir = fs::path(suite.root()) / ("installed-" + std::to_string(builds.size()));
    // The program's folder and those of the programs it starts beside it.
    for (const std::string& folder : {std::string("lib"), program, std::string("sound")})
      if (fs::exists(from / folder)) firstmap::LinkTree(from / folder, dir / folder);
    firstmap::LinkTree(fs::path(ULDRA_SOURCE_DIR) / "data" / "cfg", dir / "lib" / "cfg");
    builds.push_back({name, (dir / program / program).string(), {}});
  };
  install("this build", ULDRA_SUITE_PATH);
  if (!other.empty()) install(other, other);

  std::atomic<bool> stop{false};
  std::thread writer;
  if (busyDisk)
    writer = std::thread([&] {
      // Files rewritten again and again without a sync, as a copy or an archive is written:
      // the disk always has data to write, and a sync of the start waits behind it.
      std::vector<char> block(1 << 20, 'x');
      for (int n = 0; !stop; ++n) {
        const std::string file = suite.root() + "/busy-disk" + std::to_string(n % 2) + ".bin";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) break;
        for (int mb = 0; mb < 64 && !stop; ++mb)
          if (::write(fd, block.data(), block.size()) < 0) break;
        ::close(fd);
      }
      for (int n = 0; n < 2; ++n) ::unlink((suite.root() + "/busy-disk" + std::to_string(n) + ".bin").c_str());
    });

  // Busy loops in processes of their own, as the compilers of a build: the starts share the
  // cores with them.
  std::vector<pid_t> spinners;
  for (int i = 0; i < busyCpu; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (volatile unsigned long n = 0;; ++n) {
      }
    }
    if (pid > 0) spinners.push_back(pid);
  }

  const std::vector<std::string> env = {"DISPLAY=" + screen.display, "QT_QPA_PLATFORM=xcb",
                                        "ULDRA_CWD=C:\\ULDRA\\start",
                                        "ULDRA_WINDOW_REGISTRY=" + suite.root() + "/windows",
                                        "ULDRA_ATOM_DIR=" + suite.root() + "/atoms"};
  int number = 0, failures = 0;
  // Milliseconds to varo4's first mapped window on a new estimate; -1 when none came.
  auto once = [&](const Build& b) {
    if (!NewEstimateHandedOver(++number)) return -1.0;
    if (cutShort && !SwapCutShort(number)) return -1.0;
    if (killedExtracting && !RestoreKilledWhileExtracting(number)) return -1.0;
    plat::test::ProgramOwner owner;
    screen.Drain();
    const double start = firstmap::NowMs();
    std::vector<std::string> command = {b.varo4};
    if (program == "start") command.push_back("1");
    const char* trace = std::getenv("NEWESTIMATE_BENCH_STRACE");
    if (trace && *trace)
      command.insert(command.begin(), {"/usr/bin/strace", "-f", "-tt", "-o", trace + ("." + std::to_string(number))});
    const int pid = owner.Start(command, env);
    // Traced, the window is the traced program's, not strace's.
    const double ms = pid < 0 ? -1 : screen.WaitForMap(trace && *trace ? -1 : pid, start, 60000);
    // NEWESTIMATE_BENCH_SHOT=<png>: the screen two seconds after the first window, to look at.
    if (const char* shot = std::getenv("NEWESTIMATE_BENCH_SHOT"); shot && ms >= 0) {
      usleep(2000000);
      std::system(("import -display " + screen.display + " -window root '" + shot + "'").c_str());
    }
    owner.EndAll();
    if (pid > 0) waitpid(pid, nullptr, 0);
    return ms;
  };
  for (Build& b : builds) once(b);
  for (int r = 0; r < rounds; ++r)
    for (Build& b : builds) {
      const double ms = once(b);
      if (ms < 0) {
        std::printf("%s: no window (round %d)\n", b.name.c_str(), r + 1);
        ++failures;
        continue;
      }
      b.ms.push_back(ms);
    }
  stop = true;
  if (writer.joinable()) writer.join();
  for (pid_t pid : spinners) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  const std::string how = std::string(busyDisk ? ", busy disk" : "") + (cutShort ? ", after a swap cut short" : "") +
                         (killedExtracting ? ", after a restore killed while it extracted" : "") +
                         (busyCpu ? ", " + std::to_string(busyCpu) + " busy loops" : "");
  std::printf("%s on a new estimate, first window (ms, %d rounds%s)      min  median     max\n",
              program.c_str(), rounds, how.c_str());
  for (const Build& b : builds) {
    if (b.ms.empty()) continue;
    std::printf("%-56s %7.1f %7.1f %7.1f\n", b.name.c_str(), *std::min_element(b.ms.begin(), b.ms.end()),
                Median(b.ms), *std::max_element(b.ms.begin(), b.ms.end()));
  }
  return failures ? 1 : 0;
}
