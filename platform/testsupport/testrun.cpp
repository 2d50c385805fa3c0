// Start-up of every suite test program: its run folder, and an owner for the programs
// each test starts.
//
// The run folder (window registry, atom tables, the output of started programs) is
// <build>/test-run/<program>/ as the test's environment names it; $ULDRA_TEST_RUN_ROOT
// moves it, so that several runs of one build at once never share one (the stress test).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "plat/childoutput.h"
#include "uldratest/testsupport.h"

namespace {

void MakeFolders(const std::string& path) {
  for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
    mkdir(path.substr(0, p).c_str(), 0700);
}

struct TestRun {
  TestRun() {
    // A test program that another test started (a peer) ends with its starter, also
    // when the starter crashed before its owner could end it.
    if (const char* starter = getenv("ULDRA_TEST_STARTER")) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if ((long)getppid() != atol(starter)) _exit(125);
      unsetenv("ULDRA_TEST_STARTER");
    }
    const char* root = getenv("ULDRA_TEST_RUN_ROOT");
    for (const char* var : {"ULDRA_WINDOW_REGISTRY", "ULDRA_ATOM_DIR", "ULDRA_CHILD_OUTPUT"}) {
      const char* v = getenv(var);
      if (!v || !*v) continue;
      std::string value = v;
      const std::string mark = "/test-run/";
      size_t at = value.find(mark);
      if (root && *root && at != std::string::npos) {
        value = std::string(root) + "/" + value.substr(at + mark.size());
        setenv(var, value.c_str(), 1);
      }
      if (std::string(var) == "ULDRA_CHILD_OUTPUT") MakeFolders(value);
    }
    plat::test::SendChildOutputToTheNamedFile();
    plat::test::OwnProgramsPerTest();
  }
} g_testRun;

}  // namespace
