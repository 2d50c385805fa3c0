// The view's routing of menu commands to the two screens, and where the ledger's tab
// lists start when a customer's ledger is shown: decisions the view takes, apart from
// its windows.
#pragma once

enum Varo3Screen { kVaro3NoScreen = 0, kVaro3Shelf = 1, kVaro3Ledger = 2 };

struct Varo3Route {
  int sound = 0;     // sound number played first, 0 none
  int posted = 0;    // command number posted to the main frame (message 1027), 0 none
  int lParam = 0;    // with it: 0 shelf screen, 1 ledger screen
  int target = kVaro3NoScreen;  // the frame that then receives the command itself
};

// The route of a command; false when the view does not route it, or when it is a ledger
// command that waits for the ledger to be the active screen.
bool RouteVaro3Command(unsigned command, bool ledgerActive, Varo3Route* out);

// What a mouse-wheel turn on the shelf screen scrolls, for the pointer at x of a client
// area w wide: the year column left of the middle (the preview pane instead, while it is
// on, from x = 50 w / 2740 + 70 w / 2740), the group column from the middle on.
enum Varo3Wheel { kWheelYears = 1, kWheelPreview = 2, kWheelGroups = 3 };
int ShelfWheelTarget(int x, int w, bool previewOn);

// The two tab scroll positions of the ledger for customer slot s: s above 10 gives 0 and
// the smaller of s - 11 and 5; else the smaller of s and 6, and 0.
void LedgerTabScroll(int customerSlot, int* first, int* second);
