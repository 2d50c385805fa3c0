// The digitizer session: its start and end, the monitors it owns, the panel of the
// current trade (lists, sheets, groups, working copies of the masters) and the history of
// measured points.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "degi_engine.h"
#include "degicomm/degicomm.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

namespace {

bool ReadWhole(const std::string& path, std::string& out) { return DegiReadPanelFile(path, &out); }

std::string SheetPath(int trade, int sheet) {
  // Trade 2, sheet 0 gives sht2\pavrel2_0.sht. Sheet 0 is the fixed sheet and higher numbers are
  // the pages.
  return crt_format("sht%d\\pavrel%d_%d.sht", trade, trade, sheet);
}

// Frees what DegiLoadPanel allocated and resets pointers and counts, so it can run again or before
// the first load. The working copies opened by Resolve are not part of this; DegiCloseZaiMst
// closes those.
void ReleaseTables(PavrelEngine& e) {
  for (int i = 0; i < 2; ++i) {
    delete[] e.list[i];
    e.list[i] = nullptr;
    e.listCount[i] = 0;
    delete[] e.groups[i];
    e.groups[i] = nullptr;
    e.groupCount[i] = 0;
  }
  delete[] e.fixed;
  delete[] e.page;
  delete[] e.history;
  e.fixed = e.page = nullptr;
  e.history = nullptr;
  e.fixedCount = e.pageCount = e.historyCount = 0;
  if (e.historyFile) std::fclose(e.historyFile);
  e.historyFile = nullptr;
  e.loaded = 0;
}

void ReadList(int trade, int which, PavrelEngine& e) {
  e.listCount[which] = 0;
  std::string text;
  // A list file that cannot be read leaves the count at zero, which the lookups treat as an empty
  // list. which counts from 0 but the file names count from 1.
  if (!ReadWhole(crt_format("pavrel%d_%d.tbl", trade, which + 1), text)) return;
  e.listCount[which] = DegiParseList(text.data(), text.size(), e.list[which], kPavrelListMax);
}

// Gives the later of creation and last write. CopyFile keeps the write time of its source, so for
// a working copy it is the creation time that tells when it was made.
FILETIME LaterTime(const char* path, bool* exists) {
  WIN32_FIND_DATA d{};
  HFIND h = FindFirstFile(path, &d);
  *exists = h != INVALID_HFIND;
  if (!*exists) return FILETIME{0, 0};
  FindClose(h);
  return CompareFileTime(&d.ftCreationTime, &d.ftLastWriteTime) > 0 ? d.ftCreationTime : d.ftLastWriteTime;
}

}  // namespace

PavrelEngine& DegiEngine() {
  static PavrelEngine e;
  return e;
}

int DegiCanStart(HWND) { return 1; }

int DegiBeginSession(HWND view, HWND sound, int option, int trade) {
  PavrelEngine& e = DegiEngine();
  // Trade and windows are taken over even when a session is already running; the monitors are
  // created just once.
  e.trade = trade;
  e.view = view;
  e.sound = sound;
  if (e.started) return 1;
  DegiAreaReset();
  // The trade travels in the upper part and the option in the low 16 bits: trade 2 with option 3
  // gives 0x20003.
  const LPARAM data = (static_cast<LPARAM>(trade) << 16) | (option & 0xFFFF);
  PavrelMonitorCmd(view, 10, data, 0);
  DegiLengthMonitorCmd(view, 10, data, 0);
  DegiAreaMonitorCmd(view, 10, data, 0);
  // The area monitor starts hidden, in step with monitorKind 1 below, which stands for the length
  // monitor.
  DegiAreaMonitorCmd(view, 96, 0, 0);
  e.monitorKind = 1;
  e.started = 1;
  return 1;
}

int DegiEndSession(HWND view) {
  PavrelEngine& e = DegiEngine();
  if (!e.started) return 1;
  PavrelMonitorCmd(view, 11, 0, 0);
  DegiLengthMonitorCmd(view, 11, 0, 0);
  DegiAreaMonitorCmd(view, 11, 0, 0);
  ReleaseTables(e);
  e.started = 0;
  return 1;
}

