#include "varo5ini.h"

#include <cstdio>

#include "plat/paths.h"
#include "tirnel3/settings_io.h"

namespace ini = tirnel3::ini;

namespace {
std::string g_folder;
const char kHist[] = "HISTORY";

int HistInt(const char* key, const char* def) { return ini::ReadInt(IniPathV5(), kHist, key, def, 100); }
int HistSet(const char* key, int v) { return ini::WriteInt(IniPathV5(), kHist, key, v); }
std::string ZaichuuKey(int kind) {
  char key[32];
  std::snprintf(key, sizeof key, "印刷在中%d", kind);
  return key;
}
}  // namespace

void SetIniDirV5(const char* folder) {
  g_folder = folder ? folder : "";
  if (!g_folder.empty() && g_folder.back() != '\\') g_folder += '\\';
}

void SetIniDirV5() {
  char buf[4096] = {};
  GetCurrentDirectory(sizeof buf, buf);
  SetIniDirV5(buf);
}

std::string IniPathV5() {
  if (g_folder.empty()) SetIniDirV5();
  return g_folder + "varo5.ini";
}

char* GetIniPathV5(char* buffer) { return ini::CopyOut(buffer, IniPathV5(), 100); }

int GetDaichouV5() { return HistInt("台帳", "-1"); }
int SetDaichouV5(int index) { return HistSet("台帳", index); }
int GetKoujiShubetuV5() { return HistInt("工事種別", "1"); }
int SetKoujiShubetuV5(int trade) { return HistSet("工事種別", trade); }
int GetDaichouListPaperV5() { return HistInt("台帳一覧印刷用紙ｻｲｽﾞ", "1"); }
int SetDaichouListPaperV5(int paper) { return HistSet("台帳一覧印刷用紙ｻｲｽﾞ", paper); }
int GetPrnDevModeV5() { return HistInt("印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ", "0"); }
int SetPrnDevModeV5(int on) { return HistSet("印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ", on); }
int GetPrnKeishouV5() { return HistInt("印刷住所敬称", "1"); }
int SetPrnKeishouV5(int honorific) { return HistSet("印刷住所敬称", honorific); }

const char* DefaultZaichuuTextV5(int kind) {
  switch (kind) {
    case 0: case 4: return "見積書在中";
    case 1: case 5: return "請求書在中";
    case 2: case 6: return "納品書在中";
    default: return "";
  }
}

void GetPrnZaichuuV5(int* on, int* kind, char* text) {
  const auto f = ini::SplitList(ini::ReadText(IniPathV5(), kHist, "印刷在中", "1,0", 100), 2);
  const int k = ini::FieldInt(f, 1);
  if (on) *on = ini::FieldInt(f, 0);
  if (kind) *kind = k;
  if (text)
    ini::CopyOut(text, ini::ReadText(IniPathV5(), kHist, ZaichuuKey(k).c_str(), DefaultZaichuuTextV5(k), 100), 100);
}

int SetPrnZaichuuV5(int on, int kind, const char* text) {
  char v[32];
  std::snprintf(v, sizeof v, "%d,%d", on, kind);
  int r = ini::WriteText(IniPathV5(), kHist, "印刷在中", v);
  if (on == 1) r = ini::WriteText(IniPathV5(), kHist, ZaichuuKey(kind).c_str(), text ? text : "");
  return r;
}

char* GetZaichuuTextV5(int kind, char* text) {
  return ini::CopyOut(text, ini::ReadText(IniPathV5(), kHist, ZaichuuKey(kind).c_str(), DefaultZaichuuTextV5(kind), 20),
                      20);
}

char* GetYuubinKenV5(char* text) {
  return ini::CopyOut(text, ini::ReadText(IniPathV5(), kHist, "郵便番号県参照", "", 32), 32);
}
int SetYuubinKenV5(const char* text) { return ini::WriteText(IniPathV5(), kHist, "郵便番号県参照", text ? text : ""); }
int GetCadModeV5() { return HistInt("CADMODE", "0"); }
int SetCadModeV5(int on) { return HistSet("CADMODE", on); }
int GetFuutouChuuiV5() { return ini::ReadInt(IniPathV5(), "封筒", "注意", "0", 100); }
int SetFuutouChuuiV5(int on) { return ini::WriteInt(IniPathV5(), "封筒", "注意", on); }
int GetYoushiSounyuuV5() { return ini::ReadInt(IniPathV5(), "印刷", "用紙挿入", "0", 100); }
int SetYoushiSounyuuV5(int on) { return ini::WriteInt(IniPathV5(), "印刷", "用紙挿入", on); }
