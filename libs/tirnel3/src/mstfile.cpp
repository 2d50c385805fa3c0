// Master folders, line pieces, fixed-column fields and whole-file replacement.
#include "mstfile.h"

#include <cstdio>

#include "mbwalk.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/startup.h"

namespace tirnel3::mst {

std::string Folder(int trade, int set) {
  // The getter's string is overwritten by its next call: callers get a copy.
  return std::string((const char*)GetMstDrv(trade, set));
}

bool ReadPieces(const std::string& path, size_t maxBytes, std::vector<std::string>& pieces) {
  pieces.clear();
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // A file that could not be read to its end is no file to rewrite from.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    pieces.clear();
    return false;
  }

  size_t pos = 0;
  while (pos < text.size()) {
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

bool Replace(const std::string& path, const std::string& content) {
  plat::AtomicFile out(path, true);
  return out.ok() && out.Write(content.data(), content.size()) && out.Commit();
}

bool Rewrite(const std::string& path, size_t maxBytes, const PieceEdit& edit,
             const std::string& tail) {
  std::vector<std::string> pieces;
  if (!ReadPieces(path, maxBytes, pieces)) return false;
  // A last line without its line feed gets one, so that nothing is joined to it.
  if (!pieces.empty() && pieces.back().back() != '\n') pieces.back() += '\n';
  std::string out;
  for (const std::string& piece : pieces) edit(piece, out);
  out += tail;
  return Replace(path, out);
}

bool CreateIfMissing(const std::string& path) {
  if (plat::FileExists(path)) return true;
  FILE* f = plat::fopen(path.c_str(), "w");
  if (!f) return false;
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
