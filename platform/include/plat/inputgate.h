// Clicks and keys that must not reach a window: those the user gave before a box was
// shown, and those given to the program's windows while long work holds the thread.
#pragma once

namespace plat {

// Drops the clicks and keys the window system holds for the program now, also those still
// on their way from the X server. Called before a box is shown: it answers none that began
// before it was there. Posted messages stay queued meanwhile.
void DropPendingInput();

// Hands the program's windows the clicks and keys the window system holds for the program
// now, also those still on their way from the X server; the gate judges them as it judges
// all input. Called where work that ran a while without looking at its input looks once
// more before it goes on: a click given up to here reaches its window, and the next box's
// DropPendingInput finds none of it left to drop.
void FetchPendingInput();

// Long work on the window thread: while one lives, the top-level windows that were there
// when it began take no click or key, as disabled windows; windows shown later (the
// work's progress box, a question it asks) take them. What the user gave meanwhile is
// dropped when it ends, never handed to the windows after the work.
class InputHeldOff {
 public:
  InputHeldOff();
  ~InputHeldOff();
  InputHeldOff(const InputHeldOff&) = delete;
  InputHeldOff& operator=(const InputHeldOff&) = delete;
};

}  // namespace plat
