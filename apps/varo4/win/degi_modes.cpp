// The measuring modes: lengths, counts, scale correction, rise and fall, areas; undo,
// reset and finish, and the material and quantity of a finished take-off.
#include <cmath>
#include <cstring>
#include <string>

#include "degi_engine.h"
#include "degicomm/degicomm.h"
#include "dunmar3/dunmar3.h"
#include "plat/crt.h"

namespace {

// Works alongside the CalcDegiPos store: the store holds the points, this record is what
// MyChkLineLine and CalcMenseki are given. Its count must follow storedCount, so the functions
// that add, undo, reset and close change both together.
DegiAreaRec g_area{};

std::string Fmt1(double v) { return crt_format("%0.1lf", v); }

// Adds the stretch from the current point to (X, Y) to the running sum and keeps it in
// lastSegment, which is what a later undo subtracts. Callers must move curX and curY only after
// this call. At scale 1/50, a step of 30000 by 40000 gives 50000 / 10000 = 5 on paper and 250 when
// scaled.
void AddSegment(HWND view, double X, double Y, bool scaled) {
  PavrelEngine& e = DegiEngine();
  const double paper = std::sqrt((X - e.curX) * (X - e.curX) + (Y - e.curY) * (Y - e.curY)) / 10000;
  const double segment = scaled ? DegiToDrawingLength(view, paper) : paper;
  e.lastSegment = segment;
  e.sum += segment;
}

}  // namespace

double DegiCountsToUnits(double raw) {
  // A geometry without a count per unit hands the raw value back instead of dividing by zero.
  const int c = DegiGeometry().countsPerUnit;
  return c ? raw / c : raw;
}

double DegiToDrawingLength(HWND, double length) {
  const PavrelEngine& e = DegiEngine();
  // Modes 3 and 5 do not measure distances, so their coordinates stay unscaled. A zero on either
  // side of the scale also leaves the length as it is.
  if (e.mode != 3 && e.mode != 5 && e.scaleDen != 0 && e.scaleNum != 0) return length / (e.scaleNum / e.scaleDen);
  return length;
}

// Cell 39 of the panel monitor is itself the storage of the count or of the start/end mark; no
// engine field mirrors it. With marks set, how 0 clears the mark and any other value flips it, an
// empty cell becoming 始点. Without marks, -2 adds one, -1 takes one away and 0 or more sets the
// number.
void DegiSetPointCount(HWND, int marks, int how) {
  if (marks) {
    if (how == 0)
      MonSetText(39, "");
    else
      MonSetText(39, MonGet(39) == "始点" ? "終点" : "始点");
    return;
  }
  int n = crt_atoi(MonGet(39).c_str());
  if (how == -2)
    ++n;
  else if (how == -1) {
    // An undo at zero stays at zero, so the shown count cannot turn negative.
    if (n != 0) --n;
  } else if (how >= 0) {
    n = how;
  }
  MonSetText(39, crt_format("%d", n).c_str());
}

// Reads the pair state of mode 2 back from cell 39: 1 when a start point waits for its end, 2 when
// a pair is complete, 0 for any other text. Changing the two words here means changing them in
// DegiSetPointCount too.
int DegiGetMidState(HWND) {
  const std::string s = MonGet(39);
  return s == "始点" ? 1 : s == "終点" ? 2 : 0;
}

