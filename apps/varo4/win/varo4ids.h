// Resource, command and control ids of varo4's windows.
#pragma once

enum : unsigned {
  IDR_VARO4 = 128,          // document template: menu, icon, accelerators, toolbar
  IDD_VARO4_ABOUT = 100,
  IDD_INPUTHIST = 167,
  IDC_INPUTHIST_LIST = 1005,
  IDR_POPUP_SHEET = 698,
  IDR_MENU_NORMAL = 699,
  IDR_MENU_TANPYOU = 700,
  IDR_POPUP_TANPYOU = 701,
  IDR_MENU_CAD = 703,
  IDR_MENU_CAD_TANPYOU = 704,
  IDR_ACCEL = 32796,
};

// Children of the view.
enum : int {
  IDC_SHEET_SCROLL = 1, IDC_CELLEDIT = 3, IDC_LAYOUT_TOGGLE = 4, IDC_KOUMOKU_SEL = 5,
  IDC_ALL_KOUMOKU = 6, IDC_KAISOU = 7, IDC_KOUJI = 8, IDC_ZAI_PANE = 10, IDC_KEIHI_PANE = 11,
  IDC_ROUMU = 12, IDC_SAGYOU = 13, IDC_KEIHI_INS_FIRST = 14, IDC_KEIHI_INS_LAST = 29,
  IDC_KEIHI_SCROLL1 = 30, IDC_KEIHI_SCROLL2 = 31, IDC_KEIHI_SCROLL3 = 32, IDC_MSTKIND = 33,
  IDC_GENKA = 34, IDC_BUKAKE = 35, IDC_GENKARITU_SPIN = 36, IDC_GENKARITU_EDIT = 37,
  IDC_GENKA1 = 38, IDC_WARIKAKE = 39, IDC_ZAILIST1 = 40, IDC_SEARCH = 40, IDC_ZAILIST2 = 41,
  IDC_TRADE = 41, IDC_ZAILIST3 = 42,
};

// Private messages.
enum : unsigned {
  WM_VARO4_TOOLBAR = 1025,    // frame: press / release toolbar buttons
  WM_VARO4_PALETTE = 1026,    // palettes: refresh
  WM_VARO4_TAXBUTTON = 1029,  // frame: show / hide the tax button
  WM_VARO4_HISTPICK = 1030,   // editor: history entry picked
  WM_VARO4_OPENWRITE = 1031,  // view: the opened record's filled-in attributes written, once shown
};

// Commands.
enum : unsigned {
  ID_CMD_CANCEL = 32791, ID_CMD_PRINT = 32772, ID_CMD_ROWSORT = 32780,
  ID_CMD_JUMP = 32784, ID_CMD_INS_COMMENT = 32786, ID_CMD_INS_ZAI = 32787,
  ID_CMD_DELETE = 32774, ID_CMD_COPY = 32804, ID_CMD_MOVE = 32771,
  ID_EXTRA_MERGE = 20000, ID_EXTRA_COMMIT = 20001, ID_EXTRA_CANCEL = 20002,
  ID_DIGI_FIRST = 20003, ID_DIGI_LAST = 20006,
};
