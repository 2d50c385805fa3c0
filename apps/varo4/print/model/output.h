// Statements sent to files instead of the printer, and the hand-off to the spreadsheet
// forms: the file name proposed and made unique, the separator of a path, the hand-off
// folder, the form file of a statement kind, and the text of every file written.
#pragma once
#include <functional>
#include <string>
#include <vector>

// 1 tab, 2 comma (the extension ".csv" in any case).
int GetOutputSeparator(const char* path);

// The name proposed for a file: construction name "(" subject ")", made a file name.
std::string ProposedOutputName(const std::string& koujimei, const std::string& kenmei);

// While a file of the path exists, the name becomes "<name>～その<n>" with n from 1 on, in
// the same folder and with the same extension. 1 when the path changed, else 0.
int MakeUniqueFileName(std::string* path);

// The work folder of the hand-off files: the roaming application-data folder followed by
// "\uldra\WORK\"; "" when that folder cannot be named.
std::string HandoffFolder();
inline constexpr const char* kQvDataFile = "qvdata.csv";
inline constexpr const char* kQvSonotaFile = "qv_sonota.csv";

// The spreadsheet form of a statement. kind is the checked statement radio (5005 ...),
// formId the form radio (5234 ... 5237, 0 none), a4 whether paper 用紙A4 is checked.
// Returns the form's path, or "" when the kind has no form. exists answers whether a
// file is there (the invoice and delivery forms fall back to the plain form).
struct ExcelFormInput {
  std::string folder;  // the program's current folder, ending with a backslash
  int kind = 5005, hasFormB = 0, group = 1, isEstimate = 1, formId = 0, a4 = 1;
};
std::string ExcelFormPath(const ExcelFormInput& in, const std::function<bool(const std::string&)>& exists);

// A cell of comma-separated text: quoted, with its quotes doubled, when it holds a comma
// or a double quote.
std::string CsvCell(const std::string& text);

// ---- The file texts (lines end with "\n"; the files are written in text mode) -------------------

// The statement file's head lines. The flags and texts are the print dialog's.
struct StatementHead {
  int datePrinted = 0, dateCut = 0;
  std::string year, month, day, dateText;
  std::string mituNo;
  std::string customer;          // with its honorific; "" when not printed
  int koujiOn = 0, kenmeiOn = 0;
  std::string koujimei, kenmei;
  int noAmount = 0;
  double total = 0;
  int docKind = 1;               // 1 estimate, 2 invoice, 3 delivery note
  int hasStatic3 = 0;            // the layout has a "STATIC3" content
  std::string static3;           // its packed text
};
std::string StatementTitle(int docKind, int hasStatic3, const std::string& packed);
std::string StatementHeadText(const StatementHead& head);

// One line of the cost-statement page table: its page and the fourteen column texts.
struct CostLine {
  int page = 0;
  std::string texts[14];
};
// The cost-statement file of the lines in the page range (page 0 belongs to every range).
std::string CostStatementText(const std::vector<CostLine>& lines, int separator, int firstPage, int lastPage);

// One line of the material totals: its page and name, 規格, quantity, unit,
// amount, cost and rate.
struct TotalsLine {
  int page = 0;
  std::string texts[7];
};
std::string MaterialTotalsText(const std::vector<TotalsLine>& lines, int separator, int firstPage, int lastPage);

// qv_sonota.csv: the own-company texts, remarks, address and department of a statement.
struct SpreadsheetExtra {
  std::string company[8];
  std::string remarks[14];      // remark 1 item 1, remark 1 item 2, ...
  std::string address[5];       // prefecture, city, town, street number, building
  std::string postCode;
  int hasTax = 0;
  std::string taxCaption;       // the tax-included caption
  int bushoOn = 0;
  std::string busho;
};
std::string SpreadsheetExtraText(const SpreadsheetExtra& extra);

// Writes text to a file created anew, in text mode; false when it cannot be created or
// written.
bool WriteOutputText(const std::string& path, const std::string& text);
