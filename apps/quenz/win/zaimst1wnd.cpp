/*
 * Runs the one-column list of construction materials for a trade, with the lists of the four kinds
 * kept in m_lists and m_kind choosing the one shown. The base window asks for text through
 * RecordText and hands an edited cell back through StoreRecord; row operations go to the model,
 * and Report turns its result into a message. A selection keeps its own kind in m_srcKind, so a
 * copy or move may end in another kind. Changed lists are written on a kind switch, before a save
 * or restore dialog, and on closing.
 */
#include "zaimst1wnd.h"

#include <cstring>
#include <string>

#include "mainfrm.h"
#include "cellhistedit.h"
#include "dlg_zaifd.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "quenzids.h"
#include "seams.h"

namespace {
constexpr int kSet = 4;
constexpr MstEditorSpec kSpec{kSet, 572, IDR_MENU_ZAI1, 136, 2, ZaiMst1Lists::kMax};
const char* const kKindTitles[4] = {"ﾕｰｻﾞ工事材料-", "標準工事材料-", "外部1工事材料-", "外部2工事材料-"};
}  // namespace

CZaiMst1Wnd::CZaiMst1Wnd(const QuenzEditorStart& start) : CMstEditWnd(QE_ZAI1, kSpec) {
  m_start = start;
  m_trade = start.trade;
  // A kind outside 0 to 3 becomes 0, because m_kind indexes kKindTitles and selects the model's
  // list.
  m_kind = start.zaiKind >= 0 && start.zaiKind < 4 ? start.zaiKind : 0;
  m_startRow = start.jumpGroup;
  m_lists = std::make_unique<ZaiMst1Lists>(m_trade);
}

void CZaiMst1Wnd::ReadLists() { m_lists->ReadAll(); }

void CZaiMst1Wnd::ApplyStart() {
  m_cur = MstCell{1, 0, 0};
  const int s = m_startRow;
  // A start row beyond MaxTop() cannot be the top line, so the page stays at its end and the
  // cursor moves down instead: were MaxTop() 100, row 103 would give row 3 with top 100.
  if (s >= 0 && s < ZaiMst1Lists::kMax) {
    if (s <= MaxTop())
      m_cur.top = s;
    else
      m_cur = MstCell{1, s - MaxTop(), MaxTop()};
    m_scroll.SetScrollPos(m_cur.top);
  }
  PlaceEditor(m_cur, false);
  ShowEditor(CellEditorShown());
}

std::string CZaiMst1Wnd::Title() {
  CString name;
  if (CMainFrame* f = QuenzFrame()) f->GetShubetuName(name);
  return std::string(kKindTitles[m_kind]) + name.c_str();
}

std::string CZaiMst1Wnd::RecordText(int absRow) {
  if (absRow < 0 || absRow >= ZaiMst1Lists::kMax) return "";
  const ZaiGroupRec& r = m_lists->Rec(m_kind, absRow);
  // The name may fill its field with no closing zero, so its length is bounded by the field.
  return std::string(r.name, strnlen(r.name, sizeof r.name));
}

void CZaiMst1Wnd::StoreRecord(int absRow, const char* text) {
  if (m_kind == 1) return;   // 標準 is never changed
  if (m_lists->StoreName(m_kind, absRow, text) != ZaiMst1Lists::kAskDelete) return;
  if (MessageBox(m_hWnd, "該当する、種類と名称が削除されます", "削除", MB_OKCANCEL) != IDOK) return;
  if (m_lists->RemoveGroup(m_kind, absRow) != ZaiMst1Lists::kDone) ReportWriteFailure();
}

int CZaiMst1Wnd::GetBusyMessage(UINT cmd, CString* msg) {
  // The kind buttons skip the base check, so a pending copy or move can be carried into another
  // kind.
  if (cmd >= ID_ZAI1_KIND0 && cmd <= ID_ZAI1_KIND0 + 3) return 0;
  return CMstEditWnd::GetBusyMessage(cmd, msg);
}

BOOL CZaiMst1Wnd::OnCommand(UINT id, UINT code) {
  const UINT kindButton = ID_ZAI1_KIND0 + (UINT)m_kind;
  if (id != 572) {
    PostRunning((int)id);
    if (m_mode != MST_NONE && Frame()) Frame()->SendMessage(WM_QUENZ_CHECKSWAP, kindButton, id);
  }
  if (Busy(id)) return TRUE;
  // Copying (40059) is missing here on purpose: it reads the standard list without changing it.
  if (m_kind == 1 && (id == 574 || id == 575 || id == 576)) {
    MessageBox(m_hWnd, "標準材料は編集できません。", "確認", MB_OK);
    if (Frame()) Frame()->SendMessage(WM_QUENZ_CHECKSWAP, kindButton, id);
    return TRUE;
  }
  switch (id) {
    case 575: StartMode(id, MST_INSERT); return TRUE;
    case 574: StartMode(id, MST_DELETE); return TRUE;
    case 576: StartMode(id, MST_MOVE_SRC); return TRUE;
    case 40059: StartMode(id, MST_COPY_SRC); return TRUE;
    case 3423: StartMode(id, MST_JUMP); return TRUE;
    case 572: CancelMode(false); return TRUE;
    case 40081:
    case 40082: SaveOrRestore(id); return TRUE;
    default: break;
  }
  if (id >= ID_ZAI1_KIND0 && id <= ID_ZAI1_KIND0 + 3) {
    SwitchKind((int)(id - ID_ZAI1_KIND0));
    return TRUE;
  }
  return CMstEditWnd::OnCommand(id, code);
}

