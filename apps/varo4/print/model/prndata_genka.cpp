// The cost-statement page table: one fixed-width line per sheet row, twelve lines a page.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "prndata.h"
#include "prnlines.h"
#include "startparam.h"
#include "varo4doc.h"

namespace {
// Name, 規格 (size and grade), quantity, unit, then the ten number texts. A number field holds a
// 13-digit amount with its decimals and sign.
const int kPageLineWidths[14] = {65, 65, 20, 5, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
// The blank spacer line written after a group's subtotal.
const char* const kEmpty14[14] = {"", "", "", "", "", "", "", "", "", "", "", "", "", ""};

// The factor applied to quantities and amounts in the table. The first row of kind 23 decides, its
// fraction dropped, so 4.7 counts as 4; a sheet without such a row gives 1.
int TosuuCount(const SheetBlock* s) {
  for (const SheetRow& r : s->rows)
    if (r.kind == 23) {
      float q;
      std::memcpy(&q, reinterpret_cast<const char*>(&r) + offsetof(SheetRow, estimateQty), sizeof q);
      return (int)q;
    }
  return 1;
}
}  // namespace

// Three number fields of 3 columns and fourteen texts padded to their widths make 9 + 355 columns,
// then the line feed. A null text is written as blanks. buf must also hold the closing NUL.
int FormatPageLine(char* buf, int page, int group, int kind, const char* const texts[14]) {
  std::string line = PrnNumberField(page, 3) + PrnNumberField(group, 3) + PrnNumberField(kind, 3);
  for (int i = 0; i < 14; ++i) {
    const char* t = texts[i] ? texts[i] : "";
    // Cut and padding are both counted in bytes, which keeps the columns where ReadPageLine
    // expects them.
    const size_t n = plat::SjisCutLength(t, kPageLineWidths[i]);
    line.append(t, n);
    line.append(kPageLineWidths[i] - n, ' ');
  }
  line += '\n';
  // The extra byte is the closing NUL; the returned length leaves it out, so it never reaches the
  // file.
  std::memcpy(buf, line.data(), line.size() + 1);
  return (int)line.size();
}

// Each of the fourteen buffers needs 80 bytes: up to 79 of text and a NUL. A line shorter than its
// three numbers gives 0 and leaves the outputs unset.
int ReadPageLine(const char* text, int* page, int* group, int* kind, char* const texts[14]) {
  std::string line(text ? text : "");
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.size() < 9) return 0;
  *page = PrnField(line, 0, 3);
  *group = PrnField(line, 3, 3);
  *kind = PrnField(line, 6, 3);
  int at = 9;
  for (int i = 0; i < 14; ++i) {
    const std::string t = plat::SjisCut(PrnText(line, at, kPageLineWidths[i]), 79);
    std::memcpy(texts[i], t.data(), t.size());
    texts[i][t.size()] = 0;
    at += kPageLineWidths[i];
  }
  return 1;
}

// Places one line: a new page every twelve lines of the counter.
int CMituPrnData::PlacePageLine(FILE* f, int* page, int* counter, int group, int kind, const char* const texts[14]) {
  // A null counter writes the line on the current page without counting it. After an uncounted
  // heading, counter values 0 to 10 stay on the page, making twelve lines; at 11, (11 + 1) % 12 is
  // 0 and the page steps, then again at 23.
  if (counter) {
    if (*counter != 0 && (*counter + 1) % 12 == 0) ++*page;
    ++*counter;
  }
  char buf[kPrnLineMax];
  const int n = FormatPageLine(buf, *page, group, kind, texts);
  std::fwrite(buf, 1, n, f);
  return *page;
}

