// One drawer record drawn into a rectangle: the entry of the ledger's list and a row of
// the shelf screen's preview pane.
#pragma once
#include "cabinet/records.h"
#include "plat/gdi.h"

struct MituEntryMarks {
  int wvzCount = 0;      // conditions documents
  int docCount = 0;      // word-processor documents
  int drawingCount = 0;  // drawings
  // Pictures of the two document marks (the pane swaps them).
  const char* wvzPicture = "siryou1.bmp";
  const char* docPicture = "siryou2.bmp";
};
// Counts of the estimate's documents in the current data folder.
MituEntryMarks MituEntryMarksOf(const cabinet::HikRecord& rec);

void DrawMituEntry(HDC dc, const RECT& r, const cabinet::HikRecord& rec, const MituEntryMarks& marks);
