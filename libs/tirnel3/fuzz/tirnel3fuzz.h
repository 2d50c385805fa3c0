// The installation the tirnel3 fuzz targets read from: start folder C:\ULDRA\start, system
// folder C:\ULDRA\, the master folders of the four trades and the data folders, made once
// per process; message boxes are answered and forgotten.
#pragma once
#include <memory>
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/startup.h"

namespace tirnel3::fuzz {

inline plat::MessageBoxScript& Install() {
  static std::unique_ptr<plat::MessageBoxScript> boxes = [] {
    uldra::fuzz::Root();
    plat::MakeDirs("C:\\ULDRA\\start");
    uldra::fuzz::SetSuiteFolder("C:\\ULDRA\\start");
    SetCwd();
    SetSystemDrv("C:\\ULDRA\\");
    for (int trade = 1; trade <= 4; ++trade) {
      plat::MakeDirs(GetMstDrv(trade, -1).c_str());
      plat::MakeDirs(GetMstDrv(trade, 0).c_str());
    }
    plat::MakeDirs(GetDataDrv(3).c_str());
    plat::MakeDirs("C:\\FUZZ");
    GetWorkDrv();
    return std::make_unique<plat::MessageBoxScript>();
  }();
  boxes->Clear();
  return *boxes;
}

// The file name of a trade's folder (trade 1, master set -1 or 0).
inline std::string MstFile(int set, const char* name) { return std::string(GetMstDrv(1, set).c_str()) + name; }

}  // namespace tirnel3::fuzz