// page comes in by value, so the caller must take the last page used from the result. counter runs
// on through the caller's variable.
int CMituPrnData::WritePageTableRows(FILE* f, const SheetBlock* s, int page, int group, int* counter) {
  CVaro4Doc* doc = Doc();
  const int r = TosuuCount(s);
  const int end = WhatIsEndOfData(s);
  const int shift = Varo4StartParam.tanpyou == 1 ? -1 : 0;
  double sums[4] = {0, 0, 0, 0};
  for (int row = 0; row < end; ++row) {
    const SheetRow& sr = s->rows[row];
    const int kind = sr.kind;
    char c[24][160] = {};
    // Each column has its own buffer in c, so a text fetched earlier is not overwritten by the
    // next call. Only columns 4 to 7 move with the single-price setting.
    auto cell = [&](int col) -> const char* {
      const int at = (col >= 4 && col <= 7) ? col + shift : col;
      return doc->GetCellTextOf(s, row, at, 0, c[col]);
    };
    std::string t[14];
    if (kind == 16) {
      t[0] = cell(22);
    } else {
      const bool total = IsShoukeiKind(kind) != 0;
      t[0] = cell(1);
      t[1] = cell(2);
      const double est = crt_atof(cell(4)) * r;
      t[2] = crt_format("%.2lf", est);
      // Kind 47 and material rows read this quantity from column 3; other rows repeat the one
      // above. Subtotal rows lose both on the next line.
      t[6] = (IsZairyou(kind) || kind == 47) ? crt_format("%.2lf", crt_atof(cell(3)) * r) : t[2];
      if (total) t[2] = t[6] = "";
      t[3] = cell(5);
      if (kind != 47) {
        t[4] = cell(6);
        t[7] = cell(10);
        t[5] = crt_format("%.0lf", crt_atof(cell(7)) * r);
        t[8] = crt_format("%.0lf", crt_atof(cell(11)) * r);
        if (m_GenkaTaxBudget == 1 && kind == 25) t[8] = t[5];
        // A row outside the column calculation shows 0 for both prices and amounts, which also
        // keeps it out of the sums below.
        if (!GetTateCalkAttr2(&sr) && !total) t[4] = t[5] = t[7] = t[8] = "0";
      }
      if (IsZairyou(kind) || kind == 47) {
        t[9] = cell(13);
        // est already holds the factor r: a quantity of 2 with r = 3 and 0.5 hours each gives 0.5
        // * 6 = 3.000.
        t[10] = crt_format("%.3lf", crt_atof(cell(13)) * est);
        t[11] = cell(14);
        t[12] = crt_format("%.3lf", crt_atof(cell(14)) * est);
      } else if (CMituLayout::IsKoujiKind(kind) || total) {
        // The row's own man-hour totals: the sheet shows no such cell for a work item,
        // whose hours are those of its sheet below.
        t[10] = crt_format("%.3lf", (double)sr.manHours1);
        t[12] = crt_format("%.3lf", (double)sr.manHours2);
      }
      t[13] = cell(17);
      // Subtotal rows repeat amounts of the rows above and would count twice. The sums are taken
      // from the rounded texts, so the subtotal agrees with the figures printed.
      if (!total) {
        sums[0] += crt_atof(t[5].c_str());
        sums[1] += crt_atof(t[8].c_str());
        sums[2] += crt_atof(t[10].c_str());
        sums[3] += crt_atof(t[12].c_str());
      }
    }
    const char* texts[14];
    for (int i = 0; i < 14; ++i) texts[i] = t[i].c_str();
    page = PlacePageLine(f, &page, counter, group, kind, texts);
  }
  // Only groups that run on get a subtotal and a spacer. Both have kind -1, by which SumGenkaGroup
  // leaves them out.
  if (m_PrnType[1] != 1) {
    std::string t[14];
    t[0] = "　　小　　計";
    t[5] = crt_format("%.0lf", sums[0]);
    t[8] = crt_format("%.0lf", sums[1]);
    t[10] = crt_format("%.3lf", sums[2]);
    t[12] = crt_format("%.3lf", sums[3]);
    const char* texts[14];
    for (int i = 0; i < 14; ++i) texts[i] = t[i].c_str();
    page = PlacePageLine(f, &page, counter, group, -1, texts);
    page = PlacePageLine(f, &page, counter, group, -1, kEmpty14);
  }
  return page;
}

