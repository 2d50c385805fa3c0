// Section "HISTORY" of varo4.ini: screen, input, editing-default and print keys.
#include <cstring>
#include <initializer_list>

#include "nebiki.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/settings_io.h"
#include "varo4ini.h"
#include "varo4ini_io.h"

using namespace varo4ini;
namespace ini = tirnel3::ini;

// Makes the getter and setter of one key together, so both use the same key text:
// HIST_INT(EditRows, ...) defines GetHistEditRows and SetHistEditRows. A search for the full
// function name will not find a definition. The default is given as text, in the form it would
// have in the file.
#define HIST_INT(Name, key, def, buf)                              \
  int GetHist##Name() { return HistInt(key, def, buf); }           \
  void SetHist##Name(int v) { HistSetInt(key, v); }
// For keys that are only read through these accessors; no setter is made.
#define HIST_INT_RO(Name, key, def, buf) \
  int GetHist##Name() { return HistInt(key, def, buf); }

namespace {
// Reads a list of integers into the places given (a null one is passed over); returns the
// last field.
int HistInts(const char* key, const char* def, int buf, std::initializer_list<int*> out) {
  // The number of pointers sets the number of fields, so the default text of each caller should
  // hold as many values as the list has places.
  auto v = HistList(key, def, buf, out.size());
  size_t i = 0;
  // The index moves on for a null pointer too, so leaving out one place does not shift the fields
  // after it.
  for (int* p : out) PutInt(p, v, i++);
  // The list must not be empty, or size() - 1 would wrap round. The last field is returned even if
  // its pointer is null.
  return ini::FieldInt(v, out.size() - 1);
}
// The format decides how many of the five numbers are written. Arguments beyond its last %d are
// ignored, so a pair can pass "%d,%d" and leave c, d and e at 0. A format with more than five
// would read past the arguments.
void SetList(const char* key, const char* fmt, int a, int b, int c = 0, int d = 0, int e = 0) {
  HistSetText(key, crt_format(fmt, a, b, c, d, e).c_str());
}
// Texts of the discount defaults are never empty in the file.
std::string NullIfEmpty(const char* s) { return (s && *s) ? std::string(s) : "NULL"; }
// Undoes NullIfEmpty: the word NULL in the file comes back as an empty string. A text that really
// reads "NULL" therefore comes back empty as well.
void CopyNullText(char* dst, const std::string& s, int cap) {
  if (s == "NULL") {
    dst[0] = 0;
  } else {
    ini::CopyOut(dst, s, cap);
  }
}
}  // namespace

// ---- Screen, input and window ----------------------------------------------------------------
HIST_INT(ScrKanma, "画面ｶﾝﾏ有無", "1", 100)
HIST_INT(ScrSymbol, "画面ｼﾝﾎﾞﾙ有無", "1", 100)
HIST_INT(ScrDentaku, "画面電卓有無", "1", 100)
HIST_INT(ScrCounter, "画面ｶｳﾝﾀ有無", "1", 100)
HIST_INT(ScrTanni, "画面単位有無", "1", 100)
HIST_INT(ScrBikou, "画面備考有無", "1", 100)
HIST_INT(ScrKubun, "画面区分有無", "1", 100)
HIST_INT(ScrBukake, "画面歩掛有無", "1", 100)
HIST_INT_RO(ScrPavrel, "画面Pavrel有無", "1", 64)
HIST_INT(ScrEditMode, "画面編集ﾓｰﾄﾞ", "0", 100)

void GetHistScrFont(int* a, int* b, int* c, int* d, int* e, int* f, int* g) {
  // All seven sizes are read from one entry; null pointers are passed over after the range check.
  auto v = HistList("画面ﾌｫﾝﾄ", "80,80,80,80,100,100,100", 100, 7);
  int* out[7] = {a, b, c, d, e, f, g};
  for (size_t i = 0; i < 7; ++i) {
    int x = ini::FieldInt(v, i);
    // Any size outside 40 to 100 becomes 80, also in the last three fields, whose default is 100.
    // A stored 120 in the fifth field thus gives 80.
    if (x < 40 || x > 100) x = 80;
    if (out[i]) *out[i] = x;
  }
}
// Writes the sizes as they come; the range is applied only when GetHistScrFont reads them back.
void SetHistScrFont(int a, int b, int c, int d, int e, int f, int g) {
  HistSetText("画面ﾌｫﾝﾄ", crt_format("%d,%d,%d,%d,%d,%d,%d", a, b, c, d, e, f, g).c_str());
}

