/*
 * Passes commands on to the functions behind them; a window of another type arrives there as null.
 */
#include "seams.h"

#include "plat/wnd.h"
#include "ledgerscreen.h"
#include "tanpfddlg.h"

void SeamEntrySearch(CWnd* screen) { RunEntrySearch(dynamic_cast<CLedgerScreenWnd*>(screen)); }
void SeamSaveLedger(CWnd* screen, int L) { SaveLedgerAt(dynamic_cast<CLedgerScreenWnd*>(screen), L); }
void SeamRestoreLedger(CWnd* screen, int L) { RestoreLedgerAt(dynamic_cast<CLedgerScreenWnd*>(screen), L); }
