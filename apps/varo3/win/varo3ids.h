// Command, resource and message numbers of varo3's windows.
#pragma once

// ---- private messages ----------------------------------------------------------------------
enum : unsigned {
  WM_V3_ERRORSTRING = 1025,  // wParam: string-resource number shown as an error
  WM_V3_SCREEN = 1026,       // to the main frame: wParam toolbar 2, 3 or 4
  WM_V3_COMMAND = 1027,      // to the main frame: wParam command, lParam 0 shelf / 1 ledger
  WM_V3_PANEDRAWER = 1028,   // to the preview pane: show the drawer handed to it
  WM_V3_HINTTIMER = 1029,    // to a hint window: wParam timer 1..3, lParam period (0 stops)
  WM_V3_PANECLEAR = 1030,    // to the preview pane: show no drawer
  WM_V3_DRAWINGS = 1124,     // to a ledger entry pane: its estimate's drawings changed
};

// ---- shelf-screen commands ---------------------------------------------------------------
enum : unsigned {
  ID_TANA_CANCEL = 999,
  ID_TANA_START = 32780,
  ID_TANA_NEW = 32781,
  ID_TANA_DEL = 32782,
  ID_TANA_CHG = 32785,
  ID_TANA_MOVE = 32786,
  ID_TANA_YEARCOPY = 32821,
  ID_TANA_SAVE = 32827,
  ID_TANA_RESTORE = 32828,
  ID_TANA_ADDRPRN = 32840,
  ID_TANA_COPY = 32845,
  ID_TANA_FIND = 32850,
  // invoice side
  ID_TANA2_NEW = 32809,
  ID_TANA2_CHG = 32810,
  ID_TANA2_DEL = 32811,
  ID_TANA2_MOVE = 32812,
  ID_TANA2_START = 32813,
  ID_TANA2_CANCEL = 32814,
  ID_TANA2_SAVE = 32825,
  ID_TANA2_RESTORE = 32826,
  ID_TANA2_YEARCOPY = 32834,
  // the view's own
  ID_V3_HELP = 32831,
  ID_V3_GOTHIC = 32854,
  ID_V3_MINCHO = 32855,
  ID_V3_PREVIEW = 32856,
  ID_V3_SHELFSCREEN = 100,
  ID_TANA_TITLE = 1000,
  ID_V3_SCREENTITLE = 1001,   // the view puts the active screen's menu and title again
};

// ---- ledger commands ---------------------------------------------------------------------
enum : unsigned {
  ID_DAI_CHG = 123,
  ID_DAI_256 = 256,
  ID_DAI_COPY = 32776,
  ID_DAI_MOVE = 32777,
  ID_DAI_CANCEL = 32778,
  ID_DAI_DEL = 32779,
  ID_DAI_START = 32803,
  ID_DAI_END = 32804,
  ID_DAI_FIND = 32836,
  ID_DAI_PRINT = 32841,
  ID_DAI_INMOVE = 32846,
  ID_DAI_INMOVE2 = 32847,
  ID_DAI_SORT = 32849,
  ID_DAI_TANA = 32857,
  ID_DAI_CUSTOMER = 842,
  ID_DAI2_CHG = 22804,
  ID_DAI2_START = 32805,
  ID_DAI2_COPY = 32806,
  ID_DAI2_DEL = 32807,
  ID_DAI2_MOVE = 32808,
  ID_DAI2_CANCEL = 32815,
  ID_DAI2_256 = 32824,
};

