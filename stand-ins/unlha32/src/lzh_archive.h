// LZH archives read and written as streams: the member headers of levels 0, 1 and 2
// read, level-2 headers written, member data stored ("-lh0-") or coded ("-lh5-"). What
// a member holds passes through fixed buffers, so memory never follows a size an archive
// states.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "lh5_codec.h"
#include "plat/cp932.h"

namespace unlha {

// Whether name[i] starts a double-byte Shift-JIS character: a lead byte followed by a byte
// that can be its second. A lead byte before "/" or 0xFF is a stray byte and the separator
// after it still separates, so no name hides a ".." behind a lead byte.
inline bool StartsDoubleByte(const std::string& name, size_t i) {
  return i + 1 < name.size() && IsDBCSLeadByte(static_cast<uint8_t>(name[i])) &&
         _ismbbtrail(static_cast<uint8_t>(name[i + 1]));
}

// The archive's size fields are 32-bit: a member holds at most this many bytes.
constexpr uint64_t kMaxMemberSize = 0xFFFFFFFFull;

struct Member {
  std::string name;    // stored path, Shift-JIS, folders separated by '\'
  std::string method;  // "-lh5-", "-lh0-" ...
  uint64_t packedSize = 0;
  uint64_t originalSize = 0;
  time_t mtime = 0;
  uint16_t crc = 0;
  uint8_t attr = 0x20;
  // The kind and permissions of the file as archivers of Unix systems note them (0 when the
  // header says nothing): a link, a FIFO or a device is no file to write.
  uint16_t unixMode = 0;
  int level = 2;
  uint64_t headerOffset = 0;
  uint64_t dataOffset = 0;
};

// Where archive bytes are read from.
class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() const = 0;
  // Exactly n bytes at `at`; false when they cannot be read.
  virtual bool ReadAt(uint64_t at, void* buf, size_t n) = 0;
};

class MemorySource : public Source {
 public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t at, void* buf, size_t n) override;

 private:
  const std::string& bytes_;
};

// An open binary stream (not owned). One with a descriptor of its own is read at offsets
// from it through a window of its bytes: the headers of thousands of small members cost a
// read for many of them, no seek each.
class FileSource : public Source {
 public:
  explicit FileSource(FILE* f);
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t at, void* buf, size_t n) override;

 private:
  FILE* f_;
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t pos_ = UINT64_MAX;
  std::vector<uint8_t> window_;
  uint64_t windowAt_ = 0;
};

// Where a new archive is written: appended bytes, a patch of what was written, a cut.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool Write(const void* data, size_t n) = 0;
  virtual uint64_t Tell() const = 0;
  virtual bool WriteAt(uint64_t at, const void* data, size_t n) = 0;
  virtual bool Truncate(uint64_t size) = 0;
};

class StringSink : public Sink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  bool Write(const void* data, size_t n) override;
  uint64_t Tell() const override { return out_.size(); }
  bool WriteAt(uint64_t at, const void* data, size_t n) override;
  bool Truncate(uint64_t size) override;

 private:
  std::string& out_;
};

// Reads every member header. False with a reason in `error` when a header is damaged or
// runs past the data; members before it stay in `members`. `stopped`, when given, is asked
// every kHeadersPerTick headers (an archive of a hundred thousand members takes a while to
// read): true stops the reading, false with kReadStopped in `error`.
constexpr size_t kHeadersPerTick = 256;
extern const char kReadStopped[];
bool ReadMembers(Source& archive, std::vector<Member>& members, std::string& error,
                 const std::function<bool()>& stopped = {});
bool ReadMembers(const std::string& archive, std::vector<Member>& members, std::string& error);

// Hands the member's original bytes to `push` in pieces, then checks their size and check
// sum. `writeFailed` tells a refused push from damaged data.
bool ExtractTo(Source& archive, const Member& m, const PushFn& push, std::string& error, bool* writeFailed = nullptr);
// The same into memory; members larger than `limit` bytes are refused.
bool ExtractData(const std::string& archive, const Member& m, std::string& out, std::string& error,
                 size_t limit = size_t(1) << 30);

// Reads up to cap bytes of an input at `at`: the count, 0 or less when it cannot.
using ReadAtFn = std::function<long(uint64_t at, uint8_t* buf, size_t cap)>;

enum class WriteResult { Ok, TooLarge, ReadFailed, WriteFailed };

// What writing a member works in: the coder and the read buffer, about a megabyte, kept
// from member to member of one archive instead of being made anew for each.
class MemberScratch {
 public:
  MemberScratch();
  Lh5Encoder coder;
  std::vector<uint8_t> buf;
};

// Appends a level-2 member of `size` bytes read in blocks from `read`: coded when coding
// makes it smaller (the input is then read a second time to store it), stored when
// `store`. Members of kMaxMemberSize + 1 bytes or more are refused (TooLarge). `scratch`,
// when given, is used instead of a scratch of the call's own.
WriteResult WriteMember(Sink& out, const std::string& name, uint64_t size, time_t mtime, const ReadAtFn& read,
                        bool store = false, MemberScratch* scratch = nullptr);
void AppendMember(std::string& archive, const std::string& name, const std::string& data, time_t mtime,
                  const char* method = "-lh5-");

// Copies the member of another archive as it is stored (header and data).
bool CopyRaw(Source& from, const Member& m, Sink& out);
void AppendRaw(std::string& archive, const std::string& from, const Member& m);

// The byte that ends an archive.
void FinishArchive(std::string& archive);

}  // namespace unlha
