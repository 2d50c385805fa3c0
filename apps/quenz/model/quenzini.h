// quenz.ini, the settings program's own settings file in the folder it started in:
// remembered dialog choices, the current trade, printer merge entries and the display
// options and positions of the input palettes. Every value goes through the platform's
// profile reader and writer; a missing file or key gives the default.
#pragma once
#include <string>

// Records the current folder, with a backslash, as the folder of quenz.ini. Called once at
// start; later changes of the current folder do not move the file. The path is kept
// whole, however long.
void InitQuenzIniPath();
// The full path of quenz.ini.
std::string QuenzIniPath();
// The full path into buf of size bytes, or "" when it does not fit (a cut path would
// name another file); returns buf.
char* GetQuenzIniFile(char* buf, int size);

// [HISTORY] 印刷名称用紙ｻｲｽﾞ: 1 A4, 2 B5 (default 1).
int GetNamePrnPaperIni();
void SetNamePrnPaperIni(int paper);
// [HISTORY] LOGOEDIT into buf of 100 bytes (default "Pbrush.exe"); returns buf.
char* GetLogoEditIni(char* buf);
void SetLogoEditIni(const char* program);
// [HISTORY] 工事種別: 1 電気, 2 水道, 3 設備, 4 建築 (default 1).
int GetKoujiShubetuIni();
void SetKoujiShubetuIni(int trade);

enum { PRNINFO_SLOTS = 10, PRNINFO_NAME = 100 };
// [HISTORY] ﾌﾟﾘﾝﾀ情報1..10, "name,a,b,c,d": the non-empty entries in order into the next
// free slots; slots after the count stay as the caller left them. Returns the count.
int GetPrnInfoIni(char names[][PRNINFO_NAME], int* a, int* b, int* c, int* d);
// Writes the ten keys: "%s,%d,%d,%d,%d" for a name that is not empty, "" otherwise.
void SetPrnInfoIni(const char names[][PRNINFO_NAME], const int* a, const int* b, const int* c, const int* d);

// [補助入力表示] 種類 (editor 1) or 名称 (any other editor): three display flags
// (default 1,1,1).
void GetAuxDispIni(int editor, int* calc, int* unit, int* category);
void SetAuxDispIni(int editor, int calc, int unit, int category);
// [補助入力] ｶｳﾝﾀ0ｵﾌﾟｼｮﾝ for palette 4, else 電卓0ｵﾌﾟｼｮﾝ: 1 on, 2 off (default 1).
int GetDentakuZeroIni(int palette);
void SetDentakuZeroIni(int palette, int value);
// [補助入力] 電卓, 単位, 備考, ｶｳﾝﾀ for palettes 1-4 (any other number: 電卓): "x,y"
// (default 0,0).
void GetAuxPosIni(int palette, int* x, int* y);
void SetAuxPosIni(int palette, int x, int y);
