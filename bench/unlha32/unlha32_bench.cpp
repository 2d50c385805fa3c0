// The archiver against Debian's lhasa: 20 MB of estimate files archived with -lh5- and
// extracted by both in one run, 100 MB of random data archived, and the peak memory of
// extracting a member of 1 GiB. BM_WholeProcessAgainstPeers runs the archiver as a program
// of its own (unlha32_cmd) beside lhasa (extraction into a fresh folder and over the files
// already there) and gzip -6 (archiving), round by round, and reports the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "unlha32/unlha32.h"

namespace {

// Sheet-like files: fixed records with names, numbers and zero padding.
void MakeEstimateFiles(plat::test::TempSuite& suite) {
  std::mt19937 rng(11);
  const char* names[] = {"VVFケーブル 2.0-3C", "PF管 22", "ｱｳﾄﾚｯﾄﾎﾞｯｸｽ", "埋込ｺﾝｾﾝﾄ 2P15A", "配線器具取付"};
  for (int f = 0; f < 100; ++f) {
    std::string data;
    while (data.size() < 200000) {
      std::string rec = names[rng() % 5];
      rec += std::to_string(rng() % 1000) + "," + std::to_string(rng() % 100000);
      rec.resize(669, '\0');
      data += rec;
    }
    data.resize(200000);
    suite.Write("C:\\DATA\\見積\\03071" + std::to_string(100 + f) + "a1.dt2", data);
  }
}

double Seconds(DWORD from, DWORD to) { return (to - from) / 1000.0; }

// Peak resident memory since the last reset, in MB.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void BM_EstimatesAgainstLhasa(benchmark::State& state) {
  plat::test::TempSuite suite;
  MakeEstimateFiles(suite);
  _chdir("C:\\DATA");
  char out[256];
  const bool lhasa = std::system("command -v lha > /dev/null 2>&1") == 0;
  for (auto _ : state) {
    plat::RemoveTree("C:\\OUT");
    plat::MakeDirs("C:\\OUT\\lhasa");
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "a -rx C:\\OUT\\data1.lzh *.*", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t1 = GetTickCount();
    if (ArcCommand(nullptr, "x -xmcn C:\\OUT\\data1.lzh C:\\OUT\\back\\", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t2 = GetTickCount();
    if (lhasa) {
      std::string cmd = "cd '" + suite.host("C:\\OUT\\lhasa") + "' && lha xq '" + suite.host("C:\\OUT\\data1.lzh") + "'";
      if (std::system(cmd.c_str()) != 0) state.SkipWithError("lhasa failed");
    }
    DWORD t3 = GetTickCount();
    state.counters["archive_s"] = Seconds(t0, t1);
    state.counters["extract_s"] = Seconds(t1, t2);
    state.counters["lhasa_extract_s"] = lhasa ? Seconds(t2, t3) : -1;
    state.counters["ratio"] = double(plat::FileSize("C:\\OUT\\data1.lzh")) / 20e6;
  }
}
BENCHMARK(BM_EstimatesAgainstLhasa)->Iterations(3)->Unit(benchmark::kMillisecond);

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Runs argv (a host program looked up in PATH when it has no '/') in folder `dir`, with
// `env` added and stdout into `outFile` when given. The wall-clock seconds of the whole
// process, or -1 when it failed.
double TimeProgram(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env = {},
                   const std::string& outFile = "") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // What the last program left unwritten goes to the disk first: no program pays for
  // another's files, and the files it replaces lie on the disk as old files do.
  sync();
  const double t0 = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (!outFile.empty()) {
      const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  const double t1 = Now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t1 - t0 : -1;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string ThisFolder() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path().string();
}

void BM_WholeProcessAgainstPeers(benchmark::State& state) {
  plat::test::TempSuite suite;
  MakeEstimateFiles(suite);
  const std::string cmd = ThisFolder() + "/unlha32_cmd";
  const bool lhasa = std::system("command -v lha > /dev/null 2>&1") == 0;
  const bool gzip = std::system("command -v gzip > /dev/null 2>&1") == 0;
  const std::string data = suite.host("C:\\DATA\\見積");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  plat::MakeDirs("C:\\OUT");
  const std::string out = suite.host("C:\\OUT"), archive = out + "/data1.lzh";
  std::vector<double> ours[3], peer[3], ratio[3];  // archive, extract fresh, extract over
  int round = 0;
  for (auto _ : state) {
    // Ours first in even rounds, the peer first in odd ones: neither always meets a warmer cache.
    const bool oursFirst = round++ % 2 == 0;
    double o[3] = {-1, -1, -1}, p[3] = {-1, -1, -1};
    auto archiveOurs = [&] {
      std::filesystem::remove(archive);
      o[0] = TimeProgram({cmd, "a", "-rx", "C:\\OUT\\data1.lzh", "*.*"}, "", {"ULDRA_CWD=C:\\DATA"});
    };
    auto archivePeer = [&] {
      std::vector<std::string> argv = {"gzip", "-6", "-c"};
      argv.insert(argv.end(), names.begin(), names.end());
      if (gzip) p[0] = TimeProgram(argv, data, {}, out + "/data1.gz");
    };
    auto freshOurs = [&] {
      std::filesystem::remove_all(out + "/back");
      o[1] = TimeProgram({cmd, "x", "C:\\OUT\\data1.lzh", "C:\\OUT\\back\\"}, "");
    };
    auto freshPeer = [&] {
      std::filesystem::remove_all(out + "/lhasa");
      std::filesystem::create_directories(out + "/lhasa");
      if (lhasa) p[1] = TimeProgram({"lha", "xqf", archive}, out + "/lhasa");
    };
    auto overOurs = [&] { o[2] = TimeProgram({cmd, "x", "C:\\OUT\\data1.lzh", "C:\\OUT\\back\\"}, ""); };
    auto overPeer = [&] {
      if (lhasa) p[2] = TimeProgram({"lha", "xqf", archive}, out + "/lhasa");
    };
    if (oursFirst) {
      archiveOurs(), archivePeer(), freshOurs(), freshPeer(), overOurs(), overPeer();
    } else {
      archivePeer(), archiveOurs(), freshPeer(), freshOurs(), overPeer(), overOurs();
    }
    for (int k = 0; k < 3; ++k) {
      if (o[k] < 0) state.SkipWithError("the archiver failed");
      ours[k].push_back(o[k]);
      if (p[k] > 0) {
        peer[k].push_back(p[k]);
        ratio[k].push_back(o[k] / p[k]);
      }
    }
  }
  state.counters["archive_s"] = Median(ours[0]);
  state.counters["gzip6_s"] = Median(peer[0]);
  state.counters["archive_vs_gzip6"] = Median(ratio[0]);
  state.counters["fresh_s"] = Median(ours[1]);
  state.counters["lhasa_fresh_s"] = Median(peer[1]);
  state.counters["fresh_vs_lhasa"] = Median(ratio[1]);
  state.counters["over_s"] = Median(ours[2]);
  state.counters["lhasa_over_s"] = Median(peer[2]);
  state.counters["over_vs_lhasa"] = Median(ratio[2]);
}
BENCHMARK(BM_WholeProcessAgainstPeers)->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_ArchiveRandom100MB(benchmark::State& state) {
  plat::test::TempSuite suite;
  std::mt19937_64 rng(3);
  std::string data(100u << 20, '\0');
  for (size_t i = 0; i + 8 <= data.size(); i += 8) {
    uint64_t v = rng();
    std::memcpy(&data[i], &v, 8);
  }
  suite.Write("C:\\IN\\random.bin", data);
  data.clear();
  data.shrink_to_fit();
  char out[256];
  for (auto _ : state) {
    DeleteFile("C:\\random.lzh");
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "a C:\\random.lzh C:\\IN\\random.bin", out, sizeof out) != 0) state.SkipWithError(out);
    state.counters["archive_s"] = Seconds(t0, GetTickCount());
  }
}
BENCHMARK(BM_ArchiveRandom100MB)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ExtractOneGiBMember(benchmark::State& state) {
  plat::test::TempSuite suite;
  // A text pattern, so that the member is coded and every byte is really written.
  std::string block;
  while (block.size() < (1u << 20)) block += "ケーブルラック 200W 支持金物共 " + std::to_string(block.size() % 97) + "\r\n";
  block.resize(1u << 20);
  plat::MakeDirs("C:\\IN");
  {
    std::ofstream f(suite.host("C:\\IN\\big.dat"), std::ios::binary);
    for (int i = 0; i < 1024; ++i) f.write(block.data(), block.size());
  }
  char out[256];
  if (ArcCommand(nullptr, "a C:\\big.lzh C:\\IN\\big.dat", out, sizeof out) != 0) state.SkipWithError(out);
  std::filesystem::remove(suite.host("C:\\IN\\big.dat"));
  for (auto _ : state) {
    plat::RemoveTree("C:\\OUT");
    ResetPeak();
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "x C:\\big.lzh C:\\OUT\\", out, sizeof out) != 0) state.SkipWithError(out);
    state.counters["extract_s"] = Seconds(t0, GetTickCount());
    state.counters["peak_MB"] = PeakMb();
  }
  plat::RemoveTree("C:\\OUT");
}
BENCHMARK(BM_ExtractOneGiBMember)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
