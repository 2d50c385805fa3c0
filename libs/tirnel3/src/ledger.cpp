// Block storage of the single-sheet ledger files.
#include <cstring>
#include <random>
#include <string>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datalockfiles.h"

namespace {

std::string FolderOf(const char* folder, int kind) {
  if (folder && *folder) return folder;
  return std::string((const char*)GetDataDrv(kind));
}

// An entry file name comes from the ledger records: it must name one file of the folder.
bool PlainName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "\\/:\"") == nullptr;
}

bool WriteBlock(const std::string& path, const void* block, size_t size) {
  plat::AtomicFile out(path);
  return out.ok() && out.Write(block, size) && out.Commit();
}

// Reads size bytes of path into block; bytes beyond a short file's end read as zeros, so
// that the caller's earlier content (another ledger's records) never passes for this file's.
bool ReadBlock(const std::string& path, void* block, size_t size) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  const size_t n = bytes.size() < size ? bytes.size() : size;
  std::memcpy(block, bytes.data(), n);
  std::memset(static_cast<char*>(block) + n, 0, size - n);
  return true;
}

bool CreateZeroFilled(const std::string& path, size_t size) {
  return WriteBlock(path, std::string(size, '\0').data(), size);
}

// The smallest id 1..max that no record of the block carries at idOffset.
int FreeId(const void* block, size_t recordSize, size_t idOffset, int max) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  for (int id = 1; id <= max; ++id) {
    bool taken = false;
    for (int r = 0; r < max && !taken; ++r) {
      const unsigned char* p = b + (size_t)r * recordSize + idOffset;
      taken = (p[0] | p[1] << 8) == id;
    }
    if (!taken) return id;
  }
  return -1;
}

std::string Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }
template <size_t N>
std::string Text(const char (&field)[N]) { return Text(field, N); }

uint64_t MarkAt(const char* bytes) {
  uint64_t m = 0;
  std::memcpy(&m, bytes, sizeof m);
  return m;
}

// Under the ledger lock, the entry of fileName whose stem is entryStem (and that is seen,
// when given) handed to change; the file is written whole when change says so. See
// Tanpyou2SetTotal.
template <class Change>
int ChangeEntryOf(const char* folder, const char* fileName, const char* entryStem, int kind,
                  const TanpEntryRecord* seen, Change change) {
  if (!PlainName(fileName) || !entryStem || !*entryStem) return 0;
  const std::string path = FolderOf(folder, kind) + fileName;
  LedgerDataLock lock(nullptr, folder, kind);
  if (!lock) return 0;
  // An entry file that is gone holds no entry; it is not made here.
  if (!plat::FileExists(path)) return -1;
  std::string block(TANP2_BLOCK, '\0');
  if (!ReadBlock(path, block.data(), TANP2_BLOCK)) return 0;
  for (int r = 0; r < TANP_ENTRIES; ++r) {
    TanpEntryRecord e;
    std::memcpy(&e, block.data() + (size_t)r * sizeof e, sizeof e);
    if (e.kind == 0 || Text(e.stem) != entryStem) continue;
    if (seen && !SameTanpEntry(e, *seen)) return -2;
    if (!change(e)) return 1;
    std::memcpy(block.data() + (size_t)r * sizeof e, &e, sizeof e);
    return WriteBlock(path, block.data(), TANP2_BLOCK) ? 1 : 0;
  }
  return -1;
}

}  // namespace

std::string TanpyouLockFile(const char* folder, int kind) {
  // The data folder's own ledgers: the ledger lock of the data, as every holder of it spells it.
  if ((!folder || !*folder) && (kind == 3 || kind == 4)) return DataLockFiles()[1];
  return LedgerLockFileIn(FolderOf(folder, kind));
}

uint64_t NewTanpMark() {
  static std::random_device device;
  uint64_t m = 0;
  while (m == 0) m = (uint64_t)device() << 32 | device();
  return m;
}
uint64_t TanpLedgerMark(const TanpLedgerRecord& l) { return MarkAt(l.reserved1); }
void SetTanpLedgerMark(TanpLedgerRecord& l, uint64_t mark) { std::memcpy(l.reserved1, &mark, sizeof mark); }
uint64_t TanpEntryMark(const TanpEntryRecord& e) { return MarkAt(e.reserved2); }
void SetTanpEntryMark(TanpEntryRecord& e, uint64_t mark) { std::memcpy(e.reserved2, &mark, sizeof mark); }

