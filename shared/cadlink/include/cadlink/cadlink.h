// One CAD session: the user picks drawings, the estimating-side menu and tool-panel files
// go into the CAD program's folders, the CAD program runs on the chosen drawings and is
// waited for, and its own menu files come back.
//
// The CAD folder holds "main.exe", "CmdPanel.def", "CadWindow.mnu" and "SETTEI\"; the
// estimating-side files "zb2CadWindow.mnu" and "zb2CmdPanel.def" lie in the current
// folder. Folders end with a backslash.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/wintypes.h"

enum { CAD_DRAWING_SLOTS = 25 };

// What the program around a session supplies: its drawing choice and the place where it
// keeps the menu state CADMODE (0 the CAD program's own menus are in place, 1 ours).
struct CadSessionHooks {
  // Runs the drawing choice; IDOK (1) when 編集 was chosen, with the chosen drawings'
  // full paths in their slots (empty texts for the others). A choice that asks for the
  // drawings to be moved or copied returns its request code (91..94), which the session
  // hands back at once.
  std::function<int(HWND owner, const char* cadFolder, const char* stem, const char* title,
                    const char* remarks, std::string paths[CAD_DRAWING_SLOTS])>
      choose;
  std::function<int()> getMode;
  std::function<void(int)> setMode;
  // After the CAD program ended, once per chosen drawing in slot order (crash recovery).
  std::function<void(HWND owner, const std::string& path)> afterRun;
  // The tool-panel sibling folders inside "ZK\" of the user folder; empty: Brenmo,
  // Marvik電気 and Marvik電気α.
  std::vector<std::string> siblings;
  // The swap's failure caption and its four texts (backup of the menu, our menu, backup
  // of the tool panel, our tool panel); null: the estimating program's own.
  const char* swapCaption = nullptr;
  const char* swapTexts[4] = {};
};

// 0 done (also when noCad skipped the start), -2 the CAD program did not start, -3 the CAD
// folder has no readable CmdPanel.def, -4 the menu swap failed (after its message), 10
// the choice ended without 編集, 91..94 the choice's move or copy request.
int RunCadSession(HWND owner, const char* cadFolder, const char* stem, const char* title,
                  const char* remarks, int noCad, const char* userFolder, const CadSessionHooks& hooks);

// 1 when the CAD folder's CmdPanel.def opens as a text file.
int CheckCadFolder(const char* cadFolder);
// Our menu files into the CAD folders (only when the mode is 0). The mode becomes 1 once
// the first backup exists; a failure after that puts back what was replaced and sets the
// mode back to 0 (it stays 1 when the menu could not be put back). 1 done or nothing to do, 0 failed (after a message).
int SwapCadMenus(const char* cadFolder, const char* userFolder, const CadSessionHooks& hooks);
// The CAD program's own files back (only when the mode is 1). A failure leaves the mode
// at 1, so that the next swap never copies our files over the only backups.
int RestoreCadMenus(const char* cadFolder, const char* userFolder, const CadSessionHooks& hooks);
// Starts the program and waits for its end without a time limit, keeping this program's
// windows painted meanwhile (no input is taken). 0 after the end, 1 when it did not start.
int RunCadProgram(const char* program, const char* params);

// " path1 path2 ...": each non-empty path after one blank; a path with a blank is quoted
// so that it stays one argument.
std::string CadParameterText(const std::string paths[CAD_DRAWING_SLOTS]);
// The hand-shake command file "<cad>SETTEI\to_cad.atr" (and its answer from_cad.atr).
std::string CadToAtrPath(const char* cadFolder);
std::string CadFromAtrPath(const char* cadFolder);
// Writes "<code>\n" into to_cad.atr; 1 when written.
int WriteCadCommand(const char* cadFolder, int code);
