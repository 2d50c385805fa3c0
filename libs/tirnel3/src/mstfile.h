// What the master readers and writers share: the master folders, reading a text file in
// line pieces as a fixed line buffer reads it, fixed-column fields, and rewrites that
// replace a file only when its new content is complete.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tirnel3::mst {

// Copy of the master folder of trade and set (set -1: the trade folder).
std::string Folder(int trade, int set);

// The pieces of a text file (CR LF read as "\n") as a reader with a buffer of maxBytes + 1
// bytes takes them: each piece ends after its line feed or after maxBytes bytes (without
// splitting a double-byte character); the line feed stays with its piece. False when the
// file cannot be opened.
bool ReadPieces(const std::string& path, size_t maxBytes, std::vector<std::string>& pieces);
// A piece without its line feed.
std::string Chomp(const std::string& piece);

// Replaces the text file path by content ("\n" written as CR LF) only when the whole
// content was written; false when it could not be.
bool Replace(const std::string& path, const std::string& content);
// Rewrites the text file path through a temporary file: every piece of it (read as
// ReadPieces does, the last line given its line feed) goes to edit, which appends to out
// what stays in its place (the piece itself, a replacement, a copy after it, or nothing);
// tail follows at the end. False, and the file unchanged, when it cannot be read or the
// new one cannot be written.
using PieceEdit = std::function<void(const std::string& piece, std::string& out)>;
bool Rewrite(const std::string& path, size_t maxBytes, const PieceEdit& edit,
             const std::string& tail = "");
// Rewrite keeping every line (as Chomp gives it) but those for which drop(line) holds; tail
// follows at the end. 1 when done, 0 as Rewrite fails.
template <class Drop>
int RewriteWithout(const std::string& path, size_t maxBytes, Drop drop, const std::string& tail = "") {
  return Rewrite(path, maxBytes,
                 [&](const std::string& piece, std::string& out) {
                   if (!drop(Chomp(piece))) out += piece;
                 },
                 tail)
             ? 1
             : 0;
}
// Creates path empty when it does not exist; false when it cannot be created.
bool CreateIfMissing(const std::string& path);

// What a master writer could not write (LastZaiMstWriteFailure): a writer forgets the last
// failure as it starts, and each file step that fails keeps its path with errno as it is.
void StartMasterWrite();
// False, after keeping path and errno.
bool MasterWriteFailed(const std::string& path);

// The columns [col, col + width) of line, blanks at the end cut unless keepBlanks;
// columns beyond the end of the line read as empty.
std::string Field(const std::string& line, size_t col, size_t width, bool keepBlanks = false);
// The integer of a field (leading blanks skipped, 0 when not a number).
int FieldInt(const std::string& line, size_t col, size_t width);

}  // namespace tirnel3::mst
