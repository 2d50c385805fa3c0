// Postal codes by address: the prefecture files of the installation's MAIL folder
// ("<system folder>MAIL\<prefecture>.csv", Shift-JIS, five comma-separated fields a record:
// code, two texts kept as they are, city, town area), and the look-ups that the address
// dialogs of every program make over them.
#pragma once
#include <string>
#include <vector>

namespace postal {

struct YuubinEntry {
  std::string code;  // digits, leading zeros may be missing
  std::string col2, col3;
  std::string city;  // 市区町村名
  std::string town;  // 町域名
};

// The town area that stands for the city's general code.
extern const char kGeneralTown[];  // "以下に掲載がない場合"

// The 47 prefectures in their code order.
const std::vector<std::string>& PrefectureNames();

// The file of a prefecture under the system folder (which ends with a backslash).
std::string PrefectureFile(const std::string& systemFolder, const std::string& prefecture);

// Reads a prefecture file; a file that cannot be opened gives no entries. Lines are read
// up to 999 bytes (cut on a character boundary); fields are cut at commas, a run of
// commas counting as one; every five fields of a line make an entry, a last short group
// has empty texts for its missing fields.
std::vector<YuubinEntry> LoadPrefecture(const std::string& path);

// Index of the first name in `names` that is a prefix of `text`, or -1.
int FirstNamePrefixOf(const std::vector<std::string>& names, const std::string& text);
// Index of the first entry of `names` that begins with `text`, or -1.
int FirstNameStartingWith(const std::vector<std::string>& names, const std::string& text);

// The distinct cities in order of first appearance; the towns of one city in file order,
// repeats kept.
std::vector<std::string> Cities(const std::vector<YuubinEntry>& entries);
std::vector<std::string> TownsOf(const std::vector<YuubinEntry>& entries, const std::string& city);

// The first entry whose city is a prefix of `text` (opening) or begins with `key`
// (search); -1 when none.
int FindCityPrefixOf(const std::vector<YuubinEntry>& entries, const std::string& text);
int FindCityStartingWith(const std::vector<YuubinEntry>& entries, const std::string& key);
// The first entry whose town is a prefix of `text`; -1 when none.
int FindTownPrefixOf(const std::vector<YuubinEntry>& entries, const std::string& text);
// Town search: with a city, the first entry whose city begins with it and whose town
// begins with `key`; with an empty city, the first whose town begins with `key`.
int FindTownStartingWith(const std::vector<YuubinEntry>& entries, const std::string& city, const std::string& key);

// "nnn-nnnn" of a code: padded on the left with zeros, the rightmost seven characters.
std::string FormatCode(const std::string& code);
// The code of the first entry whose city and town are these exactly, formatted; "" when
// none is.
std::string CodeOf(const std::vector<YuubinEntry>& entries, const std::string& city, const std::string& town);

}  // namespace postal
