// What the two price-data readers share: the progress of a long step, the reader's own
// folder inside the work folder, the checks of outside lines (codes, numbers, line length),
// fixed-column fields and the write of a master set through a staging folder.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace plat {
class StagedReplace;
}

// The long steps report through this; the window layer puts a progress box behind it.
struct GaibuProgress {
  virtual ~GaibuProgress() = default;
  virtual void Text(const char* text) = 0;
  virtual void Percent(int percent) = 0;
  // Lets pending input reach the box, then true when the user confirmed 中止.
  virtual bool Cancelled() = 0;
};

// Percentage of step i of n: 100 when there is a single step.
int GaibuPercent(int i, int n);

// The reader's folder in the work folder ("GAIBU1\" or "GAIBU2\"), made when missing.
std::string GaibuFolder(const char* name);
// Removes the plain files of the reader's folder (nothing else of the work folder).
void ClearGaibuFolder(const std::string& folder);

// Longest line an outside file may have (bytes, without the line end).
enum : size_t { kGaibuLineMax = 999 };

// The line end of the work files, written as it stands.
inline constexpr char kGaibuEol[] = "\r\n";
// A work file made of text that already ends its lines with kGaibuEol; false when it could
// not be written whole.
bool WriteGaibuText(const std::string& path, const std::string& text);
// The lines of a text file read as text (CR LF as "\n"); false when it cannot be read.
bool ReadGaibuLines(const std::string& path, std::vector<std::string>* lines);
// The same for the intermediates a write reads: a missing file gives no lines and true;
// a file that is there but cannot be read gives false.
bool ReadGaibuLinesIfAny(const std::string& path, std::vector<std::string>* lines);
// A text file read one line at a time as a text stream reads it (CR LF and LF end a line,
// a CR before the LF goes, Ctrl-Z ends the text, the last line may lack its end), so that
// memory stays the same whatever the file holds: a line keeps at most kGaibuLineMax + 2 of
// its bytes, and a longer one is reported as too long.
class GaibuLineReader {
 public:
  explicit GaibuLineReader(const std::string& path);
  ~GaibuLineReader();
  GaibuLineReader(const GaibuLineReader&) = delete;
  GaibuLineReader& operator=(const GaibuLineReader&) = delete;
  bool ok() const { return f_ != nullptr; }
  // The next line without its end; false at the end of the text and after a read error.
  bool Next(std::string* line, bool* tooLong);
  // True once a read failed: the lines given so far are not the whole file.
  bool failed() const { return failed_; }

 private:
  bool Fill();
  FILE* f_ = nullptr;
  std::vector<char> buf_;
  size_t at_ = 0, len_ = 0;
  bool end_ = false;
  bool failed_ = false;
};

// "<file>を読み込めません。" with the caption of the reader: the file could not be read whole.
void ShowGaibuReadError(const char* caption, const std::string& file);

// A work file written as it is made (its text already ends its lines with kGaibuEol):
// memory stays the same however long it grows.
class GaibuWorkFile {
 public:
  explicit GaibuWorkFile(const std::string& path);
  ~GaibuWorkFile();
  GaibuWorkFile(const GaibuWorkFile&) = delete;
  GaibuWorkFile& operator=(const GaibuWorkFile&) = delete;
  // False once anything could not be written (a full disk): the caller stops.
  bool Put(const std::string& text);
  // True when the file is complete on the disk.
  bool Close();

 private:
  FILE* f_ = nullptr;
  bool ok_ = false;
};