// ---- resources ------------------------------------------------------------------------------
enum : unsigned {
  IDR_VARO3 = 2,
  IDR_TB_SHELF = 2,
  IDR_TB_LEDGER = 3,
  IDR_TB_LEDGER34 = 4,
  IDB_SEIKYUU_LIST = 154,
  IDR_MENU_POPUP = 111,
  IDR_MENU_SHELF1 = 113,
  IDR_MENU_SHELF115 = 115,
  IDR_MENU_SHELF2 = 116,
  IDR_MENU_LEDGER183 = 183,
  IDR_MENU_LEDGER1 = 184,
  IDR_MENU_LEDGER2 = 185,
  // cursors
  IDC_V3_COPY1 = 141, IDC_V3_COPY2 = 142, IDC_V3_CHG = 102, IDC_V3_DEL = 152,
  IDC_V3_MOVE1 = 105, IDC_V3_MOVE2 = 112, IDC_V3_SAVE = 107, IDC_V3_RESTORE = 154,
  IDC_V3_MOVERZF1 = 155, IDC_V3_COPYRZF1 = 156, IDC_V3_CADSEL = 159, IDC_V3_DOCSEL = 157,
  IDC_V3_DOCDEL = 158,
  // dialogs
  IDD_TANANEW = 102, IDD_TANANAME = 103, IDD_TANADEL = 104, IDD_TORIHIKIDEL = 106,
  IDD_EDITKAKUNIN = 109, IDD_YEARCOPY = 121,
  // dialog controls
  IDC_GRPNAME = 167,
  IDC_TD_NAME = 169, IDC_TD_BUSHO = 170, IDC_TD_YUBIN = 158, IDC_TD_ADDR = 159,
  IDC_TD_TEL = 160, IDC_TD_FAX = 161, IDC_TD_MITU = 3, IDC_TD_SEIK = 207, IDC_TD_TANA = 4,
  IDC_EK_KOUJI = 175, IDC_EK_NO = 174, IDC_EK_KENMEI = 183, IDC_EK_CUST = 176,
  IDC_EK_BUSHO = 159, IDC_EK_COUNTUP = 268,
  IDC_YC_TARGET = 172, IDC_YC_SOURCE = 173, IDC_YC_SPIN = 1014,
  // string table
  IDS_NOCUSTOMER = 5, IDS_NOMOREGROUP = 6, IDS_NOGROUP = 12, IDS_NOESTIMATE = 15,
};

// ---- customer dialogs ---------------------------------------------------------------------
enum : unsigned {
  IDD_TORIHIKINEW = 105, IDD_TORIHIKICHG = 107, IDD_HOJOINPUT = 4445,
  IDC_TK_NAME = 169, IDC_TK_BUSHO = 159, IDC_TK_YUBIN = 158, IDC_TK_KEN = 202, IDC_TK_SHI = 198,
  IDC_TK_CHOU = 199, IDC_TK_BANCHI = 167, IDC_TK_APART = 200, IDC_TK_TEL = 160, IDC_TK_FAX = 161,
  IDC_TK_BUKAKE1 = 162, IDC_TK_BUKAKE2 = 163, IDC_TK_BAR1 = 172, IDC_TK_BAR2 = 173,
  IDC_TK_REFLECT = 220, IDC_TK_HIST = 208, IDC_TK_YUBINREF = 192,
  IDC_TK_HOJO_BANCHI = 204, IDC_TK_HOJO_TEL = 205, IDC_TK_HOJO_FAX = 206,
  IDC_HJ_EDIT = 157, IDC_HJ_HAN = 203, IDC_HJ_ZEN = 204, IDC_HJ_CE = 26, IDC_HJ_BANCHI = 167,
};

// ---- ledger controls ------------------------------------------------------------------------
enum : unsigned {
  IDC_DAI_NEW = 30002, IDC_DAI_RESELECT = 30003, IDC_DAI_FROMOTHER = 30004,
  IDC_DAI_OPEN_MITU = 30005, IDC_DAI_OPEN_CAD = 30006, IDC_DAI_OPEN_WVZ = 30007,
  IDC_DAI_OPEN_DOC = 30008, IDC_DAI_DEL_WVZ = 30009, IDC_DAI_DEL_DOC = 30010,
  IDC_DAI_TABBAR_UP = 200, IDC_DAI_TABBAR_DOWN = 201,
  IDR_MENU_LEDGERPOPUP = 112,
  IDS_NOENTRY = 13,
};