// Takes one accepted press in the current mode. X and Y are raw coordinates, which the segment
// sums use directly; dx and dy are the same point divided by 10000 and scaled, for the point store
// and the history.
int DegiMeasurePoint(HWND view, double X, double Y) {
  PavrelEngine& e = DegiEngine();
  e.undoAllowed = 1;
  const double dx = DegiToDrawingLength(view, X / 10000);
  const double dy = DegiToDrawingLength(view, Y / 10000);
  switch (e.mode) {
    case 1:
      DegiSetPointCount(view, 0, -2);
      // A current point of (0, 0) means that no point has been taken yet, so the first press only
      // sets the start of the line. prevX and prevY then also hold zero, and undoing that press
      // returns to the same empty state.
      if (e.curX == 0 && e.curY == 0) {
        e.prevX = e.curX;
        e.prevY = e.curY;
      } else {
        AddSegment(view, X, Y, true);
        LenSetText(6, Fmt1(e.sum).c_str());
        e.prevX = e.curX;
        e.prevY = e.curY;
      }
      e.curX = X;
      e.curY = Y;
      DegiAreaAddPoint(dx, dy);
      LenSet(47, 2);
      break;
    case 2:
      // The state is read before DegiSetPointCount flips it below, so it describes the previous
      // press. Only a press that follows a start point closes a segment; one after an end point
      // opens the next pair, and the gap between pairs is not added.
      switch (DegiGetMidState(view)) {
        case 0:
          e.prevX = e.prevY = 0;
          break;
        case 1:
          AddSegment(view, X, Y, true);
          LenSetText(6, Fmt1(e.sum).c_str());
          e.prevX = e.curX;
          e.prevY = e.curY;
          break;
        default:
          e.prevX = e.curX;
          e.prevY = e.curY;
          break;
      }
      e.curX = X;
      e.curY = Y;
      DegiSetPointCount(view, 1, 1);
      DegiAreaAddPoint(dx, dy);
      LenSet(47, 3);
      break;
    case 3:
      DegiSetPointCount(view, 0, -2);
      // DegiCountPoint stores the point and raises the figure in length cell 6, so there is no
      // DegiAreaAddPoint call here; a second one would store the point twice.
      DegiCountPoint(view, dx, dy, -2);
      LenSet(47, 1);
      break;
    case 4:
      DegiSetPointCount(view, 0, -2);
      if (e.curX == 0 && e.curY == 0) {
        e.prevX = e.curX;
        e.prevY = e.curY;
      } else {
        // Scale correction needs the length as it is on paper, so the scale in force is left out
        // and the sum goes to panel cell 3 with three decimals.
        AddSegment(view, X, Y, false);
        MonSetText(3, crt_format("%0.3lf", e.sum).c_str());
        e.prevX = e.curX;
        e.prevY = e.curY;
      }
      e.curX = X;
      e.curY = Y;
      DegiAreaAddPoint(dx, dy);
      LenSet(47, 5);
      AreaSet(47, 5);
      break;
    case 5: {
      DegiAreaAddPoint(dx, dy);
      LenSet(47, 4);
      DegiSetPointCount(view, 0, -2);
      const double r = DegiTextValue(LenGet(7));
      const double d = DegiTextValue(LenGet(6));
      // The total before this press is kept so that undo can put it back. With 3.0 in cell 6 and
      // 2.5 in cell 7, the press shows 5.5 and savedRiseFall holds 3.0.
      e.savedRiseFall = d;
      LenSetText(6, Fmt1(d + r).c_str());
      break;
    }
    case 6:
      // The area is worked out from every stored point: a point the store has no room
      // for is refused, never dropped.
      if (e.storedCount >= kDegiAreaStoreMax) {
        DegiRefuse(250, "これ以上点を指定できません。");
      } else if (!DegiIsNewAreaPoint(dx, dy)) {
        // Voice 0 makes this refusal a silent one, with the text alone.
        DegiRefuse(0, "この位置は既に指定されています。");
      } else if (!DegiCheckAreaEdge(dx, dy)) {
        AreaSet(47, 7);
        DegiRefuse(273, "不正な位置です。");
      } else {
        // The edge check must come before the point is stored: it takes the last stored point as
        // the start of the edge and recognises the first point by an empty store.
        DegiAreaAddPoint(dx, dy);
        AreaSet(47, 6);
        DegiSetPointCount(view, 0, -2);
      }
      break;
    default:
      break;
  }
  DegiRecordHistory(4, e.mode, dx, dy);
  return 0;
}

