// Suite settings file pirsel1.ini: tax, totals, rounding, labour and numbering.
// Access rules as in tirnel3/settings_general.h.
#pragma once
#include "plat/cstring.h"

// ---- Tax (section TAX) ------------------------------------------------------------------
int GetTaxIni(char* name, int* rate, int* form, int* disp);  // name buffer 100; returns *disp
// A null name or a value of -1 leaves that key untouched.
void SetTaxIni(const char* name, int rate, int form, int disp);
// Fields 1 to 7 of MODE; returns field 5 as stored, while its out value becomes 0 when
// the stored value is above 2.
int GetTaxModeIni(int* m1, int* m2, int* m3, int* m4, int* m5, int* m6, int* m7);
int SetTaxModeIni(int m1, int m2, int m3, int m4, int m5, int m6, int m7);
CString* GetInsideTaxNameIni(CString* out);
int SetInsideTaxNameIni(const char* name);

// ---- Total and special rows --------------------------------------------------------------
// (name buffer 100, form) -> form. GOUKEI, RUIKEI and CHUUKEI take SHOUKEI's form when
// their own is 0; the name stays their own.
int GetShoukeiIni(char* name, int* form);
int GetAreaShoukeiIni(char* name, int* form);
int GetGoukeiIni(char* name, int* form);
int GetRuikeiIni(char* name, int* form);
int GetChuukeiIni(char* name, int* form);
// Write NAME then FORM; return the result of the FORM write.
int SetShoukeiIni(const char* name, int form);
int SetAreaShoukeiIni(const char* name, int form);
int SetGoukeiIni(const char* name, int form);
int SetRuikeiIni(const char* name, int form);
int SetChuukeiIni(const char* name, int form);
int GetNebikiIni();
int GetMaekinIni();
int GetKeihiIni();
int SetNebikiIni(int form);
int SetMaekinIni(int form);
int SetKeihiIni(int form);

// ---- Rounding (section 端数) and calculation modes ------------------------------------------
// which 0 "工事項目合計", 3 "ｵﾌﾟｼｮﾝ", any other "工事項目"; the value as text (default "5").
char* GetHasuuPathIni(char* buf, int which);
// Writes values[0] as "工事項目合計" and values[3] as "ｵﾌﾟｼｮﾝ".
void SetHasuuPathIni(const int values[4]);
// which 0 "工事項目合計" (default 1), 1 "労務費", 2 "掛率指定経費", other "工事項目" (default 5).
int GetHasuuDecModeIni(int which);
int SetHasuuDecModeIni(const int* value);
int GetRiekiIni();
int SetRiekiIni(int value);
int GetGenkaKeisanIni();
int SetGenkaKeisanIni(int value);
int GetMinusMarkIni();
int SetMinusMarkIni(int value);
int GetInitRoumuhiIni();
int GetInitHokyuurituIni();
int GetInitHiroiIni();
void SetInitRoumuhiIni(int value);
void SetInitHokyuurituIni(int value);
void SetInitHiroiIni(int value);
int GetGenkaByTankaIni();
int SetGenkaByTankaIni(int value);
int GetGenkaChgIni();
int SetGenkaChgIni(int value);

// ---- Labour price sets ("労務費1", "労務費2") ---------------------------------------------------
// set 1 reads "労務費1", any other "労務費2"; every key through a buffer of 32, so name and
// unit (caller buffers of at least 32 bytes) hold at most 31 bytes. Returns *choice.
int GetRoumuTankaIni(int set, int* choice, char* name, char* unit, double* estimatePrice,
                     double* costPrice, int* allItems, int* rounding, int* flag);
void SetRoumuTankaIni(int set, int choice, const char* name, const char* unit, double estimatePrice,
                      double costPrice, int allItems, int rounding, int flag);

// ---- Numbering (section 見積No) ------------------------------------------------------------------
// document 1 = estimates, other = invoices; part 1..4 (4 is "見積4" for both); buffer 32.
// A part outside 1..4 leaves buf unchanged / writes nothing.
char* GetMituNoIni(char* buf, int document, int part);
int SetMituNoIni(const char* text, int document, int part);
