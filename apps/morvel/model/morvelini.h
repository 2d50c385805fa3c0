// morvel.ini of the start folder ([SYSTEM] FROM, TO1-TO6) and the texts the dialog makes
// of it; the source folder that the dialog's choice names.
#pragma once
#include <string>

struct MorvelNames {
  std::string from;   // the current version's name
  std::string to[6];  // captions of the radios 1000, 1001, 1002, 1003, 1006, 1007
};

// folder ends with "\"; keys that are missing give their defaults.
MorvelNames ReadMorvelIni(const std::string& folder);
std::string MorvelOpeningText(const MorvelNames& names);
std::string MorvelTitle(const MorvelNames& names);
// The folder chosen with current folder C and folder edit text F: F + "\" below C, or C
// itself for "..", always ending with "\".
std::string ChosenSourceFolder(const std::string& current, const std::string& edit);
