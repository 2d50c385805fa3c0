// The command library's walks over a drawing's nodes against a host whose every answer
// comes from the input: node records, next members, element counts and handles. The group
// copy, member counts, extents and the element walks each end within their bounds, and
// nothing is read or written outside the records they hand over.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cadhost.h"
#include "fuzzsupport.h"
#include "halvoapi/halvoapi.h"
#include "plat/msgbox.h"

namespace {

struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t U8() { return n ? (--n, *p++) : 0; }
  // A small number, so that handles name each other and walks meet their own steps.
  int32_t Small() { return (int32_t)(U8() % 48); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::MessageBoxScript boxes;  // the library's messages answer themselves
  uldra::fuzz::Root();
  boxes.Clear();
  static CadHostWindow* cad = [] {
    auto* w = new CadHostWindow(CadHost::kRecording);
    w->host().logging = false;
    return w;
  }();
  CadHost& host = cad->host();
  Input in{data, size};
  host.fallback = [&in](unsigned, uintptr_t, intptr_t) -> intptr_t { return in.Small(); };
  host.Script(2990, [&in](uintptr_t elm, intptr_t l) -> intptr_t {
    if (elm == 0) return in.Small();  // the drawing's element count
    if (!l) return 0;
    auto* node = reinterpret_cast<uint8_t*>(l);
    for (int i = 0; i < 202; ++i) node[i] = in.U8();
    return in.U8() % 8 ? 1 : 0;
  });
  VoSetPara2(cad->hwnd(), nullptr);
  const int32_t group = in.Small(), member = in.Small();
  VoGET_MEMBERCOUNT(group);
  RzLibCopyMyGroup(group, member, nullptr);
  VoDRect r{};
  VoCalcElemRect(&r, group);
  VoCalcElemRectIdx(&r, member);
  VoElement e{};
  for (int32_t cur = VoGET_ELEMENTEXT(cad->hwnd(), 0, 0, &e), steps = 0; cur && steps < 64; ++steps)
    cur = VoGET_ELEMENTEXT(cad->hwnd(), cur, 1, &e);
  VoSetPara2(nullptr, nullptr);
  host.fallback = nullptr;
  return 0;
}
