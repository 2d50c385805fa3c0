// VARO5's start, its hand-off of an entry to varo4, the way back to the launcher, help
// and its end, apart from the windows.
#pragma once
#include <string>
#include <vector>

#include "tirnel3/ledger.h"

// The start: start folder and system folder, varo5.ini's folder, the user colours, the
// program-wide settings, the sound switch and (when findSoundHelper) the sound window.
void Varo5InitInstance(bool findSoundHelper = true);
// The view's check of the environment: 1 set up; 0 after "環境ファイルが読めません" (the
// program then closes without starting anything).
int Varo5EnvironmentReady();

// The nine lines varo4 gets for entry e at place of ledger l (type, rates,
// "%d,(null),%s,%s", number, date, customer, department, 工事名, 件名); empty when the
// ledger or the entry is missing or its names are not sound.
std::vector<std::string> Varo4ParamLines(const TanpLedgerRecord& l, const TanpEntryRecord& e, int place);
// The entry shown found as the files hold it now (said and 0 when it moved or went), lines
// 1-9 and 19 of param.txt rewritten from it (the others kept), varo4 started from its
// sibling folder and the quit sound kept off. 1 when the lines were written.
int HandOffToVaro4();

// The text that keeps ｽﾀｰﾄ画面 from leaving in a screen mode, nullptr when none does.
const char* BusyModeText(int mode);
// "END:NOTHING:" logged, the launcher started with "start 1", 台帳 -1, quit sound off.
void ReturnToLauncher();

// ヘルプ: with Shift the build number; else "varo5-1.pdf" of the start folder opened,
// "ファイルが見つかりませんでした。" when it is missing or cannot be opened. 1 opened.
int OpenVaro5Manual(bool shiftDown);
// The build's commit and date.
const char* Varo5BuildText();
// vidira.
void StartPastime();

// The end: the sound program told to quit unless VARO5 handed over to another program.
void Varo5OnEnd();
