#include "canvasdlgs.h"

#include <cstdlib>

#include "formaterids.h"
#include "formaterview.h"
#include "plat/toolplace.h"
#include "plat/messages.h"
#include "plat/numberfield.h"
#include "plat/window.h"

CKeikokuDlg::CKeikokuDlg(CWnd* parent) : CDialog(IDD_KEIKOKU, parent) {}

CZentaiIdouDlg::CZentaiIdouDlg(CWnd* parent) : CDialog(IDD_ZENTAI_IDOU, parent) {}

BOOL CZentaiIdouDlg::OnInitDialog() {
  SendDlgItemMessage(IDC_ZENTAI_TATE_SPIN, UDM_SETRANGE32, (WPARAM)-1000, 1000);
  SendDlgItemMessage(IDC_ZENTAI_YOKO_SPIN, UDM_SETRANGE32, (WPARAM)-1000, 1000);
  return CDialog::OnInitDialog();
}

void CZentaiIdouDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_ZENTAI_TATE, m_tate);
  DDV_MinMaxInt(dx, m_tate, -1000, 1000);
  DDX_Text(dx, IDC_ZENTAI_YOKO, m_yoko);
  DDV_MinMaxInt(dx, m_yoko, -1000, 1000);
}

CSizeStepDlg::CSizeStepDlg(CWnd* parent) : CDialog(IDD_SIZE_STEP, parent) {}

BOOL CSizeStepDlg::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  SendDlgItemMessage(IDC_STEP_SPIN, UDM_SETRANGE32, 1, 10);
  SetDlgItemInt(IDC_STEP_EDIT, (UINT)m_step, TRUE);
  return r;
}

void CSizeStepDlg::OnOK() {
  // The spin stops at 10 but a typed step is taken whole; a text that is no number is
  // refused with a message.
  if (!ReadIntegerField(m_hWnd, IDC_STEP_EDIT, &m_step)) return;
  EndDialog(IDOK);
}

CCanvasPalette::CCanvasPalette(UINT templateId, CFormaterView* view) : CDialog(templateId), view_(view) {}

BOOL CCanvasPalette::Open(CWnd* owner, int x, int y) {
  if (!Create(TemplateId(), owner)) return FALSE;
  // A click on a button moves the content; the keyboard stays with the canvas.
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, ::GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

BOOL CCanvasPalette::OnCommand(UINT id, UINT code) {
  const bool view = view_ && ::IsWindow(view_->m_hWnd);
  if (id == IDC_STEP_SET) {
    CSizeStepDlg dlg(this);
    dlg.m_step = m_step;
    if (dlg.DoModal() == IDOK) m_step = dlg.m_step;
    if (view) view_->SetFocus();
    return TRUE;
  }
  const bool move = id >= ID_MOVE_UP && id <= ID_MOVE_LEFT;
  const bool size = id >= IDC_SIZE_TOP && id <= IDC_SIZE_LEFT;
  if ((move || size) && view) {
    view_->SendMessage(WM_COMMAND, id);
    // The keys typed next (arrows, Delete) belong to the canvas.
    view_->SetFocus();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Escape or the close box hides a palette; it is made again with the view.
void CCanvasPalette::OnCancel() { ShowWindow(SW_HIDE); }

CContentsIdouDlg::CContentsIdouDlg(CFormaterView* view) : CCanvasPalette(IDD_CONTENTS_IDOU, view) {}

CContentsSizeDlg::CContentsSizeDlg(CFormaterView* view) : CCanvasPalette(IDD_CONTENTS_SIZE, view) {}
