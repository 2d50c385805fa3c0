// The launcher's resource tables (menus, toolbars, accelerators, strings, dialogs,
// bitmaps), registered once when the program starts.
#pragma once

void RegisterStartResources();
