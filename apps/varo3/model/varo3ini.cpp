// Readers and writers of varo3.ini, addprn.ini and the two keys of varo4.ini.
#include "varo3ini.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "addressprint/zaichuu.h"
#include "plat/paths.h"
#include "tirnel3/settings_io.h"

namespace ini = tirnel3::ini;

namespace {
std::string g_folder;
const char kHist[] = "HISTORY";

std::string V3() { return Varo3IniFile(); }
// The default is given as text, like a stored value, and buf is the size allowed for reading it.
int HistInt(const char* key, const char* def, int buf = 100) { return ini::ReadInt(V3(), kHist, key, def, buf); }
void HistSet(const char* key, int v) { ini::WriteInt(V3(), kHist, key, v); }
std::vector<std::string> HistList(const char* key, const char* def, int buf, size_t n) {
  return ini::SplitList(ini::ReadText(V3(), kHist, key, def, buf), n);
}
// A null out is passed over, so a caller can ask for only some of the values in an entry.
void Put(int* out, const std::vector<std::string>& f, size_t i) {
  if (out) *out = ini::FieldInt(f, i);
}
}  // namespace

// Adds the closing backslash when it is missing, because the file names are simply appended:
// "data" becomes "data\". Null or "" clears the folder, and the next use then takes the current
// directory.
void SetVaro3IniFolder(const char* folder) {
  g_folder = folder ? folder : "";
  if (!g_folder.empty() && g_folder.back() != '\\') g_folder += '\\';
}

const std::string& Varo3IniFolder() {
  // The current directory is looked up once and kept, so a later change of directory does not move
  // the ini files. Code that wants another folder must set it before the first access.
  if (g_folder.empty()) {
    char buf[1024] = {};
    GetCurrentDirectory(sizeof buf, buf);
    SetVaro3IniFolder(buf);
  }
  return g_folder;
}
std::string Varo3IniFile() { return Varo3IniFolder() + "varo3.ini"; }
std::string AddPrnIniFile() { return Varo3IniFolder() + "addprn.ini"; }

int ReadLastGroupV3() { return HistInt("グループ", "0"); }
void WriteLastGroupV3(int v) { HistSet("グループ", v); }
// -1 is the default here and for the shelf, so that "nothing stored" differs from the value 0; the
// group starts at 0 instead.
int ReadLastYearV3() { return HistInt("年", "-1"); }
void WriteLastYearV3(int v) { HistSet("年", v); }
int ReadLastTanV3() { return HistInt("棚", "-1"); }
void WriteLastTanV3(int v) { HistSet("棚", v); }

void GetPrnZaichuuV3(int* on, int* kind, char* text) { addressprint::ReadPrnZaichuu(V3(), on, kind, text); }
char* GetZaichuuTextV3(int kind, char* text) { return addressprint::ReadZaichuuText(V3(), kind, text); }
void SetPrnZaichuuV3(int on, int kind, const char* text) { addressprint::WritePrnZaichuu(V3(), on, kind, text); }

int GetPrnKeishouV3() { return HistInt("印刷住所敬称", "1"); }
void SetPrnKeishouV3(int v) { HistSet("印刷住所敬称", v); }
int GetPrnIchiranV3() { return HistInt("印刷一覧", "1"); }
void SetPrnIchiranV3(int v) { HistSet("印刷一覧", v); }

// The three values share one entry separated by commas, and their order in the text is their only
// identification.
void GetYubinSanshouV3(int* a, int* b, int* c) {
  auto f = HistList("郵便番号参照", "0,0,0", 100, 3);
  Put(a, f, 0); Put(b, f, 1); Put(c, f, 2);
}
// The caller's buffer must hold 32 bytes, the size passed to CopyOut.
char* GetYubinKenV3(char* buf) { return ini::CopyOut(buf, ini::ReadText(V3(), kHist, "郵便番号県参照", "", 32), 32); }
void SetYubinKenV3(const char* t) { ini::WriteText(V3(), kHist, "郵便番号県参照", t ? t : ""); }

