/*
 * Shows a background picture and hosts the master editors as child windows laid over it.
 * OpenEditorCmd and OpenReader both end in CreateEditorWindow, which registers the editor, clears
 * g_nPictureFlag and asks the frame for the matching toolbar; LeaveEditor undoes these steps. A
 * jump message looks up its target command and goes through OpenEditorCmd as a menu choice does.
 * Requests to the frame are posted, so they take effect after the current handler.
 */
#include "quenzview.h"

#include "mainfrm.h"
#include "plat/files.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "quenzapp.h"
#include "quenzcmds.h"
#include "quenzids.h"
#include "seams.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "wembly3/wembly3.h"

namespace {
CMenu g_baseMenu;
}

CMenu* QuenzBaseMenu() { return &g_baseMenu; }

// Needs a freshly loaded menu. The first deletion goes by position, so a second run on the same
// menu would take 一覧印刷, which has moved up to position 4. The help item is found by its id
// wherever it stands.
void ShapeQuenzMainMenu(CMenu* menu) {
  if (!menu) return;
  // The drawing tables serve the CAD program only.
  if (GetCadIni() == 0)
    if (CMenu* zai = menu->GetSubMenu(4)) zai->DeleteMenu(4, MF_BYPOSITION);
  if (QuenzHelpFlag() == 0) menu->DeleteMenu(ID_HELP, MF_BYCOMMAND);
}

std::string QuenzPicturePath() {
  const std::string local = "bmp\\quenz.bmp";
  if (plat::FileExists(local)) return local;
  return std::string(GetBmpDrv().c_str()) + "quenz.bmp";
}

CMainFrame* CQuenzView::Frame() const { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

int CQuenzView::OnCreate(LPCREATESTRUCT cs) {
  m_nSound = 1;
  if (CView::OnCreate(cs) == -1) return -1;
  // Posted, so the initial settings open only after the view has been created.
  if (!ReadQuenzFile()) PostMessage(WM_COMMAND, ID_SHOKI);
  g_baseMenu.DestroyMenu();
  if (g_baseMenu.LoadMenu(IDR_QUENZ)) ShapeQuenzMainMenu(&g_baseMenu);
  return 0;
}

void CQuenzView::OnDestroy() {
  CView::OnDestroy();
  if (m_nSound == 1) {
    if (HWND sound = ::FindWindow(nullptr, QUENZ_SOUND_TITLE)) MyPlaySoundQuit(sound);
  }
}

void CQuenzView::OnPaint() {
  // Constructed before the flag is tested: it validates the update region, and without that
  // Windows would keep sending WM_PAINT while an editor covers the view.
  CPaintDC dc(this);
  if (g_nPictureFlag != 1) return;
  RECT r{};
  GetClientRect(&r);
  DrawBitmapFile(dc.GetSafeHdc(), &r, QuenzPicturePath().c_str(), SRCCOPY);
}

void CQuenzView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (CQuenzEditorWnd* editor = QuenzOpenEditor(); editor && editor->m_hWnd) editor->MoveWindow(0, 0, cx, cy);
}

void CQuenzView::Running(WPARAM cmd) {
  if (CMainFrame* f = Frame()) f->PostMessage(WM_QUENZ_RUNNING, cmd, 0);
}

bool CQuenzView::CreateEditorWindow(CQuenzEditorWnd* editor, QuenzEditorKind kind) {
  RECT r{};
  GetClientRect(&r);
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (kind == QE_ZAI1) style |= WS_CLIPCHILDREN;
  const UINT id = kind == QE_NAMES ? EDITOR_ID_NAMES : EDITOR_ID;
  // Until the window exists the object is the view's to delete.
  if (!editor->Create(nullptr, nullptr, style, r, this, id)) {
    delete editor;
    return false;
  }
  // Registered only once the window exists, so a failed creation leaves no pointer to a deleted
  // editor behind.
  SetQuenzEditor(kind, editor);
  g_nPictureFlag = 0;
  if (CMainFrame* f = Frame()) f->PostMessage(WM_QUENZ_TOOLBAR, ToolbarOf(kind));
  return true;
}

