// The fast master-line formatter against the reference one: thousands of random records,
// every field at or past its bounds, compared byte for byte, boxes included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "mstformat_reference.h"
#include "plat/msgbox.h"
#include "tirnel3/master.h"
#include "tirnel3/zairec.h"

namespace {

class Random {
 public:
  explicit Random(unsigned seed) : g_(seed) {}
  int Below(int n) { return (int)(g_() % (unsigned)n); }
  // Integers at the edges of a field of `digits` columns, their negatives and plain ones.
  // A record is wild one time in four: then any field may lie past its columns, which
  // spoils the whole line; otherwise every value fits, at its bounds as often as not.
  bool wild = false;
  long long Edge(int digits) {
    long long top = 1;
    for (int i = 0; i < digits; ++i) top *= 10;
    if (!wild) {
      const long long fits[] = {0, 1, -1, top - 1, -(top / 10 - 1), 7};
      if (Below(3) == 0) return (long long)(g_() % (unsigned long long)(top + top / 10 - 1)) - (top / 10 - 1);
      return fits[Below(6)];
    }
    const long long picks[] = {0, 1, -1, top - 1, top, -(top / 10 - 1), -(top / 10), 7, 1234567, -2147483647 - 1,
                               2147483647};
    if (Below(3) == 0) return (long long)(g_() % (unsigned long long)(2 * top)) - top;
    return picks[Below((int)(sizeof picks / sizeof picks[0]))];
  }
  // Amounts: whole, half-way, just off half-way, negative zero, huge, not numbers.
  double Amount(int digits) {
    const double top = std::pow(10.0, digits);
    switch (Below(wild ? 12 : 8)) {
      case 0: return (double)Edge(digits);
      case 1: return (double)Edge(digits) + 0.5;
      case 2: return -(double)Below(100) - 0.5;
      case 3: return std::nextafter((double)Below(1000) + 0.5, 0.0);
      case 4: return std::nextafter((double)Below(1000) + 0.5, 1e9);
      case 5: return -0.0;
      case 6: return -(double)Below(1000) / 1000.0;
      case 7: return top - 0.5;
      case 8: return Below(2) ? 1e18 : -999999999999999999.0;
      case 9: return Below(2) ? NAN : -INFINITY;
      case 10: return (double)(g_() % 100000000) / 100.0 * (Below(2) ? 1 : -1);
      default: return (double)Below(100000);
    }
  }
  // Labour rates as fractions, as the records keep them; times 1000 they land on and
  // around whole thousandths and half-way points.
  float Labor() {
    switch (Below(6)) {
      case 0: return (float)Below(100000) / 1000.0f;
      case 1: return ((float)Below(10000) + 0.5f) / 1000.0f;
      case 2: return -(float)Below(1000) / 1000.0f;
      case 3: return 99.9995f;
      case 4: return (float)Below(1000000) / 1e6f;
      default: return 1.0f;
    }
  }
  // A text of single- and double-byte characters, sometimes longer than its columns,
  // sometimes with no terminator inside the field.
  void Text(char* field, size_t size) {
    static const char* const kPieces[] = {"ＶＶＦ", "a", " ", "ｹｰﾌﾞﾙ", "電線", "9", "\x81", "-"};
    std::string s;
    const size_t want = (size_t)Below((int)size + (wild ? 4 : 0));
    while (s.size() < want) s += kPieces[Below(8)];
    if (wild && Below(6) == 0) {
      std::memset(field, 'x', size);  // filled to the end, no terminator
      std::memcpy(field, s.data(), std::min(s.size(), size));
      return;
    }
    s.resize(std::min(s.size(), size - 1));
    std::memset(field, 0, size);
    std::memcpy(field, s.data(), s.size());
  }
  char Letter() {
    const char picks[] = {0, ' ', 'A', 'z', '\x82'};
    return picks[Below(5)];
  }

 private:
  std::mt19937_64 g_;
};

template <class Rec>
void Store(Rec& rec, size_t at, const void* v, size_t n) {
  std::memcpy(reinterpret_cast<char*>(&rec) + at, v, n);
}

TEST(MstFormat, FastLinesEqualTheReference) {
  Random r(20261214);
  int written = 0;  // lines not spoiled by a field past its columns
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE(round);
    r.wild = r.Below(4) == 0;
    ZaiItemRec item{};
    item.cadCode1 = (int32_t)(r.Below(4) ? r.Edge(5) : r.Edge(9));
    item.cadCode2 = (int32_t)(r.Below(4) ? r.Edge(7) : r.Edge(9));
    item.itemNo = (int32_t)r.Edge(4);
    item.classLetter = r.Letter();
    item.linkLetter = r.Letter();
    r.Text(item.name, sizeof item.name);
    r.Text(item.subText, r.wild ? sizeof item.subText : 16);
    r.Text(item.spec, sizeof item.spec);
    r.Text(item.unit, sizeof item.unit);
    for (size_t i = 0; i < 3; ++i) {
      const double sale = r.Amount(10), cost = r.Amount(i ? 8 : 10);
      Store(item, offsetof(ZaiItemRec, salePrices) + i * 8, &sale, 8);
      Store(item, offsetof(ZaiItemRec, costPrices) + i * 8, &cost, 8);
    }
    for (size_t i = 0; i < 5; ++i) {
      const float labor = r.Labor();
      Store(item, offsetof(ZaiItemRec, laborRates1) + i * 4, &labor, 4);  // the fifth is laborRate2
    }
    const int group = (int)r.Edge(4), kind = (int)r.Edge(4);
    ZaiItemRec ref = item;
    char fast[400], want[400];
    std::memset(fast, '#', sizeof fast);
    std::memset(want, '#', sizeof want);
    {
      plat::MessageBoxScript boxesFast;
      FormatMst3(fast, &item, group, kind);
      plat::MessageBoxScript boxesRef;
      reference_format::FormatMst3(want, &ref, group, kind);
      EXPECT_EQ(boxesFast.boxes().size(), boxesRef.boxes().size());
    }
    ASSERT_EQ(std::string(fast), std::string(want));
    written += fast[0] != 0;
    EXPECT_EQ(std::memcmp(&item, &ref, sizeof item), 0);  // the name is ended alike

    ZaiGroupRec g{}, gRef;
    g.groupCode = (int32_t)r.Edge(4);
    g.fileNo = (int16_t)r.Edge(3);
    r.Text(g.name, sizeof g.name);
    gRef = g;
    ASSERT_EQ(std::string(FormatMst1(fast, &g)), std::string(reference_format::FormatMst1(want, &gRef)));

    ZaiKindRec k{}, kRef;
    k.kindCode = (int32_t)r.Edge(4);
    r.Text(k.name, sizeof k.name);
    k.supplyRate = (uint8_t)r.Below(256);
    for (auto& s : k.supportRates) s = (uint8_t)r.Below(256);
    for (size_t i = 0; i < 3; ++i) {
      const int32_t m = (int32_t)r.Edge(5);
      Store(k, offsetof(ZaiKindRec, markupRates) + i * 4, &m, 4);
    }
    kRef = k;
    ASSERT_EQ(std::string(FormatMst2(fast, &k, group)), std::string(reference_format::FormatMst2(want, &kRef, group)));
  }
  // Enough records come out whole for the digits and texts to be compared, not only the
  // refusals.
  EXPECT_GT(written, 100);
  printf("%d of 4000 item lines written\n", written);
}

}  // namespace
