// What the version-2 converter reads of an older installation: a year's group file, a
// shelf file, a drawer file, an attribute file, a level-1 sheet file and a keihi.mst, from
// any bytes. The input is cut at "\0\0\0\0" into the first five files (the keihi.mst part
// serves as the material masters too), the rest is the sheet file; the stems that link them
// are set so that the walk reaches every one, and a whole version-2 run goes over them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "convver2.h"
#include "fuzzsupport.h"
#include "morvelfuzz.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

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

}  // namespace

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
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101001.00", sheet);
  morvelfuzz::Lay("C:\\OLD\\DATA\\見積\\a0101001.01", sheet);
  morvelfuzz::Lay("C:\\OLD\\MASTER\\1\\keihi.mst", keihi);
  // The same lines as the material masters, which go through the old-master reader.
  for (const char* name : {"zairyou1.mst", "zairyou2.mst", "zai001-3.mst"})
    morvelfuzz::Lay(std::string("C:\\OLD\\MASTER\\1\\") + name, keihi);

  // The sheet conversion on its own, from the bytes as they are.
  auto file = std::make_unique<V2SheetFile>();
  std::memset(file.get(), 0, sizeof *file);
  std::memcpy(file.get(), sheet.data(), std::min(sheet.size(), sizeof *file));
  auto block = std::make_unique<SheetBlock>();
  V2SheetState state;
  ConvertV2Sheet(nullptr, state, *block, *file, "fuzz");
  ConvertV2Sheet(nullptr, state, *block, *file, "fuzz");
  ConvertV2KeihiLine(keihi);

  ConvertVer2(nullptr, nullptr, morvelfuzz::kTarget, morvelfuzz::kSource);

  morvelfuzz::ClearUp(boxes);
  return 0;
}
