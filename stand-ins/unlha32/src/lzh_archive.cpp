#include "lzh_archive.h"

#include <cstring>

#include "crc16.h"
#include "lh5_codec.h"

namespace unlha {
namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

bool IsLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A stored name with '/', '\' or 0xFF separators, in the suite's form.
std::string NormaliseName(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(raw[i]);
    if (IsLead(c) && i + 1 < raw.size()) {
      out.push_back(raw[i]);
      out.push_back(raw[++i]);
    } else if (c == '/' || c == 0xFF) {
      out.push_back('\\');
    } else {
      out.push_back(raw[i]);
    }
  }
  return out;
}

time_t FromDosTime(uint32_t t) {
  std::tm tm{};
  tm.tm_sec = static_cast<int>((t & 0x1F) * 2);
  tm.tm_min = static_cast<int>((t >> 5) & 0x3F);
  tm.tm_hour = static_cast<int>((t >> 11) & 0x1F);
  tm.tm_mday = static_cast<int>((t >> 16) & 0x1F);
  tm.tm_mon = static_cast<int>(((t >> 21) & 0x0F)) - 1;
  tm.tm_year = static_cast<int>((t >> 25) & 0x7F) + 80;
  tm.tm_isdst = -1;
  time_t r = std::mktime(&tm);
  return r == time_t(-1) ? 0 : r;
}

// Walks the chain of extended headers from `at` (the first one's size already read as
// `next`), within [begin, end). Fills the name parts; answers the bytes the chain took.
bool ReadExtended(const uint8_t* data, size_t at, size_t end, uint16_t next, std::string& file,
                  std::string& dir, bool& haveFile, size_t& taken, size_t& crcAt, std::string& error) {
  taken = 0;
  crcAt = 0;
  while (next != 0) {
    if (next < 3 || at + next > end) {
      error = "extended header runs past the data";
      return false;
    }
    uint8_t type = data[at];
    const uint8_t* body = data + at + 1;
    size_t bodyLen = next - 3;
    if (type == 0x00 && bodyLen >= 2) {
      crcAt = at + 1;
    } else if (type == 0x01) {
      file.assign(reinterpret_cast<const char*>(body), bodyLen);
      haveFile = true;
    } else if (type == 0x02) {
      dir.assign(reinterpret_cast<const char*>(body), bodyLen);
    }
    taken += next;
    uint16_t following = Get16(data + at + next - 2);
    at += next;
    next = following;
  }
  return true;
}

}  // namespace

bool ReadMembers(const std::string& archive, std::vector<Member>& members, std::string& error) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(archive.data());
  const size_t size = archive.size();
  size_t pos = 0;
  for (;;) {
    if (pos >= size || data[pos] == 0) return true;  // the end mark (or an archive cut there)
    if (size - pos < 22) {
      error = "member header cut short";
      return false;
    }
    const uint8_t* h = data + pos;
    Member m;
    m.headerOffset = pos;
    m.method.assign(reinterpret_cast<const char*>(h + 2), 5);
    m.packedSize = Get32(h + 7);
    m.originalSize = Get32(h + 11);
    m.attr = h[19];
    m.level = h[20];
    if (m.method.size() != 5 || m.method[0] != '-' || m.method[4] != '-') {
      error = "not an archive member header";
      return false;
    }
    std::string file, dir;
    bool haveFile = false;
    size_t dataStart = 0;
    if (m.level == 0 || m.level == 1) {
      size_t hsize = size_t(h[0]) + 2;
      if (hsize < 24 || pos + hsize > size) {
        error = "member header runs past the data";
        return false;
      }
      uint8_t sum = 0;
      for (size_t i = 2; i < hsize; ++i) sum = static_cast<uint8_t>(sum + h[i]);
      if (sum != h[1]) {
        error = "member header check sum differs";
        return false;
      }
      size_t nameLen = h[21];
      if (22 + nameLen + 2 > hsize) {
        error = "member name runs past its header";
        return false;
      }
      file.assign(reinterpret_cast<const char*>(h + 22), nameLen);
      haveFile = true;
      m.crc = Get16(h + 22 + nameLen);
      m.mtime = FromDosTime(Get32(h + 15));
      dataStart = pos + hsize;
      if (m.level == 1) {
        if (22 + nameLen + 5 > hsize) {
          error = "member header cut short";
          return false;
        }
        uint16_t next = Get16(h + hsize - 2);
        size_t taken = 0;
        std::string extFile;
        bool extHave = false;
        size_t crcAt = 0;
        if (!ReadExtended(data, dataStart, size, next, extFile, dir, extHave, taken, crcAt, error)) return false;
        if (extHave) file = extFile;
        if (taken > m.packedSize) {
          error = "extended headers larger than the member";
          return false;
        }
        m.packedSize -= static_cast<uint32_t>(taken);
        dataStart += taken;
      }
    } else if (m.level == 2) {
      size_t hsize = Get16(h);
      if (hsize < 26 || pos + hsize > size) {
        error = "member header runs past the data";
        return false;
      }
      m.mtime = static_cast<time_t>(Get32(h + 15));
      m.crc = Get16(h + 21);
      size_t taken = 0, crcAt = 0;
      if (!ReadExtended(data, pos + 26, pos + hsize, Get16(h + 24), file, dir, haveFile, taken, crcAt, error)) return false;
      if (crcAt) {
        // The header's own check sum, taken with its field zeroed.
        std::string copy(archive, pos, hsize);
        uint16_t stored = Get16(h + (crcAt - pos));
        copy[crcAt - pos] = copy[crcAt - pos + 1] = 0;
        if (Crc16(reinterpret_cast<const uint8_t*>(copy.data()), copy.size()) != stored) {
          error = "member header check sum differs";
          return false;
        }
      }
      dataStart = pos + hsize;
    } else {
      error = "header level not supported";
      return false;
    }
    if (!haveFile) {
      error = "member without a name";
      return false;
    }
    if (m.packedSize > size - dataStart) {
      error = "member data runs past the archive";
      return false;
    }
    std::string full = dir.empty() ? file : dir + (dir.back() == '\xFF' || dir.back() == '\\' || dir.back() == '/' ? "" : "\\") + file;
    m.name = NormaliseName(full);
    m.dataOffset = dataStart;
    members.push_back(m);
    pos = dataStart + m.packedSize;
  }
}

