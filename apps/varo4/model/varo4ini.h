// varo4's own settings files: "varo4.ini" (the user's choices between runs) and
// "addprn.ini" (print options shared with the cabinet program), both in the folder the
// program was started in.
//
// Every accessor reads or writes its file anew. Missing files, sections or keys give the
// defaults; integers are read from their leading digits and written "%d"; lists are comma
// joined and read field by field (an empty field ends the list, missing fields read 0 or
// empty); every value passes through the key's read buffer, so a longer value is cut
// before it is parsed.
#pragma once
#include <cstddef>

struct NebikiSetting;

// ---- Folder and paths ----------------------------------------------------------------------
// Records the current folder, whole, with a trailing backslash as the settings folder.
void SetIniFolder();
// folder + "varo4.ini" / "addprn.ini" into buf of size bytes (100 unless told). A path
// that does not fit is never cut into the name of another file: buf is then "".
char* GetVaro4IniPath(char* buf, size_t size = 100);
char* GetAddPrnIniPath(char* buf, size_t size = 100);

// ---- HISTORY: screen, input and window ------------------------------------------------------
int GetHistScrKanma();        void SetHistScrKanma(int v);
int GetHistScrSymbol();       void SetHistScrSymbol(int v);
int GetHistScrDentaku();      void SetHistScrDentaku(int v);
int GetHistScrCounter();      void SetHistScrCounter(int v);
int GetHistScrTanni();        void SetHistScrTanni(int v);
int GetHistScrBikou();        void SetHistScrBikou(int v);
int GetHistScrKubun();        void SetHistScrKubun(int v);
int GetHistScrBukake();       void SetHistScrBukake(int v);
int GetHistScrPavrel();
int GetHistScrEditMode();     void SetHistScrEditMode(int v);
// Seven scales in percent; a value below 40 or above 100 reads as 80.
void GetHistScrFont(int* a, int* b, int* c, int* d, int* e, int* f, int* g);
void SetHistScrFont(int a, int b, int c, int d, int e, int f, int g);
char* GetHistFont(char* buf);  // buffer 64
void SetHistFont(const char* face);
int GetHistKingakuDecimal();  void SetHistKingakuDecimal(int v);
int GetHistTankaDecimal();    void SetHistTankaDecimal(int v);
int GetHistDecimalDigits();   void SetHistDecimalDigits(int v);
int GetHistEditRows();        void SetHistEditRows(int v);
int GetHistScrollRows(int* rows17, int* rows25);  // returns the second
void SetHistScrollRows(int rows17, int rows25);
int GetHistMoveOption();      void SetHistMoveOption(int v);
int GetHistInputHist();       void SetHistInputHist(int v);
int GetHistScrButtonLock(int* a, int* b, int* c);
void SetHistScrButtonLock(int a, int b, int c);
int GetHistEnterMove();       void SetHistEnterMove(int v);
int GetHistHiroiButton(int* a, int* b, int* c, int* d, int* e);
void SetHistHiroiButton(int a, int b, int c, int d, int e);
int GetHistHiroiBlankRow();   void SetHistHiroiBlankRow(int v);
int GetHistSuuTankaOrder();   void SetHistSuuTankaOrder(int v);
int GetHistGenkaRituFlag();   void SetHistGenkaRituFlag(int v);
int GetHistTankaWeight();     void SetHistTankaWeight(int v);
int GetHistKoumokuRowNo();    void SetHistKoumokuRowNo(int v);
int GetHistKeihiTankaDisp();
int GetHistKeihiKikakuHide();
int GetHistZaiBoxPos(int* a, int* b, int* c);
void SetHistZaiBoxPos(int a, int b, int c);
int GetHistZaiListBoxSize(int* a, int* b, int* c, int* d, int* e);
void SetHistZaiListBoxSize(int a, int b, int c, int d, int e);
int GetHistPavrelPos(int* a, int* b, int* c, int* d, int* e);
void SetHistPavrelPos(int a, int b, int c, int d, int e);
void GetHistPavrelArea(double* a, double* b, double* c);
void SetHistPavrelArea(double a, double b, double c);  // "%.2lf,%.2lf,%.2lf"
int GetHistCadMode();         void SetHistCadMode(int v);

