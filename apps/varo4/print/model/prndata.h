// The print data of the print dialog: the statement print lines of temp.txt built from an
// estimate's three levels (split and continuous forms, paginated), the cost-statement page
// table, the consumption-tax row placed as the options want it, and the readers of one
// page for the page painter. Everything works on the print copy of the estimate (the
// copy folder + stem); the estimate's own files are never opened here.
//
// The print dialog derives from this class; tests build print data without a window.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"
#include "layoutrender/lytrows.h"
#include "plat/wintypes.h"
#include "prnoptions.h"

class CVaro4Doc;

// Told when the print copy could not be saved before the 分割2 form rewrites it.
inline constexpr const char* kWorkCopyFailed = "印刷用の作業ファイルを作成できませんでした。";
inline constexpr const char* kWorkCopyNotRestored = "印刷用の作業ファイルを元に戻せませんでした。";

// Row tests of the builders.
int IsPageBreakRow(const SheetBlock* sheet, int row);  // the row's page-break byte is 1 (never row 299)
int FindKind97Amount(const SheetBlock* sheet, double* out);
double SumNebiki(const SheetBlock* sheet);
int HasRowsAfter(const SheetBlock* sheet, int from);
// Page arithmetic of the continuous forms.
int PageOfLine(int index, int first, int later, int form);
int PageCodeOfPage(int page);
int NextPageStart(int index, int first, int later);

// Cuts the first-pass lines of `in` into pages and writes them to `out`; a, b and c are the
// body rows of the 鏡, 項目 and 明細 tables. False when a file could not be opened.
bool Paginate(const std::string& in, const std::string& out, int a, int b, int c);
// The same, with the page-within-part number starting again at 1 at the work items.
bool PaginateByPart(const std::string& in, const std::string& out, int a, int b, int c);
// Without level-1 lines: one 鏡 page of a lines, then 明細 pages of c lines.
bool PaginateNoKagami(const std::string& in, const std::string& out, int a, int c);

// One line of the cost-statement page table (at least 1000 bytes; texts in column order).
int FormatPageLine(char* buf, int page, int group, int kind, const char* const texts[14]);
// Splits such a line; texts at least 80 bytes each. 0 for a line too short.
int ReadPageLine(const char* line, int* page, int* group, int* kind, char* const texts[14]);

// Readers of temp.txt and of the estimate's totals (in the print copy).
int IsPageSumKind(int kind, int flags);
int IsCarriedKind(int kind);
int ReadTaxFromPrintLines(double* tax);
double ReadPageTotal(int section, int* hasTax);
double ReadEstimateTotal(const char* stemPath, int withTax);
double ReadEstimateTax(const char* stemPath, int mode);
// The rate of the level-1 sheet's tax row (a turned-off row when none is in force); -1
// when the sheet has no tax row or cannot be read.
int ReadEstimateTaxRate(const char* stemPath);

// The amount rules of the amount, net amount and tax items.
struct PrnAmountInput {
  double A = 0;      // total of the level-1 sheet, tax rows included
  double T = 0;      // tax of all sheets
  int R = 0;         // the document's tax rate (percent)
  int M = 2;         // tax mode 1, 2 or 3
  int Q = 0;         // tax rounding: 0 down, 1 up, 2 nearest
  int D = 0;         // tax display switch
  double Rp = 0;     // the rate of the estimate's tax row
  int sheetHasTax = 0, kagamiTax = 0;
  int hasUchizei = 0;   // the print data hold a tax-included line
  std::string suffix;        // after every money text
  std::string insideTaxName; // caption of tax-included amounts
};
struct PrnAmountResult {
  int drawn = 0;          // 0: the item is not drawn
  std::string amount;     // the money text (empty: no amount)
  std::string second;     // the text after the amount
  std::string taxText;    // the tax for the tax item
  double Y = 0;           // the tax the tax item tests
};
// Rounding of v by Q ("%.0lf" of v - 0.5, v + 0.5 or v); counter 1 exchanges 0 and 1.
std::string RoundByTaxMode(double v, int Q, int counter, const std::string& previous);
std::string MoneyText(double v, const std::string& suffix);
PrnAmountResult KingakuRule(const PrnAmountInput& in);
PrnAmountResult Kingaku2Rule(const PrnAmountInput& in);
// taxText: the tax derived for this page by the amount rule.
PrnAmountResult TaxRule(const PrnAmountInput& in, const std::string& taxText, double* RpInOut);

