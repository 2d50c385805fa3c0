// The material lists of the side pane: groups (40), kinds (41) and items (42) of the
// current trade and master kind, and the column widths of the item list.
#include <cstdio>
#include <cstring>

#include "plat/cursor.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "rowattraids.h"
#include "tirnel3/master.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "zaiwidths.h"

namespace {
std::string IniFolder() {
  char path[300] = {};
  GetVaro4IniPath(path, sizeof path);
  std::string p = path;
  size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}
}  // namespace

int CVaro4View::GetZaiRowKind(int trade, int masterKind) const { return ::GetZaiRowKind(trade, masterKind); }

void CVaro4View::LoadZaiMasterLists() {
  for (auto* l : m_pZaiList)
    if (l) l->ResetContent();
  m_zaiCounts[0] = m_zaiCounts[1] = m_zaiCounts[2] = 0;
  CZaiNameListBox* items = m_pZaiList[2];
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
  if (LoadZaiNameList(0) < 0) return;
  auto* groups = static_cast<ZaiGroupRec*>(m_zaiGroupBuf);
  auto* kinds = static_cast<ZaiKindRec*>(m_zaiKindBuf);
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
  return ZaiHitColumnEdge(m_lastItemRect.left, m_lastItemRect.right, m_view->m_zaiListCols, x);
}

int CZaiNameListBox::IsDragInRange(int x) const {
  if (!m_view || m_edge < 0) return 0;
  return ZaiDragInRange(m_lastItemRect.left, m_lastItemRect.right, m_view->m_zaiListCols, m_edge, x) ? 1 : 0;
}

void CZaiNameListBox::TrackColumnDrag(int x) {
  if (m_sizing != 1 || !IsDragInRange(x)) return;
  if (m_dragX != -1) {
    RECT strip{m_dragX - 1, 0, m_dragX + 1, 0};
    RECT client{};
    GetClientRect(&client);
    strip.bottom = client.bottom;
    InvalidateRect(&strip, FALSE);
    UpdateWindow();
  }
  RECT client{};
  GetClientRect(&client);
  int bottom = client.bottom;
  int count = GetCount();
  if (count > 0) {
    RECT last{};
    GetItemRect(count - 1, &last);
    if (last.bottom < bottom) bottom = last.bottom;
  }
  HDC dc = ::GetDC(m_hWnd);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x, 0, nullptr);
  LineTo(dc, x, bottom - 2);
  SelectObject(dc, old);
  DeleteObject(pen);
  ::ReleaseDC(m_hWnd, dc);
  m_dragX = x;
}

void CZaiNameListBox::EndColumnDrag() {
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
  if (!m_widthTable || m_widthTable->LoadedTrade() < 0) return;
  m_widthTable->Save();
  m_widthTable->Load(IniFolder(), m_widthTable->LoadedTrade(), m_widthTable->LoadedKind());
}

void CZaiNameListBox::OnMouseMove(UINT flags, CPoint pt) {
  if (GetDlgCtrlID() == 42) {
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
      int e = HitColumnEdge(pt.x);
      if (e >= 0) {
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
    SetCurSel(-1);
    return;
  }
  Default();
}
