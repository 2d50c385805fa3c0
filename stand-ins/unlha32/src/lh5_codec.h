// The sliding-dictionary coder of the archive's "-lh5-" members: matches of 3 to 256
// bytes within the last 8 KiB, sent in blocks with static Huffman codes. The decoder
// also reads "-lh4-", "-lh6-" and "-lh7-" members (4, 32 and 64 KiB dictionaries).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace unlha {

// Codes `size` bytes into `out` (replacing what it holds).
void CompressLh5(const uint8_t* data, size_t size, std::string& out);

// Decodes `packed` into exactly `originalSize` bytes appended to `out`, for a
// dictionary of 2^dicBits bytes (12 to 16). False for data that is not a valid stream
// or ends before every byte was made; `out` then holds what was decoded.
bool DecompressLh(const uint8_t* packed, size_t packedSize, size_t originalSize, int dicBits,
                  std::string& out);

}  // namespace unlha