// Runs the command cells of the measuring modes; a code without a case of its own counts as a
// measured point.
int DegiModeCell(HWND view, int code, const char*, const char*, double X, double Y) {
  PavrelEngine& e = DegiEngine();
  switch (code) {
    case 9:
      if (e.mode == 6) {
        LenSetText(7, "0.0");
        const double area = DegiCloseArea();
        // DegiCloseArea returns the literal -1.0 on refusal, so the exact comparison holds. Mode 6
        // stays on after it, and the points taken so far are kept.
        if (area == -1.0) {
          AreaSet(47, 7);
          DegiRefuse(273, "不正な位置です。");
          return 0;
        }
        AreaSet(47, 8);
        AreaSetText(43, crt_format("%.2lf", area).c_str());
      }
      DegiPlayActionSound(view, 9);
      MonSet(2, 0);
      PavrelMonitorCmd(view, 39, 0, 2);
      // Only mode is cleared. lastMode stays, because DegiTakeoffQuantity needs it afterwards to
      // choose between the area and the length.
      e.mode = 0;
      return 0;
    case 10: return DegiUndoPoint(view);
    case 12:
      DegiPlayActionSound(view, 12);
      DegiClearMessage(view);
      if (e.mode == 6) AreaSet(47, 6);
      e.errorPending = 0;
      return 0;
    case 13:
      DegiPlayActionSound(view, 13);
      DegiResetMeasure(view);
      return 0;
    case 14:
      DegiPlayActionSound(view, 14);
      MonSet(41, 0);
      return 0;
    default: return DegiMeasurePoint(view, X, Y);
  }
}

int DegiUndoPoint(HWND view) {
  PavrelEngine& e = DegiEngine();
  if (!e.undoAllowed) {
    DegiRefuse(263, "取り消しできません。");
    return 0;
  }
  // Undo goes back a single step: the permission is used up here and returns with the next call of
  // DegiMeasurePoint.
  e.undoAllowed = 0;
  DegiPlayActionSound(view, 10);
  switch (e.mode) {
    case 1:
      DegiSetPointCount(view, 0, -1);
      e.curX = e.prevX;
      e.curY = e.prevY;
      e.sum -= e.lastSegment;
      LenSetText(6, Fmt1(e.sum).c_str());
      DegiAreaUndo();
      LenSet(47, 2);
      break;
    case 2: DegiUndoMidPoint(view); break;
    case 3:
      DegiSetPointCount(view, 0, -1);
      DegiCountPoint(view, 0, 0, -1);
      break;
    case 4:
      DegiAreaUndo();
      LenSet(47, 5);
      AreaSet(47, 5);
      DegiSetPointCount(view, 0, -1);
      e.curX = e.prevX;
      e.curY = e.prevY;
      e.sum -= e.lastSegment;
      MonSetText(3, crt_format("%0.3lf", e.sum).c_str());
      break;
    case 5:
      DegiAreaUndo();
      LenSet(47, 4);
      DegiSetPointCount(view, 0, -1);
      LenSetText(6, Fmt1(e.savedRiseFall).c_str());
      e.savedRiseFall = 0;
      break;
    case 6: DegiUndoAreaPoint(view); break;
  }
  DegiRecordHistory(3, 0, 0, 0);
  return 0;
}

// Undoes in whole pairs. After an end point, the segment is subtracted and both of its points
// leave the store; after a start point, only that one does. Either way the mark is cleared, so the
// next press begins a new pair.
void DegiUndoMidPoint(HWND view) {
  PavrelEngine& e = DegiEngine();
  if (DegiGetMidState(view) == 2) {
    e.sum -= e.lastSegment;
    LenSetText(6, Fmt1(e.sum).c_str());
    DegiAreaUndo();
  }
  e.undoAllowed = 0;
  DegiSetPointCount(view, 1, 0);
  e.prevX = e.prevY = e.curX = e.curY = 0;
  DegiAreaUndo();
  LenSet(47, 3);
}

void DegiUndoAreaPoint(HWND view) {
  DegiAreaUndo();
  AreaSet(47, 6);
  DegiEngine().undoAllowed = 0;
  DegiSetPointCount(view, 0, -1);
}

