// Command, resource and control ids of the launcher.
#pragma once

enum : unsigned {
  // Commands the launcher posts to itself while it starts.
  IDC_START_TITLE = 1000,        // frame: window title
  IDC_START_ENVWARN = 1001,      // frame: environment warning, then the settings program
  IDC_START_RESOLUTION = 12346,  // view: resolution notice
  IDC_START_PASWORD = 12347,     // view: start password
  IDC_START_DEGIMST = 12348,     // view: digitizer master warning

  // Menu, toolbar and accelerator commands.
  ID_MITSUMORI = 2770,      // 見積書作成
  ID_SEIKYUU = 2771,        // 請求書作成
  ID_PRINT_MITSU = 2768,    // 印刷 見積書
  ID_PRINT_SEIKYUU = 2769,  // 印刷 請求書
  ID_TANPYOU = 2772,        // 単票見積/請求書作成
  ID_KIHON = 2774,          // 基本構成設定
  ID_LEAVE = 2775,          // 積算終了
  ID_CANCEL_POPUP = 2788,   // キャンセル of the right-click menu
  ID_KEISIKI = 12784,       // 印刷形式編集
  ID_CLOCK = 12787,         // 時計
  ID_ZUMEN = 12799,         // 図面
  ID_HELP_MANUAL = 12773,   // ヘルプ
  ID_ANIME_SWITCH = 32785,  // Ctrl+A
  ID_EXOPTION = 12793,      // Ctrl+Alt+O
  ID_RESTORE_CADMENU = 12772,  // Shift+M
};

enum : int {
  IDR_START_DOC = 128,      // document template, accelerators, application title
  IDR_START_POPUP = 103,    // right-click menu
  IDD_PASWORD = 154,
  IDD_PASWORD_HENKOU = 153,
  IDD_PASWORD_SAINYUU = 133,
  IDD_KAIZOUDO = 146,
  IDB_KAIZOUDO = 148,
  IDD_EXOPTION = 151,
  IDD_SHUURYOU = 149,        // 終了: power the computer off?
  IDD_DENGEN_SETSUDAN = 132, // 電源切断について
  IDC_DENGEN_AGREE = 1001,
  IDD_START_PROGRESS = 157,  // the progress box of the periodic backup
  IDC_START_PROGRESS_TEXT = 298,
  IDC_START_PROGRESS_BAR = 154,
  IDC_PASWORD_EDIT = 1000,
  IDC_PASWORD_CHANGE = 3,
  IDC_KAIZOUDO_NOMORE = 1000,
  IDC_EXOPT_PERGROUP = 1001,
  IDC_EXOPT_COMMON_TO_STD = 1002,
  IDC_EXOPT_STD_TO_COMMON = 1003,
};

// Window titles the launcher looks for.
#define START_TITLE_SOUND "KORVIN-SOUND"
#define START_TITLE_CLOCK "時計"
#define START_TITLE_TANPYOU "見積書作成「取引先選択」"
#define START_TITLE_KIHON "基本構成設定"
#define START_TITLE_KEISIKI "形式編集"
