// The clicks on a ledger book in the save and restore modes.
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "tanpfddlg.h"
#include "tirnel3/format.h"
#include "varo5state.h"

namespace {
// Gathers the user's choices for saving or restoring one ledger and hands them to the disk
// routines. Both commands refuse an occupied place that isn't the open ledger, then run their
// dialogs and leave without touching the disk if one is cancelled. The fields a dialog filled in
// OnOK are read only after DoModal returned IDOK.
HWND FrameOf(CWnd* w) {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : (w ? w->m_hWnd : nullptr);
}
}  // namespace

void SaveLedgerAt(CLedgerScreenWnd* screen, int L) {
  if (Varo5().currentLedger != L) return;   // not opened (told)
  const TanpLedgerRecord l = LedgerAt(L);
  if (l.kind == 0) return;
  CTanpFdSaveDlg dlg(screen);
  dlg.m_name = V5FdSetName(FieldText(l.name)).c_str();
  if (dlg.DoModal() != IDOK) return;
  // Stays empty in mode 1; only mode 2 fills it, with places in the ledger.
  std::vector<int> chosen;
  if (dlg.m_saveMode == 2) {
    CTanpFdSaveSelDlg sel(screen, FieldText(l.fileName));
    if (sel.DoModal() != IDOK) return;
    chosen = sel.m_result;
  }
  CWaitCursor wait;
  SaveLedgerToDisk(FrameOf(screen), (const char*)dlg.m_drive, (const char*)dlg.m_name, l,
                   (const char*)dlg.m_comment, chosen);
}

void RestoreLedgerAt(CLedgerScreenWnd* screen, int L) {
  if (L < 0 || L >= TANP_LEDGERS) return;
  const int kind = LedgerKindAt(L);
  // An empty place passes although it can't be the open ledger.
  if (kind != 0 && Varo5().currentLedger != L) return;   // not opened (told)
  CTanpFdRestoreDlg dlg(screen);
  dlg.m_name = "";
  if (dlg.DoModal() != IDOK) return;
  LedgerRestoreRequest q;
  q.place = L;
  q.drive = (const char*)dlg.m_drive;
  q.setName = (const char*)dlg.m_name;
  q.savedStem = (const char*)dlg.m_stem;
  // At least one volume is asked for, even if the dialog left the count at 0.
  q.volumes = dlg.m_volumes > 0 ? dlg.m_volumes : 1;
  q.renumber = dlg.m_renumber;
  q.condition = dlg.m_condition;
  q.from = dlg.m_from;
  q.to = dlg.m_to;
  q.chosenIds = dlg.m_chosenIds;
  const HWND owner = FrameOf(screen);
  CWaitCursor wait;
  // The kind is asked for through this callback; 0 means that dialog 143 was closed without 了解.
  const int restored = RestoreLedgerFromDisk(owner, q, [&] {
    CTanpRestoreKindDlg kindDlg(screen);
    return kindDlg.DoModal() == IDOK ? kindDlg.m_kind : 0;
  });
  if (screen) {
    if (restored) {
      screen->RepaintBooks();
      screen->RepaintTitle();
    }
    screen->RepaintEntries();
  }
}