// 8.208: the work copy of an estimate and the level wrapping of the 分割2 form.
int CopyEstimateToWork(HWND owner, const char* basePath);
int RestoreEstimateFromWork(HWND owner, const char* basePath);
int ClassifySheetRows(const SheetBlock* sheet);  // 1 materials, 2 items, 3 both, 0 neither
int WrapMaterialsForLayout(HWND owner, const char* basePath);
int WrapLevel1(HWND owner, const char* basePath, SheetBlock* sheet);
int WrapLevel2Children(HWND owner, const char* basePath, const int* blocks, int count);
int WrapLevel2(HWND owner, const char* basePath, SheetBlock* sheet, int block);

class CMituPrnData : public MituPrnOptions {
 public:
  CMituPrnData();
  virtual ~CMituPrnData();
  CMituPrnData(const CMituPrnData&) = delete;
  CMituPrnData& operator=(const CMituPrnData&) = delete;

  // ---- What the builders read besides the options ------------------------------------------
  HWND m_DataOwner = nullptr;  // owner of the message boxes
  std::string m_CopyFolder;    // the print copies' folder, with its trailing backslash
  int m_ColorId = 0;           // colour printing
  int m_FormIsA = 1;           // 縦Ａ or 横A checked
  int m_NoKingaku = 0;         // 金額無 checked
  int m_RowsKagami = 0, m_RowsKoumoku = 0, m_RowsMeisai = 0;  // -1: the layout could not be read
  double m_TaxRate = 0;        // the rate of the estimate's tax row
  int m_SheetHasTax = 0;       // 消費税 of the detail options

  // ---- Results ---------------------------------------------------------------------------
  int m_PageCount = 0;
  int m_PartPageCount[2] = {0, 0};
  LytPrintRow m_PageRows[LYT_MAX_PRINT_ROWS];
  int m_CurPartPage = 0, m_CurPageCode = 0;
  std::string m_JoukenTable[100][10];
  std::string m_GenkaRows[60][15];

  // The work folder's files.
  static std::string WorkFile(const char* name);
  std::string StemPath(const char* stem) const { return m_CopyFolder + stem; }
  CVaro4Doc* Doc();   // the cell texts and the tax settings of the document

  // ---- Print lines ------------------------------------------------------------------------
  int WritePrnLine(FILE* prn, FILE* title, char* buf, int mark, int lineNo, const char* name, const char* code,
                   const char* spec, const char* qty, const char* unit, const char* price, const char* amount,
                   const char* remark, int pageCode, int kind, int attr, int group, int colour, int rounding,
                   double itemQty);
  int CountPages();
  // The number of pages of the part (a run of pages numbered 1, 2, ... within the part)
  // that page belongs to; 0 when temp.txt has no such page.
  int PartPageCountOf(int page);
  char* GetTitleLine(int group, char* out);

  // ---- Builders ---------------------------------------------------------------------------
  int BuildPrintData(const char* stem, int a, int b, int c);
  int BuildPrintDataMixed(const char* stem, int a, int b, int c);
  int BuildPrintDataRenzoku(const char* stem, int first, int later, int form);
  char* MakeItemLabel(int n, char* out);
  char* MakeSubItemLabel(int n, int m, char* out);
  int GetRowColor(const SheetBlock* sheet, int row);
  void WriteBlankLines(FILE* prn, FILE* title, int page, int pageCode, int group, int count);
  void MoveTaxLineDown(int first, int later);
  void FillLastPageTotal(int first, int later);

