// The designer's resource tables (menu, toolbars, accelerators, strings, dialogs),
// registered once when the program starts.
#pragma once

void RegisterFormaterResources();

// The buttons of the three toolbars in order, 0 for a separator.
extern const unsigned kTargetBarButtons[];
extern const int kTargetBarCount;
extern const unsigned kToolBarButtons[];
extern const int kToolBarCount;
extern const unsigned kKeywordBarButtons[];
extern const int kKeywordBarCount;