void CZaiMst1Wnd::SwitchKind(int kind) {
  const int old = m_kind;
  // This has to run while m_kind is still the old kind, since StoreRecord stores into the list
  // m_kind names.
  if (m_mode == MST_NONE) StoreCurrent();
  if (Frame()) Frame()->SendMessage(WM_QUENZ_CHECKSWAP, ID_ZAI1_KIND0 + kind, ID_ZAI1_KIND0 + old);
  // A list that did not change is left as the file holds it.
  if (m_lists->Changed(old) && !m_lists->WriteList(old)) ReportWriteFailure();
  m_kind = kind;
  Invalidate();
  if (m_mode == MST_NONE) {
    PlaceEditor(m_cur, false);
    ShowEditor(CellEditorShown());
    if (CellEditorShown() && m_edit) m_edit->SetSel(0, -1);
  }
}

void CZaiMst1Wnd::SaveOrRestore(UINT cmd) {
  StoreCurrent();
  if (m_lists->Changed(m_kind) && !m_lists->WriteList(m_kind)) {
    // What the dialog would save or restore over is not yet in the file.
    ReportWriteFailure();
    PostRunning(-1);
    return;
  }
  // The dialogs may change the process's current folder, so it is noted here and set again
  // afterwards; an empty string means it could not be read.
  std::string folder(4096, '\0');
  folder.resize(GetCurrentDirectory((DWORD)folder.size(), folder.data()));
  if (cmd == 40081)
    RunZaiMst1SaveDialog(this, m_lists->List(m_kind), m_lists->UsedCount(m_kind), m_trade, m_kind);
  else
    RunZaiMst1RestoreDialog(this, m_trade, m_kind);
  if (!folder.empty()) SetCurrentDirectory(folder.c_str());
  PostRunning(-1);
  if (cmd == 40082) {
    // The list is read again whatever the dialog answered. Nothing is lost by that, because a
    // changed list was written above.
    m_lists->ReadList(m_kind);
    PlaceEditor(m_cur, false);
    Invalidate();
  }
}

bool CZaiMst1Wnd::AcceptButtonDown(CPoint pt) { return !RefuseStandardEdit(m_kind); }

void CZaiMst1Wnd::SetSelStart() {
  SetCapture();
  m_srcKind = m_kind;
}

void CZaiMst1Wnd::OnLButtonUp(UINT flags, CPoint pt) {
  // The mode is taken before the base call, which may move on to the next mode; the capture from
  // SetSelStart would then not be released.
  const bool dragging = m_mode == MST_DELETE_DRAG || m_mode == MST_COPY_DRAG || m_mode == MST_MOVE_DRAG;
  CMstEditWnd::OnLButtonUp(flags, pt);
  if (dragging) ReleaseCapture();
}

void CZaiMst1Wnd::Report(ZaiMst1Lists::Result result, const char* noRoom) {
  if (result == ZaiMst1Lists::kNoRoom) MessageBox(m_hWnd, noRoom, "quenz", MB_OK);
  if (result == ZaiMst1Lists::kWriteFailed) ReportWriteFailure();
}

void CZaiMst1Wnd::InsertAt(int absRow) { Report(m_lists->Insert(m_kind, absRow), "これ以上挿入できません"); }

void CZaiMst1Wnd::DeleteSelRows(int low, int high) {
  if (MessageBox(m_hWnd, "該当する材料種類/材料名称も削除されます。", "確認", MB_YESNO) != IDYES) return;
  CWaitCursor wait;
  Report(m_lists->DeleteRange(m_kind, low, high), "");
}

void CZaiMst1Wnd::CopyToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  CWaitCursor wait;
  // The rows lo to hi count in the source kind's list, dest in the shown one.
  Report(m_lists->CopyBlock(m_srcKind, lo, hi, m_kind, dest), "これ以上複写できません");
}

void CZaiMst1Wnd::MoveToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  CWaitCursor wait;
  Report(m_lists->MoveBlock(m_srcKind, lo, hi, m_kind, dest), "これ以上複写できません");
}

void CZaiMst1Wnd::JumpFrom(int absRow) {
  if (absRow < 0 || absRow >= ZaiMst1Lists::kMax || m_lists->Rec(m_kind, absRow).groupCode == 0) return;
  // Both messages are posted, not sent, so the globals set below are in place before either is
  // handled.
  PostMessage(WM_CLOSE);
  g_nJumpGroup = absRow;
  g_nJumpType = 0;
  g_nZaiKind = m_kind;
  if (CWnd* view = GetParent()) view->PostMessage(WM_QUENZ_JUMP, 2, 0);
}

bool CZaiMst1Wnd::SaveOnClose() {
  if (m_mode != MST_JUMP) StoreCurrent();
  return m_lists->WriteChanged();
}
