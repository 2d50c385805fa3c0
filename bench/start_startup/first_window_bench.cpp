// Whole-process first-window times of the programs a user starts from the launcher, each
// against an empty Qt window built in this bench, under a private Xvfb: from starting the
// process to its first window mapped. Runs are paired: every start of a program follows a
// start of the empty window, so a busy machine weighs on both alike. Prints min, median
// and max per program and the ratio of the medians to the empty window's; one warm start
// of each first is not counted. The same window showing one line of Japanese text runs as
// a program too: the part of every program's time that is the toolkit's font start-up.
// The programs run from an installation laid out as `cmake --install` lays it (hard links
// of the built files), with the drawing library's stroke fonts and dictionaries in lib/cfg,
// where an installed library finds them.
//   first_window_bench [ROUNDS]   (12 by default)
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "firstmap.h"
#include "uldratest/testsupport.h"

namespace {

struct Program {
  const char* name;
  std::vector<std::string> argv;
  std::vector<double> ms, emptyMs;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 12;
  firstmap::Screen screen;
  if (!screen.conn) {
    std::fprintf(stderr, "no Xvfb\n");
    return 2;
  }
  plat::test::TempSuite suite;
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini", firstmap::kSettingsFolders);
  const std::vector<std::string> env = {"DISPLAY=" + screen.display, "QT_QPA_PLATFORM=xcb",
                                        "ULDRA_CWD=C:\\ULDRA\\start",
                                        "ULDRA_WINDOW_REGISTRY=" + suite.root() + "/windows",
                                        "ULDRA_ATOM_DIR=" + suite.root() + "/atoms"};
  const std::string dir = suite.root() + "/installed";
  for (const char* folder : {"lib", "start", "quenz", "varo5", "formater", "sound"})
    firstmap::LinkTree(std::filesystem::path(ULDRA_SUITE_PATH) / folder, std::filesystem::path(dir) / folder);
  firstmap::LinkTree(std::filesystem::path(ULDRA_SOURCE_DIR) / "data" / "cfg", std::filesystem::path(dir) / "lib" / "cfg");
  std::vector<Program> programs = {
      {"Qt window with one line of text", {EMPTY_WINDOW_PATH, "text"}, {}, {}},
      {"start", {dir + "/start/start", "1"}, {}, {}},
      {"quenz", {dir + "/quenz/quenz"}, {}, {}},
      {"VARO5", {dir + "/varo5/varo5"}, {}, {}},
      {"formater", {dir + "/formater/formater"}, {}, {}},
  };
  const std::vector<std::string> empty = {EMPTY_WINDOW_PATH};

  // Milliseconds to the first mapped window of the program; everything it started is
  // ended before the next start.
  auto once = [&](const std::vector<std::string>& args) {
    plat::test::ProgramOwner owner;
    screen.Drain();
    const double start = firstmap::NowMs();
    const int pid = owner.Start(args, env);
    const double ms = pid < 0 ? -1 : screen.WaitForMap(pid, start, 60000);
    owner.EndAll();
    if (pid > 0) waitpid(pid, nullptr, 0);
    return ms;
  };
  for (Program& p : programs) {
    once(empty);
    once(p.argv);
  }
  int failures = 0;
  for (int r = 0; r < rounds; ++r)
    for (Program& p : programs) {
      const double e = once(empty), m = once(p.argv);
      if (e < 0 || m < 0) {
        std::printf("%s: no window (round %d)\n", e < 0 ? "empty window" : p.name, r + 1);
        ++failures;
        continue;
      }
      p.emptyMs.push_back(e);
      p.ms.push_back(m);
    }
  // The last column: the median against the text window's (the first program).
  const double textMed = programs.front().ms.empty() ? -1 : Median(programs.front().ms);
  std::printf("first window (ms, %d paired starts)      min  median     max   empty median  ratio  ÷ text\n", rounds);
  for (const Program& p : programs) {
    if (p.ms.empty()) continue;
    const double med = Median(p.ms), emed = Median(p.emptyMs);
    std::printf("%-36s %7.1f %7.1f %7.1f %14.1f %6.2f %7.2f\n", p.name, *std::min_element(p.ms.begin(), p.ms.end()), med,
                *std::max_element(p.ms.begin(), p.ms.end()), emed, med / emed, textMed > 0 ? med / textMed : -1);
  }
  return failures ? 1 : 0;
}
