// varo4.ini outside "HISTORY": palette positions and zero options, cursor moves after an
// auxiliary input, duplicate-material conditions and column widths; and addprn.ini.
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_io.h"
#include "varo4ini.h"
#include "varo4ini_io.h"

namespace ini = tirnel3::ini;
using varo4ini::AddPrnFile;
using varo4ini::Varo4File;

namespace {
// One section holds both the palette positions and the zero options; only the key tells them
// apart.
const char kAux[] = "補助入力";

// Numbers 2 to 5 have keys of their own. Every other number, 0 and 1 included, falls to 電卓, so a
// new palette without a case here would share that entry.
const char* PaletteKey(int palette) {
  switch (palette) {
    case 2: return "単位";
    case 3: return "備考";
    case 4: return "ｶｳﾝﾀ";
    case 5: return "区分";
    default: return "電卓";
  }
}

// The numbering is not that of PaletteKey in full: 5 means 区分 there but 前金 here, and 2 and 3 have
// no key of their own here, so they share the 電卓 option.
const char* ZeroOptionKey(int kind) {
  switch (kind) {
    case 4: return "ｶｳﾝﾀ0ｵﾌﾟｼｮﾝ";
    case 5: return "前金0ｵﾌﾟｼｮﾝ";
    default: return "電卓0ｵﾌﾟｼｮﾝ";
  }
}

// The table is chosen by the section name, the column by the key. Any nonzero vertical takes the V
// form, so (1, 3) gives 補助入力遷移V_3.
std::string MoveSection(int vertical, int n) {
  return crt_format(vertical ? "補助入力遷移V_%d" : "補助入力遷移H_%d", n);
}

// Fields 9 to 18, the part that GetSheetPos2 checks, add up to 9800 here.
const int kPos2Normal[kSheetPos2Count] = {500, 1900, 1400, 800, 800, 700, 1100, 1200, 1400, 500,
                                          1900, 1400, 800,  800, 800, 900, 900,  900,  900};
// Fields 9 to 18 add up to 10001, because the last width is 1 and not 0. The upper limit in
// GetSheetPos2 has to stay at or above that sum.
const int kPos2Single[kSheetPos2Count] = {500, 2000, 2000, 1000, 600, 1000, 1500, 1200, 200, 500,
                                          2000, 2000, 1000, 600, 1000, 1500, 1200, 200, 1};
// All seventeen add up to 9800, inside the limits of GetSheetPos3.
const int kPos3[kSheetPos3Count] = {500, 1400, 1100, 400, 400, 300, 600, 700, 700,
                                    200, 500,  500,  500, 500, 500, 500, 500};

// Puts commas only between the numbers, so n widths give n fields for SplitList: 500, 1400 and
// 1100 become "500,1400,1100".
std::string JoinWidths(const int* w, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ',';
    s += crt_format("%d", w[i]);
  }
  return s;
}
}  // namespace

// Both coordinates come from one "x,y" entry; a null pointer skips that one.
void GetAuxInputPos(int palette, int* x, int* y) {
  auto v = ini::SplitList(ini::ReadText(Varo4File(), kAux, PaletteKey(palette), "0,0", 32), 2);
  if (x) *x = ini::FieldInt(v, 0);
  if (y) *y = ini::FieldInt(v, 1);
}
// Writes the pair as a whole, so a caller that moves just one coordinate must pass the current
// value of the other too.
void SetAuxInputPos(int palette, int x, int y) {
  ini::WriteText(Varo4File(), kAux, PaletteKey(palette), crt_format("%d,%d", x, y).c_str());
}

int GetAuxZeroOption(int kind) { return ini::ReadInt(Varo4File(), kAux, ZeroOptionKey(kind), "1", 12); }
void SetAuxZeroOption(int kind, int value) {
  ini::WriteInt(Varo4File(), kAux, ZeroOptionKey(kind), value);
}

// -1 stands for "nothing set": it is the default text and is also recognised when stored, and both
// give defaultMove. A stored 0 is a real move and is returned as such.
int GetAuxMove(const char* column, int defaultMove, int vertical, int n) {
  std::string t = ini::ReadText(Varo4File(), MoveSection(vertical, n).c_str(), column, "-1", 100);
  int v = crt_atoi(t.c_str());
  return v == -1 ? defaultMove : v;
}
// Storing -1 brings the caller's default back at the next GetAuxMove.
void SetAuxMove(const char* column, int move, int vertical, int n) {
  ini::WriteInt(Varo4File(), MoveSection(vertical, n).c_str(), column, move);
}