bool ExtractData(const std::string& archive, const Member& m, std::string& out, std::string& error, size_t limit) {
  out.clear();
  if (m.originalSize > limit) {
    error = "member too large";
    return false;
  }
  const uint8_t* packed = reinterpret_cast<const uint8_t*>(archive.data()) + m.dataOffset;
  if (m.method == "-lh0-" || m.method == "-lz4-") {
    if (m.packedSize != m.originalSize) {
      error = "stored member size differs";
      return false;
    }
    out.assign(reinterpret_cast<const char*>(packed), m.packedSize);
  } else if (m.method == "-lhd-") {
    return true;  // a folder entry
  } else {
    int dicBits = m.method == "-lh4-" ? 12 : m.method == "-lh5-" ? 13 : m.method == "-lh6-" ? 15 : m.method == "-lh7-" ? 16 : 0;
    if (dicBits == 0) {
      error = "coding method not supported: " + m.method;
      return false;
    }
    if (!DecompressLh(packed, m.packedSize, m.originalSize, dicBits, out)) {
      error = "member data is damaged";
      return false;
    }
  }
  if (Crc16(reinterpret_cast<const uint8_t*>(out.data()), out.size()) != m.crc) {
    error = "member check sum differs";
    return false;
  }
  return true;
}

void AppendMember(std::string& archive, const std::string& name, const std::string& data, time_t mtime,
                  const char* method) {
  std::string coded;
  std::string usedMethod = "-lh0-";
  const std::string* body = &data;
  if (std::strcmp(method, "-lh0-") != 0 && !data.empty()) {
    CompressLh5(reinterpret_cast<const uint8_t*>(data.data()), data.size(), coded);
    if (coded.size() < data.size()) {
      usedMethod = "-lh5-";
      body = &coded;
    }
  }
  // The folder part goes into its own extended header with 0xFF separators.
  std::string dir, file = name;
  size_t cut = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(name[i]);
    if (IsLead(c) && i + 1 < name.size()) {
      ++i;
    } else if (c == '\\') {
      cut = i;
    }
  }
  if (cut != std::string::npos) {
    // Trail bytes 0x5C inside characters stay; only separators become 0xFF.
    for (size_t i = 0; i <= cut; ++i) {
      uint8_t c = static_cast<uint8_t>(name[i]);
      if (IsLead(c) && i + 1 <= cut) {
        dir.push_back(name[i]);
        dir.push_back(name[++i]);
      } else {
        dir.push_back(c == '\\' ? '\xFF' : name[i]);
      }
    }
    file = name.substr(cut + 1);
  }
  std::string h;
  Put16(h, 0);  // total header size, set below
  h += usedMethod;
  Put32(h, static_cast<uint32_t>(body->size()));
  Put32(h, static_cast<uint32_t>(data.size()));
  Put32(h, static_cast<uint32_t>(mtime));
  h.push_back('\x20');
  h.push_back('\x02');
  Put16(h, Crc16(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  h.push_back('M');
  // Extended headers: the header check sum, the file name, the folder, the attribute.
  struct Ext {
    uint8_t type;
    std::string body;
  };
  std::vector<Ext> ext;
  ext.push_back({0x00, std::string(2, '\0')});
  ext.push_back({0x01, file});
  if (!dir.empty()) ext.push_back({0x02, dir});
  std::string attr;
  Put16(attr, 0x20);
  ext.push_back({0x40, attr});
  size_t crcAt = 0;
  Put16(h, static_cast<uint32_t>(ext[0].body.size() + 3));
  for (size_t i = 0; i < ext.size(); ++i) {
    h.push_back(static_cast<char>(ext[i].type));
    if (ext[i].type == 0x00) crcAt = h.size();
    h += ext[i].body;
    Put16(h, i + 1 < ext.size() ? static_cast<uint32_t>(ext[i + 1].body.size() + 3) : 0);
  }
  // A header whose size ends in a zero byte would read as the end mark: pad it.
  if ((h.size() & 0xFF) == 0) h.push_back('\0');
  h[0] = static_cast<char>(h.size() & 0xFF);
  h[1] = static_cast<char>((h.size() >> 8) & 0xFF);
  uint16_t hcrc = Crc16(reinterpret_cast<const uint8_t*>(h.data()), h.size());
  h[crcAt] = static_cast<char>(hcrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(hcrc >> 8);
  archive += h;
  archive += *body;
}

void AppendRaw(std::string& archive, const std::string& from, const Member& m) {
  archive.append(from, m.headerOffset, m.dataOffset + m.packedSize - m.headerOffset);
}

void FinishArchive(std::string& archive) { archive.push_back('\0'); }

}  // namespace unlha
