/*
 * Runs the designer's main window: it builds the bars, routes their commands and keeps the edit
 * target in step with the pressed buttons. An orientation or page click first offers to save the
 * layout, then stores its command id in the application's EditTarget, and SelectTarget asks for
 * whatever the page kind still needs. Only a result of 1 sets the target title and lets the view
 * load; otherwise the plain title returns. Some page kinds post an orientation command, which goes
 * through the same path again. Tool clicks just move the pressed button and are refused until the
 * target is complete.
 */
#include "mainfrm.h"

#include "edittarget.h"
#include "formaterapp.h"
#include "formaterdlgs.h"
#include "formaterids.h"
#include "formaterres.h"
#include "formaterview.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/settings.h"

namespace {

bool IsKeywordTool(UINT id) {
  for (int i = 0; i < kKeywordBarCount; ++i)
    if (kKeywordBarButtons[i] == id) return true;
  return false;
}

bool IsTool(UINT id) {
  if (IsKeywordTool(id)) return true;
  for (int i = 0; i < kToolBarCount; ++i)
    if (kToolBarButtons[i] == id && id != 0) return true;
  return false;
}

// The first two entries of the target bar are left out, and an entry of 0 never counts as a page.
bool IsPage(UINT id) {
  for (int i = 2; i < kTargetBarCount; ++i)
    if (kTargetBarButtons[i] == id && id != 0) return true;
  return false;
}

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Kept in a member because OnCreate, which runs later, chooses the window placement by it.
  debugWindow_ = GetDebugIni() == 1;
  // Without the DEBUG setting the designer covers the screen: no caption, no border, no
  // close box; 終了 is the way out.
  if (debugWindow_) {
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
    cs.x = 0;
    cs.y = 0;
    cs.cx = 600;
    cs.cy = 500;
  } else {
    cs.style = WS_POPUP;
  }
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  const DWORD bar = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!targetBar_.Create(this, bar | CBRS_LEFT) || !targetBar_.LoadToolBar(IDR_TB_TARGET)) return -1;
  if (!toolBar_.Create(this, bar | CBRS_RIGHT) || !toolBar_.LoadToolBar(IDR_TB_TOOLS)) return -1;
  if (!keywordBar_.Create(this, bar | CBRS_RIGHT) || !keywordBar_.LoadToolBar(IDR_TB_KEYWORDS)) return -1;
  for (CToolBar* b : {&targetBar_, &toolBar_, &keywordBar_}) {
    b->EnableDocking(CBRS_ALIGN_ANY);
    b->SetMovable(TRUE);
  }
  EnableDocking(CBRS_ALIGN_ANY);
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;
  SetWindowText(kFormaterTitle);

  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // Read first, so that the fields not set below keep their current values. The length must be
  // filled in before the call.
  GetWindowPlacement(&wp);
  if (debugWindow_) {
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{0, 0, 600, 500};
  } else {
    wp.showCmd = SW_SHOWMAXIMIZED;
    // The normal place is the whole screen too, for a desktop without a window manager.
    wp.rcNormalPosition = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  wp.ptMaxPosition = POINT{0, 0};
  SetWindowPlacement(&wp);
  return 0;
}

// Null when there is no active view or it is of another class, so callers test the result.
CFormaterView* CMainFrame::View() const { return dynamic_cast<CFormaterView*>(GetActiveView()); }

void CMainFrame::OnClose() {
  // A close request of the window manager leaves as 終了 does: the layout is offered for
  // saving and the launcher comes back.
  if (!closing_) {
    // Without a view nothing can run the exit steps, so the request goes straight to the base
    // class. With one, closing waits until AllowClose has been called.
    if (CFormaterView* view = View()) {
      view->OnExit();
      return;
    }
  }
  CFrameWnd::OnClose();
}

