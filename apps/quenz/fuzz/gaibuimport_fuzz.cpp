// A text file from anywhere imported into the outside masters, over masters from anywhere:
// the first byte chooses the separator, half-width names and the column assignment; the
// file runs to the first NUL byte, the rest are the masters (masterinput.h) the import
// reads and rewrites. The file is refused with a message or imported, its types never
// passing the master's room.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"
#include "gaibuimport.h"
#include "masterinput.h"
#include "tirnel3/master.h"

namespace {

constexpr int kTrade = 1, kKind = 2;

void Seeds(const std::string& dir) {
  std::string lines(1, '\0');
  for (int i = 1; i <= 310; ++i) lines += "ＡＢ名" + std::to_string(i) + ",VVF 2.0,m," + std::to_string(i * 10) + ",,,800,,,1.5\r\n";
  uldra::fuzz::SaveSeed(dir, "lines", lines + '\0' + quenzfuzz::MasterSeed(2));
  uldra::fuzz::SaveSeed(dir, "tabs-range", std::string(1, '\x05') + "ｹｰﾌﾞﾙ\tCV\t本\t1e9\t\t\t\t\t\t999\r\n\"q\tq\"\tx\n" + '\0' +
                                               quenzfuzz::MasterSeed(1));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 17)) return 0;
  tirnel3::fuzz::Install();
  static const std::string masters = (const char*)GetMstDrv(kTrade, kKind);
  const uint8_t opt = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t nul = rest.find('\0');
  const std::string file = rest.substr(0, nul);
  const quenzfuzz::MasterFiles m = quenzfuzz::SplitMasterInput(nul == std::string::npos ? "" : rest.substr(nul + 1));
  plat::MakeDirs(masters.c_str());
  const auto put = [](const std::string& path, const std::string& bytes) {
    uldra::fuzz::WriteSuiteFile(path, bytes.data(), bytes.size());
  };
  put(masters + "zairyou2.mst", m.kinds);
  put(masters + "zai001-3.mst", m.names);
  put("C:\\FUZZ\\import.txt", file);

  GaibuImportJob job;
  job.trade = kTrade;
  job.kind = kKind;
  job.file = "C:\\FUZZ\\import.txt";
  static const char kSeparators[] = {',', '\t', ' ', ','};
  job.separator = kSeparators[opt & 3];
  job.halfWidth = (opt >> 2) & 1;
  for (int i = 0; i < kImportItems; ++i) job.assign[i] = (opt & 0x08) ? (i * 5 + (opt >> 4)) % 17 - 2 : i;

  ZaiGroupRec group{};
  group.groupCode = 1;
  group.fileNo = 1;
  std::vector<ZaiKindRec> kinds(kZaiKindMax);
  const int n = GetZaiMst2_1(kinds.data(), group.groupCode, nullptr, kTrade, kKind);
  kinds.resize((size_t)(n > 0 ? n : 0));
  if (kinds.empty()) {
    ZaiKindRec k{};
    k.kindCode = 1;
    std::snprintf(k.name, sizeof k.name, "配管");
    kinds.push_back(k);
  }
  const size_t before = kinds.size();
  const GaibuImportResult r = ImportGaibuFile(nullptr, job, group, kinds, (int)(opt >> 4) % (int)kinds.size());
  if (kinds.size() > (size_t)kZaiKindMax || kinds.size() < before) __builtin_trap();
  if (r.written && r.linesImported == 0) __builtin_trap();

  // The masters go before the next input; a look-up applies the change notices now, so
  // that the folder listings the suite remembers of them go with this input.
  plat::RemoveTree(masters);
  plat::FileExists(masters);
  return 0;
}
