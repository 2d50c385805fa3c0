// Dialog and control ids of master loading: 153 材料マスタの読込, 136 材料変換, 124 外部ﾌｧｲﾙの
// 読み込み設定, 126 外部ﾌｧｲﾙの取り込み, 127 and 1027 (new construction material or type).
#pragma once

enum : int {
  IDD_STDMSTREAD = 153, IDD_ZAIHENKAN = 136, IDD_GAIBUFILESET = 124, IDD_GAIBUTORIKOMI = 126,
  IDD_KOUJIZAIADD = 127, IDD_KOUJISHURUIADD = 1027,
  // 153
  IDC_SM_ZAI = 1051, IDC_SM_USERSIDE = 1130, IDC_SM_OTHER = 1053, IDC_SM_SYMBOL = 1052, IDC_SM_MAIL = 1063,
  IDC_SM_LAYOUT = 1061, IDC_SM_LAYOUT1 = 296, IDC_SM_LAYOUT2 = 297, IDC_SM_LAYOUT3 = 298,
  // trade radios of 153 and 136 (there is no 292)
  IDC_TRADE_DENKI = 291, IDC_TRADE_SUIDOU = 293, IDC_TRADE_SETUBI = 294, IDC_TRADE_KENCHIKU = 295,
  // 124
  IDC_GF_EXT = 1052, IDC_GF_DIRS = 1031, IDC_GF_PATH = 2901, IDC_GF_FILES = 1039, IDC_GF_FILE = 1041,
  IDC_GF_COLUMNS = 1040, IDC_GF_COMMA = 1344, IDC_GF_TAB = 1345, IDC_GF_SPACE = 1346,
  // 126
  IDC_GT_GROUPS = 1049, IDC_GT_KINDS = 1050, IDC_GT_GROUPNAME = 1051, IDC_GT_KINDNAME = 200,
  IDC_GT_KINDROOM = 1053, IDC_GT_NAMEROOM = 1054, IDC_GT_ADDGROUP = 3, IDC_GT_DELGROUP = 4, IDC_GT_ADDKIND = 5,
  IDC_GT_DELKIND = 6,
  // 127 and 1027
  IDC_ADD_NAME = 1042,
};

// Registers the templates of these dialogs (once).
void RegisterLoadDialogs();
// The trade of the radios 291, 293, 294, 295 (anything else 1).
class CWnd;
int TradeOfRadios(CWnd& dlg);
