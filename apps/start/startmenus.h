// The launcher's menu and toolbar sets: which set an installation gets, and the
// commands of each set's toolbar in order.
#pragma once
#include <vector>

// 129, 130, 131, 135, 136, 137, 138 or 139 from the layout-support setting, the CAD flag
// and the product edition (edition 518 keeps only the single-sheet commands).
int ChooseMenuSet(int layoutSupport, int cadFlag, int edition);
// The set for this installation (GetLayoutSaportIni and the start settings).
int MenuSetForInstallation();
// The toolbar buttons of a set, left to right (印刷 is two buttons); empty for an unknown
// set.
std::vector<unsigned> MenuSetButtons(int set);
