// Writes the installation medium that 標準ﾏｽﾀ installs from: the archives of the standard
// masters, the other masters, symbols, postal codes, layout sets and sounds, each made
// by the suite's archiver from what a new installation starts with.
//   makemedium <data/install host folder> <medium host folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "unlha32/unlha32.h"

namespace {

const char* const kTrades[] = {"電気", "水道", "設備", "建築"};

std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

// Half a second of silence, 8 kHz mono 8-bit PCM.
std::string SilentWav() {
  const std::string data(4000, (char)0x80);
  const std::string fmt = Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(8000, 4) + Le(1, 2) + Le(8, 2);
  const std::string body = "WAVEfmt " + Le(16, 4) + fmt + "data" + Le((uint32_t)data.size(), 4) + data;
  return "RIFF" + Le((uint32_t)body.size(), 4) + body;
}

// An archive of the plain files of folder (no sub-folders), written anew.
bool Archive(const std::string& archive, const std::string& folder) {
  DeleteFile(archive.c_str());
  char cwd[1024] = {};
  _getcwd(cwd, sizeof cwd);
  if (_chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "makemedium: no folder %s\n", plat::HostPath(folder).c_str());
    return false;
  }
  char out[256] = {};
  const int r = ArcCommand(nullptr, ("a \"" + archive + "\" *.*").c_str(), out, sizeof out);
  _chdir(cwd);
  if (r != 0) std::fprintf(stderr, "makemedium: %s: %s\n", plat::HostPath(archive).c_str(), out);
  return r == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makemedium <data/install folder> <medium folder>\n");
    return 2;
  }
  plat::SetDrive('Z', "/");
  const std::string data = plat::SuitePath(argv[1]) + "\\";
  plat::MakeDirs(plat::SuitePath(argv[2]));
  const std::string medium = plat::SuitePath(argv[2]) + "\\";
  if (data.size() < 3 || medium.size() < 3) return 1;
  const std::string mst = medium + "ﾏｽﾀ\\", mail = medium + "郵便番号\\", layout = medium + "形式\\",
                    wave = medium + "音声\\";
  for (const std::string& f : {mst, mail, layout, wave}) plat::MakeDirs(f);

  bool ok = true;
  for (int t = 1; t <= 4; ++t) {
    const std::string trade = data + "MASTER\\" + kTrades[t - 1] + "\\";
    ok = Archive(mst + "MASTER2" + std::to_string(t) + ".LZH", trade + "2") && ok;
    ok = Archive(mst + "SONOTA" + std::to_string(t) + ".LZH", trade) && ok;
  }
  ok = Archive(mst + "BMP.LZH", data + "BMP") && ok;
  ok = Archive(mail + "mail.lzh", data + "MAIL") && ok;
  // One layout set until there are others: the same in all three.
  for (int n = 1; n <= 3; ++n) ok = Archive(layout + "layout" + std::to_string(n) + ".lzh", data + "LAYOUT") && ok;
  if (plat::IsDirectory(data + "WAV")) {
    ok = Archive(wave + "wave.lzh", data + "WAV") && ok;
  } else {
    const std::string work = medium + "work-wav\\";
    plat::MakeDirs(work);
    ok = plat::WriteWholeFile(work + "silent.wav", SilentWav()) && Archive(wave + "wave.lzh", work) && ok;
    plat::RemoveTree(work);
  }
  return ok ? 0 : 1;
}
