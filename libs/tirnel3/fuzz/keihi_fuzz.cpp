// The expense master keihi.mst and the small masters (units, construction items, support
// materials, remarks) of a trade folder, read into the callers' fixed arrays.
#include <cstring>
#include <string>

#include "tirnel3/keihi.h"
#include "tirnel3/smallmst.h"
#include "tirnel3fuzz.h"

namespace {

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  AddKeihiMst("現場管理費", 12, 1, 2, 3, 4, 5, 6, 7, 'A', 1);
  // An entry with an empty name under a second key, so the seed file covers both letters that the
  // target always asks for.
  AddKeihiMst("", 5, 0, 0, 0, 0, 0, 0, 0, 'B', 1);
  AddKeihiMst("一般管理費等", 8.5, 0, 1, 0, 1, 0, 1, 0, 'A', 1);
  uldra::fuzz::SaveSeedFile(dir, "keihi.mst", tirnel3::fuzz::MstFile(-1, "keihi.mst"));
  char units[3][TANNI_SLOT] = {"ｍ", "個", "式"};
  UpdateTanniMst(units, 3, 1);
  uldra::fuzz::SaveSeedFile(dir, "tanni.mst", tirnel3::fuzz::MstFile(-1, "tanni.mst"));
  char remarks[2][BIKOU_SLOT] = {"支給品", "別途工事"};
  int numbers[2] = {1, 20};
  UpdateBikouMst(remarks, numbers, 2, 1);
  uldra::fuzz::SaveSeedFile(dir, "bikou.mst", tirnel3::fuzz::MstFile(-1, "bikou.mst"));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  // The same bytes go into all six masters, so one input reaches every reader below, whichever
  // format it resembles.
  for (const char* name : {"keihi.mst", "tanni.mst", "kouji1.mst", "kouji2.mst", "hokyu.mst", "bikou.mst"})
    uldra::fuzz::WriteSuiteFile(tirnel3::fuzz::MstFile(-1, name), data, size);
  static char names[KEIHI_MAX][KEIHI_NAME];
  static double rates[KEIHI_MAX];
  static int v[7][KEIHI_MAX];
  // The two keys the seeds use, then the input's first byte as a key from 0 to 255; an empty input
  // gives 0.
  for (int key : {(int)'A', (int)'B', size ? (int)data[0] : 0}) {
    int n = GetKeihiMst(names, rates, v[0], v[1], v[2], v[3], v[4], v[5], v[6], key, 1);
    // The count has to be checked before the loop, which uses it to index names. Each name
    // returned must then end within its KEIHI_NAME bytes; slots past n are not looked at, since
    // the static arrays may still hold an earlier read.
    if (n < 0 || n > KEIHI_MAX) __builtin_trap();
    for (int i = 0; i < n; ++i)
      if (!std::memchr(names[i], 0, KEIHI_NAME)) __builtin_trap();
  }
  static char units[TANNI_MAX][TANNI_SLOT];
  if (GetTanniMst(units, 1) > TANNI_MAX) __builtin_trap();
  static char kouji[KOUJI_MAX][KOUJI_SLOT];
  // Both lists are read into the same array, the second over the first, because only the counts
  // matter here.
  if (GetKoujiMst(1, kouji, 1) > KOUJI_MAX || GetKoujiMst(2, kouji, 1) > KOUJI_MAX) __builtin_trap();
  static char hokyu[HOKYU_MAX][HOKYU_SLOT];
  if (GetHokyuMst(hokyu, 1) > HOKYU_MAX) __builtin_trap();
  static char remarks[BIKOU_MAX][BIKOU_SLOT];
  static int numbers[BIKOU_MAX];
  if (GetBikouMst(remarks, numbers, 1) > BIKOU_MAX) __builtin_trap();
  return 0;
}
