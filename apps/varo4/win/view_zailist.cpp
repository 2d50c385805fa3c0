// The items of the three owner-drawn material lists: groups, work kinds and materials
// with their prices and labour factor.
#include <cstring>
#include <string>

#include "gavrin3/zairow.h"
#include "ostrel3/rzfsymbol.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/zairec.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {

// Supplies and paints the entries of the three lists. OnDrawItem asks GetZaiListItemTexts for the
// texts, which come from the loaded record buffers and not from the list box strings, and the
// prices are worked out on each paint from the sheet header. Painting the item list also records
// the item rectangle, on which the column drag of CZaiNameListBox depends.
std::string Field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

// A price column of the header: 255 (not chosen) counts as the first column.
int Column(int v) { return v >= 0 && v <= 2 ? v : 0; }

}  // namespace

// Returns 0 when there is nothing to show. texts must have room for six strings: the first two
// lists fill only texts[0], the item list all six.
int CVaro4View::GetZaiListItemTexts(int list, int index, std::string* texts) const {
  if (list < 0 || list > 2 || index < 0 || index >= m_zaiCounts[list]) return 0;
  if (list == 0) {
    if (!m_zaiGroupBuf) return 0;
    texts[0] = Field(static_cast<const ZaiGroupRec*>(m_zaiGroupBuf)[index].name, 61);
    return 1;
  }
  if (list == 1) {
    if (!m_zaiKindBuf) return 0;
    texts[0] = Field(static_cast<const ZaiKindRec*>(m_zaiKindBuf)[index].name, 61);
    return 1;
  }
  if (!m_zaiItemBuf) return 0;
  const ZaiItemRec& item = static_cast<const ZaiItemRec*>(m_zaiItemBuf)[index];
  texts[0] = Field(item.name, 61);
  texts[1] = Field(item.spec, 61);
  texts[5] = Field(item.subText, 21);
  const CVaro4Doc* doc = GetDocument();
  const SheetHeader* h = doc && doc->m_cur ? &doc->m_cur->header : nullptr;
  // One byte holds both choices: 0x21 means cost column 1 and sale column 2, and 0xFF gives 15
  // twice, which Column turns into 0.
  const int costCol = h ? Column(h->priceColumns & 0x0F) : 0;
  const int saleCol = h ? Column(h->priceColumns >> 4) : 0;
  const int markupCol = h ? Column(h->markupColumn) : 0;
  const ZaiKindRec* kind = nullptr;
  if (m_zaiKindBuf && m_zaiSel[1] >= 0 && m_zaiSel[1] < m_zaiCounts[1])
    kind = &static_cast<const ZaiKindRec*>(m_zaiKindBuf)[m_zaiSel[1]];
  // Stands in with zeros when no kind is selected, so that GetTankaData gets a record in each
  // case.
  ZaiKindRec none{};
  double cost = 0, sale = 0;
  GetTankaData(&cost, &sale, costCol, saleCol, markupCol, m_mstKind, kind ? kind : &none, &item,
               h ? h->sheetRate : 100, h ? h->markupOn : 0, m_genkaRituFlag, m_tankaWeight);
  texts[2] = KanmaFormat_1(sale, 0);
  texts[3] = KanmaFormat_1(cost, 0);
  // A labour column above 3 falls back to 0, as does a missing sheet.
  const int labour = h && h->laborColumn <= 3 ? h->laborColumn : 0;
  texts[4] = crt_format("%.3lf", (double)item.laborRates1[labour]);
  return 1;
}

void CVaro4View::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  const int list = id - IDC_ZAILIST1;
  // Windows sends item -1 for an empty list that has the focus; the cast makes it negative and
  // nothing is drawn.
  if (!dis || list < 0 || list > 2 || (int)dis->itemID < 0) return;
  std::string texts[6];
  if (!GetZaiListItemTexts(list, (int)dis->itemID, texts)) return;
  HDC dc = dis->hDC;
  const RECT item = dis->rcItem;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  HBRUSH back = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  FillRect(dc, &item, back);
  DeleteObject(back);
  const COLORREF ink = selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
  SetBkColor(dc, selected ? RGB(0, 0, 255) : RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  const int h = item.bottom - item.top;
  // Stays 0 unless a symbol is really drawn, so the name starts at the left edge without one.
  int symbolW = 0;
  if (list == 2 && (m_mstKind == 0 || m_mstKind == 1) && m_palShown[6] == 1 && !texts[5].empty()) {
    RECT sym{item.left, item.top, item.left + h, item.bottom};
    if (DrawSymbol(dc, m_veskoPath.c_str(), m_bmpFolder.c_str(), texts[5].c_str(), &sym, 100, 0, 1,
                   selected ? NOTSRCCOPY : SRCCOPY, 1) == 1)
      symbolW = h;
  }
  LOGFONT lf{};
  MakeLogFont(&lf, m_fontFace.empty() ? nullptr : m_fontFace.c_str(), h * m_fontScale[1 + list] / 100, 0, 400, 0,
              0, 0);
  if (list < 2) {
    RECT r{item.left + 2, item.top, item.right, item.bottom};
    DrawText2(dc, texts[0].c_str(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &lf, 0, 0);
    return;
  }
  if (m_pZaiList[2]) m_pZaiList[2]->m_lastItemRect = item;
  const int w = item.right - item.left;
  int x = item.left + symbolW;
  static const int kInset[5] = {2, 3, 0, 0, 0};
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int c = 0; c < 5; ++c) {
    int cw = w * m_zaiListCols[c] / 100;
    // The first column gives up the symbol's width so that its boundary stays put: with w 300, 40
    // percent and a symbol of 20, x runs from 20 by 100 to 120.
    if (c == 0) cw -= symbolW;
    RECT r{x + kInset[c], item.top, x + cw, item.bottom};
    const int flags = (c < 2 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE;
    // Every text whole: smaller when it does not fit its column (a name cut short names
    // another material; the column's boundary can be dragged for a larger one).
    DrawNumberFit(dc, texts[c].c_str(), &r, (UINT)flags, ink, &lf);
    x += cw;
    if (c < 4) {
      MoveToEx(dc, x, item.top, nullptr);
      LineTo(dc, x, item.bottom);
    }
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void CVaro4View::RedrawZaiLists() {
  for (CZaiNameListBox* l : m_pZaiList)
    if (l && l->m_hWnd) l->Invalidate(TRUE);
}
