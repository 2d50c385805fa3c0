// Master lines to records and back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mstfile.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "tirnel3/master.h"

using tirnel3::mst::Field;
using tirnel3::mst::FieldInt;

namespace {

// Column layout of the three line kinds: {first column, width}.
struct Col { size_t at, width; };
// zairyou1.mst
constexpr Col kGroupCode{0, 4}, kGroupName{4, 60}, kGroupFileNo{64, 3};
// zairyou2.mst
constexpr Col kKindGroup{0, 4}, kKindCode{4, 4}, kKindName{8, 60};
constexpr size_t kKindRates = 68, kKindRateWidth = 5;  // supply, support 1-4, mark-up 1-3
// item files
constexpr Col kItemCad{0, 13}, kItemClass{13, 1}, kItemLink{14, 1}, kItemGroup{15, 4},
    kItemKind{19, 4}, kItemNo{23, 4}, kItemName{27, 60}, kItemSub{87, 15}, kItemSpec{102, 60},
    kItemUnit{162, 8};
Col AmountCol(int i) { return {kZaiItemAmountColumns[i].at, kZaiItemAmountColumns[i].width}; }
// 10^decimals of an amount column: what its amount is multiplied by in the line.
double AmountScale(int i) {
  double s = 1;
  for (int d = 0; d < kZaiItemAmountColumns[i].decimals; ++d) s *= 10;
  return s;
}
// 10^n - 1, the largest whole number of n columns.
double Nines(size_t n) {
  double v = 1;
  for (size_t i = 0; i < n; ++i) v *= 10;
  return v - 1;
}

}  // namespace

const ZaiItemAmountColumn kZaiItemAmountColumns[kZaiItemAmountCount] = {
    {170, 10, 0}, {180, 10, 0}, {190, 10, 0},               // sale prices
    {200, 10, 0}, {210, 8, 0},  {218, 8, 0},                // cost prices
    {226, 5, 3},  {231, 5, 3},  {236, 5, 3}, {241, 5, 3},   // labour rates 1, in thousandths
    {246, 5, 3},                                            // labour rate 2
};

double ZaiItemAmountMax(ZaiItemAmount column) {
  return Nines(kZaiItemAmountColumns[column].width) / AmountScale(column);
}
double ZaiItemAmountMin(ZaiItemAmount column) {
  return -Nines(kZaiItemAmountColumns[column].width - 1) / AmountScale(column);
}
bool ZaiItemAmountFits(ZaiItemAmount column, double amount) {
  // As the line builder writes it: a tie rounds away from zero, a negative amount that
  // rounds to nothing is "-0".
  const double whole = std::round(amount * AmountScale(column));
  const size_t width = kZaiItemAmountColumns[column].width;
  return std::isfinite(whole) && whole <= Nines(width) && whole >= -Nines(width - 1);
}

namespace {

std::string Get(const std::string& line, Col c, bool keepBlanks = false) {
  return Field(line, c.at, c.width, keepBlanks);
}
int GetInt(const std::string& line, Col c) { return FieldInt(line, c.at, c.width); }
double GetDouble(const std::string& line, Col c) { return crt_atof(Get(line, c).c_str()); }

void Put(char* out, const std::string& text) { std::memcpy(out, text.c_str(), text.size() + 1); }

// Ends a 61-byte name field within its 60 bytes, never inside a double-byte character.
void EndName(char* name) {
  size_t i = 0;
  while (i < 60 && name[i]) {
    if (!_ismbblead((unsigned char)name[i])) {
      ++i;
    } else if (i + 2 > 60) {
      name[i] = 0;  // the character would cross the end of the field
      break;
    } else if (!name[i + 1]) {
      break;
    } else {
      i += 2;
    }
  }
  name[60] = 0;
}

}  // namespace

char* mymemmove(char* out, const char* source, int length, int keepBlanks) {
  Put(out, Field(std::string(source, strnlen(source, (size_t)length)), 0, (size_t)length,
                 keepBlanks != 0));
  return out;
}

void SetMst1Data(const char* line, char* code, char* name, char* fileNo) {
  const std::string l = line;
  Put(code, Get(l, kGroupCode));
  Put(name, Get(l, kGroupName));
  Put(fileNo, Get(l, kGroupFileNo));
}

void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name,
                 char* supplyRate, char* support1, char* support2, char* support3,
                 char* support4, char* markup1, char* markup2, char* markup3) {
  const std::string l = line;
  Put(groupCode, Get(l, kKindGroup));
  Put(kindCode, Get(l, kKindCode));
  Put(name, Get(l, kKindName));
  char* const rates[] = {supplyRate, support1, support2, support3, support4,
                         markup1, markup2, markup3};
  for (size_t i = 0; i < 8; ++i) Put(rates[i], Field(l, kKindRates + i * kKindRateWidth, kKindRateWidth));
}

