/*
 * Reads a class archive and a price file into a work folder, shows the result in the panes of the
 * shared reader window and writes it out as masters. The window is its own converter: it inherits
 * the conversion steps and supplies their progress box by overriding OpenProgress and
 * CloseProgress. Data passes from the archive through the price conversion and the intermediate
 * files to the lists, and each step runs only if the one before it succeeded.
 */
#include "gaibu2wnd.h"

#include "dlg_gaibu.h"
#include "plat/app.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "quenzids.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

CGaibu2ReadWnd::CGaibu2ReadWnd(const QuenzEditorStart& start)
    : CGaibuReadWnd(QE_GAIBU2, IDR_MENU_GAIBU2, "積算資料データ"), m_box(this, "積算資料データ") {
  m_start = start;
  m_folder = GaibuFolder("GAIBU2");
}

void CGaibu2ReadWnd::OpenProgress() {
  m_box.Open();
  // Set once the box is open and back to null in CloseProgress, so the pointer does not outlast
  // the time the box is shown.
  m_progress = &m_box;
}

void CGaibu2ReadWnd::CloseProgress() {
  m_box.Close();
  m_progress = nullptr;
}

bool CGaibu2ReadWnd::IsMenuCommand(UINT id) const { return id == 40084 || id == 40086; }
UINT CGaibu2ReadWnd::LeaveCommand() const { return ID_GAIBU2_LEAVE; }

void CGaibu2ReadWnd::OnMenuCommand(UINT id) {
  if (id == 40084) ReadData();
  else if (id == 40086) WriteMasters();
}

int CGaibu2ReadWnd::Count(int pane) const {
  return (int)(pane == 0 ? m_classList.size() : pane == 1 ? m_typeList.size() : m_itemList.size());
}

std::string CGaibu2ReadWnd::RowText(int pane, int index) const {
  if (index < 0 || index >= Count(pane)) return "";
  return pane == 0 ? m_classList[index].name : m_typeList[index].name;
}

std::vector<std::string> CGaibu2ReadWnd::Pane3Headers() const { return {"材料名称", "規格", "単位", "単価", "備考"}; }

std::vector<std::string> CGaibu2ReadWnd::Pane3Cells(int index) const {
  if (index < 0 || index >= Count(2)) return {};
  const Gaibu2ItemRow& r = m_itemList[index];
  // Trailing blanks alone matter here: the price column is right-aligned, so leading ones do not
  // move the figure.
  std::string price = KanmaFormat_1(r.price, 0);
  while (!price.empty() && price.back() == ' ') price.pop_back();
  return {r.name, r.spec, r.unit, price, r.remark};
}

std::vector<int> CGaibu2ReadWnd::Pane3Widths() const {
  const int name = m_cx * 30 / 100, spec = m_cx * 30 / 100, unit = m_cx * 10 / 100, price = m_cx * 10 / 100;
  // The remark column takes the remainder. With m_cx = 1000 the pane is 910 wide, the first four
  // columns use 800 and 110 is left.
  return {name, spec, unit, price, 2 * m_w + m_b - name - spec - unit - price};
}

COLORREF CGaibu2ReadWnd::HeaderColor() const { return MyGetColor(2); }

void CGaibu2ReadWnd::LoadClasses() {
  ClearAll();
  m_classList = LoadGaibu2Classes(m_folder);
  // Classes beyond kGaibu2ClassMax are dropped from the list and cannot be selected.
  m_classList.resize(std::min<size_t>(m_classList.size(), kGaibu2ClassMax));
  SetRange(0);
  // ClearAll resets the scroll positions without touching the bars, so all three are brought into
  // line here.
  for (int p = 0; p < 3; ++p) SetRange(p);
}

void CGaibu2ReadWnd::LoadTypes() {
  // No SetRange is needed here: Select, which calls this, sets the bar afterwards.
  m_typeList.clear();
  if (m_selClass >= 0 && m_selClass < (int)m_classList.size())
    m_typeList = LoadGaibu2Types(m_folder, m_classList[m_selClass].code);
}

void CGaibu2ReadWnd::LoadItems() {
  m_itemList.clear();
  if (m_selClass >= 0 && m_selClass < (int)m_classList.size() && m_selType >= 0 && m_selType < (int)m_typeList.size())
    m_itemList = LoadGaibu2Items(m_folder, m_classList[m_selClass].code, m_typeList[m_selType].typeCode);
}

void CGaibu2ReadWnd::ReadData() {
  // The presence of this one file counts as data read before. Any answer but Yes leads to a new
  // reading, which empties the folder.
  if (plat::FileExists(m_folder + "積算資料1.txt") &&
      MessageBox(m_hWnd, "すでに、ＣＤ－ＲＯＭから読み込んだデータがＨＤ上にありますが、\nＨＤ上の積算資料データを読み込みますか",
                 "警告", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    CWaitCursor wait;
    LoadClasses();
    Invalidate();
    return;
  }
  CGaibu2FileDlg dlg(this);
  if (dlg.DoModal() != IDOK) {
    Invalidate();
    return;
  }
  ClearAll();
  m_classList.clear();
  CWaitCursor wait;
  ClearGaibuFolder(m_folder);
  // No caption of its own: the box says "エラー" as the system's boxes without one do.
  if (Extract(dlg.m_archive, m_folder, nullptr)) {
    // If one of the two conversions fails, the lists stay empty as cleared above.
    if (ConvertCsvFile(dlg.m_price.c_str()) && MakeChuukanFiles()) LoadClasses();
  } else {
    ClearGaibuFolder(m_folder);
  }
  for (int p = 0; p < 3; ++p) SetRange(p);
  Invalidate();
}

void CGaibu2ReadWnd::WriteMasters() {
  // The warning comes before the choice of trade; cancelling either one leaves the masters
  // untouched.
  if (MessageBox(m_hWnd, "外部２ﾏｽﾀは削除されます。", "確認", MB_YESNO) != IDYES) return;
  CGaibu2WriteDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  CWaitCursor wait;
  m_box.Open();
  int leftOut = 0;
  // The 3 is the number of 外部2 among the master kinds. Result 1 brings up the message about
  // left-out entries once the box is closed.
  const int r = WriteGaibu2Masters(m_folder, GetMstDrv(dlg.m_trade, 3).c_str(), dlg.m_toUnitPrice, &m_box, &leftOut);
  m_box.Close();
  if (r == 1) ShowGaibuLimitMessage(leftOut);
}