// ---- HISTORY: defaults of sheet editing -----------------------------------------------------
void GetHistScrNebiki(NebikiSetting* s);
void SetHistScrNebiki(const NebikiSetting* s);  // empty texts written as "NULL"
int GetHistNiniWarikake();    void SetHistNiniWarikake(int v);
int GetHistNarabekae(int* key, int* prefixLen);
void SetHistNarabekae(int key, int prefixLen);
// name and unit: caller buffers of 100 bytes.
int GetHistTosuu(char* name, int* count, char* unit);
void SetHistTosuu(const char* name, int count, const char* unit);  // "%s,%d,%s"
// Null out-pointers are skipped; returns the fourth.
int GetHistSijizai(int* a, int* b, int* c, int* d);
void SetHistSijizai(int a, int b, int c, int d);
char* GetHistMaekin(char* buf);  // buffer 100
void SetHistMaekin(const char* text);
int GetHistZaiGroup(int* trade, int* b, int* c, int* d);
void SetHistZaiGroup(int trade, int b, int c, int d);
int GetHistZaiKubun();        void SetHistZaiKubun(int v);
int GetHistKoumokuMstSel(int* a, int* b);  // returns the second
void SetHistKoumokuMstSel(int a, int b);
// Returns the fifth; written "%d,%.0lf,%d,%d,%d".
int GetHistKingakuChousei(int* mode, double* unit, int* c, int* d, int* e);
void SetHistKingakuChousei(int mode, double unit, int c, int d, int e);
int GetHistHokyuRitu();       void SetHistHokyuRitu(int v);
int GetHistHiroi();           void SetHistHiroi(int v);
int GetHistGoukeiHasuu();     void SetHistGoukeiHasuu(int v);
int GetHistKeihiHasuu(int n); void SetHistKeihiHasuu(int n, int v);

// ---- HISTORY: print choices and contents ----------------------------------------------------
int GetHistPrnPaperSize();    void SetHistPrnPaperSize(int v);
int GetHistPrnKind();         void SetHistPrnKind(int v);
int GetHistPrnForm();         void SetHistPrnForm(int v);
int GetHistPrnType(int* a, int* b, int* c);
void SetHistPrnType(int a, int b, int c);
// Enclosure stamp: on/choice from "印刷在中", the choice's text (buffer of at least 41).
int GetHistPrnZaichuu(int* on, int* choice, char* text);
void SetHistPrnZaichuu(int on, int choice, const char* text);
char* GetHistPrnZaichuuText(int choice, char* buf);  // buffer 20: at most 19 bytes
int GetHistPrnBikouHist();    void SetHistPrnBikouHist(int v);
// document 1 estimates, 2 invoices, 3 delivery notes; buf of at least 64 bytes.
char* GetHistPrnBikou(char* buf, int document, int a, int b);
void SetHistPrnBikou(const char* text, int document, int a, int b);
char* GetHistKeishou(char* buf);  // buffer 64
void SetHistKeishou(const char* text);
int GetHistPrnJishaName();    void SetHistPrnJishaName(int v);
int GetHistPrnHikae();        void SetHistPrnHikae(int v);
int GetHistPrnDeviceMode();   void SetHistPrnDeviceMode(int v);
void GetHistPrnFuutou(int* face, int* kind);
void SetHistPrnFuutou(int face, int kind);
int GetHistPrnDateFlag(int* a, int* b);
void SetHistPrnDateFlag(int a, int b);
int GetHistPrnDate2();        void SetHistPrnDate2(int v);
int GetHistPrnDate3(int* a, int* b, int* c);
void SetHistPrnDate3(int a, int b, int c);
int GetHistPrnDateNonNum();   void SetHistPrnDateNonNum(int v);
int GetHistPrnAtesakiTitle(int* a, int* b, int* c, int* d);
void SetHistPrnAtesakiTitle(int a, int b, int c, int d);
int GetHistPrnNoFlag();       void SetHistPrnNoFlag(int v);
int GetHistPrnKoumokuNo(int* a, int* b);
void SetHistPrnKoumokuNo(int a, int b);
int GetHistPrnTankaFlag();    void SetHistPrnTankaFlag(int v);
int GetHistPrnYenMark();      void SetHistPrnYenMark(int v);
char* GetHistPrnKingakuSuffix(char* buf);  // buffer 8
void SetHistPrnKingakuSuffix(const char* text);
int GetHistPrnZero();         void SetHistPrnZero(int v);
int GetHistPrnNebiki();       void SetHistPrnNebiki(int v);
int GetHistPrnSymbol();       void SetHistPrnSymbol(int v);
int GetHistPrnSymbolWidth();  void SetHistPrnSymbolWidth(int v);

