// The varo4 program started as the cabinet starts it: param.txt in the work folder, the
// estimate's window found by its title, closed as the user closes it, and a clean exit.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/param.h"
#include "viewfixture.h"

namespace {

class Varo4Program : public ViewEnv {};

TEST_F(Varo4Program, StartsOnTheEstimateAndEndsCleanly) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
  const std::string program = std::string(dir) + "/varo4/varo4";
  ASSERT_TRUE(std::filesystem::exists(program));
  // The start folder names the system folder, as an installation does.
  suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
  auto s = Blank();
  s->rows[0] = VRow(21, "電気設備工事");
  WriteLevel1(s.get());
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "1");
  std::strcpy(block[1], "1,100,100");
  std::strcpy(block[2], "0,T0001,T0001H,A0001");
  std::strcpy(block[3], "7");
  std::strcpy(block[5], "取引先");
  std::strcpy(block[7], "工事");
  std::strcpy(block[8], "件名");
  ParamFileWrite(block);

  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  const std::string file = plat::SuitePath(program);
  info.lpFile = file.c_str();
  info.nShow = SW_SHOW;
  ASSERT_TRUE(ShellExecuteEx(&info));
  const char* title = "取引先- No.7 - 工事(件名)";
  HWND frame = nullptr;
  for (int i = 0; i < 300 && !frame; ++i) {
    frame = FindWindow(nullptr, title);
    if (!frame) Sleep(50);
  }
  if (!frame) {
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    ADD_FAILURE() << "program state " << code;
    TerminateProcess(info.hProcess, 1);
  }
  ASSERT_NE(frame, nullptr) << "the estimate's window never came";
  PostMessage(frame, WM_CLOSE, 0, 0);
  const DWORD waited = WaitForSingleObject(info.hProcess, 20000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  ASSERT_EQ(WAIT_OBJECT_0, waited);
  DWORD code = 99;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  EXPECT_EQ(0u, code);
}

}  // namespace
