// Test support for clicks whose timing a test must know: a connection of the test's own to
// the X server of $DISPLAY, which reads the server's clock, finds windows by title and
// gives clicks through the server's test extension, each in a round trip or two.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "plat/servertime.h"

namespace plat::test {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Connected, and the server gives clicks for tests.
  bool available() const;

  // The server's time now (milliseconds, wrapping at 2^32; the clock that stamps the
  // user's input): a property change on a window of the test's own, and its notice back.
  uint32_t Now();

  // A window titled `title` (Shift-JIS) that the program has made, whether shown or not,
  // searched from the root down through the window manager's frames; 0 when there is none.
  unsigned long WindowTitled(const std::string& title);
  // The window and every window it lies in are mapped: it is on the screen.
  bool Viewable(unsigned long window);
  // The window's inside size.
  bool Size(unsigned long window, int* width, int* height);
  // The screen point of point (x, y) inside the window.
  bool OnScreen(unsigned long window, int x, int y, int* screenX, int* screenY);

  // How many colours the window shows (up to 16): one while the program has drawn nothing
  // there, more once it drew its text and buttons; 0 when it could not be read.
  int Colours(unsigned long window);

  // Moves the pointer to the screen point; the server has taken the move when it returns.
  void MoveTo(int screenX, int screenY);
  // Moves the pointer to the screen point and presses and lets go the left button; the
  // server has taken the click when it returns.
  void Click(int screenX, int screenY);

  // Presses and lets go the key that gives `keysym` unshifted (an X keysym: 'n', 0xff0d for
  // Return) where the keyboard is now; the server has taken both when it returns. False when
  // no key gives it. No program is started, so the key comes at once, also on a busy machine.
  bool TypeKey(uint32_t keysym);

  // Whether the server repeats a key held down; sets it and answers what it was. The test
  // servers start with it off (scripts/with-wm): a typist stalled between a key's press and
  // its release, or a server stalled there by a busy machine, would have the key repeat.
  bool KeysRepeat(bool on);

  // Puts the keyboard's NumLock on or off (its key typed where the keyboard is, when it is
  // not so already); *was says how it was. False where it could not be set.
  bool NumLock(bool on, bool* was = nullptr);

  // The server time the program stamped on the window as the time of the user's last
  // click or key that it read from the server (the toolkit's user time); false when
  // it has none.
  bool UserTime(unsigned long window, uint32_t* time);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// While one lives, NumLock is as asked (on: the keypad types digits; off: its keys are End,
// arrows, Home and the page keys); afterwards it is as before. Set before the program under
// test starts, so that the Num_Lock key itself is typed at nobody's window but the one that
// has the keyboard then.
class NumLockWhileAlive {
 public:
  explicit NumLockWhileAlive(bool on) : set_(server_.NumLock(on, &before_)) {}
  ~NumLockWhileAlive() {
    if (set_) server_.NumLock(before_);
  }
  NumLockWhileAlive(const NumLockWhileAlive&) = delete;
  NumLockWhileAlive& operator=(const NumLockWhileAlive&) = delete;
  bool set() const { return set_; }

 private:
  XServer server_;
  bool before_ = false;
  bool set_;
};

// While one lives, the server repeats a key held down, as a user's keyboard does: for a test
// that holds a key to see its repeats. Afterwards the server repeats as before.
class KeysRepeatWhileHeld {
 public:
  KeysRepeatWhileHeld() : before_(server_.KeysRepeat(true)) {}
  ~KeysRepeatWhileHeld() { server_.KeysRepeat(before_); }
  KeysRepeatWhileHeld(const KeysRepeatWhileHeld&) = delete;
  KeysRepeatWhileHeld& operator=(const KeysRepeatWhileHeld&) = delete;

 private:
  XServer server_;
  bool before_;
};

using plat::ServerMsBetween;

}  // namespace plat::test