// Puts the take-off back to no mode and no points, whatever the argument. The loaded panel, its
// tables and the history stay.
int DegiSetInputState(int) {
  PavrelEngine& e = DegiEngine();
  e.mode = e.lastMode = 0;
  e.errorPending = e.scaleCorrected = e.undoAllowed = 0;
  e.curX = e.curY = e.prevX = e.prevY = 0;
  e.lastSegment = e.sum = e.savedRiseFall = 0;
  DegiAreaReset();
  return 1;
}

// Applies show to the panel monitor and to whichever of the other two monitorKind selects; the
// remaining one is not touched.
int DegiShowMonitors(HWND view, int show) {
  PavrelMonitorCmd(view, 96, show, 0);
  if (DegiEngine().monitorKind == 1)
    DegiLengthMonitorCmd(view, 96, show, 0);
  else
    DegiAreaMonitorCmd(view, 96, show, 0);
  return 1;
}

int DegiSetMonitorKind(HWND view, int kind) {
  if (kind == 1) {
    DegiAreaMonitorCmd(view, 96, 0, 0);
    DegiLengthMonitorCmd(view, 96, 1, 0);
  } else {
    DegiLengthMonitorCmd(view, 96, 0, 0);
    DegiAreaMonitorCmd(view, 96, 1, 0);
  }
  DegiEngine().monitorKind = kind;
  return 1;
}

// Loads everything for one trade: old tables go first, then fresh ones are filled from the lists,
// group masters and sheets. The result depends on the two sheets alone, so a missing list file
// does not make it 0.
int DegiLoadPanel(HWND view, int trade) {
  PavrelEngine& e = DegiEngine();
  MyPlaySoundSet(1);
  e.undoAllowed = e.errorPending = 0;
  e.mode = e.lastMode = 0;
  e.scaleCorrected = 0;
  e.sum = 0;
  e.curX = e.curY = e.prevX = e.prevY = 0;
  e.lastSegment = 0;
  ReleaseTables(e);
  for (int i = 0; i < 2; ++i) {
    e.list[i] = new PavrelListEntry[kPavrelListMax];
    e.groups[i] = new ZaiGroupRec[kPavrelGroupMax]();
  }
  e.fixed = new PavrelCell[kPavrelCellMax];
  e.page = new PavrelCell[kPavrelCellMax];
  e.history = new DegiHistoryRecord[kDegiHistoryMax];
  e.loaded = 1;
  // Opening with w+ empties the history file at each panel load.
  e.historyFile = plat::fopen((std::string((const char*)GetWorkDrv()) + "degihist.txt").c_str(), "w+");

  PavrelMonitorCmd(view, 0, trade, 3);
  PavrelMonitorCmd(view, 98, 0, 0);
  DegiLengthMonitorCmd(view, 98, 0, 0);
  DegiAreaMonitorCmd(view, 98, 0, 0);
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));

  ReadList(trade, 0, e);
  ReadList(trade, 1, e);
  // No master has the number -1, so the next lookup in Resolve opens its working copy anew instead
  // of using a file left from the previous panel.
  e.copyMaster[0] = e.copyMaster[1] = -1;
  e.groupCount[0] = GetZaiMst1(e.groups[0], trade, 0);
  e.groupCount[1] = GetZaiMst1(e.groups[1], trade, 1);

  int ok = DegiLoadSheetCells(view, trade, 0, e.fixed, &e.fixedCount);
  // Page 1 is read only when the fixed sheet was, and the page name shown below comes out of the
  // fixed sheet's cells.
  if (ok) ok = DegiLoadSheetCells(view, trade, 1, e.page, &e.pageCount);
  if (ok) {
    char name[80];
    MonSet(1, 1);
    MonSetText(12, DegiFindPageName(name, 1));
  }
  DegiCopyZaiMasters(e.list[0], e.listCount[0], trade, 0);
  DegiCopyZaiMasters(e.list[1], e.listCount[1], trade, 1);
  SetCursor(old);
  return ok;
}

int DegiReadSheetLook(int trade, DegiSheetLook* look) {
  std::string text;
  if (!ReadWhole(SheetPath(trade, 0), text)) {
    // The caller's look still goes through the parser when the sheet cannot be read, but the
    // answer is 0 whatever the parser returns.
    DegiParseSheetLook("", 0, look);
    return 0;
  }
  return DegiParseSheetLook(text.data(), text.size(), look);
}

