// The batch-printing list "prnfile.txt" that the cabinet writes into the work folder
// before it starts the estimating program to print: the count on the first line, then one
// line an estimate of eight comma-separated fields (the estimate's record number in its
// drawer, its file stem, six texts of the drawer record) followed by what identifies the
// record (a text of the record library, commas allowed), or the short form of number and
// stem only. This module is its one reader and writer.
#pragma once
#include <string>
#include <vector>

namespace prnfile {

constexpr int kMaxEntries = 150;      // one drawer, what the print dialog holds
constexpr size_t kStemMax = 31;       // bytes
constexpr size_t kTextMax = 151;      // bytes of each text
constexpr size_t kIdentityMax = 63;   // bytes of the identity

struct PrnEntry {
  int index = 0;                      // record number in the drawer
  std::string stem;
  std::string texts[6];               // customer, department, 工事名, 件名, number, creation date
  std::string identity;               // the record's identity; empty when the line has none
};

// Writes the list, replacing the file only when it is complete. A text goes out cut to its
// limit on a character boundary, an empty one as a single blank (no field is ever empty),
// and a comma inside it as "，", so that every line keeps its eight fields; the identity,
// when given, follows them after a comma. With `shortForm` each line holds number and stem
// only. False when it could not be written.
bool WritePrnFile(const std::string& path, const std::vector<PrnEntry>& entries, bool shortForm = false);

// A text as a line of the list holds it (commas made full-width, cut to its limit, a blank
// when empty): what a text read back is compared with.
std::string ListedText(const std::string& text);

// Reads the list: at most the first 150 entries; each of the first eight fields ends at a
// comma (the eighth at the line end when nothing follows) and the identity is the rest of
// the line; a line of the short form has empty texts and no identity. Fields
// are cut to their limits on a character boundary; an entry whose stem is not a plain
// file name is passed over. False when the file cannot be read.
bool ReadPrnFile(const std::string& path, std::vector<PrnEntry>& entries);

}  // namespace prnfile
