/*
 * Watches and drives the windows of other programs through a connection of its own to the X
 * server: it finds a window by title, reads its state and picture, and sends pointer and key input
 * through the XTEST extension. The constructor connects and checks what is needed; callers ask
 * available() before the rest. Input calls end with a round trip, so the server has taken the
 * input when they return. Built without XTEST, the same methods exist but report nothing found.
 */
#include "uldratest/xservertest.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "plat/cp932.h"
#include "plat/servertime.h"
#if ULDRA_HAVE_XCB_XTEST
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

namespace plat::test {

#if ULDRA_HAVE_XCB_XTEST

// State of one connection, with helpers that each wait for the server's reply and free it.
struct XServer::Impl {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  plat::XServerClock clock;
  xcb_atom_t netName = 0, utf8 = 0, userTime = 0, userTimeWindow = 0;
  // Set at the very end of the constructor, so any early return there leaves the object
  // unavailable.
  bool ok = false;

  xcb_atom_t Atom(const char* name) {
    // The 0 lets the server create an atom it does not know yet, so a result of 0 means that the
    // request failed.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)std::strlen(name), name), nullptr);
    if (!r) return 0;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
  }
  // A property's value as bytes, "" when it has none.
  std::string Property(xcb_get_property_cookie_t cookie) {
    std::string value;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr)) {
      value.assign(static_cast<const char*>(xcb_get_property_value(r)), (size_t)xcb_get_property_value_length(r));
      std::free(r);
    }
    return value;
  }
  // Asks for one 32-bit unit at most. *v is written only when exactly 4 bytes came, which UserTime
  // relies on for its fallback.
  bool Card32(xcb_window_t w, xcb_atom_t property, uint32_t* v) {
    const std::string value = Property(xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
    if (value.size() != 4) return false;
    std::memcpy(v, value.data(), 4);
    return true;
  }
};

XServer::XServer() : impl_(std::make_unique<Impl>()) {
  Impl& x = *impl_;
  int screenNo = 0;
  x.c = xcb_connect(nullptr, &screenNo);
  if (xcb_connection_has_error(x.c)) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.c));
  // Steps to the screen the display name chose; it.rem reaches 0 if there are fewer screens.
  for (int i = 0; i < screenNo && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return;
  x.root = it.data->root;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.c, &xcb_test_id);
  if (!ext || !ext->present) return;
  x.netName = x.Atom("_NET_WM_NAME");
  x.utf8 = x.Atom("UTF8_STRING");
  x.userTime = x.Atom("_NET_WM_USER_TIME");
  x.userTimeWindow = x.Atom("_NET_WM_USER_TIME_WINDOW");
  uint32_t now = 0;
  // The user time atoms are left out: without them only UserTime fails.
  x.ok = x.netName && x.utf8 && x.clock.Now(&now);
}

XServer::~XServer() {
  // Also needed after a failed connect, as xcb_connect returns an object to be released even then.
  if (impl_->c) xcb_disconnect(impl_->c);
}

// The connection is asked again each time, since the server may go away after the constructor.
bool XServer::available() const { return impl_->ok && !xcb_connection_has_error(impl_->c); }

// 0 means that the server's time could not be had.
uint32_t XServer::Now() {
  uint32_t t = 0;
  return impl_->clock.Now(&t) ? t : 0;
}

// Takes a Shift-JIS title and compares it, in whole, with the UTF-8 _NET_WM_NAME of the windows up
// to four levels below the root. The match nearest the root wins; 0 means none.
unsigned long XServer::WindowTitled(const std::string& title) {
  Impl& x = *impl_;
  const std::string want = plat::SjisToUtf8(title);
  // Level by level, each level's questions asked together: the program's window lies
  // under the root, or in a frame of the window manager one or two levels down.
  std::vector<xcb_window_t> level{x.root};
  for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
    std::vector<xcb_query_tree_cookie_t> trees;
    // All requests go out before the first reply is awaited, so a level costs about one round trip
    // for its trees, not one for each window.
    for (xcb_window_t w : level) trees.push_back(xcb_query_tree(x.c, w));
    std::vector<xcb_window_t> next;
    for (xcb_query_tree_cookie_t cookie : trees)
      if (xcb_query_tree_reply_t* r = xcb_query_tree_reply(x.c, cookie, nullptr)) {
        const xcb_window_t* kids = xcb_query_tree_children(r);
        next.insert(next.end(), kids, kids + xcb_query_tree_children_length(r));
        std::free(r);
      }
    std::vector<xcb_get_property_cookie_t> names;
    // The length counts 32-bit units: 256 of them are 1024 bytes, and a longer title is cut there
    // and cannot match.
    for (xcb_window_t w : next) names.push_back(xcb_get_property(x.c, 0, w, x.netName, x.utf8, 0, 256));
    unsigned long found = 0;
    // Goes on after a match, because each reply asked for must be fetched, or it would stay queued
    // in the connection.
    for (size_t i = 0; i < next.size(); ++i)
      if (x.Property(names[i]) == want && !found) found = next[i];
    if (found) return found;
    level = std::move(next);
  }
  return 0;
}

