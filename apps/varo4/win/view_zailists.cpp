// The material lists of the side pane: groups (40), kinds (41) and items (42) of the
// current trade and master kind, and the column widths of the item list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "plat/cursor.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "ferrow3/ferrow3.h"
#include "gavrin3/gavrin3.h"
#include "rowattraids.h"
#include "sheetedit.h"
#include "startparam.h"
#include "rowchange.h"
#include "varo4doc.h"
#include "zairegister.h"
#include "tirnel3/format.h"
#include "tirnel3/master.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "zaiwidths.h"

namespace {
// Fills the three lists in a chain and acts on clicks in them. A release on a group loads its
// kinds, one on a kind loads its items, and one on an item puts a row into the sheet, registers
// selected rows, deletes the item or ends a column drag. The selected positions serve as indexes
// into the view's record buffers, so lists and buffers must keep the same order. The column widths
// pass between m_zaiListCols, which painting reads, and a table that is loaded per trade and
// master kind.
std::string IniFolder() {
  char path[300] = {};
  GetVaro4IniPath(path, sizeof path);
  std::string p = path;
  size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}
// The results of a batch material search (trade 10) are work copies: nothing is
// registered into them or deleted from them.
bool RefuseBatchResults(CVaro4View* v) {
  // True means the user has already been told, so a caller only has to leave.
  if (v->m_trade != 10) return false;
  MessageBox(v->m_hWnd, "設定できません。", "確認", MB_OK);
  return true;
}
}  // namespace

int CVaro4View::GetZaiRowKind(int trade, int masterKind) const { return ::GetZaiRowKind(trade, masterKind); }

void CVaro4View::LoadZaiMasterLists() {
  for (auto* l : m_pZaiList)
    if (l) l->ResetContent();
  m_zaiCounts[0] = m_zaiCounts[1] = m_zaiCounts[2] = 0;
  CZaiNameListBox* items = m_pZaiList[2];
  // The table still belongs to the trade and master kind shown before, so it is saved before
  // LoadWidths replaces it.
  if (items) items->SaveWidths();
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  int n = GetZaiMst1(groups, m_trade, m_mstKind);
  if (items) items->LoadWidths(m_trade, m_mstKind);
  if (n == -1) {
    MessageBox(m_hWnd, "材料マスターファイルが有りません。", "設定ｴﾗｰ", MB_OK | MB_ICONERROR);
    return;
  }
  if (n > 500) n = 500;
  m_zaiCounts[0] = n;
  if (m_pZaiList[0])
    for (int i = 0; i < n; ++i) m_pZaiList[0]->AddString(groups[i].name);
}

void CVaro4View::FillZaiKindList() {
  if (m_pZaiList[1]) m_pZaiList[1]->ResetContent();
  if (m_pZaiList[2]) m_pZaiList[2]->ResetContent();
  // Cleared before any early return, because painting checks its index against these counts.
  m_zaiCounts[1] = m_zaiCounts[2] = 0;
  int g = m_pZaiList[0] ? m_pZaiList[0]->GetCurSel() : -1;
  if (g < 0 || g >= m_zaiCounts[0]) return;
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(m_zaiKindBuf);
  int n = GetZaiMst2_1(kinds, groups[g].groupCode, nullptr, m_trade, m_mstKind);
  if (n == -1) {
    MessageBox(m_hWnd, "材料マスターファイルが有りません。", "設定ｴﾗｰ", MB_OK | MB_ICONERROR);
    return;
  }
  if (n > 150) n = 150;
  m_zaiCounts[1] = n;
  for (int i = 0; i < n; ++i) m_pZaiList[1]->AddString(kinds[i].name);
}

