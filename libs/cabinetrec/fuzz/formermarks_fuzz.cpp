// A drawer's list of former marks: the reader on arbitrary bytes refuses what is no list
// and never reads past its input; what it takes, and a list made of entries drawn from the
// input, written and read back, is every entry as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cabinet/cabinetfile.h"
#include "fuzzsupport.h"

namespace {

bool SameEntries(const cabinet::FormerHikMarks& a, const cabinet::FormerHikMarks& b) {
  if (a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    const cabinet::FormerHikMark &x = a.entries[i], &y = b.entries[i];
    if (x.number != y.number || x.mark != y.mark || x.stem != y.stem || x.movedTo != y.movedTo) return false;
  }
  return true;
}

void RoundTrip(const cabinet::FormerHikMarks& list) {
  const std::string bytes = cabinet::FormerHikMarksBytes(list);
  cabinet::FormerHikMarks back;
  std::string why;
  if (cabinet::ParseFormerHikMarks(bytes.data(), bytes.size(), &back, "fuzz.hkm", &why) != cabinet::kRead)
    __builtin_trap();
  if (!SameEntries(list, back)) __builtin_trap();
}

// A stem of up to ten letters and digits from the input.
std::string StemFrom(const uint8_t*& p, const uint8_t* end) {
  static const char kChars[] = "0123456789abcdefABCDEF";
  std::string s;
  const size_t n = p < end ? *p++ % 11 : 0;
  for (size_t i = 0; i < n && p < end; ++i) s += kChars[*p++ % (sizeof kChars - 1)];
  return s;
}

void Seeds(const std::string& folder) {
  cabinet::FormerHikMarks list;
  list.Note(1, "0101010111", 0x1234);
  list.Note(2, "0101010121", 0x0001, "0102010111");
  list.Note(7, "", 0xFFFF);
  uldra::fuzz::SaveSeed(folder, "list.hkm", cabinet::FormerHikMarksBytes(list));
  std::string old(300, '\0');
  old[0] = 0x34;
  old[1] = 0x12;
  uldra::fuzz::SaveSeed(folder, "earlier.hkm", old);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cabinet::FormerHikMarks read;
  std::string why;
  if (cabinet::ParseFormerHikMarks(data, size, &read, "fuzz.hkm", &why) == cabinet::kRead) {
    if (read.entries.size() > (size_t)cabinet::kFormerHikMarksMax) __builtin_trap();
    RoundTrip(read);
  } else if (why.empty() || !read.entries.empty()) {
    __builtin_trap();  // a refusal says why and takes nothing
  }
  // Entries drawn from the input, noted one by one as the cabinet notes them.
  cabinet::FormerHikMarks made;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  while (end - p >= 3) {
    const int number = p[0] % (cabinet::kHikSlots + 1);
    const uint16_t mark = (uint16_t)(p[1] | (p[2] << 8));
    p += 3;
    std::string stem = StemFrom(p, end);
    const std::string to = StemFrom(p, end);
    if (number == 0 && stem.empty()) stem = "0";
    made.Note(number, stem, mark, to);
  }
  RoundTrip(made);
  return 0;
}
