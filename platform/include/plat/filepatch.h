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

// Reads up to n bytes at offset of an existing file opened for reading and writing (so a
// read-only file or a folder does not open, as with "r+b"), straight from the file: one
// open, one read and one close where the file holds the bytes. *got receives the count
// read (fewer at the end of the file). 1 read, 0 the file does not open (errno set), -1
// the read failed.
int ReadFileAt(const std::string& path, uint64_t offset, void* data, size_t n, size_t* got);

}  // namespace plat
