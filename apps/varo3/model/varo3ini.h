// varo3's own settings files in the start folder: "varo3.ini" (section HISTORY: what the
// cabinet reopens and the user's choices), "addprn.ini" (address printing) and two keys
// of varo4's "varo4.ini". Every accessor reads or writes its file anew; a missing file,
// section or key gives the default; numbers are written "%d" and read from their leading
// digits; lists are comma-joined.
#pragma once
#include <string>

// The start folder (the current folder at start, with a trailing backslash) that holds
// the files; recorded once at start.
void SetVaro3IniFolder(const char* folder);
const std::string& Varo3IniFolder();
std::string Varo3IniFile();
std::string AddPrnIniFile();

int ReadLastGroupV3();    void WriteLastGroupV3(int slot);
int ReadLastYearV3();     void WriteLastYearV3(int yearIndex);
int ReadLastTanV3();      void WriteLastTanV3(int slot);

// 印刷在中 "on,kind" and the enclosure text of that kind (text: 100 bytes).
void GetPrnZaichuuV3(int* on, int* kind, char* text);
void SetPrnZaichuuV3(int on, int kind, const char* text);
// The enclosure text of a kind only (text: 20 bytes).
char* GetZaichuuTextV3(int kind, char* text);

int GetPrnKeishouV3();    void SetPrnKeishouV3(int v);
int GetPrnIchiranV3();    void SetPrnIchiranV3(int v);
void GetYubinSanshouV3(int* a, int* b, int* c);
char* GetYubinKenV3(char* buf);          // 32 bytes
void SetYubinKenV3(const char* text);
void GetMituNarabeV3(int* a, int* b, int* c);
void SetMituNarabeV3(int a, int b, int c);
void GetKoumokuMstSelV3(int* a, int* b);
void SetKoumokuMstSelV3(int a, int b);
void GetTankaKindV3(int* a, int* b);
void SetTankaKindV3(int a, int b);
char* GetFontV3(char* buf);              // 64 bytes
void SetFontV3(const char* face);
int GetPrnDevModeV3();    void SetPrnDevModeV3(int v);
int GetIchiranV3(int n);  void SetIchiranV3(int n, int v);
int GetCadModeV3();       void SetCadModeV3(int v);
int GetMstGroupSelV3();   void SetMstGroupSelV3(int v);
int GetIchiranRoumu2OffV3();
int GetInitHokyuurituV3();               // varo4.ini
int GetInitHiroiV3();                    // varo4.ini
int GetFuutouChuuiV3();   void SetFuutouChuuiV3(int v);
int GetYoushiSounyuuV3(); void SetYoushiSounyuuV3(int v);
int GetPrnDate1V3();
