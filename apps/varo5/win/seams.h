// The ledger screen's hand-over to the search and the removable-disk commands. The
// callers end the screen mode as after the finished command.
#pragma once

class CWnd;

void SeamEntrySearch(CWnd* screen);           // 検索
void SeamSaveLedger(CWnd* screen, int L);     // a click in mode 14
void SeamRestoreLedger(CWnd* screen, int L);  // a click in mode 15
