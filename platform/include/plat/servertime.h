// The X server's clock: milliseconds since the server started, wrapping at 2^32 (49.7
// days). The server stamps every click and key with it when the user gives it, however
// late the program reads them.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace plat {

// The time from a to b on the server's clock, negative when b came first. Right while the
// two lie less than 24.8 days apart.
inline int32_t ServerMsBetween(uint32_t a, uint32_t b) { return (int32_t)(b - a); }

// The time from a to b where a clock that does not wrap (the program's own) measured about
// `aboutMs` between them: of the times that fit the server's clock, the one nearest to it.
// Right however far apart a and b lie, while the two clocks differ by less than 24.8 days.
inline int64_t ServerMsBetween(uint32_t a, uint32_t b, int64_t aboutMs) {
  return aboutMs + (int32_t)(uint32_t)(b - a - (uint32_t)aboutMs);
}

}  // namespace plat

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>

namespace plat {

// Reads the server's clock on a connection of its own, so that no other connection is
// waited on or given events it did not ask for: a property change on a private window
// comes back with the server's time.
class XServerClock {
 public:
  XServerClock() = default;
  ~XServerClock() {
    if (c_) xcb_disconnect(c_);
  }
  XServerClock(const XServerClock&) = delete;
  XServerClock& operator=(const XServerClock&) = delete;

  // The server's time now; false where there is no X server or the connection broke.
  bool Now(uint32_t* t) {
    if (!Open()) return false;
    const char nothing = 0;
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_STRING, 8, 0, &nothing);
    xcb_flush(c_);
    while (xcb_generic_event_t* ev = xcb_wait_for_event(c_)) {
      const bool ours = (ev->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                        reinterpret_cast<xcb_property_notify_event_t*>(ev)->window == window_;
      if (ours) *t = reinterpret_cast<xcb_property_notify_event_t*>(ev)->time;
      std::free(ev);
      if (ours) return true;
    }
    failed_ = true;
    return false;
  }

 private:
  bool Open() {
    if (c_ || failed_) return !failed_;
    int screenNo = 0;
    c_ = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c_)) return !(failed_ = true);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screenNo && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return !(failed_ = true);
    window_ = xcb_generate_id(c_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, it.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    static const char kName[] = "ULDRA_SERVER_TIME";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof kName - 1, kName), nullptr);
    if (!a) return !(failed_ = true);
    atom_ = a->atom;
    std::free(a);
    return true;
  }
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t atom_ = 0;
  bool failed_ = false;
};

}  // namespace plat
#endif
