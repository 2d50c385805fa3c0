// Private to the platform's path code: the folder listings it remembers for looking up
// names without regard to case.
#pragma once
#include <string>

namespace plat::detail {

// The entry of host folder `dir` whose name equals `utf8` without regard to ASCII case,
// or else whose Shift-JIS form equals `sjis` that way (names whose UTF-8 spelling differs
// from our conversion but means the same character). Several spellings: the first in
// byte order. False when the folder holds none (or cannot be read).
//
// The folder's listing is read once and then kept up to date from the system's change
// notices for the folder, whoever makes the change, so that a program writing thousands
// of files into one folder does not read the folder again for each. It is kept under the
// identity of the folder it was read from, on local file systems only. Where notices are
// not to be had, a listing serves only while the folder is unchanged since a moment well
// after its last change (a change within the same tick of the folder's time could not be
// seen).
// opened, when given, says whether dir could be opened as a folder at all.
bool FindEntryNoCase(const std::string& dir, const std::string& utf8, const std::string& sjis, std::string& found,
                     bool* opened = nullptr);

// How many times the look-up of names has read a folder since the program started.
unsigned long FolderReads();

}  // namespace plat::detail
