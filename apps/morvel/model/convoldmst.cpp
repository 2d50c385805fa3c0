#include "convoldmst.h"

#include <set>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

const char* const kItemFiles = "zai??" "?-3.mst";

// Old lines longer than the readers take arrive in pieces. Item lines of the readers'
// layout are 251 bytes, so they are read whole up to the same 999 as the others.
constexpr size_t kGroupPiece = 999, kItemPiece = 999;

// Converts every line of source into target through convert. A source that does not
// exist gives an empty target; one that exists and cannot be read is counted and leaves
// the target as it was.
template <class Convert>
bool ConvertLines(ConvRun& run, const std::string& target, const std::string& source, size_t piece,
                  Convert convert) {
  std::string text;
  if (plat::FileExists(source)) {
    if (plat::IsDirectory(source) || !plat::ReadTextFile(source, text)) {
      run.Skip(source + " (読めません)");
      return true;
    }
  }
  const std::string staged = run.Out(target);
  plat::AtomicFile out(staged, true);
  std::string lines;
  for (const std::string& line : SplitOldLines(text, piece)) lines += convert(line);
  if (staged.empty() || !out.ok() || !out.Puts(lines.c_str()) || !out.Close() || !out.Publish())
    return run.Stop("[" + target + "]を書けません。");
  return true;
}

}  // namespace

std::vector<std::string> SplitOldLines(const std::string& text, size_t piece) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (piece && stop - at > piece) {
      lines.push_back(text.substr(at, piece));
      at += piece;
    } else {
      lines.push_back(text.substr(at, stop - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
  }
  return lines;
}

bool LoadOldReader(ConvRun& run, OldMstLibrary& reader) {
  if (reader.Load()) return true;
  const std::string text = std::string(OldMstReaderFile(reader.reader())) + "が見つかりません。旧マスタを変換できません。";
  MessageBox(run.f.owner, text.c_str(), "エラー", MB_OK);
  return false;
}

bool ConvZaiMst1(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  return ConvertLines(run, target + "zairyou1.mst", source + "zairyou1.mst", kGroupPiece,
                      [&](const std::string& line) { return reader.GroupLine(line); });
}

bool ConvZaiMst2(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  return ConvertLines(run, target + "zairyou2.mst", source + "zairyou2.mst", kGroupPiece,
                      [&](const std::string& line) { return reader.KindLine(line); });
}

bool ConvZaiMst3(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  std::set<std::string> sourceNames;
  for (const plat::FileInfo& f : plat::ListFiles(source + kItemFiles)) {
    if (f.isDir) continue;
    if (!IsPlainName(f.name)) {
      run.Skip(source + f.name + " (名前が使えません)");
      continue;
    }
    sourceNames.insert(plat::SjisFoldAscii(f.name));
    if (!ConvertLines(run, target + f.name, source + f.name, kItemPiece,
                      [&](const std::string& line) { return reader.ItemLine(line, OldLetters::Zero); }))
      return false;
  }
  for (const plat::FileInfo& f : plat::ListFiles(target + kItemFiles))
    if (!f.isDir && !sourceNames.count(plat::SjisFoldAscii(f.name))) run.Remove(target + f.name);
  return true;
}

bool ConvOldMasters(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  return ConvZaiMst1(run, reader, target, source) && ConvZaiMst2(run, reader, target, source) &&
         ConvZaiMst3(run, reader, target, source);
}
