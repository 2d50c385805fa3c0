// Dialogs of the two price-data readers and the controls the code addresses.
#pragma once

enum : int {
  IDD_GAIBU1_FILE = 150,      // 全日ＦＤの読み込み
  IDD_GAIBU1_TANKA = 152,     // 単価の設定
  IDD_GAIBU1_WRITE = 155,     // 全日データの書込
  IDD_GAIBU_PROGRESS = 157,   // the progress box
  IDD_GAIBU2_FILE = 170,      // 積算資料CＤの読み込み
  IDD_GAIBU2_WRITE = 21005,   // 積算資料データの書込

  IDC_GAIBU_DIRS = 2901,
  IDC_GAIBU_FILES = 292,
  IDC_G1_DENKI = 255, IDC_G1_KIKAI = 256, IDC_G1_OTHER = 257,
  IDC_G2_DENKI = 1204, IDC_G2_KIKAI = 1205, IDC_G2_BOTH = 1206,
  IDC_TRADE_DENKI = 291, IDC_TRADE_SUIDOU = 293, IDC_TRADE_SETUBI = 295, IDC_TRADE_KENCHIKU = 296,
  IDC_G1_TAN = 291, IDC_G1_FUKU = 293,
  IDC_G1_PRICE1 = 301, IDC_G1_PRICE2 = 308, IDC_G1_PRICE3 = 310,
  IDC_G2_COST = 1207, IDC_G2_UNIT = 1208,
  IDC_PROGRESS_TEXT = 298, IDC_PROGRESS_BAR = 154,
  IDC_GAIBU_BAR1 = 100, IDC_GAIBU_BAR2 = 101, IDC_GAIBU_BAR3 = 102, IDC_GAIBU_HBAR = 103,
};

void RegisterGaibuDialogs();