// With fill 0 only the record buffer and its count are renewed; with fill 1 the list box is
// rebuilt too and loses its selection. The result is the count, or -1 when no group or kind is
// selected.
int CVaro4View::LoadZaiNameList(int fill) {
  int g = m_pZaiList[0] ? m_pZaiList[0]->GetCurSel() : -1;
  int k = m_pZaiList[1] ? m_pZaiList[1]->GetCurSel() : -1;
  if (g < 0 || g >= m_zaiCounts[0]) {
    MessageBox(m_hWnd, "材料マスターファイルが有りません。", "設定ｴﾗｰ", MB_OK | MB_ICONERROR);
    return -1;
  }
  if (k < 0 || k >= m_zaiCounts[1]) return -1;
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(m_zaiKindBuf);
  auto* items = static_cast<ZaiItemRec*>(m_zaiItemBuf);
  int n = GetZaiMst3(items, groups[g].fileNo, groups[g].groupCode, kinds[k].kindCode, nullptr, m_trade, m_mstKind);
  if (n < 0) n = 0;
  if (n > 300) n = 300;
  m_zaiCounts[2] = n;
  if (fill && m_pZaiList[2]) {
    m_pZaiList[2]->ResetContent();
    char text[160];
    for (int i = 0; i < n; ++i) {
      // The name is padded to 25 characters before the spec; OnDrawItem paints from the buffer,
      // not from this string.
      std::snprintf(text, sizeof text, "%-25s%s", items[i].name, items[i].spec);
      m_pZaiList[2]->AddString(text);
    }
  }
  return n;
}

void CVaro4View::FillZaiItemList() {
  if (m_pZaiList[2]) m_pZaiList[2]->ResetContent();
  int g = m_pZaiList[0] ? m_pZaiList[0]->GetCurSel() : -1;
  int k = m_pZaiList[1] ? m_pZaiList[1]->GetCurSel() : -1;
  // This first load also checks the selections, so g and k are good indexes below.
  if (LoadZaiNameList(0) < 0) return;
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(m_zaiKindBuf);
  // The widths are chosen before the list is filled, so that the items are painted with the
  // columns of their kind.
  if (m_pZaiList[2]) m_pZaiList[2]->SelectWidthEntry(groups[g].groupCode, kinds[k].kindCode);
  LoadZaiNameList(1);
}

// ---- the item list's column widths ------------------------------------------------------------

int CZaiNameListBox::GetColumnEdge(int n) const {
  const int* w = m_view ? m_view->m_zaiListCols : nullptr;
  if (!w) return 0;
  return ZaiColumnEdge(m_lastItemRect.left, m_lastItemRect.right, w, n);
}

int CZaiNameListBox::HitColumnEdge(int x) const {
  if (!m_view) return -1;
  // m_lastItemRect comes from the last item painted, so the hit test follows what is on the
  // screen.
  return ZaiHitColumnEdge(m_lastItemRect.left, m_lastItemRect.right, m_view->m_zaiListCols, x);
}

int CZaiNameListBox::IsDragInRange(int x) const {
  if (!m_view || m_edge < 0) return 0;
  return ZaiDragInRange(m_lastItemRect.left, m_lastItemRect.right, m_view->m_zaiListCols, m_edge, x) ? 1 : 0;
}

void CZaiNameListBox::TrackColumnDrag(int x) {
  // A position out of range is ignored, so the guide and m_dragX stay at the last good place.
  if (m_sizing != 1 || !IsDragInRange(x)) return;
  if (m_dragX != -1) {
    // The strip covers the old guide, two pixels wide: m_dragX 100 gives 99 up to but not
    // including 101.
    RECT strip{m_dragX - 1, 0, m_dragX + 1, 0};
    RECT client{};
    GetClientRect(&client);
    strip.bottom = client.bottom;
    InvalidateRect(&strip, FALSE);
    // Repaints the strip now; a later paint could wipe out the new guide drawn below.
    UpdateWindow();
  }
  RECT client{};
  GetClientRect(&client);
  int bottom = client.bottom;
  int count = GetCount();
  if (count > 0) {
    RECT last{};
    GetItemRect(count - 1, &last);
    // With few items the guide ends at the last one and does not run into the empty part.
    if (last.bottom < bottom) bottom = last.bottom;
  }
  HDC dc = ::GetDC(m_hWnd);
  DrawZaiColumnGuide(dc, x, bottom);
  ::ReleaseDC(m_hWnd, dc);
  m_dragX = x;
}

