/*
 * Connects the layout model, the paper frame, the selection tracker and the two floating palettes
 * of the design window. Commands from the menu, keys and posted messages meet in OnCommand, which
 * passes them to the handlers that change the model or the edit target. The target, held by the
 * application object, yields the key under which a layout is loaded and saved. When the window
 * size or the target changes, the paper frame is computed first, then the screen rectangles, then
 * the tracker.
 */
#include "formaterview.h"

#include "canvascompany.h"
#include "canvasdlgs.h"
#include "canvasedit.h"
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
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "lumbra3/lumbra3.h"
#include "plat/cursor.h"

namespace {

// LYT_MAX_CONTENTS caps the scan even if count is larger.
bool AnyMarked(const LayoutModel& m) {
  for (int i = 0; i < m.count && i < LYT_MAX_CONTENTS; ++i)
    if (m.marked[i]) return true;
  return false;
}

}  // namespace

// The initializer says struct PasteBuffer because the function PasteBuffer, called in OnCommand,
// hides the type's name here.
CFormaterView::CFormaterView()
    : model_(new LayoutModel), render_(new CLytRender), buffer_(new struct PasteBuffer) {
  tracker_.m_nStyle = CRectTracker::resizeInside;
  tracker_.m_nHandleSize = 8;
}

CFormaterView::~CFormaterView() = default;

int CFormaterView::OnCreate(LPCREATESTRUCT cs) {
  m_zoom = 1;
  m_zoomX = m_zoomY = 0;
  model_->current = -1;
  model_->count = 0;
  m_paper = PaperFrame();
  m_centerLines = 1;
  // The palettes stand at the right, beside the tool bars.
  const int right = GetSystemMetrics(SM_CXSCREEN) - 260;
  movePalette_ = std::make_unique<CContentsIdouDlg>(this);
  sizePalette_ = std::make_unique<CContentsSizeDlg>(this);
  movePalette_->Open(GetTopLevelParent(), right, 90);
  // The size palette below the whole move palette: its height with the caption the
  // window manager puts over it (not yet there while the palette is new) and a gap.
  RECT moveRect{0, 0, 0, 100};
  // The rectangle is preset to a height of 100 in case the call leaves it alone. With that height
  // and a caption of 20, the size palette opens at 90 + 100 + 20 + 4 = 214.
  movePalette_->GetWindowRect(&moveRect);
  sizePalette_->Open(GetTopLevelParent(), right,
                     90 + (moveRect.bottom - moveRect.top) + GetSystemMetrics(SM_CYCAPTION) + 4);
  // The print system is asked once the window is up (a query of some milliseconds), and
  // before the layout group, the first thing the user chooses: nothing is drawn on paper
  // before then.
  PostMessage(WM_COMMAND, IDC_VIEW_PRINTAREA);
  PostMessage(WM_COMMAND, ID_GROUP_SET);
  return 0;
}

// The printable area of B5 paper on the standard printer, read once.
void CFormaterView::ReadPrintableArea() {
  char printer[256] = "";
  GetPrnDrvIni(GetStdPrnIni(-1), printer, 0);
  // The second query is skipped when the first fails, so m_printArea counts only while
  // m_printAreaOk is 1.
  m_printAreaOk = GetPrintableArea(printer, m_printArea[0], 1, 13) && GetPrintableArea(printer, m_printArea[1], 2, 13)
                      ? 1
                      : 0;
}

void CFormaterView::OnDestroy() {
  // The palettes were opened on the top-level window, not as children of this view, so they do not
  // go away with it and are destroyed here. A palette whose window is already gone is skipped.
  for (auto* p : {movePalette_.get(), sizePalette_.get()})
    if (p && ::IsWindow(p->m_hWnd)) p->DestroyWindow();
  CView::OnDestroy();
}

