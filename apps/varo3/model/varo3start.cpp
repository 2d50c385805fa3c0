// Start-up, hand-off and end of varo3 apart from its windows.
#include "varo3start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cabinet/identity.h"
#include "cabinet/records.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "leftovers.h"
#include "gavrin3/estimate.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/colors.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "varo3ini.h"
#include "wembly3/wembly3.h"

using namespace cabinet;

Varo3Values& Varo3Program() {
  static Varo3Values v;
  return v;
}

namespace {
void RecordStartFolder() {
  std::string folder = SetCwd();
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  Varo3Program().startFolder = folder;
  SetVaro3IniFolder(folder.c_str());
}
}  // namespace

void Varo3InitInstance(bool findSoundHelper) {
  Varo3Values& v = Varo3Program();
  RecordStartFolder();
  char buf[256] = {};
  SetSystemDrv(GetPathIni(buf));
  v.debug = GetDebugIni();
  v.cadNo = GetCadNoIni();
  v.maker = GetMakerIni();
  v.cad = GetCadIni();
  v.prodact = GetProdactIni();
  v.version = GetVersionIni();
  v.help = GetHelpIni();
  v.gijiCur = GetGijiCurIni();
  v.veskoVer = GetVeskoVerIni();
  char num[32] = {};
  v.mituNoAdvance = std::atoi(GetMituNoIni(num, 1, 3));
  v.seikyuuNoAdvance = std::atoi(GetMituNoIni(num, 2, 3));
  GetMituCopyOption2(&v.copyOption2);
  v.soundOn = GetSoundIni();
  v.bmpFolder = "bmp\\";
  CabinetState& s = Cabinet();
  s.mituNoAdvance[0] = v.mituNoAdvance;
  s.mituNoAdvance[1] = v.seikyuuNoAdvance;
  s.copyOption2 = v.copyOption2;

  MyPlaySoundSet(v.soundOn != 0 ? 1 : 0);
  if (findSoundHelper) {
    v.soundHelper = FindWindow(nullptr, WEMBLY3_PLAYER_TITLE);
    if (!v.soundHelper) {
      WinExec("sound", SW_SHOWNOACTIVATE);  // shown without taking the focus
      v.soundHelper = FindWindow(nullptr, WEMBLY3_PLAYER_TITLE);
    }
  }
  GetUserColorMst(nullptr);
}

int SetDataKindOf(int screenKind) {
  CabinetState& s = Cabinet();
  switch (screenKind) {
    case 1: case 3: case 8: s.dataKind = 1; break;
    case 2: case 4: case 9: s.dataKind = 2; break;
    default: break;
  }
  return s.dataKind;
}

int TakeExecType(int* reopenMode) {
  int type = std::atoi(GetExecType());
  int mode = 0;
  if (type == 11 || type == 12 || type == 21 || type == 22) {
    mode = type < 20 ? 1 : 2;
    type = (type == 11 || type == 21) ? 1 : 2;
    try {
      SetExecType(type);
    } catch (CFileException&) {
      // The type still decides this run; the file keeps the old one.
    }
  }
  if (reopenMode) *reopenMode = mode;
  return type;
}

void ReturnToLauncher() {
  AfxMessageBox("環境ファイルが読めません");
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  Varo3Program().quitSound = 0;
}

Varo3Start Varo3OnCreate() {
  Varo3Start st;
  CabinetState& s = Cabinet();
  RecordStartFolder();
  for (int& g : s.lastGroup) g = -1;
  if (!ReadQuenzFile()) {
    ReturnToLauncher();
    st.result = -1;
    return st;
  }
  // What moves of the last run could not remove from their old place.
  RemoveListedLeftovers();
  st.screenKind = TakeExecType(&st.reopenMode);
  s.screenKind = st.screenKind;
  s.dataKind = 1;
  char face[64];
  st.face = GetFontV3(face);
  if (st.reopenMode == 0) return st;

  s.grpSlot = ReadLastGroupV3();
  s.yearIndex = ReadLastYearV3();
  if (s.yearIndex >= 0 && s.yearIndex < 100) s.lastGroup[s.yearIndex] = s.grpSlot;
  LoadGrpTable(s.yearIndex);
  LoadTanTable(s.yearIndex, s.grpSlot);
  if (st.reopenMode != 2) return st;

  s.tanSlot = ReadLastTanV3();
  if (s.tanSlot < 0 || s.tanSlot >= kTanSlots) return st;
  const TanRecord& c = s.tan.rec[s.tanSlot];
  LedgerReopen& l = st.ledger;
  l.drawerStem = FieldText(c.hikStem);
  l.name = FieldText(c.name);
  l.busho = FieldText(c.busho);
  char block[PARAM_LINES][PARAM_SLOT] = {};
  try {
    ParamFileRead(block);
  } catch (CFileException&) {
    std::memset(block, 0, sizeof block);
  }
  for (int i = 0; i < 8; ++i) l.address[i] = block[9 + i];
  if (c.reflect == 1) {
    l.mituName = l.name;
    l.mituBusho = l.busho;
    for (int i = 0; i < 8; ++i) l.mituAddress[i] = l.address[i];
  }
  return st;
}

