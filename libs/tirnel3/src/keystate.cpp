// Modifier keys as the programs test them while a command runs.
#include "plat/keys.h"
#include "tirnel3/format.h"

namespace {
// Held: the state has its high bit; 0 and 1 (pressed earlier, not held now) are not held.
int Held(int vk) {
  const short state = GetAsyncKeyState(vk);
  return state != 0 && state != 1 ? 1 : 0;
}
}  // namespace

int IsShiftKeyDown() { return Held(VK_SHIFT); }
int IsCtrlKeyDown() { return Held(VK_CONTROL); }
