// The canvas commands: alignment and same size, whole move, steps by keys and palettes,
// bring to top, delete, copy and paste, and the writes into the sister layouts.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "canvasdlgs.h"
#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

constexpr const char* kLayoutCaption = "ﾚｲｱｳﾄ";

void NothingToLayOut(HWND wnd) {
  MessageBox(wnd, "ﾚｲｱｳﾄするｺﾝﾃﾝﾂを、ﾄﾞﾗｯｸﾞして指定して下さい。", kLayoutCaption, MB_OK | MB_ICONINFORMATION);
}

// The wait cursor while sister layouts are written.
class WaitCursor {
 public:
  // SetCursor hands back the cursor it replaces. The destructor puts that one back, so each early
  // return of a command restores it too.
  WaitCursor() : old_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(old_); }

 private:
  HCURSOR old_;
};

}  // namespace

// The repaint comes before the message box, and the message appears only when AlignMarked reports
// that it did nothing.
void CFormaterView::OnAlignCmd(UINT id) {
  if (!FormaterApp()->IsTargetComplete()) return;
  const AlignKind kind = id == ID_ALIGN_RIGHT  ? ALIGN_RIGHT
                         : id == ID_ALIGN_LEFT ? ALIGN_LEFT
                         : id == ID_ALIGN_TOP  ? ALIGN_TOP
                                               : ALIGN_BOTTOM;
  Changed changed;
  const bool done = AlignMarked(*model_, kind, &changed);
  RepaintChanged(changed);
  if (!done) NothingToLayOut(m_hWnd);
}

void CFormaterView::OnSameSizeCmd(UINT id) {
  if (!FormaterApp()->IsTargetComplete()) return;
  const SameKind kind = id == ID_SAME_WIDTH ? SAME_WIDTH : id == ID_SAME_HEIGHT ? SAME_HEIGHT : SAME_BOTH;
  Changed changed;
  const bool done = SameSizeMarked(*model_, kind, &changed);
  RepaintChanged(changed);
  if (!done) NothingToLayOut(m_hWnd);
}

// PlaceTracker is needed because the tracker holds its own copy of the current content's
// rectangle, which the move has made stale.
void CFormaterView::OnMoveAll() {
  CZentaiIdouDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  MoveAll(*model_, dlg.m_tate, dlg.m_yoko);
  PlaceTracker();
  Invalidate();
}

void CFormaterView::OnArrowCmd(UINT id) {
  // Without a palette the step is one pixel. A palette that was only hidden still supplies its
  // step.
  const int s = movePalette_ ? movePalette_->m_step : 1;
  // Screen y grows downwards, so up is negative: with a step of 3, ID_MOVE_UP gives dy = -3 and dx
  // = 0.
  const double dy = id == ID_MOVE_UP ? -s : id == ID_MOVE_DOWN ? s : 0;
  const double dx = id == ID_MOVE_RIGHT ? s : id == ID_MOVE_LEFT ? -s : 0;
  StepMarked(false, dy, dx);
}

void CFormaterView::OnSizeStepCmd(UINT id) {
  const int s = sizePalette_ ? sizePalette_->m_step : 1;
  const double dBottom = id == IDC_SIZE_TOP ? -s : id == IDC_SIZE_BOTTOM ? s : 0;
  const double dRight = id == IDC_SIZE_RIGHT ? s : id == IDC_SIZE_LEFT ? -s : 0;
  StepMarked(true, dBottom, dRight);
}

// Arrow keys and both palettes end here. For a size step dy and dx are the changes of the bottom
// and right edges, for a move they shift the content.
void CFormaterView::StepMarked(bool size, double dy, double dx) {
  if (!FormaterApp()->IsTargetComplete()) return;
  Changed changed;
  if (size) SizeMarked(*model_, dy, dx, &changed);
  else MoveMarked(*model_, dy, dx, &changed);
  RepaintChanged(changed);
  PlaceTracker();
}

void CFormaterView::OnToTop() {
  BringToTop(*model_);
  PlaceTracker();
  Invalidate();
}

void CFormaterView::OnDelete() {
  DeleteMarked(*model_);
  Invalidate();
}

// The leading :: selects the free function; without it the name would find this member, which
// takes no arguments.
void CFormaterView::CopyMarked() { ::CopyMarked(*model_, buffer_.get()); }

void CFormaterView::PasteBuffer() {
  const PasteResult r = PasteInto(*model_, buffer_.get());
  for (int k = 0; k < r.tablesRefused; ++k) AfxMessageBox("表は貼り付けできません。", MB_OK);
  // What did not fit under the 200 contents is left out, said once.
  if (r.full) AfxMessageBox("これ以上設定できません。", MB_OK);
  Invalidate();
}

