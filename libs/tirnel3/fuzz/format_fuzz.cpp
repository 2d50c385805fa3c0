// The suite's number and text formatting on outside texts: thousands separators of any
// value with any decimal count and of any number text, field cuts of any width, the
// tokenizer, packed texts and dates, each into buffers of exactly the promised size.
#include <cstring>
#include <string>
#include <vector>

#include "tirnel3/format.h"
#include "tirnel3fuzz.h"

namespace {

void Seeds(const std::string& dir) {
  double v = 1234567.891;
  std::string s((const char*)&v, 8);
  uldra::fuzz::SaveSeed(dir, "kanma.bin", s + "\x02" + KanmaFormat_1(v, 2));
  v = -1e15;
  uldra::fuzz::SaveSeed(dir, "yen.bin", std::string((const char*)&v, 8) + "\x03\\-12345678.5");
  uldra::fuzz::SaveSeed(dir, "fields.bin", std::string(8, '\0') + "\x01\"a,b\",c\tＡ１２　０５Hello03abc2019/ 3/ 5");
}

struct Exact {
  explicit Exact(size_t n) : bytes(n, 'x') {}
  char* get() { return bytes.data(); }
  std::vector<char> bytes;
};

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  double v;
  std::memcpy(&v, data, 8);
  const int decimals = (signed char)data[8];
  std::string text((const char*)data + 9, size - 9);
  text.resize(strnlen(text.c_str(), text.size()));
  Exact in(text.size() + 1);  // the text alone, so that a read past its end is seen
  std::memcpy(in.get(), text.c_str(), text.size() + 1);
  const char* t = in.get();
  if (std::strlen(KanmaFormat_1(v, decimals)) > 31) __builtin_trap();
  if (std::strlen(KanmaFormat_2(t)) > 31) __builtin_trap();
  Exact out(text.size() + 1);
  CutKanma(t, out.get());
  Exact cut(text.size() + 2 + (size_t)(data[8] & 0x7F));
  CutSpace(t, cut.get(), data[8] & 0x7F);
  Exact dbl(101);
  CutDblKanma(dbl.get(), t);
  Exact han(text.size() + 1);
  ToHankakuNum(t, han.get());
  IsAllSpace(t);
  IsAllNumber(t);
  Exact trim(text.size() + 1);
  MyTrim(trim.get(), t);
  TrimRightZero(t, trim.get());
  Exact p1(200), p2(200), p3(200);
  Split3text(t, p1.get(), p2.get(), p3.get());
  Split2text(t, p1.get(), p2.get());
  int y, m, d;
  if (text.size() >= 10) SplitDate(t, &y, &m, &d);
  Exact field(101);
  int n = 0;
  const int separators[] = {'\t', ' ', ',', '\n'};
  if (MyStrtok(t, field.get(), separators[data[8] & 3]))
    while (++n < 10000 && MyStrtok(nullptr, field.get(), separators[data[8] & 3])) {
    }
  if (n >= 10000) __builtin_trap();
  std::string name = text;
  FileNameFormat(name.data());
  BaiToHan(name.data());
  return 0;
}
