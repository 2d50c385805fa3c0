// Commands whose work comes with later parts of VARO5: each says "この機能は使用できません。"
// and changes nothing. The callers end the screen mode as after the finished command.
#pragma once

class CWnd;

void SeamEntrySearch(CWnd* screen);           // 検索
void SeamSaveLedger(CWnd* screen, int L);     // a click in mode 14
void SeamRestoreLedger(CWnd* screen, int L);  // a click in mode 15
void SeamCombinedEntry(CWnd* screen);         // 総合見積書/請求書 of dialog 118
// Entry actions 1, 2, 3, 12 and 13 on the current entry.
void SeamEntryAction(CWnd* screen, int action);
