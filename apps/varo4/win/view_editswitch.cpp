// The side-pane buttons 階層項目 and 工事項目: the edit switch and the jump it asks for.
#include "dlg_editswitch.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "tirnel3/settings_general.h"
#include "varo4doc.h"
#include "varo4view.h"

int RunEditSwitchDialog(CVaro4View* view, int mode) {
  CVaro4Doc* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return IDCANCEL;
  if (view->m_busy) {
    MessageBox(view->m_hWnd, "材料重複中は項目切り替えできません。", "確認", MB_OK);
    return IDCANCEL;
  }
  // The list is read from the files: they first take what the screen shows. And no jump
  // away from a sheet whose edits could not be saved.
  if (!view->StoreGenkaRitu()) return IDCANCEL;
  if (!doc->LoadFailed() && doc->m_level >= 1 && doc->SaveSheets(view->m_hWnd, doc->m_level) != 1)
    return IDCANCEL;
  CEditSwitchDlg dlg(view);
  dlg.m_baseName = (const char*)doc->m_fileName;
  dlg.m_mode = mode;
  const HWND self = view->m_hWnd;
  const int result = (int)dlg.DoModal();
  if (!::IsWindow(self) || result != IDOK) return result;
  view->m_koumokuTitle[0] = dlg.m_title1;
  view->m_koumokuTitle[1] = dlg.m_title2;
  if (mode == 3 && dlg.m_levels == 3) {
    doc->m_level = 3;
    doc->m_curBlock = dlg.m_block;
    doc->m_parentBlock = dlg.m_parentBlock;
  } else {
    doc->m_level = 2;
    doc->m_curBlock = dlg.m_block;
    doc->m_parentBlock = -1;
  }
  view->ShowLevel(0, true);
  return IDOK;
}
