// VOD and FDAF files read whole (with both reading options) and head-only, from bytes as
// they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/vod.h"
#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"

namespace {
void Seeds(const std::string& folder) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  QorvElement line{};
  qorv_rec::SetKind(line, QORV_LINE);
  qorv_rec::SetF64(line, QE_X2, 10);
  QorvElemNode* g = QorvAppendElement(&line, &h);
  QorvSetTag(g, 8, 3);
  QorvSetTagString(g, "tag");
  QorvElement group{};
  qorv_rec::SetKind(group, QORV_GROUP);
  QorvElemNode* head = QorvAppendElement(&group, &h);
  QorvAppendMemberElement(&line, head, &h);
  QorvElement def{};
  qorv_rec::SetKind(def, QORV_FIGDEF);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &h);
  QorvAppendMemberElement(&line, d, &h);
  QorvElement ref{};
  qorv_rec::SetKind(ref, QORV_FIGREF);
  qorv_rec::SetF64(ref, QE_FIG_SCALE, 1);
  QorvAppendFgroup(d, &ref, &h);
  QorvSaveFileOfVOD("C:\\seed.vod", &h);
  QorvSaveFileOfFDA("C:\\seed.fda", &h);
  QorvDeleteDB(&h);
  uldra::fuzz::SaveSeedFile(folder, "saved.vod", "C:\\seed.vod");
  uldra::fuzz::SaveSeedFile(folder, "saved.fda", "C:\\seed.fda");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool fdaf : {false, true}) {
    for (int32_t options : {-1, 0, 6}) {
      QorvDbHandle h{};
      QorvCreateDB(&h);
      int32_t status = options < 0 ? 0 : options;
      qorv::LoadVodFrom(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.vod", &h, &status, fdaf, options >= 0);
      QorvDeleteDB(&h);
    }
  }
  return 0;
}
