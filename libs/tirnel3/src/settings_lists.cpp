// Comma lists of pirsel1.ini: drawing defaults, window rectangles, backup, digitizer
// tablet and launcher animation.
#include <string>
#include <vector>

#include "plat/crt.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Packs related integers into one comma list per key and unpacks them by position. Getters go
// through a shared reader that splits the stored text, or the default when the key is missing, and
// then hand the fields out one by one. Setters print the same fields in the same order, so a
// change of order or count has to be made on both sides. Window rectangles differ in having no
// default, which lets the caller learn that none was stored.
std::vector<std::string> ReadList(const char* section, const char* key, const char* def, int buf,
                                  size_t fields) {
  return SplitList(ReadText(SuiteFile(), section, key, def, buf), fields);
}

// Stores field i through out (when given); missing fields store 0.
void Store(int* out, const std::vector<std::string>& f, size_t i) {
  if (out) *out = FieldInt(f, i);
}

const char kTablet[] = "ﾃﾞｼﾞﾀｲｻﾞ";
const char kTabletKey[] = "通信設定";
}  // namespace

int GetVeskoHistIni(int* a, int* b, int* c, int* d, int* e) {
  auto f = ReadList("HISTORY", "VESKO", "1,1,1,1,1", 100, 5);
  Store(a, f, 0);
  Store(b, f, 1);
  Store(c, f, 2);
  Store(d, f, 3);
  Store(e, f, 4);
  return FieldInt(f, 4);
}

int SetVeskoHistIni(int a, int b, int c, int d, int e) {
  char buf[80];
  // Five integers of at most 11 characters, four commas and the terminator need 60 bytes, so 80
  // are enough.
  crt_sprintf(buf, "%d,%d,%d,%d,%d", a, b, c, d, e);
  return WriteText(SuiteFile(), "HISTORY", "VESKO", buf);
}

int GetWindowIni(RECT* r, int n) {
  char key[24];
  crt_sprintf(key, "WIN%d", n);
  std::string v = ReadText(SuiteFile(), "???", key, "", 100);
  // No stored rectangle: r keeps what the caller put there, so its own defaults survive a return
  // of 0.
  if (v.empty()) return 0;
  auto f = SplitList(v, 4);
  if (r) {
    // The stored order is top, bottom, left, right, not the member order of RECT. SetWindowIni
    // prints it the same way, so "10,400,20,600" gives top 10 and right 600.
    r->top = FieldInt(f, 0);
    r->bottom = FieldInt(f, 1);
    r->left = FieldInt(f, 2);
    r->right = FieldInt(f, 3);
  }
  return 1;
}

int SetWindowIni(const RECT* r, int n) {
  if (!r) return 0;
  char key[24], buf[80];
  crt_sprintf(key, "WIN%d", n);
  crt_sprintf(buf, "%d,%d,%d,%d", (int)r->top, (int)r->bottom, (int)r->left, (int)r->right);
  return WriteText(SuiteFile(), "???", key, buf);
}

int GetBackupInfoIni(char* drive, int* year, int* masters, int* days, int* option) {
  // The default has four fields only, so the fifth reads 0.
  auto f = ReadList("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", "0:,0,0,14", 32, 5);
  if (drive) CopyOut(drive, FieldText(f, 0), 32);
  Store(year, f, 1);
  Store(masters, f, 2);
  Store(days, f, 3);
  Store(option, f, 4);
  return FieldInt(f, 4);
}

int SetBackupInfoIni(const char* drive, int year, int masters, int days, int option) {
  std::string v = crt_format("%s,%d,%d,%d,%d", drive ? drive : "", year, masters, days, option);
  return WriteText(SuiteFile(), "SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO", v.c_str());
}

int GetDegitizerComIni(int* height, int* width, int* resolution, int* port, int* baud,
                       int* dataBits, int* stopBits, int* parity) {
  auto f = ReadList(kTablet, kTabletKey, "310,460,10,1,9600,7,2,0", 100, 8);
  int* outs[8] = {height, width, resolution, port, baud, dataBits, stopBits, parity};
  // The order of outs is the field order of the list. Null pointers are skipped by Store, and a
  // shorter stored list leaves the remaining outputs at 0, not at the defaults above.
  for (size_t i = 0; i < 8; ++i) Store(outs[i], f, i);
  return FieldInt(f, 7);
}

int SetDegitizerComIni(int height, int width, int resolution, int port, int baud, int dataBits,
                       int stopBits, int parity) {
  char buf[160];
  crt_sprintf(buf, "%d,%d,%d,%d,%d,%d,%d,%d", height, width, resolution, port, baud, dataBits,
              stopBits, parity);
  return WriteText(SuiteFile(), kTablet, kTabletKey, buf);
}

int GetAnimeInfoIni(int* a, int* b, int* c, int* d, int* e, int* f, int* g) {
  auto fl = ReadList("ANIME", "MODE", "0,80,20,20,45,500,20", 100, 7);
  int* outs[7] = {a, b, c, d, e, f, g};
  for (size_t i = 0; i < 7; ++i) Store(outs[i], fl, i);
  // The last field is returned even when g is null; with the key missing that is 20.
  return FieldInt(fl, 6);
}
