// Envelopes (fuutou.ini and the glue flaps of pirsel1.ini) and address seals.
#include <cstring>
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/settings_print.h"

using namespace tirnel3::ini;

// The row order is part of the lookup: row i belongs to page codes 10 + 2i and 11 + 2i, and
// FuutouNameOfPageCode computes the index without searching. A row inserted or moved would shift
// the names and so the ini keys built from them.
const FuutouKind kFuutouKinds[FUUTOU_KIND_COUNT] = {
    {"長1", 10, 260}, {"長2", 12, 260}, {"長3", 14, 260}, {"長40", 16, 260}, {"長4", 18, 260},
    {"角0", 20, 380}, {"角1", 22, 380}, {"角2", 24, 420}, {"角3", 26, 280}, {"角4", 28, 330},
    {"角5", 30, 330}, {"角6", 32, 270}, {"角7", 34, 240}, {"角8", 36, 260},
};

const char* FuutouNameOfPageCode(int pageCode) {
  // The 14 rows cover codes 10 to 37, two each. A code outside falls back to the first row, "長1",
  // which also keeps the index inside the table.
  if (pageCode < 10 || pageCode > 37) return kFuutouKinds[0].name;
  // Integer division joins the even and odd code of a pair: 24 and 25 both give index 7, "角2".
  return kFuutouKinds[(pageCode - 10) / 2].name;
}

// Direction 1 appends "縦", any other value "横": direction 1 with page code 14 makes "長3縦". The
// buffer must hold 16 bytes; a null one is handed back untouched.
char* FuutouKeyOf(int direction, int pageCode, char* buf) {
  if (!buf) return buf;
  std::string key = FuutouNameOfPageCode(pageCode);
  key += direction == 1 ? "縦" : "横";
  return CopyOut(buf, key, 16);
}

namespace {
// The text is copied into the returned string before the local buffer goes away.
std::string Key(int direction, int pageCode) {
  char buf[16];
  return FuutouKeyOf(direction, pageCode, buf);
}
// These sections share the keys of Key(), so one envelope in one direction has an entry in each of
// them.
const char kMargin[] = "印刷ﾏｰｼﾞﾝ";
const char kMarginType[] = "印刷ﾏｰｼﾞﾝﾀｲﾌﾟ";
const char kPosition[] = "印刷位置";
const char kInsert[] = "印刷挿入";
}  // namespace

void GetFuutouMergenIni(int direction, int pageCode, int xy[2]) {
  auto f = SplitList(ReadText(FuutouFile(), kMargin, Key(direction, pageCode).c_str(), "0,0", 100), 2);
  if (!xy) return;
  xy[0] = FieldInt(f, 0);
  xy[1] = FieldInt(f, 1);
}

void SetFuutouMergenIni(int direction, int pageCode, const int xy[2]) {
  if (!xy) return;
  // Large enough for any pair: two ints of at most 11 characters, a comma and the terminator take
  // 24 bytes.
  char buf[40];
  crt_sprintf(buf, "%d,%d", xy[0], xy[1]);
  WriteText(FuutouFile(), kMargin, Key(direction, pageCode).c_str(), buf);
}

// The type defaults to 1 when nothing is stored, unlike the print and insert positions, which
// default to 0.
int GetFuutouMergenTypeIni(int direction, int pageCode) {
  return ReadInt(FuutouFile(), kMarginType, Key(direction, pageCode).c_str(), "1", 100);
}
int GetFuutouMergenPrnPosIni(int direction, int pageCode) {
  return ReadInt(FuutouFile(), kPosition, Key(direction, pageCode).c_str(), "0", 100);
}
int GetFuutouMergenInsPosIni(int direction, int pageCode) {
  return ReadInt(FuutouFile(), kInsert, Key(direction, pageCode).c_str(), "0", 100);
}
void SetFuutouMergenTypeIni(int direction, int pageCode, int value) {
  WriteInt(FuutouFile(), kMarginType, Key(direction, pageCode).c_str(), value);
}
void SetFuutouMergenPrnPosIni(int direction, int pageCode, int value) {
  WriteInt(FuutouFile(), kPosition, Key(direction, pageCode).c_str(), value);
}
void SetFuutouMergenInsPosIni(int direction, int pageCode, int value) {
  WriteInt(FuutouFile(), kInsert, Key(direction, pageCode).c_str(), value);
}

// One value under the key "全て" for all envelopes, not one per envelope and direction.
int GetFuutouPaperSizeIni() { return ReadInt(FuutouFile(), "印刷用紙ｻｲｽﾞ", "全て", "0", 100); }
int SetFuutouPaperSizeIni(int value) { return WriteInt(FuutouFile(), "印刷用紙ｻｲｽﾞ", "全て", value); }

// Keyed by the envelope name alone, so both directions share the width. A stored entry wins over
// the table's default: "角2" without one gives 420, and a name not in the table gives 0. A null or
// empty name returns 0 without reading the file.
int GetPrnFuutouNorisiroIni(const char* envelopeName) {
  if (!envelopeName || !*envelopeName) return 0;
  const char* def = "0";
  // Declared outside the loop because def still points to it at the read below.
  char defBuf[16] = "0";
  for (const FuutouKind& k : kFuutouKinds) {
    if (strcmp(k.name, envelopeName) == 0) {
      crt_sprintf(defBuf, "%d", k.norisiroDefault);
      def = defBuf;
      break;
    }
  }
  return ReadInt(SuiteFile(), "封筒のりしろ", envelopeName, def, 100);
}

int SetPrnFuutouNorisiroIni(const char* envelopeName, int width) {
  if (!envelopeName || !*envelopeName) return 0;
  return WriteInt(SuiteFile(), "封筒のりしろ", envelopeName, width);
}

int GetAdressSheetIni() { return ReadInt(SuiteFile(), "SYSTEM", "住所ｼｰﾙ", "1", 12); }
int SetAdressSheetIni(int value) { return WriteInt(SuiteFile(), "SYSTEM", "住所ｼｰﾙ", value); }

// Sheet 1 uses "属性1"; every other number, not just 2, uses "属性2". Each has its own defaults, so
// sheet 2 without an entry gets width 840, height 420, left 200, secondLeft 1060 and top 230. Null
// outputs are skipped.
int GetAdressSheetAttrIni(int sheet, int* width, int* height, int* left, int* secondLeft, int* top) {
  const bool first = sheet == 1;
  auto f = SplitList(ReadText(SuiteFile(), "住所ｼｰﾙ", first ? "属性1" : "属性2",
                              first ? "830,360,210,1060,250" : "840,420,200,1060,230", 64),
                     5);
  int* outs[5] = {width, height, left, secondLeft, top};
  for (size_t i = 0; i < 5; ++i)
    if (outs[i]) *outs[i] = FieldInt(f, i);
  // The result is the number of fields in the split list, not a success flag.
  return (int)f.size();
}

// Writes the fields in the order GetAdressSheetAttrIni reads them, with the same choice of key for
// the sheet.
int SetAdressSheetAttrIni(int sheet, int width, int height, int left, int secondLeft, int top) {
  char buf[100];
  crt_sprintf(buf, "%d,%d,%d,%d,%d", width, height, left, secondLeft, top);
  return WriteText(SuiteFile(), "住所ｼｰﾙ", sheet == 1 ? "属性1" : "属性2", buf);
}
