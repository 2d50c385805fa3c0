#include "yeardelete.h"

#include <cstdio>

#include "cabinetops.h"
#include "leftovers.h"
#include "tirnel3/calc.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

int DeleteYearFiles(int y) {
  StemLock stems;
  if (!stems) return 0;
  char pattern[16];
  std::snprintf(pattern, sizeof pattern, "%02d*.*", GetFileHeaderYear(1997 + y));
  deletefile(GetGrpDrv().c_str(), pattern);
  deletefile(DataFolder(1).c_str(), pattern);
  deletefile(DataFolder(2).c_str(), pattern);
  return 1;
}
