// Template and control ids of the envelope, postcard, address-label and postal-code
// dialogs of the print dialog.
#pragma once

enum : int {
  IDD_FUUTOUNOTICE = 3424,
  IDD_FUUTOUSHUBETU = 10006,
  IDD_ATESAKI = 10007,
  IDD_FUUTOUPOS = 10008,
  IDD_HAGAKI = 180,
  IDD_ADRESSSEAL = 159,
  IDD_ADRESSSEAL12 = 157,
  IDD_YUUBIN = 156,

  // 3424
  IDC_FN_NOMORE = 1035,

  // 10006
  IDC_FS_KIND1 = 3000,  // .. 3013 for kinds 1..14
  IDC_FS_OMOTE = 2103, IDC_FS_URA = 2104,
  IDC_FS_ZAICHUU = 1035, IDC_FS_ZCHOICE = 1022, IDC_FS_ZTEXT = 1077,
  IDC_FS_DEVICE = 1120, IDC_FS_PAPERS = 1121, IDC_FS_ADDRESS = 185, IDC_FS_POSITION = 1067,

  // 10007, 159 and 157: the ten addressee edits
  IDC_AT_POST = 185, IDC_AT_KEN = 1054, IDC_AT_CITY = 1055, IDC_AT_TOWN = 1056,
  IDC_AT_BANCHI = 1057, IDC_AT_APART = 1059, IDC_AT_TORIHIKI = 135, IDC_AT_BUSHO = 137,
  IDC_AT_TEL = 5, IDC_AT_FAX = 150, IDC_AT_LOOKUP = 1058,

  // 10008
  IDC_FP_ALL = 410,
  IDC_FP_POS1 = 8105, IDC_FP_POS2 = 8106, IDC_FP_POS3 = 8107, IDC_FP_POS4 = 8108,
  IDC_FP_INS1 = 8109, IDC_FP_INS2 = 8110, IDC_FP_INS3 = 8111,
  IDC_FP_XCM = 1000, IDC_FP_XMM = 180, IDC_FP_YCM = 181, IDC_FP_YMM = 182,
  IDC_FP_XCM_SPIN = 1015, IDC_FP_XMM_SPIN = 1014, IDC_FP_YCM_SPIN = 1017, IDC_FP_YMM_SPIN = 1016,
  IDC_FP_INSERT = 155, IDC_FP_A4 = 5110, IDC_FP_B4 = 5111, IDC_FP_A3 = 5112, IDC_FP_MANUAL = 1035,

  // 180
  IDC_HG_OMOTE = 8105, IDC_HG_URA = 8106,

  // 159 and 157
  IDC_AS_ZAICHUU = 1038, IDC_AS_LEFTALL = 1036, IDC_AS_RIGHTALL = 1037,
};

// Dialog 159 and 157: the label boxes, left column top to bottom, then the right column.
inline constexpr int kSeal14Boxes[14] = {1035, 155, 156, 157, 158, 1040, 1041,
                                         1042, 1043, 1044, 1045, 1046, 1047, 1048};
inline constexpr int kSeal12Boxes[12] = {1035, 155, 156, 157, 158, 1040, 1042, 1043, 1044, 1045, 1046, 1047};

// The ten addressee edits in the order of the addressee texts.
inline constexpr int kAtenaEdits[10] = {IDC_AT_POST,   IDC_AT_KEN,      IDC_AT_CITY,  IDC_AT_TOWN, IDC_AT_BANCHI,
                                        IDC_AT_APART, IDC_AT_TORIHIKI, IDC_AT_BUSHO, IDC_AT_TEL,  IDC_AT_FAX};
