// VARO5's resource tables: menus, toolbar, accelerators, strings, cursors, dialogs.
#pragma once

void RegisterVaro5Resources();
