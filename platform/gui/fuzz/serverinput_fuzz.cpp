// The reader of the X server's pointer events: any event, as the connection gives it, is
// read without reading past it, and what it gives (a click of the left, middle or right
// button, a move, a turn of the wheel) reads back as itself.
//
// Input: the event's first 32 bytes, then its further words. An extension's event (type 35)
// is given exactly the words its length says (at most 64; missing bytes are zero), behind the
// sequence number the library puts after the first 32 bytes; any other event is 32 bytes
// and the sequence number.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzsupport.h"

#if ULDRA_HAVE_XCB
#include "../serverinput.h"

namespace {

constexpr uint8_t kXinput = 131;

// An extension's device event: type, device, time, detail, the pointer's place, buttons held.
std::string DeviceEvent(uint16_t type, uint16_t device, uint16_t source, uint32_t detail, uint32_t flags,
                        uint16_t buttonsLen, uint32_t held, uint16_t axesLen, uint32_t axes) {
  std::string e(80 + 4 * (buttonsLen + axesLen), '\0');
  auto put = [&e](size_t at, const void* v, size_t n) { std::memcpy(&e[at], v, n); };
  const uint8_t head[2] = {35, kXinput};
  put(0, head, 2);
  const uint32_t length = (uint32_t)(e.size() - 32) / 4;
  put(4, &length, 4);
  put(8, &type, 2);
  put(10, &device, 2);
  const uint32_t time = 123456, window = 0x400007;
  put(12, &time, 4);
  put(16, &detail, 4);
  put(24, &window, 4);
  const int32_t x = 40 << 16, y = 12 << 16;
  put(40, &x, 4);
  put(44, &y, 4);
  put(48, &buttonsLen, 2);
  put(50, &axesLen, 2);
  put(52, &source, 2);
  put(56, &flags, 4);
  if (buttonsLen) put(80, &held, 4);
  if (axesLen) put(80 + 4 * buttonsLen, &axes, 4);
  return e;
}

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "press.bin", DeviceEvent(4, 2, 11, 1, 0, 1, 0, 1, 3));
  uldra::fuzz::SaveSeed(dir, "release.bin", DeviceEvent(5, 2, 11, 1, 0, 1, 1u << 1, 1, 3));
  uldra::fuzz::SaveSeed(dir, "devicecopy.bin", DeviceEvent(4, 11, 11, 1, 0, 1, 0, 1, 3));
  uldra::fuzz::SaveSeed(dir, "drag.bin", DeviceEvent(6, 2, 11, 0, 0, 1, 1u << 1, 1, 3));
  uldra::fuzz::SaveSeed(dir, "wheel.bin", DeviceEvent(6, 2, 11, 0, 0, 1, 0, 1, 0xc));
  uldra::fuzz::SaveSeed(dir, "emulated.bin", DeviceEvent(4, 2, 11, 4, 1u << 16, 1, 0, 1, 3));
  std::string core(32, '\0');
  core[0] = 4;
  core[1] = 3;
  uldra::fuzz::SaveSeed(dir, "core.bin", core);
  core[0] = (char)(0x80 | 6);   // a move another program sent
  uldra::fuzz::SaveSeed(dir, "sent.bin", core);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t head[32] = {};
  std::memcpy(head, data, size < 32 ? size : 32);
  size_t further = 0;
  if ((head[0] & 0x7f) == XCB_GE_GENERIC) {
    uint32_t length = 0;
    std::memcpy(&length, head + 4, 4);
    length %= 65;
    std::memcpy(head + 4, &length, 4);
    further = (size_t)length * 4;
  }
  // Exactly what the connection would have given, so that a read past it is caught.
  auto* ev = static_cast<unsigned char*>(std::malloc(36 + further));
  std::memcpy(ev, head, 32);
  std::memset(ev + 32, 0, 4 + further);
  if (size > 32) std::memcpy(ev + 36, data + 32, size - 32 < further ? size - 32 : further);
  using plat::gui::PointerEvent;
  xcb_key_press_event_t out;
  const PointerEvent kind = plat::gui::PointerEventOf(reinterpret_cast<const xcb_generic_event_t*>(ev), kXinput, &out);
  if (kind != PointerEvent::kNone) {
    const uint8_t t = out.response_type;
    if (kind == PointerEvent::kMove && t != XCB_MOTION_NOTIFY) __builtin_trap();
    if (kind == PointerEvent::kWheel && (t != XCB_BUTTON_PRESS || out.detail != 4)) __builtin_trap();
    if (kind == PointerEvent::kClick &&
        ((t != XCB_BUTTON_PRESS && t != XCB_BUTTON_RELEASE) || out.detail < 1 || out.detail > 3))
      __builtin_trap();
    // What the queue holds is read again as it leaves: the same event.
    unsigned char again[36] = {};
    std::memcpy(again, &out, sizeof out);
    xcb_key_press_event_t back;
    if (plat::gui::PointerEventOf(reinterpret_cast<const xcb_generic_event_t*>(again), kXinput, &back) != kind ||
        std::memcmp(&back, &out, sizeof out) != 0)
      __builtin_trap();
  }
  std::free(ev);
  return 0;
}
#else
ULDRA_FUZZ_SEEDS([](const std::string&) {})
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
#endif