  // ---- Cost-statement page table -----------------------------------------------------------
  int MakePageTable(const char* stem);
  int LoadGenkaPageRows(int page, int* group);
  void SumGenkaGroup(int group, double* budget, double* execBudget, double* hours1, double* hours2);

  // ---- Tax row of the level-1 sheet -------------------------------------------------------
  void PrepareTaxRow(const char* stem);
  void PrepareTaxRowMode1(const char* stem);
  int FindTaxRowAfterLast(const char* stem);
  int FindTaxRow(const char* stem);
  int FindRowAfterLastNonTax(const char* stem);
  int FindTaxRowByLayout(const char* stem);
  int FindTaxRowByLayoutOrAfter(const char* stem);

  // ---- One page for the painter ------------------------------------------------------------
  int ReadPageRows(int page, double* closing, int summary);
  int GetPageFirstLineNo(int page);
  int ReadJoukenTable(const char* stem);
  // The total of a page group's lines (counted lines, the carried amount replacing).
  double GetGroupAmount(int group);
  // 1 when the print data hold a tax-included line.
  int GetUchizeiAmount();
  // The page code of the page's first line; 2 when temp.txt has no line of the page.
  int ReadPageCode(int page);

  // The level-1 sheet's figures in the print copy: its total with the tax rows, the tax of
  // all sheets and the rate of its tax row (ReadEstimateTotal, ReadEstimateTax and
  // ReadEstimateTaxRate of one read).
  struct EstimateFigures {
    double total = 0, tax = 0;
    int rate = -1;
  };
  EstimateFigures GetEstimateFigures(const std::string& stemPath);

  // Between one build of the print data and the next, temp.txt and the print copy do not
  // change: while held, the page readers read them once and split temp.txt into pages
  // once, instead of once or several times for every page. A build lets go first, so
  // that nothing read before it is used after it; without a hold every call reads anew.
  void HoldPageData(bool hold);
  // The lines of temp.txt: those held, else read now.
  std::shared_ptr<const std::vector<std::string>> PrintLines();

 protected:
  // Continuous build state.
  struct RenzokuState;
  void WriteRowLine(FILE* prn, FILE* title, const SheetBlock* sheet, int row, int mark, int lineNo,
                    const char* prefix, int pageCode, int group, double itemQty, int oneDot, int zeroCols);
  void WriteKagamiLines(FILE* prn, FILE* title, const SheetBlock* s, int* line, int group);
  void WriteKoumokuLines(FILE* prn, FILE* title, const SheetBlock* s, int i, const char* name, const char* spec,
                         double qty, int form, int* line, int group);
  void WriteMeisaiLines(FILE* prn, FILE* title, const SheetBlock* s, int i, const char* itemName, int j,
                        const char* subName, const char* subSpec, double qty, int* line, int group);
  void WriteRenzokuRows(FILE* prn, FILE* title, const SheetBlock* s, int level, int n, RenzokuState* st);
  int WritePageTableRows(FILE* f, const SheetBlock* s, int page, int group, int* counter);
  int PlacePageLine(FILE* f, int* page, int* counter, int group, int kind, const char* const texts[14]);
  struct TaxTexts;
  int MoveTaxRow(const char* stem, int t, int (CMituPrnData::*finder)(const char*), TaxTexts* kept);
  void WriteBackSheet1(const char* stem);

 private:
  std::unique_ptr<CVaro4Doc> m_Doc;
  std::unique_ptr<SheetBlock> m_TaxSheet;   // the level-1 sheet the tax placement works on
  struct PageData;
  std::shared_ptr<PageData> m_PageData;     // temp.txt and the figures read, while held
  bool m_HoldPageData = false;
  std::shared_ptr<PageData> PageLines();    // the held data, or temp.txt read now
  SheetBlock* TaxSheet(const char* stem);   // read again from the print copy
};
