// The digitizer take-off: the session and its panel files, the dispatch of every press
// of the tablet, the measuring modes and the three monitor windows that show (and keep)
// the take-off's state. One engine per program; everything runs on the view's thread,
// inside the synchronous delivery of WM_DEGI_POINT.
#pragma once
#include <cstdint>
#include <string>

#include "plat/wintypes.h"
#include "pavrelfiles.h"
#include "tirnel3/zairec.h"

struct DegiHistoryRecord {
  int mode = 0;
  double x = 0, y = 0;
  char text1[16] = {};
  char text2[16] = {};
};

constexpr int kPavrelGroupMax = 500;
constexpr int kDegiHistoryMax = 100;
constexpr int kDegiAreaStoreMax = 250;

struct PavrelEngine {
  int started = 0;
  HWND view = nullptr;
  HWND sound = nullptr;
  int trade = 1;
  int monitorKind = 1;
  int loaded = 0;   // tables allocated by a panel load (released by the session's end)
  PavrelListEntry* list[2] = {nullptr, nullptr};
  int listCount[2] = {0, 0};
  ZaiGroupRec* groups[2] = {nullptr, nullptr};
  int groupCount[2] = {0, 0};
  PavrelCell* fixed = nullptr;
  int fixedCount = 0;
  PavrelCell* page = nullptr;
  int pageCount = 0;
  DegiHistoryRecord* history = nullptr;
  int historyCount = 0;
  FILE* historyFile = nullptr;
  FILE* copyFile[2] = {nullptr, nullptr};
  int copyMaster[2] = {-1, -1};
  int pauseTens = 0, pausePage = 0;

  // The take-off state.
  int mode = 0, lastMode = 0;
  int errorPending = 0;
  int scaleCorrected = 0;
  int undoAllowed = 0;
  double scaleNum = 1, scaleDen = 50;
  double curX = 0, curY = 0, prevX = 0, prevY = 0;
  double lastSegment = 0, sum = 0;
  double savedRiseFall = 0;
  int storedCount = 0;
  double firstX = 0, firstY = 0, lastAcceptedX = 0, lastAcceptedY = 0;
  int inConfirm = 0;   // the scale confirmation box is open
};
PavrelEngine& DegiEngine();

// ---- session and panel files --------------------------------------------------------------
int DegiCanStart(HWND view);
int DegiBeginSession(HWND view, HWND sound, int option, int trade);
int DegiEndSession(HWND view);
int DegiSetInputState(int state);
int DegiShowMonitors(HWND view, int show);
int DegiSetMonitorKind(HWND view, int kind);
int DegiLoadPanel(HWND view, int trade);
int DegiLoadSheetCells(HWND view, int trade, int sheet, PavrelCell* table, int* count);
void DegiCopyZaiMasters(const PavrelListEntry* list, int count, int trade, int masterKind);
int DegiResolveZai1(ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, const char* code,
                    const PavrelListEntry* list, int count);
int DegiResolveZai2(ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, const char* code,
                    const PavrelListEntry* list, int count);
int DegiFindSizedZai(char* nameInCodeOut, const char* size);   // name buffer of 80 bytes
char* DegiFindPageName(char* out, int page);                    // out of 80 bytes
void DegiCloseZaiMst();
int DegiAddUniqueKey(int number, int* list, int* count);
// how: 0 empty, 4 append a point, 3 remove the last, 1 and 2 write them into degihist.txt.
void DegiRecordHistory(int how, int mode, double x, double y);
void DegiWriteHistory();

// The fixed sheet's header of a trade for the monitors; 1 when the sheet was read.
int DegiReadSheetLook(int trade, DegiSheetLook* look);

// ---- point dispatch and cell commands -----------------------------------------------------
int DegiDispatchPoint(HWND view, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity,
                      int button, int x, int y);
int DegiFindCell(HWND view, char* text1, char* text2, char* text3, int* n1, int* n2, int* n3, int* code, int x,
                 int y);
int DegiRunCellCommand(HWND view, int code, const char* text1, const char* text2, const char* text3, int n1, int n2,
                       int n3, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity);
int DegiSetScale(HWND view, const char* scale);
int DegiCheckScale(HWND view);
int DegiHasMaterialName(HWND view);
int DegiCheckQuantityInput(HWND view);
void DegiClearMessage(HWND view);
void DegiPlaySound(int number);
void DegiPlayActionSound(HWND view, int action);
int DegiScaleSoundNo(const char* text);
int DegiSizeSoundNo(const char* text);
// The error-pending refusal with its text on the panel monitor (voice 0: none).
void DegiRefuse(int voice, const char* message);

// ---- measuring modes ----------------------------------------------------------------------
int DegiModeCell(HWND view, int code, const char* text1, const char* text2, double x, double y);
int DegiMeasurePoint(HWND view, double x, double y);
int DegiUndoPoint(HWND view);
void DegiUndoMidPoint(HWND view);
void DegiUndoAreaPoint(HWND view);
void DegiResetMeasure(HWND view);
int DegiStartRiseFall(HWND view);
void DegiStartScaleCorrection(HWND view);
int DegiCountPoint(HWND view, double x, double y, int how);
void DegiSetPointCount(HWND view, int marks, int how);
int DegiGetMidState(HWND view);
int DegiFinishTakeoff(HWND view, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity);
double DegiTakeoffQuantity(HWND view);
double DegiCountsToUnits(double raw);
double DegiToDrawingLength(HWND view, double length);
int DegiAreaReset();
void DegiAreaAddPoint(double x, double y);
void DegiAreaUndo();
int DegiIsNewAreaPoint(double x, double y);
int DegiCheckAreaEdge(double x, double y);
double DegiCloseArea();

// ---- monitors -----------------------------------------------------------------------------
// mode 0 set (data an integer or a const char*), 1 get (data a char buffer of
// kDegiMonText bytes), 2 refresh, 3 caption. Commands to a monitor that does not exist do
// nothing and answer 0 (a get gives "").
constexpr int kDegiMonText = 128;
int PavrelMonitorCmd(HWND view, int code, LPARAM data, int mode);
int DegiLengthMonitorCmd(HWND view, int code, LPARAM data, int mode);
int DegiAreaMonitorCmd(HWND view, int code, LPARAM data, int mode);
const char* DegiModeName(int mode, int* colour);
// "0.500000" -> "0.5", "2.000000" -> "2".
char* DegiTrimZeros(char* text);
// The monitors' windows (nullptr when not created), for tests and pictures.
class CDialog;
CDialog* DegiPavrelMonitor();
CDialog* DegiLengthMonitor();
CDialog* DegiAreaMonitor();

// Convenience over the commands.
inline int MonSet(int code, LPARAM data) { return PavrelMonitorCmd(DegiEngine().view, code, data, 0); }
inline int MonSetText(int code, const char* text) { return MonSet(code, (LPARAM)text); }
std::string MonGet(int code);
inline int LenSet(int code, LPARAM data) { return DegiLengthMonitorCmd(DegiEngine().view, code, data, 0); }
inline int LenSetText(int code, const char* text) { return LenSet(code, (LPARAM)text); }
std::string LenGet(int code);
inline int AreaSet(int code, LPARAM data) { return DegiAreaMonitorCmd(DegiEngine().view, code, data, 0); }
inline int AreaSetText(int code, const char* text) { return AreaSet(code, (LPARAM)text); }
std::string AreaGet(int code);
// A monitor text as a number, full-width digits converted.
double DegiTextValue(const std::string& text);