void CFormaterView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  m_cx = cx;
  m_cy = cy;
  // The model needs the new paper frame before it recomputes its screen rectangles, and the
  // tracker is placed last.
  RecalcPaperFrame();
  model_->UpdateAllScreenRects();
  if (model_->current >= 0) PlaceTracker();
}

int CFormaterView::CalcPaperRect(int cx, int cy) {
  if (!CalcPaperFrame(FormaterApp()->m_target, cx, cy, &m_paper)) return 0;
  model_->SetPaperFrame(m_paper.left, m_paper.top, m_paper.right, m_paper.bottom);
  return 1;
}

// Measures the window itself, so it also serves LoadTarget, where the paper can change without a
// size message.
void CFormaterView::RecalcPaperFrame() {
  RECT r{};
  GetClientRect(&r);
  m_cx = r.right - r.left;
  m_cy = r.bottom - r.top;
  CalcPaperRect(m_cx, m_cy);
}

void CFormaterView::OnDraw(HDC hdc) { PaintCanvas(hdc); }

void CFormaterView::OnUpdate(CView*, LPARAM hint, void*) {
  if (hint) {
    // The hint carries the address of a rectangle; without one, only the tracker's area is
    // repainted.
    InvalidateRect((const RECT*)hint, TRUE);
    return;
  }
  InvalidateRect(&tracker_.m_rect, TRUE);
}

LayoutKey CFormaterView::ToLayoutKey() const { return ::ToLayoutKey(FormaterApp()->m_target); }

int CFormaterView::SaveLayout(const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return model_->Save(GetLayoutDrv().c_str(), key, GetExOptionIni(1));
}

int CFormaterView::LoadLayout(const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return model_->Load(GetLayoutDrv().c_str(), key, GetExOptionIni(1));
}

// Fills the caller's buffers and leaves model_ as it is.
int CFormaterView::ReadLayoutInto(int* count, LytContent* contents, LytSheetBlock* sheet, const LayoutKey& key) {
  if (!FormaterApp()->IsTargetComplete()) return 0;
  return ::ReadLayoutInto(GetLayoutDrv().c_str(), count, contents, sheet, key, GetExOptionIni(1));
}

void CFormaterView::LoadTarget() {
  // A reference: the dialog's answer goes into the application's target, and ToLayoutKey below
  // reads it, so the dialog has to come before the load.
  EditTarget& t = FormaterApp()->m_target;
  if (t.pageCmd == ID_PAGE_KOUMOKU || (t.pageCmd == ID_PAGE_KAGAMI && t.typeRadio == IDC_RADIO_1106)) {
    CDetailTypeDlg dlg(this);
    dlg.m_detailType = t.detailType;
    if (dlg.DoModal() == IDOK) t.detailType = dlg.m_detailType;
  }
  const int r = LoadLayout(ToLayoutKey());
  // LoadLayout also returns 0 for an incomplete target, so that case takes the normal path and is
  // not reported as a damaged file.
  if (r == 0 || r == 1) {
    RecalcPaperFrame();
    model_->UpdateAllScreenRects();
    model_->current = -1;
    model_->ClearUndo();
    // The zoom stays; the tracker follows the new paper.
    PlaceTracker();
    Invalidate();
    return;
  }
  // A damaged file: the previous contents stay, and nothing is written over the file
  // unless the user changes the layout and saves it.
  model_->modified = 0;
  MessageBox(m_hWnd, "レイアウトファイルが壊れています。", "形式編集", MB_OK);
}

// Returns false only when a wanted save failed, which keeps OnExit from closing. Answering no
// gives true and drops the undo steps.
bool CFormaterView::OfferSave() {
  if (model_->modified != 1) return true;
  const int answer = MessageBox(m_hWnd, "内容が変更されています\n保存しますか", "保存", MB_YESNO | MB_ICONQUESTION);
  // Completeness is tested first because SaveLayout returns 0 for an incomplete target too, which
  // would read as a failed write.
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
  PlaceTracker();
  Invalidate();
}