// The caller's buffer must have room for 64 bytes; its size is not passed in and cannot be checked
// here.
char* GetHistFont(char* buf) {
  return ini::CopyOut(buf, HistText("フォント", "ＭＳ ゴシック", 64), 64);
}
void SetHistFont(const char* face) { HistSetText("フォント", face); }

HIST_INT(KingakuDecimal, "金額少数点", "2", 100)
HIST_INT(TankaDecimal, "単価少数点", "2", 100)
HIST_INT(DecimalDigits, "少数桁数", "0", 12)
HIST_INT(EditRows, "編集行数", "1", 100)

int GetHistScrollRows(int* rows17, int* rows25) {
  // The first field is for 17 rows and the second for 25, with defaults 9 and 17. The return value
  // is the second one, as HistInts returns the last field.
  return HistInts("ｽｸﾛｰﾙ行数", "9,17", 12, {rows17, rows25});
}
void SetHistScrollRows(int rows17, int rows25) { SetList("ｽｸﾛｰﾙ行数", "%d,%d", rows17, rows25); }

HIST_INT(MoveOption, "移動ｵﾌﾟｼｮﾝ", "0", 100)
HIST_INT(InputHist, "文字入力履歴", "1", 100)

int GetHistScrButtonLock(int* a, int* b, int* c) {
  // Returns c, the last of the three, not a combined state.
  return HistInts("画面BTNﾛｯｸ", "0,0,0", 100, {a, b, c});
}
void SetHistScrButtonLock(int a, int b, int c) { SetList("画面BTNﾛｯｸ", "%d,%d,%d", a, b, c); }

HIST_INT(EnterMove, "改行キー遷移", "0", 100)

int GetHistHiroiButton(int* a, int* b, int* c, int* d, int* e) {
  // Returns e; a caller that wants another button has to pass its pointer.
  return HistInts("拾出ﾎﾞﾀﾝ", "0,0,0,0,0", 100, {a, b, c, d, e});
}
void SetHistHiroiButton(int a, int b, int c, int d, int e) {
  SetList("拾出ﾎﾞﾀﾝ", "%d,%d,%d,%d,%d", a, b, c, d, e);
}

HIST_INT(HiroiBlankRow, "拾出空行", "1", 100)
HIST_INT(SuuTankaOrder, "数単価順", "0", 12)
HIST_INT(GenkaRituFlag, "原価率有無", "0", 100)
HIST_INT(TankaWeight, "単価重み反映有無", "0", 100)
HIST_INT(KoumokuRowNo, "項目切替時の行番号反映", "0", 100)
HIST_INT_RO(KeihiTankaDisp, "経費単価表示", "1", 100)
HIST_INT_RO(KeihiKikakuHide, "経費規格非表示", "0", 64)

int GetHistZaiBoxPos(int* a, int* b, int* c) {
  // Without an entry the fields are 0, 300 and 300; the result is the third.
  return HistInts("材料ﾎﾞｯｸｽ位置", "0,300,300", 100, {a, b, c});
}
void SetHistZaiBoxPos(int a, int b, int c) { SetList("材料ﾎﾞｯｸｽ位置", "%d,%d,%d", a, b, c); }

int GetHistZaiListBoxSize(int* a, int* b, int* c, int* d, int* e) {
  // The five defaults 35, 27, 14, 14 and 10 add up to 100. Nothing here holds stored values to
  // that sum.
  return HistInts("材料名称ﾘｽﾄﾎﾞｯｸｽｻｲｽﾞ", "35,27,14,14,10", 64, {a, b, c, d, e});
}
void SetHistZaiListBoxSize(int a, int b, int c, int d, int e) {
  SetList("材料名称ﾘｽﾄﾎﾞｯｸｽｻｲｽﾞ", "%d,%d,%d,%d,%d", a, b, c, d, e);
}

