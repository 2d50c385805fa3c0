// An update of 50 MB into an installation: three archives with 2,000 members and 20
// plain files, extracted into the staging folder and swapped in (the whole run but the
// settings written after it).
#include <benchmark/benchmark.h>

#include <string>

#include "lzh_archive.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "updateinfo.h"
#include "updaterun.h"

namespace {

std::string Bytes(int n, size_t size) {
  std::string s;
  s.reserve(size);
  unsigned x = 88172645u ^ (unsigned)(n * 2654435761u);
  while (s.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s += "LAYOUT " + std::to_string(x) + " ";
    s.append(x % 48, (char)('a' + x % 26));
  }
  s.resize(size);
  return s;
}

void BM_UpdateRun(benchmark::State& state) {
  plat::test::TempSuite suite;
  plat::SetDrive('E', suite.root() + "/E");
  // 2,000 members of 24 KB in three archives (48 MB) and 20 plain files of 100 KB.
  for (int a = 0; a < 3; ++a) {
    std::string archive;
    for (int i = a; i < 2000; i += 3) unlha::AppendMember(archive, "f" + std::to_string(i) + ".lyt", Bytes(i, 24000), 1700000000);
    unlha::FinishArchive(archive);
    suite.Write("E:\\UPD\\ARC" + std::to_string(a) + ".lzh", archive);
  }
  std::string info;
  for (int n = 1; n <= 42; ++n) info += (n == 19 ? "pirsel1.ini" : n == 28 ? "積算" : "") + std::string("\r\n");
  for (int a = 0; a < 3; ++a) info += "1,1,ARC" + std::to_string(a) + ",layout" + std::to_string(a) + "\\\r\n";
  for (int i = 0; i < 20; ++i) {
    suite.Write("E:\\UPD\\P" + std::to_string(i) + ".TXT", Bytes(5000 + i, 100000));
    info += "1,0,P" + std::to_string(i) + ".TXT,doc\\\r\n";
  }
  suite.Write("E:\\UPD\\info.txt", info);
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n");
  suite.Write("C:\\ULDRA\\start\\zb2menu.ini", "");
  suite.Write("C:\\ULDRA\\BMP\\LAYER2L.BMP", "BM");
  plat::MessageBoxScript boxes;
  for (auto _ : state) {
    UpdateInfo ui;
    ReadInfoTxt("E:\\UPD\\", ui);
    UpdateRun run;
    run.source = "E:\\UPD\\";
    run.destination = "C:\\ULDRA\\start";
    run.info = &ui;
    if (RunUpdate(run) != 1 || boxes.boxes().back().text != "システムは正常に更新されました。") {
      state.SkipWithError("the update failed");
      break;
    }
  }
}
BENCHMARK(BM_UpdateRun)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