void DegiResetMeasure(HWND view) {
  PavrelEngine& e = DegiEngine();
  if (e.mode == 4)
    MonSetText(3, "0.0");
  else
    LenSetText(6, "0.0");
  // Mode 2 shows a start/end mark in this cell, so its rest state is empty, while the other modes
  // count up from 0.
  MonSetText(39, e.mode == 2 ? "" : "0");
  e.undoAllowed = 0;
  DegiAreaReset();
  LenSet(47, 1);
  AreaSet(47, 6);
  // Zero coordinates make the next press a first point, and a zero lastSegment lets that press be
  // undone without changing the sum.
  e.sum = e.curX = e.curY = e.prevX = e.prevY = e.lastSegment = 0;
  DegiRecordHistory(0, 0, 0, 0);
  (void)view;
}

void DegiStartScaleCorrection(HWND view) {
  PavrelEngine& e = DegiEngine();
  e.undoAllowed = 0;
  DegiPlayActionSound(view, 7);
  MonSet(2, 4);
  MonSetText(3, "0.000");
  e.sum = e.curX = e.curY = e.prevX = e.prevY = e.lastSegment = 0;
  e.mode = e.lastMode = 4;
  MonSetText(39, "0");
  e.scaleCorrected = 1;
}

int DegiStartRiseFall(HWND view) {
  PavrelEngine& e = DegiEngine();
  DegiPlayActionSound(view, 8);
  MonSet(2, 5);
  LenSetText(6, "0.0");
  MonSetText(39, "0");
  e.savedRiseFall = 0;
  DegiAreaReset();
  LenSet(47, 4);
  e.mode = e.lastMode = 5;
  return 1;
}

// In count mode, length cell 6 holds the number of points, and each change of it is matched in the
// point store. how is -2 to add, -1 to remove and 0 to start again; removing at zero touches
// neither.
int DegiCountPoint(HWND, double x, double y, int how) {
  double v = DegiTextValue(LenGet(6));
  if (how == -2) {
    DegiAreaAddPoint(x, y);
    v += 1;
  } else if (how == -1) {
    if (v != 0) {
      DegiAreaUndo();
      v -= 1;
    }
  } else if (how == 0) {
    v = 0;
    DegiAreaReset();
  }
  LenSetText(6, Fmt1(v).c_str());
  LenSet(47, 1);
  return 1;
}

double DegiTakeoffQuantity(HWND) {
  const PavrelEngine& e = DegiEngine();
  double q;
  if (e.lastMode == 6) {
    std::string s = AreaGet(46);
    if (s.size() > 32) s.resize(32);
    q = DegiTextValue(s);
  } else {
    q = DegiTextValue(LenGet(6)) * DegiTextValue(LenGet(8));
  }
  // Formatting and reading back rounds the quantity to the one decimal that is shown: 12.3 times
  // 1.2 is 14.76 and comes back as 14.8.
  return crt_atof(crt_format("%.1lf", q).c_str());
}

// Fills the three records and the quantity from what the monitors show. It answers 0 after a
// refusal, in which case quantity is untouched, and 1 otherwise, even when the code resolves in
// neither list; the item then carries just the shown name.
int DegiFinishTakeoff(HWND view, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity) {
  PavrelEngine& e = DegiEngine();
  const bool sized = MonGet(16) == "1";
  const std::string size = MonGet(9);
  if (sized && size.empty()) {
    DegiRefuse(260, "芯数又はｻｲｽﾞが設定されていません。");
    return 0;
  }
  if (!sized && !size.empty()) {
    DegiRefuse(272, "倍数で設定して下さい。");
    return 0;
  }
  std::memset(group, 0, sizeof *group);
  std::memset(kind, 0, sizeof *kind);
  std::memset(item, 0, sizeof *item);
  const std::string name = MonGet(5);
  char code[80] = {};
  if (sized) {
    std::strncpy(code, name.c_str(), sizeof code - 1);
    // code goes in as the material name and comes out as the code found for that name and size.
    if (!DegiFindSizedZai(code, size.c_str())) {
      DegiRefuse(265, "該当する材料はありません。");
      return 0;
    }
  } else {
    const std::string c = MonGet(13);
    if (c.empty()) {
      DegiRefuse(261, "材料名称が拾い出されていません。");
      return 0;
    }
    std::strncpy(code, c.c_str(), sizeof code - 1);
  }
  // The second list is tried only when the first has no usable entry for the code.
  if (!DegiResolveZai1(group, kind, item, code, e.list[0], e.listCount[0]) &&
      !DegiResolveZai2(group, kind, item, code, e.list[1], e.listCount[1])) {
    std::strncpy(item->name, name.c_str(), sizeof item->name - 1);
  }
  *quantity = DegiTakeoffQuantity(view);
  return 1;
}

