/*
 * Shows one publisher's price data in the three panes of the shared reader window and turns a
 * chosen file into that data and then into masters. Menu commands arrive in OnMenuCommand, while
 * clicks come through the base class, which calls LoadTypes and LoadItems once the selection is
 * set. The loaders read files in the table's folder, so ReadData has to fill that folder before a
 * list can show anything. The region page and the price mode affect how loaded items are drawn, so
 * changing them needs a repaint but no reload.
 */
#include "gaibu1wnd.h"

#include <algorithm>

#include "dlg_gaibu.h"
#include "gaibuids.h"
#include "plat/app.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "quenzids.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

CGaibu1ReadWnd::CGaibu1ReadWnd(const QuenzEditorStart& start)
    : CGaibuReadWnd(QE_GAIBU1, IDR_MENU_GAIBU1, "全日材料"), m_box(this, "全日データ"), m_bunrui(&m_box) {
  m_start = start;
  m_bunrui.m_folder = GaibuFolder("GAIBU1");
  InitViewState();
}

int CGaibu1ReadWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CGaibuReadWnd::OnCreate(cs) == -1) return -1;
  const RECT r{0, 0, 10, 10};
  m_hbar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, r, this, IDC_GAIBU_HBAR);
  // Four positions hold ten regions in threes: pages 0 to 2 show regions 0 to 8, and page 3 shows
  // region 9 alone.
  m_hbar.SetScrollRange(0, 3);
  m_hbar.SetScrollPos(0);
  InitViewState();
  ClearLists();
  return 0;
}

void CGaibu1ReadWnd::InitViewState() {
  for (int& f : m_first) f = 0;
  m_page = 0;
  m_selClass = m_selType = -1;
  m_priceMode = 1;
}

void CGaibu1ReadWnd::ClearLists() {
  m_classList.clear();
  m_typeList.clear();
  m_itemList.clear();
}

UINT CGaibu1ReadWnd::LeaveCommand() const { return ID_GAIBU1_LEAVE; }

int CGaibu1ReadWnd::Count(int pane) const {
  return (int)(pane == 0 ? m_classList.size() : pane == 1 ? m_typeList.size() : m_itemList.size());
}

std::string CGaibu1ReadWnd::RowText(int pane, int index) const {
  if (index < 0 || index >= Count(pane)) return "";
  return pane == 0 ? m_classList[index].name : m_typeList[index].name;
}

std::vector<std::string> CGaibu1ReadWnd::Pane3Headers() const {
  std::vector<std::string> h = {"材料名称", "規格", "単位", "歩掛1", "歩掛2"};
  // Region = 3 * page + column, so page 2, column 1 is region 7. The last page fills its first
  // column and adds empty strings for the other two, which keeps the count at eight columns.
  for (int k = 0; k < 3; ++k) {
    const int region = 3 * m_page + k;
    h.push_back(region < kGaibu1Regions && (m_page < 3 || k == 0)
                    ? std::string(m_priceMode == 2 ? "単-" : "複-") + kGaibu1RegionNames[region]
                    : std::string());
  }
  return h;
}

std::vector<std::string> CGaibu1ReadWnd::Pane3Cells(int index) const {
  if (index < 0 || index >= Count(2)) return {};
  const Gaibu1Item& it = m_itemList[index];
  std::vector<std::string> c = {it.name, it.spec, it.unit, crt_format("%.3lf", it.bugake1), crt_format("%.3lf", it.bugake2)};
  const double* block = m_priceMode == 2 ? it.tan : it.fuku;
  for (int k = 0; k < 3; ++k) {
    const int region = 3 * m_page + k;
    std::string price;
    if (region < kGaibu1Regions && (m_page < 3 || k == 0)) {
      // The cell is drawn right-aligned, so a trailing blank would push the figure away from the
      // edge.
      price = KanmaFormat_1(block[region], 0);
      while (!price.empty() && price.back() == ' ') price.pop_back();
      while (!price.empty() && price.front() == ' ') price.erase(0, 1);
    }
    c.push_back(price);
  }
  return c;
}

std::vector<int> CGaibu1ReadWnd::Pane3Widths() const {
  std::vector<int> w = {m_cx * 20 / 100, m_cx * 20 / 100, m_b, m_cx * 7 / 100, m_cx * 7 / 100, m_cx * 10 / 100, m_cx * 10 / 100};
  // The last column takes what is left of the pane, including rounding losses. With m_cx = 1000
  // the pane is 2 * 430 + 50 = 910 wide, the first seven columns use 790 and the last gets 120.
  int rest = 2 * m_w + m_b;
  for (int x : w) rest -= x;
  w.push_back(rest);
  return w;
}

COLORREF CGaibu1ReadWnd::HeaderColor() const { return MyGetColor(1); }

void CGaibu1ReadWnd::PlaceBars() {
  CGaibuReadWnd::PlaceBars();
  // The bar lies under the three price columns. Pane 3's rows start at m_top + 6 * m_h and there
  // are ten of them, hence 16. Before the first sizing m_cols is empty and the bar stays where it
  // is.
  if (m_hbar.m_hWnd && m_cols.size() == 8) {
    int x = m_a;
    for (int c = 0; c < 5; ++c) x += m_cols[c];
    m_hbar.MoveWindow(x, m_top + 16 * m_h, m_cols[5] + m_cols[6] + m_cols[7], m_b);
  }
}

