// Dialog and control ids of the designer's print, group and personal-layout dialogs.
#pragma once

enum : unsigned {
  IDD_LAYOUT_PRN = 144,       // 印刷
  IDD_HOKAN = 153,            // 保管
  IDD_FUKUGEN = 154,          // 復元
  IDD_GROUP_SETTEI = 155,     // 形式ｸﾞﾙｰﾌﾟの設定
  IDD_GROUP_FUKUSHA = 156,    // ｸﾞﾙｰﾌﾟの複写
  IDD_ADRESS_PRN14 = 170,     // 住所シール印刷, 14 labels
  IDD_ADRESS_PRN12 = 171,     // 住所シール印刷, 12 labels
  IDD_MY_KEISHIKI = 172,      // 私の形式ﾌｧｲﾙ

  IDC_PRN_A4 = 1030,          // Ａ４
  IDC_PRN_B5 = 1031,          // Ｂ５ (and the B5 check box of 172)
  IDC_SEAL_LEFT_ALL = 1036,   // 左全て
  IDC_SEAL_RIGHT_ALL = 1037,  // 右全て

  IDC_GROUP_RADIO1 = 1125,    // １ .. １０: 1125..1134
  IDC_GROUP_NAME1 = 1114,     // names of groups 1..10: 1114..1123
  IDC_GROUP_COPY = 1145,      // ｸﾞﾙｰﾌﾟ複写
  IDC_GROUP_DELETE = 1146,    // ｸﾞﾙｰﾌﾟ削除
  IDC_COPY_SRC = 1147,        // source list of 156, group list of 153
  IDC_COPY_DST = 1146,        // destination list of 156
  IDC_DRIVE_TEXT = 1110,      // the chosen drive
  IDC_DRIVE_LIST = 1098,      // the drives
  IDC_FREE_SPACE = 1108,      // free space in percent
  IDC_RESTORE_SRC = 1149,     // 復元元ｸﾞﾙｰﾌﾟ
  IDC_RESTORE_DST = 1148,     // 復元先ｸﾞﾙｰﾌﾟ

  IDC_MY_READ = 1187,         // 読込
  IDC_MY_WRITE = 1188,        // 書込
  IDC_MY_PRINT = 1189,        // 印刷
  IDC_MY_PLUS = 1190,         // ＋
  IDC_MY_MINUS = 1191,        // -
  IDC_MY_UPPER = 1192,        // 上桁
  IDC_MY_LOWER = 1193,        // 下桁
  IDC_MY_B5 = 1031,           // B5
};

// The label check boxes of the address-seal dialogs: left column top to bottom, then the
// right column (14 for dialog 170, 12 for 171).
extern const unsigned kSeal14Ids[14];
extern const unsigned kSeal12Ids[12];

void RegisterPrintResources();
