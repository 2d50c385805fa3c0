// Master files from anywhere: the same bytes as groups, kinds and an item file, scanned
// with a key and split into batch results.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fuzzsupport.h"
#include "plat/paths.h"
#include "zaisearch/zaisearch.h"

// Each input replaces the master files of one work folder, then goes through loading, a key scan
// and a batch split. A trap marks a broken scan; refused lines and failed writes are let pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Set up once per process; later inputs reuse the folder and drive.
  static const std::string folder = [] {
    std::string dir = uldra::fuzz::Root() + "/zaisearch";
    std::filesystem::create_directories(dir + "/m");
    std::filesystem::create_directories(dir + "/w");
    plat::SetDrive('Q', dir);
    return std::string("Q:\\");
  }();
  const std::string m = folder + "m\\";
  for (const char* name : {"zairyou1.mst", "zairyou2.mst", "find.mst"})
    std::ofstream(plat::HostPath(m + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), (std::streamsize)size);
  zaisearch::MasterIndex index;
  index.Load(m);
  zaisearch::LineReader reader;
  if (!reader.Open(m + "find.mst")) return 0;
  zaisearch::BatchWriter batch;
  batch.Begin(folder + "w\\");
  const std::string key = zaisearch::NormalizeKey("1");
  zaisearch::ItemFields hit;
  long at = 0;
  std::string line;
  size_t found = 0;
  while (zaisearch::ScanNext(reader, index, key, 1, 1, &hit, &at)) {
    // A hit's start offset cannot lie past the end of the input.
    if ((size_t)at > size) __builtin_trap();
    // Each hit uses up at least one byte, so more hits than bytes means the reader stopped
    // advancing.
    if (++found > size) __builtin_trap();
  }
  // The second pass ignores the key, so Write also meets groups and kinds the index lacks.
  reader.Seek(0);
  while (reader.Next(&line, &at))
    if (zaisearch::ParseItemLine(line, &hit)) batch.Write(index, line, hit.group, hit.kind);
  batch.Finish();
  return 0;
}
