// Messages, dialog templates and program-wide pointers of the master editors' input aids:
// the cell editor with its history, the calculator, the unit and category palettes and
// the symbol selection.
#pragma once

enum : unsigned {
  WM_QUENZ_CELLKEY = 0x400,     // cell editor -> editor: Enter (13), Up (38), Down (40) pressed
  WM_QUENZ_DENTAKU = 0x407,     // editor -> calculator: take the incoming value
  WM_QUENZ_HISTPICK = 0x409,    // history list -> cell editor: take item wParam
  WM_QUENZ_ASKCELL = 0x40a,     // cell editor -> editor: wParam 1 asks the current column
  IDC_DENTAKU_FOCUS = 10000,    // calculator: give the focus back to the cell editor

  IDD_DENTAKU = 11035, IDD_HISTLIST = 21004, IDD_TANNISEL = 138, IDD_KEIHIKUBUN = 11038,
  IDD_SYMBOLSEL = 172,
  IDC_DENTAKU_DISPLAY = 115, IDC_DENTAKU_ZERO = 1287, IDC_HISTLIST = 1055,
};

// Registers the dialog templates of the input aids (once).
void RegisterAuxInputResources();
