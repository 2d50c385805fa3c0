// Giving every material name of chosen material types one category letter, on the user
// master of a trade whatever master the editor shows.
#pragma once

struct KubunSetResult {
  int written = 0;       // types whose names were written, from the first on
  bool failed = false;   // the names of type number `written` could not be written
};

// letter: 'A' to 'F', or ' ' for none. For each type code in order the names are read
// from the group's names file (fileNo, groupCode) of the user master of trade, given the
// letter and written back; the other fields stay as they were. Stops at the first type
// whose names could not be written and leaves the later ones untouched.
KubunSetResult SetKubunOfTypes(int trade, int fileNo, int groupCode, const int* typeCodes,
                               int count, char letter);
