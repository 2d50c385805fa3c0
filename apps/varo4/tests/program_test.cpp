// The varo4 program started as the cabinet starts it: param.txt in the work folder, the
// estimate's window found by its title, closed as the user closes it, and a clean exit.
// Under a window manager (scripts/with-wm) also a close request that comes while varo4 says
// it could not open the estimate handed over.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "handover.h"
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

  // The customer's drawer with the estimate's record A0001, and param.txt naming it as the
  // cabinet writes it: the record handed over carries `handedMark`, the drawer's `mark`.
  void HandOver(unsigned mark, unsigned handedMark) {
    auto s = Blank();
    s->rows[0] = VRow(21, "電気設備工事");
    WriteLevel1(s.get());
    HandOverAsTheCabinet(data, mark, handedMark);
  }
  // Why the installed program cannot be run under a window manager here; "" when it can.
  static std::string CannotRunWindowed(plat::test::XdoTool& xdo) {
    if (std::string(plat::test::WindowPlatform()) != "xcb") return "needs a window manager (scripts/with-wm)";
    if (!xdo.available()) return "no xdotool";
    return Installed().empty() ? "no suite folder" : "";
  }
  // The program started as the cabinet starts it, in the launcher's folder of the
  // installation, the cabinet beside it the recording stand-in (*record: what it records).
  int StartAsTheCabinet(plat::test::ProgramOwner& programs, const std::string& program, std::string* record) {
    suite.Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    *record = suite.host("C:\\cabinet-started.txt");
    setenv("ULDRA_CHILD_RECORD", record->c_str(), 1);
    plat::test::InstallChildProgram(suite.host("C:\\ULDRA\\varo3\\varo3"));
    return programs.Start({program}, {"ULDRA_CWD=C:\\ULDRA\\start"});
  }
  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(plat::HostPath(data)))
      if (e.is_regular_file()) {
        std::ifstream f(e.path(), std::ios::binary);
        files[e.path().string()] = std::string((std::istreambuf_iterator<char>(f)), {});
      }
    return files;
  }
  std::string file_;
};

TEST_F(Varo4Program, StartsOnTheEstimateAndEndsCleanly) {
  const std::string program = Installed();
  if (program.empty()) GTEST_SKIP() << "no suite folder";
  ASSERT_TRUE(std::filesystem::exists(program));
  ASSERT_NO_FATAL_FAILURE(HandOver(0x1234, 0x1234));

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

// Another record under the stem than the one handed over: varo4 says it cannot open it and
// goes back to the cabinet. A close request (the launcher's, the window manager's) while that
// box is up waits for it; once the box is answered varo4 starts the cabinet and ends as it
// does without one, having written nothing. varo4 runs in its folder of an installation of
// the test's own, the cabinet beside it the recording stand-in.
TEST_F(Varo4Program, CloseRequestDuringTheRefusedOpenWaitsForTheBox) {
  const char* const kBoxCaption = "varo4";   // varo4's boxes carry the program's name
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (const std::string why = CannotRunWindowed(xdo); !why.empty()) GTEST_SKIP() << why;
  const std::string program = Installed();
  ASSERT_TRUE(std::filesystem::exists(program));
  ASSERT_NO_FATAL_FAILURE(HandOver(0x5678, 0x1234));
  const auto before = DataFiles();
  std::string record;
  const int pid = StartAsTheCabinet(programs, program, &record);
  ASSERT_GT(pid, 0);
  const char* title = "取引先- No.7 - 工事(件名)";
  HWND frame = nullptr;
  const bool came = plat::test::WaitUntil([&] { return (frame = FindWindow(nullptr, title)) != nullptr; }, 30000);
  ASSERT_TRUE(came) << plat::test::RegisteredTitles();
  ASSERT_NE(xdo.WaitShown(kBoxCaption, 30000), 0u) << "the box that the estimate cannot be opened never came";
  PostMessage(frame, WM_CLOSE, 0, 0);
  SendMessage(frame, WM_NULL, 0, 0);   // the close has reached varo4 (or varo4 went with it)
  // The box is answered as the user answers it; a box gone with the program is none.
  int status = -1;
  bool shown = false;
  plat::test::WaitUntil([&] {
    shown = !xdo.Shown(kBoxCaption).empty();
    return shown || (status = programs.WaitForExit(pid, 0)) != -1;
  }, 30000);
  if (shown) {
    EXPECT_TRUE(xdo.Activate(kBoxCaption) && xdo.Key("Return"));
    status = programs.WaitForExit(pid, 30000);
  }
  ASSERT_NE(status, -1) << "varo4 did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "varo4 did not end cleanly: " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                                 : "exit " + std::to_string(WEXITSTATUS(status)));
  EXPECT_FALSE(plat::test::WaitForChildRecord(record, 30000).empty()) << "varo4 did not go back to the cabinet";
  EXPECT_TRUE(DataFiles() == before) << "a file of the data folder was written";
}

// A Ctrl-Z in texts the cabinet hands over (部署, fax) is a byte of those texts: the lines
// after them, the identity among them, still arrive, and varo4 opens the estimate handed over
// without a word, and ends cleanly when it is closed.
TEST_F(Varo4Program, ACtrlZInAHandedTextLeavesTheIdentityWhole) {
  const char* const kBoxCaption = "varo4";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (const std::string why = CannotRunWindowed(xdo); !why.empty()) GTEST_SKIP() << why;
  const std::string program = Installed();
  ASSERT_NO_FATAL_FAILURE(HandOver(0x1234, 0x1234));
  char block[PARAM_LINES][PARAM_SLOT] = {};
  ParamFileRead(block);
  std::strcpy(block[6], "工務\x1a部");
  std::strcpy(block[16], "03-1234-\x1a");
  ParamFileWrite(block);
  std::string record;
  const int pid = StartAsTheCabinet(programs, program, &record);
  ASSERT_GT(pid, 0);
  HWND frame = nullptr;
  ASSERT_TRUE(plat::test::WaitUntil([&] { return (frame = FindWindow(nullptr, "取引先- No.7 - 工事(件名)")) != nullptr; },
                                    30000))
      << plat::test::RegisteredTitles();
  SendMessage(frame, WM_NULL, 0, 0);  // answered once its start, with the open, is through
  const bool refused = !xdo.Shown(kBoxCaption).empty();
  EXPECT_FALSE(refused) << "varo4 did not open the estimate handed over";
  if (refused) xdo.Activate(kBoxCaption) && xdo.Key("Return");
  if (IsWindow(frame)) PostMessage(frame, WM_CLOSE, 0, 0);
  const int status = programs.WaitForExit(pid, 30000);
  ASSERT_NE(status, -1) << "varo4 did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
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
