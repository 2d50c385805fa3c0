// The reader of the X server's pointer events (serverinput.h).
#if ULDRA_HAVE_XCB
#include "serverinput.h"

#include <cstddef>
#include <cstring>

namespace plat::gui {
namespace {

// The extension's device event (a button, a move), as the connection gives it: the sequence
// number the library keeps is put after the first 32 bytes, before the event's further words.
struct XiDeviceEvent {
  uint8_t response_type, extension;
  uint16_t sequence;
  uint32_t length;
  uint16_t event_type, deviceid;
  uint32_t time, detail, root, event, child, full_sequence;
  int32_t root_x, root_y, event_x, event_y;   // 16.16 fixed point
  uint16_t buttons_len, valuators_len, sourceid, pad;
  uint32_t flags;
  uint32_t mods_base, mods_latched, mods_locked, mods_effective;
  uint8_t group[4];
  // buttons_len words of the buttons held before the event, valuators_len words of the
  // axes it carries (bit n: axis n), then each such axis's value
};
static_assert(sizeof(XiDeviceEvent) == 84, "the device event's fixed part");
constexpr size_t kWireHead = 32;   // the part before the sequence number the library puts in
constexpr uint16_t kXiButtonPress = 4, kXiButtonRelease = 5, kXiMotion = 6;
constexpr uint32_t kXiPointerEmulated = 1u << 16;

// The pointer's own copy: the device's copy names itself as its source.
bool ThePointers(const XiDeviceEvent& x) { return x.deviceid != x.sourceid; }

PointerEvent FromExtension(const xcb_generic_event_t* ev, uint8_t xinput, xcb_key_press_event_t* out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(ev);
  XiDeviceEvent x;
  // The first 32 bytes are always there: the extension, the event's type and its length.
  std::memcpy(&x, bytes, kWireHead);
  if (x.extension != xinput || (x.event_type != kXiButtonPress && x.event_type != kXiButtonRelease &&
                                x.event_type != kXiMotion))
    return PointerEvent::kNone;
  // What the event holds behind its first 32 bytes, and what it says it holds.
  const size_t further = (size_t)x.length * 4;
  if (kWireHead + further < sizeof x - sizeof x.full_sequence) return PointerEvent::kNone;
  std::memcpy(&x, bytes, sizeof x);
  const size_t masks = ((size_t)x.buttons_len + x.valuators_len) * 4;
  if (sizeof x + masks > kWireHead + sizeof x.full_sequence + further) return PointerEvent::kNone;
  if (!ThePointers(x) || (x.flags & kXiPointerEmulated)) return PointerEvent::kNone;
  const unsigned char* buttons = bytes + sizeof x;
  const unsigned char* axes = buttons + (size_t)x.buttons_len * 4;
  xcb_button_press_event_t b{};
  PointerEvent kind = PointerEvent::kClick;
  if (x.event_type == kXiMotion) {
    // A move that carries an axis beyond x and y turns the wheel (a tablet's pressure is
    // read as no such device here).
    kind = PointerEvent::kMove;
    for (size_t i = 0; i < (size_t)x.valuators_len * 4; ++i)
      if (axes[i] & (i == 0 ? 0xfc : 0xff)) kind = PointerEvent::kWheel;
  } else if (x.detail >= 4 && x.detail <= 7) {
    // A notch of a wheel that has no axis of its own: the toolkit turns it on the press or on
    // the release.
    kind = PointerEvent::kWheel;
  } else if (x.detail < 1 || x.detail > 3) {
    return PointerEvent::kNone;
  }
  if (kind == PointerEvent::kMove) {
    b.response_type = XCB_MOTION_NOTIFY;
  } else if (kind == PointerEvent::kWheel) {
    b.response_type = XCB_BUTTON_PRESS;
    b.detail = 4;
  } else {
    b.response_type = x.event_type == kXiButtonPress ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    b.detail = (uint8_t)x.detail;
  }
  b.time = x.time;
  b.root = x.root;
  b.event = x.event;
  b.child = XCB_NONE;
  b.root_x = (int16_t)(x.root_x >> 16);
  b.root_y = (int16_t)(x.root_y >> 16);
  b.event_x = (int16_t)(x.event_x >> 16);
  b.event_y = (int16_t)(x.event_y >> 16);
  uint16_t state = (uint16_t)(x.mods_effective & 0xff);
  if (x.buttons_len > 0) {
    uint32_t held = 0;
    std::memcpy(&held, buttons, sizeof held);
    for (int button = 1; button <= 5; ++button)
      if (held >> button & 1) state |= (uint16_t)(XCB_BUTTON_MASK_1 << (button - 1));
  }
  b.state = state;
  b.same_screen = 1;
  static_assert(sizeof b == sizeof *out, "a button event has a key event's layout");
  std::memcpy(out, &b, sizeof b);
  return kind;
}

}  // namespace

PointerEvent PointerEventOf(const xcb_generic_event_t* ev, uint8_t xinput, xcb_key_press_event_t* out) {
  const uint8_t t = ev->response_type & 0x7f;
  if (t == XCB_GE_GENERIC) return xinput ? FromExtension(ev, xinput, out) : PointerEvent::kNone;
  if (t != XCB_BUTTON_PRESS && t != XCB_BUTTON_RELEASE && t != XCB_MOTION_NOTIFY) return PointerEvent::kNone;
  xcb_key_press_event_t e;
  static_assert(sizeof e == sizeof(xcb_button_press_event_t) && sizeof e == sizeof(xcb_motion_notify_event_t),
                "the pointer's core events have a key event's layout");
  std::memcpy(&e, ev, sizeof e);
  e.response_type = t;   // whether another program sent it is the caller's to ask of `ev`
  PointerEvent kind = PointerEvent::kClick;
  if (t == XCB_MOTION_NOTIFY) {
    kind = PointerEvent::kMove;
  } else if (e.detail >= 4 && e.detail <= 7) {
    // The wheel's notches come as presses and releases of buttons 4 to 7.
    kind = PointerEvent::kWheel;
    e.response_type = XCB_BUTTON_PRESS;
    e.detail = 4;
  } else if (e.detail < 1 || e.detail > 3) {
    return PointerEvent::kNone;
  }
  *out = e;
  return kind;
}

}  // namespace plat::gui
#endif
