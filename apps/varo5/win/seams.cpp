#include "seams.h"

#include "plat/msgbox.h"
#include "plat/wnd.h"
#include "ledgerscreen.h"
#include "tanpfddlg.h"

namespace {
void Unavailable(CWnd* w) { MessageBox(w ? w->m_hWnd : nullptr, "この機能は使用できません。", "確認", MB_OK); }
}  // namespace

void SeamEntrySearch(CWnd* screen) { RunEntrySearch(dynamic_cast<CLedgerScreenWnd*>(screen)); }
void SeamSaveLedger(CWnd* screen, int L) { SaveLedgerAt(dynamic_cast<CLedgerScreenWnd*>(screen), L); }
void SeamRestoreLedger(CWnd* screen, int L) { RestoreLedgerAt(dynamic_cast<CLedgerScreenWnd*>(screen), L); }
void SeamCombinedEntry(CWnd* screen) { Unavailable(screen); }
void SeamEntryAction(CWnd* screen, int) { Unavailable(screen); }
