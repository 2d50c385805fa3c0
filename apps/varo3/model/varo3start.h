// The start of varo3 apart from its windows: the program-wide settings, the execution
// type handed over in param.txt and what the view reopens, the hand-off of one estimate
// to varo4, the way back to the launcher when the environment is not set up, and the end.
#pragma once
#include <string>

#include "plat/wintypes.h"

// Program-wide values read once at start.
struct Varo3Values {
  int debug = 0, cadNo = 0, maker = 0, cad = 0, prodact = 0, version = 0, help = 0;
  int gijiCur = 0, veskoVer = 0;
  int mituNoAdvance = 1, seikyuuNoAdvance = 1, copyOption2 = 0, soundOn = 0;
  std::string bmpFolder = "bmp\\";
  std::string startFolder;   // the current folder at start, with a backslash
  HWND soundHelper = nullptr;
  int quitSound = 1;         // 0 once a command hands over to another program
};
Varo3Values& Varo3Program();

// The application's start without windows: start folder and system folder, the settings
// of the table (the numbering flags and copy option 2 also into the cabinet state), the
// sound switch and, when findSoundHelper, the sound helper window (started with "sound"
// when missing), and the user colours.
void Varo3InitInstance(bool findSoundHelper = true);

// Data kind of a screen kind: 1 for 1, 3 and 8; 2 for 2, 4 and 9; else the current one.
// Sets the cabinet state's data kind and returns it.
int SetDataKindOf(int screenKind);

// Line 1 of param.txt: types 11, 21 become 1 and 12, 22 become 2 (rewritten in the file)
// with reopen mode 1 (shelf, 11 and 12) or 2 (ledger, 21 and 22); any other type is the
// screen kind as it stands, reopen mode 0. Returns the screen kind.
int TakeExecType(int* reopenMode);

// What the ledger screen shows when the view reopens a customer's ledger.
struct LedgerReopen {
  std::string drawerStem, name, busho;
  std::string address[8];       // postal code, prefecture, city, town, block, building, tel, fax
  std::string mituName, mituBusho;
  std::string mituAddress[8];   // the same texts when the customer reflects, else empty
};

struct Varo3Start {
  int result = 0;          // 0 go on; -1 the environment is not set up (the program closes)
  int screenKind = 1;
  int reopenMode = 0;      // 0 nothing, 1 the shelf screen, 2 the customer's ledger
  std::string face;        // face name of the screens
  LedgerReopen ledger;
};
// The view's creation without windows: the environment check (on failure the way back to
// the launcher), the execution type, data kind 1, the face name, and the year, group and
// customer reopened from varo3.ini with their tables loaded.
Varo3Start Varo3OnCreate();

// "環境ファイルが読めません", the launcher log "END:NOTHING:", the launcher started with
// "start 1"; the quit sound is kept off.
void ReturnToLauncher();

// Rewrites lines 2 to 19 of param.txt for the selected estimate of the cabinet state (line
// 19: the record's mark and kind); 1 done, 0 not (said in a message).
int WriteVaro4Param();
// The selected estimate found where its drawer holds it now, as the window showed it
// (refused with its name when it went or another took its number), its lines written as
// WriteVaro4Param does from the record as the file holds it, then varo4 started ("varo4",
// else "..\varo4\varo4"); the quit sound is kept off. 1 when varo4 was started: the caller
// then closes the main frame.
int HandOffToVaro4();

// ヘルプ: nothing while Shift is held or without help; else the manual "varo3.pdf" of
// the current folder opened, "ファイルが見つかりませんでした。" when it cannot be.
// 1 when opened.
int OpenVaro3Manual(bool shiftDown, bool helpAvailable);

// The end: the face name into varo3.ini and, unless a hand-over kept it, the sound
// helper told to quit.
void Varo3OnEnd(const char* face);