int GetHistPavrelPos(int* a, int* b, int* c, int* d, int* e) {
  return HistInts("Pavrel位置", "0,0,0,0,0", 32, {a, b, c, d, e});
}
void SetHistPavrelPos(int a, int b, int c, int d, int e) {
  SetList("Pavrel位置", "%d,%d,%d,%d,%d", a, b, c, d, e);
}

// Goes round HistInts and PutInt because the fields have decimals, which an integer read would
// lose.
void GetHistPavrelArea(double* a, double* b, double* c) {
  auto v = HistList("Pavrel面積", "1,1,1", 32, 3);
  double* out[3] = {a, b, c};
  for (size_t i = 0; i < 3; ++i)
    if (out[i]) *out[i] = crt_atof(ini::FieldText(v, i).c_str());
}
// Two decimals are kept, so 0.126 is stored as 0.13 and reads back that way.
void SetHistPavrelArea(double a, double b, double c) {
  HistSetText("Pavrel面積", crt_format("%.2lf,%.2lf,%.2lf", a, b, c).c_str());
}

HIST_INT(CadMode, "CADMODE", "0", 12)

// ---- Defaults of sheet editing ---------------------------------------------------------------
void GetHistScrNebiki(NebikiSetting* s) {
  auto v = HistList("画面値引き", "計,値引き,小計,1,1,0,1,0,1,0", 100, 10);
  CopyNullText(s->name1, ini::FieldText(v, 0), sizeof s->name1);
  CopyNullText(s->name, ini::FieldText(v, 1), sizeof s->name);
  CopyNullText(s->name2, ini::FieldText(v, 2), sizeof s->name2);
  s->use1 = ini::FieldInt(v, 3);
  s->use2 = ini::FieldInt(v, 4);
  s->rate = ini::FieldInt(v, 5);
  s->rounding = ini::FieldInt(v, 6);
  s->roundTarget = ini::FieldInt(v, 7);
  s->form = ini::FieldInt(v, 8);
  // The amount is a double and is parsed as one, so large sums are not forced through an int.
  s->amount = crt_atof(ini::FieldText(v, 9).c_str());
}
// Empty names are written as NULL, which CopyNullText turns back into empty strings. The amount is
// written without decimals: 1234.6 becomes 1235.
void SetHistScrNebiki(const NebikiSetting* s) {
  std::string t = crt_format("%s,%s,%s,%d,%d,%d,%d,%d,%d,%.0lf", NullIfEmpty(s->name1).c_str(),
                             NullIfEmpty(s->name).c_str(), NullIfEmpty(s->name2).c_str(), s->use1,
                             s->use2, s->rate, s->rounding, s->roundTarget, s->form, s->amount);
  HistSetText("画面値引き", t.c_str());
}

HIST_INT(NiniWarikake, "任意割掛", "10", 100)

int GetHistNarabekae(int* key, int* prefixLen) {
  // Returns prefixLen, the second field; both default to 1.
  return HistInts("並替", "1,1", 100, {key, prefixLen});
}
void SetHistNarabekae(int key, int prefixLen) { SetList("並替", "%d,%d", key, prefixLen); }

// Mixes text and number: name and unit need 100 bytes each, and the return value is the count from
// the middle field. All three pointers may be null.
int GetHistTosuu(char* name, int* count, char* unit) {
  auto v = HistList("戸数", "戸数,1,式", 100, 3);
  if (name) ini::CopyOut(name, ini::FieldText(v, 0), 100);
  PutInt(count, v, 1);
  if (unit) ini::CopyOut(unit, ini::FieldText(v, 2), 100);
  return ini::FieldInt(v, 1);
}
// A null name or unit is written as an empty field, so the count stays in second place.
void SetHistTosuu(const char* name, int count, const char* unit) {
  HistSetText("戸数", crt_format("%s,%d,%s", name ? name : "", count, unit ? unit : "").c_str());
}

