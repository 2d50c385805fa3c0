// Names, counts and copies of an owner's numbered drawing files.
#include "ostrel3/rzffile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "plat/files.h"

namespace {
std::string DrawingName(const char* base, int n, const char* ext) {
  char num[16];
  std::snprintf(num, sizeof num, "-%d.", n);
  return std::string(base ? base : "") + num + ext;
}
}  // namespace

char* GetzelvoExt(char* buf, int kind) {
  std::strcpy(buf, kind != 0 ? "tcf" : "rzf");
  return buf;
}

int RzfCopyFile(const char* sourceBase, int sourceNo, const char* targetBase, int targetNo, int kind) {
  if (!sourceBase || !targetBase) return 0;
  char ext[4];
  GetzelvoExt(ext, kind);
  if (sourceNo == -1 && targetNo == -1) {
    int copied = 0;
    for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n) {
      std::string from = DrawingName(sourceBase, n, ext);
      if (!plat::FileExists(from) || plat::IsDirectory(from)) continue;
      if (CopyFile(from.c_str(), DrawingName(targetBase, n, ext).c_str(), FALSE)) ++copied;
    }
    return copied;
  }
  std::string from = DrawingName(sourceBase, sourceNo, ext);
  if (plat::IsDirectory(from)) return 0;
  return CopyFile(from.c_str(), DrawingName(targetBase, targetNo, ext).c_str(), FALSE) ? 1 : 0;
}

int RzfGetFileCnt(const char* base, int kind) {
  if (!base) return 0;
  char ext[4];
  GetzelvoExt(ext, kind);
  // Counted without a fixed bound on the listing.
  int count = 0;
  for (const plat::FileInfo& f : plat::ListFiles(std::string(base) + "-*." + ext))
    if (!f.isDir) ++count;
  return count;
}
