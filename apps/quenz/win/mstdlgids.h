// Resource and control ids of the master editors' windows and dialogs.
#pragma once

enum : int {
  IDR_POPUP_ZAI1 = 136, IDR_POPUP_LIST = 130,
  IDD_KOUJISEL = 11037, IDD_BIKOUATR = 169, IDD_TANNIMST = 101,
  // 11037 工事項目選択 and 169 備考属性 share their radio ids.
  IDC_MST_RADIO1 = 291, IDC_MST_RADIO2 = 293, IDC_MST_RADIO3 = 294,
  // 101 単位設定
  IDC_TANNI_SCROLL = 154,
};

// The edit fields of dialog 101 by grid row and column.
inline constexpr int kTanniFieldIds[4][4] = {
    {147, 105, 109, 112}, {116, 119, 122, 124}, {128, 132, 135, 137}, {141, 142, 144, 146}};

// Registers the popups, cursors and dialogs of the master editors (once).
void RegisterMstEditResources();
