/*
 * Turns the bytes of an LZH archive into Member records and back. ReadMembers walks a Source from
 * header to header and notes where the data of a member lies; ExtractTo and CopyRaw later rely on
 * those offsets, so they need the same bytes the members were read from. Extraction pulls packed
 * bytes, decodes or passes them on, and judges size and check sum at the end. Writing goes through
 * a Sink: WriteMember puts down a provisional header, then the data, then the final header over
 * the first. FinishArchive comes after the last member.
 */
#include "lzh_archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "crc16.h"
#include "lh5_codec.h"

namespace unlha {
namespace {

// Multi-byte header fields are little-endian and may lie at odd offsets, so they are put together
// byte by byte: 34 12 reads as 0x1234.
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

// A stored name with '/', '\' or 0xFF separators, in the suite's form. A separator after a
// stray lead byte is kept as "/": a backslash there would pair with the lead byte into one
// character and join the parts around it.
std::string NormaliseName(const std::string& raw) {
  std::string out;
  bool strayLead = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(raw[i]);
    if (StartsDoubleByte(raw, i)) {
      // Both bytes are copied and i is left on the second, so the loop steps past it. A second
      // byte of 0x5C is thus never taken for a separator.
      out.append(raw, i++, 2);
      strayLead = false;
      continue;
    }
    if (c == '/' || c == 0xFF)
      out.push_back(strayLead ? '/' : '\\');
    else
      out.push_back(raw[i]);
    // Only a lead byte that did not begin a pair gets here. For 0x81 followed by 0xFF the flag
    // turns the separator into "/", while "a" followed by 0xFF gives a backslash.
    strayLead = IsDBCSLeadByte(c);
  }
  return out;
}

// Unpacks a 32-bit DOS date and time, taken as local time. With year bits 26, month 4 and day 1 it
// gives 1 April 2006, 00:00: tm_year is 26 + 80 = 106 and tm_mon is 4 - 1 = 3. Fields out of range
// are carried over by mktime, and a time it cannot express becomes 0.
time_t FromDosTime(uint32_t t) {
  std::tm tm{};
  // Seconds are kept in steps of two, so a stored 29 means 58.
  tm.tm_sec = static_cast<int>((t & 0x1F) * 2);
  tm.tm_min = static_cast<int>((t >> 5) & 0x3F);
  tm.tm_hour = static_cast<int>((t >> 11) & 0x1F);
  tm.tm_mday = static_cast<int>((t >> 16) & 0x1F);
  tm.tm_mon = static_cast<int>(((t >> 21) & 0x0F)) - 1;
  tm.tm_year = static_cast<int>((t >> 25) & 0x7F) + 80;
  // A negative value lets mktime work out whether daylight saving time applied on that date.
  tm.tm_isdst = -1;
  time_t r = std::mktime(&tm);
  return r == time_t(-1) ? 0 : r;
}

// Walks the chain of extended headers in `data` from `at` (the first one's size already
// read as `next`) up to `end`. Fills the name parts and 64-bit sizes; answers the bytes the
// chain took, and where the header's own check sum is.
struct ExtInfo {
  std::string file, dir;
  bool haveFile = false;
  // Offset of the check sum field in the buffer handed to ReadExtended; 0 means there is none,
  // which is unambiguous because a level-2 chain starts at offset 26.
  size_t crcAt = 0;
  bool haveSizes = false;
  uint64_t packed = 0, original = 0;
  uint16_t unixMode = 0;
};

bool ReadExtended(const uint8_t* data, size_t at, size_t end, uint16_t next, ExtInfo& x, size_t& taken,
                  std::string& error) {
  taken = 0;
  while (next != 0) {
    // A size counts the type byte, the body and the two-byte size of the next header, so 3 is the
    // least possible. Refusing less also keeps the body length from wrapping and makes the loop
    // advance on each pass.
    if (next < 3 || at + next > end) {
      error = "extended header runs past the data";
      return false;
    }
    uint8_t type = data[at];
    const uint8_t* body = data + at + 1;
    // A five-letter file name has a size of 8: one type byte, five of name, two for the next size.
    size_t bodyLen = next - 3;
    if (type == 0x00 && bodyLen >= 2) {
      x.crcAt = at + 1;
    } else if (type == 0x01) {
      x.file.assign(reinterpret_cast<const char*>(body), bodyLen);
      x.haveFile = true;
    } else if (type == 0x02) {
      x.dir.assign(reinterpret_cast<const char*>(body), bodyLen);
    } else if (type == 0x50 && bodyLen >= 2) {
      x.unixMode = Get16(body);
    } else if (type == 0x42 && bodyLen >= 16) {
      x.haveSizes = true;
      // The high half is widened before the shift, since shifting a 32-bit value by 32 is
      // undefined.
      x.packed = Get32(body) | uint64_t(Get32(body + 4)) << 32;
      x.original = Get32(body + 8) | uint64_t(Get32(body + 12)) << 32;
    }
    taken += next;
    // The last two bytes of a header give the size of the one after it; 0 ends the chain. Types
    // not handled above are stepped over.
    uint16_t following = Get16(data + at + next - 2);
    at += next;
    next = following;
  }
  return true;
}

// A level-1 chain lies after the base header, each extended header read on its own.
bool ReadExtendedFrom(Source& src, uint64_t at, uint64_t limit, uint16_t next, ExtInfo& x, uint64_t& taken,
                      std::string& error) {
  taken = 0;
  std::vector<uint8_t> one;
  while (next != 0) {
    // The limit is the packed size from the base header, which in level 1 includes this chain.
    // Holding the chain within it lets the caller subtract the bytes taken without going below
    // zero.
    if (next < 3 || taken + next > limit || at + next > src.Size()) {
      error = "extended header runs past the data";
      return false;
    }
    one.resize(next);
    if (!src.ReadAt(at, one.data(), next)) {
      error = "archive cannot be read";
      return false;
    }
    size_t used = 0;
    // The chain reader over this one header: its "next" field ends it.
    uint16_t following = Get16(one.data() + next - 2);
    // With the link cleared, ReadExtended stops after this header instead of looking for the next
    // one in a buffer that holds just one.
    one[next - 2] = one[next - 1] = 0;
    if (!ReadExtended(one.data(), 0, next, next, x, used, error)) return false;
    x.crcAt = 0;  // level 1 keeps no header check sum
    taken += next;
    at += next;
    next = following;
  }
  return true;
}

constexpr size_t kBlock = size_t(1) << 16;

}  // namespace

