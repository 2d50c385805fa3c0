// The print copy of an estimate: printing never touches an estimate's own files. Its six
// files are copied into "PRNCOPY\" of the work folder, the automatic consumption-tax row
// goes into the copy's level-1 sheet, the print reads the copy, and the copy is removed
// afterwards.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cabinet/records.h"

#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

struct TaxBlockRec;

struct PrintCopy {
  int index = 0;           // record number in the drawer (or ledger)
  std::string stem;        // the estimate's file stem
  std::string copyStem;    // the copy: work folder + "PRNCOPY\" + stem
  std::string texts[6];    // the drawer record's texts for the print dialog
  // The drawer record the copy was made from, found under the lock (a batch's estimate):
  // its print mark goes to that record or to none.
  bool hasRecord = false;
  cabinet::HikRecord record{};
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
// A batch's estimate: under the cabinet's stem lock, the record of the drawer file that
// names stem is found as the file holds it now and, when isListed says it is the estimate
// the list named, the copy is made from its files in the same hold (PrepareSheetForPrint)
// and out->record is that record. 1 prepared; -1 no record names the stem or it is
// another estimate now (nothing copied); 0 the lock, the drawer or a copy failed.
int PrepareRecordSheetForPrint(HWND owner, const std::string& dataFolder, const std::string& drawerFile,
                               const std::string& stem, const std::function<bool(const cabinet::HikRecord&)>& isListed,
                               const TaxBlockRec& tax, PrintCopy* out);
// The consumption-tax row of the estimate's tax settings.
SheetRow MakeTaxRow(const TaxBlockRec& tax);
// Removes that estimate's files from the copy folder.
void RestoreSheetAfterPrint(const PrintCopy& copy);
