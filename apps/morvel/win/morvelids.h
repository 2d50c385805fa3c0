// Control ids of the converter's dialog.
#pragma once

enum : int {
  IDD_MORVEL_DIALOG = 135,
  IDC_MV_VER1 = 1000, IDC_MV_VER2 = 1001, IDC_MV_VER3 = 1002, IDC_MV_VER4 = 1003,
  IDC_MV_STATUS = 1005, IDC_MV_VER5 = 1006, IDC_MV_VER6 = 1007,
  IDC_MV_OPENING = 1004,
  IDC_MV_DRIVE = 1029, IDC_MV_DRIVES = 1031, IDC_MV_FOLDERS = 1127, IDC_MV_FOLDER = 1128,
  IDC_MV_SERIAL = 1130,  // the hidden number label
  // The progress box of a conversion.
  IDD_MORVEL_PROGRESS = 136, IDC_MV_PROGRESS_TEXT = 1200, IDC_MV_PROGRESS_BAR = 1201,
};
