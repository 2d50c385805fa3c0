// The members of the reference archive tests/data/reference.lzh: data of the shapes the
// archiver meets (sheet records, text lines, runs, small alphabets, noise), made from fixed
// seeds so that the same bytes come out on every machine. The reference archive holds them
// in this order, each as AppendMember writes it with the time kReferenceTime.
#pragma once
#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace golden {

constexpr time_t kReferenceTime = 0x5A000000;

inline std::string Noise(size_t n, uint32_t seed, int alphabet) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() % static_cast<uint32_t>(alphabet));
  return s;
}

// Name (Shift-JIS bytes) and data of each member.
inline std::vector<std::pair<std::string, std::string>> Members() {
  std::string sheet;  // fixed records: a name, numbers, zero padding
  std::mt19937 rng(11);
  const char* names[] = {"VVF 2.0-3C", "PF 22", "\xb1\xb3\xc4\xda\xaf\xc4", "\x96\x84\x8d\x9e 2P15A"};
  while (sheet.size() < 300000) {
    std::string rec = names[rng() % 4];
    rec += std::to_string(rng() % 1000) + "," + std::to_string(rng() % 100000);
    rec.resize(669, '\0');
    sheet += rec;
  }
  std::string lines;
  for (int i = 0; lines.size() < 700000; ++i)
    lines += "\x83\x50\x81\x5b\x83\x75\x83\x8b 200W " + std::to_string((i * 7919) % 1013) + "\r\n";
  std::string runs(200000, 'A');
  runs += std::string(70000, '\0');
  runs += "end";
  return {
      {"empty.dat", ""},
      {"one.dat", "x"},
      {"\x8c\xa9\x90\xcf\\0307100a1.dt2", sheet},
      {"\x8c\xa9\x90\xcf\\lines.txt", lines},
      {"runs.bin", runs},
      {"four\\letters.bin", Noise(60000, 2, 4)},
      {"noise.bin", Noise(20000, 1, 256)},
      {"sixteen.bin", Noise(40000, 4, 16)},
  };
}

}  // namespace golden
