// Names and paths of the cabinet's files, and the kind byte of an estimate record.
#include <cstdio>
#include <cstring>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "tirnel3/calc.h"
#include "tirnel3/startup.h"

using namespace cabinet;

// Index 0 stands for 1997, so index 8 asks GetFileHeaderYear for 2005. The name builders below go
// through here, which keeps one rule for the year part of a name.
int FileYearOf(int yearIndex) { return GetFileHeaderYear(1997 + yearIndex); }

// Only a withExt of exactly 1 adds the extension; other values give the bare stem.
char* MakeGrpName(char* buf, int y, int withExt) {
  std::snprintf(buf, 16, withExt == 1 ? "%02d.grp" : "%02d", FileYearOf(y));
  return buf;
}
char* MakeTanName(char* buf, int y, int g, int withExt) {
  std::snprintf(buf, 16, withExt == 1 ? "%02d%02d.tan" : "%02d%02d", FileYearOf(y), g);
  return buf;
}
char* MakeHikName(char* buf, int y, int g, int c, int withExt) {
  std::snprintf(buf, 16, withExt == 1 ? "%02d%02d%02d.hik" : "%02d%02d%02d", FileYearOf(y), g, c);
  return buf;
}
// The estimate number is masked to one byte and written as two hex digits before a fixed 1: number
// 10 ends the stem in "0a1", 150 in "961". Numbers 256 apart would share a stem.
char* MakeMituStem(char* buf, int y, int g, int c, int n) {
  std::snprintf(buf, 16, "%02d%02d%02d%02x1", FileYearOf(y), g, c, (unsigned)n & 0xFFu);
  return buf;
}

std::string GrpFilePath(int y) {
  char name[16];
  return std::string(GetGrpDrv().c_str()) + MakeGrpName(name, y, 1);
}
std::string TanFilePathOfStem(const std::string& stem) { return std::string(GetTanaDrv().c_str()) + stem + ".tan"; }
std::string DataFolder(int kind) { return std::string(GetDataDrv(kind).c_str()); }
std::string HikFilePathOfStem(const std::string& stem, int kind) { return DataFolder(kind) + stem + ".hik"; }

std::string HikStemPath(int slot) {
  CabinetState& s = Cabinet();
  // A slot outside the table gives the bare folder, not an empty string.
  if (slot < 0 || slot >= kHikSlots) return DataFolder(s.dataKind);
  return DataFolder(s.dataKind) + FieldText(s.hik.rec[slot].stem);
}

// Works from the files, not the drawer table: the group and customer numbers build the drawer's
// name, and the estimate's stem is then read from that drawer.
std::string HikStemPathOf(int y, int grpSlot, int tanSlot, int hikSlot) {
  int g = GetGrpNo(y, grpSlot);
  int c = GetTanNo(y, grpSlot, tanSlot);
  if (g <= 0 || c <= 0) return "";
  char stem[16];
  MakeHikName(stem, y, g, c, 0);
  HikRecord r;
  if (ReadHikSlot(HikFilePathOfStem(stem, Cabinet().dataKind).c_str(), hikSlot, &r) != kRead) return "";
  return DataFolder(Cabinet().dataKind) + FieldText(r.stem);
}

std::string DataPathOfName(const char* path) {
  std::string p = path ? path : "";
  size_t cut = p.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return DataFolder(Cabinet().dataKind) + name;
}

// Trade goes into the high four bits, price kind into the low four: trade 2 with price kind 3
// gives 35. A trade outside 1 to 4 is stored as 0. The price kind is not masked, so it must stay
// within 0 to 15 or it changes the trade.
int MakeKindByte(int trade, int priceKind) {
  int high = (trade >= 1 && trade <= 4) ? trade * 16 : 0;
  return high | priceKind;
}
int GetTradeOf(int b) { return (b >> 4) & 0x0F; }
int GetPriceKindOf(int b) { return b & 0x0F; }

char* GetTankaKindName(char* buf, int b) {
  static const char* const names[] = {"単価1", "単価2", "単価3", "売価1", "売価2", "売価3"};
  int k = GetPriceKindOf(b);
  std::strcpy(buf, (k >= 1 && k <= 6) ? names[k - 1] : "");
  return buf;
}

void CopyDblRect(const double* source, double* target) { std::memcpy(target, source, 4 * sizeof(double)); }
