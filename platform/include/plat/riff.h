// RIFF files, read and written chunk by chunk as the multimedia file services do it:
// chunks are found by searching forward, a chunk's size is set when the writer ascends
// from it, odd chunks are padded with one zero byte, and reads never go past the end of
// the chunk last descended into (nor past the end of the file).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace plat {

constexpr uint32_t RiffFourCC(char a, char b, char c, char d) {
  return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}
constexpr uint32_t kRiffId = RiffFourCC('R', 'I', 'F', 'F');
constexpr uint32_t kListId = RiffFourCC('L', 'I', 'S', 'T');

// One chunk: its id, the size of its data, the form type of a RIFF or LIST chunk, and where
// its data start in the file (after the form type for RIFF and LIST).
struct RiffChunk {
  uint32_t id = 0;
  uint32_t size = 0;
  uint32_t form = 0;
  uint64_t dataOffset = 0;  // offset of the size field + 4
  bool created = false;
};

class AtomicFile;

class RiffFile {
 public:
  ~RiffFile();
  RiffFile(const RiffFile&) = delete;
  RiffFile& operator=(const RiffFile&) = delete;

  // A file opened for reading (suite path); null when it cannot be opened.
  static std::unique_ptr<RiffFile> OpenRead(const char* suitePath);
  // Reading from bytes in memory (the fuzz targets and tests).
  static std::unique_ptr<RiffFile> FromBytes(std::string bytes);
  // A new file that replaces the target only when Commit succeeds; null when it cannot
  // be created.
  static std::unique_ptr<RiffFile> Create(const char* suitePath);
  // A writer into memory (Bytes gives what was written).
  static std::unique_ptr<RiffFile> CreateInMemory();

  // Finds a RIFF chunk of the given form, from the current position; descends into it.
  bool DescendRiff(RiffChunk* ck, uint32_t form);
  // Finds a chunk of the id from the current position within the chunk last descended
  // into (or the file) and descends into it; false when there is none (position then at
  // that chunk's end).
  bool Descend(RiffChunk* ck, uint32_t id);
  // Leaves a chunk: a created one gets its size (and its pad byte); the position goes to
  // the byte after the chunk.
  bool Ascend(RiffChunk* ck);
  // Writes a chunk head (a RIFF chunk with its form) at the current position and enters it.
  bool CreateChunk(RiffChunk* ck, uint32_t id);
  bool CreateRiff(RiffChunk* ck, uint32_t form);

  // Reads up to n bytes, no further than the innermost chunk; gives the count read.
  size_t Read(void* dst, size_t n);
  bool ReadExact(void* dst, size_t n) { return Read(dst, n) == n; }
  bool Write(const void* src, size_t n);
  uint64_t Tell() const { return pos_; }
  bool Seek(uint64_t pos);
  // Bytes left before the end of the innermost chunk.
  uint64_t Remaining() const;

  // Writers: keeps the file (flushes, renames over the target). False when any write
  // failed; the target then stays as it was.
  bool Commit();
  bool WriteFailed() const { return failed_; }
  const std::string& Bytes() const { return mem_; }

 private:
  RiffFile() = default;
  uint64_t Limit() const;
  bool RawRead(void* dst, size_t n);
  bool RawWrite(uint64_t at, const void* src, size_t n);

  FILE* f_ = nullptr;
  std::unique_ptr<AtomicFile> out_;
  bool memory_ = false;
  bool writing_ = false;
  bool failed_ = false;
  std::string mem_;
  uint64_t pos_ = 0;
  uint64_t streamPos_ = 0;  // where the stream stands (UINT64_MAX: not known)
  uint64_t fileSize_ = 0;
  std::vector<uint64_t> limits_;  // ends of the chunks descended into
};

// A new, private (owner-only) empty file in the temporary folder with a unique name
// beginning with prefix; gives its host path ("" on failure). The caller removes it.
std::string UniqueTempFile(const char* prefix);

}  // namespace plat
