// The commands of the menu 外部挿入: 工事項目 (3426), 単票 (11044) and テキスト (124).
#include <string>

#include "dlg_extfile.h"
#include "dlg_insert.h"
#include "extimport.h"
#include "gavrin3/rowattr.h"
#include "insertmerge.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "seams.h"
#include "startparam.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4view.h"

// Takes an insertion from its dialog to the screen. RunInsertDialog shows the dialog for the
// chosen command, saves the open sheets, builds the source path and calls the insert method for
// the level or kind. Those methods only hand the view's document and window on to the merge and
// import functions. RefreshAfterInsert then reloads the sheets, so the save has to come before the
// merge and the reload after it.
int CVaro4View::InsertKoujiToLevel1(const char* src, int scope, int block2, int block3, int append,
                                    int items, int materials, int lower, int tax, int*, int) {
  return InsertSheetIntoDoc(GetDocument(), m_hWnd, src, scope, block2, block3, append, items,
                            materials, lower, tax);
}
int CVaro4View::InsertKoujiToLevel2(const char* src, int scope, int block2, int block3, int append,
                                    int items, int materials, int lower, int tax, int*, int) {
  return InsertSheetIntoDoc(GetDocument(), m_hWnd, src, scope, block2, block3, append, items,
                            materials, lower, tax);
}
// There is no lower argument at this level; the merge is given 0 for it.
int CVaro4View::InsertKoujiToLevel3(const char* src, int scope, int block2, int block3, int append,
                                    int items, int materials, int tax, int*, int) {
  return InsertSheetIntoDoc(GetDocument(), m_hWnd, src, scope, block2, block3, append, items,
                            materials, 0, tax);
}
int CVaro4View::InsertSingleTable(const char* src, int, int*, int) {
  return InsertSingleIntoDoc(GetDocument(), m_hWnd, src);
}
void CVaro4View::InsertExtFile(const char* path, int, const int assign[8], int separator,
                               int vertical, int horizontal, int tax, int append) {
  ImportExtFile(GetDocument(), m_hWnd, path, assign, separator, vertical, horizontal, tax, append);
}

// The reload comes first because the buttons and the redraw work from the document's sheets. The
// document is not tested here: RunInsertDialog has done so.
void CVaro4View::RefreshAfterInsert() {
  CVaro4Doc* doc = GetDocument();
  doc->LoadSheets(m_hWnd);
  UpdateRoumuSagyouButtons();
  RedrawRoumuSagyou();
  InsertRefresh(m_topRow, 1);
  Invalidate(TRUE);
}

namespace {
// The open sheets go to their files before a merge reads them. A save that fails (the sheet
// library has shown why) stops the insertion: nothing is merged and nothing is reloaded
// over the edits on the screen. Sheets that were never read are not written over their files.
bool SaveBeforeInsert(CVaro4View* view, CVaro4Doc* doc) {
  return doc->LoadFailed() || doc->SaveSheets(view->m_hWnd, doc->m_level) == 1;
}
}  // namespace

// IDCANCEL covers a missing sheet, a cancelled dialog, a closed window and a failed save. IDOK
// means that the insertion was run, not how it ended.
int RunInsertDialog(CVaro4View* view, int which) {
  CVaro4Doc* doc = view ? view->GetDocument() : nullptr;
  if (!doc || !doc->m_cur) return IDCANCEL;
  // The handle is copied because the view may be destroyed while a dialog is open; after that only
  // the copy may be tested, not a field of the view.
  const HWND self = view->m_hWnd;
  int filter[100] = {};
  if (which == 3426) {
    CKoujiInsertDlg dlg(view);
    dlg.m_shelfCode = Varo4StartParam.tanStem;
    dlg.m_level = doc->m_level;
    dlg.m_source = IsMituKind(Varo4StartParam.mituKind);
    dlg.m_single = Varo4StartParam.tanpyou;
    if (dlg.DoModal() != IDOK || !::IsWindow(self)) return IDCANCEL;
    const int tax = IsTaxInSheet(doc->m_cur) ? 0 : 1;
    if (!SaveBeforeInsert(view, doc)) return IDCANCEL;
    // The folder and the stem are joined as they are, with no separator added between them.
    const std::string src = std::string((const char*)GetDataDrv(dlg.GetSourceKind())) + dlg.m_stem;
    // The dialog has one block number, and the scope says which argument gets it: scope 3 with
    // block 7 gives -1 and 7, and a scope other than 2 or 3 gives -1 twice.
    const int b2 = dlg.m_scope == 2 ? dlg.m_block : -1, b3 = dlg.m_scope == 3 ? dlg.m_block : -1;
    switch (doc->m_level) {
      case 1:
        view->InsertKoujiToLevel1(src.c_str(), dlg.m_scope, b2, b3, dlg.m_append, dlg.m_items,
                                  dlg.m_materials, dlg.m_lower, tax, filter, 100);
        break;
      case 2:
        view->InsertKoujiToLevel2(src.c_str(), dlg.m_scope, b2, b3, dlg.m_append, dlg.m_items,
                                  dlg.m_materials, dlg.m_lower, tax, filter, 100);
        break;
      default:
        view->InsertKoujiToLevel3(src.c_str(), dlg.m_scope, b2, b3, dlg.m_append, dlg.m_items,
                                  dlg.m_materials, tax, filter, 100);
        break;
    }
  } else if (which == 11044) {
    CTableInsertDlg dlg(view);
    if (dlg.DoModal() != IDOK || !::IsWindow(self)) return IDCANCEL;
    if (!SaveBeforeInsert(view, doc)) return IDCANCEL;
    const std::string src = std::string((const char*)GetDataDrv(3)) + dlg.m_stem;
    view->InsertSingleTable(src.c_str(), 1, filter, 100);
  } else {
    CExtFileReadDlg dlg(view);
    if (dlg.DoModal() != IDOK || !::IsWindow(self)) return IDCANCEL;
    if (!SaveBeforeInsert(view, doc)) return IDCANCEL;
    view->InsertExtFile(dlg.m_path.c_str(), doc->m_level, dlg.m_assign, dlg.m_separator,
                        dlg.m_vertical, dlg.m_horizontal, dlg.m_tax, dlg.m_append);
  }
  view->RefreshAfterInsert();
  return IDOK;
}
