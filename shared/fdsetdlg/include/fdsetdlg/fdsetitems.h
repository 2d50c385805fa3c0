// The controls of the set part in the programs' dialog templates (plat::DlgItem rows):
// the drive group (drive, drive list, free space) at the left and the set group (name,
// sets of the disk, date text, volumes, comment) at the right, in dialog units.
#pragma once
#include "fdsetdlg/fdsetdlg.h"
#include "plat/controls.h"
#include "plat/window.h"

#define FD_SET_DRIVE_ITEMS(boxId, box, y0)                                                          \
  {plat::CTL_BUTTON, boxId, box, 7, y0, 124, 46, BS_GROUPBOX},                                      \
      {plat::CTL_EDIT, IDC_FD_DRIVE, "", 14, y0 + 12, 40, 12, ES_READONLY | WS_BORDER},             \
      {plat::CTL_COMBOBOX, IDC_FD_DRIVES, nullptr, 60, y0 + 12, 64, 80,                             \
       CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},                                                 \
      {plat::CTL_STATIC, -1, "残り容量", 14, y0 + 30, 40, 10, SS_LEFT},                              \
      {plat::CTL_EDIT, IDC_FD_FREE, "", 60, y0 + 28, 40, 12, ES_READONLY | ES_RIGHT | WS_BORDER},   \
      {plat::CTL_STATIC, -1, "%", 104, y0 + 30, 12, 10, SS_LEFT}

#define FD_SET_INFO_ITEMS(boxId, box, h, nameStyle, commentStyle)                                  \
  {plat::CTL_BUTTON, boxId, box, 138, 5, 130, h, BS_GROUPBOX},                                      \
      {plat::CTL_STATIC, -1, "ﾌｧｲﾙ名", 144, 18, 32, 10, SS_LEFT},                                   \
      {plat::CTL_EDIT, IDC_FD_NAME, "", 178, 16, 84, 12, nameStyle},                                \
      {plat::CTL_LISTBOX, IDC_FD_SETS, nullptr, 144, 31, 118, 38,                                   \
       LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT},                    \
      {plat::CTL_STATIC, IDC_FD_TEXT, "", 144, 72, 84, 10, SS_LEFT},                                \
      {plat::CTL_EDIT, IDC_FD_VOLUMES, "", 230, 70, 20, 12, ES_READONLY | ES_RIGHT | WS_BORDER},    \
      {plat::CTL_STATIC, -1, "枚", 252, 72, 10, 10, SS_LEFT},                                        \
      {plat::CTL_STATIC, -1, "ｺﾒﾝﾄ", 144, 88, 32, 10, SS_LEFT},                                      \
      {plat::CTL_EDIT, IDC_FD_COMMENT, "", 178, 86, 84, 12, commentStyle}
