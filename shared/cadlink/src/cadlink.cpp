// One CAD session and its steps.
#include "cadlink/cadlink.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/paintwait.h"
#include "plat/window.h"

namespace {
const char* const kSiblings[] = {"Brenmo", "Marvik電気", "Marvik電気α"};

// Null and empty both stay empty, without a backslash, so the resulting path is relative to the
// current folder and does not point at the root of the drive.
std::string WithSlash(const char* folder) {
  std::string s = folder ? folder : "";
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

// User folder "U" and name "N" give "U\ZK\N\".
std::string SiblingFolder(const char* userFolder, const char* name) {
  return WithSlash(userFolder) + "ZK\\" + name + "\\";
}

// Without a getMode hook the mode reads as 0: SwapCadMenus then does its work, and RestoreCadMenus
// returns at once.
int Mode(const CadSessionHooks& h) { return h.getMode ? h.getMode() : 0; }
void SetMode(const CadSessionHooks& h, int v) {
  if (h.setMode) h.setMode(v);
}

// Returns 0, the failure value of the swap and the restore, so that a caller can tell the user and
// leave in one statement.
int Fail(const char* text, const char* caption = "ｴﾗｰ") {
  MessageBox(nullptr, text, caption, MB_OK);
  return 0;
}

// The step, 0 to 3, picks the caller's text from swapTexts; a null entry falls back to the given
// text.
int SwapFail(const CadSessionHooks& h, int step, const char* text) {
  return Fail(h.swapTexts[step] ? h.swapTexts[step] : text, h.swapCaption ? h.swapCaption : "ｴﾗｰ");
}

std::vector<std::string> Siblings(const CadSessionHooks& h) {
  if (!h.siblings.empty()) return h.siblings;
  return {std::begin(kSiblings), std::end(kSiblings)};
}
}  // namespace

std::string CadToAtrPath(const char* cadFolder) { return WithSlash(cadFolder) + "SETTEI\\to_cad.atr"; }
std::string CadFromAtrPath(const char* cadFolder) { return WithSlash(cadFolder) + "SETTEI\\from_cad.atr"; }

int WriteCadCommand(const char* cadFolder, int code) {
  FILE* f = plat::fopen(CadToAtrPath(cadFolder).c_str(), "w");
  if (!f) return 0;
  const bool ok = fprintf(f, "%d\n", code) > 0;
  // Buffered output may fail only when it is flushed, so the result of fclose counts as well. The
  // file is closed even when fprintf failed.
  return (fclose(f) == 0 && ok) ? 1 : 0;
}

int CheckCadFolder(const char* cadFolder) {
  FILE* f = plat::fopen((WithSlash(cadFolder) + "CmdPanel.def").c_str(), "r");
  if (!f) return 0;
  char line[256];
  // Only the opening decides, so an empty CmdPanel.def passes too.
  if (!fgets(line, sizeof line, f)) line[0] = 0;  // read, not used
  fclose(f);
  return 1;
}

// Each file is backed up as .tmp before ours is copied over it, first the menu and then the tool
// panel. RestoreCadMenus needs exactly these backups.
int SwapCadMenus(const char* cadFolder, const char* userFolder, const CadSessionHooks& hooks) {
  if (Mode(hooks) != 0) return 1;
  const std::string cad = WithSlash(cadFolder);
  const std::string mnu = cad + "CadWindow.mnu", mnuTmp = cad + "CadWindow.tmp";
  const std::string def = cad + "CmdPanel.def", defTmp = cad + "CmdPanel.tmp";
  if (!CopyFile(mnu.c_str(), mnuTmp.c_str(), FALSE)) return SwapFail(hooks, 0, "図面側ﾒﾆｭ-初期ﾌｧｲﾙがありません。");
  // Once a backup exists the mode says so: a session cut short from here on never lets
  // the next swap copy our files over the only backups.
  SetMode(hooks, 1);
  if (!CopyFile("zb2CadWindow.mnu", mnu.c_str(), FALSE)) {
    SetMode(hooks, 0);
    return SwapFail(hooks, 1, "積算側ﾒﾆｭ-初期ﾌｧｲﾙがありません。");
  }
  // From here on the CAD program's menu is ours: a later failure puts it back before it
  // is told, so that the CAD program never starts half swapped.
  if (!CopyFile(def.c_str(), defTmp.c_str(), FALSE)) {
    // The mode returns to 0 only if the menu is really back. Otherwise it stays 1, and the next
    // swap returns at the top without overwriting the backup.
    if (CopyFile(mnuTmp.c_str(), mnu.c_str(), FALSE)) SetMode(hooks, 0);
    return SwapFail(hooks, 2, "図面側ﾂｰﾙﾒﾆｭ-初期ﾌｧｲﾙがありません。");
  }
  // If this copy fails, only the menu has been replaced so far, so only the menu is put back.
  if (!CopyFile("zb2CmdPanel.def", def.c_str(), FALSE)) {
    if (CopyFile(mnuTmp.c_str(), mnu.c_str(), FALSE)) SetMode(hooks, 0);
    return SwapFail(hooks, 3, "積算側ﾂｰﾙﾒﾆｭ-初期ﾌｧｲﾙがありません。");
  }
  // The sibling folders are optional: one without a CmdPanel.def is passed over without a message,
  // and a panel is replaced only after its backup succeeded.
  for (const std::string& name : Siblings(hooks)) {
    const std::string dir = SiblingFolder(userFolder, name.c_str());
    const std::string sdef = dir + "CmdPanel.def";
    if (CopyFile(sdef.c_str(), (dir + "CmdPanel.tmp").c_str(), FALSE))
      CopyFile("zb2CmdPanel.def", sdef.c_str(), FALSE);
  }
  SetMode(hooks, 1);
  return 1;
}

int RestoreCadMenus(const char* cadFolder, const char* userFolder, const CadSessionHooks& hooks) {
  if (Mode(hooks) != 1) return 1;
  const std::string cad = WithSlash(cadFolder);
  if (!CopyFile((cad + "CadWindow.tmp").c_str(), (cad + "CadWindow.mnu").c_str(), FALSE))
    return Fail("図面側ﾒﾆｭ-初期BKﾌｧｲﾙがありません。");
  if (!CopyFile((cad + "CmdPanel.tmp").c_str(), (cad + "CmdPanel.def").c_str(), FALSE))
    return Fail("図面側ﾂｰﾙﾒﾆｭ-初期BKﾌｧｲﾙがありません。");
  for (const std::string& name : Siblings(hooks)) {
    const std::string dir = SiblingFolder(userFolder, name.c_str());
    // The result is ignored, since a sibling passed over by the swap has no backup.
    CopyFile((dir + "CmdPanel.tmp").c_str(), (dir + "CmdPanel.def").c_str(), FALSE);
  }
  // A CadWindow.mnu of the current folder, when there is one, takes the restored one's place.
  CopyFile("CadWindow.mnu", (cad + "CadWindow.mnu").c_str(), FALSE);
  // Set only after both main files are back; the failure returns above leave the mode at 1, so the
  // restore can be tried again.
  SetMode(hooks, 0);
  return 1;
}

// Here 0 means success, unlike the other steps of the session, which return 1.
int RunCadProgram(const char* program, const char* params) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  // Without this flag ShellExecuteEx hands back no process handle to wait on. The handle then
  // belongs to us and is closed below.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = program;
  info.lpParameters = params;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info) || !info.hProcess) return 1;
  // No time limit; meanwhile our windows repaint but take no input.
  while (WaitForSingleObject(info.hProcess, 50) == WAIT_TIMEOUT) plat::ProcessPaintEvents();
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);  // not used
  CloseHandle(info.hProcess);
  return 0;
}