// Returns d, whose default is 0; the first field starts at 20.
int GetHistSijizai(int* a, int* b, int* c, int* d) {
  return HistInts("支持材", "20,0,1,0", 100, {a, b, c, d});
}
void SetHistSijizai(int a, int b, int c, int d) { SetList("支持材", "%d,%d,%d,%d", a, b, c, d); }

// The default text is the same word as the key. The buffer must have room for 100 bytes.
char* GetHistMaekin(char* buf) { return ini::CopyOut(buf, HistText("前金", "前金", 100), 100); }
void SetHistMaekin(const char* text) { HistSetText("前金", text); }

int GetHistZaiGroup(int* trade, int* b, int* c, int* d) {
  return HistInts("材料ｸﾞﾙｰﾌﾟ", "1,1,1,1", 100, {trade, b, c, d});
}
void SetHistZaiGroup(int trade, int b, int c, int d) {
  SetList("材料ｸﾞﾙｰﾌﾟ", "%d,%d,%d,%d", trade, b, c, d);
}

HIST_INT(ZaiKubun, "材料区分", "0", 100)

int GetHistKoumokuMstSel(int* a, int* b) {
  return HistInts("項目ﾏｽﾀ選択", "1,2", 12, {a, b});
}
void SetHistKoumokuMstSel(int a, int b) { SetList("項目ﾏｽﾀ選択", "%d,%d", a, b); }

// Cannot use HistInts because unit is a double outside, though the file holds it as a whole
// number. The return value is still the last field, e, with default 5.
int GetHistKingakuChousei(int* mode, double* unit, int* c, int* d, int* e) {
  auto v = HistList("金額調整", "1,0,10,1,5", 12, 5);
  PutInt(mode, v, 0);
  if (unit) *unit = (double)ini::FieldInt(v, 1);
  PutInt(c, v, 2); PutInt(d, v, 3); PutInt(e, v, 4);
  return ini::FieldInt(v, 4);
}
// The unit loses its decimals here, as the getter reads it as an integer: 0.6 is stored as 1.
void SetHistKingakuChousei(int mode, double unit, int c, int d, int e) {
  HistSetText("金額調整", crt_format("%d,%.0lf,%d,%d,%d", mode, unit, c, d, e).c_str());
}

HIST_INT(HokyuRitu, "初期補給率", "0", 12)
HIST_INT(Hiroi, "初期拾数", "0", 12)
HIST_INT(GoukeiHasuu, "合計端数", "0", 12)

int GetHistKeihiHasuu(int n) {
  // Each expense number has a key of its own, so n = 2 reads 経費2端数. The setter below must build
  // the same text.
  return HistInt(crt_format("経費%d端数", n).c_str(), "0", 12);
}
void SetHistKeihiHasuu(int n, int v) { HistSetInt(crt_format("経費%d端数", n).c_str(), v); }

// ---- Print choices and contents --------------------------------------------------------------
HIST_INT(PrnPaperSize, "印刷用紙ｻｲｽﾞ", "1", 100)
HIST_INT(PrnKind, "印刷種類ﾞ", "1", 100)
HIST_INT(PrnForm, "印刷形式", "1", 100)

int GetHistPrnType(int* a, int* b, int* c) {
  // Returns c, the third field; all three default to 1.
  return HistInts("印刷ﾀｲﾌﾟ", "1,1,1", 12, {a, b, c});
}
void SetHistPrnType(int a, int b, int c) { SetList("印刷ﾀｲﾌﾟ", "%d,%d,%d", a, b, c); }

namespace {
// Choices 0 to 2 and 4 to 6 share their wording in pairs, so 5 reads like 1. Choice 3 and any
// number above 6 have no preset text.
const char* ZaichuuDefault(int choice) {
  switch (choice) {
    case 0: case 4: return "見積書在中";
    case 1: case 5: return "請求書在中";
    case 2: case 6: return "納品書在中";
    default: return "";
  }
}
// Each choice has its own key and so keeps its own wording: choice 2 is read from 印刷在中2, with the
// preset only as the default.
std::string ZaichuuText(int choice) {
  return HistText(crt_format("印刷在中%d", choice).c_str(), ZaichuuDefault(choice), 41);
}
}  // namespace

