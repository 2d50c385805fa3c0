#include "convoldmst.h"

#include <set>

#include "convsteps.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {

const char* const kItemFiles = "zai??" "?-3.mst";

// Old lines longer than the readers take arrive in pieces. Item lines of the readers'
// layout are 251 bytes, so they are read whole up to the same 999 as the others.
constexpr size_t kGroupPiece = 999, kItemPiece = 999;

// Hands each line of text (without its line feed) to take, a line longer than piece in
// pieces of piece bytes.
template <class Take>
void ForEachOldLine(const std::string& text, size_t piece, Take take) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (piece && stop - at > piece) {
      take(text.data() + at, piece);
      at += piece;
    } else {
      take(text.data() + at, stop - at);
      at = end == std::string::npos ? text.size() : end + 1;
    }
  }
}

// The buffers of a run of files, kept from one file to the next so that a master folder
// is converted without a fresh allocation (and its page faults) per file.
struct LineBuffers {
  std::string text, lines, one;
};

// Converts every line of source into target through convert. A source that does not
// exist gives an empty target; one that exists and cannot be read is counted and leaves
// the target as it was. The lines are written as they stand in a text file (CR LF) in
// one write.
template <class Convert>
bool ConvertLines(ConvRun& run, LineBuffers& b, const std::string& target, const std::string& source, size_t piece,
                  Convert convert) {
  if (run.ReadSourceText(source, b.text) == ConvRun::SourceRead::Refused) return true;
  const std::string staged = run.Out(target);
  plat::AtomicFile out(staged, false);
  b.lines.clear();
  b.lines.reserve(b.text.size() + b.text.size() / 4);
  ForEachOldLine(b.text, piece, [&](const char* at, size_t n) {
    b.one.assign(at, n);  // the readers take a terminated line
    const size_t from = b.lines.size();
    convert(b.one.c_str(), b.lines);
    for (size_t lf = b.lines.find('\n', from); lf != std::string::npos; lf = b.lines.find('\n', lf + 2))
      b.lines.insert(lf, 1, '\r');
  });
  if (staged.empty() || !out.ok() || !out.Write(b.lines.data(), b.lines.size()) || !out.Close() || !out.Publish())
    return run.Stop("[" + target + "]を書けません。");
  return true;
}

}  // namespace

std::vector<std::string> SplitOldLines(const std::string& text, size_t piece) {
  std::vector<std::string> lines;
  ForEachOldLine(text, piece, [&](const char* at, size_t n) { lines.emplace_back(at, n); });
  return lines;
}

bool LoadOldReader(ConvRun& run, OldMstLibrary& reader) {
  if (reader.Load()) return true;
  const std::string text = std::string(OldMstReaderFile(reader.reader())) + "が見つかりません。旧マスタを変換できません。";
  MessageBox(run.f.owner, text.c_str(), "エラー", MB_OK);
  return false;
}

bool ConvZaiMst1(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  LineBuffers b;
  return ConvertLines(run, b, target + "zairyou1.mst", source + "zairyou1.mst", kGroupPiece,
                      [&](const char* line, std::string& out) { reader.AppendGroupLine(line, out); });
}

bool ConvZaiMst2(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  LineBuffers b;
  return ConvertLines(run, b, target + "zairyou2.mst", source + "zairyou2.mst", kGroupPiece,
                      [&](const char* line, std::string& out) { reader.AppendKindLine(line, out); });
}

bool ConvZaiMst3(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  std::set<std::string> sourceNames;
  LineBuffers b;
  for (const std::string& name : run.ListSource(source + kItemFiles)) {
    sourceNames.insert(plat::SjisFoldAscii(name));
    if (!ConvertLines(run, b, target + name, source + name, kItemPiece,
                      [&](const char* line, std::string& out) { reader.AppendItemLine(line, OldLetters::Zero, out); }))
      return false;
  }
  for (const plat::FileInfo& f : plat::ListFiles(target + kItemFiles))
    if (!f.isDir && !sourceNames.count(plat::SjisFoldAscii(f.name))) run.Remove(target + f.name);
  return true;
}

bool ConvOldMasters(ConvRun& run, const OldMstLibrary& reader, const std::string& target, const std::string& source) {
  if (KeepTargetMasters(run, target, source, kMaterialMasters)) return true;
  return ConvZaiMst1(run, reader, target, source) && ConvZaiMst2(run, reader, target, source) &&
         ConvZaiMst3(run, reader, target, source);
}
