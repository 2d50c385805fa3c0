// The material totals of an estimate: every material, labour, expense and support row of
// the three sheet levels, multiplied by the quantities of the work items above it, totalled
// by material group, work kind and material, and laid out in pages of 19 lines with carry
// and subtotal lines in the work folder's temp.txt (the rows themselves in temp1.txt).
// Amounts are whole yen in 64 bits.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"

class CVaro4Doc;

struct MatTotalsState {
  int split = 1;        // 1 every section on pages of its own with subtotals, 2 continuous
  int yenMark = 0;      // subtotals with the yen mark
  int lineCounter = 0;
  int pageCount = 0;
  std::string page[20][10];   // the page's lines: name, spec, qty, unit, amount, cost, rate, group
};

// One row of temp1.txt.
struct MatWorkLine {
  int kind = 0;
  std::string group, work, name, spec, unit;
  double qty = 0;
  long long amount = 0, cost = 0;
};

// One accumulation entry.
struct MatTotalsRow {
  std::string key, key2, unit;
  double qty = 0;
  long long amount = 0, cost = 0;
};

// The quantity of the sheet's first unit-count row, 1.0 when it has none.
double GetUnitCount(const SheetBlock* sheet);

// Rebuilds temp.txt unless a Shift key is held; stemPath is the estimate's print copy.
void RefreshMaterialTotals(MatTotalsState* st, CVaro4Doc* doc, const char* stemPath);
int BuildMaterialTotals(MatTotalsState* st, CVaro4Doc* doc, const char* stemPath);
// The line kind of the page's first line, -1 when the page has none; fills st->page.
int LoadTotalsPage(MatTotalsState* st, int page);

// Stages.
int CollectMaterialRows(CVaro4Doc* doc, const char* stemPath);
void WriteMaterialRows(FILE* out, CVaro4Doc* doc, const SheetBlock* sheet, double factor);
bool ReadWorkLine(const char* line, MatWorkLine* out);
std::vector<MatWorkLine> ReadWorkLines();
std::string FormatTotalsLine(int page, int kind, int section, const std::string& name, const std::string& spec,
                             const std::string& qty, const std::string& unit, const std::string& amount,
                             const std::string& cost, const std::string& rate, const std::string& group);
void WriteTotalsLine(MatTotalsState* st, FILE* out, int kind, int section, const MatTotalsRow& row,
                     const std::string& group);
void WriteBlankTotalsLine(MatTotalsState* st, FILE* out, int section);
int WriteGroupSummary(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines,
                      std::vector<MatTotalsRow>* groups);
int CountKindsInGroup(const std::vector<MatWorkLine>& lines, const std::string& group);
int WriteGroupDetail(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section,
                     const std::string& group);
int CountMaterialsInKind(const std::vector<MatWorkLine>& lines, const std::string& group, const std::string& work);
int WriteKindMaterials(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section,
                       const std::string& group, const std::string& work);
int WriteLabourSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section);
int WriteExpenseSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section);
int WriteSupportSection(MatTotalsState* st, FILE* out, const std::vector<MatWorkLine>& lines, int section);
void PaginateMaterialTotals(MatTotalsState* st);
bool WriteSectionPage(MatTotalsState* st, const std::vector<std::string>& lines, int page, FILE* out,
                      long long* amount, long long* cost, int* section);
void InsertCarryLines(const std::vector<std::string>& lines, FILE* out);