// The choice must be read first, since it decides which text entry is fetched. Unlike the HistInts
// getters, this one returns the first field, the on flag. The text buffer needs 41 bytes.
int GetHistPrnZaichuu(int* on, int* choice, char* text) {
  auto v = HistList("印刷在中", "1,0", 100, 2);
  int c = ini::FieldInt(v, 1);
  PutInt(on, v, 0);
  if (choice) *choice = c;
  if (text) ini::CopyOut(text, ZaichuuText(c), 41);
  return ini::FieldInt(v, 0);
}
// The text is written only when on is exactly 1. Switching the mark off stores the flag and the
// choice but leaves the wording saved earlier as it was.
void SetHistPrnZaichuu(int on, int choice, const char* text) {
  SetList("印刷在中", "%d,%d", on, choice);
  // Cut so that the text reads back whole through its 41-byte buffer.
  if (on == 1)
    HistSetText(crt_format("印刷在中%d", choice).c_str(), plat::SjisCut(text ? text : "", 40).c_str());
}
// Copies with a limit of 20 bytes, against 41 in GetHistPrnZaichuu, so the two cannot share an
// assumption about buffer size.
char* GetHistPrnZaichuuText(int choice, char* buf) {
  return ini::CopyOut(buf, ZaichuuText(choice), 20);
}

HIST_INT(PrnBikouHist, "印刷備考履歴", "1", 100)

namespace {
// Document 1 is the estimate, 2 the invoice, and any other number uses the delivery prefix. The
// digits follow one another without a separator: (1, 2, 3) gives 印刷見積備考23. Keys stay distinct as
// long as a and b are single digits.
std::string BikouKey(int document, int a, int b) {
  const char* prefix = document == 1 ? "印刷見積備考" : document == 2 ? "印刷請求備考" : "印刷納品備考";
  return crt_format("%s%d%d", prefix, a, b);
}
}  // namespace

// The note has no preset text; the buffer must have room for 64 bytes.
char* GetHistPrnBikou(char* buf, int document, int a, int b) {
  return ini::CopyOut(buf, HistText(BikouKey(document, a, b).c_str(), "", 64), 64);
}
// A null text is stored as an empty one, which clears the note under that key.
void SetHistPrnBikou(const char* text, int document, int a, int b) {
  HistSetText(BikouKey(document, a, b).c_str(), text ? text : "");
}

char* GetHistKeishou(char* buf) { return ini::CopyOut(buf, HistText("敬称", "御中", 64), 64); }
void SetHistKeishou(const char* text) { HistSetText("敬称", text); }

HIST_INT(PrnJishaName, "自社名", "1", 100)
HIST_INT(PrnHikae, "印刷控え", "0", 100)
HIST_INT(PrnDeviceMode, "印刷ﾃﾞﾊﾞｲｽﾓｰﾄﾞ", "0", 100)

void GetHistPrnFuutou(int* face, int* kind) {
  // Face and kind are two separate keys, not fields of one list; a null pointer saves the read as
  // well as the store.
  if (face) *face = HistInt("封筒表", "1", 32);
  if (kind) *kind = HistInt("封筒種類", "1", 32);
}
// Two writes, one for each key that GetHistPrnFuutou reads.
void SetHistPrnFuutou(int face, int kind) {
  HistSetInt("封筒表", face);
  HistSetInt("封筒種類", kind);
}

int GetHistPrnDateFlag(int* a, int* b) {
  // Returns b, which defaults to 0 while a defaults to 1.
  return HistInts("印刷日付有無", "1,0", 64, {a, b});
}
void SetHistPrnDateFlag(int a, int b) { SetList("印刷日付有無", "%d,%d", a, b); }

HIST_INT(PrnDate2, "印刷日付2", "1", 100)

int GetHistPrnDate3(int* a, int* b, int* c) {
  // Returns the third field; missing entries give 1 for all three.
  return HistInts("印刷日付3", "1,1,1", 12, {a, b, c});
}
void SetHistPrnDate3(int a, int b, int c) { SetList("印刷日付3", "%d,%d,%d", a, b, c); }

