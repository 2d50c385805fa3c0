/*
 * Turns the stored print settings into arguments for the inherited renderer, which draws or writes
 * the statement tables. LoadTableOptions sends some settings to the renderer's own setters and
 * keeps the rest in tableOptions. Drawing passes that whole set on, file output only the
 * total-line switch, so a table requested before loading gets the struct's defaults.
 */
#include "mitulayout.h"

#include "tirnel3/settings_calc.h"
#include "varo4ini.h"

// A table of 12 lines gives 10; one of 2 or fewer gives 0, never a negative count.
int CMituLayout::GetTableRowCount() const { return sheet.rows > 2 ? sheet.rows - 2 : 0; }

void CMituLayout::LoadTableOptions() {
  SetTitleSeparators(GetHistUchiwakeTitleSep() == 1 ? 1 : 0);
  SetTitleFullRow(GetHistUchiwakeTitle2Line() == 1 ? 1 : 0);
  SetItemsLeft(GetHistKoumokuLeft() == 1 ? 1 : 0);
  SetNameIndent(GetHistPrnKoumokuZaiPos() == 1 ? 1 : 0);
  SetPrintZero(GetHistPrnZero() == 1 ? 1 : 0);
  SetQtyDecimals(GetHistDecimalDigits());
  MituTableOptions& o = tableOptions;
  o.drawSymbols = GetHistPrnSymbol() == 1 ? 1 : 0;
  o.symbolSpace = GetHistPrnSymbolWidth() == 1 ? 1 : 0;
  o.yenMark = GetHistPrnYenMark() == 1 ? 1 : 0;
  // Inverted, unlike its neighbours: any stored value other than 1 hides the discount.
  o.hideDiscount = GetHistPrnNebiki() != 1 ? 1 : 0;
  o.noTotalLine = GetHistNoGedanGoukei() == 1 ? 1 : 0;
  o.firstSepToBottom = GetHistGedanKeisen() == 1 ? 1 : 0;
  o.expenseWidth = GetHistKeihiWidth() == 1 ? 1 : 0;
  o.titleOutside = GetHistUchiwakeTitleOut() == 1 ? 1 : 0;
  // Only form is kept from these calls; name, rate and disp just receive the other outputs.
  char name[100];
  int form = 0, rate = 0, disp = 0;
  GetShoukeiIni(name, &form);
  o.forms.shoukeiForm = form;
  GetRuikeiIni(name, &form);
  o.forms.ruikeiForm = form;
  GetChuukeiIni(name, &form);
  o.forms.chuukeiForm = form;
  o.forms.nebikiForm = GetNebikiIni();
  GetTaxIni(name, &rate, &form, &disp);
  o.forms.taxForm = form;
  o.forms.maekinForm = GetMaekinIni();
  o.forms.keihiForm = GetKeihiIni();
}

void CMituLayout::DrawStatementTable(CDC* dc, int item, const LytPrintRow* rows, int form, const char* pageMark,
                                     double total, double multiplier, int dx, int dy, int symbolColourMode) {
  const MituTableOptions& o = tableOptions;
  DrawSheetTable(dc, item, rows, form, pageMark, total, multiplier, o.drawSymbols, o.symbolSpace, o.yenMark, dx, dy, 1,
                 symbolColourMode, &o.forms, o.hideDiscount, o.noTotalLine, o.firstSepToBottom, o.expenseWidth);
}

void CMituLayout::WriteStatementTable(CStdioFile* file, const char* fileName, const LytPrintRow* rows, int form,
                                      const char* pageMark, double total) {
  // Windows names are compared without regard to case.
  CString ext = fileName ? fileName : "";
  // "list.CSV" yields ".CSV", lowered to ".csv" below; a name under four characters or null yields
  // an empty string and so tabs.
  ext = ext.GetLength() >= 4 ? ext.Right(4) : CString();
  const bool csv = ext.MakeLower() == ".csv";
  WriteSheetTable(file, rows, form, pageMark, total, 1, csv ? 2 : 1, tableOptions.noTotalLine);
}
