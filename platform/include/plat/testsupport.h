// Test support: a private suite installation in a temporary folder.
//
// TempSuite points HOME, the XDG folders, the drive table (C: -> <tmp>/C, D: -> <tmp>/D)
// and the current folder (C:\) at a fresh temporary folder, and puts everything back (the
// variables as they were, the host working folder, the drive table and current folders
// re-read) and removes the folder when it goes. Tests build their fixtures inside it
// with the suite's own writers.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing {
class Environment;
}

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

// The recording child program (uldrakid in the test-program folder): started, it writes
// how it was started as key=value lines to the file $ULDRA_CHILD_RECORD names.
std::string ChildProgram();  // its host path
// Copies it to host path `host`, making the folders, runnable by its owner and group.
void InstallChildProgram(const std::string& host);
// Waits up to ms milliseconds for its record file at host path `host` and reads the
// key=value lines; empty when no file came.
std::map<std::string, std::string> WaitForChildRecord(const std::string& host, int ms = 10000);

// A window registry of the test program's own: a temporary folder named by
// $ULDRA_WINDOW_REGISTRY for the whole run (and for the peers the program starts),
// removed at the end, so that its windows never meet the user's running programs.
// Registered as a test environment; call once at namespace scope.
::testing::Environment* PrivateWindowRegistry();

}  // namespace plat::test