// ---- HISTORY: layout of statement pages -----------------------------------------------------
int GetHistPrnKoumokuZaiPos();     void SetHistPrnKoumokuZaiPos(int v);
int GetHistUchiwakeRenzoku();      void SetHistUchiwakeRenzoku(int v);
int GetHistRenzokuKoumokuZero();   void SetHistRenzokuKoumokuZero(int v);
int GetHistRenzokuNoBlank();       void SetHistRenzokuNoBlank(int v);
int GetHistNoChuuKoumokuName();    void SetHistNoChuuKoumokuName(int v);
int GetHistNoGedanGoukei();        void SetHistNoGedanGoukei(int v);
int GetHistGedanKeisen();          void SetHistGedanKeisen(int v);
int GetHistKoumokuLeft();          void SetHistKoumokuLeft(int v);
int GetHistKeihiWidth();           void SetHistKeihiWidth(int v);
int GetHistPrnPageFlag();          void SetHistPrnPageFlag(int v);
int GetHistPrnPageOption();        void SetHistPrnPageOption(int v);
int GetHistPrnPageUchiwake();      void SetHistPrnPageUchiwake(int v);
int GetHistPrnKoujiSoukatsu();     void SetHistPrnKoujiSoukatsu(int v);
int GetHistUchiwakeTitleOut();     void SetHistUchiwakeTitleOut(int v);
int GetHistUchiwakeTitleSep();     void SetHistUchiwakeTitleSep(int v);
int GetHistUchiwakeTitle2Line();   void SetHistUchiwakeTitle2Line(int v);
int GetHistOldGenkaLayout();       void SetHistOldGenkaLayout(int v);
int GetHistGenkaLayoutNoKousuu2(); void SetHistGenkaLayoutNoKousuu2(int v);
int GetHistGenkaTaxBudget();       void SetHistGenkaTaxBudget(int v);
int GetHistKagamiTax();            void SetHistKagamiTax(int v);
int GetHistTaxGedan();             void SetHistTaxGedan(int v);

// ---- Auxiliary palettes, cursor moves, duplicate materials, column widths -------------------
// Palettes: 1 calculator, 2 unit, 3 remark, 4 counter, 5 category; others the calculator.
void GetAuxInputPos(int palette, int* x, int* y);
void SetAuxInputPos(int palette, int x, int y);
// Zero options: 4 counter, 5 advance payment, others the calculator.
int GetAuxZeroOption(int kind);
void SetAuxZeroOption(int kind, int value);
// The move code stored for a column, or defaultMove when none is set (-1 or missing).
int GetAuxMove(const char* column, int defaultMove, int vertical, int n);
void SetAuxMove(const char* column, int move, int vertical, int n);
void GetZaiChoufukuCond(int* name, int* spec, int* unit, int* price, int* costPrice,
                        int* labor1, int* labor2);
void SetZaiChoufukuCond(int name, int spec, int unit, int price, int costPrice, int labor1,
                        int labor2);
// Column widths in 1/10000 of the grid width: nineteen of the normal and cost layouts
// (key 4 normal program, 5 single-sheet mode) and seventeen of the third layout.
enum { kSheetPos2Count = 19, kSheetPos3Count = 17 };
void GetSheetPos2(int key, int widths[kSheetPos2Count]);
void SetSheetPos2(int key, const int widths[kSheetPos2Count]);  // a 0 is written as 1
void GetSheetPos2Default(int key, int widths[kSheetPos2Count]);
void GetSheetPos3(int widths[kSheetPos3Count]);
void SetSheetPos3(int widths[kSheetPos3Count]);  // a 0 becomes 1, in the file and here
void GetSheetPos3Default(int ignored, int widths[kSheetPos3Count]);

// ---- addprn.ini ------------------------------------------------------------------------------
int GetAddPrnFuutouChuui();  int SetAddPrnFuutouChuui(int v);
int GetAddPrnPaperInsert();  int SetAddPrnPaperInsert(int v);
int GetAddPrnDate1();        int SetAddPrnDate1(int v);
