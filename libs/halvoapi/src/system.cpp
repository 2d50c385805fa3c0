// System settings, command parameters, files, colours and the library's own flags; the
// unit conversion service and the input scale.
#include <cstring>

#include "binding.h"
#include "exportlist.h"

using namespace halvo;

namespace {
// Reads and writes system settings, command parameters, file names and colours, and converts
// between database and input scale. Calls with several arguments share the one record returned
// here, whose slots keep their values between calls; simpler ones pass their argument directly in
// the message. The automatic page and space switches and the keep-scale flag only change S() and
// send nothing. The whole scale service uses message 2667, with the operation as the second
// argument.
VoCmdRecord& Sys() { return S().systemRec; }
}  // namespace

// The settings calls keep one layout: section in slot 2, key in slot 3, and in slot 10 the value
// or the buffer that receives it.
int32_t VoSetSysIni(const char* section, const char* key, const char* value) {
  Held h;
  Sys().s[2] = h(section), Sys().s[3] = h(key), Sys().s[10] = h(value);
  return SendRec(2598, 0, &Sys());
}
int32_t VoGetSysIni(const char* section, const char* key, char* out) {
  Held h;
  Sys().s[2] = h(section), Sys().s[3] = h(key), Sys().s[10] = h(out);
  return SendRec(2569, 0, &Sys());
}
// The parameters come key first, but the slots stay the same as in VoGetSysIni. There is no output
// buffer, so the answer is the return value.
int32_t VoGetSysIniKey(const char* key, const char* section) {
  Held h;
  Sys().s[3] = h(key), Sys().s[2] = h(section);
  return SendRec(2572, 0, &Sys());
}
// Slot 3 is the output buffer here, not a key.
int32_t VoGetConfigPath(char* out, const char* name) {
  Held h;
  Sys().s[3] = h(out), Sys().s[2] = h(name);
  return SendRec(2570, 0, &Sys());
}

// Gives the title up to its first blank. out is emptied first, so a failed read or an empty title
// leaves an empty text, and a null out still gets the answer code.
int32_t VoGetCadTitle(int32_t, char* out) {
  char title[256] = {};
  if (out) out[0] = 0;
  const int32_t answer = VoGetSysIni("SYSTEM", "TT", title);
  title[sizeof(title) - 1] = 0;  // whatever the CAD wrote, the text ends inside the buffer
  if (answer == 1 && title[0] && out) {
    // "ABC 12" becomes "ABC"; a title without a blank is kept whole, and one that starts with a
    // blank becomes empty.
    if (char* blank = std::strchr(title, ' ')) *blank = 0;
    std::strcpy(out, title);  // out is the caller's 256-byte buffer; title fits it
  }
  return answer;
}

