// The conversions from versions 3, 4 and 5: the cabinet walked from each year's group file
// down to every estimate, each old sheet rebuilt, the single-sheet ledgers (versions 4 and
// 5), documents, drawings, layouts, masters through the version's old-master reader and
// the company information. Version 4's year letters become two-digit years everywhere.
#pragma once
#include <string>

#include "convrun.h"

// 1 when the run reached its end (the target holds the converted data), 0 when it refused
// or stopped (the target as it was; the message shown).
int ConvertVer3(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report = nullptr);
int ConvertVer4(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report = nullptr);
int ConvertVer5(HWND owner, const ConvStatus& status, const std::string& target, const std::string& source,
                ConvReport* report = nullptr);

// The cabinet of each year's group file that the version's year loop finds (version 3:
// a.grp-t.grp, 4: a.grp-z.grp, 5: 97.grp-96.grp), into the run's staging.
bool ConvertOldYears(ConvRun& run, int version);
// The single-sheet ledger of versions 4 and 5 with its entry files and sheets.
bool ConvertOldLedger(ConvRun& run, int version);

// Whether a document's first bytes mark it as a conditions document.
bool IsConditionsDocument(const std::string& head);
