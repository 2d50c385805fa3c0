// The print-layout object of the estimating program: the layout renderer under its own
// name. The print dialog reads, previews and prints layouts through it; the document's
// copy reads its settings at construction and, when the estimate closes, removes the
// free-frame work files. Address-label outlines are not drawn here: an address-label
// preview of this program shows the paper frame only.
//
// Its statement tables are the renderer's with one difference in the column rules: a
// full-width text row on the last table line keeps its inner separators off.
#pragma once
#include "layoutrender/lytrender.h"

// The statement-table inputs of the print settings that are passed with every table.
struct MituTableOptions {
  int drawSymbols = 1;       // 印刷ｼﾝﾎﾞﾙ有無 = 1
  int symbolSpace = 1;       // 印刷ｼﾝﾎﾞﾙ幅有無 = 1
  int yenMark = 1;           // 印刷円ﾏｰｸ有無 = 1
  int hideDiscount = 0;      // 印刷値引き有無 not 1
  int noTotalLine = 0;       // 下段合計無 = 1
  int firstSepToBottom = 0;  // 下段罫線 = 1
  int expenseWidth = 0;      // 経費幅 = 1
  int titleOutside = 0;      // 内訳ﾀｲﾄﾙ外表示 = 1: breakdown titles above the table
  LytRowForms forms;         // FORM of SHOUKEI .. KEIHI in the suite settings
};

class CMituLayout : public CLytRender {
 public:
  CMituLayout() { lastLineByRow = 1; }
  ~CMituLayout() override = default;

  // Body lines of the loaded layout's table (its lines less the heading and the last
  // line); 0 without a table.
  int GetTableRowCount() const;

  // Reads the table inputs of varo4.ini [HISTORY] and of the suite settings into the
  // table options of the object and tableOptions; the print dialog calls it when it opens.
  void LoadTableOptions();
  MituTableOptions tableOptions;

  // A statement table with the loaded options; family 1 (statement by work item).
  void DrawStatementTable(CDC* dc, int item, const LytPrintRow* rows, int form, const char* pageMark, double total,
                          double multiplier, int dx, int dy, int symbolColourMode);
  // The same table into a statement file: comma separated for a ".csv" name, else tabs.
  void WriteStatementTable(CStdioFile* file, const char* fileName, const LytPrintRow* rows, int form,
                           const char* pageMark, double total);

 private:
  using CLytRender::DrawAdressSheetFrame;
};
