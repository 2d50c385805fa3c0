// The line and rectangle dialog (140) and the picture dialog (141) with the paint program.
#include <string>

#include "formini.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "propcodec.h"
#include "propdlgs.h"
#include "propids.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

// ---- 140 ------------------------------------------------------------------------------------
CLinePropDlg::CLinePropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_LINE, parent) {
  // Set in the constructor, so the three flags hold their values before OnInitDialog runs.
  hasName_ = false;
  hasVertical_ = false;
  hasFont_ = false;
}

// Only the width is exchanged here. The pen style is a row of buttons, set in OnInitDialog and
// read back in ReadOwn.
void CLinePropDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_PEN_WIDTH, penWidth); }

BOOL CLinePropDlg::OnInitDialog() {
  const BOOL r = CPropFrameDlg::OnInitDialog();
  // The five buttons stand for styles 0 to 4. A stored style outside that range, such as 7, is
  // passed as -1 rather than as an index past the row.
  CheckOne(IDC_PEN_SOLID, 5, penStyle >= 0 && penStyle <= 4 ? penStyle : -1);
  SendDlgItemMessage(IDC_PEN_WIDTH_SPIN, UDM_SETRANGE32, 0, 100);
  return r;
}

// A negative index leaves penStyle as it was, so a stored style that has no button is not
// overwritten with -1.
bool CLinePropDlg::ReadOwn() {
  const int i = CheckedIndex(IDC_PEN_SOLID, 5);
  if (i >= 0) penStyle = i;
  return true;
}

// ---- 141 ------------------------------------------------------------------------------------
CPictPropDlg::CPictPropDlg(CWnd* parent) : CPropFrameDlg(IDD_PROP_PICT, parent) {
  hasVertical_ = false;
  hasColours_ = false;
  hasFont_ = false;
  nameReadOnlyAt_ = false;
}

BOOL CPictPropDlg::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && id == IDC_PICT_BROWSE) {
    Browse();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_PICT_EDIT) {
    EditInPaintProgram();
    return TRUE;
  }
  return CPropFrameDlg::OnCommand(id, code);
}

// Starts from the text member, not from what is typed in the control at that moment. On OK both
// the member and the control get the new name, so they agree; Cancel changes neither.
void CPictPropDlg::Browse() {
  CFileSentakuDlg dlg(this);
  dlg.fileName = text;
  if (dlg.DoModal() != IDOK) return;
  text = dlg.fileName;
  SetDlgItemText(IDC_PF_NAME, text.c_str());
}

namespace {

// Takes a WinExec result. Null means there is no message for the code, which covers the success
// values above 31.
const char* StartFailureText(UINT code) {
  switch (code) {
    case 0: return "システム メモリが足りない";
    case 2: case 3: return "編集ﾂｰﾙが見つかりませんでした。";
    case 4: return "オープンしたファイルが多すぎました。";
    case 8: return "メモリ不足のためアプリケーションを起動できませんでした。";
    case 10: return "Windowsのバージョンが正しくありません。";
    case 11: return "実行可能ファイルが無効でした。";
    default: return nullptr;
  }
}

}  // namespace

void CPictPropDlg::EditInPaintProgram() {
  char program[128] = "";
  GetLogoEditIni(program);
  if (IsShiftKeyDown()) {
    ChoosePaintProgram();
    return;
  }
  CString typed;
  GetDlgItemText(IDC_PF_NAME, typed);
  // Only the name counts: whatever was typed, the bitmap lies in the layout folder.
  const std::string folder = GetLayoutDrv().c_str();
  const std::string path = folder + PaintBitmapName(typed.c_str());
  // The copy is tried only when the bitmap is missing, so an existing drawing is not replaced by
  // logo.bmp.
  if (!plat::FileExists(path) && !CopyFile((folder + "logo.bmp").c_str(), path.c_str(), FALSE)) {
    MessageBox(m_hWnd, crt_format("%sを作成できませんでした。", path.c_str()).c_str(), "確認", MB_OK);
    return;
  }
  const std::string command = PaintCommandLine(program, path.c_str());
  UINT code = WinExec(command.c_str(), SW_SHOWNORMAL);
  if (code == 2) code = WinExec(("..\\" + command).c_str(), SW_SHOWNORMAL);
  if (const char* failure = StartFailureText(code)) {
    MessageBox(m_hWnd, failure, "確認", MB_OK);
    ChoosePaintProgram();
  }
}

void CPictPropDlg::ChoosePaintProgram() {
  char cwd[1024] = "";
  GetCurrentDirectory(sizeof cwd, cwd);
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                  "*.exe|*.exe|全て|*.*|", this);
  // Programs here carry no extension: 全て is the filter shown first.
  dlg.m_ofn.nFilterIndex = 2;
  dlg.m_ofn.lpstrInitialDir = plat::ProfileDefaultFolder();
  if (dlg.DoModal() == IDOK) SetLogoEditIni(dlg.GetPathName().c_str());
  SetCurrentDirectory(cwd);
}
