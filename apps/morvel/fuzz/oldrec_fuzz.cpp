// The old records of versions 3, 4 and 5 from any bytes: sheet blocks of both row sizes,
// attribute, drawer and cabinet records, each converted; then the bytes as a version-5
// group file, shelf, drawer and sheet of the cabinet walks of versions 3 to 5 and as the
// single-sheet ledger; last a whole run of the version the input's length picks, whose
// masters step reads the bytes as material masters through that version's reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convoldrec.h"
#include "convsteps.h"
#include "convver345.h"
#include "fuzzsupport.h"
#include "morvelfuzz.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

// A path made of a pattern with one "%s" and a stem.
std::string Named(const char* pattern, const std::string& stem) {
  std::string path = pattern;
  return path.replace(path.find("%s"), 2, stem);
}

template <typename T>
void Fill(T* rec, const uint8_t* data, size_t size) {
  std::memset(rec, 0, sizeof *rec);
  std::memcpy(rec, data, size < sizeof *rec ? size : sizeof *rec);
}

// Seeds from installations of versions 3, 4 and 5 that the suite's generator lays: each
// file of their cabinets, ledgers and masters (its first records), and inputs that the
// walks follow to the end: a drawer file whose first record's stem is also set at the stem
// offsets of the group, shelf (versions 3 and 4-5) and drawer records (versions 3 and
// 4-5), with a year letter and with two digits.
constexpr size_t kSeedBytes = 8192;

const char* const kInstallation = R"(
  "cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 2}, {"kouji": "属性なし", "atr": false}]}]}]}],
  "ledgers": [{"name": "t001", "sheets": 2, "rows": 20}],
  "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 2}
)";

void WriteSeeds(const std::string& folder) {
  namespace fs = std::filesystem;
  for (int version : {3, 4, 5}) {
    const std::string root = morvelfuzz::MakeOldInstallation(version, kInstallation);
    if (root.empty()) continue;
    std::error_code ec;
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      if (!e.is_regular_file()) continue;
      const std::string bytes = morvelfuzz::HostBytes(e.path().string(), kSeedBytes);
      if (bytes.empty()) continue;
      uldra::fuzz::SaveSeed(folder, "v" + std::to_string(version) + "-" + std::to_string(++n), bytes);
      const std::string name = e.path().filename().string();
      const size_t stemAt = version == 3 ? 342 : 562;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hik") == 0 && bytes.size() > stemAt + 10) {
        std::string walk = bytes.substr(0, 700);
        const std::string stem = FieldStem(walk.data() + stemAt, 10);
        for (size_t at : {53, 187, 307, 342, 562}) {
          std::memset(&walk[at], 0, 10);
          std::memcpy(&walk[at], stem.data(), stem.size());
        }
        uldra::fuzz::SaveSeed(folder, "walk-v" + std::to_string(version) + "-" + stem, walk);
      }
    }
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;
  static auto v3 = std::make_unique<V3SheetBlock>();
  static auto v4 = std::make_unique<V4SheetBlock>();
  static auto sheet = std::make_unique<SheetBlock>();
  static auto atr = std::make_unique<SheetAtr>();
  uldra::fuzz::Root();

  Fill(v3.get(), data, size);
  ConvertV3Sheet(*sheet, *v3);
  Fill(v4.get(), data, size);
  int bad = 0;
  for (int version : {4, 5}) {
    ConvertV4Sheet(*v4, *sheet, version, &bad);
    ConvertV4TanpSheet(*v4, *sheet, version);
  }
  V3SheetAtr oldAtr;
  Fill(&oldAtr, data, size);
  ConvertV3Atr(oldAtr, *atr);
  V3HikRecord oldHik;
  Fill(&oldHik, data, size);
  uint8_t rec[572] = {}, out[572];
  ConvertV3HikRecord(oldHik, out);
  std::memcpy(rec, data, size < sizeof rec ? size : sizeof rec);
  for (bool redate : {false, true}) {
    CopyGrpRecord(rec, out, redate);
    CopyTanRecord(rec, out, redate);
    CopyHikRecord(rec, out, redate);
  }

  // The walks over the bytes as every cabinet file the first group names. The source's
  // folders and settings are made once; each input writes its files and the target's
  // settings, and takes all of it away again before it ends, so that every input starts
  // from the same folders (and leaves the suite's remembered listings as it found them).
  static const bool made = [] {
    plat::MakeDirs("C:\\OLD\\DATA\\見積\\");
    plat::MakeDirs("C:\\OLD\\DATA\\単票\\");
    plat::MakeDirs("C:\\OLD\\MASTER\\電気\\1\\");
    uldra::fuzz::KeepLoaded({"dralin500.dll", "dralin400.dll"});
    plat::WriteWholeFile("C:\\OLD\\pirsel1.ini", "[DIR]\r\nDATA=C:\\OLD\\DATA\\\r\nLAYOUT=C:\\OLD\\LAYOUT\\\r\nMASTER=C:\\OLD\\MASTER\\\r\n");
    return true;
  }();
  (void)made;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  morvelfuzz::LayTarget();
  std::vector<std::string> laid = {"C:\\OLD\\DATA\\97.grp", "C:\\OLD\\DATA\\a.grp", "C:\\OLD\\DATA\\単票\\daichou.tnp"};
  const std::string stem = FieldStem(bytes.size() > 53 ? bytes.data() + 53 : "", bytes.size() > 63 ? 10 : 0);
  if (!stem.empty() && stem.find_first_of("\\/:\"") == std::string::npos && stem != "." && stem != "..")
    for (const char* file : {"C:\\OLD\\DATA\\%s.tan", "C:\\OLD\\DATA\\見積\\%s.hik", "C:\\OLD\\DATA\\見積\\%s.dt1"})
      laid.push_back(Named(file, stem));
  for (const char* name : {"zairyou1.mst", "zairyou2.mst", "zai001-3.mst"})
    laid.push_back(std::string("C:\\OLD\\MASTER\\電気\\1\\") + name);
  for (const std::string& path : laid) morvelfuzz::Lay(path, bytes);

  // The version the input's length picks is converted whole; the walks of the other two
  // are run on their own, one after the other into one staging (the whole run takes the
  // same walks for its version).
  const int whole = 3 + (int)(size % 3);
  {
    ConvRun run(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);
    if (run.Open("") && EmptyTargetHolders(run))
      for (int version : {3, 4, 5})
        if (version != whole && ConvertOldYears(run, version) && version > 3) ConvertOldLedger(run, version);
  }
  static int (*const convert[])(HWND, const ConvStatus&, const std::string&, const std::string&, ConvReport*) = {
      ConvertVer3, ConvertVer4, ConvertVer5};
  convert[whole - 3](nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource, nullptr);

  for (const std::string& path : laid) plat::RemoveTree(path);
  morvelfuzz::ClearUp(boxes);
  return 0;
}
