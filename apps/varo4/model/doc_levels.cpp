// Loading and saving the sheets of a level, with the totals of the edited sheet carried
// into the item rows that own it.
#include <cstring>
#include <memory>

#include "doc_util.h"
#include "gavrin3/calk.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/zairow.h"
#include "ownrecord.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"

using namespace varo4doc;

std::string CVaro4Doc::BasePath() const {
  return std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + (const char*)m_fileName;
}

int CVaro4Doc::LoadSheets(HWND wnd) {
  std::string base = BasePath();
  const char* b = base.c_str();
  bool ok = true;
  switch (m_level) {
    case 1:
      ok = ReadSheet1(wnd, b, m_cur) == 1;
      break;
    case 2:
      ok = ReadSheet1(wnd, b, m_parent) == 1;
      ok = ReadSheet2(wnd, b, m_cur, m_curBlock) == 1 && ok;
      break;
    case 3:
      ok = ReadSheet2(wnd, b, m_parent, m_parentBlock) == 1;
      ok = ReadSheet3(wnd, b, m_cur, m_curBlock) == 1 && ok;
      break;
    default:
      break;
  }
  ReadSheetAtr(wnd, b, m_atr);

  SheetHeader& h = m_cur->header;
  if (h.totalRounding == 255) h.totalRounding = (uint8_t)GetHistGoukeiHasuu();
  h.totalRounding &= 0x1F;
  if (h.supplyRateOn == 255) h.supplyRateOn = (uint8_t)GetHistHokyuRitu();
  if (h.qtyRounding == 255) h.qtyRounding = (uint8_t)GetHistHiroi();

  m_loadFailed = ok ? 0 : 1;
  return ok ? 1 : 0;
}

void CVaro4Doc::CarryTotalsUp() {
  double amount = 0, amount2 = 0, cost = 0, profit = 0, mh1 = 0, mh2 = 0;
  GetGoukei(m_cur, 0, kSheetRows, &amount, &amount2, &cost, &profit, &mh1, &mh2, 1);
  SetParentRowTotals(m_parent, m_curBlock, amount, cost, mh1, mh2);
  CalkAll(m_parent, m_atr, &TaxBlock, Varo4Values.keihiHasuu, m_level - 1);
}

int CVaro4Doc::SaveSheets(HWND wnd, int level) {
  // What the window shows goes in first: the file holds what the screen shows.
  if (m_takeShown) m_takeShown();
  CalkCur();
  // Sheets that could not be read are cleared in memory: they never go over the files.
  if (m_loadFailed) return 0;
  // Nor over the files of another estimate made under the stem since it was opened.
  const int written = OwnRecordWrite(wnd, "保存できませんでした", [&] { return WriteLevel(wnd, level); });
  return written == 1 ? 1 : 0;
}

int CVaro4Doc::WriteLevel(HWND wnd, int level) {
  std::string base = BasePath();
  const char* b = base.c_str();
  switch (level) {
    case 1:
      return WriteSheet1(wnd, b, m_cur) == 1 ? 1 : 0;
    case 2: {
      CarryTotalsUp();
      int r1 = WriteSheet1(wnd, b, m_parent);
      int r2 = WriteSheet2(wnd, b, m_cur, m_curBlock);
      return (r1 == 1 && r2 == 1) ? 1 : 0;
    }
    case 3: {
      CarryTotalsUp();
      int r3 = WriteSheet3(wnd, b, m_cur, m_curBlock);
      int r2 = WriteSheet2(wnd, b, m_parent, m_parentBlock);
      // The level-2 sheet's totals one level further up, into the level-1 sheet.
      auto top = std::make_unique<SheetBlock>();
      if (ReadSheet1(wnd, b, top.get()) != 1) return 0;
      double amount = 0, amount2 = 0, cost = 0, profit = 0, mh1 = 0, mh2 = 0;
      GetGoukei(m_parent, 0, kSheetRows, &amount, &amount2, &cost, &profit, &mh1, &mh2, 1);
      SetParentRowTotals(top.get(), m_parentBlock, amount, cost, mh1, mh2);
      CalkAll(top.get(), m_atr, &TaxBlock, Varo4Values.keihiHasuu, 1);
      int r1 = WriteSheet1(wnd, b, top.get());
      return (r1 == 1 && r2 == 1 && r3 == 1) ? 1 : 0;
    }
    default:
      return 0;
  }
}

void CVaro4Doc::GetSheetGoukei(double* amount, double* amount2, double* cost, int first,
                               int end) {
  double profit = 0, mh1 = 0, mh2 = 0;
  GetGoukei(m_cur, first, end, amount, amount2, cost, &profit, &mh1, &mh2, 1);
  if (m_level <= 1) return;
  SetParentRowTotals(m_parent, m_curBlock, *amount, *cost, mh1, mh2);
  CalkAll(m_parent, m_atr, &TaxBlock, Varo4Values.keihiHasuu, m_level - 1);
}

void CVaro4Doc::GetParentGoukei(double* amount, double* amount2, double* cost, int first,
                                int end) {
  if (m_level <= 1) return;
  double profit = 0, mh1 = 0, mh2 = 0;
  GetGoukei(m_parent, first, end, amount, amount2, cost, &profit, &mh1, &mh2, 1);
}
