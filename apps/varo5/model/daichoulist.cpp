/*
 * Collects a ledger's used entries into printable rows with a running total, derives the page
 * count from them and formats the texts for the columns laid out here.
 */
#include "daichoulist.h"

#include "plat/crt.h"
#include "tanprecords.h"
#include "tirnel3/format.h"

// Each box starts where the one before it ends, such as 80 + 100 = 180; the last is 150 wide and
// ends at 920.
const DaichouColumn kDaichouColumn[kDaichouColumns] = {
    {"見積No", {80, 120, 100, 35}, kAlignLeft, false},
    {"取引先", {180, 120, 200, 35}, kAlignLeft, true},
    {"工事名", {380, 120, 200, 35}, kAlignLeft, true},
    {"作成日", {580, 120, 110, 35}, kAlignCentre, false},
    {"工事種", {690, 120, 80, 35}, kAlignCentre, false},
    // The amount column reaches the right margin, as wide as the left one.
    {"金額", {770, 120, 1000 - 80 - 770, 35}, kAlignRight, false},
};

int DaichouList::Pages() const {
  const int n = (int)rows.size();
  // Rounds up: 21 rows give 41 / 21 = 1 page, 22 rows give 42 / 21 = 2.
  return n == 0 ? 1 : (n + kDaichouRowsPerPage - 1) / kDaichouRowsPerPage;
}

DaichouList CollectDaichouList(const TanpEntryRecord* entries, int count) {
  DaichouList list;
  if (!entries) return list;
  for (int i = 0; i < count; ++i) {
    const TanpEntryRecord& e = entries[i];
    // An empty place is skipped, not taken as the end, as used entries may follow it.
    if (e.kind == 0) continue;
    DaichouListRow r;
    r.number = FieldText(e.number);
    r.trade = e.trade;
    r.kouji = FieldText(e.kouji);
    r.customer = FieldText(e.customer);
    r.date = FieldText(e.date);
    r.amount = e.total;
    list.total += e.total;
    list.rows.push_back(std::move(r));
  }
  return list;
}

std::vector<std::string> DaichouRowTexts(const DaichouListRow& row) {
  // The order must match kDaichouColumn.
  return {row.number, row.customer, row.kouji, row.date, GetTradeName(nullptr, row.trade),
          KanmaFormat_1(row.amount, 0)};
}

std::string DaichouTitleText(const std::string& kindWord, const std::string& name) {
  return kindWord + ":" + name + " 台帳一覧";
}

std::string DaichouTotalText(double total) { return crt_format("総合計 %10s", KanmaFormat_1(total, 0)); }

std::string DaichouPageText(int page) { return crt_format("P %2d-", page); }
