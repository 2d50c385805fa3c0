// Archive bytes from anywhere: headers of every level and the coded data behind them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lzh_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string archive(reinterpret_cast<const char*>(data), size);
  std::vector<unlha::Member> members;
  std::string error;
  unlha::ReadMembers(archive, members, error);
  std::string out;
  for (const unlha::Member& m : members) unlha::ExtractData(archive, m, out, error, size_t(16) << 20);
  return 0;
}