HIST_INT(PrnDateNonNum, "印刷日付非数値", "0", 12)

int GetHistPrnAtesakiTitle(int* a, int* b, int* c, int* d) {
  // Returns d, the last of the four flags.
  return HistInts("印刷宛先ﾀｲﾄﾙ", "1,1,1,1", 12, {a, b, c, d});
}
void SetHistPrnAtesakiTitle(int a, int b, int c, int d) {
  SetList("印刷宛先ﾀｲﾄﾙ", "%d,%d,%d,%d", a, b, c, d);
}

HIST_INT(PrnNoFlag, "印刷NO有無", "1", 64)

int GetHistPrnKoumokuNo(int* a, int* b) {
  return HistInts("印刷項目No", "1,1", 12, {a, b});
}
void SetHistPrnKoumokuNo(int a, int b) { SetList("印刷項目No", "%d,%d", a, b); }

HIST_INT(PrnTankaFlag, "単価有無", "1", 64)
HIST_INT(PrnYenMark, "印刷円ﾏｰｸ有無", "1", 100)

char* GetHistPrnKingakuSuffix(char* buf) {
  // The shortest buffer of these getters: 8 bytes. The default suffix is a hyphen.
  return ini::CopyOut(buf, HistText("印刷金額末尾文字", "-", 8), 8);
}
void SetHistPrnKingakuSuffix(const char* text) { HistSetText("印刷金額末尾文字", text); }

HIST_INT(PrnZero, "印刷0", "0", 100)
HIST_INT(PrnNebiki, "印刷値引き有無", "1", 64)
HIST_INT(PrnSymbol, "印刷ｼﾝﾎﾞﾙ有無", "1", 100)
HIST_INT(PrnSymbolWidth, "印刷ｼﾝﾎﾞﾙ幅有無", "1", 100)

// ---- Layout of statement pages ---------------------------------------------------------------
HIST_INT(PrnKoumokuZaiPos, "印刷項目材料位置", "0", 100)
HIST_INT(UchiwakeRenzoku, "内訳連続", "0", 10)
HIST_INT(RenzokuKoumokuZero, "連続項目0", "0", 100)
HIST_INT(RenzokuNoBlank, "連続空白無", "0", 100)
HIST_INT(NoChuuKoumokuName, "中項目名無", "0", 100)
HIST_INT(NoGedanGoukei, "下段合計無", "0", 100)
HIST_INT(GedanKeisen, "下段罫線", "0", 100)
HIST_INT(KoumokuLeft, "項目左寄", "0", 100)
HIST_INT(KeihiWidth, "経費幅", "0", 100)
HIST_INT(PrnPageFlag, "ﾍﾟｰｼﾞ有無", "1", 64)
HIST_INT(PrnPageOption, "ﾍﾟｰｼﾞｵﾌﾟｼｮﾝ", "1", 64)
HIST_INT(PrnPageUchiwake, "ﾍﾟｰｼﾞ内訳", "1", 64)
HIST_INT(PrnKoujiSoukatsu, "工事総括有無", "1", 64)
HIST_INT(UchiwakeTitleOut, "内訳ﾀｲﾄﾙ外表示", "0", 64)
HIST_INT(UchiwakeTitleSep, "内訳ﾀｲﾄﾙ外区切", "1", 64)
HIST_INT(UchiwakeTitle2Line, "内訳ﾀｲﾄﾙ2行表示", "0", 64)
HIST_INT(OldGenkaLayout, "旧原価ﾚｲｱｳﾄ", "0", 100)
HIST_INT(GenkaLayoutNoKousuu2, "原価ﾚｲｱｳﾄ-工数2無", "0", 100)
HIST_INT(GenkaTaxBudget, "原価計算-消費税-見積予算", "0", 64)
HIST_INT(KagamiTax, "鏡項目での消費税有無", "0", 100)
HIST_INT(TaxGedan, "消費税下段表示", "0", 100)
