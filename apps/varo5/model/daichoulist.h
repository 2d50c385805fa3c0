// The list of a ledger's entries as it is printed: one row per used entry, the grand
// total, and where each cell lies on the page, in thousandths of the physical page.
#pragma once
#include <string>
#include <vector>

#include "tirnel3/ledger.h"

struct DaichouListRow {
  std::string number, kouji, customer, date;
  int trade = 0;
  double amount = 0;
};

struct DaichouList {
  std::vector<DaichouListRow> rows;
  double total = 0;   // over every row, not only one page's
  int Pages() const;  // 21 rows a page, at least one page
};

enum : int { kDaichouRowsPerPage = 21, kDaichouGridLines = 23 };

// The used entries (first byte set) of a ledger's 100, in block order.
DaichouList CollectDaichouList(const TanpEntryRecord* entries, int count = TANP_ENTRIES);

// A box in thousandths of the page.
struct ListBox {
  int left, top, width, height;
};
enum DaichouAlign : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
struct DaichouColumn {
  const char* caption;
  ListBox box;        // the caption cell; rows follow one cell height lower each
  int align;          // DaichouAlign
  bool fitted;        // shrunk to fit its cell, else drawn at its own size
};
inline constexpr ListBox kDaichouTitleBox{90, 60, 500, 50};
inline constexpr ListBox kDaichouTotalBox{600, 60, 300, 50};
inline constexpr ListBox kDaichouPageBox{820, 900, 100, 30};
inline constexpr int kDaichouColumns = 6;
extern const DaichouColumn kDaichouColumn[kDaichouColumns];

// The texts of a row's cells, column by column.
std::vector<std::string> DaichouRowTexts(const DaichouListRow& row);
// "<kind word>:<name> 台帳一覧", "総合計 %10s" of the total, "P %2d-" of the page from 1.
std::string DaichouTitleText(const std::string& kindWord, const std::string& name);
std::string DaichouTotalText(double total);
std::string DaichouPageText(int page);