// Viewable means mapped with all its ancestors mapped too; a window that is gone gives false.
bool XServer::Viewable(unsigned long window) {
  Impl& x = *impl_;
  xcb_get_window_attributes_reply_t* r =
      xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, (xcb_window_t)window), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  // r may be null here, which free accepts.
  std::free(r);
  return viewable;
}

// The size is without the border. On failure the outputs are left as they were.
bool XServer::Size(unsigned long window, int* width, int* height) {
  Impl& x = *impl_;
  xcb_get_geometry_reply_t* r = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, (xcb_window_t)window), nullptr);
  if (!r) return false;
  *width = r->width;
  *height = r->height;
  std::free(r);
  return true;
}

// The server does the translation, so the offsets of any window manager frame around the window
// are counted in.
bool XServer::OnScreen(unsigned long window, int px, int py, int* screenX, int* screenY) {
  Impl& x = *impl_;
  xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
      x.c, xcb_translate_coordinates(x.c, (xcb_window_t)window, x.root, (int16_t)px, (int16_t)py), nullptr);
  if (!r) return false;
  *screenX = r->dst_x;
  *screenY = r->dst_y;
  std::free(r);
  return true;
}

// Counts the different colours in the window's picture, up to 16, enough to tell a drawn window
// from a blank one; 0 means no picture was got.
int XServer::Colours(unsigned long window) {
  Impl& x = *impl_;
  int width = 0, height = 0;
  if (!Size(window, &width, &height)) return 0;
  // The server refuses the picture of a window that is not viewable or reaches outside the screen,
  // and r is then null. ~0u asks for all bit planes.
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, (xcb_window_t)window, 0, 0, (uint16_t)width, (uint16_t)height, ~0u),
      nullptr);
  if (!r) return 0;
  std::vector<uint32_t> seen;
  const int length = xcb_get_image_data_length(r);
  const uint8_t* data = xcb_get_image_data(r);
  // Pixels of 24 or 32 bits lie in 32-bit units; the top byte is not a colour.
  for (int i = 0; i + 4 <= length && seen.size() < 16; i += 4) {
    uint32_t v;
    std::memcpy(&v, data + i, 4);
    // So 0xFF102030 and 0x00102030 count as one colour.
    v &= 0xFFFFFF;
    bool known = false;
    for (uint32_t s : seen) known = known || s == v;
    if (!known) seen.push_back(v);
  }
  std::free(r);
  return (int)seen.size();
}

void XServer::MoveTo(int screenX, int screenY) {
  Impl& x = *impl_;
  // Detail 0 makes the position absolute on the given root rather than a step from where the
  // pointer is.
  xcb_test_fake_input(x.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root, (int16_t)screenX, (int16_t)screenY, 0);
  // The server handles a client's requests in order, so the reply to this harmless question shows
  // that the motion was taken.
  std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
}

