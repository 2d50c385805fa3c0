// The item files read in blocks of whole lines, rewritten by copying the kept lines as they
// stand, and read line piece by piece when they are not of whole lines.
#include "itemlines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "mstfile.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "zaimst_internal.h"

namespace tirnel3::mst {

namespace {

// Blocks of a few hundred lines: the buffer stays in the cache between the read and the
// scan, and a file of any size takes no more memory. The first block is small and grows
// only while the file fills it: most item files hold a few dozen lines, and the masters
// are read several times for one command.
constexpr size_t kBlock = 256 * 1024;
constexpr size_t kFirstBlock = 16 * 1024;

}  // namespace

int ReadWholeLines(const std::string& path, size_t maxBytes, const LineVisit& line,
                   const std::function<void()>& blockEnd) {
  FILE* f = plat::fopen(path.c_str(), "rb");
  if (!f) return -1;
  // The block holds the start of a line carried over (at most maxBytes) and more.
  size_t size = std::max(kFirstBlock, 2 * (maxBytes + 1));
  std::unique_ptr<char[]> buf(new char[size]);
  size_t have = 0;  // the start of a line the last block did not hold to its end
  int result = 1;
  for (;;) {
    const size_t got = std::fread(buf.get() + have, 1, size - have, f);
    if (got == 0) {
      if (have) result = 0;  // the last line has no line feed
      break;
    }
    if (std::memchr(buf.get() + have, '\x1A', got)) {
      result = 0;
      break;
    }
    const char* p = buf.get();
    const char* end = p + have + got;
    bool stop = false;
    while (p < end) {
      const size_t left = (size_t)(end - p);
      const char* lf = (const char*)std::memchr(p, '\n', std::min(left, maxBytes + 1));
      if (!lf) {
        if (left > maxBytes) result = 0;  // longer than the line buffer
        break;
      }
      if (lf == p || lf[-1] != '\r') {
        result = 0;
        break;
      }
      if (!line(p, (size_t)(lf - 1 - p))) {
        stop = true;
        break;
      }
      p = lf + 1;
    }
    if (blockEnd) blockEnd();
    if (stop || result != 1) break;
    have = (size_t)(end - p);
    if (end == buf.get() + size && size < kBlock) {
      // The file filled the block: it goes on in bigger ones.
      const size_t bigger = std::max(size, std::min(kBlock, size * 4));
      std::unique_ptr<char[]> next(new char[bigger]);
      std::memcpy(next.get(), p, have);
      buf = std::move(next);
      size = bigger;
    } else {
      std::memmove(buf.get(), p, have);
    }
  }
  // A read that failed on the way fails the walk, whatever came after it.
  if (std::ferror(f)) result = -1;
  std::fclose(f);
  return result;
}

namespace {

std::string WithCrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 64 + 2);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

bool RewriteItemLines(const std::string& path, const LineDrop& drop, const std::string& tail) {
  // The kept lines go to the new file in runs, as they stand in the old one.
  errno = 0;
  plat::AtomicFile file(path);
  if (!file.ok()) return MasterWriteFailed(path);
  bool ok = true;
  const char* run = nullptr;
  size_t runSize = 0;
  const auto flush = [&] {
    if (runSize) ok = ok && file.Write(run, runSize);
    runSize = 0;
  };
  const int whole = ReadWholeLines(
      path, kMasterLineMax,
      [&](const char* line, size_t n) {
        if (drop(line, n)) {
          flush();
        } else {
          if (!runSize) run = line;
          runSize += n + 2;
        }
        return ok;
      },
      flush);
  if (whole < 0 || !ok) return MasterWriteFailed(path);
  if (whole == 0) {
    return RewriteWithout(path, kMasterLineMax, [&](const std::string& l) { return drop(l.data(), l.size()); }, tail);
  }
  const std::string end = WithCrlf(tail);
  return (file.Write(end.data(), end.size()) && file.Commit()) || MasterWriteFailed(path);
}

int ReadItemsByPieces(ZaiItemRec* items, const std::string& path, int groupCode, int kindCode) {
  std::vector<std::string> lines;
  if (!ReadPieces(path, kItemLineMax, lines)) return 0;
  int count = 0;
  for (const std::string& piece : lines) {
    const std::string line = Chomp(piece);
    if (groupCode != -1 && ItemLineGroup(line) != groupCode) continue;
    if (ItemLineKind(line) != kindCode) continue;
    if (count == kZaiItemMax) break;
    ExtractToMst3(line.c_str(), &items[count++]);
  }
  return count;
}

}  // namespace tirnel3::mst
