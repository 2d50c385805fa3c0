// Colours: screen colours of COLOR, user colours of USERCOLOR, colour codes.
#include "tirnel3/colors.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {

const char* const kColorKeys[10] = {"タイトル１", "ナンバー", "カーソル", "複写", "合計１",
                                    "合計２", "経費ナンバー", "タイトル２", "材料タイトル１", "材料タイトル２"};
const char* const kUserKeys[8] = {"カラー", "シート小計", "シート値引", "シート消費税",
                                  "シート合計", "シート枠", "シート支持材", "シート前金"};

// Both arrays are zero until GetColorMst and GetUserColorMst fill them, so those run before the
// getters. g_user[0] is the on switch (1 means on); the other slots hold colour codes.
COLORREF g_screen[10];
int g_user[8];

// Anything outside 2 to 7 falls back to slot 1, so the switch in slot 0 is never taken for a
// colour code.
int Slot(int selector) { return selector >= 2 && selector <= 7 ? selector : 1; }

}  // namespace

int GetColorMst() {
  const std::string file = SuiteFile();
  for (int i = 0; i < 10; ++i) {
    // Cleared first, so a key that is now empty gives black and not the colour of an earlier load.
    g_screen[i] = 0;
    std::string v = ReadText(file, "COLOR", kColorKeys[i], "", 200);
    if (v.empty()) continue;
    char r[200] = "", g[200] = "", b[200] = "";
    // Scanning stops at the first empty part, and the parts not reached stay empty strings:
    // "10,,5" fills only r.
    std::sscanf(v.c_str(), "%199[^,],%199[^,],%199[^,]", r, g, b);
    int rv = ParseInt(r), gv = ParseInt(g), bv = ParseInt(b);
    // Red goes in the lowest byte: "255,128,0" becomes 0x0080FF. Each part keeps only its low 8
    // bits, so 256 wraps to 0.
    g_screen[i] = (COLORREF)((rv & 0xFF) | ((gv & 0xFF) << 8) | ((bv & 0xFF) << 16));
  }
  return 0;
}

COLORREF MyGetColor(int selector) {
  if (selector >= 2 && selector <= 10) return g_screen[selector - 1];
  return g_screen[0];
}

int GetUserColorMst(int* out) {
  const std::string file = SuiteFile();
  g_user[0] = 0;
  for (int i = 1; i < 8; ++i) g_user[i] = 7;
  for (int i = 0; i < 8; ++i) {
    std::string v = ReadText(file, "USERCOLOR", kUserKeys[i], "", 200);
    if (!v.empty()) g_user[i] = ParseInt(v);
  }
  if (out)
    for (int i = 0; i < 8; ++i) out[i] = g_user[i];
  return 0;
}

// Writes the settings only; g_user keeps its old values until GetUserColorMst is called again.
int SetUserColorMst(const int* in) {
  const std::string file = SuiteFile();
  int r = 0;
  for (int i = 0; i < 8; ++i) r = WriteInt(file, "USERCOLOR", kUserKeys[i], in[i]);
  return r;
}

int GetUserColorId(int selector) {
  if (selector == 0) return g_user[0];
  if (g_user[0] != 1) return 7;
  return g_user[Slot(selector)];
}

// With onlyWhenOn other than 1 the colour is given even while the switch is off. A code outside 1
// to 8 gives red here, but black in ColorCodeToRGB.
COLORREF GetUserColor(int selector, int onlyWhenOn) {
  if (onlyWhenOn == 1 && g_user[0] != 1) return 0;
  switch (g_user[Slot(selector)]) {
    case 1: return 0x0000FF;
    case 2: return 0x00FF00;
    case 3: return 0xFF0000;
    case 4: return 0x00FFFF;
    case 5: return 0xFF00FF;
    case 6: return 0xFFFF00;
    case 7: return 0;
    case 8: return 0xFFFFFF;
    default: return 0x0000FF;
  }
}

COLORREF ColorCodeToRGB(int code) {
  switch (code) {
    case 1: return 0x0000FF;
    case 2: return 0x00FF00;
    case 3: return 0xFF0000;
    case 4: return 0x00FFFF;
    case 5: return 0xFF00FF;
    case 6: return 0xFFFF00;
    case 8: return 0xFFFFFF;
    default: return 0;
  }
}
