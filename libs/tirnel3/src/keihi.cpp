// The expense master keihi.mst.
#include <cstring>
#include <string>
#include <vector>

#include "mstfile.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/keihi.h"

using namespace tirnel3::mst;

namespace {

// Reads and edits comma-separated entry lines, each belonging to the class given by its first
// byte. The two readers load the whole file as pieces and pass them through TakeClass, which
// filters by class, parses and fills the caller's arrays. The writers all go through RewriteKeihi:
// an edit callback decides piece by piece what stays, and new lines are formatted up front and
// follow as the tail. Nothing is cached between calls, so positions within a class hold only until
// the next change to the file. Success codes differ between the writers.
constexpr size_t kLineMax = 199;

std::string KeihiFile(int trade) { return Folder(trade, -1) + "keihi.mst"; }

struct Entry {
  std::string name;
  double rate = 0;
  int v[7] = {};
  bool single = false;  // empty name: only the rate counts
};

// Both sides are cut to one unsigned byte, so a key above 0x7F matches whether or not char is
// signed.
bool OfClass(const std::string& line, int key) { return !line.empty() && (unsigned char)line[0] == (unsigned char)key; }

// An entry line without its line feed; any field missing at its end reads as 0.
Entry Parse(const std::string& line) {
  Entry e;
  // An empty name puts the second comma at offset 2, as in "A,,50": the rate 50 is read from
  // offset 3 and the seven values stay 0.
  if (line.size() > 2 && line[2] == ',') {
    e.single = true;
    e.rate = crt_atof(line.c_str() + 3);
    return e;
  }
  std::vector<std::string> fields;
  // Skips the class byte and its comma. "A,x,120,1,2" gives name x, rate 120, v[0] = 1, v[1] = 2
  // and 0 for the rest.
  size_t pos = 2;
  while (pos <= line.size() && fields.size() < 9) {
    // A plain byte search is enough, since no Shift-JIS trail byte can equal a comma.
    const size_t comma = line.find(',', pos);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    fields.push_back(line.substr(pos, end - pos));
    // When no comma is left, this lands one past the size and ends the loop.
    pos = end + 1;
  }
  if (fields.size() > 0) e.name = fields[0];
  if (fields.size() > 1) e.rate = crt_atof(fields[1].c_str());
  for (size_t i = 0; i < 7 && i + 2 < fields.size(); ++i) e.v[i] = crt_atoi(fields[i + 2].c_str());
  return e;
}

// The rate is stored without decimals: 12.7 is written as 13 and reads back as 13.
std::string Line7(int key, const char* name, double rate, const int v[7]) {
  return crt_format("%c,%s,%.0lf,%d,%d,%d,%d,%d,%d,%d\n", key, name, rate, v[0], v[1], v[2], v[3],
                    v[4], v[5], v[6]);
}

// Rewrites keihi.mst (created empty when missing) through a temporary file.
bool RewriteKeihi(int trade, const PieceEdit& edit, const std::string& tail = "") {
  const std::string path = KeihiFile(trade);
  // Rewrite fails on a file it cannot read, so the master has to exist before it runs.
  return CreateIfMissing(path) && Rewrite(path, kLineMax, edit, tail);
}

}  // namespace

namespace {

// The entries of class key among the file's pieces, as GetKeihiMst gives them.
int TakeClass(const std::vector<std::string>& pieces, int key, char names[][KEIHI_NAME], double rates[],
              int* const values[7]) {
  int count = 0;
  for (const std::string& piece : pieces) {
    // Tested before anything is stored, so count stays a valid index into arrays of KEIHI_MAX
    // entries; further entries are ignored.
    if (count == KEIHI_MAX) break;
    const std::string line = Chomp(piece);
    if (!OfClass(line, key)) continue;
    const Entry e = Parse(line);
    plat::SjisCopyCut(names[count], e.name.c_str(), KEIHI_NAME);
    rates[count] = e.rate;
    // For a rate-only entry the caller's value slots keep whatever they held before.
    if (!e.single)
      for (int i = 0; i < 7; ++i) values[i][count] = e.v[i];
    ++count;
  }
  return count;
}

}  // namespace

// Returns the number of entries stored; 0 means either no entry of the class or an unreadable
// file.
int GetKeihiMst(char names[][KEIHI_NAME], double rates[], int v1[], int v2[], int v3[],
                int v4[], int v5[], int v6[], int v7[], int key, int trade) {
  std::vector<std::string> pieces;
  if (!ReadPieces(KeihiFile(trade), kLineMax, pieces)) return 0;
  int* const values[] = {v1, v2, v3, v4, v5, v6, v7};
  return TakeClass(pieces, key, names, rates, values);
}

