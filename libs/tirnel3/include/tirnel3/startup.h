// Start-up protocol and folders: the recorded start folder, the system
// folder read from the suite settings file, and the folder getters derived from them.
//
// Folder getters return a reference to a string the library owns; the next call of the
// same getter overwrites it (calls of other getters leave it alone). Callers that keep a
// folder copy it.
#pragma once
#include <string>

#include "plat/cstring.h"
#include "plat/wintypes.h"

// Records the process's current folder as the start folder (any length); returns the
// recorded text.
const char* SetCwd();
// The suite settings file: start folder, a backslash and "pirsel1.ini" ("%s\%s"). The
// path is not limited to 63 characters; every settings accessor of the library builds it
// with IniFilePath(). GetIniFile writes the whole path into buf of size bytes, or "" when
// it does not fit (never a cut path, which would name another file), and returns buf; the
// form without a size is for callers with the 64-byte buffers of the Windows build.
std::string IniFilePath();
char* GetIniFile(char* buf, int size);
char* GetIniFile(char* buf);
// DIR/PIRSEL (default "") into buf of at least 100 bytes: at most 99 bytes; returns buf.
char* GetPathIni(char* buf);
// Writes DIR keys DATA, MASTER, WORK, BMP, WAV, LAYOUT, LOGO, MAIL, PIRSEL from nine
// texts of 100 bytes each (a text without its terminator within 100 bytes is cut to 99);
// returns 4 whether or not the writes succeeded.
int SetPathIni(const char block[][100]);
int SetPathIni(const void* block);
// The system folder (as the settings program writes it, with a trailing backslash).
CString& SetSystemDrv(const char* text);
CString& GetSysDrv();
// True when DIR/PIRSEL is set; else a box captioned "環境PATH ERR" and false.
BOOL ReadQuenzFile();
// SYSTEM/TITLE (default "") into buf of 100 bytes; returns buf.
char* GetSystemTitle(char* buf);
// The user's local application-data folder; the stored result stays when it cannot be
// obtained (a box says so).
CString& GetCadcmdIni();

CString& GetTanaDrv();    // system folder + "data\"
CString& GetGrpDrv();     // system folder + "data\"
CString& GetWorkDrv();    // application-data folder + "\uldra\WORK\", created
CString& GetBmpDrv();     // system folder + "BMP\"
CString& GetLayoutDrv();  // system folder + "LAYOUT\"
CString& GetMailDrv();    // system folder + "MAIL\"
CString& GetWaveDrv();    // system folder + "WAV\"
CString& GetLogoDrv();    // system folder + "LOGO\"
// kind 1 "DATA\見積\", 2 "DATA\請求\", 3 and 4 "DATA\単票\", other "DATA\".
CString& GetDataDrv(int kind);
// trade 1-4 "MASTER\電気\", "MASTER\水道\", "MASTER\設備\", "MASTER\建築\", followed by
// sub + 1 and a backslash unless sub is -1; trade 10 the work folder.
CString& GetMstDrv(int trade, int sub);
