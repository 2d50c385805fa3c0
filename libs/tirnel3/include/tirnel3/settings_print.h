// Suite settings for printers, envelopes, address seals, layouts and company texts:
// pirsel1.ini, fuutou.ini beside it in the start folder, and layout.ini in the system
// folder's layout folder. Access rules as in tirnel3/settings_general.h.
#pragma once

// ---- Printer slots, sections PRINTER1..PRINTER10 ---------------------------------------------
// fax 0: the slot's "device,driver,port" text ("(null)" for an empty slot). fax non-zero:
// the first printer of the machine whose name begins with "Microsoft FAX", as
// "device,driver,port", or "" when there is none. Buffer 100.
char* GetPrnDrvIni(int slot, char* buf, int fax);
const char* SetPrnDrvIni(int slot, const char* text);
// slot -1: the first slot 1..10 whose STDPRN begins with '1', else 1.
int GetStdPrnIni(int slot);
void SetStdPrnIni(int slot, int value);
// orientation 1 portrait (MERGETATEX/Y), any other landscape (MERGEYOKOX/Y).
void GetPrnMergeIni(int slot, int* x, int* y, int orientation);
void SetPrnMergeIni(int slot, int x, int y, int orientation);

// ---- Envelopes ----------------------------------------------------------------------------------
// The envelopes in page-code order: 長1, 長2, 長3, 長40, 長4, 角0 .. 角8. Envelope k
// (0-based) has the page codes 10 + 2k and 11 + 2k; its glue-flap default is in tenths
// of a millimetre.
struct FuutouKind {
  const char* name;     // Shift-JIS
  int firstPageCode;
  int norisiroDefault;  // "封筒のりしろ" default
};
enum : int { FUUTOU_KIND_COUNT = 14 };
extern const FuutouKind kFuutouKinds[FUUTOU_KIND_COUNT];
// Name of the envelope of a page code (any code outside 10..37 counts as 長1).
const char* FuutouNameOfPageCode(int pageCode);
// The fuutou.ini key: the envelope name followed by "縦" (direction 1) or "横" (other).
// buf of at least 16 bytes; returns buf.
char* FuutouKeyOf(int direction, int pageCode, char* buf);

// fuutou.ini, key FuutouKeyOf(direction, pageCode):
void GetFuutouMergenIni(int direction, int pageCode, int xy[2]);        // "印刷ﾏｰｼﾞﾝ" "0,0"
void SetFuutouMergenIni(int direction, int pageCode, const int xy[2]);  // "%d,%d"
int GetFuutouMergenTypeIni(int direction, int pageCode);                // "印刷ﾏｰｼﾞﾝﾀｲﾌﾟ" 1
int GetFuutouMergenPrnPosIni(int direction, int pageCode);              // "印刷位置" 0
int GetFuutouMergenInsPosIni(int direction, int pageCode);              // "印刷挿入" 0
void SetFuutouMergenTypeIni(int direction, int pageCode, int value);
void SetFuutouMergenPrnPosIni(int direction, int pageCode, int value);
void SetFuutouMergenInsPosIni(int direction, int pageCode, int value);
int GetFuutouPaperSizeIni();  // "印刷用紙ｻｲｽﾞ" / "全て", default 0
int SetFuutouPaperSizeIni(int value);
// pirsel1.ini "封筒のりしろ", key = envelope name; default by name, any other name 0.
int GetPrnFuutouNorisiroIni(const char* envelopeName);
int SetPrnFuutouNorisiroIni(const char* envelopeName, int width);

// ---- Address seals -----------------------------------------------------------------------------
int GetAdressSheetIni();  // SYSTEM "住所ｼｰﾙ", 1 = 2 x 7 seals, 2 = 2 x 6
int SetAdressSheetIni(int value);
// sheet 1 "属性1", any other "属性2"; returns the number of fields read.
int GetAdressSheetAttrIni(int sheet, int* width, int* height, int* left, int* secondLeft, int* top);
int SetAdressSheetAttrIni(int sheet, int width, int height, int left, int secondLeft, int top);

// ---- Layouts ------------------------------------------------------------------------------------
// layout.ini "ｸﾞﾙｰﾌﾟ", keys "1".."10": each slot cleared, then at most 63 bytes.
void GetLayoutIni(char names[10][64]);
void SetLayoutIni(const char names[10][64]);
int GetInitLayoutGroupIni(int* first, int* second);  // number of fields read
int SetInitLayoutGroupIni(int first, int second);
int GetExOptionIni(int ignored);
void SetExOptionIni(int ignored, int value);
int GetLayoutSaportIni();
int SetLayoutSaportIni(int value);
int GetLayoutMemoIni();
void SetLayoutMemoIni(int value);
int GetInitHikaeIni();
int SetInitHikaeIni(int value);

// ---- Own-company texts and footer -------------------------------------------------------------
// Set 1 lives in "自社情報" / "ﾌｯﾀｰ情報", set n in "自社情報<n>" / "ﾌｯﾀｰ情報<n>". Line keys
// "0".."7"; buffer 100. The attributes are shared by all sets: "自社情報" "属性<item>"
// (items 0..7 and 10) and "ﾌｯﾀｰ情報" "属性": seven integers and the face name (caller
// buffer of at least 64 bytes); font kind 1 gives "ＭＳ 明朝", 2 "ＭＳ ゴシック".
char* GetJishaInfoIni(int line, char* buf, int set);
void SetJishaInfoIni(int line, const char* text, int set);
char* GetFooterInfoIni(char* buf, int set);
void SetFooterInfoIni(const char* text, int set);
void GetJishaInfoAttrIni(int item, int* x, int* y, int* w, int* h, int* align, int* fontKind,
                         int* color, char* face);
void SetJishaInfoAttrIni(int item, int x, int y, int w, int h, int align, int fontKind, int color,
                         const char* face);
void GetFooterInfoAttrIni(int* x, int* y, int* w, int* h, int* align, int* fontKind, int* color,
                          char* face);
void SetFooterInfoAttrIni(int x, int y, int w, int h, int align, int fontKind, int color,
                          const char* face);
// The same on another file (the company-information file "jisha.ini").
char* _GetJishaInfoIni(int line, char* buf, int set, const char* file);
void _SetJishaInfoIni(int line, const char* text, int set, const char* file);
char* _GetFooterInfoIni(char* buf, int set, const char* file);
void _SetFooterInfoIni(const char* text, int set, const char* file);
void _GetJishaInfoAttrIni(int item, int* x, int* y, int* w, int* h, int* align, int* fontKind,
                          int* color, char* face, const char* file);
void _SetJishaInfoAttrIni(int item, int x, int y, int w, int h, int align, int fontKind, int color,
                          const char* face, const char* file);
void _GetFooterInfoAttrIni(int* x, int* y, int* w, int* h, int* align, int* fontKind, int* color,
                           char* face, const char* file);
void _SetFooterInfoAttrIni(int x, int y, int w, int h, int align, int fontKind, int color,
                           const char* face, const char* file);
