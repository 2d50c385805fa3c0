// One press of the tablet: where it lies on the panel, and the panel's cell commands.
#include <cstdlib>
#include <cstring>
#include <string>

#include "degi_engine.h"
#include "degicomm/degicomm.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/window.h"
#include "tirnel3/format.h"
#include "wembly3/wembly3.h"

namespace {

// Turns one press on the tablet into a cell command or a measuring point. DegiDispatchPoint
// converts the position, lets DegiFindCell look it up in the fixed and the page cells, and chooses
// by the current mode whether the command runs, goes to the measuring code or is refused with a
// voice. The engine object and the numbered monitor fields hold the shared state, and fields are
// read back as text, so what is shown also serves as input. After a refusal that sets
// errorPending, only the clear cell, code 12, is accepted.
void ClearMaterialFields() {
  MonSetText(5, "");
  MonSetText(13, "");
  MonSetText(9, "");
  MonSet(14, 0);
  MonSet(15, 0);
  MonSet(16, 0);
  MonSet(37, 0);
}

// Speaks tens and units as separate sounds: 25 plays 320 and then 305, 30 plays only 330, and 0
// plays 300. The number should be below 100, since 100 would give 400, which the scale table uses.
void SpeakNumber(int n) {
  PavrelEngine& e = DegiEngine();
  const int t = n / 10, u = n % 10;
  if (t != 0) {
    MyPlaySound(e.sound, t * 10 + 300);
    if (e.pauseTens > 0) Sleep(static_cast<DWORD>(e.pauseTens));
    if (u != 0) MyPlaySound(e.sound, u + 300);
  } else {
    MyPlaySound(e.sound, u + 300);
  }
}

// Field 41 is compared as text, so only an exact "1" counts as on.
bool WholeSurface() { return MonGet(41) == "1"; }

// The scale confirmation: presses that arrive while the box is open are dropped, and what
// the port still holds when it closes is discarded.
bool ConfirmScaleChange(HWND view) {
  PavrelEngine& e = DegiEngine();
  // The message box runs its own message loop, so presses can still reach DegiDispatchPoint, which
  // returns at once while this flag is set.
  e.inConfirm = 1;
  const int answer = MessageBox(view, "図面尺度を変更してもいいですか", "確認", MB_YESNO);
  e.inConfirm = 0;
  return answer == IDYES;
}

}  // namespace

// The last argument 1 asks for a read into the buffer. The buffer starts zeroed, so a field that
// fills in nothing reads as an empty string.
std::string MonGet(int code) {
  char buf[kDegiMonText] = {};
  PavrelMonitorCmd(DegiEngine().view, code, (LPARAM)buf, 1);
  return buf;
}
std::string LenGet(int code) {
  char buf[kDegiMonText] = {};
  DegiLengthMonitorCmd(DegiEngine().view, code, (LPARAM)buf, 1);
  return buf;
}
std::string AreaGet(int code) {
  char buf[kDegiMonText] = {};
  DegiAreaMonitorCmd(DegiEngine().view, code, (LPARAM)buf, 1);
  return buf;
}

// Full-width digits are converted first because the number parser only understands the half-width
// ones. Empty text gives 0, which the callers take as not set.
double DegiTextValue(const std::string& text) {
  std::string out(text.size() + 1, '\0');
  ToHankakuNum(text.c_str(), out.data());
  return crt_atof(out.c_str());
}

// A voice of 0 or a null message skips that part, but the error is set in every case and blocks
// the panel until cell 12 is pressed.
void DegiRefuse(int voice, const char* message) {
  DegiEngine().errorPending = 1;
  if (voice) DegiPlaySound(voice);
  if (message) MonSetText(97, message);
}

