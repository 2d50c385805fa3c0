// varo3's resource tables: menus, toolbars, strings, cursors, dialogs and bitmaps.
#pragma once
// Registers them once (the program at start, tests before they open windows).
void RegisterVaro3Resources();
