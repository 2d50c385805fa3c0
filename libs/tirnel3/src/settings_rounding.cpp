// Rounding, calculation modes and the initial values of a new sheet in pirsel1.ini.
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Stores rounding choices, calculation modes and starting values for a new sheet, nearly all as
// one integer per key. The rounding keys share one section and can be read either as text or as a
// number, so the two families of accessors see each other's writes. The remaining pairs pass
// straight to the shared integer reader and writer, with the default given in the getter.
const char kHasuu[] = "端数";
const char kTotal[] = "工事項目合計";
const char kOption[] = "ｵﾌﾟｼｮﾝ";
const char kItems[] = "工事項目";
}  // namespace

char* GetHasuuPathIni(char* buf, int which) {
  // Selector 0 reads the total, 3 the option and every other value the item key. The result is
  // text, so a caller that needs a number must convert it.
  const char* key = which == 0 ? kTotal : which == 3 ? kOption : kItems;
  return CopyOut(buf, ReadText(SuiteFile(), kHasuu, key, "5", 100), 100);
}

void SetHasuuPathIni(const int values[4]) {
  // A null array leaves the file untouched.
  if (!values) return;
  const std::string file = SuiteFile();
  WriteInt(file, kHasuu, kTotal, values[0]);
  WriteInt(file, kHasuu, kOption, values[3]);
}

int GetHasuuDecModeIni(int which) {
  // The same key "工事項目合計" defaults to 1 here but to "5" through GetHasuuPathIni.
  switch (which) {
    case 0: return ReadInt(SuiteFile(), kHasuu, kTotal, "1", 100);
    case 1: return ReadInt(SuiteFile(), kHasuu, "労務費", "5", 100);
    case 2: return ReadInt(SuiteFile(), kHasuu, "掛率指定経費", "5", 100);
    // Selectors outside 0 to 2 land here, on the key that GetHasuuPathIni reads for 1 and 2.
    default: return ReadInt(SuiteFile(), kHasuu, kItems, "5", 100);
  }
}

int SetHasuuDecModeIni(const int* value) {
  if (!value) return 0;
  // This is the key SetHasuuPathIni fills from values[0], so the later of the two calls wins.
  return WriteInt(SuiteFile(), kHasuu, kTotal, *value);
}

// Three modes use the key name "default", each in a section of its own; the section name is what
// keeps them apart.
int GetRiekiIni() { return ReadInt(SuiteFile(), "利益計算", "default", "0", 32); }
int SetRiekiIni(int value) { return WriteInt(SuiteFile(), "利益計算", "default", value); }
int GetGenkaKeisanIni() { return ReadInt(SuiteFile(), "原価計算", "default", "0", 32); }
int SetGenkaKeisanIni(int value) { return WriteInt(SuiteFile(), "原価計算", "default", value); }
int GetMinusMarkIni() { return ReadInt(SuiteFile(), "ﾏｲﾅｽ記号", "default", "0", 32); }
int SetMinusMarkIni(int value) { return WriteInt(SuiteFile(), "ﾏｲﾅｽ記号", "default", value); }

// These three start at 1 when the key is missing. A key that is present but empty parses to 0
// instead.
int GetInitRoumuhiIni() { return ReadInt(SuiteFile(), "SYSTEM", "初期労務費", "1", 12); }
int GetInitHokyuurituIni() { return ReadInt(SuiteFile(), "SYSTEM", "初期補給率", "1", 12); }
int GetInitHiroiIni() { return ReadInt(SuiteFile(), "SYSTEM", "初期拾数", "1", 12); }
void SetInitRoumuhiIni(int value) { WriteInt(SuiteFile(), "SYSTEM", "初期労務費", value); }
void SetInitHokyuurituIni(int value) { WriteInt(SuiteFile(), "SYSTEM", "初期補給率", value); }
void SetInitHiroiIni(int value) { WriteInt(SuiteFile(), "SYSTEM", "初期拾数", value); }

int GetGenkaByTankaIni() { return ReadInt(SuiteFile(), "SYSTEM", "単価原価率", "0", 100); }
int SetGenkaByTankaIni(int value) { return WriteInt(SuiteFile(), "SYSTEM", "単価原価率", value); }
int GetGenkaChgIni() { return ReadInt(SuiteFile(), "SYSTEM", "原価調整率", "0", 100); }
int SetGenkaChgIni(int value) { return WriteInt(SuiteFile(), "SYSTEM", "原価調整率", value); }