BOOL CMainFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_FORMATER_TITLE) {
    SetTargetTitle();
    *result = 0;
    return TRUE;
  }
  return CFrameWnd::OnMessage(msg, w, l, result);
}

BOOL CMainFrame::OnCommand(UINT id, UINT code) {
  if (id == ID_ORIENT_YOKO || id == ID_ORIENT_TATE) {
    OnOrientCmd(id);
    return TRUE;
  }
  if (IsPage(id)) {
    OnPageCmd(id);
    return TRUE;
  }
  if (IsTool(id)) {
    OnToolCmd(id);
    return TRUE;
  }
  if (id == ID_SHOW_TOOLBAR) {
    ShowToolBars(!toolBarsShown_);
    return TRUE;
  }
  if (id == ID_SHOW_STATUSBAR) {
    ShowControlBar(&statusBar_, !statusBar_.IsWindowVisible(), FALSE);
    return TRUE;
  }
  return CFrameWnd::OnCommand(id, code);
}

BOOL CMainFrame::OnUpdateCommand(CCmdUI* ui) {
  if (ui->m_nID == ID_SHOW_TOOLBAR) {
    ui->SetCheck(toolBarsShown_ ? 1 : 0);
    return TRUE;
  }
  if (ui->m_nID == ID_SHOW_STATUSBAR) {
    ui->SetCheck(statusBar_.IsWindowVisible() ? 1 : 0);
    return TRUE;
  }
  return CFrameWnd::OnUpdateCommand(ui);
}

void CMainFrame::ShowToolBars(BOOL show) {
  // One flag stands for all three bars. They are shown and hidden together, and the menu's check
  // mark reads the flag.
  toolBarsShown_ = show != FALSE;
  for (CToolBar* b : {&targetBar_, &toolBar_, &keywordBar_}) ShowControlBar(b, show, FALSE);
}

void CMainFrame::OnOrientCmd(UINT id) {
  CFormaterView* view = View();
  // Refusing the save offer returns before anything changes, so the pressed button and the stored
  // target still agree.
  if (view && !view->OfferSave()) return;
  EditTarget& t = FormaterApp()->m_target;
  // -1 means no orientation was chosen yet, so there is no button to release.
  if (t.orientCmd != -1) targetBar_.GetToolBarCtrl().PressButton(t.orientCmd, FALSE);
  t.orientCmd = (int)id;
  targetBar_.GetToolBarCtrl().PressButton((int)id, TRUE);
  // On the first click pageCmd may still be -1. SelectTarget then returns 0 and nothing loads, but
  // the orientation stays stored for the page click that follows.
  if (SelectTarget(t.orientCmd, t.pageCmd) == 1 && view) view->LoadTarget();
}

void CMainFrame::OnPageCmd(UINT id) {
  CFormaterView* view = View();
  if (view && !view->OfferSave()) return;
  EditTarget& t = FormaterApp()->m_target;
  if (t.pageCmd != -1) targetBar_.GetToolBarCtrl().PressButton(t.pageCmd, FALSE);
  // Stored before SelectTarget runs, because an orientation command posted from there is handled
  // later and reads the page from the target.
  t.pageCmd = (int)id;
  targetBar_.GetToolBarCtrl().PressButton((int)id, TRUE);
  if (SelectTarget(t.orientCmd, t.pageCmd) == 1 && view) view->LoadTarget();
}

void CMainFrame::OnToolCmd(UINT id) {
  CFormaterApp* app = FormaterApp();
  if (!app->IsTargetComplete()) {
    AfxMessageBox("編集内容を選択して下さい。", MB_OK);
    return;
  }
  EditTarget& t = app->m_target;
  if (t.toolCmd != -1) {
    // The old tool may sit on the other bar than the new one, so the bar is chosen separately for
    // each id.
    CToolBar& old = IsKeywordTool((UINT)t.toolCmd) ? keywordBar_ : toolBar_;
    old.GetToolBarCtrl().PressButton(t.toolCmd, FALSE);
  }
  t.toolCmd = (int)id;
  CToolBar& bar = IsKeywordTool(id) ? keywordBar_ : toolBar_;
  bar.GetToolBarCtrl().PressButton((int)id, TRUE);
}

