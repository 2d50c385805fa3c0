// Names, counts and copies of an owner's numbered drawing files.
#include "ostrel3/rzffile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/files.h"
#include "rzfload_internal.h"
#include "rzfpath.h"

namespace {
// Joins base, number and extension: "C:\a\est", 3 and "tcf" give "C:\a\est-3.tcf". The dot comes
// from the number part, so ext is passed without one.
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
  // The whole set is copied only when both numbers are -1; a single -1 goes on to the pair copy
  // and is formatted like any other number.
  if (sourceNo == -1 && targetNo == -1) {
    int copied = 0;
    for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n) {
      std::string from = DrawingName(sourceBase, n, ext);
      // Gaps in the numbering are allowed, so a missing number is skipped and the loop still runs
      // to 25.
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
  // The pattern takes whatever follows the dash, so a file numbered 30 counts here although the -1
  // copy and delete stop at 25.
  for (const plat::FileInfo& f : plat::ListFiles(std::string(base) + "-*." + ext))
    if (!f.isDir) ++count;
  return count;
}

int RzfDelFile(const char* base, int no, int kind) {
  if (!base) return 0;
  char ext[4];
  GetzelvoExt(ext, kind);
  if (no == -1) {
    int deleted = 0;
    for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n)
      if (DeleteFile(DrawingName(base, n, ext).c_str())) ++deleted;
    return deleted;
  }
  return DeleteFile(DrawingName(base, no, ext).c_str()) ? 1 : 0;
}

int IsFileRZF(const char* path) {
  std::string ext = ostrel3::PathExtension(path);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Mixed case such as ".Otcf" passes here, while IsRzuExtension takes only the all-lower and
  // all-upper spellings.
  return ext == ".OTCF" ? 1 : 0;
}

int zelvoVer1toVer3(const char* basePath) {
  if (!basePath) return 0;
  const std::string from = std::string(basePath) + ".rzf";
  const std::string to = std::string(basePath) + ".rzx";
  QorvDbHandle h{};
  if (!QorvCreateDB(&h)) return 0;
  int32_t status = 1;  // a header newer than the reader is taken
  // The RZU reader is called directly because the by-name loader would choose the RZX form for
  // ".rzf". That loader also creates the empty drawing itself, which is why QorvCreateDB is called
  // above.
  int result = QorvLoadFileOfRZU(from.c_str(), &h, &status);
  if (result != 1) {
    QorvDeleteDB(&h);
    return result;
  }
  // The three flag words a new drawing starts with (bit 0 on); the old form has none.
  h.carried100[0] |= 1;
  h.pageShow[0] |= 1;
  h.pageSearch[0] |= 1;
  status = 0;
  result = ostrel3::QorvSaveFileOfZELVO(to.c_str(), &h, &status);
  QorvDeleteDB(&h);
  // The source goes only on a result of 1; with -3 the writer may have run, but the old file still
  // stays.
  if (result == 1) DeleteFile(from.c_str());
  return result;
}

int RzfSaveDXF(const void*, const void*, int, int) { return 1; }

int MyFQorvGetRzfCount(const void*) { return 1; }