void DrawZaiColumnGuide(HDC dc, int x, int bottom) {
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x, 0, nullptr);
  LineTo(dc, x, bottom - 2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CZaiNameListBox::EndColumnDrag() {
  // m_dragX is still -1 when the button was released without a move, and the widths then stay as
  // they were.
  if (m_dragX != -1 && m_view && m_edge >= 0) {
    ZaiDragWidths(m_lastItemRect.left, m_lastItemRect.right, m_view->m_zaiListCols, m_edge, m_dragX);
    Invalidate(TRUE);
    if (m_widthTable) m_widthTable->StoreCurrent(m_view->m_zaiListCols);
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  m_sizing = 0;
  m_dragX = -1;
}

void CZaiNameListBox::SelectWidthEntry(int groupCode, int kindCode) {
  if (!m_widthTable || !m_view) return;
  m_widthTable->Select(groupCode, kindCode, m_view->m_zaiListCols);
}

void CZaiNameListBox::LoadWidths(int trade, int kind) {
  if (!m_widthTable) m_widthTable = std::make_shared<ZaiWidthTable>();
  m_widthTable->Load(IniFolder(), trade, kind);
}

void CZaiNameListBox::SaveWidths() {
  // A negative trade means no widths were loaded, so there is nothing to save.
  if (!m_widthTable || m_widthTable->LoadedTrade() < 0) return;
  m_widthTable->Save();
  m_widthTable->Load(IniFolder(), m_widthTable->LoadedTrade(), m_widthTable->LoadedKind());
}

void CZaiNameListBox::OnMouseMove(UINT flags, CPoint pt) {
  if (GetDlgCtrlID() == 42) {
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
      int e = HitColumnEdge(pt.x);
      if (e >= 0) {
        // The edge is picked while no button is down; the press and the drag that follow rely on
        // m_edge and m_sizing from this moment.
        m_sizing = 1;
        m_dragX = -1;
        m_edge = e;
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
      } else {
        m_sizing = 0;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
      }
    } else if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON) {
      TrackColumnDrag(pt.x);
    }
  }
  Default();
}

void CZaiNameListBox::OnLButtonDown(UINT flags, CPoint pt) {
  if (GetDlgCtrlID() == 42 && HitColumnEdge(pt.x) >= 0) {
    // A press on a column edge starts a drag, not a pick: the selection is dropped and the list
    // box does not see the press.
    SetCurSel(-1);
    return;
  }
  Default();
}

// ---- releases on the lists ------------------------------------------------------------------

// A double click is two clicks to the list: the first release has done what a click does,
// so the release that ends the double click does nothing more (one item, one row). Its
// press took the keyboard to the list all the same (and the editor lost its selection
// with it), so the release gives the editor back as the pick left it: focused, its whole
// text selected, so that what is typed next replaces the cell's value.
void CZaiNameListBox::OnLButtonDblClk(UINT, CPoint) {
  m_secondClick = 1;
  Default();
}

void CZaiNameListBox::OnLButtonUp(UINT flags, CPoint pt) {
  if (!m_view || m_secondClick) {
    m_secondClick = 0;
    Default();
    if (m_view && m_view->m_pCellEdit && m_view->m_pCellEdit->m_hWnd) {
      m_view->FocusCellEdit();
      m_view->m_pCellEdit->SetSel(0, -1);
    }
    return;
  }
  CZaiNameListBox* items = m_view->m_pZaiList[2];
  if (items && items->GetCount() > 0) {
    bool inside = false;
    for (int i = GetTopIndex(); i < GetCount() && !inside; ++i) {
      RECT r{};
      if (GetItemRect(i, &r) == LB_ERR) break;
      inside = pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
      if (r.top > pt.y) break;
    }
    // A column drag may end outside the items and must still reach OnItemRelease, or its width
    // would not be taken over.
    if (!inside && !(GetDlgCtrlID() == 42 && m_sizing)) return;
  }
  // The list box handles the release first, because the fill functions read its selection.
  Default();
  switch (GetDlgCtrlID()) {
    case 40: m_view->FillZaiKindList(); break;
    case 41: m_view->FillZaiItemList(); break;
    case 42: OnItemRelease(pt.x); break;
    default: break;
  }
  m_view->FocusCellEdit();
  (void)flags;
}

