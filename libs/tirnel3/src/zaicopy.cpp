// Copies of work kinds and materials, within one master set and between folders.
#include <string>
#include <vector>

#include "mstfile.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "zaimst_internal.h"

using namespace tirnel3::mst;

namespace {

// Code of four columns; "" when the code needs more (it would shift every later column).
std::string Code4(long code) {
  // The width in the format is a minimum, so the length check does the work: 12 gives "12  " and
  // passes, while 12345 gives five characters and comes back as "".
  const std::string s = crt_format("%-*ld", 4, code);
  return s.size() == 4 ? s : "";
}

// The rest of a line from column col, with its line feed.
std::string RestFrom(const std::string& piece, size_t col) {
  // A piece that ends at or before col yields just the line feed, so a copied short line is its
  // new code alone. The line feed is added here even when the piece had none.
  const std::string line = Chomp(piece);
  return (col < line.size() ? line.substr(col) : "") + "\n";
}

// The item line with a new group code (19-column prefix: CAD code, letters, group), or
// also a new kind code (23 columns); "" after the box with errorCode when a code does not
// fit its four columns.
std::string ItemCopy(const std::string& piece, long group, const long* kind, int errorCode) {
  // A refused line yields "", so callers can append the result without a test of their own. The
  // box appears once for each line refused.
  const std::string line = Chomp(piece);
  std::string prefix = crt_format("%-*s%-*s%-*s%-*ld", 13, Field(line, 0, 13).c_str(), 1,
                                  Field(line, 13, 1, true).c_str(), 1,
                                  Field(line, 14, 1, true).c_str(), 4, group);
  if (kind) prefix += crt_format("%-*ld", 4, *kind);
  // A code that is too wide shows up as a longer prefix: group 12345 makes 20 columns instead of
  // 19. The same number then tells RestFrom where the untouched part of the line begins, so prefix
  // and rest join without gap or overlap.
  const size_t expected = kind ? 23 : 19;
  if (prefix.size() != expected) {
    ShowUpdateError(errorCode);
    return "";
  }
  return prefix + RestFrom(piece, expected);
}

// Appends lines at the end of the destination (through a temporary file).
bool Append(const std::string& path, const std::string& lines) {
  // The callback passes every existing piece through unchanged, and the new lines follow as the
  // tail of the rewrite.
  return Rewrite(path, kMasterLineMax, [](const std::string& piece, std::string& out) { out += piece; },
                 lines);
}

}  // namespace

// Copies a group's work kinds to another group code in the same file. Each copy stands directly
// behind its original and keeps everything from column 4 on, kind code included: copying group 12
// to 15 turns "12  3   ..." into that line followed by "15  3   ...". Lines already under newGroup
// stay, so a repeated copy adds duplicates.
int CopyZaiMst2_1(int sourceGroup, int newGroup, int trade, int set) {
  const std::string path = KindsFile(Folder(trade, set));
  // No file means no kinds to copy, which counts as success here. CopyZaiMst2_3 returns 0 in that
  // case.
  if (!plat::FileExists(path)) return 1;
  const std::string code = Code4(newGroup);
  if (code.empty()) {
    // Refused whole, as the item copies refuse a code of more than four columns.
    ShowUpdateError(4);
    return 0;
  }
  return Rewrite(path, kMasterLineMax,
                 [&](const std::string& piece, std::string& out) {
                   out += piece;
                   if (KindLineGroup(Chomp(piece)) == sourceGroup) out += code + RestFrom(piece, 4);
                 })
             ? 1
             : 0;
}

// Adds the kinds of one group to the end of another folder's file. Both files must exist already.
// A source without lines of the group still rewrites the destination, and the result is that of
// the rewrite.
int CopyZaiMst2_3(const CString& destFolder, int destGroup, const CString& sourceFolder,
                  int sourceGroup) {
  const std::string dest = KindsFile(destFolder.str());
  const std::string source = KindsFile(sourceFolder.str());
  if (!plat::FileExists(dest) || !plat::FileExists(source)) return 0;
  const std::string code = Code4(destGroup);
  if (code.empty()) {
    ShowUpdateError(1);
    return 0;
  }
  std::vector<std::string> pieces;
  // The source is read completely before the destination is rewritten, so both folders may be the
  // same.
  if (!ReadPieces(source, kMasterLineMax, pieces)) return 0;
  std::string lines;
  for (const std::string& piece : pieces)
    if (KindLineGroup(Chomp(piece)) == sourceGroup) lines += code + RestFrom(piece, 4);
  return Append(dest, lines) ? 1 : 0;
}

