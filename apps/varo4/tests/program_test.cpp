// The varo4 program started as the cabinet starts it: param.txt in the work folder, the
// estimate's window found by its title, closed as the user closes it, and a clean exit.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "uldratest/testsupport.h"
#include "viewfixture.h"

namespace {

class Varo4Program : public ViewEnv {
 protected:
  // The installed program (empty when the build installed none), started as the cabinet
  // starts it, with the system folder named by the start folder as an installation does.
  static std::string Installed() {
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    return dir && *dir ? std::string(dir) + "/varo4/varo4" : std::string();
  }
  bool Start(const std::string& program, SHELLEXECUTEINFO* info) {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    *info = SHELLEXECUTEINFO{};
    info->cbSize = sizeof *info;
    info->fMask = SEE_MASK_NOCLOSEPROCESS;
    file_ = plat::SuitePath(program);
    info->lpFile = file_.c_str();
    info->nShow = SW_SHOW;
    return ShellExecuteEx(info);
  }
  std::string file_;
};

TEST_F(Varo4Program, StartsOnTheEstimateAndEndsCleanly) {
  const std::string program = Installed();
  if (program.empty()) GTEST_SKIP() << "no suite folder";
  ASSERT_TRUE(std::filesystem::exists(program));
  auto s = Blank();
  s->rows[0] = VRow(21, "電気設備工事");
  WriteLevel1(s.get());
  // The customer's drawer with the estimate's record, which the parameters name.
  auto drawer = std::make_unique<cabinet::HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  cabinet::HikRecord& r = drawer->rec[0];
  r.flag = 1;
  r.kind = 0x11;
  cabinet::PutText(r.mituNo, "7");
  cabinet::PutText(r.kouji, "工事");
  cabinet::PutText(r.kenmei, "件名");
  cabinet::SetHikMark(r, 0x1234);
  cabinet::PutField(r.stem, "A0001");
  ASSERT_EQ(cabinet::WriteHikBlock((data + "T0001H.hik").c_str(), *drawer), 1);
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "1");
  std::strcpy(block[1], "1,100,100");
  std::strcpy(block[2], "0,T0001,T0001H,A0001");
  std::strcpy(block[3], "7");
  std::strcpy(block[5], "取引先");
  std::strcpy(block[7], "工事");
  std::strcpy(block[8], "件名");
  std::strcpy(block[17], "1,1");
  std::strcpy(block[18], cabinet::HandedHikText(r).c_str());
  ParamFileWrite(block);

  SHELLEXECUTEINFO info;
  ASSERT_TRUE(Start(program, &info));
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

// Started with an empty param.txt, varo4 names no estimate: its window carries the
// program's name, not the frame of an estimate's title without one.
TEST_F(Varo4Program, StartedWithoutAnEstimateShowsTheProgramsName) {
  const std::string program = Installed();
  if (program.empty()) GTEST_SKIP() << "no suite folder";
  ASSERT_TRUE(std::filesystem::exists(program));
  suite.Write(std::string((const char*)GetWorkDrv()) + "param.txt", "");
  SHELLEXECUTEINFO info;
  ASSERT_TRUE(Start(program, &info));
  // The frame under the title the program starts it with, or the one its start gives it.
  HWND frame = nullptr;
  const bool came = plat::test::WaitUntil([&] {
    frame = FindWindow(nullptr, "varo4");
    if (!frame) frame = FindWindow(nullptr, "- No. - ()");
    return frame != nullptr;
  }, 30000);
  ASSERT_TRUE(came) << plat::test::RegisteredTitles();
  // Answered once the start is through: the title is then the one it keeps.
  SendMessage(frame, WM_NULL, 0, 0);
  const std::string titles = plat::test::RegisteredTitles();
  EXPECT_EQ(titles.find("No."), std::string::npos) << titles;
  EXPECT_EQ(FindWindow(nullptr, "varo4"), frame) << titles;
  if (frame) PostMessage(frame, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hProcess);
}

}  // namespace
