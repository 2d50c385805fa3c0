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
  // The event loop: the drawing window it last looked at and the callback of callback mode.
  int32_t eventWindow = 0;
  VoEventCallback eventCallback = nullptr;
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

// A record built for one call: slot 9 the drawing window, the other slots 0.
VoCmdRecord StackRecord();

// An element node as the CAD's node read hands it over (its links as element handles).
struct Node {
  uint8_t b[kVoNodeBytes];
  uint16_t Kind() const { return U16(0); }
  uint16_t U16(int at) const { uint16_t v; __builtin_memcpy(&v, b + at, 2); return v; }
  int32_t I32(int at) const { int32_t v; __builtin_memcpy(&v, b + at, 4); return v; }
  int32_t GroupLink() const { return I32(VoN_GROUP_LINK); }
  int32_t FigureLink() const { return I32(VoN_FIGURE_HEAD); }
};
// False for a null handle or one the CAD does not know.
bool ReadNode(int32_t elm, Node* out);
// The number of elements of the drawing: no walk over links takes more steps.
int32_t NodeCount();
bool PatchNode(int32_t elm, int offset, const void* bytes, int length);
inline bool IsHeadKind(uint16_t k) { return k == 21 || k == 22; }

// Element preparation: the two factors (unless the keep-scale flag is set) and the flat
// z values and normals (unless 3D use is on); kind 50 keeps its z values when told so.
void PrepareElement(VoElement& e, bool factors, bool flatKind50);
// Page and space stamping: variant A (geometry appends, symbols), variant B (records).
void StampPageA(VoElement& e);
void StampPageB(VoElement& e);
// The text layout of a text element as the text append sets it: the four layout doubles,
// byte 13, the flag bits 0x20 and 0x80, the position and the value at 136.
void FillTextLayout(VoElement& e, VoPoint3 pos, int32_t a, double t1, double t2, double t3, double t4, int32_t f,
                    int32_t g);
// Unit conversion of a record or a point in place (message 2667).
void ToDatabase(VoElement& e);
void ToInput(VoElement& e);
void PointToDatabase(double* xyz);
void PointToInput(double* xyz);
double Db2InputFactor();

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
