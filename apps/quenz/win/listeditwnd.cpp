/*
 * Edits one list of a trade through ListMaster, using the row grid and the modes of CMstEditWnd.
 * The base window handles clicks, keys and painting and calls back here for texts, colours and
 * changes of rows. Commands 460, 462, 463 and 465 start a mode, which a later click on a row
 * completes, and 466 cancels it.
 */
#include "listeditwnd.h"

#include "dlg_bikouatr.h"
#include "mainfrm.h"
#include "cellhistedit.h"
#include "plat/msgbox.h"
#include "quenzids.h"

namespace {
constexpr int kSet = 3;
// The value chosen by list number: list 1 gives 0, list 2 gives 1, anything else 5.
MstEditorSpec SpecOf(int list) {
  return MstEditorSpec{kSet, 466, IDR_MENU_LIST, 130, list == 1 ? 0 : list == 2 ? 1 : 5, ListMaster::kEdited};
}
}  // namespace

CListEditWnd::CListEditWnd(const QuenzEditorStart& start) : CMstEditWnd(QE_LIST, SpecOf(start.listChoice)) {
  m_start = start;
  m_trade = start.trade;
  m_list = std::make_unique<ListMaster>(m_trade, start.listChoice);
}

void CListEditWnd::ReadLists() {
  m_readWhole = m_list->Read();
  m_cur = MstCell{1, 0, 0};
}

std::string CListEditWnd::Title() {
  CString name;
  if (CMainFrame* f = QuenzFrame()) f->GetShubetuName(name);
  const char* head = m_list->ListNo() == 1 ? "階層項目名-" : m_list->ListNo() == 2 ? "工事項目名-" : "備考設定-";
  return std::string(head) + name.c_str();
}

std::string CListEditWnd::RecordText(int absRow) { return m_list->Text(absRow); }

COLORREF CListEditWnd::RecordColor(int absRow) {
  const int a = m_list->Attr(absRow);
  return m_list->IsRemarks() && (a == 1 || a == 2) ? RGB(255, 0, 0) : RGB(0, 0, 0);
}

void CListEditWnd::StoreRecord(int absRow, const char* text) { m_list->Store(absRow, text); }

BOOL CListEditWnd::OnCommand(UINT id, UINT code) {
  if (id != 466) PostRunning((int)id);
  if (Busy(id)) return TRUE;
  switch (id) {
    case 460:
    case 463:
      // Room is tested before the mode starts, so no row is asked for that could not be filled;
      // the -1 below releases the button pressed on entry.
      if (!m_list->HasRoom(1)) {
        MessageBox(m_hWnd, id == 460 ? "これ以上複写できません。" : "これ以上挿入できません。", "確認", MB_OK);
        PostRunning(-1);
        return TRUE;
      }
      m_anchor = m_end = MstCell{};
      StartMode(id, id == 460 ? MST_COPY_SRC : MST_INSERT);
      return TRUE;
    case 462:
      m_anchor = m_end = MstCell{};
      StartMode(id, MST_DELETE);
      return TRUE;
    case 465:
      StartMode(id, MST_MOVE_SRC);
      return TRUE;
    case 466:
      CancelMode(true);
      return TRUE;
    default:
      return CMstEditWnd::OnCommand(id, code);
  }
}

void CListEditWnd::OnMissedClick(CPoint pt) {
  const int r = ListNumberRow(m_grid, pt.x, pt.y);
  if (r < 0 || !m_list->IsRemarks()) return;
  // Page row plus top record: top 20 and row 3 give entry 23, which the grid shows as number 24.
  const int entry = m_cur.top + r;
  if (!m_list->Used(entry) || entry >= ListMaster::kEdited) return;
  int attr = m_list->Attr(entry);
  if (RunBikouAtrDialog(this, &attr) == IDOK) {
    m_list->SetAttr(entry, attr);
    InvalidateRows(entry, entry, false);
  }
  if (m_edit && m_mode == MST_NONE) m_edit->SetFocus();
}

void CListEditWnd::InsertAt(int absRow) {
  if (m_list->Insert(absRow) == ListMaster::kNoRoom) MessageBox(m_hWnd, "これ以上挿入できません", "quenz", MB_OK);
}

void CListEditWnd::DeleteSelRows(int low, int high) { m_list->DeleteRange(low, high); }

void CListEditWnd::CopyToRow(int dest) {
  int lo, hi;
  // Selection sorts the two ends, so a block dragged upwards also arrives as low and high.
  Selection(&lo, &hi);
  if (m_list->CopyBlock(lo, hi, dest) == ListMaster::kNoRoom)
    MessageBox(m_hWnd, "これ以上複写/移動できません", "quenz", MB_OK);
}

void CListEditWnd::MoveToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  if (m_list->MoveBlock(lo, hi, dest) == ListMaster::kNoRoom)
    MessageBox(m_hWnd, "これ以上複写/移動できません", "quenz", MB_OK);
}

bool CListEditWnd::SaveOnClose() {
  // The text still in the cell editor goes into the list first, or Write would miss it.
  StoreCurrent();
  // A file whose lines beyond the editor's could not be read is not written over.
  return m_list->Write() != 0;
}