int DegiDispatchPoint(HWND view, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity, int,
                      int x, int y) {
  PavrelEngine& e = DegiEngine();
  // Presses outside a loaded session, or while the scale box is open, are not handled.
  if (!e.started || !e.loaded || e.inConfirm) return 0;
  const DegiTabletGeometry& g = DegiGeometry();
  // Only the low 16 bits of the coordinate count. The factor 10 keeps one decimal when the value
  // is later cut to an integer, so cells are compared in tenths of a unit.
  const double X = DegiCountsToUnits(static_cast<unsigned>(x) & 0xFFFF) * 10;
  const double Y = DegiCountsToUnits(static_cast<unsigned>(y) & 0xFFFF) * 10;
  char text[80];
  crt_snprintf(text, sizeof text, "X=%.1lf Y=%.1lf", (g.extentX - X) / 10, (g.extentY - Y) / 10);
  MonSetText(38, text);

  // DegiFindCell copies whole text fields of a cell into these buffers, so they must be at least
  // as large as those fields.
  char t1[80], t2[80], t3[15];
  int n1 = 0, n2 = 0, n3 = 0, code = -1;
  if (!DegiFindCell(view, t1, t2, t3, &n1, &n2, &n3, &code, static_cast<int>(X), static_cast<int>(Y))) return 0;
  // With no measurement running, the cell's command runs directly. The switch below only deals
  // with presses during a measurement.
  if (e.mode == 0) return DegiRunCellCommand(view, code, t1, t2, t3, n1, n2, n3, group, kind, item, quantity);
  switch (code) {
    case -1: case 9: case 10: case 12: case 13: case 14:
      return DegiModeCell(view, code, t1, t2, X, Y);
    case 11: case 30:
      return DegiRunCellCommand(view, code, t1, t2, t3, n1, n2, n3, group, kind, item, quantity);
    case 20:
      if (e.mode == 6) {
        DegiPlaySound(250);
        return 0;
      }
      return DegiRunCellCommand(view, code, t1, t2, t3, n1, n2, n3, group, kind, item, quantity);
    // These commands would finish or restart a takeoff, or change its scale, so they are refused
    // while a measurement runs.
    case 2: case 3: case 4: case 5: case 6: case 7: case 15: case 40: case 50: case 90:
      DegiPlaySound(250);
      return 0;
    default:
      // With the whole surface switched on, a press on any other cell counts as a measuring point
      // at that position.
      if (WholeSurface()) return DegiMeasurePoint(view, X, Y);
      return DegiRunCellCommand(view, code, t1, t2, t3, n1, n2, n3, group, kind, item, quantity);
  }
}

int DegiFindCell(HWND, char* text1, char* text2, char* text3, int* n1, int* n2, int* n3, int* code, int x, int y) {
  PavrelEngine& e = DegiEngine();
  text1[0] = text2[0] = text3[0] = 0;
  *n1 = *n2 = *n3 = 0;
  *code = -1;
  auto search = [&](const PavrelCell* table, int count, bool page) {
    for (int i = 0; table && i < count; ++i) {
      const PavrelCell& c = table[i];
      // The y of a cell is its upper limit, and the borders belong to no cell: x 100 with width 50
      // accepts 101 to 149. The first match in the table wins.
      if (c.x < x && x < c.x + c.width && c.y - c.height < y && y < c.y) {
        std::memcpy(text1, c.text1, sizeof c.text1);
        std::memcpy(text2, c.text2, sizeof c.text2);
        // Fixed cells leave the third text empty; only page cells pass it on.
        if (page) std::memcpy(text3, c.text3, sizeof c.text3);
        *n1 = c.number1;
        *n2 = c.number2;
        *n3 = c.number3;
        *code = c.code;
        MessageBeepDefault();
        return true;
      }
    }
    return false;
  };
  // The fixed cells are searched first, so they win where a page cell overlaps them.
  if (!search(e.fixed, e.fixedCount, false)) search(e.page, e.pageCount, true);
  if (e.errorPending) {
    if (*code == 12) return 1;
    DegiPlaySound(264);
    return 0;
  }
  // In whole-surface mode a material cell is treated as bare surface, so the press can become a
  // measuring point.
  if (*code == 60 && WholeSurface()) {
    *code = -1;
    text1[0] = 0;
  }
  if (*code == -1) MessageBeepDefault();
  return 1;
}

