// Layout groups (layout.ini) and the layout options of pirsel1.ini.
#include <cstring>
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/settings_print.h"

using namespace tirnel3::ini;

namespace {
// Keeps ten layout group names in layout.ini and a handful of layout options in the suite's ini
// file. The names travel through fixed slots of 64 bytes, while the options are single integers
// or, for the initial groups, a pair in one comma list. Each call opens its file by path and
// nothing is cached, so a getter sees what the last setter stored.
const char kGroups[] = "ｸﾞﾙｰﾌﾟ";
}

void GetLayoutIni(char names[10][64]) {
  if (!names) return;
  const std::string file = LayoutFile();
  for (int i = 0; i < 10; ++i) {
    memset(names[i], 0, 64);
    char key[8];
    // Keys count from 1 while slots count from 0: names[0] is key "1" and names[9] is key "10".
    crt_sprintf(key, "%d", i + 1);
    CopyOut(names[i], ReadText(file, kGroups, key, "", 64), 64);
  }
}

void SetLayoutIni(const char names[10][64]) {
  if (!names) return;
  const std::string file = LayoutFile();
  for (int i = 0; i < 10; ++i) {
    char key[8];
    crt_sprintf(key, "%d", i + 1);
    // A slot is 64 bytes; one that lacks its terminator is taken up to its end.
    std::string name(names[i], strnlen(names[i], 64));
    WriteText(file, kGroups, key, name.c_str());
  }
}

int GetInitLayoutGroupIni(int* first, int* second) {
  auto f = SplitList(ReadText(SuiteFile(), "SYSTEM", "初期ｸﾞﾙｰﾌﾟ", "1,2", 12), 2);
  if (first) *first = FieldInt(f, 0);
  if (second) *second = FieldInt(f, 1);
  // The count tells a full pair from a partial one: "3" alone gives first 3, second 0 and returns
  // 1.
  return (int)f.size();
}

int SetInitLayoutGroupIni(int first, int second) {
  char buf[40];
  crt_sprintf(buf, "%d,%d", first, second);
  return WriteText(SuiteFile(), "SYSTEM", "初期ｸﾞﾙｰﾌﾟ", buf);
}

// The unnamed argument is ignored, so every value reads the same key.
int GetExOptionIni(int) { return ReadInt(SuiteFile(), "拡張ｵﾌﾟｼｮﾝ", "形式ｸﾞﾙｰﾌﾟ", "0", 100); }
void SetExOptionIni(int, int value) { WriteInt(SuiteFile(), "拡張ｵﾌﾟｼｮﾝ", "形式ｸﾞﾙｰﾌﾟ", value); }

int GetLayoutSaportIni() { return ReadInt(SuiteFile(), "SYSTEM", "形式ｻﾎﾟｰﾄ", "1", 100); }
int SetLayoutSaportIni(int value) { return WriteInt(SuiteFile(), "SYSTEM", "形式ｻﾎﾟｰﾄ", value); }
int GetLayoutMemoIni() { return ReadInt(SuiteFile(), "SYSTEM", "形式ﾒﾓ", "0", 12); }
void SetLayoutMemoIni(int value) { WriteInt(SuiteFile(), "SYSTEM", "形式ﾒﾓ", value); }
int GetInitHikaeIni() { return ReadInt(SuiteFile(), "SYSTEM", "初期控え印刷", "1", 100); }
int SetInitHikaeIni(int value) { return WriteInt(SuiteFile(), "SYSTEM", "初期控え印刷", value); }
