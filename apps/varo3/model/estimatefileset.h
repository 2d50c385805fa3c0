// Changes to an estimate's files kept in memory and written together: every file that
// changes is staged whole (its old bytes with the new records put in) and the set is
// swapped in by renames, so that the estimate holds either all of the change or none.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plat/wintypes.h"

struct SheetBlock;

class EstimateFileSet {
 public:
  explicit EstimateFileSet(std::string base) : base_(std::move(base)) {}
  const std::string& Base() const { return base_; }

  // Records at fixed offsets of a file of the estimate (".dt1", ".loc2" ...).
  void Put(const char* ext, uint64_t offset, const void* data, size_t size);
  // The whole file, replacing what it held (also a new or empty file).
  void PutWhole(const char* ext, const void* data, size_t size);
  void PutSheet1(const SheetBlock& sheet);
  void PutSheet2(int block, const SheetBlock& sheet);
  void PutSheet3(int block, const SheetBlock& sheet);
  void PutLoc1(const unsigned char* table);
  void PutLoc2(const unsigned char* table);
  bool Empty() const { return files_.empty(); }

  // Writes the set: 1 done, 0 nothing changed (after "<base> Write Err", caption "ERR",
  // owned by owner).
  int Commit(HWND owner);

 private:
  struct Change {
    bool whole = false;
    std::string wholeData;
    std::vector<std::pair<uint64_t, std::string>> records;
  };
  std::string base_;
  std::map<std::string, Change> files_;
};
