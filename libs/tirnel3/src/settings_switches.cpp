// Program switches and single integers of pirsel1.ini.
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Exposes program switches as integers, most of them in the SYSTEM section, through a pair of
// small helpers that fix the file and section. Each getter carries its own default as text, which
// is parsed just like a stored value. Nothing is range-checked on the way in or out, so callers
// must cope with whatever number the file holds. Some getters have no setter here.
const char kSystem[] = "SYSTEM";

// buf is the size in bytes with the terminator: 12 leaves room for 11 characters, enough for the
// longest int, "-2147483648".
int SysInt(const char* key, const char* def, int buf = 100) {
  return ReadInt(SuiteFile(), kSystem, key, def, buf);
}
// Gives 1 when the write succeeded and 0 when it failed; the void setters below drop that result.
int SysSet(const char* key, int value) { return WriteInt(SuiteFile(), kSystem, key, value); }
}  // namespace

int GetDebugIni() { return SysInt("DEBUG", "0"); }
int GetCadNoIni() { return SysInt("CADNO", "0"); }
int GetCadIni() { return SysInt("DESIGNER", "0", 12); }
int GetProdactIni() { return SysInt("PRODACT", "0", 32); }
int GetMakerIni() { return SysInt("MAKER", "1"); }
int GetVersionIni() { return SysInt("VERSION", "2"); }
int GetHelpIni() { return SysInt("HELP_FILE", "1", 32); }
int GetKaisouIni() { return SysInt("KAISOU", "3"); }

int GetSysmenuIni() { return SysInt("SYSTEMMENU", "0"); }
int SetSysmenuIni(int value) { return SysSet("SYSTEMMENU", value); }
int GetSoundIni() { return SysInt("SOUND", "0"); }
int SetSoundIni(int value) { return SysSet("SOUND", value); }
int GetPowerOffIni() { return SysInt("電源断", "1"); }
int SetPowerOffIni(int value) { return SysSet("電源断", value); }
int GetStartCheckIni() { return SysInt("startcheck", "0", 8); }
// This is a key inside SYSTEM. The tablet's port settings sit in a section of the same name, so
// the two do not collide.
int GetDegitizerIni() { return SysInt("ﾃﾞｼﾞﾀｲｻﾞ", "0"); }
int SetDegitizerIni(int value) { return SysSet("ﾃﾞｼﾞﾀｲｻﾞ", value); }
int GetDegiMstIni() { return SysInt("ﾃﾞｼﾞﾀｲｻﾞMST", "0"); }
int SetDegiMstIni(int value) { return SysSet("ﾃﾞｼﾞﾀｲｻﾞMST", value); }
int GetDocExeMsgIni() { return SysInt("DOCEXE_MSG", "0", 32); }
int SetDocExeMsgIni(int value) { return SysSet("DOCEXE_MSG", value); }
int GetGijiCurIni() { return SysInt("擬似ｶｰｿﾙ", "1", 12); }
void SetGijiCurIni(int value) { SysSet("擬似ｶｰｿﾙ", value); }
int GetInitZumensuIni() { return SysInt("図面数非表示", "1", 12); }
void SetInitZumensuIni(int value) { SysSet("図面数非表示", value); }
int GetInitNyuukinIni() { return SysInt("入金結果表示", "1", 12); }
void SetInitNyuukinIni(int value) { SysSet("入金結果表示", value); }

int GetMituCopyOption(int* out) {
  int v = SysInt("見積複写ｵﾌﾟｼｮﾝ", "1", 12);
  // The value is also returned, so a caller may pass null and use the result alone.
  if (out) *out = v;
  return v;
}
int SetMituCopyOption(int value) { return SysSet("見積複写ｵﾌﾟｼｮﾝ", value); }
int GetMituCopyOption2(int* out) {
  // A separate key with its own default: with neither key stored, the first option reads 1 and
  // this one 0.
  int v = SysInt("見積複写ｵﾌﾟｼｮﾝ2", "0", 12);
  if (out) *out = v;
  return v;
}
int SetMituCopyOption2(int value) { return SysSet("見積複写ｵﾌﾟｼｮﾝ2", value); }

// A null key must not reach the profile call, which would then return the section's key names
// instead of a value.
int GetShubetuIni(const char* key) { return key && *key ? SysInt(key, "0") : 0; }

int GetVeskoVerIni() { return SysInt("VESKO_VER", "0"); }

// The default of eight zeros parses to 0, so a result of 0 stands for no stored date.
int GetBackupDateIni() { return SysInt("BKTIME", "00000000", 32); }
int SetBackupDateIni(int yyyymmdd) { return SysSet("BKTIME", yyyymmdd); }

int GetAnimeDispIni() { return ReadInt(SuiteFile(), "ANIME", "ｱﾆﾒ有り", "1", 100); }
int SetAnimeDispIni(int value) { return WriteInt(SuiteFile(), "ANIME", "ｱﾆﾒ有り", value); }

int GetKakuninMsgIni(int kind) {
  // Kind 1 is the only kind; any other reads the default.
  if (kind != 1) return 1;
  return ReadInt(SuiteFile(), "確認ﾒｯｾｰｼﾞ", "一覧to棚", "1", 32);
}
int SetKakuninMsgIni(int kind, int value) {
  // Other kinds write nothing and return 0, the same result as a failed write.
  if (kind != 1) return 0;
  return WriteInt(SuiteFile(), "確認ﾒｯｾｰｼﾞ", "一覧to棚", value);
}

int GetHaisenShuukeiModeIni() { return ReadInt(SuiteFile(), "図面集計", "配線種別", "0", 100); }
int SetHaisenShuukeiModeIni(int value) { return WriteInt(SuiteFile(), "図面集計", "配線種別", value); }