// The offset is tested first so that the subtraction cannot wrap; testing at + n instead could
// overflow.
bool MemorySource::ReadAt(uint64_t at, void* buf, size_t n) {
  if (at > bytes_.size() || n > bytes_.size() - at) return false;
  std::memcpy(buf, bytes_.data() + at, n);
  return true;
}

// A regular file takes its size from fstat and is read by descriptor. Anything else gets fd_ = -1,
// which sends ReadAt down the seek-and-read path. The size is fixed here, so bytes added to the
// file later are out of reach; a null stream has size 0 and its reads fail.
FileSource::FileSource(FILE* f) : f_(f) {
  struct stat st;
  fd_ = f_ ? fileno(f_) : -1;
  if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    size_ = uint64_t(st.st_size);
    return;
  }
  fd_ = -1;
  if (f_ && fseeko(f_, 0, SEEK_END) == 0) {
    off_t e = ftello(f_);
    size_ = e > 0 ? uint64_t(e) : 0;
  }
}

bool FileSource::ReadAt(uint64_t at, void* buf, size_t n) {
  if (!f_ || at > size_ || n > size_ - at) return false;
  if (fd_ >= 0) {
    constexpr size_t kWindow = size_t(1) << 16;
    // pread may deliver fewer bytes than asked, so it is repeated until the count is full. An
    // interrupted call is tried again; an end of file before that counts as failure.
    auto readFully = [&](uint64_t from, uint8_t* to, size_t count) {
      for (size_t done = 0; done < count;) {
        const ssize_t got = pread(fd_, to + done, count - done, off_t(from + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += size_t(got);
      }
      return true;
    };
    // A read as large as the window gains nothing from it, so it goes straight to the caller's
    // buffer and leaves the window as it was.
    if (n >= kWindow) return readFully(at, static_cast<uint8_t*>(buf), n);
    // The window is refilled from the wanted offset when the range is not wholly inside it. It is
    // cut at the end of the file: at offset 100,000 of 120,000 bytes it holds 20,000. It still
    // covers the request, as n is below kWindow and within the file.
    if (at < windowAt_ || at + n > windowAt_ + window_.size()) {
      window_.resize(size_t(std::min<uint64_t>(kWindow, size_ - at)));
      windowAt_ = at;
      if (!readFully(at, window_.data(), window_.size())) {
        // An empty window makes later reads refill it; otherwise they could be served bytes that
        // were never read.
        window_.clear();
        return false;
      }
    }
    std::memcpy(buf, window_.data() + (at - windowAt_), n);
    return true;
  }
  // A read that follows on from the last one needs no seek. UINT64_MAX marks an unknown position,
  // which no valid offset equals, so the next read seeks again.
  if (at != pos_ && fseeko(f_, off_t(at), SEEK_SET) != 0) {
    pos_ = UINT64_MAX;
    return false;
  }
  size_t got = std::fread(buf, 1, n, f_);
  pos_ = got == n ? at + n : UINT64_MAX;
  return got == n;
}

bool StringSink::Write(const void* data, size_t n) {
  out_.append(static_cast<const char*>(data), n);
  return true;
}

// Patches only bytes already written; a range past the end is refused and never lengthens the
// string.
bool StringSink::WriteAt(uint64_t at, const void* data, size_t n) {
  if (at > out_.size() || n > out_.size() - at) return false;
  std::memcpy(out_.data() + at, data, n);
  return true;
}

bool StringSink::Truncate(uint64_t size) {
  if (size > out_.size()) return false;
  out_.resize(size);
  return true;
}

// The extern declaration in the header gives this constant external linkage; alone, a const at
// namespace scope would be private to its own translation unit.
const char kReadStopped[] = "stopped";

// Adds to `members` without clearing it first. pos stands at the start of a header on each pass
// and moves past that member's data at the end.
bool ReadMembers(Source& src, std::vector<Member>& members, std::string& error, const std::function<bool()>& stopped) {
  const uint64_t size = src.Size();
  uint64_t pos = 0;
  std::vector<uint8_t> hb;
  for (size_t read = 0;; ++read) {
    // The first question comes after 256 headers, so a short archive is read without asking; 1,200
    // headers ask four times, at 256, 512, 768 and 1,024.
    if (stopped && read > 0 && read % kHeadersPerTick == 0 && stopped()) {
      error = kReadStopped;
      return false;
    }
    uint8_t lead = 0;
    if (pos >= size) return true;  // an archive cut at a member's end
    if (!src.ReadAt(pos, &lead, 1)) {
      error = "archive cannot be read";
      return false;
    }
    if (lead == 0) return true;  // the end mark
    if (size - pos < 22) {
      error = "member header cut short";
      return false;
    }
    uint8_t first[24] = {};
    // Near the end fewer than 24 bytes may be left, and ReadAt refuses a partial read. The 22
    // assured above cover the fields taken from `first`.
    const size_t firstLen = size_t(std::min<uint64_t>(24, size - pos));
    if (!src.ReadAt(pos, first, firstLen)) {
      error = "archive cannot be read";
      return false;
    }
    Member m;
    m.headerOffset = pos;
    m.method.assign(reinterpret_cast<const char*>(first + 2), 5);
    m.packedSize = Get32(first + 7);
    m.originalSize = Get32(first + 11);
    m.attr = first[19];
    m.level = first[20];
    if (m.method[0] != '-' || m.method[4] != '-') {
      error = "not an archive member header";
      return false;
    }
    ExtInfo x;
    uint64_t dataStart = 0;
    if (m.level == 0 || m.level == 1) {
      // In levels 0 and 1 the first byte counts what follows the first two bytes, hence + 2. The
      // least is 24: 22 fixed bytes, an empty name and the two-byte check sum of the data.
      size_t hsize = size_t(first[0]) + 2;
      if (hsize < 24 || pos + hsize > size) {
        error = "member header runs past the data";
        return false;
      }
      hb.resize(hsize);
      if (!src.ReadAt(pos, hb.data(), hsize)) {
        error = "archive cannot be read";
        return false;
      }
      const uint8_t* h = hb.data();
      uint8_t sum = 0;
      // The sum, modulo 256, leaves out the size byte and the sum byte itself.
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
      x.file.assign(reinterpret_cast<const char*>(h + 22), nameLen);
      x.haveFile = true;
      m.crc = Get16(h + 22 + nameLen);
      m.mtime = FromDosTime(Get32(h + 15));
      dataStart = pos + hsize;
      if (m.level == 1) {
        // After the name, level 1 needs five bytes: two of check sum, one more byte, and the
        // two-byte size of the first extended header.
        if (22 + nameLen + 5 > hsize) {
          error = "member header cut short";
          return false;
        }
        uint64_t taken = 0;
        ExtInfo ext;
        // The chain sits between base header and data and is counted in the packed size. With 120
        // packed bytes and a chain of 20, the data is 100 bytes long and starts 20 later.
        if (!ReadExtendedFrom(src, dataStart, m.packedSize, Get16(h + hsize - 2), ext, taken, error)) return false;
        if (ext.haveFile) x.file = ext.file;
        x.dir = ext.dir;
        x.unixMode = ext.unixMode;
        m.packedSize -= taken;
        dataStart += taken;
      }
    } else if (m.level == 2) {
      // Level 2 keeps the size of the whole header, chain included, in its first two bytes. The
      // fixed part is 26 bytes, the last two being the size of the first extended header.
      size_t hsize = Get16(first);
      if (hsize < 26 || pos + hsize > size) {
        error = "member header runs past the data";
        return false;
      }
      hb.resize(hsize);
      if (!src.ReadAt(pos, hb.data(), hsize)) {
        error = "archive cannot be read";
        return false;
      }
      const uint8_t* h = hb.data();
      // Level 2 stores seconds since 1970, not the packed DOS form of levels 0 and 1.
      m.mtime = static_cast<time_t>(Get32(h + 15));
      m.crc = Get16(h + 21);
      size_t taken = 0;
      // Bytes left between the chain's end and hsize are accepted, which lets through the padding
      // byte that MemberHeader may add.
      if (!ReadExtended(h, 26, hsize, Get16(h + 24), x, taken, error)) return false;
      if (x.crcAt) {
        // The header's own check sum, taken with its field zeroed.
        uint16_t stored = Get16(h + x.crcAt);
        hb[x.crcAt] = hb[x.crcAt + 1] = 0;
        if (Crc16(hb.data(), hsize) != stored) {
          error = "member header check sum differs";
          return false;
        }
      }
      if (x.haveSizes) {
        m.packedSize = x.packed;
        m.originalSize = x.original;
      }
      dataStart = pos + hsize;
    } else {
      error = "header level not supported";
      return false;
    }
    if (!x.haveFile) {
      error = "member without a name";
      return false;
    }
    // dataStart has been held within the archive by the checks above, so the subtraction cannot
    // wrap. This test also keeps the next pos from passing the end.
    if (m.packedSize > size - dataStart) {
      error = "member data runs past the archive";
      return false;
    }
    const std::string& dir = x.dir;
    // Level 0 carries the whole path in x.file and leaves the folder empty. Otherwise the parts
    // are joined, with a separator put in when the folder does not end in one: "data" and "a.txt"
    // give "data\a.txt".
    std::string full = dir.empty() ? x.file
                                   : dir + (dir.back() == '\xFF' || dir.back() == '\\' || dir.back() == '/' ? "" : "\\") + x.file;
    m.name = NormaliseName(full);
    m.unixMode = x.unixMode;
    m.dataOffset = dataStart;
    members.push_back(m);
    pos = dataStart + m.packedSize;
  }
}

bool ReadMembers(const std::string& archive, std::vector<Member>& members, std::string& error) {
  MemorySource src(archive);
  return ReadMembers(src, members, error);
}

// Pieces reach `push` before size and check sum can be judged, so a caller must discard what it
// received when this returns false.
bool ExtractTo(Source& src, const Member& m, const PushFn& push, std::string& error, bool* writeFailed) {
  if (writeFailed) *writeFailed = false;
  if (m.method == "-lhd-") return true;  // a folder entry
  if (m.originalSize > kMaxMemberSize) {
    error = "member too large";
    return false;
  }
  uint16_t crc = 0;
  uint64_t made = 0;
  bool pushFailed = false;
  // Both the stored and the coded path hand their output through this wrapper, so size and check
  // sum are taken over the same bytes that `push` receives.
  PushFn counted = [&](const uint8_t* p, size_t n) {
    crc = Crc16(p, n, crc);
    made += n;
    if (!push(p, n)) {
      pushFailed = true;
      return false;
    }
    return true;
  };
  uint64_t at = m.dataOffset;
  const uint64_t end = m.dataOffset + m.packedSize;
  PullFn pull = [&](uint8_t* buf, size_t cap) -> long {
    // Reading stops at the end of this member's packed bytes, so a decoder asking for more gets -1
    // rather than the next member's header.
    size_t n = size_t(std::min<uint64_t>(cap, end - at));
    if (n == 0 || !src.ReadAt(at, buf, n)) return -1;
    at += n;
    return long(n);
  };
  if (m.method == "-lh0-" || m.method == "-lz4-") {
    // Stored data is not transformed, so unequal sizes are refused before a byte is pushed.
    if (m.packedSize != m.originalSize) {
      error = "stored member size differs";
      return false;
    }
    std::vector<uint8_t> buf(kBlock);
    while (at < end) {
      long n = pull(buf.data(), buf.size());
      if (n <= 0) {
        error = "archive cannot be read";
        return false;
      }
      if (!counted(buf.data(), size_t(n))) break;
    }
  } else {
    // The method fixes the dictionary size as a power of two: 13 bits for "-lh5-" is 8 KiB, 16 for
    // "-lh7-" is 64 KiB. 0 marks a method that is not decoded here.
    int dicBits = m.method == "-lh4-" ? 12 : m.method == "-lh5-" ? 13 : m.method == "-lh6-" ? 15 : m.method == "-lh7-" ? 16 : 0;
    if (dicBits == 0) {
      error = "coding method not supported: " + m.method;
      return false;
    }
    LhResult r = DecodeLh(dicBits, m.packedSize, m.originalSize, pull, counted);
    if (r == LhResult::ReadFailed) {
      error = "archive cannot be read";
      return false;
    }
    if (r == LhResult::Damaged) {
      error = "member data is damaged";
      return false;
    }
  }
  if (pushFailed) {
    if (writeFailed) *writeFailed = true;
    error = "extracted data cannot be written";
    return false;
  }
  if (made != m.originalSize) {
    error = "member size differs";
    return false;
  }
  if (crc != m.crc) {
    error = "member check sum differs";
    return false;
  }
  return true;
}

// The size the header states is held against `limit` before any decoding. `out` then grows with
// the pieces that arrive, and may hold part of the member when the result is false.
bool ExtractData(const std::string& archive, const Member& m, std::string& out, std::string& error, size_t limit) {
  out.clear();
  if (m.originalSize > limit) {
    error = "member too large";
    return false;
  }
  MemorySource src(archive);
  return ExtractTo(src, m, [&](const uint8_t* p, size_t n) {
    out.append(reinterpret_cast<const char*>(p), n);
    return true;
  }, error);
}

namespace {

// A level-2 header; its length does not depend on the sizes, time or check sum, so the
// header written before the data can be replaced by the final one.
std::string MemberHeader(const std::string& name, const char* method, uint64_t packed, uint64_t original,
                         time_t mtime, uint16_t crc) {
  // The folder part goes into its own extended header with 0xFF separators.
  std::string dir, file = name;
  // Finds the last real separator. In the character 0x95 0x5C the second byte looks like a
  // backslash, so pairs are stepped over as a whole.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(name[i]);
    if (StartsDoubleByte(name, i)) {
      ++i;
    } else if (c == '\\') {
      cut = i;
    }
  }
  if (cut != std::string::npos) {
    // Trail bytes 0x5C inside characters stay; only separators become 0xFF.
    for (size_t i = 0; i <= cut; ++i) {
      uint8_t c = static_cast<uint8_t>(name[i]);
      if (i < cut && StartsDoubleByte(name, i)) {
        dir.push_back(name[i]);
        dir.push_back(name[++i]);
      } else {
        dir.push_back(c == '\\' ? '\xFF' : name[i]);
      }
    }
    // For "data\a.txt" the cut is 4: the folder becomes "data" with 0xFF after it, and the file
    // name "a.txt".
    file = name.substr(cut + 1);
  }
  std::string h;
  Put16(h, 0);  // total header size, set below
  h += method;
  // WriteMember refuses sizes above 32 bits and never keeps coded data as large as the input, so
  // neither cast loses anything.
  Put32(h, static_cast<uint32_t>(packed));
  Put32(h, static_cast<uint32_t>(original));
  Put32(h, static_cast<uint32_t>(mtime));
  h.push_back('\x20');
  h.push_back('\x02');
  Put16(h, crc);
  h.push_back('M');
  // Extended headers: the header check sum, the file name, the folder, the attribute.
  struct Ext {
    uint8_t type;
    std::string body;
  };
  std::vector<Ext> ext;
  // The check sum field starts as two zero bytes because the sum is taken with it zeroed, as
  // ReadMembers does when checking.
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
    // Sizes are linked forward: a header ends with the size of its successor, and the last one
    // with 0.
    Put16(h, i + 1 < ext.size() ? static_cast<uint32_t>(ext[i + 1].body.size() + 3) : 0);
  }
  // A header whose size ends in a zero byte would read as the end mark: pad it.
  if ((h.size() & 0xFF) == 0) h.push_back('\0');
  h[0] = static_cast<char>(h.size() & 0xFF);
  h[1] = static_cast<char>((h.size() >> 8) & 0xFF);
  // The size must be in place before this, since the sum covers it; the sum goes in last.
  uint16_t hcrc = Crc16(reinterpret_cast<const uint8_t*>(h.data()), h.size());
  h[crcAt] = static_cast<char>(hcrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(hcrc >> 8);
  return h;
}

}  // namespace

// The coder has no output yet; WriteMember gives it one through Reset before feeding it.
MemberScratch::MemberScratch() : coder(nullptr), buf(size_t(1) << 18) {}

// TooLarge is returned before anything is written. A later failure may leave a partial member in
// `out`, which is not rolled back here.
WriteResult WriteMember(Sink& out, const std::string& name, uint64_t size, time_t mtime, const ReadAtFn& read,
                        bool store, MemberScratch* scratch) {
  if (size > kMaxMemberSize) return WriteResult::TooLarge;
  std::unique_ptr<MemberScratch> own;
  if (!scratch) scratch = (own = std::make_unique<MemberScratch>()).get();
  const uint64_t headerAt = out.Tell();
  // Holds the place with zero sizes and sum. Its length depends on the name alone, so the final
  // header fits exactly over it.
  std::string h = MemberHeader(name, "-lh0-", 0, 0, 0, 0);
  if (!out.Write(h.data(), h.size())) return WriteResult::WriteFailed;
  const uint64_t dataAt = out.Tell();
  std::vector<uint8_t>& buf = scratch->buf;
  uint16_t crc = 0;
  bool coded = false;
  if (!store && size > 0) {
    // Coding gives up once it is plainly not making the member smaller.
    bool writeFailed = false;
    Lh5Encoder& enc = scratch->coder;
    // The callback refers to this call's locals. A scratch kept for the next member must therefore
    // be Reset before it is fed again, as happens here.
    enc.Reset([&](const uint8_t* p, size_t n) { return (writeFailed = !out.Write(p, n)) == false; });
    uint64_t at = 0;
    bool worse = false;
    while (at < size) {
      long n = read(at, buf.data(), size_t(std::min<uint64_t>(buf.size(), size - at)));
      // Running out of input before `size` bytes is a failure too, for instance when a file
      // shrinks while it is being read.
      if (n <= 0) return WriteResult::ReadFailed;
      crc = Crc16(buf.data(), size_t(n), crc);
      if (!enc.Feed(buf.data(), size_t(n))) return WriteResult::WriteFailed;
      at += uint64_t(n);
      // The early test waits for 1 MiB of input, so a poor start does not decide. Smaller members
      // are coded to the end and compared below.
      if (at >= (uint64_t(1) << 20) && enc.CodedSize() >= at) {
        worse = true;
        break;
      }
    }
    if (!worse) {
      // Finish comes before the comparison so that CodedSize covers the whole output. Equal sizes
      // count as no gain, and the member is stored.
      if (!enc.Finish()) return WriteResult::WriteFailed;
      coded = enc.CodedSize() < size;
    }
    if (writeFailed) return WriteResult::WriteFailed;
    // Cuts the coded bytes but keeps the provisional header, so the stored data starts at the same
    // offset.
    if (!coded && !out.Truncate(dataAt)) return WriteResult::WriteFailed;
  }
  if (!coded) {
    // The first pass may have run the sum over part or all of the input, so it starts afresh and
    // covers the bytes written in this pass.
    crc = 0;
    uint64_t at = 0;
    while (at < size) {
      long n = read(at, buf.data(), size_t(std::min<uint64_t>(buf.size(), size - at)));
      if (n <= 0) return WriteResult::ReadFailed;
      crc = Crc16(buf.data(), size_t(n), crc);
      if (!out.Write(buf.data(), size_t(n))) return WriteResult::WriteFailed;
      at += uint64_t(n);
    }
  }
  const uint64_t packed = out.Tell() - dataAt;
  h = MemberHeader(name, coded ? "-lh5-" : "-lh0-", packed, size, mtime, crc);
  return out.WriteAt(headerAt, h.data(), h.size()) ? WriteResult::Ok : WriteResult::WriteFailed;
}

// Any method other than "-lh0-" merely allows coding; data that does not shrink is still stored.
void AppendMember(std::string& archive, const std::string& name, const std::string& data, time_t mtime,
                  const char* method) {
  StringSink sink(archive);
  WriteMember(sink, name, data.size(), mtime, [&](uint64_t at, uint8_t* buf, size_t cap) -> long {
    size_t n = std::min<size_t>(cap, data.size() - size_t(at));
    std::memcpy(buf, data.data() + at, n);
    return long(n);
  }, std::strcmp(method, "-lh0-") == 0);
}

// Copies from the first header byte to the last data byte in one run. Extended headers lie before
// dataOffset, so level, name and check sums come over unchanged, without decoding.
bool CopyRaw(Source& from, const Member& m, Sink& out) {
  std::vector<uint8_t> buf(kBlock);
  uint64_t at = m.headerOffset;
  const uint64_t end = m.dataOffset + m.packedSize;
  while (at < end) {
    size_t n = size_t(std::min<uint64_t>(buf.size(), end - at));
    if (!from.ReadAt(at, buf.data(), n) || !out.Write(buf.data(), n)) return false;
    at += n;
  }
  return true;
}

void AppendRaw(std::string& archive, const std::string& from, const Member& m) {
  MemorySource src(from);
  StringSink sink(archive);
  CopyRaw(src, m, sink);
}

// ReadMembers takes a zero where a header would start as the end, so members appended after this
// byte would not be read.
void FinishArchive(std::string& archive) { archive.push_back('\0'); }

}  // namespace unlha
