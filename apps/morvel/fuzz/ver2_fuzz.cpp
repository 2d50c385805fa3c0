// What the version-2 converter reads of an older installation: a year's group file, a
// shelf file, a drawer file, an attribute file, a level-1 sheet file and a keihi.mst, from
// any bytes. The input is cut at "\0\0\0\0" into the first five files (the keihi.mst part
// serves as the material masters too), the rest is the sheet file; the stems that link them
// are set so that the walk reaches every one, and a whole version-2 run goes over them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convrun.h"
#include "convver2.h"
#include "fuzzsupport.h"
#include "morvelfuzz.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

// A level-1 sheet's rows and its first details: what a seed needs of the sheet file.
constexpr size_t kSheetSeedBytes = 12959;

std::string Part(const std::string& in, size_t* at) {
  const std::string mark("\0\0\0\0", 4);
  const size_t end = in.find(mark, *at);
  const std::string part = in.substr(*at, end == std::string::npos ? std::string::npos : end - *at);
  *at = end == std::string::npos ? in.size() : end + 4;
  return part;
}

// The stem field at offset at of the first record set to stem (the file grown to hold it).
std::string Linked(std::string bytes, size_t at, const char* stem) {
  if (bytes.size() < at + 10) bytes.resize(at + 10);
  std::memset(&bytes[at], 0, 10);
  std::memcpy(&bytes[at], stem, std::strlen(stem));
  bytes[0] = 1;
  return bytes;
}

// How many child sheets the sheet laid as the estimate's level-1 sheet may name in the whole
// run. Each child costs the run a written, read back, recalculated and rewritten block of
// some 200 KB, and the code that does it is the same for the third child as for the 99th;
// the limit of 99 children, which only a long walk meets, is reached by the walk in memory
// below instead. Without a bound, an input whose level-1 sheet names child 1 (laid with the
// same bytes, so naming child 1 again) walks 99 children, and most inputs of the corpus did.
constexpr int kRunChildren = 3;

// The sheet bytes with the child numbers of their item rows past the first keep ones that
// name a child (as the converter counts them) set to none: those rows stay item rows.
std::string WithChildren(std::string sheet, int keep) {
  for (size_t i = 0; i < sizeof V2SheetFile::rows / sizeof(V2SheetRow); ++i) {
    const size_t at = offsetof(V2SheetFile, rows) + i * sizeof(V2SheetRow);
    if (at + sizeof(V2SheetRow) > sheet.size()) break;
    V2SheetRow row;
    std::memcpy(&row, &sheet[at], sizeof row);
    int32_t child;
    std::memcpy(&child, row.child, 4);
    const unsigned detail = row.detail[0] | row.detail[1] << 8;
    if (row.kind != 21 || detail >= 150 || child < 1 || child > 99) continue;
    if (keep > 0) {
      --keep;
      continue;
    }
    std::memset(&sheet[at + offsetof(V2SheetRow, child)], 0, 4);
  }
  return sheet;
}

