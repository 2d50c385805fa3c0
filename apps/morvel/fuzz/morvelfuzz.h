// What the converter targets share: the target installation each input converts into, the
// source files each input lays, and the clearing up at the input's end.
//
// Every input starts from the same folders: the target is laid anew as its settings file
// alone, and whatever the input laid or the run made is taken away again before the input
// ends. The suite then holds the same remembered folder listings after an input as before
// it, so that an input allocates no more than it frees and libFuzzer has no reason to run
// it a second time in search of a leak.
#pragma once
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace morvelfuzz {

constexpr const char* kTarget = "C:\\NEW\\";
constexpr const char* kSource = "C:\\OLD\\";

// A source file with the given bytes, written in place: how the source's files came to
// be is no matter to the converter, and a rewrite in place neither syncs nor renames.
inline void Lay(const std::string& suitePath, const std::string& bytes) {
  uldra::fuzz::WriteSuiteFile(suitePath, bytes.data(), bytes.size());
}

// The target installation as its settings file alone.
inline void LayTarget() {
  Lay("C:\\NEW\\pirsel1.ini", "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
}

// Takes the target away with the boxes the input showed. The look-up at the end lets the
// suite forget the listings of the folders that went, within the input.
inline void ClearUp(plat::MessageBoxScript& boxes) {
  plat::RemoveTree("C:\\NEW");
  boxes.Clear();
  plat::FileExists(kTarget);
}

}  // namespace morvelfuzz