void CZaiNameListBox::OnItemRelease(int releaseX) {
  CVaro4View* v = m_view;
  // The typed cell is committed first, because the steps below load the editor again; modes 10 and
  // 11 skip this.
  if (v->m_editMode != 10 && v->m_editMode != 11) v->CommitCellEdit(v->m_curCell);
  if (m_sizing) {
    EndColumnDrag();
    return;
  }
  // A plain click on a column edge picks no item. An empty rectangle has no edges to test, so the
  // click then counts as a pick.
  if (m_lastItemRect.right > m_lastItemRect.left && HitColumnEdge(releaseX) != -1) return;
  CVaro4Doc* doc = v->GetDocument();
  if (v->m_editMode == 11) {
    // The two parts add up to a sheet row: 5 + 3 and 5 + 1 give 8 and 6, swapped so that a is the
    // smaller.
    int a = v->m_selAnchor[1] + v->m_selAnchor[2], b = v->m_selEnd[1] + v->m_selEnd[2];
    if (a > b) std::swap(a, b);
    for (int row = b; row >= a && row >= 0; --row) {
      if (row >= kSheetRows || !IsZairyou(doc->m_cur->rows[row].kind)) continue;
      if (!RegisterRow(row)) break;
      // Rereads the records for the next RegisterRow but leaves the list box alone, since a refill
      // would drop the selection it uses.
      v->LoadZaiNameList(0);
    }
    v->LoadZaiNameList(1);
    v->m_editMode = 0;
    // The mode hid the cell editor: it comes back at its cell, shown and focused.
    v->LoadCellEdit(v->m_curCell);
    if (v->m_pCellEdit && v->m_pCellEdit->m_hWnd) {
      v->m_pCellEdit->ShowWindow(SW_SHOW);
      v->m_pCellEdit->SetSel(0, -1);
    }
    v->FocusCellEdit();
    v->RedrawSheet(0);
    return;
  }
  if (IsShiftKeyDown()) {
    if (MessageBox(v->m_hWnd, "選択した材料を削除しますか？", "確認", MB_YESNO) == IDYES) {
      DeleteItem();
      v->LoadZaiNameList(1);
    }
    return;
  }
  if (v->m_editMode == 0 && !v->m_busy) v->PutZaiRow();
  else v->ShowModeBusy();
}

