// Writes the installation medium that 標準ﾏｽﾀ installs from: the archives of the standard
// masters, the other masters, symbols, postal codes, layout sets and sounds, each made
// by the suite's archiver from what a new installation starts with, and a small sample of
// the two publishers' price data (fictitious, made here) for the price-data readers.
//   makemedium <data/install host folder> <medium host folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

std::string Pad(const std::string& s, size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// The sample classes: class and sub-class code, name, whether mechanical, and its types.
struct SampleClass {
  int cls, sub;
  const char* name;
  bool mechanical;
  const char* types[3];
};
const SampleClass kSamples[] = {
    {100, 1001, "幹線ケーブル", false, {"CV", "VVF", "IV"}},
    {100, 1002, "電線管", false, {"PF管", "CD管", "金属管"}},
    {5, 12, "照明器具", false, {"LED", "非常灯", nullptr}},
    {200, 1, "配管材", true, {"鋼管", "樹脂管", "継手"}},
    {200, 2, "弁類", true, {"仕切弁", "逆止弁", nullptr}},
};

// One archive of the files given, through a work folder.
bool ArchiveFiles(const std::string& archive, const std::string& work,
                  const std::vector<std::pair<std::string, std::string>>& files) {
  plat::RemoveTree(work);
  plat::MakeDirs(work);
  for (const auto& f : files) plat::WriteWholeFile(work + f.first, f.second);
  const bool ok = Archive(archive, work);
  plat::RemoveTree(work);
  return ok;
}

// 積算資料: CLASS.TXT and CLASS2.TXT per archive, one price file for all classes.
bool SekisanSamples(const std::string& medium) {
  const std::string folder = medium + "積算資料\\";
  plat::MakeDirs(folder);
  std::string prices = "No,区分,ｺｰﾄﾞ,品名,規格,単位,価格,8,9,10,11,12,13,14,15,16,大分類,中分類,材種\r\n";
  bool ok = true;
  for (int kind = 0; kind < 3; ++kind) {
    std::string classes, types = "大分類中分類  材種      名称\r\n";
    for (const SampleClass& c : kSamples) {
      if ((kind == 0 && c.mechanical) || (kind == 1 && !c.mechanical)) continue;
      char head[16];
      std::snprintf(head, sizeof head, "%03d%04d", c.cls, c.sub);
      classes += std::string(head) + "   " + c.name + "\r\n";
      for (int t = 0; t < 3 && c.types[t]; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "%03d%07d%-10d ", c.cls, c.sub, t + 1);
        types += std::string(line) + c.types[t] + "\r\n";
        if (kind != 2) continue;
        for (int i = 1; i <= 3; ++i) {
          char row[256];
          std::snprintf(row, sizeof row, "%d,A,%d%d,\"%s %d号\",\"%d, 標準\",m,%d,,,,,,,,,K,%d,%d,%d\r\n", i, c.sub, t, c.types[t], i,
                        i * 10, 100 * (t + 1) + 25 * i, c.cls, c.sub, t + 1);
          prices += row;
        }
      }
    }
    const char* names[] = {"電気.lzh", "機械.lzh", "電気&機械.lzh"};
    ok = ArchiveFiles(folder + names[kind], medium + "work-price\\", {{"CLASS.TXT", classes}, {"CLASS2.TXT", types}}) && ok;
  }
  return plat::WriteWholeFile(folder + "sample.txt", prices) && ok;
}

// 全日: 全日.TXT in the fixed columns per archive and a file in the publisher's layout.
bool ZenSamples(const std::string& medium) {
  const std::string folder = medium + "全日\\";
  plat::MakeDirs(folder);
  std::string publisher = "全日 1998\r\n列見出し\r\n";
  bool ok = true;
  for (int kind = 0; kind < 2; ++kind) {
    std::string work = "全日\r\n";
    for (const SampleClass& c : kSamples) {
      if (c.mechanical != (kind == 1)) continue;
      const int a = c.cls % 100 == 0 ? c.cls / 100 : c.cls % 100, b = c.sub % 100;
      for (int t = 0; t < 3 && c.types[t]; ++t) {
        for (int i = 1; i <= 3; ++i) {
          std::vector<std::string> f(45);
          f[2] = std::to_string(a);
          f[4] = std::to_string(b);
          f[6] = std::to_string(t + 1);
          f[5] = c.name;
          f[7] = c.types[t];
          f[8] = std::string(c.types[t]) + " " + std::to_string(i) + "号";
          f[9] = std::to_string(i * 10) + "mm";
          f[12] = "m";
          for (int r = 0; r < 10; ++r) {
            f[15 + r] = std::to_string(100 * (t + 1) + 10 * i + r);
            f[34 + r] = std::to_string(150 * (t + 1) + 10 * i + r);
          }
          f[25] = "0.05";
          f[32] = "0.02";
          std::string line = Pad(f[2], 10) + Pad(f[4], 10) + Pad(f[6], 10) + Pad(f[5], 80) + Pad(f[7], 80) + Pad(f[8], 80) +
                             Pad(f[9], 80) + Pad(f[12], 10);
          for (int r = 0; r < 10; ++r) line += Pad(f[15 + r], 10);
          for (int r = 0; r < 10; ++r) line += Pad(f[34 + r], 10);
          work += line + Pad(f[25], 10) + Pad(f[32], 10) + "\r\n";
          std::string csv;
          for (size_t k = 0; k < f.size(); ++k) csv += (k ? "," : "") + f[k];
          publisher += csv + "\r\n";
        }
      }
    }
    ok = ArchiveFiles(folder + (kind ? "機械.lzh" : "電気.lzh"), medium + "work-price\\", {{"全日.TXT", work}}) && ok;
  }
  return plat::WriteWholeFile(folder + "sample.txt", publisher) && ok;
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
  ok = SekisanSamples(medium) && ok;
  ok = ZenSamples(medium) && ok;
  return ok ? 0 : 1;
}