bool CQuenzView::OpenEditorCmd(const QuenzOpenCmd& cmd) {
  CMainFrame* frame = Frame();
  QuenzEditorStart start;
  start.trade = cmd.trade;
  start.listChoice = cmd.listChoice;
  // Here the user picks the list. Cancel returns before the frame's trade or edit command is
  // touched, so a later jump still starts from the old state.
  if (cmd.kind == QE_LIST && cmd.listChoice == 2 && GetKaisouIni() == 3) {
    int choice = 1;
    if (RunKoujiSelDialog(this, &choice) != IDOK) return false;
    start.listChoice = choice == 1 ? 1 : 2;
  }
  if (frame) {
    frame->m_nTradeCmd = TradeCmdOf(cmd.trade);
    if (cmd.kind != QE_LIST) frame->m_nZaiEditCmd = (int)cmd.id;
  }
  if (cmd.title) start.title = cmd.title;
  start.zaiKind = g_nZaiKind;
  start.jumpGroup = g_nJumpGroup;
  start.jumpType = g_nJumpType;
  // A command with editKind 0 keeps the kind set by an earlier one.
  if (cmd.editKind) g_nEditKind = cmd.editKind;
  CQuenzEditorWnd* editor = NewQuenzEditor(cmd.kind, start);
  if (!editor) return false;
  return CreateEditorWindow(editor, cmd.kind);
}

bool CQuenzView::OpenReader(QuenzEditorKind kind) {
  QuenzEditorStart start;
  if (CMainFrame* f = Frame()) start.trade = TradeOfCmd(f->m_nTradeCmd);
  start.zaiKind = kind == QE_GAIBU1 ? 2 : 3;
  CQuenzEditorWnd* editor = NewQuenzEditor(kind, start);
  if (!editor) return false;
  return CreateEditorWindow(editor, kind);
}

// An editor other than the two readers can refuse to close by giving a busy message, which is
// shown and leaves it open.
void CQuenzView::LeaveEditor(QuenzEditorKind kind, UINT cmd) {
  CQuenzEditorWnd* editor = QuenzEditor(kind);
  if (!editor) return;
  if (kind == QE_NAMES) editor->RestoreFrameSize();
  if (kind != QE_GAIBU1 && kind != QE_GAIBU2) {
    CString text;
    if (editor->GetBusyMessage(cmd, &text)) {
      MessageBox(m_hWnd, text.c_str(), "確認", MB_OK);
      return;
    }
  }
  CMainFrame* frame = Frame();
  if (frame) frame->PostMessage(WM_QUENZ_TOOLBAR, IDR_TB_MAIN);
  // The close is posted, so the editor still exists while its registration is cleared below;
  // commands arriving before it closes then find no editor.
  editor->PostMessage(WM_CLOSE);
  SetQuenzEditor(kind, nullptr);
  if (frame) frame->PostMessage(WM_COMMAND, IDC_QUENZ_TITLE);
  g_nPictureFlag = 1;
  Invalidate();
}

void CQuenzView::OnJump(int which) {
  CMainFrame* frame = Frame();
  if (!frame) return;
  const unsigned target = JumpTarget(which, frame->m_nZaiEditCmd);
  const QuenzOpenCmd* cmd = FindOpenCmd(target);
  if (!cmd) return;
  frame->m_nZaiEditCmd = (int)target;
  OpenEditorCmd(*cmd);
}

BOOL CQuenzView::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_QUENZ_JUMP) {
    OnJump((int)w);
    *result = 0;
    return TRUE;
  }
  return CView::OnMessage(msg, w, l, result);
}

BOOL CQuenzView::OnUpdateCommand(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  if (KindOfToggleCmd(id) >= 0) {
    CQuenzEditorWnd* editor = QuenzEditor((QuenzEditorKind)KindOfToggleCmd(id));
    int* flag = editor ? editor->AuxFlag(id) : nullptr;
    ui->SetCheck(flag && *flag == 1 ? 1 : 0);
    return TRUE;
  }
  if (id == ID_NAMES_COMMA_ON || id == ID_NAMES_COMMA_OFF) {
    CQuenzEditorWnd* editor = QuenzEditor(QE_NAMES);
    const int mode = editor ? editor->CommaMode() : 0;
    // Mode 1 checks あり and mode 2 checks なし; without an editor the mode is 0 and neither is
    // checked.
    ui->SetCheck(mode == (id == ID_NAMES_COMMA_ON ? 1 : 2) ? 1 : 0);
    return TRUE;
  }
  return CView::OnUpdateCommand(ui);
}
