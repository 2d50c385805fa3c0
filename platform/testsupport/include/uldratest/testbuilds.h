// What tests run in place of the installed: the library folder a test names for a while,
// and the CAD stand-in built for tests. Never installed.
#pragma once
#include <string>

namespace plat::test {

// While it lives, the suite loads its libraries by name from `folder` (a host folder) in
// this test program instead of the installation's library folder: a test's way to have a
// library missing, or to load another build of it (libraryfolder.cpp).
class LibraryFolderAs {
 public:
  explicit LibraryFolderAs(const std::string& folder);
  ~LibraryFolderAs();
  LibraryFolderAs(const LibraryFolderAs&) = delete;
  LibraryFolderAs& operator=(const LibraryFolderAs&) = delete;
 private:
  bool had_ = false;
  std::string saved_;
};

// The CAD stand-in as tests start it (<tests' library folder>/cad/main): the installed
// one's code, doing what the test asks of it in the environment it is started with
// ($ULDRA_CAD_CLOSE_MS, $ULDRA_CAD_SHOT, $ULDRA_CAD_SAVE, $ULDRA_CAD_CRASH,
// $ULDRA_CAD_LAYOUT: seams/cadasks.cpp).
std::string CadStandIn();

}  // namespace plat::test