// Without an entry, name, spec and unit are on and the prices and labor values off. Any of the
// pointers may be null.
void GetZaiChoufukuCond(int* name, int* spec, int* unit, int* price, int* costPrice, int* labor1,
                        int* labor2) {
  auto v = ini::SplitList(ini::ReadText(Varo4File(), "材料重複", "条件", "1,1,1,0,0,0,0,0", 100), 7);
  int* out[7] = {name, spec, unit, price, costPrice, labor1, labor2};
  for (size_t i = 0; i < 7; ++i)
    if (out[i]) *out[i] = ini::FieldInt(v, i);
}
// The order of the fields must match the out array of GetZaiChoufukuCond.
void SetZaiChoufukuCond(int name, int spec, int unit, int price, int costPrice, int labor1,
                        int labor2) {
  ini::WriteText(Varo4File(), "材料重複", "条件",
                 crt_format("%d,%d,%d,%d,%d,%d,%d", name, spec, unit, price, costPrice, labor1,
                            labor2).c_str());
}

// Only key 4 has the normal widths; any other key gets the single ones.
void GetSheetPos2Default(int key, int widths[kSheetPos2Count]) {
  const int* d = key == 4 ? kPos2Normal : kPos2Single;
  for (int i = 0; i < kSheetPos2Count; ++i) widths[i] = d[i];
}

// The defaults go in as text, so a missing entry takes the same path through SplitList and the sum
// check as a stored one.
void GetSheetPos2(int key, int widths[kSheetPos2Count]) {
  int def[kSheetPos2Count];
  GetSheetPos2Default(key, def);
  std::string text = ini::ReadText(Varo4File(), "ｼｰﾄ座標2", crt_format("%d", key).c_str(),
                                   JoinWidths(def, kSheetPos2Count).c_str(), 200);
  auto v = ini::SplitList(text, kSheetPos2Count);
  long sum = 0;
  for (int i = 0; i < kSheetPos2Count; ++i) {
    widths[i] = ini::FieldInt(v, i);
    // Fields 0 to 8 are left out of the sum, so they can hold any value without causing a reset.
    if (i >= 9) sum += widths[i];
  }
  // Only the cost layout's widths are checked; a bad sum resets all nineteen.
  if (sum > 10002 || sum < 200) GetSheetPos2Default(key, widths);
}

// Zero widths are stored as 1. The change is made in a copy, so the caller's array keeps its
// zeros.
void SetSheetPos2(int key, const int widths[kSheetPos2Count]) {
  int w[kSheetPos2Count];
  for (int i = 0; i < kSheetPos2Count; ++i) w[i] = widths[i] == 0 ? 1 : widths[i];
  ini::WriteText(Varo4File(), "ｼｰﾄ座標2", crt_format("%d", key).c_str(),
                 JoinWidths(w, kSheetPos2Count).c_str());
}

void GetSheetPos3Default(int, int widths[kSheetPos3Count]) {
  for (int i = 0; i < kSheetPos3Count; ++i) widths[i] = kPos3[i];
}

// The key is the literal text "NULL"; this sheet has one set of widths and needs no key number.
void GetSheetPos3(int widths[kSheetPos3Count]) {
  std::string text = ini::ReadText(Varo4File(), "ｼｰﾄ座標3", "NULL",
                                   JoinWidths(kPos3, kSheetPos3Count).c_str(), 200);
  auto v = ini::SplitList(text, kSheetPos3Count);
  long sum = 0;
  for (int i = 0; i < kSheetPos3Count; ++i) {
    widths[i] = ini::FieldInt(v, i);
    sum += widths[i];
  }
  // Here all seventeen widths count. An entry of nothing but zeros sums to 0, below 200, and gives
  // the defaults.
  if (sum > 10000 || sum < 200) GetSheetPos3Default(0, widths);
}

// Unlike SetSheetPos2, this turns zeros into 1 in the caller's own array, which stays changed
// after the call.
void SetSheetPos3(int widths[kSheetPos3Count]) {
  for (int i = 0; i < kSheetPos3Count; ++i)
    if (widths[i] == 0) widths[i] = 1;
  ini::WriteText(Varo4File(), "ｼｰﾄ座標3", "NULL", JoinWidths(widths, kSheetPos3Count).c_str());
}

// ---- addprn.ini ------------------------------------------------------------------------------
int GetAddPrnFuutouChuui() { return ini::ReadInt(AddPrnFile(), "封筒", "注意", "0", 100); }
// The addprn.ini setters hand back the result of WriteInt, which the varo4.ini setters above drop.
int SetAddPrnFuutouChuui(int v) { return ini::WriteInt(AddPrnFile(), "封筒", "注意", v); }
int GetAddPrnPaperInsert() { return ini::ReadInt(AddPrnFile(), "印刷", "用紙挿入", "0", 100); }
int SetAddPrnPaperInsert(int v) { return ini::WriteInt(AddPrnFile(), "印刷", "用紙挿入", v); }
int GetAddPrnDate1() { return ini::ReadInt(AddPrnFile(), "印刷", "印刷日付1", "1", 100); }
int SetAddPrnDate1(int v) { return ini::WriteInt(AddPrnFile(), "印刷", "印刷日付1", v); }
