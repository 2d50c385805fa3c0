// Control ids of the company-information pages and of dialog 160.
#pragma once
#include "jishainfo.h"

// Lines 1..8 and the footer on pages 130 and 1032 and in dialog 160.
inline constexpr int kJishaLineIds[8] = {1060, 148, 149, 150, 151, 152, 153, 154};
inline constexpr int kJishaFooterId = 155;
// The set radios "1".."5" of dialog 160 (sets 2..6).
inline constexpr int kSubSetRadios[kJishaSubSets] = {291, 293, 294, 295, 296};

// One row of page 11033: the position edits (0: none), the alignment radios, the face and
// colour boxes (0: none).
struct JishaRowIds {
  const char* label;
  int x, y, w, h;
  int left, centre, right;
  int face, colour;
};
// Rows in record order: lines 1..8, the logo, then the footer.
inline constexpr int kJishaRowCount = 10;
inline constexpr int kJishaFooterRow = 9;
inline constexpr JishaRowIds kJishaRows[kJishaRowCount] = {
    {"情報１", 1084, 148, 149, 150, 1085, 1086, 1087, 1136, 1125},
    {"情報２", 1088, 151, 152, 153, 1089, 1090, 1091, 1137, 1127},
    {"情報３", 1093, 154, 155, 156, 1094, 1095, 1096, 1138, 1128},
    {"情報４", 1098, 157, 158, 159, 1099, 1100, 1101, 1139, 1129},
    {"情報５", 1103, 160, 161, 162, 1104, 1105, 1106, 1140, 1130},
    {"情報６", 1108, 163, 164, 165, 1109, 1110, 1111, 1141, 1131},
    {"情報７", 1118, 166, 167, 168, 1113, 1114, 1115, 1142, 1132},
    {"情報８", 1117, 169, 170, 171, 1119, 1120, 1121, 1143, 1133},
    {"ロゴ", 1092, 172, 173, 174, 0, 0, 0, 0, 0},
    {"ﾌｯﾀｰ", 0, 0, 0, 0, 2345, 2346, 2347, 1144, 1134},
};
// The spin control of a position edit.
inline constexpr int kJishaSpinOffset = 3000;

void RegisterJishaDialogs();
