// The estimate the varo4 targets open and write: stem A0001 in the estimate data folder of a
// fuzz installation, made once per process.
#pragma once
#include <string>

#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"
#include "plat/files.h"
#include "startparam.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

inline const std::string& FuzzEstimateStem() {
  static const std::string stem = [] {
    tirnel3::fuzz::Install();
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    SetIniFolder();
    plat::MakeDirs(GetDataDrv(1).c_str());
    return std::string(GetDataDrv(1).c_str()) + "A0001";
  }();
  return stem;
}
