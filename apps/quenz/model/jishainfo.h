// The company information of the suite settings: text sets 1 (main) and 2..6 (sub), each
// eight lines and a footer; the attributes (position and size in per mille of the block,
// alignment, font kind, colour, face) of the eight lines and the logo, shared by all sets;
// the footer's attribute without position. Loaded and written in the settings' key order.
#pragma once
#include <string>

struct JishaText {
  std::string lines[8];
  std::string footer;
};

struct JishaAttr {
  int x = 0, y = 0, w = 0, h = 0;
  int align = 0;      // 1 left, 2 centred, 3 right (others drawn left)
  int fontKind = 0;   // 1 ＭＳ 明朝, 2 ＭＳ ゴシック, others the face
  int colour = 0;     // 0 black .. 6 cyan
  std::string face;   // at most 63 bytes
};

constexpr int kJishaLogo = 8;          // index of the logo among the nine records
constexpr int kJishaAttrCount = 9;     // lines 1..8 and the logo
constexpr int kJishaSubSets = 5;       // sets 2..6
// The settings item of record i (0..7 the lines, 8 the logo: item 10).
inline int JishaAttrItem(int i) { return i == kJishaLogo ? 10 : i; }

JishaText LoadJishaText(int set);
void SaveJishaText(const JishaText& text, int set);
JishaAttr LoadJishaAttr(int record);
void SaveJishaAttr(const JishaAttr& attr, int record);
// The footer's alignment, font kind, colour and face (its stored position is dropped); it is
// written with 0 for the position.
JishaAttr LoadFooterAttr();
void SaveFooterAttr(const JishaAttr& attr);

// Font kind of a face: "ＭＳ 明朝" 1, "ＭＳ ゴシック" 2, anything else 3.
int JishaFontKindOfFace(const std::string& face);
// Colour names 黒 赤 緑 青 黄 紫 水 for 0..6; other codes "黒". A text that is no name gives 0.
const char* JishaColourName(int colour);
int JishaColourOfName(const std::string& name);
// The screen colour of a code (black for unknown codes).
unsigned long JishaColourRgb(int colour);
// Face of a record's font: the fixed face of kinds 1 and 2, else the record's face.
std::string JishaFaceOf(const JishaAttr& attr);