int DegiLoadSheetCells(HWND, int trade, int sheet, PavrelCell* table, int* count) {
  PavrelEngine& e = DegiEngine();
  std::string text;
  if (!table || !ReadWhole(SheetPath(trade, sheet), text)) {
    // A missing sheet, or a null table, raises the pending error and leaves count as the caller
    // had it.
    e.errorPending = 1;
    DegiPlaySound(262);
    MonSetText(97, "Pavrelｼｰﾄﾃｰﾌﾞﾙがありません。    ");
    return 0;
  }
  const DegiTabletGeometry& g = DegiGeometry();
  // Only the fixed sheet delivers the two pause values; for a page, null is passed and the engine
  // keeps those it has.
  DegiParseSheet(text.data(), text.size(), sheet, g.extentX, g.extentY, table, count,
                 sheet == 0 ? &e.pauseTens : nullptr, sheet == 0 ? &e.pausePage : nullptr);
  return 1;
}

// Answers 1 when the number was already there and 0 when it was appended. It does not know the
// size of list, so the caller must make sure there is room.
int DegiAddUniqueKey(int number, int* list, int* count) {
  for (int i = 0; i < *count; ++i)
    if (list[i] == number) return 1;
  list[(*count)++] = number;
  return 0;
}

// Brings the working copies of the masters named in the list up to date. Each master is handled
// once, however many entries refer to it, and numbers beyond the first kPavrelGroupMax different
// ones are left out.
void DegiCopyZaiMasters(const PavrelListEntry* list, int count, int trade, int masterKind) {
  if (!list) return;
  std::vector<int> numbers(kPavrelGroupMax);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    bool known = false;
    for (int j = 0; j < n; ++j) known = known || numbers[j] == list[i].master;
    if (known) continue;
    if (n >= kPavrelGroupMax) break;
    DegiAddUniqueKey(list[i].master, numbers.data(), &n);
  }
  const std::string work = (const char*)GetWorkDrv();
  for (int i = 0; i < n; ++i) {
    const std::string source = std::string((const char*)GetMstDrv(trade, masterKind)) + crt_format("zai%03d-3.mst", numbers[i]);
    // Master 7 of kind 0 is copied from zai007-3.mst to zai007-3_1.mst; kind 1 ends in _2. Resolve
    // builds the same name, so the two must change together.
    const std::string copy = work + crt_format("zai%03d-3_%d.mst", numbers[i], masterKind == 0 ? 1 : 2);
    bool haveSource = false, haveCopy = false;
    FILETIME s = LaterTime(source.c_str(), &haveSource);
    FILETIME c = LaterTime(copy.c_str(), &haveCopy);
    // Without a source, a copy from an earlier load stays in place and can still be read.
    if (!haveSource) continue;
    // Equal times also copy again, so a source changed within the same tick as the copy is not
    // missed.
    if (!haveCopy || CompareFileTime(&s, &c) >= 0) CopyFile(source.c_str(), copy.c_str(), FALSE);
  }
}

namespace {
// Looks a code up in one list and reads its item from the working copy, then the group from the
// loaded table and the kind from the master. The search does not stop at a hit, so with duplicate
// codes the last readable entry wins. Blanks at the end of code are ignored, but those in the list
// are compared as they stand.
int Resolve(int which, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, const char* code,
            const PavrelListEntry* list, int count) {
  PavrelEngine& e = DegiEngine();
  if (!list || !code) return 0;
  std::string want(code);
  while (!want.empty() && want.back() == ' ') want.pop_back();
  int found = 0;
  for (int i = 0; i < count; ++i) {
    if (want != list[i].code) continue;
    // One working copy per list stays open between calls, and it is exchanged only when an entry
    // names another master or the file is closed.
    if (e.copyMaster[which] != list[i].master || !e.copyFile[which]) {
      if (e.copyFile[which]) std::fclose(e.copyFile[which]);
      const std::string path = std::string((const char*)GetWorkDrv()) +
                               crt_format("zai%03d-3_%d.mst", list[i].master, which + 1);
      e.copyFile[which] = plat::fopen(path.c_str(), "rb");
      e.copyMaster[which] = list[i].master;
    }
    // A copy that does not open, or a line past its end, leaves the code unresolved.
    if (!e.copyFile[which]) continue;
    int g = 0, k = 0;
    if (!DegiReadCopyLine(e.copyFile[which], list[i].line, item, &g, &k)) continue;
    // When no loaded group has this file number, group keeps what the caller put there and the
    // code still counts as resolved.
    for (int j = 0; j < e.groupCount[which] && e.groups[which]; ++j)
      if (e.groups[which][j].fileNo == g) {
        *group = e.groups[which][j];
        break;
      }
    GetZaiMst2_2(kind, g, k, nullptr, e.trade, which);
    found = 1;
  }
  return found;
}
}  // namespace

