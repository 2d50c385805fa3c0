// A construction material of ﾕｰｻﾞ with 150 material types of 300 names each (a names file of
// 45,000 lines, 11 MB). Choosing another type saves the modified type and reads the next;
// deleting a 100-row range saves the type, takes the range out of the file and rereads.
// The *ByPieces runs do the same file work through the reference writer and reader that
// take every line of the file in pieces, for a comparison in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../libs/tirnel3/tests/itemfile_oracle.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaimst3model.h"

namespace {

// A formatted master line with the CR LF of the files.
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s + "\r\n";
}

struct Install {
  plat::test::TempSuite suite;
  Install() {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    const std::string folder = GetMstDrv(1, 0).c_str();
    plat::MakeDirs(folder);
    ZaiGroupRec group{};
    group.groupCode = 1;
    group.fileNo = 1;
    std::strcpy(group.name, "工事材料");
    UpdateZaiMst1(&group, 1, 1, 0);
    char line[4096];
    std::string kinds, names;
    for (int k = 1; k <= 150; ++k) {
      ZaiKindRec kind{};
      kind.kindCode = k;
      std::snprintf(kind.name, sizeof kind.name, "材料種類%03d", k);
      kinds += Crlf(FormatMst2(line, &kind, 1));
      for (int n = 1; n <= 300; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        std::snprintf(item.name, sizeof item.name, "材料名称%03d-%03d", k, n);
        std::strcpy(item.spec, "規格");
        std::strcpy(item.unit, "m");
        item.salePrices[0] = 1000 + n;
        item.costPrices[0] = 800 + n;
        names += Crlf(FormatMst3(line, &item, 1, k));
      }
    }
    plat::WriteWholeFile(folder + "zairyou2.mst", kinds);
    plat::WriteWholeFile(folder + "zai001-3.mst", names);
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

ZaiMst3Place TypeAt(int k) { return ZaiMst3Place{1, 0, 1, 1, k}; }
const std::string& NamesFile() {
  static const std::string path = std::string(GetMstDrv(1, 0).c_str()) + "zai001-3.mst";
  return path;
}

// Types 75 and 76 in turn: one cell edited, the type saved, the other read.
template <class Save, class Read>
void ChooseTypes(benchmark::State& state, Save save, Read read) {
  TheInstall();
  static ZaiMst3Table t;
  int k = 75;
  t.Read(TypeAt(k));
  for (auto _ : state) {
    t.CommitCell(0, 2, 0, std::to_string(state.iterations()).c_str());
    if (!save(t, k)) state.SkipWithError("save failed");
    k = k == 75 ? 76 : 75;
    if (read(t, k) != 300) state.SkipWithError("read failed");
  }
}

void BM_ChooseAnotherType(benchmark::State& state) {
  ChooseTypes(state, [](ZaiMst3Table& t, int k) { return t.Save(TypeAt(k)); },
              [](ZaiMst3Table& t, int k) { return t.Read(TypeAt(k)); });
}
BENCHMARK(BM_ChooseAnotherType)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeleteHundredRows(benchmark::State& state) {
  TheInstall();
  static ZaiMst3Table t, keep;
  keep.Read(TypeAt(100));
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(t.rows, keep.rows, sizeof t.rows);
    t.modified = true;
    t.Save(TypeAt(100));
    t.TakeSnapshot();
    t.CommitCell(0, 2, 0, "1");   // an edit made before the delete
    state.ResumeTiming();
    // As the editor deletes its own rows: the range leaves the table, one save, a reread.
    t.DeleteRows(100, 199);
    if (!t.Save(TypeAt(100))) state.SkipWithError("delete failed");
    if (t.Read(TypeAt(100)) != 200) state.SkipWithError("reread failed");
  }
}
BENCHMARK(BM_DeleteHundredRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// The two halves of a type change, each alone.
void BM_ReadType(benchmark::State& state) {
  TheInstall();
  static ZaiMst3Table t;
  for (auto _ : state)
    if (t.Read(TypeAt(75)) != 300) state.SkipWithError("read failed");
}
BENCHMARK(BM_ReadType)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveType(benchmark::State& state) {
  TheInstall();
  static ZaiMst3Table t;
  t.Read(TypeAt(75));
  for (auto _ : state)
    if (!t.Save(TypeAt(75))) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveType)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same through the reference writer and reader.
void BM_ChooseAnotherTypeByPieces(benchmark::State& state) {
  ChooseTypes(
      state,
      [](ZaiMst3Table& t, int k) { return itemfile_oracle::UpdateZaiMst3(t.rows, 1, 1, k, t.GetRowCount(), 1, 0) == 1; },
      [](ZaiMst3Table& t, int k) {
        std::memset(t.rows, 0, sizeof t.rows);
        return itemfile_oracle::GetZaiMst3(t.rows, NamesFile(), 1, k);
      });
}
BENCHMARK(BM_ChooseAnotherTypeByPieces)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReadTypeByPieces(benchmark::State& state) {
  TheInstall();
  static ZaiMst3Table t;
  for (auto _ : state)
    if (itemfile_oracle::GetZaiMst3(t.rows, NamesFile(), 1, 75) != 300) state.SkipWithError("read failed");
}
BENCHMARK(BM_ReadTypeByPieces)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveTypeByPieces(benchmark::State& state) {
  TheInstall();
  static ZaiMst3Table t;
  t.Read(TypeAt(75));
  for (auto _ : state)
    if (!itemfile_oracle::UpdateZaiMst3(t.rows, 1, 1, 75, t.GetRowCount(), 1, 0)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveTypeByPieces)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The 11 MB file is written before the first measurement, not during it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheInstall();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
