// Print lines, page-table lines and material-totals lines from anywhere: every reader of
// one line, and the paginator over a whole file of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "plat/paths.h"
#include "prndata.h"
#include "prnlines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    std::string dir = std::filesystem::temp_directory_path() / ("prnlines-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    plat::SetDrive('Q', dir);
    return std::string("Q:\\");
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string line = text.substr(0, kPrnLineMax);

  int page, part, no, code, kind, attr, group, colour, rounding;
  double qty = 0;
  char name[136], sym[61], spec[61], q[61], unit[61], price[61], amount[61], remark[61];
  ReadPrnLine(line.c_str(), &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code, &kind, &attr,
              &group, &colour, &rounding, &qty);

  char t[14][80];
  char* texts[14];
  for (int i = 0; i < 14; ++i) texts[i] = t[i];
  ReadPageLine(line.c_str(), &page, &group, &kind, texts);

  char f[11][66];
  char* fields[11];
  for (int i = 0; i < 11; ++i) fields[i] = f[i];
  ReadZaiShuukeiLine(line.c_str(), fields);

  // The whole input as a first-pass file, cut into pages by row counts from its first bytes.
  const int a = size > 0 ? data[0] % 40 : 0, b = size > 1 ? data[1] % 40 : 0, c = size > 2 ? data[2] % 40 : 0;
  std::ofstream(plat::HostPath(folder + "in.txt"), std::ios::binary).write(text.data(), (std::streamsize)text.size());
  Paginate(folder + "in.txt", folder + "out.txt", a, b, c);
  PaginateByPart(folder + "in.txt", folder + "out.txt", a, b, c);
  PaginateNoKagami(folder + "in.txt", folder + "out.txt", a, c);
  return 0;
}
