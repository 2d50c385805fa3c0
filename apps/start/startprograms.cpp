#include "startprograms.h"

#include <cstdio>
#include <string>

#include "plat/crt.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "plat/window.h"
#include "startdesk.h"
#include "startids.h"
#include "startsettings.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"
#include "wembly3/wembly3.h"

namespace {

// The execution type goes into param.txt before the start is tried. A hand-off file
// that cannot be written stops the start: the program would open with a stale type.
bool WriteExecType(int type) {
  try {
    SetExecType(type);
    return true;
  } catch (const CFileException&) {
    MessageBox(nullptr, "パラメータファイルに書き込めませんでした。", "エラー", MB_OK);
    return false;
  }
}

void StartAndHandOver(const char* folder, const char* command, StartDesk& desk) {
  if (MyWinExec(folder, command) == 1) desk.EndLauncher();
}

void StartCabinet(int type, StartDesk& desk) {
  if (!WriteExecType(type)) return;
  StartAndHandOver("..\\varo3", "varo3", desk);
}

std::string CadFolder() {
  char buf[256] = {};
  return GetVeskoIni(buf, 1);
}

}  // namespace

bool RunStartCommand(unsigned id, StartDesk& desk) {
  switch (id) {
    case ID_MITSUMORI: StartCabinet(1, desk); return true;
    case ID_SEIKYUU: StartCabinet(2, desk); return true;
    case ID_PRINT_MITSU: StartCabinet(8, desk); return true;
    case ID_PRINT_SEIKYUU: StartCabinet(9, desk); return true;
    case ID_TANPYOU:
      if (desk.WindowExists(START_TITLE_TANPYOU)) {
        desk.MoveLauncherBehind();
      } else if (WriteExecType(1)) {
        StartAndHandOver("..\\varo5", "varo5", desk);
      }
      return true;
    case ID_KIHON:
      if (desk.WindowExists(START_TITLE_KIHON)) desk.MoveLauncherBehind();
      else StartAndHandOver("..\\quenz", "quenz", desk);
      return true;
    case ID_KEISIKI:
      // The designer's title changes with the layout it edits; it always begins so.
      if (desk.WindowWithPrefixExists(START_TITLE_KEISIKI)) desk.MoveLauncherBehind();
      else StartAndHandOver("..\\formater", "formater", desk);
      return true;
    case ID_CLOCK:
      if (!desk.WindowExists(START_TITLE_CLOCK)) MyWinExec("..\\samvet", "samvet");
      return true;
    default:
      return false;
  }
}

void RunCadProgram(DWORD waitMs) {
  const std::string cad = CadFolder();
  FILE* def = plat::fopen((cad + "CadAppCmd.def").c_str(), "r");
  if (!def) {
    MessageBox(nullptr, "図面ｼｽﾃﾑがﾏｯﾁしていません。", "図面編集", MB_OK);
    return;
  }
  char line[256] = {};
  if (!fgets(line, sizeof line, def)) line[0] = 0;  // read, not used
  fclose(def);

  const std::string atr = cad + "SETTEI\\to_cad.atr";
  if (FILE* f = plat::fopen(atr.c_str(), "w")) {
    fputs("10\n", f);
    fclose(f);
  }
  const std::string program = cad + "main.exe";
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = program.c_str();
  info.lpParameters = "";
  info.nShow = SW_SHOWNORMAL;
  const bool started = ShellExecuteEx(&info) != FALSE;
  if (started && info.hProcess) {
    WaitForSingleObject(info.hProcess, waitMs);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);  // not acted on
    CloseHandle(info.hProcess);
  }
  DeleteFile(atr.c_str());
  if (!started) MessageBox(nullptr, "図面ｼｽﾃﾑがありません。", "図面編集", MB_OK);
}

