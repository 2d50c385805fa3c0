/*
 * Loads and saves a set's eight text lines and footer along with their print attributes, and
 * converts between font kinds and faces and between colour numbers, names and RGB values. Nothing
 * is cached: a caller loads a record, edits it and saves it under the same set or record number.
 */
#include "jishainfo.h"

#include <cstring>

#include "tirnel3/settings_print.h"

namespace {
const char kMincho[] = "ＭＳ 明朝";
const char kGothic[] = "ＭＳ ゴシック";
const char* const kColourNames[] = {"黒", "赤", "緑", "青", "黄", "紫", "水"};
// Same order as the names above; the values are laid out as 0x00BBGGRR, so red is 0x0000FF.
constexpr unsigned long kColourRgb[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
}  // namespace

JishaText LoadJishaText(int set) {
  JishaText t;
  char buf[100];
  for (int n = 0; n < 8; ++n) {
    buf[0] = 0;
    GetJishaInfoIni(n, buf, set);
    t.lines[n] = buf;
  }
  buf[0] = 0;
  GetFooterInfoIni(buf, set);
  t.footer = buf;
  return t;
}

void SaveJishaText(const JishaText& text, int set) {
  for (int n = 0; n < 8; ++n) SetJishaInfoIni(n, text.lines[n].c_str(), set);
  SetFooterInfoIni(text.footer.c_str(), set);
}

JishaAttr LoadJishaAttr(int record) {
  JishaAttr a;
  char face[64] = {};
  GetJishaInfoAttrIni(JishaAttrItem(record), &a.x, &a.y, &a.w, &a.h, &a.align, &a.fontKind, &a.colour, face);
  a.face = face;
  return a;
}

void SaveJishaAttr(const JishaAttr& a, int record) {
  SetJishaInfoAttrIni(JishaAttrItem(record), a.x, a.y, a.w, a.h, a.align, a.fontKind, a.colour, a.face.c_str());
}

JishaAttr LoadFooterAttr() {
  JishaAttr a;
  // The getter needs somewhere to put position and size, but the footer does not use them: they
  // are dropped here, and SaveFooterAttr writes zeros.
  int x = 0, y = 0, w = 0, h = 0;
  char face[64] = {};
  GetFooterInfoAttrIni(&x, &y, &w, &h, &a.align, &a.fontKind, &a.colour, face);
  a.face = face;
  return a;
}

void SaveFooterAttr(const JishaAttr& a) {
  SetFooterInfoAttrIni(0, 0, 0, 0, a.align, a.fontKind, a.colour, a.face.c_str());
}

int JishaFontKindOfFace(const std::string& face) {
  if (face == kMincho) return 1;
  if (face == kGothic) return 2;
  return 3;
}

const char* JishaColourName(int colour) { return colour >= 0 && colour <= 6 ? kColourNames[colour] : kColourNames[0]; }

int JishaColourOfName(const std::string& name) {
  // A name outside the table falls back to 0, black, as an out-of-range number does in
  // JishaColourName.
  for (int i = 0; i <= 6; ++i)
    if (name == kColourNames[i]) return i;
  return 0;
}

unsigned long JishaColourRgb(int colour) { return colour >= 0 && colour <= 6 ? kColourRgb[colour] : 0; }

// Kinds 1 and 2 override whatever face is stored; any other kind uses the stored face.
std::string JishaFaceOf(const JishaAttr& a) {
  if (a.fontKind == 1) return kMincho;
  if (a.fontKind == 2) return kGothic;
  return a.face;
}
