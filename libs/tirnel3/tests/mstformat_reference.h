// The master-line formatter as first written, one snprintf-style call per field: the
// reference the fast formatter of the library is compared with, byte for byte.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/master.h"
#include "tirnel3/zairec.h"

namespace reference_format {

inline void Put(char* out, const std::string& text) { std::memcpy(out, text.c_str(), text.size() + 1); }

// Ends a 61-byte name field within its 60 bytes, never inside a double-byte character.
inline void EndName(char* name) {
  size_t i = 0;
  while (i < 60 && name[i]) {
    if (!_ismbblead((unsigned char)name[i])) {
      ++i;
    } else if (i + 2 > 60) {
      name[i] = 0;
      break;
    } else if (!name[i + 1]) {
      break;
    } else {
      i += 2;
    }
  }
  name[60] = 0;
}

// A line built field by field, each field exactly its columns; a value that needs more
// columns spoils the line, which then comes out as "" (the writers refuse it).
class LineBuilder {
 public:
  void Int(long v, int width) { Add(crt_format("%-*ld", width, v), width); }
  void Amount(double v, int width) {
    // Whole units; anything that is no number or longer than its columns is out of range.
    if (!std::isfinite(v) || std::fabs(v) >= 1e18) ok_ = false;
    else Add(crt_format("%-*.0lf", width, v), width);
  }
  // A text of the record's field of fieldSize bytes (its terminator may be missing).
  void Text(const char* t, size_t fieldSize, int width) {
    const std::string s(t, strnlen(t, fieldSize));
    Add(crt_format("%-*s", width, s.c_str()), width);
  }
  void Letter(char c) { line_ += c ? c : ' '; }
  char* Out(char* out) {
    if (!ok_) {
      out[0] = 0;
      return out;
    }
    line_ += '\n';
    Put(out, line_);
    return out;
  }

 private:
  void Add(const std::string& field, int width) {
    if (field.size() != (size_t)width) ok_ = false;
    else if (ok_) line_ += field;
  }
  std::string line_;
  bool ok_ = true;
};

inline char* FormatMst1(char* out, ZaiGroupRec* rec) {
  EndName(rec->name);
  LineBuilder b;
  b.Int(rec->groupCode, 4);
  b.Text(rec->name, sizeof rec->name, 60);
  b.Int(rec->fileNo, 3);
  return b.Out(out);
}

// Element i of an array field of a packed record (at byte `field`), read without binding
// a reference to a field that may lie at any address.
template <typename T, typename Rec>
inline T PackedAt(const Rec* rec, size_t field, size_t i) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(rec) + field + i * sizeof(T), sizeof(T));
  return v;
}

inline char* FormatMst2(char* out, ZaiKindRec* rec, int groupCode) {
  EndName(rec->name);
  LineBuilder b;
  b.Int(groupCode, 4);
  b.Int(rec->kindCode, 4);
  b.Text(rec->name, sizeof rec->name, 60);
  b.Int(rec->supplyRate, 5);
  for (uint8_t r : rec->supportRates) b.Int(r, 5);
  for (size_t i = 0; i < 3; ++i) b.Int(PackedAt<int32_t>(rec, offsetof(ZaiKindRec, markupRates), i), 5);
  return b.Out(out);
}

inline char* FormatMst3(char* out, ZaiItemRec* rec, int groupCode, int kindCode) {
  EndName(rec->name);
  char cad[16];
  MakeRzfCode(cad, rec->cadCode1, rec->cadCode2);
  LineBuilder b;
  b.Text(cad, sizeof cad, 13);
  b.Letter(rec->classLetter);
  b.Letter(rec->linkLetter);
  b.Int(groupCode, 4);
  b.Int(kindCode, 4);
  b.Int(rec->itemNo, 4);
  b.Text(rec->name, sizeof rec->name, 60);
  b.Text(rec->subText, sizeof rec->subText, 15);
  b.Text(rec->spec, sizeof rec->spec, 60);
  b.Text(rec->unit, sizeof rec->unit, 8);
  for (size_t i = 0; i < 3; ++i) b.Amount(PackedAt<double>(rec, offsetof(ZaiItemRec, salePrices), i), 10);
  b.Amount(rec->costPrices[0], 10);
  b.Amount(rec->costPrices[1], 8);
  b.Amount(rec->costPrices[2], 8);
  for (size_t i = 0; i < 4; ++i) b.Amount((double)PackedAt<float>(rec, offsetof(ZaiItemRec, laborRates1), i) * 1000, 5);
  b.Amount((double)rec->laborRate2 * 1000, 5);
  return b.Out(out);
}


}  // namespace reference_format