void CGaibu1ReadWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  int page = m_page;
  switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT: page = std::max(page - 1, 0); break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: page = std::min(page + 1, 3); break;
    case SB_THUMBPOSITION: page = std::clamp((int)pos, 0, 3); break;
    // Other codes, thumb tracking among them, leave the page alone, so a dragged thumb takes
    // effect when it is released.
    default: return;
  }
  m_page = page;
  m_hbar.SetScrollPos(page);
  InvalidatePane(2);
}

int CGaibu1ReadWnd::IsChuukanFile() const { return IsGaibu1ChuukanFile(m_bunrui.m_folder); }

void CGaibu1ReadWnd::LoadDaibunruiList() {
  m_classList = LoadGaibu1Classes(m_bunrui.m_folder);
  SetRange(0);
}

void CGaibu1ReadWnd::LoadChuubunruiList() {
  // Emptied first, so that without a valid class the pane ends up blank instead of keeping the
  // former class's types.
  m_typeList.clear();
  if (m_selClass >= 0 && m_selClass < (int)m_classList.size())
    m_typeList = LoadGaibu1Types(m_bunrui.m_folder, m_classList[m_selClass].id);
  SetRange(1);
}

void CGaibu1ReadWnd::LoadShoubunruiList() {
  m_itemList.clear();
  if (m_selClass >= 0 && m_selClass < (int)m_classList.size() && m_selType >= 0 && m_selType < (int)m_typeList.size())
    m_itemList = LoadGaibu1Items(m_bunrui.m_folder, m_classList[m_selClass].id, m_typeList[m_selType].c);
  SetRange(2);
}

void CGaibu1ReadWnd::ReloadDaibunrui() {
  // ClearAll resets the selection and scroll positions but keeps the class list, so ClearLists has
  // to follow it.
  ClearAll();
  ClearLists();
  LoadDaibunruiList();
  SetRange(1);
  SetRange(2);
}

void CGaibu1ReadWnd::ReadData() {
  // The question appears only when converted data is already there. Any answer but Yes goes on to
  // the file dialog and a fresh reading.
  if (IsChuukanFile() &&
      MessageBox(m_hWnd, "すでに、ＣＤ－ＲＯＭから読み込んだデータがＨＤ上にありますが、\nHD上の全日データを読み込みますか", "警告",
                 MB_YESNO | MB_ICONQUESTION) == IDYES) {
    CWaitCursor wait;
    ReloadDaibunrui();
    Invalidate();
    return;
  }
  CGaibu1FileDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    Invalidate();
    return;
  }
  // The lists go before the files they were loaded from are removed.
  ClearAll();
  ClearLists();
  CWaitCursor wait;
  ClearGaibuFolder(m_bunrui.m_folder);
  bool ready = true;
  // Kind 2 is converted directly by the table; other kinds are unpacked by the archiver. If either
  // step fails the folder is cleared again, so that a partial result does not stay behind.
  if (dlg.m_kind == 2) ready = m_bunrui.ConvertCsvFile(dlg.m_path.c_str()) == 1;
  else if (!Extract(dlg.m_path, m_bunrui.m_folder, plat::ProgramTitle().c_str())) ready = false;
  if (!ready) ClearGaibuFolder(m_bunrui.m_folder);
  if (ready && m_bunrui.MakeChuukanFiles() == 1) ReloadDaibunrui();
  // Also needed after a failure: the lists are empty by then, but the bars still have their old
  // ranges.
  for (int p = 0; p < 3; ++p) SetRange(p);
  Invalidate();
}

int CGaibu1ReadWnd::WriteGaibu1Mst(int trade, int sub, const int regions[3]) {
  CWaitCursor wait;
  m_box.Open();
  int leftOut = 0;
  const int r = WriteGaibu1Masters(m_bunrui.m_folder, GetMstDrv(trade, sub).c_str(), regions, m_priceMode, &m_box, &leftOut);
  m_box.Close();
  // Shown after the progress box has closed, and just for result 1. The caller gets 0 for result 0
  // and 1 for any other result.
  if (r == 1) ShowGaibuLimitMessage(leftOut);
  return r == 0 ? 0 : 1;
}

void CGaibu1ReadWnd::OnMenuCommand(UINT id) {
  if (id == 490) {
    ReadData();
  } else if (id == 491) {
    CGaibu1TankaDlg dlg(m_priceMode, this);
    if (dlg.DoModal() == IDOK) {
      // The mode chosen here governs more than the display: WriteGaibu1Mst passes it on, so it
      // also selects the prices written to the masters.
      m_priceMode = dlg.m_mode;
      InvalidatePane(2);
    }
  } else if (id == 493) {
    if (MessageBox(m_hWnd, "外部1ﾏｽﾀは削除されます。", "確認", MB_YESNO) != IDYES) return;
    CGaibu1WriteDlg dlg(this);
    // The 2 is the number of 外部1 among the master kinds.
    if (dlg.DoModal() == IDOK) WriteGaibu1Mst(dlg.m_trade, 2, dlg.m_regions);
  }
}
