/*
 * Carries VARO5 from start to end: settings are loaded into the shared program values, the
 * environment is checked, and control passes to varo4, the launcher or another program. The
 * handoff to varo4 goes through the parameter file, which must be written before varo4 is started.
 * The quitSound value links the exits: both the handoff and the return to the launcher clear it,
 * and Varo5OnEnd then leaves the sound player running.
 */
#include "varo5start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ledgerops.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/colors.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo5ini.h"
#include "varo5state.h"
#include "wembly3/wembly3.h"

#ifndef VARO5_BUILD_ID
#define VARO5_BUILD_ID "unknown"
#endif

// The start folder is given its backslash before it is kept and passed on as the folder of
// varo5.ini, so both hold the same text.
void Varo5InitInstance(bool findSoundHelper) {
  Varo5Values& v = Varo5Program();
  std::string folder = SetCwd();
  char buf[256] = {};
  SetSystemDrv(GetPathIni(buf));
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  v.startFolder = folder;
  SetIniDirV5(folder.c_str());
  GetUserColorMst(nullptr);
  v.debug = GetDebugIni();
  v.cadNo = GetCadNoIni();
  v.cad = GetCadIni();
  v.maker = GetMakerIni();
  v.prodact = GetProdactIni();
  v.version = GetVersionIni();
  v.help = GetHelpIni();
  v.gijiCur = GetGijiCurIni();
  v.veskoVer = GetVeskoVerIni();
  char num[32] = {};
  v.mituNoAdvance = std::atoi(GetMituNoIni(num, 1, 3));
  v.seikyuuNoAdvance = std::atoi(GetMituNoIni(num, 2, 3));
  v.soundOn = GetSoundIni();
  // soundOn keeps the number as read, while the player setting receives only 0 or 1.
  MyPlaySoundSet(v.soundOn != 0 ? 1 : 0);
  if (findSoundHelper) v.soundHelper = FindWindow(nullptr, WEMBLY3_PLAYER_TITLE);
  v.bmpFolder = "bmp\\";
}

int Varo5EnvironmentReady() {
  if (ReadQuenzFile()) return 1;
  MessageBox(nullptr, "環境ファイルが読めません", nullptr, MB_OK);
  return 0;
}

// An empty result means the entry cannot be handed over: an empty slot, or names that do not match
// their ids. The names are checked because they go into the third line as they stand.
std::vector<std::string> Varo4ParamLines(const TanpLedgerRecord& l, const TanpEntryRecord& e, int place) {
  if (l.kind == 0 || e.kind == 0 || !EntryNamesSound(l, e)) return {};
  char line[PARAM_SLOT];
  std::vector<std::string> out;
  out.push_back(l.kind == 2 ? "3" : "4");
  out.push_back("1,100,100");
  // Place 0, ledger "ta007" and entry id 12 give "0,(null),ta007,ta007012".
  std::snprintf(line, sizeof line, "%d,%s,%s,%s", place, "(null)", FieldText(l.fileName).c_str(),
                FieldText(e.stem).c_str());
  out.push_back(line);
  out.push_back(FieldText(e.number));
  out.push_back(FieldText(e.date));
  out.push_back(FieldText(e.customer));
  out.push_back(FieldText(e.department));
  out.push_back(FieldText(e.kouji));
  out.push_back(FieldText(e.kenmei));
  return out;
}

// Returns 1 only after the parameter file is written and the start of varo4 has been requested. On
// each 0 the program's quitSound is left as it was.
int HandOffToVaro4() {
  // The entry the screen showed, as the files hold it now: varo4 is handed that entry or
  // none (one made meanwhile under a freed id is another).
  TanpLedgerRecord l{};
  TanpEntryRecord e{};
  const int place = EntryShownNow(Varo5().currentEntry, &l, &e);
  if (place < 0) return 0;
  const std::vector<std::string> lines = Varo4ParamLines(l, e, place);
  if (lines.empty()) {
    Varo5Message("台帳ファイルが壊れています。", "ｴﾗｰ", MB_OK);
    return 0;
  }
  char block[PARAM_LINES][PARAM_SLOT] = {};
  try {
    // The present contents are read first because only the first nine slots and slot 18 are
    // replaced; the others go back as they were. If the read throws, the block is cleared, since
    // it may be partly filled.
    ParamFileRead(block);
  } catch (CFileException&) {
    std::memset(block, 0, sizeof block);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // Clearing the slot removes the tail of a longer old text, and copying at most PARAM_SLOT - 1
    // bytes keeps a final zero.
    std::memset(block[i], 0, PARAM_SLOT);
    std::strncpy(block[i], lines[i].c_str(), PARAM_SLOT - 1);
  }
  // Line 19: the entry's mark and kind, by which varo4 tells it from an entry made since in
  // its place.
  std::snprintf(block[18], PARAM_SLOT, "%llu,%u", (unsigned long long)TanpEntryMark(e), (unsigned)e.kind);
  try {
    ParamFileWrite(block);
  } catch (CFileException&) {
    Varo5Message("パラメータファイルが書けません。", "ｴﾗｰ", MB_OK);
    return 0;
  }
  MyWinExec("..\\varo4", "varo4");
  Varo5Program().quitSound = 0;
  return 1;
}

// Modes without a text give null, so the caller must test the result before showing it.
const char* BusyModeText(int mode) {
  switch (mode) {
    case 1: return "削除中です。(取消を選択)";
    case 2: case 3: return "複写中です。(取消を選択)";
    case 4: case 5: return "移動中です。(取消を選択)";
    case 7: return "変更中です。(取消を選択)";
    case 14: return "保管中です。(取消を選択)";
    case 15: return "復元中です。(取消を選択)";
    default: return nullptr;
  }
}

void ReturnToLauncher() {
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  // With -1 stored, no ledger index is carried over to the next reader of this setting.
  SetDaichouV5(-1);
  Varo5Program().quitSound = 0;
}

const char* Varo5BuildText() { return "VARO5 " VARO5_BUILD_ID; }

// Returns 1 only when the manual was opened; showing the build text with Shift held counts as 0.
int OpenVaro5Manual(bool shiftDown) {
  if (shiftDown) {
    MessageBox(nullptr, Varo5BuildText(), "ﾋﾞﾙﾄﾞ番号", MB_OK);
    return 0;
  }
  std::string folder = Varo5Program().startFolder;
  if (folder.empty()) {
    char cwd[4096] = {};
    GetCurrentDirectory(sizeof cwd, cwd);
    folder = cwd;
  }
  const std::string path = plat::JoinSuitePath(folder, "varo5-1.pdf");
  // The file test comes first, so ShellExecute is not tried on a missing manual; both failures
  // share one message.
  if (!plat::FileExists(path) ||
      (intptr_t)ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL) < 32) {
    MessageBox(nullptr, "ファイルが見つかりませんでした。", "エラー", MB_OK);
    return 0;
  }
  return 1;
}

void StartPastime() { MyWinExec("..\\rekto\\release", "rekto.exe"); }

void Varo5OnEnd() {
  if (Varo5Program().quitSound != 1) return;
  // The player is looked up again by its title instead of using the handle kept at start, so one
  // opened since is found and one already closed is skipped.
  if (HWND player = FindWindow(nullptr, WEMBLY3_PLAYER_TITLE)) MyPlaySoundQuit(player);
}
