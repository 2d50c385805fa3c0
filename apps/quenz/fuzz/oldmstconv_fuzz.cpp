// An older installation's masters from any bytes, converted by each of the three entries
// through its old-master reader: the input (masterinput.h) is cut into the construction
// materials, the material types and the names (which serve as the expense, item and unit masters too).
// A whole trade is converted and swapped in, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "masterinput.h"
#include "oldmstconv.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"

namespace {

const char kOld[] = "C:\\OLD\\";

// Every file of the old installation is written over in place for each input, so nothing of
// the input before stays. A file replaced under a new name would leave that name in the
// folder listings the suite remembers, growing from one input to the next, which libFuzzer
// takes for a leak (the input run twice and a leak scan). ByTrade2 reads the folders of
// ByTrade; ByNumber has one folder for both sub-masters.
void Lay(const std::string& bytes) {
  const quenzfuzz::MasterFiles f = quenzfuzz::SplitMasterInput(bytes);
  const auto put = [](const std::string& path, const std::string& data) {
    uldra::fuzz::WriteSuiteFile(path, data.data(), data.size());
  };
  for (OldMstEntry entry : {OldMstEntry::ByTrade, OldMstEntry::ByNumber}) {
    for (int sub : {1, 2}) {
      const std::string m = OldMaterialFolder(entry, kOld, 1, sub);
      if (sub == 2 && m == OldMaterialFolder(entry, kOld, 1, 1)) continue;
      put(m + "zairyou1.mst", f.groups);
      put(m + "zairyou2.mst", f.kinds);
      put(m + "zai001-3.mst", f.names);
    }
    const std::string o = OldOtherFolder(entry, kOld, 1);
    for (const char* name : {"keihi.mst", "kouji.mst", "kouji1.mst", "tanni.mst", "bikou.mst"}) put(o + name, f.names);
  }
}

void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "old", quenzfuzz::MasterSeed(2));
  // The expense lines of an old installation.
  std::string seed = quenzfuzz::MasterSeed(1);
  seed += "0,雑材料,120\r\n3,運搬費,3000000000\r\n";
  uldra::fuzz::SaveSeed(folder, "old-keihi", seed);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;  // refusals answer themselves
  static const bool readers = (uldra::fuzz::KeepLoaded({"dralin500.dll", "dralin400.dll", "dralin300.dll"}), true);
  (void)readers;
  if (size > (1u << 18)) return 0;
  Lay(std::string(reinterpret_cast<const char*>(data), size));
  for (OldMstEntry entry : {OldMstEntry::ByTrade, OldMstEntry::ByTrade2, OldMstEntry::ByNumber})
    ConvertOldTrade(nullptr, entry, kOld, 1);
  // The masters go before the next input, which then converts into none as this one did;
  // a look-up applies the change notices now, so that the folder listings the suite
  // remembers of them go with this input, as libFuzzer wants an input to free what it took.
  const std::string masters = (const char*)GetMstDrv(0, -1);
  plat::RemoveTree(masters);
  plat::FileExists(masters);
  boxes.Clear();
  return 0;
}
