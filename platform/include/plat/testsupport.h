// Test support: a private suite installation in a temporary folder.
//
// TempSuite points HOME, the XDG folders, the drive table (C: -> <tmp>/C, D: -> <tmp>/D)
// and the current folder (C:\) at a fresh temporary folder, and puts everything back (the
// variables as they were, the host working folder, the drive table and current folders
// re-read) and removes the folder when it goes. Tests build their fixtures inside it
// with the suite's own writers.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

class TempSuite {
 public:
  TempSuite();
  ~TempSuite();
  TempSuite(const TempSuite&) = delete;
  TempSuite& operator=(const TempSuite&) = delete;
  const std::string& root() const { return root_; }      // host path of the temporary folder
  std::string host(const std::string& suitePath) const;  // host path of a suite path
  // Writes / reads a whole file by suite path (binary).
  void Write(const std::string& suitePath, const std::string& bytes) const;
  std::string Read(const std::string& suitePath) const;
  bool Exists(const std::string& suitePath) const;
 private:
  std::string root_;
  std::string savedCwd_;
  std::vector<std::pair<std::string, std::string>> savedEnv_;  // variables set before, with values
};

// Host folder of the test programs the build made ($ULDRA_TEST_BIN).
std::string TestBinFolder();

}  // namespace plat::test
