// The process's current folder as a whole text, however long: what the folder dialog and
// the programs that browse with it remember to put back.
#pragma once
#include <string>

std::string CurrentFolderWhole();
