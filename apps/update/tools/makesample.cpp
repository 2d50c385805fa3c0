// Writes the sample update of data/update-sample: info.txt with every line, the archives
// (START per product kind and a picture archive) made by the suite's archiver, a plain
// file and the wizard's pictures.  makesample <host folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "unlha32/unlha32.h"

namespace {

// Little-endian bytes, lowest first, as BMP headers need: Le(54, 4) gives 36 00 00 00 in hex. Bits
// above the requested width are dropped.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

// A 24-bit picture: a vertical gradient between two colours with a band across it.
std::string Picture(int w, int h, int r0, int g0, int b0, int r1, int g1, int b1) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string bits;
  // Row 0 is the bottom one, so the first colour lies at the bottom and the second at the top.
  // Both sizes must exceed 1, as the gradient divides by w - 1 and h - 1.
  for (int y = 0; y < h; ++y) {  // bottom-up
    std::string row;
    for (int x = 0; x < w; ++x) {
      // For h = 48 the band covers rows 21 to 27; inside it the colours run from the second at the
      // left to the first at the right.
      const bool band = y > h / 2 - h / 10 && y < h / 2 + h / 10;
      const int t = band ? 255 - 255 * x / (w - 1) : 255 * y / (h - 1);
      // A 24-bit BMP stores blue, green, red.
      row += (char)((b0 * (255 - t) + b1 * t) / 255);
      row += (char)((g0 * (255 - t) + g1 * t) / 255);
      row += (char)((r0 * (255 - t) + r1 * t) / 255);
    }
    row.resize(stride, '\0');
    bits += row;
  }
  const std::string info = Le(40, 4) + Le(w, 4) + Le(h, 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
                           Le((uint32_t)bits.size(), 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
  // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
  return "BM" + Le(54 + (uint32_t)bits.size(), 4) + Le(0, 4) + Le(54, 4) + info + bits;
}

bool Write(const std::string& suitePath, const std::string& bytes) {
  // Creating the parent also brings back the work folder, which Archive removes each time.
  plat::MakeDirs(suitePath.substr(0, suitePath.rfind('\\')));
  if (!plat::WriteWholeFile(suitePath, bytes)) {
    std::fprintf(stderr, "makesample: cannot write %s\n", suitePath.c_str());
    return false;
  }
  return true;
}

// An archive of the files of `folder` (a work folder emptied afterwards).
bool Archive(const std::string& archive, const std::string& folder) {
  char cwd[1024] = {};
  _getcwd(cwd, sizeof cwd);
  // The pattern *.* is taken from the current folder, so `archive` must be a full path. The old
  // folder is restored before the work folder is deleted.
  _chdir(folder.c_str());
  char out[256] = {};
  const int r = ArcCommand(nullptr, ("a \"" + archive + "\" *.*").c_str(), out, sizeof out);
  _chdir(cwd);
  plat::RemoveTree(folder);
  if (r != 0) std::fprintf(stderr, "makesample: %s: %s\n", archive.c_str(), out);
  return r == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makesample <host folder>\n");
    return 2;
  }
  plat::MakeDirs(plat::SuitePath(argv[1]));
  const std::string dest = plat::SuitePath(argv[1]) + "\\";
  // An empty suite path leaves just the backslash.
  if (dest.size() < 2) return 1;
  const std::string work = dest + "work\\";

  std::string info;
  // Entry i is line i + 1 of info.txt. All 42 must be given: a missing one would be a null pointer
  // in the loop below.
  const char* fixed[42] = {
      "ULDRA", "ULDRA 積算", "", "", "", "", "", "", "", "", "", "", "", "", "",
      "C:\\ULDRA\\start", "1", "1", "pirsel1.ini", "1", "9.1S",
      "MAIN.BMP", "START.BMP", "DEST.BMP", "CONF.BMP",
      "積算システムを 9.1S に更新します。\t_更新の前にデータをバックアップしてください。\t_材料マスタの調整も行います。",
      "更新先として、積算システムの起動フォルダ(start)を選んでください。\t_通常は表示されたフォルダのままで結構です。",
      "積算", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
  for (const char* line : fixed) info += std::string(line) + "\r\n";
  // Fields are the disk number, 1 for an archive or 0 for a plain file, the name, and the folder
  // under the destination. START gets the product kind appended, as in START1.lzh.
  info += "1,1,START,\r\n1,1,SAMPLE,bmp\\\r\n1,0,NOTES.TXT,doc\\\r\n";
  bool ok = Write(dest + "info.txt", info);

  // START per product kind: the release note of that kind.
  for (int kind : {0, 1, 2, 99}) {
    char note[128];
    std::snprintf(note, sizeof note, "9.1S update, product kind %d\r\n", kind);
    // After the first failure the && chain writes nothing more, and the exit code becomes 1.
    ok = ok && Write(work + "UPDATE.TXT", note) && Write(work + "VERSION.TXT", "9.1S\r\n") &&
         Archive(dest + "START" + std::to_string(kind) + ".lzh", work);
  }
  ok = ok && Write(work + "update1.bmp", Picture(64, 48, 40, 90, 160, 230, 240, 250)) &&
       Write(work + "update2.bmp", Picture(64, 48, 160, 60, 40, 250, 230, 200)) &&
       Archive(dest + "SAMPLE.lzh", work);
  ok = ok && Write(dest + "NOTES.TXT", "ULDRA 9.1S\r\nsample update notes\r\n");
  // The wizard test compares the top corners of START, DEST and CONF with the last three numbers
  // given here, so change them together.
  ok = ok && Write(dest + "MAIN.BMP", Picture(320, 240, 20, 40, 90, 120, 170, 220)) &&
       Write(dest + "START.BMP", Picture(100, 150, 30, 110, 70, 200, 240, 200)) &&
       Write(dest + "DEST.BMP", Picture(100, 170, 120, 60, 30, 250, 220, 160)) &&
       Write(dest + "CONF.BMP", Picture(100, 120, 70, 50, 120, 220, 200, 250));
  return ok ? 0 : 1;
}
