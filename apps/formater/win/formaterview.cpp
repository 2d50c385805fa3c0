#include "formaterview.h"

#include "formaterapp.h"
#include "formaterdlgs.h"
#include "formaterids.h"
#include "layoutrender/lytrender.h"
#include "mainfrm.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

namespace {

// Commands whose windows are not part of the designer yet.
bool IsPendingCommand(UINT id) {
  switch (id) {
    case ID_PROPERTY: case ID_TO_TOP: case ID_DELETE: case ID_COPY: case ID_PASTE: case ID_MOVE_ALL:
    case ID_CENTER_LINE: case ID_ALIGN_RIGHT: case ID_ALIGN_LEFT: case ID_ALIGN_TOP: case ID_ALIGN_BOTTOM:
    case ID_SAME_WIDTH: case ID_SAME_HEIGHT: case ID_SAME_BOTH: case ID_COPY_SISTERS: case ID_PASTE_JISHA:
    case ID_SHOW_FRAMES: case ID_PERSONAL: case ID_MOVE_UP: case ID_MOVE_DOWN:
    case ID_MOVE_RIGHT: case ID_MOVE_LEFT:
      return true;
    default:
      return false;
  }
}

bool AnyMarked(const LayoutModel& m) {
  for (int i = 0; i < m.count && i < LYT_MAX_CONTENTS; ++i)
    if (m.marked[i]) return true;
  return false;
}

}  // namespace

CFormaterView::CFormaterView() : model_(new LayoutModel), render_(new CLytRender) {}

CFormaterView::~CFormaterView() = default;

int CFormaterView::OnCreate(LPCREATESTRUCT cs) {
  // The layout group is the first thing the user chooses.
  PostMessage(WM_COMMAND, ID_GROUP_SET);
  return 0;
}

void CFormaterView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  RecalcPaperFrame();
  model_->UpdateAllScreenRects();
}

void CFormaterView::RecalcPaperFrame() {
  RECT r{};
  GetClientRect(&r);
  model_->SetPaperFrame(r.left, r.top, r.right, r.bottom);
}

void CFormaterView::OnDraw(HDC) {}

LayoutKey CFormaterView::ToLayoutKey() const { return ::ToLayoutKey(FormaterApp()->m_target); }

int CFormaterView::SaveLayout(const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return model_->Save(GetLayoutDrv().c_str(), key, GetExOptionIni(1));
}

int CFormaterView::LoadLayout(const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return model_->Load(GetLayoutDrv().c_str(), key, GetExOptionIni(1));
}

int CFormaterView::ReadLayoutInto(int* count, LytContent* contents, LytSheetBlock* sheet, const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return ::ReadLayoutInto(GetLayoutDrv().c_str(), count, contents, sheet, key, GetExOptionIni(1));
}

void CFormaterView::LoadTarget() {
  EditTarget& t = FormaterApp()->m_target;
  if (t.pageCmd == ID_PAGE_KOUMOKU || (t.pageCmd == ID_PAGE_KAGAMI && t.typeRadio == IDC_RADIO_1106)) {
    CDetailTypeDlg dlg(this);
    dlg.m_detailType = t.detailType;
    if (dlg.DoModal() == IDOK) t.detailType = dlg.m_detailType;
  }
  const int r = LoadLayout(ToLayoutKey());
  if (r == 0 || r == 1) {
    RecalcPaperFrame();
    model_->UpdateAllScreenRects();
    model_->current = -1;
    model_->ClearUndo();
    Invalidate();
    return;
  }
  // A damaged file: the previous contents stay, and nothing is written over the file
  // unless the user changes the layout and saves it.
  model_->modified = 0;
  MessageBox(m_hWnd, "レイアウトファイルが壊れています。", "形式編集", MB_OK);
}

bool CFormaterView::OfferSave() {
  if (model_->modified != 1) return true;
  const int answer = MessageBox(m_hWnd, "内容が変更されています\n保存しますか", "保存", MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES && FormaterApp()->IsTargetComplete() && !SaveLayout(ToLayoutKey())) {
    MessageBox(m_hWnd, "レイアウトを保存できませんでした。", "保存", MB_OK);
    return false;
  }
  model_->ClearUndo();
  return true;
}

void CFormaterView::OnSave() {
  if (model_->modified != 1 || !FormaterApp()->IsTargetComplete()) return;
  // Written first: a failed write keeps the changes and their undo steps.
  if (!SaveLayout(ToLayoutKey())) {
    MessageBox(m_hWnd, "レイアウトを保存できませんでした。", "保存", MB_OK);
    return;
  }
  model_->ClearUndo();
}

void CFormaterView::OnUndo() {
  model_->Undo();
  Invalidate();
}

void CFormaterView::OnExit() {
  if (!OfferSave()) return;
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) {
    frame->AllowClose();
    frame->PostMessage(WM_CLOSE);
  }
}

void CFormaterView::NotYetAvailable() { MessageBox(m_hWnd, "この機能は使用できません。", "確認", MB_OK); }

BOOL CFormaterView::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_VIEW_LOAD: LoadTarget(); return TRUE;
    case IDC_VIEW_ASKSAVE: OfferSave(); return TRUE;
    case ID_SAVE: OnSave(); return TRUE;
    case ID_UNDO: OnUndo(); return TRUE;
    case ID_EXIT: OnExit(); return TRUE;
    case ID_GROUP_SET:
    case ID_GROUP_BACKUP:
    case ID_GROUP_RESTORE:
    case ID_PRINT:
      // The layout is offered for saving before the group and print dialogs.
      if (OfferSave()) NotYetAvailable();
      return TRUE;
    default:
      if (IsPendingCommand(id)) {
        NotYetAvailable();
        return TRUE;
      }
      return CView::OnCommand(id, code);
  }
}

BOOL CFormaterView::OnUpdateCommand(CCmdUI* ui) {
  const LayoutModel& m = *model_;
  switch (ui->m_nID) {
    case ID_MOVE_ALL: ui->Enable(m.count > 0); return TRUE;
    case ID_PROPERTY:
    case ID_TO_TOP: ui->Enable(m.current != -1); return TRUE;
    case ID_DELETE: ui->Enable(m.current != -1 || AnyMarked(m)); return TRUE;
    case ID_COPY: ui->Enable(AnyMarked(m)); return TRUE;
    case ID_PASTE: ui->Enable(m_pasteCount > 0); return TRUE;
    case ID_CENTER_LINE: ui->SetCheck(m_centerLines ? 1 : 0); return TRUE;
    case ID_SHOW_FRAMES: ui->SetCheck(FormaterApp()->m_target.showFrames ? 1 : 0); return TRUE;
    default: return CView::OnUpdateCommand(ui);
  }
}
