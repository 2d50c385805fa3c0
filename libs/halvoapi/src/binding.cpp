// The binding to the CAD main window and the send every export goes through.
#include "binding.h"

#include <cstring>

#include "exportlist.h"
#include "plat/addrhandle.h"
#include "plat/module.h"
#include "plat/window.h"

namespace halvo {

// Holds the shared State and passes messages to the CAD main window. S() builds the State on first
// use, so the load-time constructor can record the module whatever the order of static
// initialization. VoSetPara2 has to bind the window first: until then Send answers 0 without
// sending, and ReadNode and PatchNode answer false. Held lends addresses to record slots for the
// length of one send.
State& S() {
  static State s;
  return s;
}

namespace {
// The library's module, recorded when it is loaded.
__attribute__((constructor)) void RecordModule() { S().module = plat::ModuleBaseOf((const void*)&RecordModule); }
}  // namespace

intptr_t Send(unsigned msg, uintptr_t wParam, intptr_t lParam) {
  HWND w = S().cad;
  if (!w) return 0;
  return SendMessage(w, msg, wParam, lParam);
}

int32_t DrawingWindow() { return Send32(2429, 0, 0); }

VoCmdRecord StackRecord() {
  VoCmdRecord r{};
  r.s[9] = DrawingWindow();
  return r;
}

bool ReadNode(int32_t elm, Node* out) {
  std::memset(out->b, 0, sizeof out->b);
  // A zero handle must stop here: the same message with 0 asks for the element count, and a count
  // of 1 would pass as success.
  if (!elm) return false;
  return Send(kVoNodeRead, (uint32_t)elm, Addr(out->b)) == 1;
}

int32_t NodeCount() { return Send32(kVoNodeRead, 0, 0); }

bool PatchNode(int32_t elm, int offset, const void* bytes, int length) {
  if (!elm || length < 0 || length > 174) return false;
  VoNodePatch p{offset, length, {}};
  std::memcpy(p.bytes, bytes, (size_t)length);
  return Send(kVoNodePatch, (uint32_t)elm, Addr(&p)) == 1;
}

void ToDatabase(VoElement& e) { Send(2667, 8, Addr(&e)); }
void ToInput(VoElement& e) { Send(2667, 6, Addr(&e)); }
void PointToDatabase(double* xyz) { Send(2667, 9, Addr(xyz)); }
void PointToInput(double* xyz) { Send(2667, 7, Addr(xyz)); }
double Db2InputFactor() {
  double f = 0;
  Send(2667, 4, Addr(&f));
  return f;
}

Held::~Held() {
  for (int i = 0; i < n_; ++i) plat::ReleaseAddress(h_[i]);
}

int32_t Held::operator()(const void* p) {
  if (!p) return 0;
  const uint32_t h = plat::RegisterAddress(p);
  if (n_ < (int)(sizeof(h_) / sizeof(h_[0]))) h_[n_++] = h;
  return (int32_t)h;
}

}  // namespace halvo

using halvo::S;

int32_t VoSetPara2(HWND cadMain, const int32_t* systemBlock30) {
  S().cad = cadMain;
  if (systemBlock30) std::memcpy(S().system, systemBlock30, sizeof(S().system));
  else std::memset(S().system, 0, sizeof(S().system));
  // Read only after the block is filled: word 29 is its last, and a null block leaves it 0.
  S().messageModule = S().system[29];
  return 1;
}

HALVO_BINDING_EXPORTS(HALVO_SECOND)
