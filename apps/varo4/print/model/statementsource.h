// What the statement, cost-statement and material-totals files need of the print data: the print data of the print
// dialog provides it once it is built. Kept to these few calls so that the writer does
// not depend on how the print lines are read.
#pragma once
#include <string>
#include <vector>

#include "output.h"

class CStdioFile;

class StatementFileSource {
 public:
  virtual ~StatementFileSource() = default;
  // The grand total of the estimate (the level-1 sheet total with its tax rows).
  virtual double GrandTotal() = 0;
  // The packed text of the first "STATIC3" content of the current kind's layout; false
  // when the layout has none.
  virtual bool Static3Text(std::string* packed) = 0;
  // The print range.
  virtual int FirstPage() = 0;
  virtual int LastPage() = 0;
  // Makes page p current and loads its layout; true when it holds a "@SHEET" table.
  virtual bool LoadPage(int page) = 0;
  // Writes the table rows of the current page with the separator of the file's name.
  virtual void WritePageRows(CStdioFile* file, const char* fileName) = 0;
  // Back to page 1 (its layout loaded again) and the preview repainted.
  virtual void Finish() = 0;
  // The lines of temp.txt in the work folder, read as cost-statement table lines or as
  // material-totals lines; false when the file cannot be opened.
  virtual bool ReadCostLines(std::vector<CostLine>* lines) = 0;
  virtual bool ReadTotalsLines(std::vector<TotalsLine>* lines) = 0;
  // The path of temp.txt, for the messages.
  virtual std::string TempPath() = 0;
};
