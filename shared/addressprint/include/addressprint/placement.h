// Where an address page lies: the preview page of each kind, the paper and orientation a
// job asks for, the envelope's place on its paper, the driver papers that serve as
// envelopes and postcards, and the manual envelope offset as centimetres and millimetres.
// Plain arithmetic without window code, shared with the estimating program's print code.
#pragma once
#include <vector>

namespace addressprint {

// Page kinds of the address dialogs.
enum AdressKind : int {
  kKindNone = 0,
  kKindSeal = 1,      // 住所ｼｰﾙ
  kKindFuutou = 2,    // 封筒
  kKindHagaki = 3,    // はがき
  kKindTorihiki = 4,  // 取引一覧
  kKindMitu = 5,      // 見積一覧
};
inline bool IsListKind(int kind) { return kind == kKindTorihiki || kind == kKindMitu; }

enum { kFuutouKinds = 14 };

// Paper of an envelope print in 0.1 mm by the envelope paper choice: 1 B4, 2 A3, else A4.
void FuutouPaperSize(int paperChoice, int* width, int* length);
// Its printer paper code: 12 B4, 8 A3, else 9 (A4).
int FuutouPaperCode(int paperChoice);

// The envelope's offset on its paper in 0.1 mm, the envelope settings already read.
struct FuutouMarginInput {
  int shiftPrint = 0;         // Shift held on 印刷: no offset at all
  int orientation = 1;        // 1 upright (縦), anything else turned (横)
  int width = 0, height = 0;  // envelope size
  int marginType = 1, insertPos = 0, printPos = 0;
  int stored[2] = {0, 0};     // the manual offset of type 0
  int paperCode = 0;          // paper choice 0 A4, 1 B4, 2 A3
};
void FuutouMargin(const FuutouMarginInput& in, int* x, int* y);

// Printer offset for a merge code: 2 the physical offset, 3 its negative, anything else 0.
int PrnMergeOffset(int mergeCode, int physicalOffset);

// The manual offset in 0.1 mm as the position dialog shows it: centimetres |v| / 100 with
// the sign of v, millimetres (|v| / 10) mod 10; and back, the millimetres counted against
// negative centimetres.
void SplitFuutouOffsetCm(int value, int* cm, int* mm);
int JoinFuutouOffsetCm(int cm, int mm);

// One paper of a printer: its code and its size (width x length) in 0.1 mm.
struct FuutouPaper {
  int code = 0, width = 0, height = 0;
};
// The envelope kinds a driver prints on its own papers, by codes and sizes: enabled[k]
// for kind k (1..14).
void DeviceFuutouKinds(const std::vector<FuutouPaper>& papers, bool enabled[kFuutouKinds + 1]);
// The same by paper codes alone (71 角2, 72 角3, 73 長3, 74 長4).
void DeviceFuutouKindsByCode(const std::vector<FuutouPaper>& papers, bool enabled[kFuutouKinds + 1]);

// The driver paper a device-dependent envelope of a kind goes on: the last paper of the
// list whose size matches (長3, 長4, 長40, 角2) or, for 角3, whose code is 72. code 0:
// none (the printer's paper stays); explicitSize: the size must be set as well.
struct DevicePaperChoice {
  int code = 0;
  int explicitSize = 0;
  int length = 0, width = 0;
};
DevicePaperChoice ChooseDeviceFuutouPaper(int kind, const std::vector<FuutouPaper>& papers);
// The postcard paper: 43, or the code of the first 1000 x 1480 paper; 0 for an empty list.
int ChooseHagakiPaper(const std::vector<FuutouPaper>& papers);

// Writing direction 1 縦 / 2 横 of a page: the radios' value, except that a label sheet
// is upright unless the paper-insert switch is on.
int FuutouWriting(int kind, int writing, int insertSwitch);
// Printer orientation 1 portrait / 2 landscape of a job.
int AdressOrientation(int kind, int writing, int insertSwitch);
// Paper code of labels, envelopes (9) and lists (13 with B5 chosen, else 9).
int AdressPaperCode(int kind, int listB5);

// The page inside the preview window (client W x H).
struct PreviewGeometryInput {
  int kind = kKindNone;
  int clientW = 0, clientH = 0;
  int writing = 1;           // 1 縦, 2 横 (also chooses the page of "no kind")
  int fuutouW = 0, fuutouH = 0;  // envelope cx x cy in 0.1 mm
  int flapWidth = 0;         // glue flap in 0.1 mm; 0: cy / 10
};
struct PreviewGeometry {
  int x = 0, y = 0, w = 0, h = 0;
  int flapHeight = 0;        // envelope glue flap in preview pixels
  double postcardScale = 0;  // preview pixels per 0.1 mm of a postcard
};
PreviewGeometry PreviewPageGeometry(const PreviewGeometryInput& in);

// The printer page scaled to the envelope (right and bottom of a page from (0, 0)):
// turned for the orientation-mode job.
void ScaleFuutouPage(int* right, int* bottom, int orientation, int cx, int cy, int paperW, int paperL,
                     int orientationMode);

}  // namespace addressprint
