/*
 * Keeps the table of open editor windows, one slot per kind, and creates editors on request.
 * NewQuenzEditor only builds the object; SetQuenzEditor enters it in the table, and its own
 * PostNcDestroy takes it out and deletes it. The globals are shared state of the editors, such as
 * the cell editor whose text changes are forwarded here.
 */
#include "editorhost.h"

#include "cellhistedit.h"
#include "gaibu1wnd.h"
#include "gaibu2wnd.h"
#include "listeditwnd.h"
#include "mainfrm.h"
#include "plat/app.h"
#include "plat/menu.h"
#include "zaimst1wnd.h"
#include "zaimst2wnd.h"
#include "zaimst3wnd.h"

int g_nZaiKind = 0;
int g_nJumpGroup = 0;
int g_nJumpType = 0;
int g_nEditKind = 0;
CWnd* g_pCellEdit = nullptr;
CWnd* g_pDentakuDlg = nullptr;
int g_nPictureFlag = 1;

namespace {
CQuenzEditorWnd* g_editors[QE_KINDS] = {};
QuenzEditorMaker g_maker;
}  // namespace

void CQuenzEditorWnd::PostNcDestroy() {
  // The slot is cleared only if it still points to this window, so a newer editor of the same kind
  // keeps its entry.
  if (QuenzEditor(kind_) == this) SetQuenzEditor(kind_, nullptr);
  delete this;
}

BOOL CQuenzEditorWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  // For a control notification l is the window handle of the control, which singles out the shared
  // cell editor. The message still goes on to the base class.
  if (msg == WM_COMMAND && HIWORD(w) == EN_CHANGE && g_pCellEdit && l && (HWND)l == g_pCellEdit->m_hWnd) {
    if (auto* edit = dynamic_cast<CCellHistEdit*>(g_pCellEdit)) edit->OnTextChange();
  }
  return CWnd::OnMessage(msg, w, l, result);
}

void FocusPlacedCellEditor(CWnd* edit) {
  if (edit && edit->m_hWnd && (edit->GetStyle() & WS_VISIBLE)) edit->SetFocus();
}

CQuenzEditorWnd* NewQuenzEditor(QuenzEditorKind kind, const QuenzEditorStart& start) {
  // An installed maker comes first. The built-in classes are used only for kinds where it returns
  // nullptr.
  CQuenzEditorWnd* editor = g_maker ? g_maker(kind, start) : nullptr;
  // The master editors plug in here, kind by kind, as they are built.
  if (!editor && kind == QE_ZAI1) editor = new CZaiMst1Wnd(start);
  if (!editor && kind == QE_TYPES) editor = new CZaiMst2Wnd(start);
  if (!editor && kind == QE_NAMES) editor = new CZaiMst3Wnd(start);
  if (!editor && kind == QE_LIST) editor = new CListEditWnd(start);
  if (!editor && kind == QE_GAIBU1) editor = new CGaibu1ReadWnd(start);
  if (!editor && kind == QE_GAIBU2) editor = new CGaibu2ReadWnd(start);
  if (editor) editor->m_start = start;
  return editor;
}

void SetQuenzEditorMaker(QuenzEditorMaker maker) { g_maker = std::move(maker); }

CQuenzEditorWnd* QuenzEditor(QuenzEditorKind kind) {
  return kind >= 0 && kind < QE_KINDS ? g_editors[kind] : nullptr;
}

CQuenzEditorWnd* QuenzOpenEditor() {
  // With several editors open, the one with the lowest kind number is returned.
  for (CQuenzEditorWnd* e : g_editors)
    if (e) return e;
  return nullptr;
}

void SetQuenzEditor(QuenzEditorKind kind, CQuenzEditorWnd* editor) {
  if (kind >= 0 && kind < QE_KINDS) g_editors[kind] = editor;
}

// Gives nullptr without an application or main window, or when that window is not a CMainFrame.
CMainFrame* QuenzFrame() { return dynamic_cast<CMainFrame*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr); }