std::string CadParameterText(const std::string paths[CAD_DRAWING_SLOTS]) {
  std::string text;
  for (int i = 0; i < CAD_DRAWING_SLOTS; ++i) {
    if (paths[i].empty()) continue;
    text += ' ';
    // A tab or a quote in a path leads to quoting as well, not just a blank.
    text += paths[i].find_first_of(" \t\"") != std::string::npos ? plat::QuoteArgument(paths[i]) : paths[i];
  }
  return text;
}

// Runs the steps in a fixed order: choice, folder check, menu swap, command file, CAD program,
// restore. Each return before the swap leaves the CAD folder unchanged, so nothing has to be
// undone there.
int RunCadSession(HWND owner, const char* cadFolder, const char* stem, const char* title,
                  const char* remarks, int noCad, const char* userFolder, const CadSessionHooks& hooks) {
  std::string paths[CAD_DRAWING_SLOTS];
  const int chosen = hooks.choose ? hooks.choose(owner, cadFolder, stem, title, remarks, paths) : IDCANCEL;
  if (chosen >= 91 && chosen <= 94) return chosen;
  if (chosen != IDOK) return 10;
  if (!CheckCadFolder(cadFolder)) return -3;
  if (!SwapCadMenus(cadFolder, userFolder, hooks)) return -4;
  int startFailed = 0;
  if (!noCad) {
    WriteCadCommand(cadFolder, 2);
    // Removes the answer of an earlier run before the start, so that it cannot be taken for this
    // one's.
    DeleteFile(CadFromAtrPath(cadFolder).c_str());
    const std::string params = CadParameterText(paths);
    const std::string program = WithSlash(cadFolder) + "main.exe";
    startFailed = RunCadProgram(program.c_str(), params.c_str());
    DeleteFile(CadToAtrPath(cadFolder).c_str());
    if (hooks.afterRun)
      for (const std::string& p : paths)
        if (!p.empty()) hooks.afterRun(owner, p);
  }
  // Reached after every successful swap, also with noCad or after a failed start, so the menus do
  // not stay swapped on those paths. A failed restore shows its message but does not change the
  // return value.
  RestoreCadMenus(cadFolder, userFolder, hooks);
  return startFailed ? -2 : 0;
}
