// The layout readers on any bytes: a layout file in the layout folder and a contents file
// read through a stream, with the callers' array sizes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "plat/files.h"
#include "fuzzsupport.h"
#include "plat/paths.h"
#include "rovena3/rovena3.h"

namespace {
std::string Folder() {
  // In the process's private installation, which goes when the process ends.
  static const std::string folder = [] {
    uldra::fuzz::WriteSuiteFile("C:\\LYT\\.keep", "", 0);
    return std::string("C:\\LYT\\");
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = Folder();
  CString name;
  GetLayoutFile(0, &name, 1, 2, 5, 0, 0, 1, 1, 0);
  plat::WriteWholeFile(folder + name.c_str(), bytes);
  static std::unique_ptr<LytContent[]> contents(new LytContent[LYT_MAX_CONTENTS]);
  LytSheetBlock sheet;
  int count = 0;
  ReadLayoutFile(folder.c_str(), &count, contents.get(), &sheet, 1, 2, 5, 0, 0, 1, 0, 1);

  FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
  if (f) {
    LytContent frames[LYT_MAX_FREE_FRAMES];
    ReadLayoutFileContents(f, &count, frames, LYT_MAX_FREE_FRAMES);
    fclose(f);
  }
  return 0;
}