void XServer::Click(int screenX, int screenY) {
  Impl& x = *impl_;
  // The pointer moves first, since button events carry no position of their own and land where the
  // pointer is.
  xcb_test_fake_input(x.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root, (int16_t)screenX, (int16_t)screenY, 0);
  xcb_test_fake_input(x.c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(x.c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // A round trip: the server has taken the click before the connection may close (requests
  // it has not read then are lost).
  std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
}

// Types the key that gives the keysym without a modifier; false when no key does so or the
// keyboard map cannot be read.
bool XServer::TypeKey(uint32_t keysym) {
  Impl& x = *impl_;
  const xcb_setup_t* setup = xcb_get_setup(x.c);
  if (!setup || setup->max_keycode < setup->min_keycode) return false;
  const uint8_t lo = setup->min_keycode;
  xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
      x.c, xcb_get_keyboard_mapping(x.c, lo, (uint8_t)(setup->max_keycode - lo + 1)), nullptr);
  if (!r) return false;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
  const int n = xcb_get_keyboard_mapping_keysyms_length(r);
  const int per = r->keysyms_per_keycode;
  uint8_t code = 0;
  // The map holds per keysyms for each keycode, and only the first of each group is compared. With
  // lo 8 and per 7, a match at i = 210 is keycode 8 + 210 / 7 = 38.
  for (int i = 0; per > 0 && i < n && !code; i += per)
    if (syms[i] == keysym) code = (uint8_t)(lo + i / per);
  std::free(r);
  if (!code) return false;
  xcb_test_fake_input(x.c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(x.c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
  return true;
}

// Returns the setting from before the call, for the caller to restore; false also stands for a
// setting that could not be read.
bool XServer::KeysRepeat(bool on) {
  Impl& x = *impl_;
  if (!x.c || xcb_connection_has_error(x.c)) return false;
  xcb_get_keyboard_control_reply_t* r = xcb_get_keyboard_control_reply(x.c, xcb_get_keyboard_control(x.c), nullptr);
  const bool before = r && r->global_auto_repeat;
  std::free(r);
  const uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
  xcb_change_keyboard_control(x.c, XCB_KB_AUTO_REPEAT_MODE, &mode);
  // Taken by the server before any key typed after the call.
  std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
  return before;
}

// Brings Num Lock to the wanted state and reports the earlier one through was, which may be null.
// was is not written when no modifier for the key is found.
bool XServer::NumLock(bool on, bool* was) {
  Impl& x = *impl_;
  constexpr uint32_t kNumLock = 0xff7f;
  // The modifier that the Num_Lock key locks, from the server's map.
  const xcb_setup_t* setup = xcb_get_setup(x.c);
  const uint8_t lo = setup->min_keycode;
  xcb_get_keyboard_mapping_reply_t* k = xcb_get_keyboard_mapping_reply(
      x.c, xcb_get_keyboard_mapping(x.c, lo, (uint8_t)(setup->max_keycode - lo + 1)), nullptr);
  if (!k) return false;
  std::vector<uint8_t> codes;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(k);
  const int n = xcb_get_keyboard_mapping_keysyms_length(k), per = k->keysyms_per_keycode;
  // Looks at every column, unlike TypeKey, so a key that gives Num_Lock only with a modifier is
  // listed too.
  for (int i = 0; per > 0 && i < n; ++i)
    if (syms[i] == kNumLock) codes.push_back((uint8_t)(lo + i / per));
  std::free(k);
  xcb_get_modifier_mapping_reply_t* m = xcb_get_modifier_mapping_reply(x.c, xcb_get_modifier_mapping(x.c), nullptr);
  if (!m) return false;
  const xcb_keycode_t* mods = xcb_get_modifier_mapping_keycodes(m);
  uint16_t mask = 0;
  // The modifier map has eight rows of keycodes_per_modifier entries, and the row number is the
  // bit in the state mask: a key found in row 4 gives 1 << 4 = 16. An entry of 0 is an unused
  // place.
  for (int mod = 0; mod < 8; ++mod)
    for (int i = 0; i < m->keycodes_per_modifier; ++i)
      for (uint8_t c : codes)
        if (c && mods[mod * m->keycodes_per_modifier + i] == c) mask = (uint16_t)(1u << mod);
  std::free(m);
  if (!mask) return false;
  // The pointer query is used for its mask, which also carries the modifiers in force.
  auto locked = [&] {
    xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(x.c, xcb_query_pointer(x.c, x.root), nullptr);
    const bool l = p && (p->mask & mask);
    std::free(p);
    return l;
  };
  const bool now = locked();
  if (was) *was = now;
  // The key toggles the lock, so it is typed only when the state differs; the state is then read
  // afresh rather than assumed.
  if (now != on && !TypeKey(kNumLock)) return false;
  return locked() == on;
}

bool XServer::UserTime(unsigned long window, uint32_t* time) {
  Impl& x = *impl_;
  if (!x.userTime) return false;
  // The toolkit keeps it on a window of its own where the window manager reads it there.
  uint32_t holder = (uint32_t)window;
  // If the window names no other holder, holder keeps the window itself and the time is read
  // there.
  if (x.userTimeWindow) x.Card32((xcb_window_t)window, x.userTimeWindow, &holder);
  return x.Card32(holder, x.userTime, time);
}

#else

// The build without XTEST: available() is false, and the other methods give their failure values
// without touching the outputs.
struct XServer::Impl {};
XServer::XServer() : impl_(std::make_unique<Impl>()) {}
XServer::~XServer() = default;
bool XServer::available() const { return false; }
uint32_t XServer::Now() { return 0; }
unsigned long XServer::WindowTitled(const std::string&) { return 0; }
bool XServer::Viewable(unsigned long) { return false; }
bool XServer::Size(unsigned long, int*, int*) { return false; }
bool XServer::OnScreen(unsigned long, int, int, int*, int*) { return false; }
int XServer::Colours(unsigned long) { return 0; }
void XServer::MoveTo(int, int) {}
void XServer::Click(int, int) {}
bool XServer::TypeKey(uint32_t) { return false; }
bool XServer::KeysRepeat(bool) { return false; }
bool XServer::NumLock(bool, bool*) { return false; }
bool XServer::UserTime(unsigned long, uint32_t*) { return false; }

#endif

}  // namespace plat::test