// Columns [from, from + width) of a line; what lies past its end is empty.
std::string GaibuColumn(const std::string& line, size_t from, size_t width);
// Left-justified and blank-padded to width; a longer text is cut on a character boundary.
std::string GaibuField(const std::string& text, size_t width);
// The same appended to out without a temporary.
void AppendGaibuField(std::string* out, const std::string& text, size_t width);
// Trailing blanks removed.
std::string GaibuTrimRight(const std::string& text);
// A code: one pair of enclosing quotes dropped, blanks around it ignored, then one to
// width digits. False for anything else.
bool ParseGaibuCode(const std::string& text, size_t width, long* value);
// A price or factor: blanks around it ignored; empty gives 0; otherwise an optional sign,
// digits and at most one decimal point. False for anything else.
bool ParseGaibuNumber(const std::string& text, double* value);
// True when value printed with decimals places keeps to width characters.
bool GaibuFitsFixed(double value, int decimals, int width);
// "%-*.*f" of value as the suite prints numbers.
std::string GaibuFixed(double value, int decimals, int width);
// Decimal value of a fixed column as the readers take it (0 for a text without digits).
long GaibuAtol(const std::string& text);
// The digits at the start of text as a number (0 when it starts with none); it stops
// taking digits once the value passes 100000000. The other readers of numbers above and
// the first publisher's code readers share its scan.
long GaibuLeadingNumber(const std::string& text);

// The file name of a suite path (what follows its last backslash).
std::string GaibuFileName(const std::string& path);
// "%sの%d行目が正しくありません。" with the caption of the reader.
void ShowGaibuLineError(const char* caption, const std::string& file, int line);

// The lines of a new master set (zairyou1.mst, zairyou2.mst and the item files) written
// beside the trade's master folder and swapped in only when all of them are complete.
class GaibuMasterSet {
 public:
  explicit GaibuMasterSet(const std::string& masterFolder);
  ~GaibuMasterSet();
  // A file of the set (name inside the master folder) and its text lines.
  void Add(const std::string& name, std::string text);
  // Writes, syncs and swaps: every old file of the folder goes, the new ones come. False
  // (the old files kept) when any step failed.
  bool Commit();
  // After a Commit() that failed: what could not be written and why, for the box
  // (GaibuWriteFailed); "" when no step of the write says.
  const std::string& WhyNot() const { return whyNot_; }

 private:
  bool Failed(const std::string& path, int err);
  bool Failed(const plat::StagedReplace& swap, const std::string& fallback, int err);
  std::string folder_;
  std::vector<std::pair<std::string, std::string>> files_;
  std::string whyNot_;
};

// The construction materials of a write: one per class code of the class lines (a code
// that comes again is left out, and what passes 500 is counted in *leftOut), numbered from
// 1 in line order, written into set as zairyou1.mst with the first 59 bytes of columns
// 10-89 as name. codeOf reads a line's code. False after "書き込みエラー。" when there is none.
struct GaibuGroups {
  std::map<long, int> numberOf;   // class code -> construction-material number
  std::vector<long> codes;        // class codes in number order
};
bool AddGaibuGroups(const std::vector<std::string>& lines, long (*codeOf)(const std::string&), GaibuMasterSet* set,
                    GaibuGroups* groups, int* leftOut);
// Before the item file of construction material i of n: the step text and percentage;
// true when the user cancelled.
bool GaibuItemStepCancelled(GaibuProgress* progress, int i, int n);
// "マスタの書き込みに失敗しました。" shown, with whyNot (GaibuWhyNot) on a line of its own
// when given; the write's result -2.
int GaibuWriteFailed(const std::string& whyNot = "");
// The text of that box.
std::string GaibuWriteFailedText(const std::string& whyNot);
// What a master write could not write and why, as the box says it: "<path>を書けません。"
// and the reason of err (errno; 0 when unknown).
std::string GaibuWhyNot(const std::string& path, int err);
// The same for a step of a staged replace: the swap's FailedPath (else fallback) and, when the
// swap itself failed, the reason it gives (else err, the caller's own step's errno).
std::string GaibuWhyNot(const plat::StagedReplace& swap, const std::string& fallback, int err);
// The same for the last of tirnel3's master writers that gave 0 (LastZaiMstWriteFailure);
// "" when it failed before any file step.
std::string GaibuWhyNotOfMasterWriter();
// At most bytes bytes of text, never half a character, into a record field of cap bytes.
void CutGaibuText(char* dst, size_t cap, const std::string& text, size_t bytes);

// The limits message after a write that left records out.
void ShowGaibuLimitMessage(int leftOut);
