// Command, resource and control ids of the updater.
#pragma once

enum : unsigned {
  ID_UPDATE_START = 101,    // the start dialog
  ID_UPDATE_DEST = 102,     // the destination dialog
  ID_UPDATE_CONFIRM = 103,  // the confirmation and the run
  ID_UPDATE_TITLE = 104,    // the frame's title from info.txt
};

enum : int {
  IDR_UPDATE_DOC = 128,
  IDD_UPDATE_START = 132,
  IDD_UPDATE_DEST = 130,
  IDD_UPDATE_CONFIRM = 133,
  IDC_UPD_NOTES = 1006,       // 132, 130: notes; 133: the destination
  IDC_UPD_PICTURE = 1007,
  IDC_UPD_DRIVES = 1002,
  IDC_UPD_FOLDERS = 1003,
  IDC_UPD_DEST = 1005,
  IDC_UPD_BACK = 1008,
};
