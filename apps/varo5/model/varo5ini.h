// varo5.ini, VARO5's own settings file in its start folder: one reader and one writer per
// key. A missing file, section or key gives the default; the file is made by the first
// write. The folder is kept whole, however long it is.
#pragma once
#include <string>

// Records the current folder, with a backslash, as the folder of varo5.ini.
void SetIniDirV5();
// Records a given folder instead (tests; a backslash is added when missing).
void SetIniDirV5(const char* folder);
// The full path of varo5.ini into buffer (at least 100 bytes; a longer path is cut there,
// never splitting a character); returns buffer.
char* GetIniPathV5(char* buffer);
// The full path, uncut: what every accessor uses.
std::string IniPathV5();

int GetDaichouV5();                 // [HISTORY] 台帳, -1
int SetDaichouV5(int index);
int GetKoujiShubetuV5();            // [HISTORY] 工事種別, 1
int SetKoujiShubetuV5(int trade);
int GetDaichouListPaperV5();        // [HISTORY] 台帳一覧印刷用紙ｻｲｽﾞ, 1
int SetDaichouListPaperV5(int paper);
int GetPrnDevModeV5();              // [HISTORY] 印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ, 0
int SetPrnDevModeV5(int on);
int GetPrnKeishouV5();              // [HISTORY] 印刷住所敬称, 1
int SetPrnKeishouV5(int honorific);
// [HISTORY] 印刷在中 "on,kind" (default "1,0") and the note text of that kind (text: 100
// bytes).
void GetPrnZaichuuV5(int* on, int* kind, char* text);
// Writes on and kind; the note text of the kind only when on is 1.
int SetPrnZaichuuV5(int on, int kind, const char* text);
// The note text of a kind (text: 20 bytes); returns text.
char* GetZaichuuTextV5(int kind, char* text);
char* GetYuubinKenV5(char* text);   // [HISTORY] 郵便番号県参照 (32 bytes), ""
int SetYuubinKenV5(const char* text);
int GetCadModeV5();                 // [HISTORY] CADMODE, 0
int SetCadModeV5(int on);
int GetFuutouChuuiV5();             // [封筒] 注意, 0
int SetFuutouChuuiV5(int on);
int GetYoushiSounyuuV5();           // [印刷] 用紙挿入, 0
int SetYoushiSounyuuV5(int on);
