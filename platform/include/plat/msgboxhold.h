// Boxes that wait for a lock to go.
#pragma once
#include <functional>

#include "plat/msgbox.h"

namespace plat {

// A box that only tells (its one button OK) asked while the program holds a lock that other
// programs wait on would keep them waiting on its reader. The holder of such locks installs a
// hold: it answers true when it took the box, to be shown (through MessageBox again) once the
// lock is let go; the call then answers IDOK at once. Questions are never held: their answer
// decides what follows.
using MessageBoxHold = std::function<bool(const MessageBoxRecord&)>;
void SetMessageBoxHold(MessageBoxHold hold);  // empty function removes it

}  // namespace plat
