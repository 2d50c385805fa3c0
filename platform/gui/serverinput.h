// The one reader of the pointer's events the X server sends: what the order of input takes
// of them (a click, the pointer moved, the wheel turned) as the core event of the same
// meaning, in a key event's layout, whether it came as a core event or through the input
// extension.
#pragma once

#include <cstdint>

#include <xcb/xcb.h>

namespace plat::gui {

enum class PointerEvent {
  kNone,
  kClick,   // the left, middle or right button pressed or let go (XCB_BUTTON_PRESS/RELEASE)
  kMove,    // the pointer moved (XCB_MOTION_NOTIFY)
  kWheel,   // a turn of the wheel, which the toolkit reads itself: a move along a scroll axis, or a
            // press or release of buttons 4 to 7 (given as XCB_BUTTON_PRESS, button 4, its time)
};

// `ev` is the event as the connection gives it: 32 bytes and the sequence number after them,
// an extension's generic event with its further words behind that (`length` of them); nothing
// beyond is read. `xinput` is the input extension's major opcode (0: the server has none).
// What it is, and but for kNone `out`: the core event of the same meaning (its type without
// the bit that says another program sent it), with the buttons held before it in `state`.
// kNone for everything else: enter and leave, keys, the presses and releases the server makes
// up from a move along a scroll axis (marked so).
//
// The server sends each of the pointer's events through the extension twice: once for the
// device that made it (the mouse, the typing tool's pointer: its own source) and once for
// the pointer it moves. The toolkit reads the pointer's and passes the device's own over;
// so does this, or every click and move handed on would come twice.
PointerEvent PointerEventOf(const xcb_generic_event_t* ev, uint8_t xinput, xcb_key_press_event_t* out);

}  // namespace plat::gui