void CFormaterView::OnExit() {
  if (!OfferSave()) return;
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) {
    // AllowClose has to come before WM_CLOSE is handled. Posting the message lets this handler
    // return before the window goes.
    frame->AllowClose();
    frame->PostMessage(WM_CLOSE);
  }
}

BOOL CFormaterView::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_VIEW_LOAD: LoadTarget(); return TRUE;
    // LoadTarget does not ask about changes, and the key for saving follows the current target.
    // This command therefore has to be handled before the target is switched, or the old contents
    // would go under the new key.
    case IDC_VIEW_ASKSAVE: OfferSave(); return TRUE;
    case IDC_VIEW_PRINTAREA: ReadPrintableArea(); return TRUE;
    case ID_SAVE: OnSave(); return TRUE;
    case ID_UNDO: OnUndo(); return TRUE;
    case ID_PROPERTY: OnProperty(); return TRUE;
    case ID_EXIT: OnExit(); return TRUE;
    case ID_ALIGN_RIGHT: case ID_ALIGN_LEFT: case ID_ALIGN_TOP: case ID_ALIGN_BOTTOM: OnAlignCmd(id); return TRUE;
    case ID_SAME_WIDTH: case ID_SAME_HEIGHT: case ID_SAME_BOTH: OnSameSizeCmd(id); return TRUE;
    case ID_MOVE_ALL: OnMoveAll(); return TRUE;
    case ID_MOVE_UP: case ID_MOVE_DOWN: case ID_MOVE_RIGHT: case ID_MOVE_LEFT: OnArrowCmd(id); return TRUE;
    case IDC_SIZE_TOP: case IDC_SIZE_BOTTOM: case IDC_SIZE_RIGHT: case IDC_SIZE_LEFT: OnSizeStepCmd(id); return TRUE;
    case ID_TO_TOP: OnToTop(); return TRUE;
    case ID_DELETE: OnDelete(); return TRUE;
    case ID_COPY: CopyMarked(); return TRUE;
    case ID_PASTE: PasteBuffer(); return TRUE;
    case ID_COPY_SISTERS: OnCopyToSameType(); return TRUE;
    case ID_PASTE_JISHA: OnPasteJishaPart(); return TRUE;
    case ID_CENTER_LINE:
      m_centerLines = m_centerLines ? 0 : 1;
      Invalidate();
      return TRUE;
    case ID_SHOW_FRAMES: {
      int& frames = FormaterApp()->m_target.showFrames;
      frames = frames ? 0 : 1;
      Invalidate();
      return TRUE;
    }
    case ID_GROUP_SET: OnGroupSet(); return TRUE;
    case ID_GROUP_BACKUP: OnGroupBackup(); return TRUE;
    case ID_GROUP_RESTORE: OnGroupRestore(); return TRUE;
    case ID_PRINT: OnPrint(); return TRUE;
    case ID_PERSONAL: OnMyKeishiki(); return TRUE;
    default: return CView::OnCommand(id, code);
  }
}

BOOL CFormaterView::OnUpdateCommand(CCmdUI* ui) {
  const LayoutModel& m = *model_;
  switch (ui->m_nID) {
    case ID_MOVE_ALL: ui->Enable(m.count > 0); return TRUE;
    case ID_PROPERTY:
    case ID_TO_TOP: ui->Enable(m.current != -1); return TRUE;
    // Delete accepts either a current content or marked ones, while copy needs marks.
    case ID_DELETE: ui->Enable(m.current != -1 || AnyMarked(m)); return TRUE;
    case ID_COPY: ui->Enable(AnyMarked(m)); return TRUE;
    case ID_PASTE: ui->Enable(buffer_->count > 0); return TRUE;
    case ID_CENTER_LINE: ui->SetCheck(m_centerLines ? 1 : 0); return TRUE;
    case ID_SHOW_FRAMES: ui->SetCheck(FormaterApp()->m_target.showFrames ? 1 : 0); return TRUE;
    default: return CView::OnUpdateCommand(ui);
  }
}
