// The parameter box's controls (grid or panel units) and the wait for drawing events, with
// the plug-in's callback in callback mode.
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "halvoapi/ui.h"
#include "scheme.h"

using namespace halvo;

namespace {
// Slots 27-29 and the extra slots are set by the caller; the position goes unchanged when
// the CAD works in panel units, else from grid units by the panel's row height.
int32_t MakeControl(unsigned msg, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
  VoCmdRecord& r = S().pbox;
  r.s[27] = a, r.s[28] = b, r.s[29] = c;
  if (Send32(2614, 0, 0) != 0) {
    r.s[30] = x, r.s[31] = y, r.s[32] = w, r.s[33] = h;
  } else {
    const int32_t row = PanelType() != 0 ? 20 : 26;
    r.s[30] = 12 * x + 2, r.s[31] = row * y + 20, r.s[32] = 12 * w, r.s[33] = row * h;
  }
  return SendRec(msg, 0, &r);
}
int32_t Low16(int32_t v) { return v & 0xFFFF; }
}  // namespace

int32_t VoMK_PBOX_PBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
  return MakeControl(2509, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_RBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t v) {
  S().pbox.s[34] = Low16(v);
  return MakeControl(2510, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_CBTN(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t v) {
  S().pbox.s[34] = Low16(v);
  return MakeControl(2511, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_LIST(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t v) {
  S().pbox.s[34] = Low16(v);
  return MakeControl(2512, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_EDIT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
  return MakeControl(2513, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_TEXT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
  return MakeControl(2560, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_COMBO(int32_t a, int32_t b, int32_t c, int32_t d, int32_t x, int32_t y, int32_t w, int32_t h) {
  S().pbox.s[34] = d;
  return MakeControl(2628, a, b, c, x, y, w, h);
}
int32_t VoMK_PBOX_LISTEXT(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t v,
                          int32_t e) {
  S().pbox.s[34] = Low16(v);
  S().pbox.s[10] = e;
  return MakeControl(2656, a, b, c, x, y, w, h);
}

namespace {
bool CallbackMode(const uint8_t* rec) { return (rec[kVoEventSelection] & 0x10) != 0; }
void Call(const uint8_t* rec) {
  // A null callback is not called: the event is passed over.
  if (!S().eventCallback) return;
  VoEventBytes data;
  std::memcpy(data.b, rec + kVoEventData, sizeof data.b);
  S().eventCallback(data, 0);
}
}  // namespace

int32_t VoGET_EVENT(void* record) {
  auto* rec = (uint8_t*)record;
  Send(2381, 0, 0);
  if (rec && CallbackMode(rec)) std::memcpy(&S().eventCallback, rec + kVoEventCallback, sizeof S().eventCallback);
  int32_t selection = 0;
  if (rec) std::memcpy(&selection, rec + kVoEventSelection, 4);
  Send(2046, 0, 0);
  Send(2047, 0, selection);
  Send(2514, 0, 0);
  S().eventWindow = DrawingWindow();
  for (;;) {
    const int32_t code = Send32(2051, 0, Addr(rec));
    if (!rec || !CallbackMode(rec)) return code;
    if (code == 16) {
      S().eventWindow = DrawingWindow();
      Call(rec);
    } else if (code == 32) {
      Call(rec);
      S().eventWindow = DrawingWindow();
    } else {
      S().eventWindow = DrawingWindow();
      return code;
    }
  }
}

HALVO_EVENT_EXPORTS(HALVO_SECOND)
