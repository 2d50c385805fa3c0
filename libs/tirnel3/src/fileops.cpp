// Folder chains, listings, deletion by pattern, sizes and free space.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/fileops.h"

namespace {

// Marker for a name too long for its slot: 21 bytes and the name's first 10 bytes.
const char kTooLong[] = "ﾌｧｲﾙ名が長過ぎます。-";
static_assert(sizeof kTooLong - 1 == 21, "the marker is 21 bytes of Shift-JIS");

// Writes name, or the marker when it exceeds limit bytes, into a slot of slotSize bytes.
void PutName(char* slot, size_t slotSize, const std::string& name, size_t limit) {
  std::string text = name;
  if (name.size() > limit) {
    text = kTooLong;
    text.append(name, 0, plat::SjisCutLength(name.c_str(), 10));
  }
  plat::SjisCopyCut(slot, text.c_str(), slotSize);
}

// Entries of pattern, files (wantFolders false) or folders, in listing order.
std::vector<std::string> List(const char* pattern, bool wantFolders, size_t max) {
  std::vector<std::string> names;
  for (const plat::FileInfo& f : plat::ListFiles(pattern)) {
    if (names.size() >= max) break;
    if (f.isDir != wantFolders || f.name == "." || f.name == "..") continue;
    names.push_back(f.name);
  }
  return names;
}

// Position of the last backslash of path that is not a trail byte; npos when none.
size_t LastSeparator(const std::string& path) { return plat::SjisFindLast(path, '\\'); }

}  // namespace

int mymkdir(const char* path) {
  if (!path || !*path) return 1;
  std::string p = path;
  if (p.size() > 1 && LastSeparator(p) == p.size() - 1) p.pop_back();
  size_t separators = 0;
  for (size_t i = plat::SjisFind(p, '\\'); i != std::string::npos; i = plat::SjisFind(p, '\\', i + 1))
    ++separators;
  // A folder directly under a drive root needs no parent; a path without any separator
  // has none to look for (the recursion ends there).
  if (separators > 1) mymkdir(p.substr(0, LastSeparator(p)).c_str());
  if (plat::FileExists(p)) return 0;
  return CreateDirectory(p.c_str(), nullptr) ? 0 : -1;
}

int dir(char names[][256], const char* pattern, int capacity) {
  const size_t max = (size_t)std::clamp(capacity, 0, 99000);
  const std::vector<std::string> found = List(pattern, false, max);
  for (size_t i = 0; i < found.size(); ++i) PutName(names[i], 256, found[i], 60);
  return (int)found.size();
}

int dir_ext(char names[][32], const char* pattern, int max) {
  const std::vector<std::string> found = List(pattern, false, (size_t)std::max(max, 0));
  for (size_t i = 0; i < found.size(); ++i) PutName(names[i], 32, found[i], 30);
  return (int)found.size();
}

int dirdirectory(char names[][32], const char* pattern, int capacity) {
  const std::vector<std::string> found = List(pattern, true, (size_t)std::max(capacity, 0));
  for (size_t i = 0; i < found.size(); ++i) PutName(names[i], 32, found[i], 31);
  return (int)found.size();
}

int deletefile(const char* folder, const char* pattern) {
  const std::string f = folder;
  for (const std::string& name : List((f + pattern).c_str(), false, (size_t)-1)) {
    if (!DeleteFile((f + name).c_str())) return 0;
  }
  return 1;
}

long MyGetFileSize(const char* path) {
  // The size of a file that opens: one that is there but cannot be read is -1 too.
  FILE* f = plat::fopen(path, "rb");
  if (!f) return -1;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  return size;
}

int IsExist(const char* path) { return plat::FileExists(path) ? 1 : 0; }

int FreeSize(const char* path, double* freeBytes, int* freePercent) {
  *freeBytes = 0;
  uint64_t toCaller = 0, total = 0, totalFree = 0;
  if (GetDiskFreeSpaceEx(path, &toCaller, &total, &totalFree)) {
    // A removable drive is a folder of this machine: $ULDRA_MEDIUM_CAPACITY makes it as
    // small as a real medium, as the disk-set writer measures it.
    const char* cap = std::getenv("ULDRA_MEDIUM_CAPACITY");
    const std::string full = plat::FullSuitePath(path ? path : "");
    if (cap && *cap && !full.empty() && plat::IsRemovableDrive(full[0])) {
      const uint64_t limit = (uint64_t)std::max<long long>(0, std::atoll(cap));
      toCaller = std::min(toCaller, limit);
      total = std::min(total, limit);
    }
    *freeBytes = (double)toCaller;
    *freePercent = total ? (int)(toCaller * 100 / total) : 0;
  }
  return 0;
}

char* mymemcpy(char* dst, const char* src, int len) {
  std::memset(dst, 0, (size_t)len + 1);
  std::strncpy(dst, src, (size_t)len);
  return dst;
}

char* GetBuff(char* dst, const char* src, int len) {
  std::string s(src, strnlen(src, (size_t)len));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::memcpy(dst, s.c_str(), s.size() + 1);
  return dst;
}
