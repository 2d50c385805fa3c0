// A log line reaches a viewer in another program: the test program starts itself again
// as the viewer, which writes every line it reads to a file and deletes its atom.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plat/atoms.h"
#include "plat/frame.h"
#include "plat/process.h"
#include "plat/window.h"
#include "qorv_fixture.h"

extern char** environ;
using namespace qtest;

namespace {

const char kOutVar[] = "ULDRA_QORV_VIEWER_OUT";

class FileViewer : public CFrameWnd {
 public:
  explicit FileViewer(const char* path) : out_(path) {}
  BOOL OnMessage(UINT msg, WPARAM, LPARAM l, LRESULT* r) override {
    if (msg != RegisterWindowMessage("RzVoLogMsg")) return FALSE;
    char buf[256] = {};
    GlobalGetAtomName((ATOM)l, buf, sizeof buf);
    GlobalDeleteAtom((ATOM)l);
    out_ << buf << "\n" << std::flush;
    *r = 0;
    return TRUE;
  }

 private:
  std::ofstream out_;
};

int RunViewer(const char* path) {
  auto* frame = new FileViewer(path);
  if (!frame->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW)) return 3;
  AfxSetMainWnd(frame);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}

struct ViewerLauncher {
  ViewerLauncher() {
    if (const char* p = getenv(kOutVar)) std::exit(RunViewer(p));
  }
} g_viewer;

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogViewerPeer, ALineTravelsAsAnAtomToAnotherProgramsViewer) {
  const std::string out = std::string(getenv("ULDRA_WINDOW_REGISTRY")) + "/lines.txt";
  plat::test::ProgramOwner owner;
  const int pid = owner.StartSelf({std::string(kOutVar) + "=" + out});
  ASSERT_GT(pid, 0);

  HWND h = nullptr;
  plat::test::WaitUntil([&] { return (h = FindWindow(nullptr, "QORV_LOGVIEWER")) != nullptr; }, 60000);
  ASSERT_NE(h, nullptr);

  { Db db; }  // creating a drawing looks for the viewer
  const std::string line = "API_ELM   cross           0x7( 7 )";
  EXPECT_NE(QorvLog("API_ELM", "cross", 7), 0);
  std::string got;
  plat::test::WaitUntil([&] { return (got = ReadAll(out)).find(line) != std::string::npos; }, 60000);
  EXPECT_EQ(got, line + "\n");
  EXPECT_EQ(GlobalFindAtom(line.c_str()), 0);  // the viewer deleted it

  EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));
  const int status = owner.WaitForExit(pid, 60000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The viewer's program ended: the next line is not posted, and the viewer is forgotten.
  EXPECT_EQ(QorvLog("API_ELM", "after", 8), 0);
}

}  // namespace
