// Material masters from a removable disk, from any bytes: the input (masterinput.h) is
// cut into the disk's zairyou1.mst, zairyou2.mst and zairyou3.mst; the disk's construction materials are
// listed and restored into the master of a trade, then its material types into the first
// construction material of that master, as the restore dialogs do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "masterinput.h"
#include "plat/files.h"
#include "tirnel3/startup.h"
#include "zaifd.h"

namespace {

const char kDisk[] = "C:\\FD\\";

std::string MasterFolder() { return GetMstDrv(1, 0).c_str(); }

// The disk's files are written over in place: a file replaced under a new name would leave
// that name in the folder's remembered listing for every input, and libFuzzer takes memory
// that grows from one input to the next for a leak, running the input twice and a leak scan.
void Lay(const std::string& bytes) {
  const quenzfuzz::MasterFiles f = quenzfuzz::SplitMasterInput(bytes);
  uldra::fuzz::WriteSuiteFile(std::string(kDisk) + "zairyou1.mst", f.groups.data(), f.groups.size());
  uldra::fuzz::WriteSuiteFile(std::string(kDisk) + "zairyou2.mst", f.kinds.data(), f.kinds.size());
  uldra::fuzz::WriteSuiteFile(std::string(kDisk) + "zairyou3.mst", f.names.data(), f.names.size());
}

void Seeds(const std::string& folder) { uldra::fuzz::SaveSeed(folder, "disk", quenzfuzz::MasterSeed(2)); }

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  Lay(std::string(reinterpret_cast<const char*>(data), size));
  plat::MakeDirs(MasterFolder());

  std::vector<ZaiGroupRec> groups;
  if (ListFdGroups(kDisk, &groups)) {
    if (groups.size() > (size_t)kZaiGroupMax * 4) __builtin_trap();
    // The first three, checked to fit together and restored last first, as the dialog does.
    const int selected = (int)std::min<size_t>(groups.size(), 3);
    if (selected > 0 && ZaiFdGroupsFit(1, 0, selected))
      for (int i = selected; i-- > 0;) RestoreFdGroup(kDisk, groups[(size_t)i], 1, 0);
  }
  std::vector<ZaiKindRec> kinds;
  if (ListFdKinds(kDisk, &kinds) && !kinds.empty() && !groups.empty()) {
    std::vector<int> selected;
    for (int i = 0; i < (int)kinds.size() && i < 4; ++i) selected.push_back(i);
    if (ZaiFdKindsFit(groups[0], (int)selected.size(), 1, 0)) RestoreFdKinds(kDisk, kinds, selected, groups[0], 1, 0);
  }
  // The master goes before the next input, and a look-up applies the change notices now:
  // the listing the suite remembers of the folder goes with this input, as libFuzzer wants
  // an input to free what it took.
  plat::RemoveTree(MasterFolder());
  plat::FileExists(MasterFolder());
  return 0;
}