int DegiAreaReset() {
  PavrelEngine& e = DegiEngine();
  CalcDegiPosCntInit();
  e.storedCount = 0;
  g_area = DegiAreaRec{};
  g_area.one[0] = g_area.one[1] = 1;
  AreaVoCAL_INIT(0.0001, 0.003);
  return 0;
}

void DegiAreaAddPoint(double x, double y) {
  PavrelEngine& e = DegiEngine();
  if (e.storedCount >= kDegiAreaStoreMax) return;
  // Points are kept times 100, so whatever reads the store must work in that unit or divide it out
  // again. The index is the old count, which is raised afterwards.
  CalcDegiPosSet(x * 100, y * 100, e.storedCount);
  ++e.storedCount;
  g_area.count = e.storedCount;
}

void DegiAreaUndo() {
  PavrelEngine& e = DegiEngine();
  if (e.storedCount <= 0) return;
  CalcDegiPosUndo();
  --e.storedCount;
  g_area.count = e.storedCount;
}

int DegiIsNewAreaPoint(double x, double y) {
  const int n = CalcDegiPosCntGet();
  for (int i = 0; i < n; ++i) {
    double sx = 0, sy = 0;
    CalcDegiPosGet(&sx, &sy, i);
    // Both axes must lie within 0.1 of the stored, hundredfold value, which is 0.001 before
    // scaling up. A stored 2.0 and a new 2.0005 compare as 200.0 and 200.05 and count as the same
    // position.
    if (std::fabs(sx - x * 100) < 0.1 && std::fabs(sy - y * 100) < 0.1) return 0;
  }
  return 1;
}

int DegiCheckAreaEdge(double x, double y) {
  PavrelEngine& e = DegiEngine();
  // The first point is kept x 100 like every later one.
  if (e.storedCount == 0) {
    e.firstX = e.lastAcceptedX = x * 100;
    e.firstY = e.lastAcceptedY = y * 100;
    return 1;
  }
  // The edge starts at the last stored point (after an undo, the one before the removed).
  double lx = e.lastAcceptedX, ly = e.lastAcceptedY;
  CalcDegiPosGet(&lx, &ly, e.storedCount - 1);
  // A refused edge returns before lastAcceptedX and lastAcceptedY change, so they still describe
  // the last good point.
  if (MyChkLineLine(&g_area, lx, ly, x * 100, y * 100) != 1) return 0;
  e.lastAcceptedX = x * 100;
  e.lastAcceptedY = y * 100;
  return 1;
}

double DegiCloseArea() {
  PavrelEngine& e = DegiEngine();
  if (e.storedCount < 3) return -1.0;
  // firstX and firstY are already times 100 and the check multiplies again, hence the division.
  // The closing edge must pass the same test as the drawn ones.
  if (!DegiCheckAreaEdge(e.firstX / 100, e.firstY / 100)) return -1.0;
  CalcDegiPosSet(e.firstX, e.firstY, e.storedCount);
  ++e.storedCount;
  g_area.count = e.storedCount;
  CalcMenseki(&g_area);
  // Both axes were stored times 100, so the area is divided by 100 twice: a 3 by 4 rectangle is
  // held as 300 by 400, giving 120000 and then 12.
  return g_area.area / 100 / 100;
}