int DegiRunCellCommand(HWND view, int code, const char* text1, const char* text2, const char* text3, int n1, int n2,
                       int n3, ZaiGroupRec* group, ZaiKindRec* kind, ZaiItemRec* item, double* quantity) {
  PavrelEngine& e = DegiEngine();
  switch (code) {
    case 1: {
      const int sheet = crt_atoi(text1);
      // The monitor changes only after the sheet has loaded, so a failed load leaves the sheet
      // number and the material as they were.
      if (DegiLoadSheetCells(view, e.trade, sheet, e.page, &e.pageCount)) {
        MonSet(1, sheet);
        MonSetText(12, text2);
        ClearMaterialFields();
        DegiPlayActionSound(view, 1);
      }
      return 0;
    }
    case 2:
      if (!DegiCheckQuantityInput(view)) return 0;
      DegiPlayActionSound(view, 2);
      return DegiFinishTakeoff(view, group, kind, item, quantity);
    case 3:
      if (!DegiCheckQuantityInput(view)) return 0;
      e.undoAllowed = 0;
      DegiPlayActionSound(view, 3);
      *quantity = DegiTakeoffQuantity(view);
      return 3;
    case 4:
    case 5: {
      // A length cannot be measured without a scale, so this check comes before anything is reset.
      // Code 4 then starts mode 1 and code 5 mode 2.
      if (!DegiCheckScale(view)) return 0;
      e.undoAllowed = 0;
      DegiAreaReset();
      DegiPlayActionSound(view, code);
      const int mode = code == 4 ? 1 : 2;
      MonSet(2, mode);
      LenSetText(6, "0.0");
      LenSet(47, mode == 1 ? 2 : 3);
      MonSetText(39, mode == 1 ? "0" : "");
      e.mode = e.lastMode = mode;
      e.sum = e.lastSegment = 0;
      // Sum and positions are cleared so that the first press does not join up with the previous
      // measurement.
      e.curX = e.curY = e.prevX = e.prevY = 0;
      DegiSetMonitorKind(view, 1);
      DegiRecordHistory(0, 0, 0, 0);
      return 0;
    }
    case 6:
      DegiAreaReset();
      DegiPlayActionSound(view, 6);
      MonSet(2, 3);
      LenSetText(6, "0.0");
      LenSet(47, 1);
      MonSetText(39, "0");
      e.mode = e.lastMode = 3;
      DegiSetMonitorKind(view, 1);
      DegiRecordHistory(0, 0, 0, 0);
      return 0;
    case 7:
      DegiAreaReset();
      LenSet(47, 5);
      if (e.scaleCorrected) {
        if (ConfirmScaleChange(view)) DegiStartScaleCorrection(view);
        // Runs after either answer, since presses may have queued up while the box was open.
        DegiCommPurgeInput();
      } else {
        DegiStartScaleCorrection(view);
      }
      return 0;
    case 11:
      // Clearing the field and copying one byte less than its size keeps the name terminated even
      // when the text is too long.
      std::memset(group->name, 0, sizeof group->name);
      std::strncpy(group->name, text2, sizeof group->name - 1);
      ClearMaterialFields();
      return 2;
    case 12:
      DegiPlayActionSound(view, 12);
      DegiClearMessage(view);
      e.errorPending = 0;
      return 0;
    case 14:
      // The sound has to come before the reset, because its voice, 210 or 209, depends on field
      // 41.
      DegiPlayActionSound(view, 14);
      MonSet(41, 0);
      return 0;
    case 15:
      if (!DegiCheckScale(view)) return 0;
      e.mode = e.lastMode = 6;
      DegiPlayActionSound(view, 15);
      DegiAreaReset();
      AreaSet(47, 6);
      MonSetText(39, "0");
      MonSet(2, 6);
      PavrelMonitorCmd(view, 39, 0, 2);
      AreaSetText(43, "0.0");
      AreaSetText(44, "0.0");
      AreaSetText(45, "0.0");
      DegiSetMonitorKind(view, 2);
      return 0;
    case 20:
      if (e.lastMode == 6) {
        DegiPlaySound(250);
        return 0;
      }
      // The value is stored first because the sound reads it back from this field.
      LenSet(8, crt_atoi(text2));
      DegiPlayActionSound(view, 20);
      return 0;
    case 30: {
      if (!DegiHasMaterialName(view)) {
        DegiPlaySound(250);
        return 0;
      }
      // The heading cell 芯数 stands for no size and clears the field.
      const char* size = std::strcmp(text1, "芯数") == 0 ? "" : text1;
      // Field 16 holds the third number of the chosen material cell; only 1 allows a size.
      if (MonGet(16) == "1") {
        MonSetText(9, size);
        DegiPlayActionSound(view, 30);
      } else {
        DegiPlaySound(250);
      }
      return 0;
    }
    case 40:
      DegiSetMonitorKind(view, 1);
      DegiStartRiseFall(view);
      Sleep(1000);
      DegiRecordHistory(0, 0, 0, 0);
      LenSetText(7, text2);
      DegiPlayActionSound(view, 40);
      return 0;
    case 50:
      if (e.scaleCorrected) {
        if (ConfirmScaleChange(view)) {
          DegiSetScale(view, text1);
          DegiPlayActionSound(view, 50);
          e.scaleCorrected = 0;
        }
        DegiCommPurgeInput();
      } else {
        DegiSetScale(view, text1);
        DegiPlayActionSound(view, 50);
      }
      return 0;
    case 60:
      MonSetText(5, text1);
      MonSetText(13, text3);
      MonSet(14, n1);
      MonSet(15, n2);
      MonSet(16, n3);
      MonSet(37, code);
      if (n3 == 0) MonSetText(9, "");
      return 0;
    default:
      return 0;
  }
}

int DegiSetScale(HWND, const char* scale) {
  static const char* const kScales[] = {"1/10", "1/20", "1/30", "1/50", "1/100", "1/200", "1/250", "1/300", "1/500", "1/1000"};
  const char* den = "";
  // The denominator starts after "1/". A text outside the table leaves it empty, and
  // DegiCheckScale then refuses to measure.
  for (const char* s : kScales)
    if (std::strcmp(scale, s) == 0) den = s + 2;
  MonSetText(3, "1");
  MonSetText(4, den);
  return 1;
}

