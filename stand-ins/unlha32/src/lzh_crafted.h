// Crafted archives for the tests of what the extraction refuses: member headers that
// claim sizes no real member of the archive has.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "crc16.h"

namespace unlha {

// Appends a level-0 member header of `name` that says the member expands to `original`
// bytes, followed by no data at all.
inline void AppendHeaderOnly(std::string& archive, const std::string& name, uint32_t original) {
  std::string h(22, '\0');
  std::memcpy(&h[2], "-lh5-", 5);
  for (int i = 0; i < 4; ++i) h[11 + i] = char((original >> (8 * i)) & 0xFF);
  h[19] = 0x20;
  h[21] = char(name.size());
  h += name;
  h += std::string(2, '\0');
  h[0] = char(h.size() - 2);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = uint8_t(sum + uint8_t(h[i]));
  h[1] = char(sum);
  archive += h;
}

// Appends a stored ("-lh0-") member of `data` with a header of an older level: level 0
// with the whole name in its header, or level 1 with the file's name in its header and the
// folders in an extended header, separated by 0xFF as other archivers write them.
inline void AppendOldMember(std::string& archive, const std::string& name, const std::string& data, int level) {
  std::string file = name, folders;
  if (level == 1) {
    const size_t cut = name.find_last_of('\\');
    if (cut != std::string::npos) {
      file = name.substr(cut + 1);
      folders = name.substr(0, cut + 1);
      for (char& ch : folders)
        if (ch == '\\') ch = '\xFF';
    }
  }
  std::string ext;
  if (!folders.empty()) {
    ext.push_back('\x02');
    ext += folders;
    ext += std::string(2, '\0');  // no further extended header
  }
  const uint32_t packed = uint32_t(ext.size() + data.size());
  std::string h(22, '\0');
  std::memcpy(&h[2], "-lh0-", 5);
  for (int i = 0; i < 4; ++i) {
    h[7 + i] = char((packed >> (8 * i)) & 0xFF);
    h[11 + i] = char((data.size() >> (8 * i)) & 0xFF);
  }
  const uint32_t dosTime = (uint32_t(2006 - 1980) << 25) | (4u << 21) | (1u << 16);
  for (int i = 0; i < 4; ++i) h[15 + i] = char((dosTime >> (8 * i)) & 0xFF);
  h[19] = 0x20;
  h[20] = char(level);
  h[21] = char(file.size());
  h += file;
  const uint16_t crc = Crc16(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  h.push_back(char(crc & 0xFF));
  h.push_back(char(crc >> 8));
  if (level == 1) {
    h.push_back('U');
    const uint16_t next = uint16_t(ext.size());
    h.push_back(char(next & 0xFF));
    h.push_back(char(next >> 8));
  }
  h[0] = char(h.size() - 2);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = uint8_t(sum + uint8_t(h[i]));
  h[1] = char(sum);
  archive += h + ext + data;
}

// Appends a stored level-2 member as archivers of Unix systems write one: its kind and
// permissions in a Unix mode extended header (0x50). A link is stored as "name|target" with
// no data, a FIFO or a device with its name alone.
inline void AppendUnixMember(std::string& archive, const std::string& folder, const std::string& file,
                             const std::string& data, uint16_t mode) {
  std::string ext;
  auto add = [&ext](uint8_t type, const std::string& body) {
    const uint16_t size = uint16_t(body.size() + 3);
    if (!ext.empty()) {  // the size of this one ends the one before
      ext[ext.size() - 2] = char(size & 0xFF);
      ext[ext.size() - 1] = char(size >> 8);
    }
    ext.push_back(char(type));
    ext += body;
    ext += std::string(2, '\0');
  };
  add(0x01, file);
  if (!folder.empty()) {
    std::string dir = folder;
    for (char& ch : dir)
      if (ch == '\\') ch = '\xFF';
    add(0x02, dir);
  }
  add(0x50, std::string{char(mode & 0xFF), char(mode >> 8)});
  std::string h(26, '\0');
  std::memcpy(&h[2], "-lh0-", 5);
  for (int i = 0; i < 4; ++i) {
    h[7 + i] = char((data.size() >> (8 * i)) & 0xFF);
    h[11 + i] = char((data.size() >> (8 * i)) & 0xFF);
  }
  h[19] = 0x20;
  h[20] = 2;
  const uint16_t crc = Crc16(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  h[21] = char(crc & 0xFF);
  h[22] = char(crc >> 8);
  h[23] = 'U';
  const uint16_t first = uint16_t(file.size() + 3);
  h[24] = char(first & 0xFF);
  h[25] = char(first >> 8);
  h += ext;
  if ((h.size() & 0xFF) == 0) h.push_back('\0');  // a size ending in zero reads as the end
  h[0] = char(h.size() & 0xFF);
  h[1] = char(h.size() >> 8);
  archive += h + data;
}

}  // namespace unlha