int SameTanpLedger(const TanpLedgerRecord& now, const TanpLedgerRecord& seen) {
  if (now.kind == 0 || seen.kind == 0 || now.id != seen.id || Text(now.fileName) != Text(seen.fileName)) return 0;
  const uint64_t a = TanpLedgerMark(now), b = TanpLedgerMark(seen);
  if (b != 0) return a == b ? 1 : 0;  // a mark, once given, stays with its record
  return now.kind == seen.kind && Text(now.name) == Text(seen.name) ? 1 : 0;
}

int SameTanpEntry(const TanpEntryRecord& now, const TanpEntryRecord& seen) {
  if (now.kind == 0 || seen.kind == 0 || now.id != seen.id || Text(now.stem) != Text(seen.stem)) return 0;
  const uint64_t a = TanpEntryMark(now), b = TanpEntryMark(seen);
  if (b != 0) return a == b ? 1 : 0;  // a mark, once given, stays with its record
  return now.kind == seen.kind && Text(now.number) == Text(seen.number) && Text(now.date) == Text(seen.date) ? 1 : 0;
}

int Tanpyou2SetTotal(const char* folder, const char* fileName, const char* entryStem, int kind, double total,
                     const TanpEntryRecord* seen) {
  return ChangeEntryOf(folder, fileName, entryStem, kind, seen, [&](TanpEntryRecord& e) {
    e.total = total;
    return true;
  });
}

int Tanpyou2SetPrinted(const char* folder, const char* fileName, const char* entryStem, int kind,
                       const TanpEntryRecord* seen) {
  return ChangeEntryOf(folder, fileName, entryStem, kind, seen, [](TanpEntryRecord& e) {
    e.printed = 1;
    return true;
  });
}

int Tanpyou2OpenEntry(const char* folder, const char* fileName, const char* entryStem, int kind,
                      const TanpEntryRecord* seen, TanpEntryRecord* now) {
  return ChangeEntryOf(folder, fileName, entryStem, kind, seen, [&](TanpEntryRecord& e) {
    const bool unmarked = TanpEntryMark(e) == 0;
    if (unmarked) SetTanpEntryMark(e, NewTanpMark());
    if (now) *now = e;
    return unmarked;
  });
}

int Tanpyou1Read(const char* folder, void* block, int kind) {
  const std::string path = FolderOf(folder, kind) + "daichou.tnp";
  if (!plat::FileExists(path) && !CreateZeroFilled(path, TANP1_BLOCK)) return 0;
  return ReadBlock(path, block, TANP1_BLOCK) ? 1 : 0;
}

int Tanpyou1Write(const char* folder, const void* block, int kind) {
  return WriteBlock(FolderOf(folder, kind) + "daichou.tnp", block, TANP1_BLOCK) ? 1 : 0;
}

int Tanpyou2Read(const char* folder, const char* fileName, void* block, int kind) {
  if (!PlainName(fileName)) return 0;
  const std::string path = FolderOf(folder, kind) + fileName;
  if (!plat::FileExists(path)) {
    if (!CreateZeroFilled(path, TANP2_BLOCK)) return 0;
    const std::string number = crt_format("%-20ld", 1L);
    if (!WriteBlock(path + ".no", number.data(), number.size())) return 0;
  }
  return ReadBlock(path, block, TANP2_BLOCK) ? 1 : 0;
}

int Tanpyou2Write(const char* folder, const char* fileName, const void* block, int kind) {
  if (!PlainName(fileName)) return 0;
  return WriteBlock(FolderOf(folder, kind) + fileName, block, TANP2_BLOCK) ? 1 : 0;
}

int WhatIsTanp1FileID(const void* block) {
  return FreeId(block, sizeof(TanpLedgerRecord), offsetof(TanpLedgerRecord, id), TANP_LEDGERS);
}

int WhatIsTanp2FileID(const void* block) {
  return FreeId(block, sizeof(TanpEntryRecord), offsetof(TanpEntryRecord, id), TANP_ENTRIES);
}

int WhatIsTanp2Index(const void* block) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  for (int r = 0; r < TANP_ENTRIES; ++r)
    if (b[(size_t)r * sizeof(TanpEntryRecord)] == 0) return r;
  return -1;
}
