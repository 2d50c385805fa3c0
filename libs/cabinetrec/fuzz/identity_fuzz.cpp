// The identity a hand-over carries: any record's identity line reads back as what it was
// written from and tells that record again, whatever bytes its texts hold; any other line
// is read without a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cabinet/identity.h"
#include "fuzzsupport.h"

namespace {
void Seeds(const std::string& folder) {
  using namespace cabinet;
  HikRecord r{};
  r.flag = 1;
  r.kind = 0x21;
  PutField(r.mituNo, std::string(20, '9'));
  PutField(r.kouji, std::string(100, 'k'));
  PutText(r.kenmei, "a\nb,c\r");
  PutField(r.date, "2026/ 1/ 2");
  PutField(r.stem, "2601010011");
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
  uldra::fuzz::SaveSeed(folder, "unmarked", bytes + HandedHikText(r));
  SetHikMark(r, 0x1234);
  bytes.assign(reinterpret_cast<const char*>(&r), sizeof r);
  uldra::fuzz::SaveSeed(folder, "marked", bytes + "4660,33,00000000000000ff");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cabinet;
  HikRecord r{};
  std::memcpy(&r, data, size < sizeof r ? size : sizeof r);
  const std::string rest = size > sizeof r ? std::string(reinterpret_cast<const char*>(data) + sizeof r, size - sizeof r)
                                           : std::string();
  HandedHik any;
  ReadHandedHikText(rest, &any);

  const std::string line = HandedHikText(r);
  if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  HandedHik back;
  if (!ReadHandedHikText(line, &back)) __builtin_trap();
  const HandedHik want = HandedHikOf(r);
  if (back.mark != want.mark || back.kind != want.kind || back.digest != want.digest) __builtin_trap();
  if (r.flag != 0 && !IsHandedHikRecord(r, FieldText(r.stem), back)) __builtin_trap();
  return 0;
}
