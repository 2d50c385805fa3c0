// Test support for programs typed into through a real input method (scripts/with-ime).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace plat::test {

// True when the test runs under the input method. The input method's Qt module finds its
// bus through a file under XDG_CONFIG_HOME, which a TempSuite moves into its own folder:
// the bus folder the run set up is linked there, so that the program (whose window layer
// starts after the suite) reaches the input method.
inline bool UnderInputMethod() {
  namespace fs = std::filesystem;
  const char* ime = std::getenv("ULDRA_IME");
  const char* run = std::getenv("ULDRA_IME_CONFIG");
  const char* now = std::getenv("XDG_CONFIG_HOME");
  if (!ime || !*ime) return false;
  if (run && now && fs::path(run) != fs::path(now)) {
    std::error_code ec;
    const fs::path link = fs::path(now) / "ibus";
    if (!fs::exists(fs::symlink_status(link, ec))) {
      fs::create_directories(now, ec);
      fs::create_directory_symlink(fs::path(run) / "ibus", link, ec);
    }
  }
  return true;
}

}  // namespace plat::test