int DegiCheckScale(HWND) {
  PavrelEngine& e = DegiEngine();
  e.scaleNum = DegiTextValue(MonGet(3));
  e.scaleDen = DegiTextValue(MonGet(4));
  if (e.scaleNum == 0 || e.scaleDen == 0) {
    DegiRefuse(266, "図面尺度を設定して下さい。");
    return 0;
  }
  return 1;
}

int DegiHasMaterialName(HWND) { return MonGet(5).empty() ? 0 : 1; }

// Unlike DegiCheckScale, this only plays a voice and sets no error, so the panel stays usable.
int DegiCheckQuantityInput(HWND) {
  if (DegiTextValue(LenGet(8)) == 0) {
    DegiPlaySound(271);
    return 0;
  }
  return 1;
}

void DegiClearMessage(HWND) { MonSetText(97, "                             "); }

void DegiPlaySound(int number) {
  const PavrelEngine& e = DegiEngine();
  MyPlaySoundExt(e.sound, number, e.trade);
}

void DegiPlayActionSound(HWND, int action) {
  PavrelEngine& e = DegiEngine();
  int voice = 0;
  switch (action) {
    case 1:
      MyPlaySound(e.sound, 251);
      if (e.pausePage > 0) Sleep(static_cast<DWORD>(e.pausePage));
      SpeakNumber(crt_atoi(MonGet(1).c_str()));
      return;
    case 2: voice = 206; break;
    case 3: voice = 207; break;
    case 4: voice = 202; break;
    case 5: voice = 203; break;
    case 6: voice = 200; break;
    case 7: voice = 205; break;
    case 8: voice = 204; break;
    case 9: voice = 208; break;
    case 10: voice = 201; break;
    case 12: voice = 211; break;
    case 13: voice = 212; break;
    case 14: voice = WholeSurface() ? 210 : 209; break;
    case 15: voice = 252; break;
    case 20: SpeakNumber(crt_atoi(LenGet(8).c_str())); return;
    case 30: voice = DegiSizeSoundNo(MonGet(9).c_str()); break;
    case 40: {
      static const int kTenths[] = {5, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 150};
      // Adding 0.5 rounds to the nearest tenth: 2.5 becomes 25, the fourth entry, and plays 853. A
      // height outside the table stays silent.
      const int v = static_cast<int>(DegiTextValue(LenGet(7)) * 10 + 0.5);
      for (int i = 0; i < 14; ++i)
        if (kTenths[i] == v) voice = 850 + i;
      break;
    }
    case 50: voice = DegiScaleSoundNo(MonGet(4).c_str()); break;
  }
  if (voice) MyPlaySound(e.sound, voice);
}

// Returns 0 for empty text or a denominator outside the table, and the caller then plays nothing.
int DegiScaleSoundNo(const char* text) {
  static const int kDen[] = {10, 20, 30, 50, 100, 200, 250, 300, 500, 1000};
  static const int kVoice[] = {401, 402, 403, 405, 410, 420, 425, 430, 450, 400};
  if (!text || !*text) return 0;
  const int d = crt_atoi(text);
  for (int i = 0; i < 10; ++i)
    if (kDen[i] == d) return kVoice[i];
  return 0;
}

// The text must match an entry exactly, including the leading minus of the C and P sizes;
// otherwise 0 is returned and no voice is played.
int DegiSizeSoundNo(const char* text) {
  struct Entry {
    const char* size;
    int voice;
  };
  static const Entry kSizes[] = {
      {"13A", 501}, {"15A", 502}, {"16A", 503}, {"20A", 504}, {"25A", 505}, {"30A", 506}, {"32A", 507},
      {"40A", 508}, {"50A", 509}, {"65A", 510}, {"75A", 511}, {"80A", 512}, {"100A", 513}, {"120A", 514},
      {"125A", 515}, {"150A", 516}, {"200A", 517}, {"250A", 518}, {"300A", 519}, {"350A", 520},
      {"-1C", 601}, {"-2C", 602}, {"-3C", 603}, {"-4C", 604}, {"-5C", 605}, {"-6C", 606}, {"-7C", 607},
      {"-10C", 610}, {"-12C", 612}, {"-15C", 615}, {"-20C", 620}, {"-30C", 630}, {"-50C", 650},
      {"-3P", 703}, {"-5P", 705}, {"-7P", 707}, {"-10P", 710}, {"-15P", 715}, {"-20P", 720}, {"-25P", 725},
      {"-30P", 730}, {"-40P", 740}, {"-50P", 750}, {"-75P", 775}, {"-100P", 810}, {"-200P", 820},
  };
  if (!text) return 0;
  for (const Entry& s : kSizes)
    if (std::strcmp(s.size, text) == 0) return s.voice;
  return 0;
}
