/*
 * Reads and writes the settings kept in varo5.ini, each accessor going straight to the file, so no
 * value is cached here. The one shared state is the folder, which IniPathV5 turns into the path
 * for every call. Call SetIniDirV5 before the first accessor; otherwise the current directory at
 * that moment is taken.
 */
#include "varo5ini.h"

#include <cstdio>

#include "addressprint/zaichuu.h"
#include "plat/paths.h"
#include "tirnel3/settings_io.h"

namespace ini = tirnel3::ini;

namespace {
// Empty means no folder has been recorded yet; otherwise it ends in a backslash, so the file name
// can be appended directly.
std::string g_folder;
const char kHist[] = "HISTORY";

int HistInt(const char* key, const char* def) { return ini::ReadInt(IniPathV5(), kHist, key, def, 100); }
int HistSet(const char* key, int v) { return ini::WriteInt(IniPathV5(), kHist, key, v); }
}  // namespace

// A null or empty folder leaves g_folder empty, which makes the next IniPathV5 fall back to the
// current directory.
void SetIniDirV5(const char* folder) {
  g_folder = folder ? folder : "";
  if (!g_folder.empty() && g_folder.back() != '\\') g_folder += '\\';
}

void SetIniDirV5() {
  char buf[4096] = {};
  GetCurrentDirectory(sizeof buf, buf);
  SetIniDirV5(buf);
}

// The fallback records the folder it finds, so a later change of the current directory does not
// move the settings to another file.
std::string IniPathV5() {
  if (g_folder.empty()) SetIniDirV5();
  return g_folder + "varo5.ini";
}

char* GetIniPathV5(char* buffer) { return ini::CopyOut(buffer, IniPathV5(), 100); }

// ReturnToLauncher stores the same -1 that a missing key gives.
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

void GetPrnZaichuuV5(int* on, int* kind, char* text) { addressprint::ReadPrnZaichuu(IniPathV5(), on, kind, text); }
int SetPrnZaichuuV5(int on, int kind, const char* text) {
  return addressprint::WritePrnZaichuu(IniPathV5(), on, kind, text);
}
char* GetZaichuuTextV5(int kind, char* text) { return addressprint::ReadZaichuuText(IniPathV5(), kind, text); }

char* GetYuubinKenV5(char* text) {
  // The size 32 limits both the read and the copy, so text must have room for 32 bytes.
  return ini::CopyOut(text, ini::ReadText(IniPathV5(), kHist, "郵便番号県参照", "", 32), 32);
}
// Null is stored as an empty text, which reads back the same as a missing key.
int SetYuubinKenV5(const char* text) { return ini::WriteText(IniPathV5(), kHist, "郵便番号県参照", text ? text : ""); }
int GetCadModeV5() { return HistInt("CADMODE", "0"); }
int SetCadModeV5(int on) { return HistSet("CADMODE", on); }
int GetFuutouChuuiV5() { return ini::ReadInt(IniPathV5(), "封筒", "注意", "0", 100); }
int SetFuutouChuuiV5(int on) { return ini::WriteInt(IniPathV5(), "封筒", "注意", on); }
int GetYoushiSounyuuV5() { return ini::ReadInt(IniPathV5(), "印刷", "用紙挿入", "0", 100); }
int SetYoushiSounyuuV5(int on) { return ini::WriteInt(IniPathV5(), "印刷", "用紙挿入", on); }
