// Where the tests leave their pictures for a look: $ULDRA_SHOT_DIR, else "varo4-shots" in the
// run's output folder. The folder is made when missing.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "uldratest/testsupport.h"

inline std::string ShotDir() {
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) {
    std::filesystem::create_directories(dir);
    return dir;
  }
  return plat::test::RunOutputFolder("varo4-shots");
}
