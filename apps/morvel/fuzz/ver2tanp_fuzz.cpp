// What the version-2 converter reads of the single-sheet ledger of an older installation:
// the ledger file, an entry file of one of its ledgers and an entry's single sheet, from any
// bytes. The input is cut at "\0\0\0\0" into the ledger and the entry file, the rest is the
// sheet; the names that link them are set so that the walk reaches every one, and the
// ledger's step of a run goes over them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "convsteps.h"
#include "convver2tanp.h"
#include "fuzzsupport.h"
#include "morvelfuzz.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

std::string Part(const std::string& in, size_t* at) {
  const size_t end = in.find(std::string("\0\0\0\0", 4), *at);
  const std::string part = in.substr(*at, end == std::string::npos ? std::string::npos : end - *at);
  *at = end == std::string::npos ? in.size() : end + 4;
  return part;
}

// The name field at offset at of the first record set to name (the file grown to hold it).
std::string Linked(std::string bytes, size_t at, const std::string& name) {
  if (bytes.size() < at + 10) bytes.resize(at + 10, '\0');
  bytes.replace(at, 10, std::string(name).append(10 - name.size(), '\0'));
  bytes[0] = 1;
  return bytes;
}

// Seeds from a version-2 installation that the suite's generator lays: its ledger file, the
// entry file of its first ledger and that ledger's first single sheet.
void WriteSeeds(const std::string& folder) {
  const std::string root = morvelfuzz::MakeOldInstallation(2, R"(
    "v2ledgers": [{"name": "台帳", "file": "ta001", "counter": true,
                   "entries": [{"stem": "ta001001", "rows": [[1, 2, 1500], [25, 1, 0]]}]}])");
  if (root.empty()) return;
  const std::string cut("\0\0\0\0", 4);
  auto bytes = [&](const std::string& path) {
    std::string b = morvelfuzz::HostBytes(root + "/DATA/単票/" + path);
    const size_t end = b.find(cut);
    return end == std::string::npos ? b : b.substr(0, end);
  };
  uldra::fuzz::SaveSeed(folder, "ledger", bytes("daichou.tnp") + cut + bytes("ta001") + cut +
                                              morvelfuzz::HostBytes(root + "/DATA/単票/ta001001"));
}

}  // namespace

ULDRA_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;
  uldra::fuzz::Root();
  const std::string in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  const std::string ledger = Part(in, &at), entries = Part(in, &at), sheet = in.substr(at);
  static const bool made = [] {
    plat::MakeDirs("C:\\OLD\\DATA\\単票\\");
    return true;
  }();
  (void)made;
  morvelfuzz::LayTarget();
  morvelfuzz::Lay("C:\\OLD\\DATA\\単票\\daichou.tnp", Linked(ledger, 203, "ta001"));
  morvelfuzz::Lay("C:\\OLD\\DATA\\単票\\ta001", Linked(entries, 315, "ta001001"));
  morvelfuzz::Lay("C:\\OLD\\DATA\\単票\\ta001001", sheet);
  morvelfuzz::Lay("C:\\OLD\\DATA\\単票\\ta001.no", sheet.substr(0, 8));
  {
    ConvRun run(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);
    run.f.srcData = "C:\\OLD\\DATA\\";
    run.f.srcLayout = "C:\\OLD\\LAYOUT\\";
    run.f.srcMaster = "C:\\OLD\\MASTER\\";
    run.f.dstData = "C:\\NEW\\DATA\\";
    run.f.dstLayout = "C:\\NEW\\LAYOUT\\";
    run.f.dstSystem = morvelfuzz::kTarget;
    // What the run stages is given up with it: the ledger's reading is what is tried here.
    if (EmptyTargetHolders(run)) ConvertV2Ledger(run, sheet.empty() ? 10 : (uint8_t)sheet[0]);
  }
  morvelfuzz::ClearUp(boxes);
  return 0;
}