int DegiResolveZai1(ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, const char* code,
                    const PavrelListEntry* list, int count) {
  return Resolve(0, group, kind, item, code, list, count);
}

int DegiResolveZai2(ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, const char* code,
                    const PavrelListEntry* list, int count) {
  return Resolve(1, group, kind, item, code, list, count);
}

// name is both input and output: the material name is compared with text1 and, on the first match,
// overwritten by text3, so the buffer must have room for that text. Without a match it stays
// unchanged.
int DegiFindSizedZai(char* name, const char* size) {
  PavrelEngine& e = DegiEngine();
  for (int i = 0; e.page && i < e.pageCount; ++i)
    if (std::strcmp(e.page[i].text1, name) == 0 && std::strcmp(e.page[i].text2, size) == 0) {
      std::strcpy(name, e.page[i].text3);
      return 1;
    }
  return 0;
}

char* DegiFindPageName(char* out, int page) {
  PavrelEngine& e = DegiEngine();
  out[0] = 0;
  for (int i = 0; e.fixed && i < e.fixedCount; ++i)
    if (e.fixed[i].code == 1 && crt_atoi(e.fixed[i].text1) == page) std::strcpy(out, e.fixed[i].text2);
  return out;
}

// copyMaster may keep its number here, since Resolve also checks the file pointer and opens the
// copy again when it is null.
void DegiCloseZaiMst() {
  PavrelEngine& e = DegiEngine();
  for (FILE*& f : e.copyFile) {
    if (f) std::fclose(f);
    f = nullptr;
  }
}

void DegiRecordHistory(int how, int mode, double x, double y) {
  PavrelEngine& e = DegiEngine();
  if (!e.history) return;
  switch (how) {
    case 0: e.historyCount = 0; break;
    case 4:
      // Modes 4 and 6 leave no history record, as do points without a mode.
      if (mode != 1 && mode != 2 && mode != 3 && mode != 5) break;
      // A full history starts over rather than sliding: the 101st point is put in the first place
      // and the count becomes 1, so the hundred before it are no longer written.
      if (e.historyCount >= kDegiHistoryMax) e.historyCount = 0;
      e.history[e.historyCount] = DegiHistoryRecord{mode, x, y, "電線", "電線"};
      ++e.historyCount;
      break;
    case 3:
      if (e.historyCount > 0) --e.historyCount;
      break;
    case 1:
    case 2: DegiWriteHistory(); break;
  }
}

void DegiWriteHistory() {
  PavrelEngine& e = DegiEngine();
  if (!e.history) return;
  // The points of the last take-off replace what the file held.
  if (e.historyFile) std::fclose(e.historyFile);
  e.historyFile = plat::fopen((std::string((const char*)GetWorkDrv()) + "degihist.txt").c_str(), "w+");
  if (!e.historyFile) return;
  for (int i = 0; i < e.historyCount; ++i) {
    const DegiHistoryRecord& r = e.history[i];
    // Coordinates are rounded to whole numbers: mode 1 at 12.6 and 8.2 gives a line beginning with
    // 1,13,8.
    crt_fprintf(e.historyFile, "%d,%.0lf,%.0lf,%s,%s\n", r.mode, r.x, r.y, r.text1, r.text2);
  }
  // The file stays open until the next write or the release of the tables, so the flush is what
  // makes the lines readable to others now.
  std::fflush(e.historyFile);
}
