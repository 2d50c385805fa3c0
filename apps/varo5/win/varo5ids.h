// Resource and command ids of VARO5.
#pragma once
#include "plat/messages.h"

enum : unsigned {
  IDR_VARO5 = 2,           // document template, menu 2, accelerators 2, toolbar 2
  IDR_MENU_LEDGER = 3,     // the ledger screen's menu
  IDR_MENU_SHEET = 4,      // kept loaded, never shown
  IDR_POPUP_LEDGER = 102,

  ID_V5_NEWLEDGER = 2700, ID_V5_MOVE = 2701, ID_V5_START = 2702, ID_V5_DELETE = 2703, ID_V5_CHANGE = 2705,
  ID_V5_CANCEL = 2724, ID_V5_SAVE = 2797, ID_V5_RESTORE = 2798, ID_V5_HELP = 2800, ID_V5_SHEETHELP = 2801,
  ID_V5_PASTIME = 2807, ID_V5_PRINT = 2834, ID_V5_COPYDOWN = 2837, ID_V5_BUKAKE = 2844, ID_V5_CTRLT = 2848,
  ID_V5_SCREENSIZE = 2869, ID_V5_COPYUP = 32857, ID_V5_FIND = 32860, ID_V5_SCREENSIZE2 = 32861,
  ID_V5_ADDRESS = 32862,

  // Controls of the ledger screen.
  IDC_V5_NEWENTRY = 1032, IDC_V5_ACTION_EDIT = 1033, IDC_V5_ACTION_2 = 1034, IDC_V5_NEWLEDGER = 1035,
  IDC_V5_ACTION_3 = 1036, IDC_V5_ACTION_4 = 1037, IDC_V5_ACTION_5 = 1038, IDC_V5_ACTION_6 = 1039,
  IDC_V5_LEDGERBAR = 10, IDC_V5_ENTRYBAR = 20,

  // Cursors.
  IDC_V5_ZAIREG = 155, IDC_V5_COPY1 = 103, IDC_V5_COPY2 = 142, IDC_V5_INSERT = 153, IDC_V5_CHG = 102,
  IDC_V5_DEL = 152, IDC_V5_MOVE1 = 105, IDC_V5_MOVE2 = 112, IDC_V5_NEBIKI = 115, IDC_V5_SHOUKEI = 116,
  IDC_V5_SAVE = 107, IDC_V5_RESTORE = 154, IDC_V5_KC1 = 156, IDC_V5_KC2 = 157, IDC_V5_KC3 = 158,
  IDC_V5_MOVERZF1 = 160, IDC_V5_COPYRZF1 = 159, IDC_V5_KAIPAGE = 164, IDC_V5_CHUUKEI = 176,
  IDC_V5_RUIKEI = 177, IDC_V5_DELBLOCK1 = 140, IDC_V5_DELBLOCK2 = 141,

  // Dialogs.
  IDD_DAICHOUNEW = 101, IDD_DAICHOUCHG = 116, IDD_TANPMITUNEW = 118, IDD_TANPMITUCHG = 119,
};

// Private messages.
enum : UINT {
  WM_V5_TOOLBAR = WM_USER,        // to the frame: load toolbar wParam
  WM_V5_BUTTONS = WM_USER + 1,    // to the frame: toolbar button state for command wParam
  WM_V5_SHOWSCREEN = WM_USER + 10,  // to the view: show the ledger screen
};
