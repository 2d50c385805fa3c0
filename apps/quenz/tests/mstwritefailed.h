// What the tests of the master writes expect of the box that says a write failed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/paths.h"

// The box of a failed master write says below its first line which file or folder could not
// be written (below one of folders) and why. `why`: the reason must be given (a failed write
// of a file, the swap's journal too, always knows it).
inline void ExpectNamesWhatFailed(const std::string& text, const std::vector<std::string>& folders, bool why = false) {
  const std::string first = "マスタの書き込みに失敗しました。\n";
  ASSERT_EQ(text.rfind(first, 0), 0u) << text;
  const std::string said = text.substr(first.size());
  // Why, when the failed step says (the fault's EACCES); a swap that failed while putting
  // back what it did may name only what it could not write.
  const std::string cannot = "を書けません。";
  const size_t at = said.find(cannot);
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_GT(at, 0u) << text;
  const std::string reason = said.substr(at + cannot.size());
  EXPECT_TRUE((!why && reason.empty()) || reason == "書き込む権限がありません。") << text;
  const std::string path = said.substr(0, at);
  bool inside = false;
  // The user's list of swaps under way is written by every swap too.
  std::vector<std::string> places = folders;
  places.push_back(plat::SuitePath(plat::StateFolderHost() + "/swaps"));
  for (std::string f : places) {
    while (!f.empty() && f.back() == '\\') f.pop_back();
    inside = inside || plat::SjisFoldAscii(path).rfind(plat::SjisFoldAscii(f), 0) == 0;
  }
  EXPECT_TRUE(inside) << text;
}
