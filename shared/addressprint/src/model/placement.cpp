/*
 * Computes where envelopes, postcards and lists go on paper and in the preview, without touching a
 * device or a setting. Paper sizes and offsets are in tenths of a millimetre, so A4 is 2100 by
 * 2970. One group of functions turns stored choices into margins, orientation and paper codes,
 * another picks a paper from those a printer offers, and the last scales a page to the preview
 * window or to the sheet.
 */
#include "addressprint/placement.h"

#include <cstdlib>

namespace addressprint {

void FuutouPaperSize(int paperChoice, int* width, int* length) {
  if (paperChoice == 1) {
    *width = 2570;
    *length = 3640;
  } else if (paperChoice == 2) {
    *width = 2970;
    *length = 4200;
  } else {
    *width = 2100;
    *length = 2970;
  }
}

// Keeps the choice numbers and the A4 fallback of FuutouPaperSize; the two must change together.
int FuutouPaperCode(int paperChoice) { return paperChoice == 1 ? 12 : paperChoice == 2 ? 8 : 9; }

// Shift printing wins over everything and puts the envelope at the origin, then manual offsets are
// taken as stored, and the automatic position comes last.
void FuutouMargin(const FuutouMarginInput& in, int* x, int* y) {
  if (in.shiftPrint) {
    *x = *y = 0;
    return;
  }
  if (in.marginType == 0) {
    *x = in.stored[0];
    *y = in.stored[1];
    return;
  }
  int W = 0, L = 0;
  FuutouPaperSize(in.paperCode, &W, &L);
  const int p = in.insertPos, q = in.printPos;
  int across = 0;
  // Print positions 2 and 3 mirror the insertion side. For a 1200 wide envelope on A4, insertion 0
  // gives 0 at print position 0 but 2100 - 1200 = 900 at position 2; the middle is 450 for both.
  if (q == 2 || q == 3)
    across = p == 0 ? W - in.width : p == 1 ? (W - in.width) / 2 : 0;
  else
    across = p == 1 ? (W - in.width) / 2 : p == 2 ? W - in.width : 0;
  // Positions 1 and 3 push the envelope to the far end: 2970 - 2350 = 620 for a height of 2350.
  const int along = q == 1 || q == 3 ? L - in.height : 0;
  if (in.orientation == 1) {
    *x = across;
    *y = along;
  } else {
    *x = along;
    *y = across;
  }
}

// Code 2 keeps the offset, 3 negates it, and other codes give no shift.
int PrnMergeOffset(int mergeCode, int physicalOffset) {
  return mergeCode == 2 ? physicalOffset : mergeCode == 3 ? -physicalOffset : 0;
}

// The last digit is cut off, not rounded: -1234 becomes -12 cm and 3 mm.
void SplitFuutouOffsetCm(int value, int* cm, int* mm) {
  const int a = std::abs(value);
  *cm = value < 0 ? -(a / 100) : a / 100;
  *mm = (a / 10) % 10;
}

// The millimetres take the sign of the centimetres, so -12 and 3 give -1230.
int JoinFuutouOffsetCm(int cm, int mm) { return cm * 100 + (cm < 0 ? -mm * 10 : mm * 10); }

// The index is the envelope kind itself, so the array has one entry more than there are kinds and
// entry 0 stays false.
void DeviceFuutouKindsByCode(const std::vector<FuutouPaper>& papers, bool enabled[kFuutouKinds + 1]) {
  for (int k = 0; k <= kFuutouKinds; ++k) enabled[k] = false;
  for (const FuutouPaper& p : papers) {
    if (p.code == 71) enabled[8] = true;
    if (p.code == 72) enabled[9] = true;
    if (p.code == 73) enabled[3] = true;
    if (p.code == 74) enabled[5] = true;
  }
}

void DeviceFuutouKinds(const std::vector<FuutouPaper>& papers, bool enabled[kFuutouKinds + 1]) {
  for (int k = 0; k <= kFuutouKinds; ++k) enabled[k] = false;
  for (const FuutouPaper& p : papers) {
    switch (p.code) {
      case 71: enabled[8] = true; break;
      case 72: enabled[9] = true; break;
      case 73: case 139: case 272: case 355: case 386: enabled[3] = true; break;
      case 74: case 273: case 356: case 387: enabled[5] = true; break;
      default: break;
    }
    // Drivers may list an envelope under a code of their own, so a matching size enables the kind
    // as well. Flags are never cleared in the loop, so the order of the papers does not matter.
    if (p.width == 1200 && p.height == 2350) enabled[3] = true;
    if (p.width == 900 && p.height == 2050) enabled[5] = true;
    if (p.width == 900 && p.height == 2250) enabled[4] = true;
  }
}

DevicePaperChoice ChooseDeviceFuutouPaper(int kind, const std::vector<FuutouPaper>& papers) {
  DevicePaperChoice out;
  for (const FuutouPaper& p : papers) {
    int standard = -1;
    bool match = false;
    switch (kind) {
      case 3: match = p.width == 1200 && p.height == 2350; standard = 73; break;
      case 5: match = p.width == 900 && p.height == 2050; standard = 74; break;
      case 4: match = p.width == 900 && p.height == 2250; break;
      case 8: match = p.width == 2400 && p.height == 3320; standard = 71; break;
      // 角形3号 is offered for code 72, so it is printed on that paper.
      case 9: match = p.code == 72; standard = 72; break;
      default: break;
    }
    // The search goes on after a match, so the last matching paper wins. With no match the
    // default-constructed choice is returned.
    if (!match) continue;
    out.code = p.code;
    // Asks for explicit dimensions when the paper has another code than the usual one. Kind 4 has
    // no usual code and compares with -1.
    out.explicitSize = p.code != standard ? 1 : 0;
    out.length = p.height;
    out.width = p.width;
  }
  return out;
}

// An empty list gives 0. Otherwise the first paper of 100 by 148 mm decides, with 43 as the
// fallback.
int ChooseHagakiPaper(const std::vector<FuutouPaper>& papers) {
  if (papers.empty()) return 0;
  for (const FuutouPaper& p : papers)
    if (p.width == 1000 && p.height == 1480) return p.code;
  return 43;
}

int FuutouWriting(int kind, int writing, int insertSwitch) {
  const int w = writing == 2 ? 2 : 1;
  if (kind == kKindSeal && !insertSwitch) return 1;
  return w;
}

int AdressOrientation(int kind, int writing, int insertSwitch) {
  const int w = writing == 2 ? 2 : 1;
  if (kind == kKindHagaki) return 1;
  // Tested after postcards and before the rest, so the insert switch leaves postcards alone but
  // also decides for seals and lists.
  if (insertSwitch) return w == 1 ? 2 : 1;
  if (kind == kKindSeal) return 1;
  if (kind == kKindFuutou) return w;
  if (IsListKind(kind)) return 2;
  return 1;
}

int AdressPaperCode(int kind, int listB5) {
  if (IsListKind(kind)) return listB5 ? 13 : 9;
  return 9;
}

PreviewGeometry PreviewPageGeometry(const PreviewGeometryInput& in) {
  PreviewGeometry g;
  const int W = in.clientW, H = in.clientH;
  int kind = in.kind;
  // With no kind chosen yet, the writing direction decides which page shape is shown.
  if (kind == kKindNone) kind = in.writing == 2 ? kKindTorihiki : kKindSeal;
  if (kind == kKindSeal) {
    g.h = H;
    g.w = H * 1820 / 2570;
    g.x = (W - g.w) / 2;
  } else if (kind == kKindHagaki) {
    g.h = H;
    g.w = H * 1000 / 1480;
    g.x = (W - g.w) / 2;
    g.postcardScale = H / 1480.0;
  } else if (IsListKind(kind)) {
    g.w = W;
    g.h = W * 1820 / 2570;
    g.y = (H - g.h) / 2;
  } else {
    const int cx = in.fuutouW, cy = in.fuutouH;
    const int flap = in.flapWidth != 0 ? in.flapWidth : cy / 10;
    // Guards the divisions by the envelope height below; the geometry then keeps what its defaults
    // give.
    if (cy <= 0) return g;
    // The envelope body takes 80 percent of the window height. At H = 500 a 1200 by 2350 envelope
    // gets h0 = 400 and w0 = 204.
    const int h0 = H * 8 / 10, w0 = h0 * cx / cy;
    g.flapHeight = h0 * flap / cy;
    if (in.writing == 2) {
      g.w = h0;
      g.h = w0;
      g.x = (W - g.w) / 2;
      g.y = (H - g.h) / 2;
    } else {
      g.h = h0;
      g.w = w0;
      g.y = H / 10;
      g.x = (W - g.w) / 2;
    }
  }
  return g;
}

void ScaleFuutouPage(int* right, int* bottom, int orientation, int cx, int cy, int paperW, int paperL,
                     int orientationMode) {
  // Both inputs are copied first because two branches compute each result from the other value.
  // The wide type keeps the products from overflowing an int.
  const long long r = *right, b = *bottom;
  if (paperW <= 0 || paperL <= 0) return;
  if (!orientationMode) {
    if (orientation == 1) {
      *right = (int)(r * cx / paperW);
      *bottom = (int)(b * cy / paperL);
    } else {
      *right = (int)(r * cy / paperL);
      *bottom = (int)(b * cx / paperW);
    }
  } else if (orientation == 1) {
    *bottom = (int)(r * cy / paperL);
    *right = (int)(b * cx / paperW);
  } else {
    *right = (int)(r * cy / paperW);
    *bottom = (int)(b * cx / paperL);
  }
}

}  // namespace addressprint