// Seeds from a version-2 installation that the suite's generator lays: its group, shelf
// and drawer files, each estimate's attribute file and level-1 sheet and the keihi.mst,
// each of the first five up to where its bytes would be cut.
void WriteSeeds(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string root = morvelfuzz::MakeOldInstallation(2, R"(
    "v2cabinet": [{"letter": "a", "groups": [{"name": "一課", "customers": [{"name": "顧客A", "estimates": [
       {"kouji": "工事一", "amount": 1000.0, "atr_amount": 2500.0, "texts": ["条件一", 1, "条件三"], "children": 2},
       {"kouji": "工事二", "children": 0}]}]}]}],
    "v2masters": {"folders": [1], "groups": 1, "lines": 2, "keihi": ["0,材料運搬費,5000", "2,諸経費,120"]})");
  if (root.empty()) return;
  std::string first[3];  // the group, shelf and drawer files
  std::vector<std::string> sheets;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root + "/DATA", ec)) {
    const std::string ext = e.path().extension().string();
    const int kind = ext == ".grp" ? 0 : ext == ".tan" ? 1 : ext == ".hik" ? 2 : -1;
    if (kind >= 0 && first[kind].empty()) first[kind] = e.path().string();
    if (ext == ".00") sheets.push_back(e.path().string());
  }
  const std::string mark("\0\0\0\0", 4);
  auto cut = [&](const std::string& path) {
    const std::string bytes = morvelfuzz::HostBytes(path);
    return bytes.substr(0, bytes.find(mark)) + mark;
  };
  const std::string head = cut(first[0]) + cut(first[1]) + cut(first[2]);
  const std::string keihi = cut(root + "/MASTER/1/keihi.mst");
  int n = 0;
  for (const std::string& sheet : sheets) {
    const std::string atr = sheet.substr(0, sheet.size() - 3) + ".atr";
    uldra::fuzz::SaveSeed(folder, "estimate" + std::to_string(++n),
                          head + cut(atr) + keihi + morvelfuzz::HostBytes(sheet, kSheetSeedBytes));
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;
  static const bool readers = (uldra::fuzz::KeepLoaded({"dralin500.dll", "dralin400.dll", "dralin300.dll"}), true);
  (void)readers;
  uldra::fuzz::Root();
  const std::string in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  const std::string grp = Part(in, &at), tan = Part(in, &at), hik = Part(in, &at), atr = Part(in, &at),
                    keihi = Part(in, &at), sheet = in.substr(at);

  // The source installation's folders and settings are made once; every source file is
  // rewritten below. The target starts as its settings file alone and is taken away again
  // before the input ends, so that every input starts from the same folders (and leaves
  // the suite's remembered listings as it found them).
  static const bool made = [] {
    plat::MakeDirs("C:\\OLD\\DATA\\見積\\");
    plat::MakeDirs("C:\\OLD\\MASTER\\1\\");
    plat::WriteWholeFile("C:\\OLD\\ombrik1.ini", "[DIR]\r\nDATA=C:\\OLD\\DATA\\\r\nLAYOUT=C:\\OLD\\LAYOUT\\\r\nMASTER=C:\\OLD\\MASTER\\\r\n");
    return true;
  }();
  (void)made;
  morvelfuzz::LayTarget();
  // When the group part's first byte (which the link overwrites) is odd, the target has
  // masters already: the run keeps those whose source has none and drops the item files
  // that the source lacks.
  if (!grp.empty() && (grp[0] & 1))
    for (const char* folder : {"C:\\NEW\\MASTER\\電気\\1\\", "C:\\NEW\\MASTER\\水道\\", "C:\\NEW\\MASTER\\水道\\1\\"}) {
      plat::MakeDirs(folder);
      for (const char* name : {"zairyou1.mst", "zai999-3.mst", "keihi.mst"})
        morvelfuzz::Lay(std::string(folder) + name, "1,x,1\r\n");
    }
  morvelfuzz::Lay("C:\\OLD\\DATA\\a.grp", Linked(grp, 53, "a01"));
  morvelfuzz::Lay("C:\\OLD\\DATA\\a01.tan", Linked(tan, 187, "a0101"));
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101.hik", Linked(hik, 383, "a0101001"));
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101001.atr", atr);
  // Child 1 holds the same rows without children of its own, so that the run's walk ends
  // after at most kRunChildren children.
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101001.00", WithChildren(sheet, kRunChildren));
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101001.01", WithChildren(sheet, 0));
  morvelfuzz::Lay("C:\\OLD\\MASTER\\1\\keihi.mst", keihi);
  // The same lines as the material masters, which go through the old-master reader.
  for (const char* name : {"zairyou1.mst", "zairyou2.mst", "zai001-3.mst"})
    morvelfuzz::Lay(std::string("C:\\OLD\\MASTER\\1\\") + name, keihi);

  // The sheet conversion on its own, from the bytes as they are (the buffers are made once):
  // once outside a run, then an estimate's walk in memory whose every child sheet holds
  // these bytes, which meets the limit of 99 children whenever the sheet names one.
  static const auto file = std::make_unique<V2SheetFile>();
  static const auto block = std::make_unique<SheetBlock>();
  std::memset(file.get(), 0, sizeof *file);
  std::memcpy(file.get(), sheet.data(), std::min(sheet.size(), sizeof *file));
  {
    V2SheetState alone;
    ConvertV2Sheet(nullptr, alone, *block, *file, "fuzz");
    ConvRun walk(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);
    V2SheetState state;
    ConvertV2Sheet(&walk, state, *block, *file, "fuzz.00");
    for (int g = 0; g < state.count; ++g) ConvertV2Sheet(&walk, state, *block, *file, "fuzz.01");
  }
  ConvertV2KeihiLine(keihi);

  ConvertVer2(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);

  morvelfuzz::ClearUp(boxes);
  return 0;
}