int32_t VoOpenFile(const char* path) {
  Held h;
  Sys().s[2] = h(path);
  return SendRec(2571, 0, &Sys());
}
int32_t VoCloseFile(const char* path) {
  Held h;
  Sys().s[2] = h(path);
  return SendRec(2597, 0, &Sys());
}
int32_t VoCmdParaGet(const char* name, int32_t b, int32_t c, char* out) {
  Held h;
  Sys().s[2] = h(name), Sys().s[0] = b, Sys().s[1] = c, Sys().s[3] = h(out);
  return SendRec(2632, 0, &Sys());
}
// The text is in slot 3, as in VoCmdParaGet, but there it is the buffer to fill.
int32_t VoCmdParaSet(const char* name, int32_t b, const char* value) {
  Held h;
  Sys().s[2] = h(name), Sys().s[0] = b, Sys().s[3] = h(value);
  return SendRec(2631, 0, &Sys());
}
// The answer to message 2634 is an argument of message 2633, so the two sends cannot be swapped or
// merged.
int32_t VoCmdParaSave() {
  const intptr_t first = Send(2634, 0, 0);
  return Send32(2633, (uintptr_t)first, 0);
}
int32_t VoCmdChange(const char* command) { return Send32(2647, 0, Addr(command)); }
// Reading and setting the name share message 2651; the second argument, 0 or 1, tells them apart.
int32_t VoGetActiveFileName(char* out) { return Send32(2651, 0, Addr(out)); }
int32_t VoSetActiveFileName(const char* name) { return Send32(2651, 1, Addr(name)); }
int32_t VoCompulsionSave(int32_t a) { return Send32(2650, 0, a); }
int32_t VoExitCmd() { return Send32(2044, 0, 0); }
int32_t VoLanguage() { return Send32(2649, 0, 0); }
int32_t VoGET_SYS_ATR(void* attributes) { return Send32(2049, 0, Addr(attributes)); }
int32_t VoSET_SYS_ATR(void* attributes) { return Send32(2050, 1, Addr(attributes)); }
int32_t VoGET_NUM() { return Send32(2542, 0, 0); }
int32_t VoGetSysColor(int32_t index) { return Send32(2625, 0, index); }
// Returns 0 without sending when S() has no CAD. The 100 sets this request apart from
// VoGetSysColor, which uses the same message with 0.
int32_t VoGetDrawColor(int32_t index) {
  if (!S().cad) return 0;
  return Send32(2625, 100, index);
}
int32_t VoGetAtSysColor(int32_t index) { return Send32(2546, 0, index); }
// Uses Send and not Send32 because a handle, like the pointer in VoGetMsgDB, needs the full width
// of the answer.
HWND VoGetActiveCadWnd() { return (HWND)Send(2429, 0, 0); }
const char* VoGetMsgDB(int32_t number) { return (const char*)Send(2547, 0, number); }
int32_t VoDSP_MSG(const char* text) { return Send32(2054, 0, Addr(text)); }
int32_t VoLayerMoveFg(int32_t a) { return Send32(2639, 0, a); }
// Any nonzero value counts as on, both in the flag and in the message. The message's answer is
// dropped and the result is 1 regardless.
int32_t VoUSE3D(int32_t on) {
  S().use3d = on != 0;
  Send(2668, on ? 1 : 0, 0);
  return 1;
}
// Stores the value as given, without reducing it to 0 or 1 as VoUSE3D does.
int32_t VoTermSclFg(int32_t on) {
  S().keepScale = on;
  return 1;
}
int32_t VoPageAuto() { return S().pageAuto = 1, 1; }
int32_t VoPageManual() { return S().pageAuto = 0, 1; }
int32_t VoSpaceAuto() { return S().spaceAuto = 1, 1; }
int32_t VoSpaceManual() { return S().spaceAuto = 0, 1; }

// ---- unit conversion ------------------------------------------------------------------
int32_t VoInputScaleModeOn() { return Send32(2667, 1, 0); }
int32_t VoInputScaleModeOff() { return Send32(2667, 2, 0); }
int32_t VoInputScaleModeChk() { return Send32(2667, 3, 0); }
// The factor comes back through the address of v, not as the message's answer; if nothing is
// written there, the result is 0.
double VoGetInputScaleDb2Inp() {
  double v = 0;
  Send(2667, 4, Addr(&v));
  return v;
}
double VoGetInputScaleInp2Db() {
  double v = 0;
  Send(2667, 5, Addr(&v));
  return v;
}
// Operations 6 and 7 convert an element and a point from database to input scale, 8 and 9 the
// other way. Each passes the address of the caller's own object.
int32_t VoCalcElmInputScaleDb2Inp(VoElement* e) { return Send32(2667, 6, Addr(e)); }
int32_t VoCalcPosInputScaleDb2Inp(VoPoint3* p) { return Send32(2667, 7, Addr(p)); }
int32_t VoCalcElmInputScaleInp2Db(VoElement* e) { return Send32(2667, 8, Addr(e)); }
int32_t VoCalcPosInputScaleInp2Db(VoPoint3* p) { return Send32(2667, 9, Addr(p)); }
int32_t VoInputScaleModeSleep() { return Send32(2667, 10, 0); }
int32_t VoInputScaleModeWakeup() { return Send32(2667, 11, 0); }
// A window and an element do not fit in one message argument, so they go through the record. Note
// the order: 12 is input to database and 13 the reverse, while 6 to 9 start with database to
// input.
int32_t VoCalcElmInputScaleInp2DbByWnd(HWND wnd, VoElement* e) {
  Held h;
  Sys().s[0] = WndSlot(wnd), Sys().s[1] = h(e);
  return SendRec(2667, 12, &Sys());
}
int32_t VoCalcElmInputScaleDb2InpByWnd(HWND wnd, VoElement* e) {
  Held h;
  Sys().s[0] = WndSlot(wnd), Sys().s[1] = h(e);
  return SendRec(2667, 13, &Sys());
}
int32_t VoEnableDrawScale(int32_t a) { return Send32(2667, 20, a); }

// VoGetCadTitle, VoGetDrawColor, VoGetAtSysColor and VoEnableDrawScale must stay out of these
// lists, since the exports test requires that they have no "Hv_" name.
HALVO_SYSTEM_EXPORTS(HALVO_SECOND)
HALVO_SCALE_EXPORTS(HALVO_SECOND)
