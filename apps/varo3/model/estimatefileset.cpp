// Staging an estimate's changed files and swapping them in together.
#include "estimatefileset.h"

#include <cstdio>

#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "tirnel3/startup.h"

// Changes are keyed by extension, so repeated calls for one file gather in one Change. After
// PutWhole the bytes are patched into the whole image, which grows with zero bytes if needed: a
// 4-byte record at offset 10 of a 6-byte image makes it 14 bytes. Otherwise the record is queued
// until Commit.
void EstimateFileSet::Put(const char* ext, uint64_t offset, const void* data, size_t size) {
  Change& c = files_[ext];
  const std::string bytes((const char*)data, size);
  if (c.whole) {
    if (c.wholeData.size() < offset + size) c.wholeData.resize(offset + size, '\0');
    c.wholeData.replace(offset, size, bytes);
    return;
  }
  // Only the same offset and size replaces a queued record. Records that merely overlap are both
  // kept and written in list order, so the later one wins.
  for (auto& r : c.records)
    if (r.first == offset && r.second.size() == size) {
      r.second = bytes;
      return;
    }
  c.records.emplace_back(offset, bytes);
}

void EstimateFileSet::PutWhole(const char* ext, const void* data, size_t size) {
  Change& c = files_[ext];
  c.whole = true;
  c.wholeData.assign((const char*)data, size);
  // Records queued earlier are superseded by the whole content; a later Put goes into wholeData
  // instead.
  c.records.clear();
}

void EstimateFileSet::PutSheet1(const SheetBlock& sheet) { Put(".dt1", 0, &sheet, sizeof sheet); }
void EstimateFileSet::PutSheet2(int block, const SheetBlock& sheet) {
  Put(".dt2", (uint64_t)block * kSheetBlockSize, &sheet, sizeof sheet);
}
void EstimateFileSet::PutSheet3(int block, const SheetBlock& sheet) {
  Put(".dt3", (uint64_t)block * kSheetBlockSize, &sheet, sizeof sheet);
}
void EstimateFileSet::PutLoc1(const unsigned char* table) { Put(".loc1", 0, table, kLocTableSize); }
void EstimateFileSet::PutLoc2(const unsigned char* table) { Put(".loc2", 0, table, kLocTableSize); }

namespace {
// The staged file: the old one copied, then each record written at its offset.
bool Fill(const std::string& target, const std::string& staged, bool whole, const std::string& wholeData,
          const std::vector<std::pair<uint64_t, std::string>>& records) {
  if (whole) return plat::WriteWholeFile(staged, wholeData);
  if (!plat::FileExists(target)) return false;   // records go into an existing file only
  // FALSE lets the copy overwrite a staged file that already exists.
  if (!CopyFile(target.c_str(), staged.c_str(), FALSE)) return false;
  FILE* f = plat::fopen(staged.c_str(), "r+b");
  if (!f) return false;
  bool ok = true;
  for (const auto& r : records)
    ok = ok && fseek(f, (long)r.first, SEEK_SET) == 0 && fwrite(r.second.data(), 1, r.second.size(), f) == r.second.size();
  ok = ok && fflush(f) == 0;
  // The file is closed even after a failed write, and a failing close counts as a failure too, so
  // an incomplete copy stops the swap.
  if (fclose(f) != 0) ok = false;
  return ok;
}
}  // namespace

// An empty set succeeds without starting a swap. files_ is not cleared on either result, so a
// second Commit would stage the same changes again.
int EstimateFileSet::Commit(HWND owner) {
  if (files_.empty()) return 1;
  plat::StagedReplace swap(std::string(GetWorkDrv().c_str()) + "ESTSWAP");
  bool ok = swap.Begin();
  // Fill writes only to staged paths, and the first failure ends the loop before swap.Commit is
  // reached.
  for (auto it = files_.begin(); ok && it != files_.end(); ++it) {
    const std::string target = base_ + it->first;
    ok = Fill(target, swap.Stage(target), it->second.whole, it->second.wholeData, it->second.records);
  }
  ok = ok && swap.Commit();
  if (!ok) {
    swap.Abandon();
    char text[1200];
    snprintf(text, sizeof text, "%s Write Err", base_.c_str());
    MessageBox(owner, text, "ERR", MB_OK);
    return 0;
  }
  swap.Abandon();
  return 1;
}
