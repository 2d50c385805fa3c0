// Writing a record into an existing file in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Writes n bytes at offset of an existing file in place, straight to the file (no stream
// buffer); the file may grow. 1 written, 0 the file does not open (errno set), -1 the
// write failed; a failed write that was to extend the file leaves it at its old length.
int WriteFileAt(const std::string& path, uint64_t offset, const void* data, size_t n);

}  // namespace plat
