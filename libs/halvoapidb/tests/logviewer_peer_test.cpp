// A log line reaches a viewer in another program: the test program starts itself again
// as the viewer, which writes every line it reads to a file and deletes its atom.
#include <gtest/gtest.h>

#include "plat/testsupport.h"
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
  setenv(kOutVar, out.c_str(), 1);
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  char* argv[] = {self, nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, self, nullptr, nullptr, argv, environ), 0);
  unsetenv(kOutVar);

  HWND h = nullptr;
  for (int i = 0; i < 200 && !h; ++i) {
    h = FindWindow(nullptr, "QORV_LOGVIEWER");
    if (!h) Sleep(50);
  }
  ASSERT_NE(h, nullptr);

  { Db db; }  // creating a drawing looks for the viewer
  const std::string line = "API_ELM   cross           0x7( 7 )";
  EXPECT_NE(QorvLog("API_ELM", "cross", 7), 0);
  std::string got;
  for (int i = 0; i < 100 && got.find(line) == std::string::npos; ++i) {
    Sleep(50);
    got = ReadAll(out);
  }
  EXPECT_EQ(got, line + "\n");
  EXPECT_EQ(GlobalFindAtom(line.c_str()), 0);  // the viewer deleted it

  EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));
  int status = -1;
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    Sleep(50);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The viewer's program ended: the next line is not posted, and the viewer is forgotten.
  EXPECT_EQ(QorvLog("API_ELM", "after", 8), 0);
}

}  // namespace
