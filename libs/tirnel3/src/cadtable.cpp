// CAD-code and digitizer-panel tables built from the material master.
#include <cstdint>
#include <string>
#include <vector>

#include "mstfile.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/master.h"
#include "zaimst_internal.h"

using namespace tirnel3::mst;

namespace {

// The cast comes before the shift: a 32-bit high half shifted by 32 would lose its bits. Joined
// into one number, two times compare with a plain >.
uint64_t Ticks(const FILETIME& t) { return (uint64_t)t.dwHighDateTime << 32 | t.dwLowDateTime; }

// Last-write time of the newest file (not folder) matching pattern; 0 when none.
uint64_t NewestWrite(const std::string& pattern) {
  uint64_t newest = 0;
  WIN32_FIND_DATA data;
  HFIND h = FindFirstFile(pattern.c_str(), &data);
  if (h == INVALID_HFIND) return 0;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && Ticks(data.ftLastWriteTime) > newest)
      newest = Ticks(data.ftLastWriteTime);
  } while (FindNextFile(h, &data));
  FindClose(h);
  return newest;
}

// A missing table has time 0, so it counts as older than any dated master file. Equal times count
// as up to date.
bool OutOfDate(const char* table, int trade, int set) {
  const uint64_t master = NewestWrite(Folder(trade, set) + "zai*.mst");
  if (master == 0) return false;  // no master file: nothing to build from
  return NewestWrite(table) < master;
}

enum class Kind { kCadCode, kPanel };

bool Qualifies(Kind kind, char link) {
  if (kind == Kind::kCadCode) return link == 'A' || link == 'Z' || link == ' ';
  return link == 'Z' || link == 'B';
}

// Gathers the whole table in memory and replaces the file once at the end. The result tells
// whether the master has groups, not whether any line qualified.
int Build(const char* table, int trade, int set, Kind kind) {
  const std::string folder = Folder(trade, set);
  std::vector<ZaiGroupRec> groups(kZaiGroupMax);
  const int count = GetZaiMst1(groups.data(), trade, set);
  std::string content;
  int serial = 0;
  for (int g = 0; g < count; ++g) {
    // The item file is named by the group's file number, and the table carries that
    // number, which is what its readers open.
    const int fileNo = groups[(size_t)g].fileNo;
    std::vector<std::string> pieces;
    // A group whose item file can't be read adds no lines, and the serial runs on unbroken into
    // the next group.
    if (!ReadPieces(ItemFile(folder, fileNo), kItemLineMax, pieces)) continue;
    int index = 0;
    for (const std::string& piece : pieces) {
      const std::string line = Chomp(piece);
      const std::string code = line.substr(0, 12);
      // A line of 14 bytes or fewer has no link column; the 0 put in its place qualifies for
      // neither kind.
      const char link = line.size() > 14 ? line[14] : 0;
      if (code != "000000000000" && Qualifies(kind, link)) {
        // The CAD serial counts written lines across all groups, while the panel number is the
        // line's position in its own item file. For links A, X, Z in the first file, the CAD table
        // numbers A 0 and Z 1; the panel table holds only Z, as 2.
        const int number = kind == Kind::kCadCode ? serial++ : index;
        content += crt_format("%12s%03d%05d\n", code.c_str(), fileNo, number);
      }
      // Rejected lines are counted too, or the panel numbers would no longer point at the right
      // line of the item file.
      ++index;
    }
  }
  Replace(table, content);
  return count > 0 ? 1 : 0;
}

}  // namespace

int UpdateCadtable(int trade, int set) {
  const char* table = trade == 2 ? "cad2_1.tbl" : trade == 3 ? "cad3_1.tbl" : trade == 4 ? "cad4_1.tbl" : "cad1_1.tbl";
  if (OutOfDate(table, trade, set)) MakeCadtable(table, trade, set);
  return 1;
}

int MakeCadtable(const char* table, int trade, int set) { return Build(table, trade, set, Kind::kCadCode); }

int UpdatePavrelTable(const char* table, int trade, int set) {
  if (OutOfDate(table, trade, set)) MakePavrelTable(table, trade, set);
  return 1;
}

int MakePavrelTable(const char* table, int trade, int set) { return Build(table, trade, set, Kind::kPanel); }
