// What the converter reads of an older installation: its settings file (the folders it
// names), its layout.ini and an old master's text, from any bytes. The input is cut at
// the first two NUL pairs into the three files; a whole version-6 run goes over them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "convoldmst.h"
#include "convsteps.h"
#include "convver6.h"
#include "fuzzsupport.h"
#include "morvelfuzz.h"
#include "morvelini.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

std::string Part(const std::string& in, size_t* at) {
  const size_t end = in.find(std::string("\0\0", 2), *at);
  const std::string part = in.substr(*at, end == std::string::npos ? std::string::npos : end - *at);
  *at = end == std::string::npos ? in.size() : end + 2;
  return part;
}

// The seed from an installation that the suite's generator lays: its settings file with
// the company lines, its layout.ini with the groups and a material master's lines.
void WriteSeeds(const std::string& folder) {
  const std::string root = morvelfuzz::MakeOldInstallation(6, R"(
    "jisha": {"lines": {"1": {"0": "旧会社", "1": "住所一"}, "2": {"0": "二組"}},
              "attrs": {"0": "1,2,3,4,5,6,7,ＭＳ 明朝"}, "footer": "1,0,0,0,0,0,0,ＭＳ ゴシック"},
    "layouts": {"groups": ["見積", "請求", "封筒"]},
    "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 3})");
  if (root.empty()) return;
  const std::string pair("\0\0", 2);
  uldra::fuzz::SaveSeed(folder, "installation",
                        morvelfuzz::HostBytes(root + "/pirsel1.ini") + pair +
                            morvelfuzz::HostBytes(root + "/LAYOUT/layout.ini") + pair +
                            morvelfuzz::HostBytes(root + "/MASTER/電気/1/zai001-3.mst"));
}

}  // namespace

ULDRA_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;  // the refusals answer themselves
  static const bool readers = (uldra::fuzz::KeepLoaded({"dralin500.dll", "dralin400.dll", "dralin300.dll"}), true);
  (void)readers;
  uldra::fuzz::Root();
  const std::string in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  const std::string settings = Part(in, &at), layout = Part(in, &at), master = Part(in, &at);

  // The source's folders are made once (the files below are rewritten for each input);
  // the target starts as its settings file alone and is taken away again before the input
  // ends, so that every input starts from the same folders (and leaves the suite's
  // remembered listings as it found them).
  static const bool made = (plat::MakeDirs("C:\\OLD\\LAYOUT\\"), plat::MakeDirs("C:\\OLD\\MASTER\\電気\\1\\"), true);
  (void)made;
  morvelfuzz::LayTarget();
  morvelfuzz::Lay("C:\\OLD\\pirsel1.ini", settings);
  morvelfuzz::Lay("C:\\OLD\\LAYOUT\\layout.ini", layout);
  morvelfuzz::Lay("C:\\OLD\\MASTER\\電気\\1\\zai001-3.mst", master);
  morvelfuzz::Lay("C:\\OLD\\morvel.ini", settings);

  ReadMorvelIni("C:\\OLD\\");
  LayoutGroupNamed(layout);
  for (const std::string& line : SplitOldLines(master, 999)) {
    std::string stem = line.substr(0, 12);
    StemCharToYear(stem);
    RedateStem(line.substr(0, 12));
    IsPlainName(line);
  }
  ConvertVer6(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);

  morvelfuzz::ClearUp(boxes);
  return 0;
}
