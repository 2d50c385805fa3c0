// The second publisher's price data (積算資料): the class tree of the medium (CLASS.TXT,
// CLASS2.TXT) and the publisher's price file become a fixed-column work file and the
// intermediates the reader shows and writes as masters: one line per class
// (積算資料1.txt), one per material type (積算資料2.txt) and one item file per class.
// Everything lives in the reader's own folder of the work folder.
#pragma once
#include <string>
#include <vector>

#include "gaibucommon.h"

struct Gaibu2Class {
  int classCode = 0;   // 3 digits
  int subCode = 0;     // 4 digits
  std::string name;    // 80 columns as read
};

// Rows of the intermediates as the reader shows them.
struct Gaibu2ClassRow {
  long code = 0;       // class × 10000 + sub-class
  std::string name;
};
struct Gaibu2TypeRow {
  long code = 0;
  std::string typeCode;  // the 10 columns as they stand
  std::string name;
};
struct Gaibu2ItemRow {
  std::string name, spec, unit, remark;
  double price = 0;
};

enum : int { kGaibu2ClassMax = 500, kGaibu2TypeMax = 150, kGaibu2ItemMax = 300 };

class CGaibu2Bunrui {
 public:
  CGaibu2Bunrui();
  virtual ~CGaibu2Bunrui();

  // The publisher's price file into 積算資料.TXT of the folder, line by line. A malformed
  // line (too long, a class code that is no number, a price that is none or too wide, a
  // type code wider than its five columns) is left out and counted in m_skipped, and one
  // box tells how many. 1 when written (a source that cannot be opened leaves it empty); 0
  // when the work file could not be written whole (shown; the folder is emptied).
  int ConvertCsvFile(const char* path);
  int m_skipped = 0;   // lines the last conversion left out
  // CLASS.TXT, CLASS2.TXT and 積算資料.TXT into the intermediates. 1 when built; 0 when
  // CLASS.TXT is missing or refused, a file could not be written or the user cancelled
  // (the folder is then emptied).
  int MakeChuukanFiles();

  // The progress box of a long step; the window layer makes a real one.
  virtual void OpenProgress() {}
  virtual void CloseProgress() {}

  // The code text of a class: 10 columns, a leading "0" for a class code below 100.
  static std::string CodeText(long classCode, long subCode);
  // The item file of a class code (class × 10000 + sub-class).
  static std::string ItemFileName(long code);

  std::string m_folder;                  // the reader's folder, ending in a backslash
  std::vector<Gaibu2Class> m_classes;    // at most kGaibu2ClassMax
  GaibuProgress* m_progress = nullptr;   // while a step runs, null otherwise

 private:
  void Step(const char* text);
  bool Cancelled();
};

// The intermediates of folder, as the reader loads them (each list at most its limit).
std::vector<Gaibu2ClassRow> LoadGaibu2Classes(const std::string& folder);
std::vector<Gaibu2TypeRow> LoadGaibu2Types(const std::string& folder, long code);
std::vector<Gaibu2ItemRow> LoadGaibu2Items(const std::string& folder, long code, const std::string& typeCode);

// Writes the intermediates of folder as the external-2 masters in masterFolder (the old
// files kept until the new set is complete). toUnitPrice puts the price into 単価1, 単価2
// and 定価 instead of the three cost prices. Results: 1 written, 0 cancelled, -1 nothing to
// write ("書き込みエラー。" shown), -2 the write failed (shown). *leftOut counts what passed
// the masters' limits.
int WriteGaibu2Masters(const std::string& folder, const std::string& masterFolder, bool toUnitPrice,
                       GaibuProgress* progress, int* leftOut);
