// Layout files: finding, reading and writing the layout of a key.
#include <new>
#include <string>
#include <vector>

#include "lytformat.h"
#include "lytnames.h"
#include "plat/files.h"
#include "rovena3/rovena3.h"
#include "tirnel3/startup.h"

using namespace rovena3;

namespace {

// Turns a layout key into a file name and finds, reads or writes that file. Reading checks the
// size, parses the whole text into local records and hands them to the caller only when everything
// was valid. Writing builds the full text in memory first, in the same line order that ParseLayout
// demands: version, key, contents, table, end mark.
void ExchangeColumns(LytSheetBlock& s, int a, int b) {
  std::swap(s.key[a], s.key[b]);
  std::swap(s.colWidth[a], s.colWidth[b]);
  std::swap(s.caption[a], s.caption[b]);
  std::swap(s.headFace[a], s.headFace[b]);
  // The line arrays are left out: their separators belong to a position in the table, not to the
  // column shown there.
  for (auto* v : {&s.headColour, &s.headSize, &s.headAlign, &s.headWeight, &s.headItalic, &s.headUnderline,
                  &s.headStrike, &s.headExtra, &s.bodyColour, &s.bodySize, &s.bodyAlign, &s.bodyWeight,
                  &s.bodyItalic, &s.bodyUnderline, &s.bodyStrike, &s.bodyComma})
    std::swap((*v)[a], (*v)[b]);
  std::swap(s.bodyFace[a], s.bodyFace[b]);
}

// Parses a whole layout file; false when it is damaged or of another version.
bool ParseLayout(const std::string& bytes, std::vector<LytContent>& contents, LytSheetBlock& sheet) {
  // Each line must end in CR LF, and the state only moves forward, so a missing, repeated or
  // misplaced line fails the parse.
  size_t pos = 0;
  int state = 0;  // 0 version, 1 key, 2 contents or table, 3 end, 4 done
  while (pos < bytes.size() && state < 4) {
    const size_t e = bytes.find("\r\n", pos);
    if (e == std::string::npos) return false;
    const std::string_view line(bytes.data() + pos, e - pos);
    pos = e + 2;
    switch (state) {
      case 0:
        if (line != kVersionLine) return false;
        state = 1;
        break;
      case 1: {
        const auto f = SplitFields(line);
        // "K" and the seven key numbers. They must be integers but are not compared with the key
        // that was asked for; the file name alone selects the layout.
        if (f.size() != 8 || f[0] != "K") return false;
        for (size_t i = 1; i < f.size(); ++i) {
          int v;
          if (!ParseInt(f[i], v)) return false;
        }
        state = 2;
        break;
      }
      case 2:
        // Content lines may be absent. The first line of another kind must be the table, which is
        // therefore required even when it has no rows.
        if (!line.empty() && line[0] == 'C') {
          // Tested before appending, because the caller's array holds 200 records.
          if ((int)contents.size() >= LYT_MAX_CONTENTS) return false;
          contents.emplace_back();
          if (!ParseContent(line, contents.back())) return false;
        } else {
          if (!ParseSheet(line, sheet)) return false;
          state = 3;
        }
        break;
      case 3:
        if (line != "E") return false;
        state = 4;
        break;
    }
  }
  // Rejects a file that stops before "E" as well as one with bytes after it.
  return state == 4 && pos == bytes.size();
}

}  // namespace

int GetLayoutFile(int, CString* fileName, int group, int orientation, int page, int docKind, int type, int detail,
                  int, int exOption) {
  try {
    std::string name;
    const bool named = LayoutFileNameOf(group, orientation, page, docKind, type, detail, exOption, name);
    // Handed out before the existence test, so the caller also learns the name of a file not yet
    // written.
    if (fileName) *fileName = name;
    if (!named) return 0;
    const std::string folder = (const char*)GetLayoutDrv();
    return plat::FileExists(JoinFolder(folder.c_str(), name)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int ReadLayoutFile(const char* folder, int* count, LytContent* contents, LytSheetBlock* sheet, int group,
                   int orientation, int page, int docKind, int type, int detail, int exOption, int callerFlag) {
  if (!count || !contents || !sheet) return -1;
  try {
    std::string name;
    std::string path;
    if (LayoutFileNameOf(group, orientation, page, docKind, type, detail, exOption, name))
      path = JoinFolder(folder, name);
    // An absent file is a normal result, 0 with an empty layout, unlike the -1 of a damaged one.
    if (path.empty() || !plat::FileExists(path) || plat::IsDirectory(path)) {
      // No layout for the key: an empty one.
      *count = 0;
      *sheet = LytSheetBlock();
      return 0;
    }
    const int64_t size = plat::FileSize(path);
    if (size < 0 || (uint64_t)size > kMaxFileBytes) return -1;
    std::string bytes;
    // The size is tested again on the bytes read, since the file may have grown after the first
    // test.
    if (!plat::ReadWholeFile(path, bytes) || bytes.size() > kMaxFileBytes) return -1;
    std::vector<LytContent> read;
    LytSheetBlock table;
    if (!ParseLayout(bytes, read, table)) return -1;
    if (callerFlag == 1) {
      // Exchanged only when both columns exist. With 数量 in column 2 and 単位 in column 3, each takes
      // the other's place along with its width, caption and fonts.
      const int qty = GetPosByKey(&table, "数量");
      const int unit = GetPosByKey(&table, "単位");
      if (qty >= 0 && unit >= 0) ExchangeColumns(table, qty, unit);
    }
    // Nothing can fail on parsing from here on. Records beyond the new count keep their old
    // values.
    for (size_t i = 0; i < read.size(); ++i) contents[i] = std::move(read[i]);
    *count = (int)read.size();
    *sheet = std::move(table);
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int WriteLayoutFile(const char* folder, int count, const LytContent* contents, const LytSheetBlock* sheet,
                    int group, int orientation, int page, int docKind, int type, int detail, int exOption) {
  if (count < 0 || count > LYT_MAX_CONTENTS || (count > 0 && !contents)) return 0;
  try {
    std::string name;
    if (!LayoutFileNameOf(group, orientation, page, docKind, type, detail, exOption, name)) return 0;
    // A null sheet is written as a table without rows, because the reader needs the table line.
    const LytSheetBlock empty;
    const LytSheetBlock& table = sheet ? *sheet : empty;
    if (table.cols < 0 || table.cols > LYT_MAX_COLS || table.rows < 0 || table.rows > LYT_MAX_ROWS) return 0;
    std::string text = std::string(kVersionLine) + "\r\nK";
    for (int v : {group, orientation, page, docKind, type, detail, exOption}) AppendInt(text, v);
    text += "\r\n";
    for (int i = 0; i < count; ++i) text += ContentLine(contents[i]) + "\r\n";
    text += SheetLine(table) + "\r\nE\r\n";
    // The result is not looked at here: if the folder could not be made, the write below fails and
    // gives 0.
    if (folder && *folder && !plat::IsDirectory(folder)) plat::MakeDirs(folder);
    return plat::WriteWholeFile(JoinFolder(folder, name), text) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
