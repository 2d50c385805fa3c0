#include "seams.h"

#include "plat/msgbox.h"
#include "plat/wnd.h"

namespace {
void Unavailable(CWnd* w) { MessageBox(w ? w->m_hWnd : nullptr, "この機能は使用できません。", "確認", MB_OK); }
}  // namespace

void SeamEntrySearch(CWnd* screen) { Unavailable(screen); }
void SeamSaveLedger(CWnd* screen, int) { Unavailable(screen); }
void SeamRestoreLedger(CWnd* screen, int) { Unavailable(screen); }
void SeamCombinedEntry(CWnd* screen) { Unavailable(screen); }
void SeamEntryAction(CWnd* screen, int) { Unavailable(screen); }
