// What the canvas commands do to a layout, without window code: the contents the tools
// create and the new statement table, the arrangement of the marked contents (alignment,
// same size, steps, whole move, bring to top, delete), the paste buffer, and the
// own-company part of a layout.
#pragma once
#include <vector>

#include "layoutmodel.h"

// ---- Tools ----------------------------------------------------------------------------------
// The key and the text a tool creates; nullptr for the selection tool and other ids.
const char* ToolKey(int toolCmd);
const char* ToolText(int toolCmd);
// Two decimals, halves away from zero.
double Round2(double v);
// Fills c as the tool of key creates it at the click (x, y) in unzoomed client pixels on
// the paper of the model.
void MakeNewContent(LytContent* c, const char* key, const char* text, const LayoutModel& m, double x, double y);
// The statement table a new "@SHEET" content c brings; jouken for a 条件書 page.
void MakeNewSheet(LytSheetBlock* s, const LytContent& c, bool jouken);

// ---- Arrangement ----------------------------------------------------------------------------
// Every command collects the contents whose areas changed (old and new rectangles are
// repainted by the caller).
struct Changed {
  std::vector<int> index;
  std::vector<RECT> oldRects;  // unzoomed screen rectangles before the change
};
enum AlignKind { ALIGN_RIGHT, ALIGN_LEFT, ALIGN_TOP, ALIGN_BOTTOM };
enum SameKind { SAME_WIDTH, SAME_HEIGHT, SAME_BOTH };
// The marked contents other than the current one take the current one's edge or size.
// One snapshot first; false when there is no current content or nothing other was
// marked (the caller tells the user).
bool AlignMarked(LayoutModel& m, AlignKind kind, Changed* changed);
bool SameSizeMarked(LayoutModel& m, SameKind kind, Changed* changed);
// Moves the marked and the current contents (dy, dx pixels); one snapshot first.
void MoveMarked(LayoutModel& m, double dy, double dx, Changed* changed);
// Moves the bottom and the right edges of the marked and the current contents.
void SizeMarked(LayoutModel& m, double dBottom, double dRight, Changed* changed);
// Marks every content and moves it by (dy, dx); one snapshot first.
void MoveAll(LayoutModel& m, double dy, double dx);
// The first marked or current content below the last one goes to the top; marks cleared.
void BringToTop(LayoutModel& m);
// Removes every marked content and the current one; nothing current, no marks.
void DeleteMarked(LayoutModel& m);
// The screen rectangle of content i as integers (truncated).
RECT ScreenRectOf(const LayoutModel& m, int i);
// The rectangle r normalised: left <= right, top <= bottom.
RECT Normalised(RECT r);

// ---- Paste buffer -----------------------------------------------------------------------
struct PasteBuffer {
  int count = 0;
  LytContent contents[LYT_MAX_CONTENTS];
  double ratio[LYT_MAX_CONTENTS] = {};  // on-screen height / width when copied
  LytSheetBlock sheet;
};
// Copies the marked contents, 5 points up and left; returns how many.
int CopyMarked(const LayoutModel& m, PasteBuffer* buf);
struct PasteResult {
  int pasted = 0;
  int tablesRefused = 0;  // a table when the layout had one
  bool full = false;      // the 200-content limit stopped the paste
};
// Appends the buffer to the layout (one snapshot), marks what came, empties the buffer.
PasteResult PasteInto(LayoutModel& m, PasteBuffer* buf);

// ---- Own-company part --------------------------------------------------------------------
enum : int { JISHA_PART_MAX = 20 };
// The "@ADD2" contents and the first "logo.bmp" picture, in index order, at most 20; the
// texts of the pictures met on the way are put in lower case in the layout.
int CollectJishaPart(LytContent* contents, int count, LytContent* out);
// Removes the own-company part of a layout and appends part after what remains, as far
// as 200 contents go. False when some of part did not fit.
bool ReplaceJishaPart(LytContent* contents, int* count, const LytContent* part, int partCount);
