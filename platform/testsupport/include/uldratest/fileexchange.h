// The ways another user exchanges a file between the walk that listed it and the archiver's
// read of it, each made at the file's name once the caller moved the file aside, and what the
// archiver says of each.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace plat::test {

struct FileExchange {
  const char* how;
  std::function<bool()> make;  // true when it stands at the name
  std::string said;
};

// host: the file's host path; named: its suite path as the archiver names it; linkTo: a host
// path of the user's that the link leads to.
inline std::vector<FileExchange> FileExchanges(const std::string& host, const std::string& named,
                                               const std::string& linkTo) {
  return {
      {"another file", [host] { return static_cast<bool>(std::ofstream(host) << "theirs"); },
       "調べた後で別のファイルに置き換えられたため、書庫に格納できません。(" + named + ")"},
      {"a link",
       [host, linkTo] {
         std::error_code ec;
         std::filesystem::create_symlink(linkTo, host, ec);
         return !ec;
       },
       "リンクは書庫に格納できません。(" + named + ")"},
      {"a FIFO", [host] { return mkfifo(host.c_str(), 0600) == 0; },
       "通常のファイルではないため、書庫に格納できません。(" + named + ")"},
  };
}

}  // namespace plat::test
