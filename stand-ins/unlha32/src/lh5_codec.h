// The sliding-dictionary coder of the archive's "-lh5-" members: matches of 3 to 256
// bytes within the last 8 KiB, sent in blocks with static Huffman codes. The decoder
// also reads "-lh4-", "-lh6-" and "-lh7-" members (4, 32 and 64 KiB dictionaries).
// Both work on streams: memory stays the same whatever the size of the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace unlha {

// Takes up to `cap` bytes into buf: the count, 0 or less when nothing could be read.
using PullFn = std::function<long(uint8_t* buf, size_t cap)>;
// Hands on n bytes; false stops the work.
using PushFn = std::function<bool(const uint8_t* data, size_t n)>;

// Codes a stream given in pieces; the coded bytes go to `out` a block at a time.
class Lh5Encoder {
 public:
  explicit Lh5Encoder(PushFn out);
  ~Lh5Encoder();
  Lh5Encoder(const Lh5Encoder&) = delete;
  Lh5Encoder& operator=(const Lh5Encoder&) = delete;
  bool Feed(const uint8_t* data, size_t n);  // false when `out` refused
  bool Finish();                             // codes the rest; false when `out` refused
  // Starts a new stream into `out`, keeping the memory of the last one (the coder's
  // tables take most of a megabyte: an archive of many members codes them all in one).
  void Reset(PushFn out);
  uint64_t CodedSize() const { return coded_; }

 private:
  struct State;
  bool Flush();
  PushFn out_;
  State* s_;
  uint64_t coded_ = 0;
};

// Codes `size` bytes into `out` (replacing what it holds).
void CompressLh5(const uint8_t* data, size_t size, std::string& out);

enum class LhResult { Ok, Damaged, ReadFailed, WriteFailed };

// Decodes `packedSize` bytes pulled from `pull` into exactly `originalSize` bytes handed
// to `push` in pieces of at most 64 KiB, for a dictionary of 2^dicBits bytes (12 to 16).
// Damaged for data that is not a valid stream or ends before every byte was made.
LhResult DecodeLh(int dicBits, uint64_t packedSize, uint64_t originalSize, const PullFn& pull, const PushFn& push);

// The same over bytes in memory, appending to `out`.
bool DecompressLh(const uint8_t* packed, size_t packedSize, size_t originalSize, int dicBits,
                  std::string& out);

}  // namespace unlha
