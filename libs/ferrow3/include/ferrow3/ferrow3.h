// The cursor library: one cursor slot per editing mode of the sheet screens,
// loaded from the calling program's cursor resources, and the mode codes that select them.
#pragma once
#include "plat/cursor.h"
#include "plat/wintypes.h"

// Each loads the cursor resource resourceId (low 16 bits) of module into its slot and
// returns it (null when the resource is missing).
HCURSOR LoadDelCursor(HINSTANCE module, int resourceId);              // mode 1
HCURSOR LoadCopy1Cursor(HINSTANCE module, int resourceId);            // 2
HCURSOR LoadCopy2Cursor(HINSTANCE module, int resourceId);            // 3, 9, 33, 82
HCURSOR LoadMove1Cursor(HINSTANCE module, int resourceId);            // 4
HCURSOR LoadMove2Cursor(HINSTANCE module, int resourceId);            // 5, 8, 32, 81
HCURSOR LoadInsertCursor(HINSTANCE module, int resourceId);           // 6, 30
HCURSOR LoadChgCursor(HINSTANCE module, int resourceId);              // 7
HCURSOR LoadZairyouRegCursor(HINSTANCE module, int resourceId);       // 10, 11
HCURSOR LoadNebikiCursor(HINSTANCE module, int resourceId);           // 12, 31, 39
HCURSOR LoadShoukeiCursor(HINSTANCE module, int resourceId);          // 13
HCURSOR LoadSaveCursor(HINSTANCE module, int resourceId);             // 14
HCURSOR LoadRestoreCursor(HINSTANCE module, int resourceId);          // 15
HCURSOR LoadSheetjmpCursor(HINSTANCE module, int resourceId);         // 16
HCURSOR LoadTaxCursor(HINSTANCE module, int resourceId);              // 17
HCURSOR LoadKingakuChousei1Cursor(HINSTANCE module, int resourceId);  // 18
HCURSOR LoadKingakuChousei2Cursor(HINSTANCE module, int resourceId);  // 19
HCURSOR LoadKingakuChousei3Cursor(HINSTANCE module, int resourceId);  // 20
HCURSOR LoadFreeSijizai1Cursor(HINSTANCE module, int resourceId);     // 21
HCURSOR LoadFreeSijizai2Cursor(HINSTANCE module, int resourceId);     // 22
HCURSOR LoadMoveRzf1Cursor(HINSTANCE module, int resourceId);         // 23
HCURSOR LoadCopyRzf1Cursor(HINSTANCE module, int resourceId);         // 24
HCURSOR LoadKaiPageCursor(HINSTANCE module, int resourceId);          // 25
HCURSOR LoadChuukeiCursor(HINSTANCE module, int resourceId);          // 28
HCURSOR LoadRuikeiCursor(HINSTANCE module, int resourceId);           // 29
HCURSOR LoadGoukeiCursor(HINSTANCE module, int resourceId);           // 35
HCURSOR LoadCadSelCursor(HINSTANCE module, int resourceId);           // 36
HCURSOR LoadDocSelCursor(HINSTANCE module, int resourceId);           // 37
HCURSOR LoadDocDelCursor(HINSTANCE module, int resourceId);           // 38
HCURSOR LoadZairyouGenkaChgCursor(HINSTANCE module, int resourceId);  // 40
HCURSOR LoadDelBlock1Cursor(HINSTANCE module, int resourceId);        // loaded, never selected
HCURSOR LoadDelBlock2Cursor(HINSTANCE module, int resourceId);
HCURSOR LoadMoveRzf2Cursor(HINSTANCE module, int resourceId);
HCURSOR LoadCopyRzf2Cursor(HINSTANCE module, int resourceId);
// The system arrow into the arrow slot (every other mode code).
HCURSOR LoadArrowCursor(int notUsed);
// Makes the slot of the mode code the current cursor; the previous cursor.
HCURSOR MyCursorSet(int mode);
// Every named slot back to null (the arrow slot keeps its cursor); nothing destroyed. 0.
int DestroyAllCursor();
