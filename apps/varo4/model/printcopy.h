// The print copy of an estimate: printing never touches an estimate's own files. Its six
// files are copied into "PRNCOPY\" of the work folder, the automatic consumption-tax row
// goes into the copy's level-1 sheet, the print reads the copy, and the copy is removed
// afterwards.
#pragma once
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

struct TaxBlockRec;

struct PrintCopy {
  int index = 0;           // record number in the drawer (or ledger)
  std::string stem;        // the estimate's file stem
  std::string copyStem;    // the copy: work folder + "PRNCOPY\" + stem
  std::string texts[6];    // the drawer record's texts for the print dialog
};

struct PrintCopySet {
  std::vector<PrintCopy> entries;
  int estimate = 1;        // 1 estimates, 0 invoices
};

// The folder of the copies: the work folder's "PRNCOPY\", created.
std::string PrintCopyFolder();
// Copies the estimate's files (data folder + stem) into the copy folder and, when the tax
// mode is automatic, puts the tax row into the copy's level-1 sheet. False when a copy
// failed (then nothing of that estimate is left in the copy folder).
bool PrepareSheetForPrint(HWND owner, const std::string& dataFolder, const std::string& stem,
                          const TaxBlockRec& tax, PrintCopy* out);
// The consumption-tax row of the estimate's tax settings.
SheetRow MakeTaxRow(const TaxBlockRec& tax);
// Removes that estimate's files from the copy folder.
void RestoreSheetAfterPrint(const PrintCopy& copy);
