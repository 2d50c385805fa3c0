// The entry actions of the ledger screen: the entry's drawings through the CAD program,
// its conditions and word-processor documents, the drawing totals into its sheet, and the
// drawings moved or copied to another entry.
#pragma once
#include <functional>
#include <string>

#include "plat/wintypes.h"
#include "zumendlg.h"

class CLedgerScreenWnd;

// The program-wide drawing record: the entry base, subject and construction name, and
// after a move or copy request the chosen drawings.
ZumenRequest& TheTanpZumenRequest();

// The CAD-link runner: the drawing-files dialog of the request's entry, then the CAD
// program on the chosen drawings (CADMODE kept in varo5.ini). 0 ran, -2 no CAD program,
// -3 the CAD folder does not match, -4 the menu swap failed, 10 cancelled, 91..94 a move
// or copy request.
int RunCadDrawings(HWND owner, const char* cadFolder, ZumenRequest& request, int cadNo, const char* userFolder);
// Starts a program with its parameters and waits for its end. 0 ran, 1 not started.
int ExecAndWait(const char* program, const char* params);
// The move (91) or copy (93) of the sources into the entry base target, the file work at
// OK through underHold when given (see CZumenMoveDlg). 1 done, 0 cancelled or refused.
int ZumenIdouFukusha(const std::string sources[ZUMEN_SLOTS], const char* targetBase, int code,
                     const std::function<bool(const std::function<void()>&)>& underHold = nullptr);

// Entry actions 1, 2, 3, 12 and 13 on currentEntry.
void RunEntryAction(CLedgerScreenWnd* screen, int action);
// Drawing totals of the CAD folder into entry i. 1 inserted.
int RunEntryDrawingTotals(HWND owner, const char* cadFolder, int i);
// The click on entry i in mode 23 (move) or 24 (copy).
void ReceiveEntryDrawings(CLedgerScreenWnd* screen, int i);
