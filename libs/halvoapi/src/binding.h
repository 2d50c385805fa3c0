// What the exports share: the binding to the CAD main window, the library's flags, the
// persistent command records, the send, and the slots that hold addresses for one send.
#pragma once
#include <cstdint>

#include "halvoapi/halvoapi.h"

namespace halvo {

struct State {
  const void* module = nullptr;  // this library's module, recorded at load
  HWND cad = nullptr;
  int32_t system[30] = {};
  int32_t messageModule = 0;
  int use3d = 0, keepScale = 0, pageAuto = 1, spaceAuto = 1;
  int groupCheckOff = 0, extentNoCheck = 0;

  // The persistent records: each keeps every slot between calls.
  VoCmdRecord systemRec{}, elementMove{}, pbox{}, answer{}, attrCopy{}, search{}, mark{}, numeric{}, dde{},
      page{}, layNameGet{}, layNamePtr{}, layNameSet{}, tempDb{}, rubber{}, dspRect{};
  VoRasterRecord raster{};
};
State& S();

// Sends to the bound CAD window; 0 without one (or when the window is gone).
intptr_t Send(unsigned msg, uintptr_t wParam, intptr_t lParam);
inline int32_t Send32(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  return (int32_t)Send(msg, wParam, lParam);
}
inline int32_t SendRec(unsigned msg, uintptr_t wParam, void* record) {
  return (int32_t)Send(msg, wParam, (intptr_t)record);
}
inline intptr_t Addr(const void* p) { return (intptr_t)p; }
inline int32_t WndSlot(HWND w) { return (int32_t)(uintptr_t)w; }
// The drawing window the CAD works in (message 2429), as a slot value.
int32_t DrawingWindow();

// Addresses put into slots for one send, released when it ends: the slots then name
// nothing, whatever a persistent record keeps of them.
class Held {
 public:
  Held() = default;
  ~Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  int32_t operator()(const void* p);

 private:
  uint32_t h_[8] = {};
  int n_ = 0;
};

}  // namespace halvo

// Second names: "Hv_" + name is name, as is a second name on one row of the table.
#define HALVO_SECOND(name)                                       \
  extern "C" __attribute__((visibility("default"))) decltype(name) Hv_##name \
      __attribute__((alias(#name)));
#define HALVO_SAME(other, name)                                  \
  extern "C" __attribute__((visibility("default"))) decltype(name) other \
      __attribute__((alias(#name)));
