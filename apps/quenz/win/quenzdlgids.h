// Control ids of the settings program's dialogs.
#pragma once

enum : int {
  // 167 材料編集選択
  IDC_ZES_ZAI1 = 291, IDC_ZES_TYPES = 293, IDC_ZES_NAMES = 294, IDC_ZES_TRADE = 1000,
  IDC_ZES_PRNGROUP = 1001, IDC_ZES_PRN1 = 295, IDC_ZES_PRN2 = 296, IDC_ZES_PRN3 = 297,
  IDC_ZES_PRN4 = 298, IDC_ZES_PRINT = 194,
  // 112 シート部
  IDC_COL_FIRST = 321,          // row r (0-6), colour k (1-7): 321 + 7r + k - 1
  IDC_COL_MONO = 1019, IDC_COL_COLOR = 1020,
  // 151 拡張ｵﾌﾟｼｮﾝ
  IDC_EXO_PERGROUP = 1001, IDC_EXO_COMMON_TO_STD = 1174, IDC_EXO_STD_TO_COMMON = 1175,
  // 137 入力履歴削除
  IDC_HD_LISTS = 1055, IDC_HD_ENTRIES = 1056, IDC_HD_DELETE = 199, IDC_HD_ALL = 202,
  // 141 拡張ﾚｲｱｳﾄｵﾌﾟｼｮﾝ設定
  IDC_ELO_SHOUKEI = 147, IDC_ELO_CHUUKEI = 105, IDC_ELO_GOUKEI = 109, IDC_ELO_RUIKEI = 112,
  IDC_ELO_KEI = 4320, IDC_ELO_NEBIKI = 4330, IDC_ELO_TAX = 4340, IDC_ELO_MAEKIN = 4350,
  IDC_ELO_KEIHI = 4360,
  // 162 材料ｶﾃｺﾞﾘ
  IDC_CAT1 = 147, IDC_CAT2 = 105, IDC_CAT3 = 109, IDC_CAT4 = 112,
  // 132 ﾌﾟﾘﾝﾀﾏｰｼﾞ情報
  IDC_PM_LIST = 1000, IDC_PM_DELETE = 1001,
};

// The indicator of colour row r (0-6) of dialog 112.
inline int ColorIndicatorId(int row) { return row == 6 ? 1021 : 1013 + row; }
// The twelve group buttons of dialog 2351, in group-index order.
inline constexpr int kSymGroupButtons[12] = {291, 293, 294, 295, 296, 297, 298, 292, 299, 300, 301, 1151};
