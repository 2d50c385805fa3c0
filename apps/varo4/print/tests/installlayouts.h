// The layouts of a new installation, copied into the test's own suite (C:\LAYOUT), so that
// the print dialog reads, builds and draws statements as an installed program does.
#pragma once
#include <filesystem>
#include <string>

#include "plat/paths.h"

inline void CopyInstallLayouts() {
  std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT", plat::HostPath("C:\\LAYOUT"),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}