void RestoreCadMenu() {
  WritePrivateProfileString("SYSTEM", "CADMODE", "0", "cadmode.ini");
  const std::string cad = CadFolder();
  static const char* const kFiles[3][2] = {
      {"recv2menu.ini", "menu.ini"}, {"recv2tmenu.ini", "tmenu.ini"}, {"recv2tool.ini", "tool.ini"}};
  char cwd[1024] = {};
  std::string here = _getcwd(cwd, sizeof cwd) ? cwd : "";
  for (const auto& f : kFiles) {
    const std::string from = plat::JoinSuitePath(here, f[0]);
    const std::string to = cad + "config\\" + f[1];
    if (!CopyFile(from.c_str(), to.c_str(), FALSE)) {
      std::string text;
      if (!plat::FileExists(from)) {
        text = std::string(f[0]) + "ﾌｧｲﾙがありません。";
      } else {
        text = "基本構成の初期設定（図面ｼｽﾃﾑ環境）のﾊﾟｽが設定されていません.。";
      }
      MessageBox(nullptr, text.c_str(), "Zelvo", MB_OK);
      return;
    }
  }
  MessageBox(nullptr, "Zelvoﾒﾆｭを戻しました。", "Zelvo", MB_OK);
}

const char* StartBuildNumber() { return "Build 1.0.0"; }

void OpenManual(bool shiftDown) {
  if (shiftDown) {
    MessageBox(nullptr, StartBuildNumber(), "ﾋﾞﾙﾄﾞ番号", MB_OK);
    return;
  }
  char cwd[1024] = {};
  std::string path = _getcwd(cwd, sizeof cwd) ? cwd : "";
  path = plat::JoinSuitePath(path, "start.pdf");
  HINSTANCE r = ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if ((intptr_t)r < 32) MessageBox(nullptr, "ファイルが見つかりませんでした。", "エラー", MB_OK);
}

void CloseHandedOverWindow(StartDesk& desk) {
  char title[256] = {};
  // An empty logged title names no program: untitled windows are left alone.
  if (!GetOmbrikLog("TITLE", title) || !title[0] || !desk.WindowExists(title)) return;
  // A program that saves or restores the whole data (the suite started again meanwhile) is
  // not closed under its work: it is left to finish, and the user is told.
  plat::FileLock working(SaveRestoreWorkLockFile());
  if (!working.TryLock() && working.Busy()) {
    MessageBox(nullptr,
               crt_format("「%s」はｼｽﾃﾑ保管またはｼｽﾃﾑ復元を実行中のため、閉じませんでした。\n"
                          "終わるまで、そのプログラムを終了しないでください。",
                          title)
                   .c_str(),
               "確認", MB_OK);
    return;
  }
  working.Unlock();
  desk.CloseWindow(title);
}

void CloseCompanions(StartDesk& desk, HWND& player) {
  desk.CloseWindow(START_TITLE_CLOCK);
  // A player that registered only after the launcher stopped looking for it (a slow start
  // on a busy machine) ends with the launcher all the same.
  if (!player) player = FindWindow(nullptr, START_TITLE_SOUND);
  MyPlaySoundQuit(player);
  player = nullptr;
}

HWND StartSoundPlayer() {
  HWND player = FindWindow(nullptr, START_TITLE_SOUND);
  if (player) return player;
  // The player is found by the command "sound" (current folder, the launcher's folder,
  // the search path) and else in its sibling folder.
  if (WinExec("sound", SW_SHOWNOACTIVATE) == 2) {
    const std::string sibling = plat::JoinSuitePath(plat::ProgramFolder(), "..\\sound\\sound");
    WinExec(plat::QuoteArgument(sibling).c_str(), SW_SHOWNOACTIVATE);
  }
  return nullptr;
}

HWND WaitForSoundPlayer(DWORD waitMs) {
  // The player registers its window a moment after it starts.
  const DWORD until = GetTickCount() + waitMs;
  for (;;) {
    HWND player = FindWindow(nullptr, START_TITLE_SOUND);
    if (player || (int)(until - GetTickCount()) <= 0) return player;
    Sleep(50);
  }
}

HWND FindOrStartSoundPlayer(DWORD waitMs) {
  HWND player = StartSoundPlayer();
  return player ? player : WaitForSoundPlayer(waitMs);
}