int CopyZaiMst2_2(int destTrade, int destSet, int destGroup, int sourceTrade, int sourceSet,
                  int sourceGroup) {
  return CopyZaiMst2_3(Folder(destTrade, destSet), destGroup, Folder(sourceTrade, sourceSet),
                       sourceGroup);
}

// The meaning of newCode depends on kindCode. With -1 it is a group code, and every line of the
// group is copied with its kinds kept. Otherwise it is a kind code, and the group stays: group 12,
// kind 3, newCode 7 leaves the 12/3 lines and puts a 12/7 copy behind each. The material numbers
// from column 23 on are copied as they are.
int CopyZaiMst3_1(int fileNo, int groupCode, int kindCode, int newCode, int trade, int set) {
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (!CreateIfMissing(path)) return 0;
  return Rewrite(path, kMasterLineMax,
                 [&](const std::string& piece, std::string& out) {
                   out += piece;
                   const std::string l = Chomp(piece);
                   if (ItemLineGroup(l) != groupCode) return;
                   if (kindCode == -1) {
                     out += ItemCopy(piece, newCode, nullptr, 4);
                   } else if (ItemLineKind(l) == kindCode) {
                     const long kind = newCode;
                     out += ItemCopy(piece, ItemLineGroup(l), &kind, 5);
                   }
                 })
             ? 1
             : 0;
}

// Recodes a whole item file, whatever groups its lines carry, and makes the result the content of
// the destination instead of adding to it.
int CopyZaiMst3_2(int destFileNo, int sourceFileNo, int newGroup, int trade, int set) {
  const std::string folder = Folder(trade, set);
  const std::string source = ItemFile(folder, sourceFileNo);
  if (!CreateIfMissing(source)) return 0;
  std::vector<std::string> pieces;
  if (!ReadPieces(source, kMasterLineMax, pieces)) return 0;
  const std::string code = crt_format("%-*ld", 4, (long)newGroup).substr(0, 4);
  std::string content;
  for (const std::string& piece : pieces) {
    std::string line = Chomp(piece);
    // The group starts at column 15, and std::string::replace throws when its position lies past
    // the end. Shorter lines are therefore passed on unchanged.
    if (line.size() >= 15) {
      if (line.size() < 19) line.resize(19, ' ');
      line.replace(15, 4, code);
    }
    content += line + "\n";
  }
  return Replace(ItemFile(folder, destFileNo), content) ? 1 : 0;
}

// Appends the selected materials to another item file. With sourceKind -1 the whole group is
// taken, its kind codes are kept and destKind is not used; otherwise one kind is taken and gets
// both new codes. The two cases report a code that does not fit under different error numbers, 1
// and 2.
int CopyZaiMst3_4(const CString& destFolder, int destFileNo, int destGroup, int destKind,
                  const CString& sourceFolder, int sourceFileNo, int sourceGroup, int sourceKind) {
  // File number -1 selects the single unnumbered item file of the source folder. The destination
  // is a numbered one in either case.
  const std::string source = sourceFileNo == -1 ? sourceFolder.str() + "zairyou3.mst"
                                                 : ItemFile(sourceFolder.str(), sourceFileNo);
  const std::string dest = ItemFile(destFolder.str(), destFileNo);
  if (!CreateIfMissing(source) || !CreateIfMissing(dest)) return 0;
  std::vector<std::string> pieces;
  if (!ReadPieces(source, kMasterLineMax, pieces)) return 0;
  size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  std::string lines;
  // Recoding hardly changes a line's length, so the size of the source is enough room even when
  // every line is selected.
  lines.reserve(size);
  const long kind = destKind;
  for (const std::string& piece : pieces) {
    const std::string l = Chomp(piece);
    if (ItemLineGroup(l) != sourceGroup) continue;
    if (sourceKind == -1) {
      lines += ItemCopy(piece, destGroup, nullptr, 1);
    } else if (ItemLineKind(l) == sourceKind) {
      lines += ItemCopy(piece, destGroup, &kind, 2);
    }
  }
  return Append(dest, lines) ? 1 : 0;
}

int CopyZaiMst3_3(int destTrade, int destSet, int destFileNo, int destGroup, int destKind,
                  int sourceTrade, int sourceSet, int sourceFileNo, int sourceGroup,
                  int sourceKind) {
  return CopyZaiMst3_4(Folder(destTrade, destSet), destFileNo, destGroup, destKind,
                       Folder(sourceTrade, sourceSet), sourceFileNo, sourceGroup, sourceKind);
}
