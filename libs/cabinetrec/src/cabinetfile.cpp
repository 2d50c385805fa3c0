// Whole-file and single-record access to the cabinet's files.
#include "cabinet/cabinetfile.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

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
namespace {

constexpr size_t kFormerSize = kHikSlots * sizeof(uint16_t);

bool WriteFormer(const std::string& list, const void* bytes) {
  plat::AtomicFile out(list);
  return out.ok() && out.Write(bytes, kFormerSize) && out.Commit();
}

// The marks of a drawer's list as the drawer file holds them now. *changed tells whether
// the list was written; *before (when given) keeps what it held: "" for no list, "?" for a
// file that was no list (it is not put back).
bool Remember(const std::string& drawerPath, bool* changed, std::string* before) {
  *changed = false;
  auto now = std::make_unique<HikBlock>();
  if (ReadHikBlock(drawerPath.c_str(), now.get()) != kRead) return true;  // nothing it holds is known
  const std::string list = FormerHikMarksPath(drawerPath);
  FormerHikMarks f = ReadFormerHikMarks(drawerPath);
  for (const HikRecord& r : now->rec) {
    uint16_t mark = 0;
    std::memcpy(&mark, r.reserved558, sizeof mark);
    if (r.flag == 0 || mark == 0 || r.mituIdx < 1 || r.mituIdx > kHikSlots || f.at[r.mituIdx] == mark) continue;
    if (!*changed && before) {
      const int64_t size = plat::FileSize(list);
      if (size == (int64_t)kFormerSize)
        before->assign((const char*)&f.at[1], kFormerSize);
      else
        *before = size < 0 ? "" : "?";
    }
    f.at[r.mituIdx] = mark;
    *changed = true;
  }
  return !*changed || WriteFormer(list, &f.at[1]);
}

// A drawer write that notes the marks the file holds first; when the write does not happen,
// the list is put back as it was, so that a write that fails changes nothing.
template <class Write>
int WriteRemembering(const char* path, int notWritten, Write write) {
  bool changed = false;
  std::string before;
  if (!Remember(path, &changed, &before)) return notWritten;
  const int written = write();
  if (written != 1 && changed) {
    const std::string list = FormerHikMarksPath(path);
    if (before.empty())
      ::DeleteFile(list.c_str());
    else if (before.size() == kFormerSize)
      WriteFormer(list, before.data());
  }
  return written;
}

}  // namespace

int WriteHikBlock(const char* path, const HikBlock& b) {
  if (!path || !*path) return 0;
  return WriteRemembering(path, 0, [&] { return WriteBlock(path, b); });
}

int ReadGrpSlot(const char* path, int slot, GrpRecord* out) { return ReadSlot(path, slot, kGrpSlots, out); }
int ReadTanSlot(const char* path, int slot, TanRecord* out) { return ReadSlot(path, slot, kTanSlots, out); }
int ReadHikSlot(const char* path, int slot, HikRecord* out) { return ReadSlot(path, slot, kHikSlots, out); }

int WriteGrpSlot(const char* path, int slot, const GrpRecord& r) { return WriteSlot(path, slot, kGrpSlots, r); }
int WriteTanSlot(const char* path, int slot, const TanRecord& r) { return WriteSlot(path, slot, kTanSlots, r); }
int WriteHikSlot(const char* path, int slot, const HikRecord& r) {
  if (!path || !*path || slot < 0 || slot >= kHikSlots) return WriteSlot(path, slot, kHikSlots, r);
  return WriteRemembering(path, -1, [&] { return WriteSlot(path, slot, kHikSlots, r); });
}

std::string FormerHikMarksPath(const std::string& drawerPath) {
  std::string stem = drawerPath;
  if (stem.size() >= 4 && plat::SjisFoldAscii(stem.substr(stem.size() - 4)) == ".hik") stem.resize(stem.size() - 4);
  return stem + ".hkm";
}

FormerHikMarks ParseFormerHikMarks(const void* data, size_t size) {
  FormerHikMarks f;
  if (data && size == kFormerSize) std::memcpy(&f.at[1], data, kFormerSize);
  return f;
}

FormerHikMarks ReadFormerHikMarks(const std::string& drawerPath) {
  if (drawerPath.empty()) return FormerHikMarks{};
  const std::string path = FormerHikMarksPath(drawerPath);
  std::string bytes;
  // Only a file of the list's size is read: nothing else is opened or waited on.
  if (plat::FileSize(path) != (int64_t)kFormerSize || plat::IsDirectory(path) || !plat::ReadWholeFile(path, bytes))
    return FormerHikMarks{};
  return ParseFormerHikMarks(bytes.data(), bytes.size());
}

bool RememberHikMarks(const std::string& drawerPath) {
  bool changed = false;
  return drawerPath.empty() || Remember(drawerPath, &changed, nullptr);
}

}  // namespace cabinet
