// What the launcher's decisions ask of the windows around it: top-level windows of the
// suite found by their exact titles through the window registry, and the launcher's own
// frame. The window code gives the real one; tests give their own.
#pragma once

class StartDesk {
 public:
  virtual ~StartDesk() = default;
  // A top-level window of that exact title (Shift-JIS) exists.
  virtual bool WindowExists(const char* title) = 0;
  // A top-level window whose title begins with prefix exists (a program whose title
  // changes with what it shows).
  virtual bool WindowWithPrefixExists(const char* prefix) = 0;
  // Sends WM_CLOSE to the window of that title and waits until it was handled; nothing
  // when there is none.
  virtual void CloseWindow(const char* title) = 0;
  // Puts the launcher's frame below every other top-level window, keeping its place.
  virtual void MoveLauncherBehind() = 0;
  // Posts WM_CLOSE to the launcher's frame: the launcher ends.
  virtual void EndLauncher() = 0;
};