void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* linkLetter,
                 char* groupCode, char* kindCode, char* itemNo, char* name, char* subText,
                 char* spec, char* unit, char* sale1, char* sale2, char* sale3, char* cost1,
                 char* cost2, char* cost3, char laborRates1[4][30], char* laborRate2) {
  const std::string l = line;
  Put(cadCode, Get(l, kItemCad));
  Put(classLetter, Get(l, kItemClass, true));
  Put(linkLetter, Get(l, kItemLink, true));
  Put(groupCode, Get(l, kItemGroup));
  Put(kindCode, Get(l, kItemKind));
  Put(itemNo, Get(l, kItemNo));
  Put(name, Get(l, kItemName));
  Put(subText, Get(l, kItemSub));
  Put(spec, Get(l, kItemSpec));
  Put(unit, Get(l, kItemUnit));
  char* const amounts[kZaiItemAmountCount] = {sale1, sale2, sale3, cost1, cost2, cost3,
                                              laborRates1[0], laborRates1[1], laborRates1[2],
                                              laborRates1[3], laborRate2};
  for (int i = 0; i < kZaiItemAmountCount; ++i) Put(amounts[i], Get(l, AmountCol(i)));
}

int ExtractToMst1(const char* line, ZaiGroupRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  const std::string l = line;
  if (l.empty()) return 0;
  rec->groupCode = GetInt(l, kGroupCode);
  Put(rec->name, Get(l, kGroupName));
  rec->fileNo = (int16_t)GetInt(l, kGroupFileNo);
  return rec->fileNo;
}

void ExtractToMst2(const char* line, ZaiKindRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  const std::string l = line;
  if (l.empty()) return;
  rec->kindCode = GetInt(l, kKindCode);
  Put(rec->name, Get(l, kKindName));
  auto rate = [&](size_t i) { return FieldInt(l, kKindRates + i * kKindRateWidth, kKindRateWidth); };
  rec->supplyRate = (uint8_t)rate(0);
  for (size_t i = 0; i < 4; ++i) rec->supportRates[i] = (uint8_t)rate(1 + i);
  for (size_t i = 0; i < 3; ++i) rec->markupRates[i] = rate(5 + i);
}

void ExtractToMst3(const char* line, ZaiItemRec* rec) {
  std::memset(rec, 0, sizeof *rec);
  const std::string l = line;
  if (l.empty()) return;
  const std::string cad = Get(l, kItemCad);
  rec->cadCode1 = crt_atoi(cad.substr(0, 5).c_str());
  rec->cadCode2 = cad.size() > 5 ? crt_atoi(cad.c_str() + 5) : 0;
  rec->classLetter = Get(l, kItemClass, true)[0];
  rec->linkLetter = Get(l, kItemLink, true)[0];
  rec->itemNo = GetInt(l, kItemNo);
  Put(rec->name, Get(l, kItemName));
  Put(rec->subText, Get(l, kItemSub));
  Put(rec->spec, Get(l, kItemSpec));
  Put(rec->unit, Get(l, kItemUnit));
  auto amount = [&](int i) { return GetDouble(l, AmountCol(i)) * (1.0 / AmountScale(i)); };
  for (int i = 0; i < 3; ++i) {
    rec->salePrices[i] = amount(kZaiSale1 + i);
    rec->costPrices[i] = amount(kZaiCost1 + i);
  }
  for (int i = 0; i < 4; ++i) rec->laborRates1[i] = (float)amount(kZaiLabour1_1 + i);
  rec->laborRate2 = (float)amount(kZaiLabour2);
}

