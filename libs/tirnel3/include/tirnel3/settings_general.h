// Suite settings file pirsel1.ini: general settings.
//
// Every accessor builds the path of pirsel1.ini anew (tirnel3/startup.h IniFilePath),
// reads or writes one or a few keys and returns; nothing is cached. A missing file,
// section or key gives the default; integers come from their leading digits; lists are
// read field by field (a missing field reads 0 or empty); a value longer than the
// accessor's buffer is cut; integers are written "%d". Texts are Shift-JIS.
#pragma once
#include "plat/cstring.h"
#include "plat/wintypes.h"

// ---- Program switches, section SYSTEM ----------------------------------------------------
int GetDebugIni();
int GetCadNoIni();
int GetCadIni();         // 1 = the outside CAD program is installed
int GetProdactIni();
int GetMakerIni();
int GetVersionIni();
int GetHelpIni();        // 0 = the programs drop their help menu
int GetKaisouIni();      // number of sheet levels
int GetSysmenuIni();
int SetSysmenuIni(int value);
int GetSoundIni();
int SetSoundIni(int value);
int GetPowerOffIni();
int SetPowerOffIni(int value);
int GetStartCheckIni();
int GetDegitizerIni();   // digitizer model, 0 = none
int SetDegitizerIni(int value);
int GetDegiMstIni();
int SetDegiMstIni(int value);
int GetDocExeMsgIni();
int SetDocExeMsgIni(int value);
int GetGijiCurIni();
void SetGijiCurIni(int value);
int GetInitZumensuIni();
void SetInitZumensuIni(int value);
int GetInitNyuukinIni();
void SetInitNyuukinIni(int value);
// *out and the result both receive the value.
int GetMituCopyOption(int* out);
int SetMituCopyOption(int value);
int GetMituCopyOption2(int* out);
int SetMituCopyOption2(int value);
// The caller's key ("種別電気", "種別水道", "種別設備", "種別建築"); default 0.
int GetShubetuIni(const char* key);

// ---- Texts, folders and the CAD link -----------------------------------------------------
char* GetVeskoIni(char* buf, int type);  // type 1..3: VESKO, VESKO2, VESKO3; other: ""
void SetVeskoIni(const char* text, int type);
int GetVeskoVerIni();
int GetVeskoHistIni(int* a, int* b, int* c, int* d, int* e);  // returns *e
int SetVeskoHistIni(int a, int b, int c, int d, int e);
int GetGengouIni(char* buf);  // bytes copied; buffer 100
int SetGengouIni(const char* text);
char* GetCDROMIni(char* buf);
int SetCDROMIni(const char* text);
char* GetFDIni(char* buf);
int SetFDIni(const char* text);
// The folder of the word-processor program: the stored path's folder without drive and
// file name ("\Tools\wp\"), or the Accessories folder by kind when nothing is stored.
char* GetDocpathIni(char* buf, int kind);  // buffer 60
int SetDocpathIni(const char* path);
char* GetExcelIni(char* buf);  // buffer 64

// ---- Names of trades and categories (section SYSTEM) --------------------------------------
// Getters fill an array of framework strings in key order; setters write every key and
// return the result of the last write.
void GetZairyouCategoryIni(CString names[4]);
int SetZairyouCategoryIni(const CString names[4]);
int SetZairyouCategoryIni(const char* const names[4]);
void GetBukakeCategoryIni(CString names[4]);
int SetBukakeCategoryIni(const CString names[4]);
int SetBukakeCategoryIni(const char* const names[4]);
void GetGenkaCategoryIni(CString names[3]);
int SetGenkaCategoryIni(const CString names[3]);
int SetGenkaCategoryIni(const char* const names[3]);
void GetTankaCategoryIni(CString names[3]);
int SetTankaCategoryIni(const CString names[3]);
int SetTankaCategoryIni(const char* const names[3]);
void GetWarikakeCategoryIni(CString names[3]);
int SetWarikakeCategoryIni(const CString names[3]);
int SetWarikakeCategoryIni(const char* const names[3]);

// ---- Window rectangles (section "???") -----------------------------------------------------
// Reads "WIN<n>" as top, bottom, left, right; 0 and the rectangle untouched when empty.
int GetWindowIni(RECT* r, int n);
int SetWindowIni(const RECT* r, int n);

// ---- Backup of the launcher (section SYSTEM) ------------------------------------------------
int GetBackupDateIni();  // yyyymmdd of the last periodic backup, 0 = none
int SetBackupDateIni(int yyyymmdd);
// drive (caller buffer of at least 32 bytes), data year, masters, interval in days,
// store in the working path; returns the fifth value.
int GetBackupInfoIni(char* drive, int* year, int* masters, int* days, int* option);
int SetBackupInfoIni(const char* drive, int year, int masters, int days, int option);

// ---- Start password (SYSTEM "ﾊﾟｽﾜｰﾄﾞ", "%d,%s") ------------------------------------------------
// The stored text is "???" (no password) or a hash text (tirnel3/password.h), never a
// clear password; an older installation may still hold a clear one. The getter copies
// the stored text unchanged (empty for "???"; caller buffer of at least 100 bytes) and
// returns the flag (1 = the launcher asks for the password).
int GetPaswordIni(char* password);
int GetPaswordIni(CString* password);
// Stores a hash text as it is, hashes any other non-empty text, "???" for an empty one.
// Returns the write result; 0 (nothing written) when the text could not be hashed.
int SetPaswordIni(int flag, const char* password);

// ---- Digitizer tablet ("ﾃﾞｼﾞﾀｲｻﾞ" / "通信設定") ------------------------------------------------
int GetDegitizerComIni(int* height, int* width, int* resolution, int* port, int* baud,
                       int* dataBits, int* stopBits, int* parity);  // returns *parity
int SetDegitizerComIni(int height, int width, int resolution, int port, int baud, int dataBits,
                       int stopBits, int parity);

// ---- Launcher animation (section ANIME) ------------------------------------------------------
int GetAnimeInfoIni(int* a, int* b, int* c, int* d, int* e, int* f, int* g);  // returns *g
int GetAnimeDispIni();
int SetAnimeDispIni(int value);

// ---- Confirmation messages ("確認ﾒｯｾｰｼﾞ"); kind 1 only ------------------------------------------
int GetKakuninMsgIni(int kind);
int SetKakuninMsgIni(int kind, int value);  // 0 and nothing written for another kind

// ---- Drawing totals ("図面集計") -----------------------------------------------------------------
int GetHaisenShuukeiModeIni();
int SetHaisenShuukeiModeIni(int value);
