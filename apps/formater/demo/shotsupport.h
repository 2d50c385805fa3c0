// What the designer's picture programs share: the folder the pictures go to, a picture of
// a window, and a private installation with the layouts a new installation starts with.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "formini.h"
#include "plat/files.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/windowpictures.h"
#include "tirnel3/startup.h"

inline std::string& ShotFolder() {
  static std::string folder = ".";
  return folder;
}

inline void Shot(HWND hwnd, const std::string& name) {
  plat::PumpMessages(300);
  const std::string path = ShotFolder() + "/" + name + ".png";
  if (!plat::test::SaveWindowPng(hwnd, path)) std::fprintf(stderr, "no picture %s\n", path.c_str());
}

// C:\ULDRA\ with its start folder current and the installed layouts.
inline void PrepareDesignerInstallation(plat::test::TempSuite& suite) {
  plat::MakeDirs("C:\\ULDRA\\start");
  plat::MakeDirs("C:\\ULDRA\\LAYOUT");
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n");
  std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT", suite.host("C:\\ULDRA\\LAYOUT"),
                        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  _chdir("C:\\ULDRA\\start");
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  SaveStartDir();
}