int CMainFrame::SelectTarget(int orientCmd, int pageCmd) {
  const int r = AskTarget(orientCmd, pageCmd);
  if (r == 1) SetTargetTitle();
  else SetWindowText(kFormaterTitle);
  return r;
}

// Returns 1 when the target can be loaded and 0 when something is missing, was cancelled or is on
// its way as a posted command.
int CMainFrame::AskTarget(int orientCmd, int pageCmd) {
  EditTarget& t = FormaterApp()->m_target;
  if (orientCmd == -1) {
    // Posted rather than called, so the page click finishes first. OnOrientCmd then presses the
    // upright button and comes back here with both parts set, and this time the result is 1.
    if (pageCmd == ID_PAGE_ADRESS) PostMessage(WM_COMMAND, ID_ORIENT_TATE);
    return 0;
  }
  if (pageCmd == -1) return 0;
  switch (pageCmd) {
    case ID_PAGE_HAGAKI: {
      if (orientCmd == ID_ORIENT_YOKO) {
        // The switch to upright comes before the question, so the dialog appears once, on the
        // second pass.
        PostMessage(WM_COMMAND, ID_ORIENT_TATE);
        return 0;
      }
      CHagakiDlg dlg(this);
      dlg.hagakiSide = t.hagakiSide;
      // Cancel keeps the former side and the target still loads, unlike ID_PAGE_KAGAMI, where
      // Cancel stops the choice.
      if (dlg.DoModal() == IDOK) t.hagakiSide = dlg.hagakiSide;
      return 1;
    }
    case ID_PAGE_ADRESS:
      if (orientCmd == ID_ORIENT_YOKO) {
        PostMessage(WM_COMMAND, ID_ORIENT_TATE);
        return 0;
      }
      return 1;
    case ID_PAGE_FUUTOU: {
      // Kinds run from 1 to 14, and anything else becomes 2. Kinds 1 to 5 open the first page of
      // the sheet and 6 to 14 the second, so kind 9 opens page index 1.
      if (t.fuutouKind < 1 || t.fuutouKind > 14) t.fuutouKind = 2;
      CFuutouShuruiSet sheet("封筒種類の設定", nullptr, 0);
      sheet.fuutouSide = t.fuutouSide;
      sheet.fuutouKind = t.fuutouKind;
      sheet.SetActivePage(t.fuutouKind <= 5 ? 0 : 1);
      sheet.DoModal();
      // Whatever closed the sheet: a page switch before Cancel has stored its values.
      t.fuutouSide = sheet.fuutouSide;
      t.fuutouKind = sheet.fuutouKind;
      return 1;
    }
    case ID_PAGE_KAGAMI: {
      CEditSelectDlg dlg(this);
      dlg.m_typeRadio = t.typeRadio;
      dlg.m_docRadio = t.docRadio;
      // Cancel gives 0, so nothing loads and the title goes back to the plain one; the page button
      // stays pressed.
      if (dlg.DoModal() != IDOK) return 0;
      t.typeRadio = dlg.m_typeRadio;
      t.docRadio = dlg.m_docRadio;
      return 1;
    }
    default:
      return 1;
  }
}

void CMainFrame::SetTargetTitle() {
  const EditTarget& t = FormaterApp()->m_target;
  char names[10][64] = {};
  GetLayoutIni(names);
  // Groups count from 1 and the names from 0, so group 3 reads names[2]. Outside 1 to 10 the group
  // name is empty.
  const char* group = t.group >= 1 && t.group <= 10 ? names[t.group - 1] : "";
  SetWindowText(ComposeTargetTitle(t, group, GetExOptionIni(1)).c_str());
}
