// Text-mode reading: the stdio stream and CStdioFile read an outside file line by line
// (CR LF made "\n", Ctrl-Z ending the text) into buffers of every size, with ftell and
// fseek back to a remembered position.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/files.h"

namespace {

void Seeds(const std::string& dir) {
  const char* file = "C:\\FUZZ\\seed.txt";
  plat::MakeDirs("C:\\FUZZ");
  FILE* f = plat::fopen(file, "w");
  std::fputs("第一行\n2,3,4\n\nlast line without end", f);
  std::fclose(f);
  uldra::fuzz::SaveSeedFile(dir, "written.txt", file);
  uldra::fuzz::SaveSeed(dir, "ctrlz.txt", "a\r\nb\rc\n\x1A" "after\r\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* file = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.txt");
  const int cap = size ? 1 + data[0] % 40 : 8;
  // C stdio in text mode.
  if (FILE* f = plat::fopen(file, "r")) {
    // glibc's fgets gives an empty line for ever with a buffer of one byte.
    const int fcap = cap < 2 ? 2 : cap;
    std::vector<char> buf((size_t)fcap);
    long mark = -1;
    int lines = 0;
    while (std::fgets(buf.data(), fcap, f)) {
      if (std::strlen(buf.data()) >= (size_t)fcap) __builtin_trap();
      if (++lines == 2) mark = std::ftell(f);
      if (lines > 100000) __builtin_trap();
    }
    if (mark >= 0 && std::fseek(f, mark, SEEK_SET) == 0) {
      int c;
      while ((c = std::fgetc(f)) != EOF) {
      }
    }
    std::fclose(f);
  }
  // The framework's text file, both forms of ReadString.
  CStdioFile sf;
  if (sf.Open(file, CFile::modeRead | CFile::typeText)) {
    const int scap = cap;
    std::vector<char> buf((size_t)scap);
    int lines = 0;
    while (sf.ReadString(buf.data(), (UINT)scap)) {
      if (std::strlen(buf.data()) >= (size_t)scap) __builtin_trap();
      if (++lines > 100000) __builtin_trap();
    }
    sf.SeekToBegin();
    CString line;
    lines = 0;
    while (sf.ReadString(line))
      if (++lines > 100000) __builtin_trap();
    sf.Close();
  }
  return 0;
}
