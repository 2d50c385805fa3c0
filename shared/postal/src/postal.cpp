/*
 * Turns the text of a prefecture file into entries and answers the look-ups of the address dialogs
 * over them. LoadPrefecture splits the text with Lines, each line with Fields, and groups the
 * fields by five. The look-ups are plain scans in file order over a vector that the caller owns,
 * so the first match wins, and an index they return is valid only for that same vector. CodeOf
 * ends the path by formatting the code of an exact city and town.
 */
#include "postal/postal.h"

#include <cstdio>
#include <cstring>

#include "plat/files.h"
#include "plat/cp932.h"

namespace postal {

const char kGeneralTown[] = "以下に掲載がない場合";

namespace {


// The size test comes first so that memcmp never reads past the end of s. An empty prefix matches
// every text.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// Cuts a line into fields at commas (never inside a double-byte character); empty fields
// do not exist.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsDBCSLeadByte(c) && i + 1 < line.size()) {
      cur.push_back(line[i]);
      cur.push_back(line[++i]);
    } else if (c == ',') {
      // Dropping empty fields moves the later ones forward: "600000,,x" gives "600000" and "x", so
      // x lands in the second column.
      if (!cur.empty()) out.push_back(cur);
      // Line ends are skipped below, so a blank line yields no fields and LoadPrefecture makes no
      // entry of it.
      cur.clear();
    } else if (c != '\r' && c != '\n') {
      cur.push_back(line[i]);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Lines of at most 999 bytes: a longer line goes on as the next one, cut between characters.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t step = (IsDBCSLeadByte(c) && i + 1 < text.size()) ? 2 : 1;
    // Tested before the character is added: with 998 bytes held, a double-byte character would
    // make 1000, so the line is cut at 998 and the character starts the next one.
    if (cur.size() + step > 999) {
      out.push_back(cur);
      cur.clear();
    }
    cur.append(text, i, step);
    // The loop adds one itself; this skips the trail byte of a pair.
    i += step - 1;
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

const std::vector<std::string>& PrefectureNames() {
  // Built once on first use, so the returned reference stays valid for later callers.
  static const std::vector<std::string> names = [] {
    const char* all =
        "北海道,青森県,岩手県,宮城県,秋田県,山形県,福島県,茨城県,栃木県,群馬県,埼玉県,千葉県,東京都,神奈川県,"
        "新潟県,富山県,石川県,福井県,山梨県,長野県,岐阜県,静岡県,愛知県,三重県,滋賀県,京都府,大阪府,兵庫県,"
        "奈良県,和歌山県,鳥取県,島根県,岡山県,広島県,山口県,徳島県,香川県,愛媛県,高知県,福岡県,佐賀県,長崎県,"
        "熊本県,大分県,宮崎県,鹿児島県,沖縄県";
    return Fields(all);
  }();
  return names;
}

std::string PrefectureFile(const std::string& systemFolder, const std::string& prefecture) {
  return systemFolder + "MAIL\\" + prefecture + ".csv";
}

std::vector<YuubinEntry> LoadPrefecture(const std::string& path) {
  std::vector<YuubinEntry> entries;
  std::string text;
  if (!plat::ReadWholeFile(path, text)) return entries;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> f = Fields(line);
    // Ten fields on a line give two entries; seven give two as well, the second with only code and
    // col2 filled. Counting restarts on each line, including the rest of a line that was cut.
    for (size_t k = 0; k < f.size(); k += 5) {
      YuubinEntry e;
      std::string* slots[5] = {&e.code, &e.col2, &e.col3, &e.city, &e.town};
      for (size_t j = 0; j < 5 && k + j < f.size(); ++j) *slots[j] = f[k + j];
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

// An empty name is a prefix of every text; it never chooses anything.
int FirstNamePrefixOf(const std::vector<std::string>& names, const std::string& text) {
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && StartsWith(text, names[i])) return static_cast<int>(i);
  return -1;
}

int FirstNameStartingWith(const std::vector<std::string>& names, const std::string& text) {
  for (size_t i = 0; i < names.size(); ++i)
    if (StartsWith(names[i], text)) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Cities(const std::vector<YuubinEntry>& entries) {
  std::vector<std::string> cities;
  // Points into entries instead of copying; this holds because entries does not change during the
  // loop.
  std::vector<const std::string*> seen;
  for (const YuubinEntry& e : entries) {
    bool have = false;
    for (const std::string* s : seen)
      if (*s == e.city) {
        have = true;
        break;
      }
    if (!have) {
      cities.push_back(e.city);
      seen.push_back(&e.city);
    }
  }
  return cities;
}

std::vector<std::string> TownsOf(const std::vector<YuubinEntry>& entries, const std::string& city) {
  std::vector<std::string> towns;
  for (const YuubinEntry& e : entries)
    if (e.city == city) towns.push_back(e.town);
  return towns;
}

// The first match in file order wins, not the longest. "中央区銀座4丁目" finds the first entry whose city
// is "中央区".
int FindCityPrefixOf(const std::vector<YuubinEntry>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].city.empty() && StartsWith(text, entries[i].city)) return static_cast<int>(i);
  return -1;
}

int FindCityStartingWith(const std::vector<YuubinEntry>& entries, const std::string& key) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (StartsWith(entries[i].city, key)) return static_cast<int>(i);
  return -1;
}

int FindTownPrefixOf(const std::vector<YuubinEntry>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].town.empty() && StartsWith(text, entries[i].town)) return static_cast<int>(i);
  return -1;
}

// The city is compared by its beginning here, while TownsOf and CodeOf want it exact.
int FindTownStartingWith(const std::vector<YuubinEntry>& entries, const std::string& city, const std::string& key) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (StartsWith(entries[i].city, city) && StartsWith(entries[i].town, key)) return static_cast<int>(i);
  return -1;
}

// The seven zeros in front guarantee enough characters for the cut: "600000" becomes
// "0000000600000", its last seven are "0600000", and the result is "060-0000". An empty code gives
// "000-0000".
std::string FormatCode(const std::string& code) {
  std::string padded = "0000000" + code;
  std::string seven = padded.substr(padded.size() - 7);
  return seven.substr(0, 3) + "-" + seven.substr(3);
}

// If the same city and town occur more than once, the code of the first is returned.
std::string CodeOf(const std::vector<YuubinEntry>& entries, const std::string& city, const std::string& town) {
  for (const YuubinEntry& e : entries)
    if (e.city == city && e.town == town) return FormatCode(e.code);
  return "";
}

}  // namespace postal