namespace {

// The six 鏡 keys of a group, orientation and type: 見積, 請求, 納品 each with detail 1, 2.
void SisterKeys(const LayoutKey& base, int group, LayoutKey keys[6]) {
  // Detail changes fastest: n = 3 gives docKind 2 and detail 2. Orientation and type come along
  // with the copy of base.
  for (int n = 0; n < 6; ++n) {
    keys[n] = base;
    keys[n].group = group;
    keys[n].page = PAGE_KAGAMI;
    keys[n].docKind = n / 2 + 1;
    keys[n].detail = n % 2 + 1;
  }
}

std::string SisterName(const LayoutKey& k) {
  static const char* const kDocs[] = {"見積", "請求", "納品"};
  if (k.page != PAGE_KAGAMI) return "表紙";
  return std::string("鏡(") + kDocs[(k.docKind - 1) % 3] + (k.detail == 2 ? "・材料入力" : "・材料非入力") + ")";
}

}  // namespace

void CFormaterView::OnCopyToSameType() {
  if (MessageBox(m_hWnd, "すべての同ﾀｲﾌﾟを、差し替えてもいいですか？", "複写", MB_YESNO | MB_ICONWARNING) != IDYES) return;
  const EditTarget& t = FormaterApp()->m_target;
  if (!FormaterApp()->IsTargetComplete()) return;
  if (t.pageCmd != ID_PAGE_KAGAMI) {
    MessageBox(m_hWnd, "鏡編集においてしか、差し替えはできません。", kLayoutCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  WaitCursor wait;
  const LayoutKey present = ToLayoutKey();
  // The open layout must be on disk first, since the loop below reloads it from its file and
  // unsaved edits would be lost. If this save fails, no sister is written.
  if (!SaveLayout(present)) {
    MessageBox(m_hWnd, "レイアウトを保存できませんでした。", "保存", MB_OK);
    return;
  }
  LayoutKey keys[6];
  SisterKeys(present, present.group, keys);
  // A sister that cannot be saved is reported and the loop goes on with the next.
  for (const LayoutKey& k : keys) {
    if (!SaveLayout(k)) {
      char text[160];
      std::snprintf(text, sizeof text, "%sのレイアウトを保存できませんでした。", SisterName(k).c_str());
      MessageBox(m_hWnd, text, kLayoutCaption, MB_OK);
    }
    // The present layout is read back from its own file every time.
    LoadLayout(present);
  }
  model_->UpdateAllScreenRects();
  // The model has been reloaded, so the former selection index is dropped.
  model_->current = -1;
  Invalidate();
}

void CFormaterView::OnPasteJishaPart() {
  const EditTarget& t = FormaterApp()->m_target;
  if (!FormaterApp()->IsTargetComplete()) return;
  if (t.pageCmd != ID_PAGE_KAGAMI) {
    MessageBox(m_hWnd, "鏡編集においてしか、自社部を貼り付け選択はできません。", kLayoutCaption,
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  WaitCursor wait;
  // The part is held apart from the model because each LoadLayout in the loop below replaces the
  // contents it was collected from.
  auto part = std::make_unique<LytContent[]>(JISHA_PART_MAX);
  const int n = CollectJishaPart(model_->contents, model_->count, part.get());
  if (n == 0) {
    MessageBox(m_hWnd, "貼り付ける自社ｺﾝﾃﾝﾂがありません。", kLayoutCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const LayoutKey present = ToLayoutKey();
  if (!SaveLayout(present)) {
    MessageBox(m_hWnd, "レイアウトを保存できませんでした。", "保存", MB_OK);
    return;
  }
  // Undo steps are dropped only after the save has succeeded, just before the model becomes the
  // working area for other layouts.
  model_->ClearUndo();
  LayoutKey keys[7];
  // The targets are always those of group 1, whatever group is open, unlike OnCopyToSameType,
  // which stays in the present group.
  SisterKeys(present, 1, keys);
  int count = 6;
  // Only type 1 also has its cover page written, as a seventh key with docKind -1.
  if (present.type == 1) {
    keys[6] = present;
    keys[6].group = 1;
    keys[6].page = PAGE_HYOUSHI;
    keys[6].docKind = -1;
    count = 7;
  }
  bool full = false;
  std::vector<std::string> failures;
  for (int n2 = 0; n2 < count; ++n2) {
    const LayoutKey& k = keys[n2];
    const int r = LoadLayout(k);
    char text[160];
    if (r == 0 || r == 1) {
      // The |= form calls ReplaceJishaPart for each layout even after full is set, and the layout
      // is saved whether or not the part fitted. The user is told once, after the loop.
      full |= !ReplaceJishaPart(model_->contents, &model_->count, part.get(), n);
      if (SaveLayout(k)) continue;
      std::snprintf(text, sizeof text, "%sのレイアウトを保存できませんでした。", SisterName(k).c_str());
    } else {
      // A damaged file is left as it is for the user to look at.
      std::snprintf(text, sizeof text, "%sのレイアウトは壊れているため変更しませんでした。", SisterName(k).c_str());
    }
    // Messages are gathered and shown after the loop, when the present layout is back in the
    // model, so that no box interrupts the writing.
    failures.push_back(text);
  }
  LoadLayout(present);
  if (full) AfxMessageBox("これ以上設定できません。", MB_OK);
  for (const std::string& f : failures) MessageBox(m_hWnd, f.c_str(), kLayoutCaption, MB_OK);
  model_->UpdateAllScreenRects();
  model_->current = -1;
  Invalidate();
}
