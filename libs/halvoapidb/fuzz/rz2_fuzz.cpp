// RZ2 files read whole and header-only, from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/rz2.h"
#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"
#include "plat/gdi.h"

namespace {
void Seeds(const std::string& folder) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  QorvElement line{};
  qorv_rec::SetKind(line, QORV_LINE);
  qorv_rec::SetF64(line, QE_X2, 10);
  QorvElemNode* l = QorvAppendElement(&line, &h);
  QorvSetTag(l, 8, 3);
  QorvSetTagString(l, "tag");
  QorvElement group{};
  qorv_rec::SetKind(group, QORV_GROUP);
  QorvAppendMemberElement(&line, QorvAppendElement(&group, &h), &h);
  QorvElement def{};
  qorv_rec::SetKind(def, QORV_FIGDEF);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &h);
  QorvAppendMemberElement(&line, d, &h);
  QorvElement ref{};
  qorv_rec::SetKind(ref, QORV_FIGREF);
  qorv_rec::SetF64(ref, QE_FIG_SCALE, 1);
  QorvAppendFgroup(d, &ref, &h);
  // A preview of its own, so that the saver draws none.
  h.preview = QorvRefRegister(CreateBitmap(176, 126, 1, 4, nullptr), QORV_REF_BITMAP, &h);
  int32_t st = 0;
  QorvSaveFileOfRZ2("C:\\seed.rz2", &h, &st);
  QorvDeleteDB(&h);
  uldra::fuzz::SaveSeedFile(folder, "saved.rz2", "C:\\seed.rz2");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool full : {false, true}) {
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 0;
    qorv::LoadRz2From(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.rz2", &h, &status, full, true);
    QorvDeleteDB(&h);
  }
  return 0;
}
