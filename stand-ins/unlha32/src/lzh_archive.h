// LZH archives in memory: the member headers of levels 0, 1 and 2 read, level-2 headers
// written, member data stored ("-lh0-") or coded ("-lh5-").
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace unlha {

struct Member {
  std::string name;    // stored path, Shift-JIS, folders separated by '\'
  std::string method;  // "-lh5-", "-lh0-" ...
  uint32_t packedSize = 0;
  uint32_t originalSize = 0;
  time_t mtime = 0;
  uint16_t crc = 0;
  uint8_t attr = 0x20;
  int level = 2;
  size_t headerOffset = 0;
  size_t dataOffset = 0;
};

// Reads every member header of `archive`. False with a reason in `error` when a header
// is damaged or runs past the data; members before it stay in `members`.
bool ReadMembers(const std::string& archive, std::vector<Member>& members, std::string& error);

// The member's original bytes, checked against its size and check sum. Members larger
// than `limit` bytes are refused.
bool ExtractData(const std::string& archive, const Member& m, std::string& out, std::string& error,
                 size_t limit = size_t(1) << 30);

// Appends a level-2 member: coded when coding makes it smaller (or `method` is "-lh0-").
void AppendMember(std::string& archive, const std::string& name, const std::string& data, time_t mtime,
                  const char* method = "-lh5-");

// Appends the member of another archive as it is stored (header and data).
void AppendRaw(std::string& archive, const std::string& from, const Member& m);

// The byte that ends an archive.
void FinishArchive(std::string& archive);

}  // namespace unlha