namespace {
// Lines 2 to 19 of param.txt for estimate r, at slot of the drawer of customer c in group
// g; line 19 carries the record's identity (cabinet::HandedHikText), by which varo4 tells
// it from a record made since in its place. A text holding a line end goes into its line
// with a blank there, so that every later line keeps its number; the identity reads the
// texts whole. 1 done, 0 not (said).
int WriteParamOf(int slot, const GrpRecord& g, const TanRecord& c, const HikRecord& r) {
  char block[PARAM_LINES][PARAM_SLOT] = {};
  try {
    ParamFileRead(block);
    auto line = [&](int n, std::string text) {
      for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
      std::snprintf(block[n - 1], PARAM_SLOT, "%s", text.c_str());
    };
    std::snprintf(block[1], PARAM_SLOT, "%d,%d,%d", 1, c.bukake1, c.bukake2);
    std::snprintf(block[2], PARAM_SLOT, "%d,%s,%s,%s", slot, FieldText(g.tanStem).c_str(),
                  FieldText(c.hikStem).c_str(), FieldText(r.stem).c_str());
    line(4, FieldText(r.mituNo));
    line(5, FieldText(r.date));
    line(6, FieldText(r.cust.name));
    line(7, FieldText(r.cust.busho));
    line(8, FieldText(r.kouji));
    line(9, FieldText(r.kenmei));
    // Fixed-width fields: a field filled to its width is still the whole line.
    line(10, FieldText(r.cust.yubin));
    line(11, FieldText(r.cust.ken));
    line(12, FieldText(r.cust.shi));
    line(13, FieldText(r.cust.chou));
    line(14, FieldText(r.cust.banchi));
    line(15, FieldText(r.cust.apart));
    line(16, FieldText(r.cust.tel));
    line(17, FieldText(r.cust.fax));
    std::snprintf(block[17], PARAM_SLOT, "%d,%d", GetTradeOf(r.kind), GetPriceKindOf(r.kind));
    std::snprintf(block[18], PARAM_SLOT, "%s", cabinet::HandedHikText(r).c_str());
    ParamFileWrite(block);
  } catch (CFileException& e) {
    std::string text = std::string(e.m_strFileName.c_str()) + " を書き込めませんでした。";
    CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

bool SlotsChosen(const CabinetState& s) {
  return s.grpSlot >= 0 && s.grpSlot < kGrpSlots && s.tanSlot >= 0 && s.tanSlot < kTanSlots && s.hikSlot >= 0 &&
         s.hikSlot < kHikSlots;
}
}  // namespace

int WriteVaro4Param() {
  CabinetState& s = Cabinet();
  if (!SlotsChosen(s)) return 0;
  return WriteParamOf(s.hikSlot, s.grp.rec[s.grpSlot], s.tan.rec[s.tanSlot], s.hik.rec[s.hikSlot]);
}

int HandOffToVaro4() {
  CabinetState& s = Cabinet();
  if (!SlotsChosen(s)) return 0;
  const HikRecord shown = s.hik.rec[s.hikSlot];
  if (shown.flag == 0) return 0;
  // The estimate the window showed, where its drawer holds it now: varo4 is handed that
  // record or none (one made meanwhile under a freed number is another estimate).
  HikRecord now{};
  int at = -1;
  {
    StemLock stems;
    if (!stems) return 0;   // the user was told, or left the wait
    std::string drawer;
    auto d = std::make_unique<HikBlock>();
    at = ShownEstimateFilesNow(s.tanSlot, shown, &drawer, d.get(), "");
    if (at < 0) return 0;
    now = d->rec[at];
  }
  if (!WriteParamOf(at, s.grp.rec[s.grpSlot], s.tan.rec[s.tanSlot], now)) return 0;
  if (!MyWinExec("..\\varo4", "varo4")) return 0;
  Varo3Program().quitSound = 0;
  return 1;
}

int OpenVaro3Manual(bool shiftDown, bool helpAvailable) {
  if (shiftDown || !helpAvailable) return 0;
  HINSTANCE h = ShellExecute(nullptr, "open", "varo3.pdf", nullptr, nullptr, SW_SHOWNORMAL);
  if ((intptr_t)h < 32) {
    CabinetMessage("ファイルが見つかりませんでした。", "エラー", MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

void Varo3OnEnd(const char* face) {
  SetFontV3(face);
  if (Varo3Program().quitSound == 1) {
    HWND player = FindWindow(nullptr, WEMBLY3_PLAYER_TITLE);
    if (player) MyPlaySoundQuit(player);
  }
}
