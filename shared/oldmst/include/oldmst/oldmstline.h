// The old-master readers (dralin500, dralin400, dralin300), loaded by name, and the
// current master lines made from what they hand out. A reader splits one old line into
// texts; the caller's record is filled from them and tirnel3 formats it as a current line.
#pragma once
#include <string>

#include "plat/library.h"

enum class OldMstReader { V500, V400, V300 };
const char* OldMstReaderFile(OldMstReader reader);  // "dralin500.dll" ...

// How the item letters of a dralin300 line are filled: the settings program takes the
// reader's flag text and a blank 区分; the data converter leaves both letters 0.
enum class OldLetters { FlagAndBlank, Zero };

// One reader library with its three functions, loaded once and released when it goes.
class OldMstLibrary {
 public:
  explicit OldMstLibrary(OldMstReader reader) : reader_(reader) {}
  ~OldMstLibrary();
  OldMstLibrary(const OldMstLibrary&) = delete;
  OldMstLibrary& operator=(const OldMstLibrary&) = delete;
  // Loads the library; names the functions wanted ("" all three). False when it cannot be
  // loaded or one of them is missing.
  bool Load(const char* onlyFunction = "");
  OldMstReader reader() const { return reader_; }

  // The current line (with its line feed) of one old line, given without its line end.
  std::string GroupLine(const std::string& line) const;
  std::string KindLine(const std::string& line) const;
  std::string ItemLine(const std::string& line, OldLetters letters) const;
  // The same, appended to out, from an old line that ends at its terminator or line end.
  void AppendGroupLine(const char* line, std::string& out) const;
  void AppendKindLine(const char* line, std::string& out) const;
  void AppendItemLine(const char* line, OldLetters letters, std::string& out) const;

 private:
  OldMstReader reader_;
  HMODULE lib_ = nullptr;
  FARPROC fn_[3] = {};
};
