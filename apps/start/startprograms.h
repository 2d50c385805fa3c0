// Every command of the launcher that starts another program, the outside CAD program's
// start and menus, the manual, and closing the clock and the sound player.
#pragma once
#include "plat/wintypes.h"

class StartDesk;

// Runs a program-start command (見積書作成, 請求書作成, 印刷, 単票, 基本構成設定,
// 印刷形式編集, 時計). A start that hands over ends the launcher through the desk.
// False for any other command id.
bool RunStartCommand(unsigned id, StartDesk& desk);

// 図面: the outside CAD program with its hand-shake file; waits for it at most waitMs.
void RunCadProgram(DWORD waitMs = 10000);
// Shift+M: puts the CAD program's own menu files back from the saved copies.
void RestoreCadMenu();
// ヘルプ: opens the manual start.pdf of the current folder; with Shift held down shows
// the build number instead.
void OpenManual(bool shiftDown);
// Build number text shown with Shift+ヘルプ.
const char* StartBuildNumber();

// Closes the window whose title the program that handed over to the launcher logged.
void CloseHandedOverWindow(StartDesk& desk);

// Closes the clock window and ends the sound player; player becomes null.
void CloseCompanions(StartDesk& desk, HWND& player);

// The sound player's window "KORVIN-SOUND" when it exists; else starts the player and
// gives null (its window comes a moment later).
HWND StartSoundPlayer();
// Looks for the player's window for up to waitMs; the window or null.
HWND WaitForSoundPlayer(DWORD waitMs);
// Both: the player's window or null.
HWND FindOrStartSoundPlayer(DWORD waitMs = 3000);
