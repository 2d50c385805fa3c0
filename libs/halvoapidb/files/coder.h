// The section coder: an adaptive splay-tree prefix code over a context model of orders
// 2, 1 and 0 with run lengths, packing file to file; and the staging of payloads through
// private temporary files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qorv {

// Mode 0 packs the file src into dst, any other mode unpacks (host paths). 1 or 0.
int SectionPackFile(int mode, const char* src, const char* dst);
// The result of the last SectionPackFile's coding (0 ok, 2, 3, 9 ... as the coder gives them).
int SectionLastResult();
// Largest payload an unpacking may give.
constexpr uint64_t kMaxUnpacked = 256ull << 20;

// Payloads packed and unpacked through two temporary files that are removed on every path.
bool PackPayload(const uint8_t* data, size_t size, std::vector<uint8_t>& packed);
bool UnpackPayload(const uint8_t* data, size_t size, std::vector<uint8_t>& raw);

}  // namespace qorv
