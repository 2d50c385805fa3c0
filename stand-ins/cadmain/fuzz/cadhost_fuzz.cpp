// The stand-in's answers to the command library's drawing requests: any request of the
// drawing family with any slots, each slot a raw value, an element handle of the drawing,
// a mark-set handle or the address handle of one of four buffers. Nothing a request names
// may be read or written outside what it is.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cadhost.h"
#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"
#include "plat/addrhandle.h"

namespace {
const unsigned kMessages[] = {2524, 2614, 2324, 2332, 2342, 2331, 2334, 2325, 2327, 2335, 2336, 2606, 2621,
                              2343, 2340, 2428, 2630, 2494, 2495, 2493, 2496, 2497, 2498, 2648, 2492, 2609,
                              2642, 2382, 2499, 2535, 2534, 2226, 2227, 2228, 2620, 2664, 2610, 2657, 2990,
                              2991, 2992, 2224, 2225, 2229,
                              // the user's side: box, controls, events, rubber bands, highlight, menu
                              2504, 2505, 2508, 2509, 2510, 2511, 2512, 2513, 2560, 2628, 2656, 2554, 2556,
                              2557, 2558, 2561, 2562, 2563, 2591, 2618, 2626, 2627, 2646, 2381, 2046, 2047,
                              2514, 2051, 2383, 2384, 2385, 2375, 2376, 2377, 2503, 2599, 2600, 2601, 2613,
                              2623, 2526, 2527, 2635, 2625};
// Messages whose lParam is a block rather than a record.
bool BlockAtL(unsigned msg) {
  for (unsigned m : {2524u, 2324u, 2499u, 2535u, 2534u, 2226u, 2227u, 2228u, 2990u, 2991u}) if (m == msg) return true;
  return false;
}

struct Input {
  const uint8_t* p;
  size_t n;
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | (n ? (--n, *p++) : 0);
    return v;
  }
  uint8_t U8() { return n ? (--n, *p++) : 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::Root();
  // A host of its own each run (its mark sets and temporary store go with it) over a small
  // drawing: three lines and a mark set.
  auto owner = std::make_unique<CadHost>(CadHost::kDrawing, "C:\\CAD\\");
  CadHost* host = owner.get();
  host->logging = false;
  host->onWait = [] { return false; };   // a wait with nothing queued ends at once
  std::vector<int32_t> elements;
  for (int i = 0; i < 3; ++i) {
    QorvElement e{};
    e.b[0] = 1;
    qorv_rec::SetF64(e, 57, 10.0 + i);
    elements.push_back(host->ElementHandle(QorvAppendElement(&e, host->drawing())));
  }
  intptr_t mark = 0;
  host->Handle(2494, 0, 1, &mark);

  static std::vector<uint8_t> buffers[4];
  static uint32_t handles[4];
  if (!handles[0])
    for (int i = 0; i < 4; ++i) buffers[i].assign(8192, 0), handles[i] = plat::RegisterAddress(buffers[i].data());

  Input in{data, size};
  for (int round = 0; round < 4 && in.n; ++round) {
    const unsigned msg = kMessages[in.U8() % (sizeof kMessages / sizeof kMessages[0])];
    const uintptr_t w = in.U32() % 40;
    for (auto& b : buffers)
      for (size_t i = 0; i < 512; ++i) b[i] = in.U8();
    int32_t record[90];
    for (int32_t& slot : record) {
      const uint8_t pick = in.U8();
      switch (pick % 5) {
        case 0: slot = (int32_t)in.U32(); break;
        case 1: slot = (int32_t)handles[pick / 5 % 4]; break;
        case 2: slot = elements[pick / 5 % elements.size()]; break;
        case 3: slot = (int32_t)mark; break;
        default: slot = 0; break;
      }
    }
    intptr_t l = BlockAtL(msg) ? (intptr_t)buffers[in.U8() % 4].data() : (intptr_t)record;
    if (msg == 2494 || msg == 2495 || msg == 2493 || msg == 2503)
      l = in.U8() % 2 ? mark : (intptr_t)(int32_t)in.U32();
    if (msg == 2375 || msg == 2376) l = in.U8() % 2 ? elements[in.U8() % 3] : (intptr_t)(int32_t)in.U32();
    if (msg == 2051 && in.U8() % 2) host->PushEvent((int32_t)in.U32(), buffers[0].data());
    if (msg == 2224 || msg == 2225) l = in.U8() % 2 ? elements[in.U8() % 3] : (intptr_t)(int32_t)in.U32();
    if (msg == 2990 || msg == 2991) {
      const uintptr_t elm = in.U8() % 2 ? (uintptr_t)(uint32_t)elements[in.U8() % 3] : in.U32();
      intptr_t answer = 0;
      host->Handle(msg, elm, l, &answer);
      continue;
    }
    intptr_t answer = 0;
    host->Handle(msg, w, l, &answer);
  }
  return 0;
}
