// Record reads and writes of the estimate files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "fileint.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/filepatch.h"
#include "plat/msgbox.h"

namespace gavrin {
namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenExisting(const std::string& path) { return File(plat::fopen(path.c_str(), "r+b")); }

}  // namespace

std::string StemFile(const char* stem, const char* ext) { return crt_format("%s%s", stem ? stem : "", ext); }

std::string ShorterStem(const char* stem) {
  if (!stem) return {};
  size_t len = std::strlen(stem);
  if (len == 0) return {};
  return std::string(stem, plat::SjisCutLength(stem, len - 1));
}

void ShowOpenErr(HWND owner, const char* stem) {
  MessageBox(owner, crt_format("%s Open Err", stem ? stem : "").c_str(), "ERR", MB_OK);
}
void ShowWriteErr(HWND owner, const char* stem) {
  MessageBox(owner, crt_format("%s Write Err", stem ? stem : "").c_str(), "ERR", MB_OK);
}
void ShowBlockErr(HWND owner) { MessageBox(owner, "BLOCK err", "ERR", MB_OK); }

Io ReadAt(const std::string& path, uint64_t offset, void* buf, size_t size) {
  // Straight from the file, as the record is written: no stream to set up for one read.
  size_t n = 0;
  const int got = plat::ReadFileAt(path, offset, buf, size, &n);
  Io r = got == 1 ? Io::Ok : got == 0 ? Io::NoOpen : Io::Failed;
  // What was not read (all of it after a failure) reads as zero.
  if (r != Io::Ok) n = 0;
  std::memset(static_cast<char*>(buf) + n, 0, size - n);
  return r;
}

Io WriteAt(const std::string& path, uint64_t offset, const void* buf, size_t size) {
  // One write straight to the file: the record never lands as a first part and a rest
  // that fails, and a block that was to extend the file and failed leaves nothing behind.
  const int r = plat::WriteFileAt(path, offset, buf, size);
  return r == 1 ? Io::Ok : r == 0 ? Io::NoOpen : Io::Failed;
}

Io ReplaceHead(const std::string& path, const void* buf, size_t size) {
  std::string tail;
  {
    File f = OpenExisting(path);
    if (!f) return Io::NoOpen;
    // A file that already starts with these bytes is left as it is: there is nothing to
    // replace, and the file on disk is already whole. Otherwise whatever lies after the
    // record stays as it was: a file whose rest cannot be read is not rewritten (the rest
    // would be lost).
    const char* want = static_cast<const char*>(buf);
    char chunk[65536];
    size_t at = 0;
    while (at < size) {
      const size_t n = fread(chunk, 1, std::min(sizeof chunk, size - at), f.get());
      if (n == 0 || std::memcmp(chunk, want + at, n) != 0) break;
      at += n;
    }
    if (ferror(f.get())) return Io::Failed;
    if (at == size) return Io::Ok;
    if (fseek(f.get(), (long)size, SEEK_SET) != 0) return Io::Failed;
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f.get())) > 0) tail.append(chunk, n);
    if (ferror(f.get())) return Io::Failed;
  }
  plat::AtomicFile out(path);
  if (!out.ok()) return Io::Failed;
  out.Write(buf, size);
  if (!tail.empty()) out.Write(tail.data(), tail.size());
  return out.Commit() ? Io::Ok : Io::Failed;
}

bool CreateWhole(const std::string& path, const void* buf, size_t size) {
  plat::AtomicFile out(path);
  if (!out.ok()) return false;
  if (size) out.Write(buf, size);
  return out.Commit();
}

}  // namespace gavrin
