// Drawing totals and combined entries into an entry's sheet.
#include "entrytotals.h"

#include <cstring>
#include <memory>

#include "gavrin3/calk.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "gavrin3/zairow.h"
#include "ledgerops.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/cp932.h"
#include "sheettotals/sheettotals.h"
#include "tanprecords.h"
#include "tirnel3/settings_calc.h"
#include "trazel3/trazel3.h"
#include "varo5state.h"

namespace {
constexpr const char* kWriteFailed = "台帳ファイルの書き込みに失敗しました。";
}

int PutTotalsIntoEntrySheet(HWND owner, SheetBlock* sheet, const char* base, int mode, int count,
                            const RzfShuukeiRec* recs, int basis, int level) {
  SheetAtr atr{};
  if (ReadSheetAtr(owner, base, &atr) != 1) return -1;
  uint8_t* h = reinterpret_cast<uint8_t*>(&sheet->header);
  if (mode == 2) {
    auto zero = std::make_unique<uint8_t[]>(572);
    SheetInitial(sheet, zero.get(), 0);
    h[26] = (uint8_t)GetInitRoumuhiIni();
    for (int b : {17, 18, 19, 20, 22, 24, 16}) h[b] = 0;
    h[21] = 100;
  } else if (h[20] == 100) {
    h[20] = 0;
  }
  h[19] = basis == 2 ? 1 : 0;
  // Single-sheet data takes the estimates' tax mode.
  return PutTotalsRows(owner, sheet, recs, count, atr, ReadCalkTaxBlock(1), level);
}

int StoreEntrySheet(HWND owner, int i, const SheetBlock& sheet) {
  if (i < 0 || i >= TANP_ENTRIES) return 0;
  char base[400] = {};
  GetEntryBasePath(base, i);
  if (!*base) {
    MessageBox(owner, kWriteFailed, "ｴﾗｰ", MB_OK);
    return 0;
  }
  double amount = 0, amount2 = 0;
  GetGoukei(&sheet, 0, kSheetRows, &amount, &amount2, nullptr, nullptr, nullptr, nullptr, 1);
  // The sheet first, once the entry is found: a total never names rows the file does not hold.
  const int k = ChangeEntryNow(
      i,
      [&] {
        if (WriteSheet1(nullptr, base, &sheet) == 1) return true;
        MessageBox(owner, kWriteFailed, "ｴﾗｰ", MB_OK);
        return false;
      },
      [&](TanpEntryRecord& r) { r.total = amount2; });
  return k >= 0 ? 1 : 0;
}

int InsertTotalsIntoEntry(HWND owner, int i, int mode, int count, const RzfShuukeiRec* recs, int basis) {
  char base[400] = {};
  GetEntryBasePath(base, i);
  if (!*base) return 0;
  auto sheet = std::make_unique<SheetBlock>();
  // An unread sheet is never written over its file (the sheet routine said why).
  if (ReadEntrySheet(base, sheet.get()) != 1) return 0;
  if (PutTotalsIntoEntrySheet(owner, sheet.get(), base, mode, count, recs, basis, 1) < 0) return 0;
  return StoreEntrySheet(owner, i, *sheet);
}

double BuildCombinedSheet(SheetBlock* sheet, const std::vector<TanpEntryRecord>& picks) {
  double sum = 0;
  const ZaiGroupRec group{};
  const ZaiKindRec kind{};
  for (size_t i = 0; i < picks.size() && i < (size_t)kSheetRows; ++i) {
    const TanpEntryRecord& e = picks[i];
    ZaiItemRec item{};
    PutText(item.name, FieldText(e.kouji));
    PutText(item.spec, FieldText(e.kenmei));
    std::strcpy(item.unit, "  式");
    // Whichever price column the sheet takes, the row's price is the entry's total.
    for (double& p : item.costPrices) p = e.total;
    for (double& p : item.salePrices) p = e.total;
    SheetRow row{};
    SetDairyouData(sheet, &row, &group, &kind, &item, 1.0, -1, 100, 100, 100, 1, 100, 1, 0);
    sheet->rows[i] = row;
    sum += e.total;
  }
  return sum;
}