void GetMituNarabeV3(int* a, int* b, int* c) {
  auto f = HistList("見積並換", "0,0,0", 64, 3);
  Put(a, f, 0); Put(b, f, 1); Put(c, f, 2);
}
void SetMituNarabeV3(int a, int b, int c) {
  // Three ints of at most 11 characters, two commas and the end mark need 36 bytes, so 48 is
  // enough.
  char v[48];
  std::snprintf(v, sizeof v, "%d,%d,%d", a, b, c);
  ini::WriteText(V3(), kHist, "見積並換", v);
}

namespace {
// Reads what SetPair writes as "a,b". The default has the same form, so "1,2" gives 1 and 2 when
// the key is absent.
void GetPair(const char* key, const char* def, int* a, int* b) {
  auto f = HistList(key, def, 12, 2);
  Put(a, f, 0); Put(b, f, 1);
}
void SetPair(const char* key, int a, int b) {
  char v[32];
  std::snprintf(v, sizeof v, "%d,%d", a, b);
  ini::WriteText(V3(), kHist, key, v);
}
}  // namespace

void GetKoumokuMstSelV3(int* a, int* b) { GetPair("項目ﾏｽﾀ選択", "1,2", a, b); }
void SetKoumokuMstSelV3(int a, int b) { SetPair("項目ﾏｽﾀ選択", a, b); }
void GetTankaKindV3(int* a, int* b) { GetPair("単価種類", "1,1", a, b); }
void SetTankaKindV3(int a, int b) { SetPair("単価種類", a, b); }

// The buffer must hold 64 bytes. The default face applies while the key is absent.
char* GetFontV3(char* buf) { return ini::CopyOut(buf, ini::ReadText(V3(), kHist, "フォント", "ＭＳ ゴシック", 64), 64); }
void SetFontV3(const char* face) { ini::WriteText(V3(), kHist, "フォント", face ? face : ""); }

int GetPrnDevModeV3() { return HistInt("印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ", "0"); }
void SetPrnDevModeV3(int v) { HistSet("印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ", v); }

// Each list number has its own key: n = 3 reads 一覧3. SetIchiranV3 builds the key with the same
// format, and the two must stay alike.
int GetIchiranV3(int n) {
  char key[32];
  std::snprintf(key, sizeof key, "一覧%d", n);
  return HistInt(key, "1", 12);
}
void SetIchiranV3(int n, int v) {
  char key[32];
  std::snprintf(key, sizeof key, "一覧%d", n);
  HistSet(key, v);
}

int GetCadModeV3() { return HistInt("CADMODE", "0", 12); }
void SetCadModeV3(int v) { HistSet("CADMODE", v); }
int GetMstGroupSelV3() { return HistInt("ﾏｽﾀｸﾞﾙｰﾌﾟ選択", "1", 12); }
void SetMstGroupSelV3(int v) { HistSet("ﾏｽﾀｸﾞﾙｰﾌﾟ選択", v); }
int GetIchiranRoumu2OffV3() { return HistInt("見積一覧労務2OFF", "0", 12); }

// These two start values live in varo4.ini, still under HISTORY. TotalsInserter uses them when a
// sheet header holds 255.
int GetInitHokyuurituV3() { return ini::ReadInt(Varo3IniFolder() + "varo4.ini", kHist, "初期補給率", "0", 12); }
int GetInitHiroiV3() { return ini::ReadInt(Varo3IniFolder() + "varo4.ini", kHist, "初期拾数", "0", 12); }

// addprn.ini has sections of its own, so these calls name the section instead of using the Hist
// helpers.
int GetFuutouChuuiV3() { return ini::ReadInt(AddPrnIniFile(), "封筒", "注意", "0", 100); }
void SetFuutouChuuiV3(int v) { ini::WriteInt(AddPrnIniFile(), "封筒", "注意", v); }
int GetYoushiSounyuuV3() { return ini::ReadInt(AddPrnIniFile(), "印刷", "用紙挿入", "0", 100); }
void SetYoushiSounyuuV3(int v) { ini::WriteInt(AddPrnIniFile(), "印刷", "用紙挿入", v); }
int GetPrnDate1V3() { return ini::ReadInt(AddPrnIniFile(), "印刷", "印刷日付1", "1", 100); }