// Returns 1 only after UpdateZaiMst3 has been called. The caller has to make sure that row is
// inside the current sheet.
int CZaiNameListBox::RegisterRow(int row) {
  CVaro4View* v = m_view;
  if (RefuseBatchResults(v)) return 0;
  int g = v->m_pZaiList[0]->GetCurSel(), k = v->m_pZaiList[1]->GetCurSel();
  if (g < 0 || k < 0 || k >= v->m_zaiCounts[1]) return 0;
  auto* groups = static_cast<ZaiGroupRec*>(v->m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(v->m_zaiKindBuf);
  auto* items = static_cast<ZaiItemRec*>(v->m_zaiItemBuf);
  // n is the new item count, and a negative one means nothing was registered.
  int n = RegisterZaiRowInItems(v->m_hWnd, items, v->m_zaiCounts[2], GetCurSel(), &v->GetDocument()->m_cur->rows[row]);
  if (n < 0) return 0;
  UpdateZaiMst3(items, groups[g].fileNo, groups[g].groupCode, kinds[k].kindCode, n, v->m_trade, v->m_mstKind);
  v->m_zaiCounts[2] = n;
  return 1;
}

void CZaiNameListBox::DeleteItem() {
  CVaro4View* v = m_view;
  if (RefuseBatchResults(v)) return;
  int g = v->m_pZaiList[0]->GetCurSel(), k = v->m_pZaiList[1]->GetCurSel(), i = GetCurSel();
  if (g < 0 || k < 0 || i < 0 || i >= v->m_zaiCounts[2]) return;
  auto* groups = static_cast<ZaiGroupRec*>(v->m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(v->m_zaiKindBuf);
  auto* items = static_cast<ZaiItemRec*>(v->m_zaiItemBuf);
  // The item is named by its itemNo, not its place in the list. The buffer keeps it until the
  // caller loads the list again.
  DelZaiMst3_2(groups[g].fileNo, groups[g].groupCode, kinds[k].kindCode, items[i].itemNo, v->m_trade, v->m_mstKind);
}

// A click on an item: a priced row of it at the append position, with the cursor on its
// take-off quantity.
void CVaro4View::PutZaiRow() {
  CVaro4Doc* doc = GetDocument();
  if (m_busy || !doc || !doc->m_cur || !m_pZaiList[2]) return;
  int i = m_pZaiList[2]->GetCurSel(), g = m_pZaiList[0]->GetCurSel(), k = m_pZaiList[1]->GetCurSel();
  if (i < 0 || i >= m_zaiCounts[2] || g < 0 || k < 0) return;
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(m_zaiKindBuf);
  int rate;
  if (!TypedGenkaRitu(&rate)) return;
  // A copy, so that the blank put in for an empty name does not reach the loaded records.
  ZaiItemRec item = static_cast<ZaiItemRec*>(m_zaiItemBuf)[i];
  if (!item.name[0]) std::strcpy(item.name, " ");
  RowChange step(doc);
  // A sheet whose columns were never chosen takes the buttons' before it prices a row.
  FillPriceColumnDefaults();
  int kind = GetZaiRowKind(m_trade, m_mstKind);
  doc->m_cur->header.priceBasis = (uint8_t)m_tankaWeight;
  SheetRow row{};
  SetDairyouData(doc->m_cur, &row, &groups[g], &kinds[k], &item, 1.0, m_kingakuDecimals, rate,
                 Varo4StartParam.roumuRitu1, Varo4StartParam.roumuRitu2, kind, m_genkaRituFlag,
                 m_palShown[6] ? 1 : 0, m_genkaByTanka);
  // Marks the new row so that it can be found again by GetReserveAttr2 if it moves; the mark is
  // taken off once the cursor position is known.
  SetReserveAttr2(&row, 1);
  int sijiRounding = -1;
  bool hadSiji = IsSijizaiInSheet(doc->m_cur) != 0;
  std::unique_ptr<SheetBlock> before;
  // Taken while the support rows are still in, so that restoring it brings them back as well.
  if (hadSiji) before = std::make_unique<SheetBlock>(*doc->m_cur);
  if (hadSiji) doc->RemoveSijizaiRows(doc->m_cur, &sijiRounding);
  const std::string* names = &m_hokyuTexts[(m_trade >= 1 && m_trade <= 4 ? m_trade - 1 : 0) * 4];
  // Asked after the support rows are off, since they take up rows too; on refusal they are put
  // back.
  if (WhatIsEndOfData(doc->m_cur) >= kSheetRows) {
    MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
    if (hadSiji)
      doc->AddSijizaiRows(doc->m_cur, names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(),
                          sijiRounding);
    return;
  }
  int h = GetAppendRow(doc->m_cur);
  if (doc->m_cur->rows[h].kind != 0) doc->InsertBlankRows(doc->m_cur, h, 1, 0);
  doc->PutRowIn(doc->m_cur, h, &row);
  if (hadSiji) {
    // When the support rows no longer all fit, the sheet goes back as it was.
    if (!doc->AddSijizaiRows(doc->m_cur, names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(),
                             sijiRounding)) {
      *doc->m_cur = *before;
      MessageBox(m_hWnd, "設定できません。", "確認", MB_OK);
      return;
    }
  }
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  int mark = GetReserveAttr2(doc->m_cur->rows);
  if (mark >= 0) ScrollRowIntoView(mark);
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  bool single = Varo4StartParam.mituKind == 3 || Varo4StartParam.mituKind == 4;
  RedrawCalcRows(single ? 6 : 7);
  if (mark >= 0) CalRiekiGaku(&doc->m_cur->rows[mark]);
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  UpdateWindow();
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_SHOW);
  LoadCellEdit(m_curCell);
  mark = GetReserveAttr2(doc->m_cur->rows);
  int cur = h;
  if (mark >= 0) {
    cur = mark;
    SetReserveAttr2(&doc->m_cur->rows[mark], 0);
  }
  // Row 25 with m_topRow 20 is visible row 5. A row above the window gives a negative number and
  // the cursor stays.
  int visRow = cur - m_topRow;
  if (visRow >= 0) {
    m_curCell = {3, visRow};
    LoadCellEdit(m_curCell);
    MoveCellEdit(m_curCell, 1, 0);
  }
  if (m_pCellEdit) m_pCellEdit->SetSel(0, -1);
  FocusCellEdit();
}
