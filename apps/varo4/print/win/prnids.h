// Template and control ids of the print dialog and its small dialogs.
#pragma once

enum : int {
  IDD_MITUPRN = 129,
  IDD_BIKOUSET = 140,
  IDD_PRNSELECT = 144,
  IDD_PRINTPAGE = 162,
  IDD_FREEFRAME = 169,
  IDD_PRNDETAIL = 177,

  // 144
  IDC_PRNSEL_NAME = 1095,
  IDC_PRNSEL_LIST = 1005,

  // 162
  IDC_PAGE_COPIES = 163,
  IDC_PAGE_FROM = 252,
  IDC_PAGE_TO = 106,
  IDC_PAGE_OFFSET = 164,
  IDC_PAGE_RANGE = 142,
  IDC_PAGE_COPIES_SPIN = 1104,
  IDC_PAGE_FROM_SPIN = 1105,
  IDC_PAGE_TO_SPIN = 1106,
  IDC_PAGE_OFFSET_SPIN = 150,
};

// Dialog 140: the edit and list box of every item, in text order.
struct BikouItemIds {
  int edit, list;
};
inline constexpr BikouItemIds kBikouItemIds[14] = {
    {1073, 1065}, {1074, 1066}, {181, 1067}, {182, 1068}, {183, 1069}, {184, 1070}, {185, 1071},
    {186, 1072},  {1075, 1076}, {1078, 1077}, {187, 1079}, {188, 1080}, {189, 1081}, {190, 1082},
};
