// The layout the designer's canvas edits: the contents in drawing order, their screen
// rectangles, the current and the marked contents, the table block, the modified flag
// and the ten-slot undo ring. Positions are kept in percent of the paper; the screen
// rectangles follow from them and the paper frame.
//
// The content record and the table block are the suite's one layout record (rovena3).
// Their fields as the designer reads them:
//   LytContent: penWidth is the low byte of lineAttr (bit 8, the fill flag, is kept as it
//   is), color is colour, align is format, reserved is lineCount (copied unchanged).
//   LytSheetBlock: colKey is key, colCaption is caption, capFont .. capReserved are
//   headFace .. headExtra, bodyFont .. numeric are bodyFace .. bodyComma, footCaption[4]
//   are totalText, nextText, tanpTotalText, tanpNextText and footAlign[4] their aligns.
#pragma once
#include <memory>

#include "edittarget.h"
#include "rovena3/rovena3.h"

enum : int { SCR_TOP = 0, SCR_BOTTOM = 1, SCR_RIGHT = 2, SCR_LEFT = 3 };
enum : int { UNDO_SLOTS = 10 };

class LayoutModel {
 public:
  LayoutModel();
  ~LayoutModel();
  LayoutModel(const LayoutModel&) = delete;
  LayoutModel& operator=(const LayoutModel&) = delete;

  int modified = 0;   // 1 after a change since the last load, save or save question
  int count = 0;      // contents in use, 0..200
  int current = -1;   // the current content, -1 none
  // The paper on the screen, in pixels of the unzoomed canvas.
  double paperLeft = 0, paperTop = 0, paperRight = 0, paperBottom = 0;
  double screenRect[LYT_MAX_CONTENTS][4] = {};  // top, bottom, right, left
  LytContent contents[LYT_MAX_CONTENTS];
  int marked[LYT_MAX_CONTENTS] = {};
  LytSheetBlock sheet;

  // ---- Coordinates ------------------------------------------------------------------------
  void SetPaperFrame(double left, double top, double right, double bottom);
  // Screen rectangle of content i from its percent fields.
  void PercentToScreen(int i);
  // Percent fields of content i from its screen rectangle (no rounding).
  void ScreenToPercent(int i);
  void UpdateAllScreenRects();

  // ---- Marks --------------------------------------------------------------------------------
  void ClearMarks();

  // ---- Undo ---------------------------------------------------------------------------------
  // Empties every slot and clears the modified flag.
  void ClearUndo();
  // Keeps the present contents before a change; the layout becomes modified.
  void TakeSnapshot();
  // Walks back to the state before the last change; one more than there are earlier
  // states brings back the newest. No content is current afterwards.
  void Undo();
  int UndoPosition() const { return undoPos_; }
  int SlotCount(int slot) const;  // -1 for an empty slot

  // ---- Layout files -------------------------------------------------------------------------
  // Reads the layout of key from folder into count, contents and sheet and clears the
  // marks: rovena3's answer (1 read, 0 none stored for the key, -1 a damaged file; on -1
  // nothing changed).
  int Load(const char* folder, const LayoutKey& key, int exOption);
  // Writes count, contents and sheet under key: 1 written, 0 not (the old file stays).
  int Save(const char* folder, const LayoutKey& key, int exOption) const;

 private:
  struct Slot;
  std::unique_ptr<Slot[]> ring_;
  int undoPos_ = 0;
};

// The same read into arrays of the caller (200 contents and a table block).
int ReadLayoutInto(const char* folder, int* count, LytContent* contents, LytSheetBlock* sheet, const LayoutKey& key,
                   int exOption);
