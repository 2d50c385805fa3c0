// Mode cursors drawn in text for a program's resources: the arrow in the upper left of a
// 16 x 16 cursor and a 7 x 7 mark of the mode in the lower right ('X' black, anything
// else white). A program keeps one set for its whole run and hands `res` to its
// resource tables.
#pragma once
#include <string>
#include <vector>

#include "plat/resources.h"

namespace ferrow3 {

struct CursorMark {
  int id;                 // the cursor resource id
  const char* rows[7];
};

class MarkCursorSet {
 public:
  MarkCursorSet(const CursorMark* marks, int count) {
    for (int i = 0; i < count; ++i) rows_.push_back(ArrowWithMark(marks[i].rows));
    for (auto& r : rows_) {
      std::vector<const char*> p;
      for (auto& line : r) p.push_back(line.c_str());
      ptrs_.push_back(p);
    }
    for (auto& p : ptrs_) arts_.push_back(plat::CursorArt{0, 0, p.data(), 16});
    for (int i = 0; i < count; ++i) res_.push_back(plat::CursorRes{marks[i].id, nullptr, &arts_[(size_t)i]});
  }
  MarkCursorSet(const MarkCursorSet&) = delete;
  MarkCursorSet& operator=(const MarkCursorSet&) = delete;
  const plat::CursorRes* res() const { return res_.data(); }
  int count() const { return (int)res_.size(); }

 private:
  static std::vector<std::string> ArrowWithMark(const char* const mark[7]) {
    static const char* const kArrow[9] = {"X........", "XX.......", "X.X......", "X..X.....", "X...X....",
                                          "X....X...", "X..XXX...", "X.X......", "XX......."};
    std::vector<std::string> rows(16, std::string(16, ' '));
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const char c = kArrow[y][x];
        rows[y][x] = c == 'X' ? 'X' : (x <= y && c == '.' && x < 6 ? '.' : ' ');
      }
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) rows[9 + y][9 + x] = mark[y][x] == 'X' ? 'X' : '.';
    return rows;
  }
  std::vector<std::vector<std::string>> rows_;
  std::vector<std::vector<const char*>> ptrs_;
  std::vector<plat::CursorArt> arts_;
  std::vector<plat::CursorRes> res_;
};

}  // namespace ferrow3
