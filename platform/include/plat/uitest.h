// Test support of the window layer: reaching commands as the user does.
#pragma once
#include <vector>

#include "plat/wintypes.h"

class CToolBar;

namespace plat::test {

// Every command id of the registered menus (bars and pop-ups) and toolbars, each once, in
// the order the tables give them; separators and pop-up titles are left out.
std::vector<UINT> ResourceCommandIds();

// Clicks the button of command `id` as the user does (the command goes to the frame as a
// posted WM_COMMAND); false when the bar has no such button or it is disabled.
bool ClickToolbarButton(CToolBar& bar, UINT id);

}  // namespace plat::test