// One read of the file serves all n classes. If it fails, every count is set to 0 and the result
// is 0.
int GetKeihiMstClasses(const int keys[], int n, KeihiClass out[], int trade) {
  std::vector<std::string> pieces;
  const bool read = ReadPieces(KeihiFile(trade), kLineMax, pieces);
  for (int k = 0; k < n; ++k) {
    int* const values[] = {out[k].v[0], out[k].v[1], out[k].v[2], out[k].v[3],
                           out[k].v[4], out[k].v[5], out[k].v[6]};
    out[k].count = read ? TakeClass(pieces, keys[k], out[k].names, out[k].rates, values) : 0;
  }
  return read ? 1 : 0;
}

// Appends without looking for duplicates; returns 0 when written and -1 on failure.
int AddKeihiMst(const char* name, double rate, int v1, int v2, int v3, int v4, int v5, int v6,
                int v7, int key, int trade) {
  const int v[7] = {v1, v2, v3, v4, v5, v6, v7};
  return RewriteKeihi(trade, [](const std::string& piece, std::string& out) { out += piece; },
                      Line7(key, name, rate, v))
             ? 0
             : -1;
}

// index counts from 0 among the entries of this class only, in file order. Returns 1 when
// replaced, 0 when there is no such entry, -1 on failure.
int UpdateKeihiMst_2(const char* name, double rate, int v1, int v2, int v3, int v4, int v5,
                     int v6, int v7, int index, int key, int trade) {
  const int v[7] = {v1, v2, v3, v4, v5, v6, v7};
  // Like every rewrite, this one makes a missing master first, even when it then finds
  // no entry to replace.
  if (!CreateIfMissing(KeihiFile(trade))) return -1;
  std::vector<std::string> pieces;
  ReadPieces(KeihiFile(trade), kLineMax, pieces);
  int inClass = 0;
  for (const std::string& piece : pieces)
    if (OfClass(Chomp(piece), key)) ++inClass;
  if (index < 0 || index >= inClass) return 0;  // no such entry: the file stays as it is
  int seen = 0;
  return RewriteKeihi(trade, [&](const std::string& piece, std::string& out) {
           // seen advances only on lines of the class, because && stops earlier for others. With
           // classes A, B, A and index 1 for A, the third line is replaced.
           if (OfClass(Chomp(piece), key) && seen++ == index) out += Line7(key, name, rate, v);
           else out += piece;
         })
             ? 1
             : -1;
}

// Every line of the class becomes this same line, so two entries end up as two identical ones;
// with none, the line is appended. It carries six values, and the seventh reads back as 0.
int UpdateKeihiMst_1(const char* name, double rate, int v1, int v2, int v3, int v4, int v5,
                     int v6, int key, int trade) {
  const std::string line =
      crt_format("%c,%s,%.0lf,%d,%d,%d,%d,%d,%d\n", key, name, rate, v1, v2, v3, v4, v5, v6);
  bool replaced = false;
  std::vector<std::string> pieces;
  ReadPieces(KeihiFile(trade), kLineMax, pieces);
  // The tail is passed before the rewrite starts, so whether the class occurs must be known by
  // now.
  for (const std::string& piece : pieces) replaced = replaced || OfClass(Chomp(piece), key);
  return RewriteKeihi(trade,
                      [&](const std::string& piece, std::string& out) {
                        out += OfClass(Chomp(piece), key) ? line : piece;
                      },
                      replaced ? "" : line)
             ? 0
             : -1;
}

// Removes only the first entry equal in all fields. Finding none still counts as success: 0 is
// returned, and -1 only when the rewrite fails.
int DelKeihiMst(const char* name, double rate, int v1, int v2, int v3, int v4, int v5, int v6,
                int v7, int key, int trade) {
  const int v[7] = {v1, v2, v3, v4, v5, v6, v7};
  bool removed = false;
  return RewriteKeihi(trade, [&](const std::string& piece, std::string& out) {
           const std::string line = Chomp(piece);
           if (!removed && OfClass(line, key)) {
             // The rate compares as the number read from the line, as the reader gave it.
             const Entry e = Parse(line);
             // A rate of 12.7 never matches an entry added with it, as the file holds 13.
             if (e.name == name && e.rate == rate && std::memcmp(e.v, v, sizeof v) == 0) {
               removed = true;
               return;
             }
           }
           out += piece;
         })
             ? 0
             : -1;
}

// Returns 1 on success, even if the class had no entries, and 0 on failure.
int DelAllKeihiMst(int key, int trade) {
  return RewriteKeihi(trade, [&](const std::string& piece, std::string& out) {
           if (!OfClass(Chomp(piece), key)) out += piece;
         })
             ? 1
             : 0;
}

// All lines go in through a single rewrite, so a failure leaves none of them added. Returns 1 on
// success and 0 on failure.
int AddAllKeihiMst(const char* const names[], const double rates[], const int v1[],
                   const int v2[], const int v3[], const int v4[], const int v5[],
                   const int v6[], const int v7[], int key, int trade, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const int v[7] = {v1[i], v2[i], v3[i], v4[i], v5[i], v6[i], v7[i]};
    lines += Line7(key, names[i], rates[i], v);
  }
  return RewriteKeihi(trade, [](const std::string& piece, std::string& out) { out += piece; }, lines)
             ? 1
             : 0;
}
