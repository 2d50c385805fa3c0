#include "yeardelete.h"

#include <cstdio>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "leftovers.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/calc.h"
#include "tirnel3/startup.h"

namespace {

bool IsMarksList(const std::string& name) { return plat::SjisFoldAscii(name).ends_with(".hkm"); }

// The plain files of folder matching pattern, the lists of former marks left out.
std::vector<std::string> YearFiles(const std::string& folder, const char* pattern) {
  std::vector<std::string> names;
  for (const plat::FileInfo& f : plat::ListFiles(folder + pattern))
    if (!f.isDir && f.name != "." && f.name != ".." && !IsMarksList(f.name)) names.push_back(f.name);
  return names;
}

}  // namespace

int DeleteYearFiles(int y) {
  StemLock stems;
  if (!stems) return 0;
  char pattern[16];
  std::snprintf(pattern, sizeof pattern, "%02d*.*", GetFileHeaderYear(1997 + y));
  // The marks of the year's drawers stay beside them, noted before anything goes: the year
  // may be made again, and its stems with it, while a program still holds one of its records.
  for (int kind : {1, 2})
    for (const std::string& name : YearFiles(DataFolder(kind), pattern)) {
      if (!plat::SjisFoldAscii(name).ends_with(".hik")) continue;
      std::string why;
      if (!cabinet::RememberHikMarks(DataFolder(kind) + name, &why)) {
        ReportListProblem(why);
        return 0;
      }
    }
  for (const std::string& folder : {std::string(GetGrpDrv().c_str()), DataFolder(1), DataFolder(2)})
    for (const std::string& name : YearFiles(folder, pattern))
      if (!DeleteFile((folder + name).c_str())) break;  // the first that stays ends that folder's
  return 1;
}
