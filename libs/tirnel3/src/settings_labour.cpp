// Labour price sets "労務費1" and "労務費2" of pirsel1.ini.
#include <string>

#include "plat/crt.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_io.h"

using namespace tirnel3::ini;

namespace {
// Reads and writes two labour price sets in the suite's ini file; set 1 picks the first section
// and every other number the second. The getter fills the outputs whose pointers are given and
// returns the choice, while the setter rewrites four keys. Prices, switches and rounding share one
// comma list, so both sides must keep the same field order.
const char* Section(int set) { return set == 1 ? "労務費1" : "労務費2"; }
double FieldNumber(const std::vector<std::string>& f, size_t i) {
  return i < f.size() ? crt_atof(f[i].c_str()) : 0.0;
}
}  // namespace

int GetRoumuTankaIni(int set, int* choice, char* name, char* unit, double* estimatePrice,
                     double* costPrice, int* allItems, int* rounding, int* flag) {
  const std::string file = SuiteFile();
  const char* section = Section(set);
  // Every key goes through a buffer of 32 bytes.
  const int c = ReadInt(file, section, "選択", "1", 32);
  if (choice) *choice = c;
  if (name) CopyOut(name, ReadText(file, section, "名称", "", 32), 32);
  // The default has four fields, so without the key flag has no field and reads 0, while allItems
  // reads 1.
  auto f = SplitList(ReadText(file, section, "単価", "0,0,1,0", 32), 5);
  if (estimatePrice) *estimatePrice = FieldNumber(f, 0);
  if (costPrice) *costPrice = FieldNumber(f, 1);
  // The switches are compared as numbers with 1.0; a missing field is 0.
  if (allItems) *allItems = FieldNumber(f, 2) == 1.0 ? 1 : 0;
  if (rounding) *rounding = FieldInt(f, 3);
  if (flag) *flag = FieldNumber(f, 4) == 1.0 ? 1 : 0;
  std::string u = ReadText(file, section, "単位", "", 32);
  // Tested after the read, so a key stored with no text gets this unit as well as a missing key.
  if (u.empty()) u = "式";
  if (unit) CopyOut(unit, u, 32);
  return c;
}

void SetRoumuTankaIni(int set, int choice, const char* name, const char* unit, double estimatePrice,
                      double costPrice, int allItems, int rounding, int flag) {
  const std::string file = SuiteFile();
  const char* section = Section(set);
  WriteInt(file, section, "選択", choice);
  WriteText(file, section, "名称", name);
  // Prices lose their fraction here: 1234.56 is stored as 1235.
  std::string prices = crt_format("%.0lf,%.0lf,%d,%d,%d", estimatePrice, costPrice,
                                  allItems == 1 ? 1 : 0, rounding, flag == 1 ? 1 : 0);
  WriteText(file, section, "単価", prices.c_str());
  WriteText(file, section, "単位", unit);
}
