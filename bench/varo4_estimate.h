// What the estimate benches share: rows of a sheet, and a private installation with the
// screen bitmaps and an empty three-level estimate "A0001" of the first kind, which the
// estimate program is set to open (bench/varo4_sheet.h has a view on it).
#pragma once
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gavrin3/gavrin3.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

inline SheetRow BenchRow(int kind, const char* name, double qty, double price, int slot = 0, const char* spec = "") {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = (uint16_t)kind;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  std::strcpy(r.spec, spec);
  std::strcpy(r.unit, "m");
  r.takeoffQty = r.estimateQty = (float)qty;
  r.unitPrice = price;
  r.amount = qty * price;
  r.childSlot = (uint8_t)slot;
  return r;
}

// The stem (data folder + "A0001") of the new estimate.
inline std::string MakeBenchEstimate(plat::test::TempSuite& suite) {
  SetCwd();
  SetSystemDrv("C:\\");
  SetIniFolder();
  Varo4StartParam.runMode = 1;
  Varo4StartParam.mituKind = 1;
  std::strcpy(Varo4StartParam.mituStem, "A0001");
  const std::string data = (const char*)GetDataDrv(1);
  mymkdir(data.c_str());
  const std::string stem = data + "A0001";
  MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
  namespace fs = std::filesystem;
  fs::copy(fs::path(ULDRA_SOURCE_DIR) / "apps/varo4/res/bmp", suite.host("C:\\bmp"), fs::copy_options::recursive);
  return stem;
}
