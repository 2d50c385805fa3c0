// What the converter targets share: the target installation each input converts into, the
// source files each input lays, and the clearing up at the input's end.
//
// Every input starts from the same folders: the target is laid anew as its settings file
// alone, and whatever the input laid or the run made is taken away again before the input
// ends. The suite then holds the same remembered folder listings after an input as before
// it, so that an input allocates no more than it frees and libFuzzer has no reason to run
// it a second time in search of a leak.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzzsupport.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"

namespace morvelfuzz {

constexpr const char* kTarget = "C:\\NEW\\";
constexpr const char* kSource = "C:\\OLD\\";

// A source file with the given bytes, written in place: how the source's files came to
// be is no matter to the converter, and a rewrite in place neither syncs nor renames. A
// name the host cannot take (an input's stem) is left out, as the suite's writer would.
inline void Lay(const std::string& suitePath, const std::string& bytes) {
  const std::filesystem::path host = plat::HostPath(suitePath);
  if (host.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The target installation as its settings file alone.
inline void LayTarget() {
  Lay("C:\\NEW\\pirsel1.ini", "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
}

// Takes the target away with the boxes the input showed. The look-up at the end lets the
// suite forget the listings of the folders that went, within the input.
inline void ClearUp(plat::MessageBoxScript& boxes) {
  plat::RemoveTree("C:\\NEW");
  boxes.Clear();
  plat::FileExists(kTarget);
}

// Seeds: an older installation of the given version laid by the suite's generator
// (scripts/make-old-installations) from the description's members (JSON, in the suite's
// Shift-JIS here and handed to the generator in UTF-8), in the host folder it returns
// (empty when the generator failed). Its settings name the folders of the targets' source
// installation.
inline std::string MakeOldInstallation(int version, const std::string& members) {
  const std::string folder = uldra::fuzz::Root() + "/GEN" + std::to_string(version);
  const std::string spec = folder + ".json";
  std::ofstream(spec) << "{\"version\": " << version << ", \"root\": \"" << folder
                      << "\", \"suite\": \"C:\\\\OLD\\\\\", " << plat::SjisToUtf8(members) << "}";
  const std::string command = std::string("'") + ULDRA_SOURCE_DIR + "/scripts/make-old-installations' '" + spec + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "fuzz: the old installation of version %d was not made\n", version);
    return "";
  }
  return folder;
}

// The first at most limit bytes of a host file ("" when there is none).
inline std::string HostBytes(const std::string& path, size_t limit = std::string::npos) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.substr(0, limit);
}

}  // namespace morvelfuzz
