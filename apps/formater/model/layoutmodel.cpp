/*
 * Holds the contents of the edited layout, converts their places between percent of the paper and
 * screen coordinates, and keeps a ring of snapshots for undo. Both conversions use the frame given
 * to SetPaperFrame, which moves no rectangle itself, so UpdateAllScreenRects has to follow a new
 * frame or a Load. TakeSnapshot belongs before a change, since Undo brings back the state as it
 * was kept.
 */
#include "layoutmodel.h"

// A count of -1 marks an empty slot, as 0 is a valid layout without contents. The sheet block is
// not part of a slot, so Undo leaves it as it is.
struct LayoutModel::Slot {
  int count = -1;
  LytContent contents[LYT_MAX_CONTENTS];
  double rects[LYT_MAX_CONTENTS][4] = {};
};

LayoutModel::LayoutModel() : ring_(new Slot[UNDO_SLOTS]) {}
LayoutModel::~LayoutModel() = default;

void LayoutModel::SetPaperFrame(double left, double top, double right, double bottom) {
  paperLeft = left;
  paperTop = top;
  paperRight = right;
  paperBottom = bottom;
}

// On a paper from top 100 to bottom 300, y 50 and height 25 give a rectangle from 200 to 250.
void LayoutModel::PercentToScreen(int i) {
  if (i < 0 || i >= LYT_MAX_CONTENTS) return;
  const LytContent& c = contents[i];
  const double w = paperRight - paperLeft, h = paperBottom - paperTop;
  double* r = screenRect[i];
  r[SCR_TOP] = paperTop + c.y / 100 * h;
  r[SCR_LEFT] = paperLeft + c.x / 100 * w;
  r[SCR_RIGHT] = r[SCR_LEFT] + w * c.width / 100;
  r[SCR_BOTTOM] = r[SCR_TOP] + h * c.height / 100;
}

void LayoutModel::ScreenToPercent(int i) {
  if (i < 0 || i >= LYT_MAX_CONTENTS) return;
  const double w = paperRight - paperLeft, h = paperBottom - paperTop;
  // A paper frame without extent (no target yet) has no percent: the fields stay.
  if (w == 0 || h == 0) return;
  LytContent& c = contents[i];
  const double* r = screenRect[i];
  c.y = (r[SCR_TOP] - paperTop) * 100 / h;
  c.x = (r[SCR_LEFT] - paperLeft) * 100 / w;
  c.width = (r[SCR_RIGHT] - r[SCR_LEFT]) * 100 / w;
  c.height = (r[SCR_BOTTOM] - r[SCR_TOP]) * 100 / h;
}

void LayoutModel::UpdateAllScreenRects() {
  for (int i = 0; i < count && i < LYT_MAX_CONTENTS; ++i) PercentToScreen(i);
}

void LayoutModel::ClearMarks() {
  for (int& m : marked) m = 0;
}

void LayoutModel::ClearUndo() {
  undoPos_ = 0;
  for (int s = 0; s < UNDO_SLOTS; ++s) ring_[s].count = -1;
  modified = 0;
}

int LayoutModel::SlotCount(int slot) const { return slot >= 0 && slot < UNDO_SLOTS ? ring_[slot].count : -1; }

void LayoutModel::TakeSnapshot() {
  // The records are copied whole, strings included, so a later change of a content never
  // reaches the kept state.
  Slot& s = ring_[undoPos_];
  s.count = count;
  for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
    s.contents[i] = contents[i];
    for (int k = 0; k < 4; ++k) s.rects[i][k] = screenRect[i][k];
  }
  // undoPos_ is the next slot to write; once the ring is full, that is the oldest state.
  undoPos_ = (undoPos_ + 1) % UNDO_SLOTS;
  modified = 1;
}

void LayoutModel::Undo() {
  // The present state takes a slot first, so two steps back are needed: one onto it and one to the
  // state before. From undoPos_ 3 it goes into slot 3, and the search starts at slot 2.
  TakeSnapshot();
  undoPos_ = (undoPos_ + UNDO_SLOTS - 1) % UNDO_SLOTS;
  undoPos_ = (undoPos_ + UNDO_SLOTS - 1) % UNDO_SLOTS;
  // Downward towards slot 0 for a kept state; the snapshot just taken is always one, so
  // the walk wraps past slot 0 to find it when everything below is empty.
  int slot = undoPos_;
  for (int n = 0; n < UNDO_SLOTS && ring_[slot].count == -1; ++n) slot = (slot + UNDO_SLOTS - 1) % UNDO_SLOTS;
  if (ring_[slot].count == -1) return;
  // The next Undo writes the restored state back into this same slot and starts its search one
  // slot lower, so repeated calls go further back.
  undoPos_ = slot;
  const Slot& s = ring_[slot];
  count = s.count;
  for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
    contents[i] = s.contents[i];
    for (int k = 0; k < 4; ++k) screenRect[i][k] = s.rects[i][k];
  }
  // The restored state may have fewer contents or others at the same index, so the selection
  // cannot be kept.
  current = -1;
}

int LayoutModel::Load(const char* folder, const LayoutKey& key, int exOption) {
  const int r = ReadLayoutInto(folder, &count, contents, &sheet, key, exOption);
  // Marks go by index and would fall on other contents; they are cleared whatever the read
  // returns.
  ClearMarks();
  return r;
}

int LayoutModel::Save(const char* folder, const LayoutKey& key, int exOption) const {
  return WriteLayoutFile(folder, count, contents, &sheet, key.group, key.orientation, key.page, key.docKind, key.type,
                         key.detail, exOption);
}

int ReadLayoutInto(const char* folder, int* count, LytContent* contents, LytSheetBlock* sheet, const LayoutKey& key,
                   int exOption) {
  return ReadLayoutFile(folder, count, contents, sheet, key.group, key.orientation, key.page, key.docKind, key.type,
                        key.detail, exOption, 0);
}