namespace {

// A line built field by field into a fixed buffer, each field exactly its columns; a value
// that needs more columns spoils the line, which then comes out as "" (the writers refuse
// it). Numbers are written digit by digit; only an amount half-way between two whole
// units goes through the formatter, which settles how such a tie is rounded.
class LineBuilder {
 public:
  void Int(long long v, int width) {
    char digits[24];
    const size_t n = Decimal(v, digits);
    Field(digits, n, (size_t)width);
  }
  void Amount(double v, int width) {
    // Whole units; anything that is no number or longer than its columns is out of range.
    if (!std::isfinite(v) || std::fabs(v) >= 1e18) {
      ok_ = false;
      return;
    }
    const double whole = std::nearbyint(v);
    if (std::fabs(v - whole) == 0.5) {
      const std::string f = crt_format("%-*.0lf", width, v);
      Field(f.data(), f.size(), (size_t)width, true);
      return;
    }
    char digits[24];
    size_t n;
    if (whole == 0 && std::signbit(v)) {
      std::memcpy(digits, "-0", 2);  // a negative amount that rounds to nothing keeps its sign
      n = 2;
    } else {
      n = Decimal((long long)whole, digits);
    }
    Field(digits, n, (size_t)width);
  }
  // A text of the record's field of fieldSize bytes (its terminator may be missing).
  void Text(const char* t, size_t fieldSize, int width) { Field(t, strnlen(t, fieldSize), (size_t)width); }
  void Letter(char c) {
    if (n_ < sizeof line_) line_[n_++] = c ? c : ' ';
    else ok_ = false;
  }
  char* Out(char* out) {
    if (!ok_) {
      out[0] = 0;
      return out;
    }
    line_[n_] = '\n';
    std::memcpy(out, line_, n_ + 1);
    out[n_ + 1] = 0;
    return out;
  }

 private:
  static size_t Decimal(long long v, char* out) {
    char rev[24];
    size_t n = 0;
    unsigned long long u = v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v;
    do {
      rev[n++] = (char)('0' + u % 10);
      u /= 10;
    } while (u);
    size_t k = 0;
    if (v < 0) out[k++] = '-';
    while (n) out[k++] = rev[--n];
    return k;
  }
  // The bytes of one field, left-aligned and padded with blanks to width. A text wider
  // than its columns spoils the line; a formatted one (padded already) must be exact.
  void Field(const char* text, size_t n, size_t width, bool exact = false) {
    if (n > width || (exact && n != width) || n_ + width >= sizeof line_) {
      ok_ = false;
      return;
    }
    if (!ok_) return;
    std::memcpy(line_ + n_, text, n);
    std::memset(line_ + n_ + n, ' ', width - n);
    n_ += width;
  }
  char line_[320];
  size_t n_ = 0;
  bool ok_ = true;
};

}  // namespace

char* FormatMst1(char* out, ZaiGroupRec* rec) {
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
T PackedAt(const Rec* rec, size_t field, size_t i) {
  T v;
  std::memcpy(&v, reinterpret_cast<const char*>(rec) + field + i * sizeof(T), sizeof(T));
  return v;
}

char* FormatMst2(char* out, ZaiKindRec* rec, int groupCode) {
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

char* FormatMst3(char* out, ZaiItemRec* rec, int groupCode, int kindCode) {
  EndName(rec->name);
  char cad[16];
  const int32_t cad1 = rec->cadCode1, cad2 = rec->cadCode2;
  if (cad1 >= 0 && cad1 <= 99999 && cad2 >= 0 && cad2 <= 9999999) {
    // Both numbers fit their digits: zero-filled in place, no cut to report.
    long v = cad2;
    for (int i = 11; i >= 5; --i, v /= 10) cad[i] = (char)('0' + v % 10);
    v = cad1;
    for (int i = 4; i >= 0; --i, v /= 10) cad[i] = (char)('0' + v % 10);
    cad[12] = 0;
  } else {
    MakeRzfCode(cad, cad1, cad2);
  }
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
  double amounts[kZaiItemAmountCount];
  for (size_t i = 0; i < 3; ++i) {
    amounts[kZaiSale1 + i] = PackedAt<double>(rec, offsetof(ZaiItemRec, salePrices), i);
    amounts[kZaiCost1 + i] = PackedAt<double>(rec, offsetof(ZaiItemRec, costPrices), i);
  }
  for (size_t i = 0; i < 4; ++i) amounts[kZaiLabour1_1 + i] = PackedAt<float>(rec, offsetof(ZaiItemRec, laborRates1), i);
  amounts[kZaiLabour2] = PackedAt<float>(rec, offsetof(ZaiItemRec, laborRate2), 0);
  for (int i = 0; i < kZaiItemAmountCount; ++i)
    b.Amount(amounts[i] * AmountScale(i), (int)kZaiItemAmountColumns[i].width);
  return b.Out(out);
}

char* MakeRzfCode(char* out, long first, long second) {
  std::string a = crt_format("%05ld", first);
  std::string b = crt_format("%07ld", second);
  bool cut = false;
  if (a.size() >= 6) { a.resize(5); cut = true; }
  if (b.size() > 7) { b.resize(7); cut = true; }
  if (cut) MessageBox(nullptr, "図面ｺｰﾄﾞｴﾗｰ", "DEBUG", MB_OK);
  Put(out, a + b);
  return out;
}
