// Material names of the two outside masters (kinds 2 and 3) built from a text file with
// one material per line and comma-, tab- or blank-separated fields. The caller says which
// column feeds which of the 14 import items; the import checks the whole file first,
// then appends every line as a material name of the chosen type, opening overflow types
// "%s その%d" when a type is full.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/zairec.h"

enum : int { kImportItems = 14, kImportColumns = 300, kImportLineMax = 999 };

struct ImportItemInfo {
  int radio;          // 500..513
  int edit;           // the read-only edit showing the column's first-line text
  const char* label;  // the radio's text
  const char* rangeName;   // the name in the range message (numbers only)
  double high;        // values must lie in [0, high) (numbers only)
};
extern const ImportItemInfo kImportItemInfo[kImportItems];

// The lines of a file's bytes: LF or CR LF ends a line, the last line may lack it.
std::vector<std::string> ImportLines(const std::string& bytes);
// 0 when every line can be imported, else the number of the first that cannot: longer
// than 999 bytes, holding a NUL byte, an unclosed double quote or a lead byte without
// its trail.
int FirstBadImportLine(const std::vector<std::string>& lines, char separator);

// The columns of a file's first line as the dialog shows them for assigning: the first
// as it stands, the others in half-width; at most 300. 1 with the columns, 0 when the file
// cannot be opened or read (nothing to show), -1 when the first line is one the import
// refuses (FirstBadImportLine): it is not shown cut. Reads no more than one line can hold.
int ReadImportFirstLine(const std::string& path, char separator, std::vector<std::string>* columns);

// A text cut to n bytes on a character boundary without trailing blanks.
std::string ImportCut(const std::string& text, size_t n);

// The smallest number 1..limit that none of the values uses; 0 when all are used.
int SmallestFreeNumber(const std::vector<int>& used, int limit);

// One import into construction material `group` (trade, kind) and its type index `kindIndex`.
struct GaibuImportJob {
  int trade = 1, kind = 2;
  std::string file;                 // suite path
  int assign[kImportItems];         // column per item, -1 none
  char separator = ',';
  bool halfWidth = false;           // 名称 and 規格 made half-width upper case
  GaibuImportJob() {
    for (int& a : assign) a = -1;
  }
};

// What the import shows: message boxes through the owner (tests answer them).
struct GaibuImportResult {
  bool written = false;     // something was written
  bool ranToEnd = false;    // "取り込みが終了しました。" may follow
  int linesImported = 0;
  std::vector<int> typesWritten;    // codes of the types that received names
};

// The types of a construction material, reloaded after each change.
using ReloadKinds = std::function<void()>;

// Runs the import of job into the type at kindIndex of group (kinds: the group's types
// as loaded, updated when overflow types are added). Messages go to owner.
GaibuImportResult ImportGaibuFile(HWND owner, const GaibuImportJob& job, const ZaiGroupRec& group,
                                  std::vector<ZaiKindRec>& kinds, int kindIndex);

// Adds a type named name to the group's types (smallest free code 1..150) and writes
// them; the new index, -1 when there is no room (nothing written), -2 when the write failed
// (what it could not write and why in *whyNot, as GaibuWhyNot says it).
int AddImportKind(std::vector<ZaiKindRec>& kinds, const ZaiGroupRec& group, const std::string& name, int trade,
                  int kind, std::string* whyNot = nullptr);
// Adds a construction material (smallest free code and smallest free file number 1..500);
// the new index, -1 when there is no room, -2 when the write failed (*whyNot as above).
int AddImportGroup(std::vector<ZaiGroupRec>& groups, const std::string& name, int trade, int kind,
                   std::string* whyNot = nullptr);
// Deletes the construction material at index with its types and names; false when a write
// failed (*whyNot as above, of the first write that failed).
bool DeleteImportGroup(std::vector<ZaiGroupRec>& groups, int index, int trade, int kind,
                       std::string* whyNot = nullptr);
