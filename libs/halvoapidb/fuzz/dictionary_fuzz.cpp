// The metric dictionary reader on any bytes: the input as a dictionary file and as the
// offset file of the cfg folder, then a proportional text measured with what was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "model/library.h"
#include "model/text.h"

using namespace qorv_rec;

namespace {
void Seeds(const std::string& folder) {
  const std::string d = uldra::fuzz::ReadSuiteFile(plat::SuitePath(ULDRA_SOURCE_DIR "/data/cfg/vdic_hank.dat"));
  uldra::fuzz::SaveSeed(folder, "hank.dat", d.substr(0, 2000));
  uldra::fuzz::SaveSeed(folder, "header-only.dat", "1\r\nZENK\r\nname\r\nlong name\r\n");
  uldra::fuzz::SaveSeed(folder, "offsets.dat", "46                            25\r\n-3                            7\r\n");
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
