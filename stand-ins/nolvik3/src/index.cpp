/*
 * Turns the index of save sets into a list of entries and back. ReadIndex cuts the file into lines
 * and tab-separated fields and skips a line whose field count, key, volume count or hex block is
 * wrong, keeping the rest. WriteIndex builds the whole text from the list it is given, so lines
 * skipped on reading are lost when that list is written back. Text fields are cut to the same byte
 * limits both ways.
 */
#include "index.h"

#include <cstdlib>
#include <cstring>

#include "plat/files.h"
#include "nolvik3/nolvik3.h"
#include "plat/cp932.h"

namespace nolvik {
namespace {


std::vector<std::string> Split(const std::string& line, char sep) {
  // Starting with one piece, n separators give n + 1 pieces: the text after the last line break
  // becomes an empty line, which the seven-field check drops.
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == sep)
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  // Nine digits at most stay below the limit of a 32-bit int, so atoi cannot overflow. Signs and
  // blanks are refused below.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::atoi(s.c_str());
  return out >= lo && out <= hi;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: a negative char would index before the digit table.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() != size_t(kFdSaveInfoSize) * 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out.push_back(static_cast<char>(v));
  }
  return true;
}

}  // namespace

std::string WithSeparator(std::string drive) {
  if (drive.empty() || drive.back() != '\\') drive += '\\';
  return drive;
}

std::string IndexPath(const std::string& drive) { return WithSeparator(drive) + kIndexName; }

std::string FieldText(const std::string& text, size_t bytes) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // A double-byte character moves as one step, so the limit never halves it: with 29 of 30 bytes
    // used, a pair is left out and the text ends at 29.
    size_t step = (IsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    if (out.size() + step > bytes) break;
    for (size_t k = 0; k < step; ++k) {
      char c = text[i + k];
      out.push_back(step == 1 && (c == '\t' || c == '\r' || c == '\n') ? ' ' : c);
    }
    i += step;
  }
  return out;
}

bool ReadIndex(const std::string& drive, std::string& version, std::vector<SetEntry>& sets) {
  sets.clear();
  version.clear();
  std::string bytes;
  if (!plat::ReadWholeFile(IndexPath(drive), bytes)) return false;
  std::vector<std::string> lines = Split(bytes, '\n');
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  version = lines.empty() ? "" : lines[0];
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = Split(lines[i], '\t');
    if (f.size() != 7) continue;
    std::vector<std::string> key = Split(f[0], ',');
    SetEntry e;
    if (key.size() != 2 || !ParseInt(key[0], 0, 99, e.program) || !ParseInt(key[1], 0, 99, e.level)) continue;
    if (!ParseInt(f[5], 1, 9999, e.volumes) || !Unhex(f[6], e.info)) continue;
    e.name = FieldText(f[1], 30);
    e.date = FieldText(f[2], 40);
    e.comment = FieldText(f[3], 40);
    e.stem = FieldText(f[4], 64);
    sets.push_back(std::move(e));
  }
  return true;
}

bool WriteIndex(const std::string& drive, const std::vector<SetEntry>& sets) {
  std::string text = std::string(kIndexVersion) + "\r\n";
  for (const SetEntry& e : sets) {
    // The field order must match f[0] to f[6] in ReadIndex. The info block is written at whatever
    // length it has, but only one of exactly 203 bytes is accepted when read back.
    text += std::to_string(e.program) + "," + std::to_string(e.level) + "\t" + FieldText(e.name, 30) + "\t" +
            FieldText(e.date, 40) + "\t" + FieldText(e.comment, 40) + "\t" + FieldText(e.stem, 64) + "\t" +
            std::to_string(e.volumes) + "\t" + Hex(e.info) + "\r\n";
  }
  return plat::WriteWholeFile(IndexPath(drive), text);
}

}  // namespace nolvik
