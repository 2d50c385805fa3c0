// quenz.ini from anywhere: every accessor reads it, the printer merge entries stay within
// their slots and their names end inside them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzzsupport.h"
#include "quenzini.h"

namespace {

void Seeds(const std::string& folder) {
  // The path is set first, then the seed file is built by the setters themselves, so that it has
  // the form they write.
  InitQuenzIniPath();
  SetKoujiShubetuIni(3);
  SetLogoEditIni("Pbrush.exe");
  SetNamePrnPaperIni(2);
  char names[PRNINFO_SLOTS][PRNINFO_NAME] = {};
  // Only the first two of the ten elements are given; the rest are zero.
  int a[10] = {1, 2}, b[10] = {3, 1}, c[10] = {2, 2}, d[10] = {1, 3};
  std::strcpy(names[0], "PDF");
  std::strcpy(names[1], "LBP,1");
  SetPrnInfoIni(names, a, b, c, d);
  SetAuxDispIni(1, 0, 1, 0);
  SetAuxDispIni(2, 1, 1, 0);
  SetDentakuZeroIni(4, 2);
  SetAuxPosIni(1, 120, -40);
  uldra::fuzz::SaveSeedFile(folder, "quenz.ini", QuenzIniPath());
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initializer runs once per process, so the path is set before the first input and kept
  // for the later ones.
  static const bool ready = [] {
    InitQuenzIniPath();
    return true;
  }();
  (void)ready;
  uldra::fuzz::WriteSuiteFile(QuenzIniPath(), data, size);
  (void)GetKoujiShubetuIni();
  (void)GetNamePrnPaperIni();
  char logo[100];
  GetLogoEditIni(logo);
  // strnlen stops at the buffer's end and then returns its full size, so a missing terminator is
  // caught without reading past it.
  if (strnlen(logo, sizeof logo) >= sizeof logo) __builtin_trap();
  char names[PRNINFO_SLOTS][PRNINFO_NAME];
  // Filled with 'x' because zeroed memory would end every name by itself and hide one left
  // unterminated.
  std::memset(names, 'x', sizeof names);
  int a[10], b[10], c[10], d[10];
  const int count = GetPrnInfoIni(names, a, b, c, d);
  if (count < 0 || count > PRNINFO_SLOTS) __builtin_trap();
  for (int i = 0; i < count; ++i)
    if (strnlen(names[i], PRNINFO_NAME) >= PRNINFO_NAME) __builtin_trap();
  int x, y, z;
  for (int editor : {1, 2}) GetAuxDispIni(editor, &x, &y, &z);
  for (int palette = 0; palette <= 5; ++palette) {
    (void)GetDentakuZeroIni(palette);
    GetAuxPosIni(palette, &x, &y);
  }
  return 0;
}
