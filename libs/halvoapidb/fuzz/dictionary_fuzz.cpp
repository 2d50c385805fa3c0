// The metric dictionary reader on any bytes: the input as a dictionary file and as the
// offset file of the cfg folder, then a proportional text measured with what was read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "fuzzsupport.h"
#include "model/library.h"
#include "model/text.h"

using namespace qorv_rec;

namespace {
// The first `head` lines of a shipped file and then those of the codes the text below
// measures, as the file has them: small valid files to start from.
std::string Excerpt(const char* name, size_t head, std::initializer_list<long> codes) {
  const std::string file =
      uldra::fuzz::ReadSuiteFile(plat::SuitePath(std::string(ULDRA_SOURCE_DIR "/data/cfg/") + name));
  std::string out;
  size_t n = 0;
  for (size_t at = 0; at < file.size(); ++n) {
    size_t end = file.find('\n', at);
    end = end == std::string::npos ? file.size() : end + 1;
    const std::string line = file.substr(at, end - at);
    at = end;
    const long code = std::strtol(line.c_str(), nullptr, 10);
    if (n < head || std::find(codes.begin(), codes.end(), code) != codes.end()) out += line;
  }
  return out;
}

void Seeds(const std::string& folder) {
  // Header, column line and a dozen records; then 'A', the space, a kana and a kanji.
  uldra::fuzz::SaveSeed(folder, "hank.dat", Excerpt("vdic_hank.dat", 17, {65, 32, 182}));
  uldra::fuzz::SaveSeed(folder, "zenk.dat", Excerpt("vdic_zenk.dat", 17, {0x8ABF, 32, 182}));
  uldra::fuzz::SaveSeed(folder, "offsets.dat", Excerpt("vdicoffset.dat", 24, {32, 182}));
  uldra::fuzz::SaveSeed(folder, "header-only.dat", "1\r\nZENK\r\nname\r\nlong name\r\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  uldra::fuzz::WriteSuiteFile("C:\\DIC\\cfg\\vdic_a.dat", data, size);
  uldra::fuzz::WriteSuiteFile("C:\\DIC\\cfg\\vdicoffset.dat", data, size);
  qorv::Library& L = qorv::Lib();
  L.folder = "C:\\DIC\\";
  qorv::LoadDictionaries(L);
  QorvElement e{};
  SetKind(e, QORV_TEXT);
  SetF64(e, QE_TEXT_HEIGHT, 10);
  SetF64(e, QE_TEXT_WFACTOR, 1);
  std::memcpy(e.b + QE_TEXT_FONT, "VectorPF HANK ZENK", 18);
  // The short codes of the first dictionaries read, as the font field names them.
  for (size_t k = 0; k < 2 && k < L.dicts.size(); ++k)
    std::strncpy((char*)e.b + QE_TEXT_FONT + (L.dicts[k].kind ? 14 : 9), L.dicts[k].code, 4);
  const char text[] = "A\x8a\xbf" " \xb6";
  qorv::TextCtx t = qorv::TextContext(e, text);
  volatile double w = qorv::TextExtent(t).x;
  (void)w;
  qorv::FreeDictionaries(L);
  return 0;
}
