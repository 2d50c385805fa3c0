// Whole-file and single-record access to the cabinet's files.
#include "cabinet/cabinetfile.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "plat/files.h"

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

namespace cabinet {

bool IsSoundRecord(const GrpRecord& r) {
  return r.flag <= 1 && r.grpNo <= kGrpSlots && IsPlainStemField(r.tanStem, sizeof r.tanStem);
}
bool IsSoundRecord(const TanRecord& r) {
  return r.flag <= 1 && r.tanNo <= kTanSlots && IsPlainStemField(r.hikStem, sizeof r.hikStem);
}
bool IsSoundRecord(const HikRecord& r) {
  return r.flag <= 3 && r.mituIdx <= kHikSlots && IsPlainStemField(r.stem, sizeof r.stem);
}

namespace {

std::string Describe(const char* name) { return name && *name ? name : "?"; }

template <class Block>
int Parse(const void* data, size_t size, Block* out, const char* name, std::string* why) {
  std::memset(out, 0, sizeof *out);
  char msg[160];
  if (size != sizeof(Block)) {
    std::snprintf(msg, sizeof msg, "の大きさが %zu バイトではありません。", sizeof(Block));
    if (why) *why = Describe(name) + msg;
    return kRefused;
  }
  Block tmp;
  std::memcpy(&tmp, data, sizeof tmp);
  constexpr int n = sizeof(tmp.rec) / sizeof(tmp.rec[0]);
  for (int i = 0; i < n; ++i) {
    if (!IsSoundRecord(tmp.rec[i])) {
      std::snprintf(msg, sizeof msg, "の %d 番目の記録が正しくありません。", i + 1);
      if (why) *why = Describe(name) + msg;
      return kRefused;
    }
  }
  std::memcpy(out, &tmp, sizeof tmp);
  return kRead;
}

template <class Block>
int ReadBlock(const char* path, Block* out, std::string* why) {
  std::memset(out, 0, sizeof *out);
  if (!path || !*path) return kMissing;
  int64_t size = plat::FileSize(path);
  if (size < 0 || plat::IsDirectory(path)) return kMissing;
  if (size != (int64_t)sizeof(Block)) {
    // Never read more than a block's worth of a file that is not one.
    return Parse("", 0, out, path, why);
  }
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return kMissing;
  return Parse(bytes.data(), bytes.size(), out, path, why);
}

template <class Block>
int WriteBlock(const char* path, const Block& block) {
  if (!path || !*path) return 0;
  plat::AtomicFile f(path);
  if (!f.ok()) return 0;
  if (!f.Write(&block, sizeof block)) return 0;
  return f.Commit() ? 1 : 0;
}

template <class Rec>
int ReadSlot(const char* path, int slot, int slots, Rec* out) {
  std::memset(out, 0, sizeof *out);
  if (!path || slot < 0 || slot >= slots) return kMissing;
  FILE* f = plat::fopen(path, "rb");
  if (!f) return kMissing;
  Rec tmp;
  bool ok = std::fseek(f, (long)slot * (long)sizeof(Rec), SEEK_SET) == 0 &&
            std::fread(&tmp, 1, sizeof tmp, f) == sizeof tmp;
  std::fclose(f);
  if (!ok) return kMissing;
  if (!IsSoundRecord(tmp)) return kRefused;
  std::memcpy(out, &tmp, sizeof tmp);
  return kRead;
}

template <class Rec>
int WriteSlot(const char* path, int slot, int slots, const Rec& rec) {
  if (!path || !*path) return 0;
  if (slot < 0 || slot >= slots) return -1;
  if (plat::IsDirectory(path)) return 0;
  FILE* f = plat::fopen(path, "r+b");
  if (!f) return 0;
  bool ok = std::fseek(f, (long)slot * (long)sizeof(Rec), SEEK_SET) == 0 &&
            std::fwrite(&rec, 1, sizeof rec, f) == sizeof rec && std::fflush(f) == 0;
  if (std::fclose(f) != 0) ok = false;
  return ok ? 1 : -1;
}

}  // namespace

int ParseGrpBlock(const void* d, size_t n, GrpBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}
int ParseTanBlock(const void* d, size_t n, TanBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}
int ParseHikBlock(const void* d, size_t n, HikBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}

int ReadGrpBlock(const char* path, GrpBlock* out, std::string* why) { return ReadBlock(path, out, why); }
int ReadTanBlock(const char* path, TanBlock* out, std::string* why) { return ReadBlock(path, out, why); }
int ReadHikBlock(const char* path, HikBlock* out, std::string* why) { return ReadBlock(path, out, why); }

int WriteGrpBlock(const char* path, const GrpBlock& b) { return WriteBlock(path, b); }
int WriteTanBlock(const char* path, const TanBlock& b) { return WriteBlock(path, b); }
int WriteHikBlock(const char* path, const HikBlock& b) { return WriteBlock(path, b); }

int ReadGrpSlot(const char* path, int slot, GrpRecord* out) { return ReadSlot(path, slot, kGrpSlots, out); }
int ReadTanSlot(const char* path, int slot, TanRecord* out) { return ReadSlot(path, slot, kTanSlots, out); }
int ReadHikSlot(const char* path, int slot, HikRecord* out) { return ReadSlot(path, slot, kHikSlots, out); }

int WriteGrpSlot(const char* path, int slot, const GrpRecord& r) { return WriteSlot(path, slot, kGrpSlots, r); }
int WriteTanSlot(const char* path, int slot, const TanRecord& r) { return WriteSlot(path, slot, kTanSlots, r); }
int WriteHikSlot(const char* path, int slot, const HikRecord& r) { return WriteSlot(path, slot, kHikSlots, r); }

}  // namespace cabinet