// Writes the top sheet as group 1, then all work items, then all sub-items, stepping the group for
// each sheet. The result is 1 even if the work file could not be opened.
int CMituPrnData::MakePageTable(const char* stem) {
  const bool split = m_PrnType[1] == 1;
  const std::string base = StemPath(stem);
  auto l1 = std::make_unique<SheetBlock>();
  auto l2 = std::make_unique<SheetBlock>();
  auto l3 = std::make_unique<SheetBlock>();
  ReadSheet1(m_DataOwner, base.c_str(), l1.get());
  // Names and specifications of the listed items, 61 bytes apart.
  auto names = std::make_unique<char[]>(kSheetRows * 61), subNames = std::make_unique<char[]>(kSheetRows * 61);
  int slots[kSheetRows + 100], subSlots[kSheetRows + 100];
  const int count = ExtractBigKoumoku(l1.get(), names.get(), nullptr, slots, nullptr);
  FILE* f = plat::fopen(WorkFile("temp.txt").c_str(), "w");
  if (f) {
    int counter = 0, page = 2, group = 1;
    // A group: its heading, then its rows; split groups start a page of their own.
    auto writeGroup = [&](const std::string& heading, const SheetBlock* s) {
      std::string t[14];
      t[0] = heading;
      const char* texts[14];
      for (int i = 0; i < 14; ++i) texts[i] = t[i].c_str();
      // Split headings and the very first one stand outside the twelve-line count; in a continuous
      // table later headings count like rows.
      const bool noStep = split || group == 1;
      PlacePageLine(f, &page, noStep ? nullptr : &counter, group, 0, texts);
      if (split) counter = 0;
      const int last = WritePageTableRows(f, s, page, group, &counter);
      // A split group leaves the rest of its last page empty; a continuous one lets the next
      // heading follow directly.
      page = split ? last + 1 : last;
      ++group;
    };
    writeGroup("TOP", l1.get());
    for (int i = 0; i < count; ++i) {
      ReadSheet2(m_DataOwner, base.c_str(), l2.get(), slots[i]);
      writeGroup(crt_format("%d-%s", i + 1, &names[i * 61]), l2.get());
    }
    // The item sheets are read again because the sub-items come after all items and l2 keeps only
    // the last sheet.
    for (int i = 0; i < count; ++i) {
      ReadSheet2(m_DataOwner, base.c_str(), l2.get(), slots[i]);
      const int subs = ExtractSmallKoumoku(l2.get(), subNames.get(), nullptr, subSlots, nullptr);
      for (int j = 0; j < subs; ++j) {
        ReadSheet3(m_DataOwner, base.c_str(), l3.get(), subSlots[j]);
        writeGroup(crt_format("%d.%d-%s.%s", i + 1, j + 1, &names[i * 61], &subNames[j * 61]), l3.get());
      }
    }
    std::fclose(f);
  }
  m_PageCount = CountPages();
  return 1;
}

// The result is 1 when more follows this page: in a split table only if the next line is of the
// same group, otherwise whenever any line follows. It is 0 on the last page and when the file
// cannot be read.
int CMituPrnData::LoadGenkaPageRows(int page, int* group) {
  for (auto& row : m_GenkaRows)
    for (auto& t : row) t.clear();
  *group = 0;
  std::vector<std::string> lines;
  if (!ReadTextLines(WorkFile("temp.txt"), &lines)) return 0;
  int k = 0, firstGroup = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (PrnField(lines[i], 0, 3) != page) {
      if (firstGroup < 0) continue;
      // The line after the page.
      if (m_PrnType[1] == 1) return PrnField(lines[i], 3, 3) == firstGroup ? 1 : 0;
      return 1;
    }
    char buf[14][80];
    char* texts[14];
    for (int t = 0; t < 14; ++t) texts[t] = buf[t];
    int p, g, kind;
    ReadPageLine(lines[i].c_str(), &p, &g, &kind, texts);
    if (firstGroup < 0) {
      firstGroup = g;
      *group = g;
    }
    // Rows past the sixtieth are dropped, but reading goes on to find what follows the page.
    if (k < 60) {
      for (int t = 0; t < 14; ++t) m_GenkaRows[k][t] = buf[t];
      ++k;
    }
  }
  return 0;
}

// Group 0 is taken as group 1. The four totals come from the same columns as the subtotal of
// WritePageTableRows; headings have empty texts there and add 0.
void CMituPrnData::SumGenkaGroup(int group, double* budget, double* execBudget, double* hours1, double* hours2) {
  if (group == 0) group = 1;
  *budget = *execBudget = *hours1 = *hours2 = 0;
  std::vector<std::string> lines;
  ReadTextLines(WorkFile("temp.txt"), &lines);
  for (const std::string& l : lines) {
    char buf[14][80];
    char* texts[14];
    for (int t = 0; t < 14; ++t) texts[t] = buf[t];
    int p, g, kind;
    if (!ReadPageLine(l.c_str(), &p, &g, &kind, texts) || g != group || kind == -1 || IsShoukeiKind(kind)) continue;
    *budget += crt_atof(buf[5]);
    *execBudget += crt_atof(buf[8]);
    *hours1 += crt_atof(buf[10]);
    *hours2 += crt_atof(buf[12]);
  }
}
