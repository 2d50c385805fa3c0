// Master folders, line pieces, fixed-column fields and whole-file replacement.
#include "mstfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mbwalk.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

namespace tirnel3::mst {

std::string Folder(int trade, int set) {
  // The getter's string is overwritten by its next call: callers get a copy.
  return std::string((const char*)GetMstDrv(trade, set));
}

bool ReadPieces(const std::string& path, size_t maxBytes, std::vector<std::string>& pieces) {
  pieces.clear();
  // A file that cannot be read to its end is no file to rewrite from.
  std::string text;
  if (!plat::ReadTextFile(path, text)) return false;

  size_t pos = 0;
  while (pos < text.size()) {
    // A line feed within the buffer ends the piece: no double-byte character can hold one.
    const size_t room = std::min(maxBytes, text.size() - pos);
    const void* lf = std::memchr(text.data() + pos, '\n', room);
    if (lf) {
      const size_t end = (size_t)((const char*)lf - text.data()) + 1;
      pieces.push_back(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    size_t end = pos;
    while (end < text.size() && end - pos < maxBytes) {
      const char* p = text.c_str() + end;
      if (*p == '\n') { ++end; break; }
      const size_t len = mb::IsPair(p) ? 2 : 1;
      if (end + len - pos > maxBytes) break;  // the character goes to the next piece
      end += len;
    }
    if (end == pos) end = pos + 1;  // a buffer of one byte still moves on
    pieces.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return true;
}

std::string Chomp(const std::string& piece) {
  if (!piece.empty() && piece.back() == '\n') return piece.substr(0, piece.size() - 1);
  return piece;
}

namespace {
thread_local ZaiMstWriteFailure lastFailure;
}  // namespace

void StartMasterWrite() { lastFailure = {}; }

bool MasterWriteFailed(const std::string& path) {
  lastFailure.err = errno;
  lastFailure.path = path;
  return false;
}

bool Replace(const std::string& path, const std::string& content) {
  errno = 0;
  plat::AtomicFile out(path, true);
  if (out.ok() && out.Write(content.data(), content.size()) && out.Commit()) return true;
  return MasterWriteFailed(path);
}

bool Rewrite(const std::string& path, size_t maxBytes, const PieceEdit& edit,
             const std::string& tail) {
  std::vector<std::string> pieces;
  errno = 0;
  if (!ReadPieces(path, maxBytes, pieces)) return MasterWriteFailed(path);
  // A last line without its line feed gets one, so that nothing is joined to it.
  if (!pieces.empty() && pieces.back().back() != '\n') pieces.back() += '\n';
  size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (const std::string& piece : pieces) edit(piece, out);
  // The tail goes to the file as it is, not through another copy of the whole text.
  errno = 0;
  plat::AtomicFile file(path, true);
  if (file.ok() && file.Write(out.data(), out.size()) && file.Write(tail.data(), tail.size()) && file.Commit())
    return true;
  return MasterWriteFailed(path);
}

bool CreateIfMissing(const std::string& path) {
  if (plat::FileExists(path)) return true;
  errno = 0;
  FILE* f = plat::fopen(path.c_str(), "w");
  if (!f) return MasterWriteFailed(path);
  std::fclose(f);
  return true;
}

std::string Field(const std::string& line, size_t col, size_t width, bool keepBlanks) {
  if (col >= line.size()) return "";
  std::string s = line.substr(col, width);
  const size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  if (!keepBlanks)
    while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int FieldInt(const std::string& line, size_t col, size_t width) {
  return crt_atoi(Field(line, col, width).c_str());
}

}  // namespace tirnel3::mst

ZaiMstWriteFailure LastZaiMstWriteFailure() { return tirnel3::mst::lastFailure; }
