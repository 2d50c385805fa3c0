/*
 * Takes outside text apart, checks and formats column values, and writes finished master sets.
 * Text comes in either whole (ReadGaibuLines) or line by line in bounded memory (GaibuLineReader),
 * and its columns go through the strict parsers, which refuse, or the lenient ones, which take
 * what they can. Work files keep the first write failure until Close() reports it. A master set is
 * collected in memory by Add() and reaches the disk only in Commit(), which stages, syncs and
 * swaps in that order. A failure on that way becomes a text of path and reason for the message
 * box.
 */
#include "gaibucommon.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <memory>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "tirnel3/fileops.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

// i counts from 0: of 5 steps, i = 2 gives 200 / 4 = 50 and i = 4 gives 100. The test for n <= 1
// also keeps the divisor from being zero.
int GaibuPercent(int i, int n) { return n <= 1 ? 100 : i * 100 / (n - 1); }

std::string GaibuFolder(const char* name) {
  std::string folder = std::string(GetWorkDrv().c_str()) + name + "\\";
  plat::MakeDirs(folder);
  return folder;
}

void ClearGaibuFolder(const std::string& folder) { deletefile(folder.c_str(), "*.*"); }

bool WriteGaibuText(const std::string& path, const std::string& text) {
  FILE* f = plat::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The result is held back so that the file is closed on a failed write too. fclose counts as
  // well, because buffered bytes may reach the disk only there.
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

bool ReadGaibuLines(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  std::string text;
  // Directories are turned away first, since on some systems one can be opened like a file and
  // fails only when read.
  if (plat::IsDirectory(path) || !plat::ReadTextFile(path, text)) return false;
  // A final line end opens no further line: "a\nb\n" gives two lines, "a\n\nb" gives three with an
  // empty one in the middle.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines->emplace_back(text, at, end - at);
    at = end + 1;
  }
  return true;
}

GaibuLineReader::GaibuLineReader(const std::string& path) {
  if (!plat::IsDirectory(path)) f_ = plat::fopen(path.c_str(), "rb");
  if (f_) buf_.resize(1 << 16);
}

GaibuLineReader::~GaibuLineReader() {
  if (f_) std::fclose(f_);
}

// Replaces the block in buf_, so it may be called only when at_ has reached len_. A short block is
// still handed out; the end is marked by a read of zero bytes.
bool GaibuLineReader::Fill() {
  if (!f_ || end_) return false;
  at_ = 0;
  len_ = std::fread(buf_.data(), 1, buf_.size(), f_);
  if (len_ < buf_.size() && std::ferror(f_)) {
    // A failed read is no end of the text: what came before it is not handed out as a
    // shorter file.
    failed_ = true;
    end_ = true;
    at_ = len_ = 0;
    return false;
  }
  if (len_ == 0) end_ = true;
  return len_ > 0;
}

// A line may span several blocks, so the loop goes on until an LF, a Ctrl-Z, the end or a read
// error. Bytes beyond keep are counted in total but not stored: a line of 70000 bytes leaves 1001
// in *line and sets *tooLong.
bool GaibuLineReader::Next(std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  const size_t keep = kGaibuLineMax + 2;   // the longest line and its CR
  size_t total = 0;
  bool any = false, ended = false;
  while (!ended) {
    if (at_ >= len_ && !Fill()) break;
    // Set by any unread byte, not by text, so an empty line between two LFs is still returned as a
    // line.
    any = true;
    const char* p = buf_.data() + at_;
    const size_t n = len_ - at_;
    const char* lf = (const char*)std::memchr(p, '\n', n);
    size_t take = lf ? (size_t)(lf - p) : n;
    // Only the bytes before the LF are searched. A Ctrl-Z behind it belongs to a later line and is
    // met by a later call.
    if (const char* z = (const char*)std::memchr(p, 0x1A, take)) {
      take = (size_t)(z - p);   // Ctrl-Z: the text ends here
      end_ = true;
      lf = nullptr;
    }
    if (line->size() < keep) line->append(p, std::min(take, keep - line->size()));
    total += take;
    // The extra 1 steps over the LF. Without one, at_ lands past len_, which makes the next round
    // call Fill().
    at_ += take + 1;
    // Drops the rest of the block after Ctrl-Z; Fill() refuses once end_ is set, so the loop then
    // stops.
    if (end_) at_ = len_ = 0;
    ended = lf != nullptr;
  }
  if (failed_ || !any) return false;
  // The CR goes only when an LF followed it and the whole line was stored; otherwise the last byte
  // kept need not be the last of the line. 999 bytes with CR LF count 1000 here and 999 after it,
  // which is not too long.
  if (ended && total <= keep && !line->empty() && line->back() == '\r') {
    line->pop_back();
    --total;
  }
  *tooLong = total > kGaibuLineMax;
  return true;
}

std::string GaibuFileName(const std::string& path) {
  // In CP932 the second byte of a character can equal the backslash, so a plain byte search could
  // split a name in the middle of a character.
  const size_t slash = plat::SjisFindLast(path, '\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowGaibuReadError(const char* caption, const std::string& file) {
  MessageBox(nullptr, (file + "を読み込めません。").c_str(), caption, MB_OK | MB_ICONERROR);
}

GaibuWorkFile::GaibuWorkFile(const std::string& path) : f_(plat::fopen(path.c_str(), "wb")), ok_(f_ != nullptr) {}

GaibuWorkFile::~GaibuWorkFile() {
  if (f_) std::fclose(f_);
}

// ok_ starts false when the file did not open, which keeps a null f_ away from fwrite, and once
// false it stays so. No Put() may follow Close().
bool GaibuWorkFile::Put(const std::string& text) {
  ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), f_) == text.size();
  return ok_;
}

// Flush and close stand before ok_ in each test, so both run even after a failed Put() and the
// handle is released. Clearing f_ keeps the destructor from closing it again.
bool GaibuWorkFile::Close() {
  if (!f_) return false;
  ok_ = std::fflush(f_) == 0 && ok_;
  ok_ = std::fclose(f_) == 0 && ok_;
  f_ = nullptr;
  return ok_;
}

bool ReadGaibuLinesIfAny(const std::string& path, std::vector<std::string>* lines) {
  if (ReadGaibuLines(path, lines)) return true;
  return !plat::FileExists(path);
}

std::string GaibuColumn(const std::string& line, size_t from, size_t width) {
  // substr throws for a start past the end of the line, so short lines are caught here.
  if (from >= line.size()) return std::string();
  return line.substr(from, width);
}

std::string GaibuField(const std::string& text, size_t width) {
  std::string s = text.size() > width ? plat::SjisCut(text, width) : text;
  // A cut that would split a character comes out one byte short, and the padding fills it: three
  // double-byte characters in width 5 give 4 bytes and a blank.
  s.resize(width, ' ');
  return s;
}

void AppendGaibuField(std::string* out, const std::string& text, size_t width) {
  const size_t n = text.size() > width ? plat::SjisCutLength(text.c_str(), width) : text.size();
  out->append(text, 0, n);
  out->append(width - n, ' ');
}

std::string GaibuTrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

namespace {
// Takes off blanks only. A tab stays in the text and makes the strict parsers refuse it.
std::string Stripped(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

// What the number at the start of s holds: with decimal, an optional sign and at most one
// decimal point among the digits; without, digits only. A code read leniently stops taking
// digits once its value passes 100000000 (no column holds more than nine digits).
struct Scanned {
  double value = 0;
  size_t digits = 0;
  size_t end = 0;   // the first byte not taken
};
// Skips no leading blanks; callers strip them when they may occur. It takes what it can and leaves
// the judgement to the caller: "12a" gives 12 with end 2, and a lone sign or point gives digits 0.
Scanned ScanNumber(const std::string& s, bool decimal, bool capped) {
  Scanned n;
  size_t i = 0;
  const bool negative = decimal && i < s.size() && s[i] == '-';
  if (decimal && i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t first = i;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      // Tested before a digit is taken, so the largest possible result is 1000000009, which still
      // fits a 32-bit long.
      if (capped && n.value > 100000000) break;
      ++n.digits;
      if (!decimal) n.value = n.value * 10 + (s[i] - '0');
    } else if (decimal && s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  n.end = i;
  // from_chars takes no sign; it reads in the C locale whatever the process has.
  if (decimal && n.digits) std::from_chars(s.data() + first, s.data() + i, n.value);
  if (negative) n.value = -n.value;
  return n;
}
}  // namespace

// Leading zeros count towards width: "0012" is refused for width 3. Nine digits at most keep the
// value within a 32-bit long, and *value is left alone on false.
bool ParseGaibuCode(const std::string& text, size_t width, long* value) {
  std::string s = Stripped(text);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = Stripped(s.substr(1, s.size() - 2));
  const Scanned n = ScanNumber(s, false, false);
  if (n.digits == 0 || n.end != s.size() || n.digits > width || n.digits > 9) return false;
  *value = (long)n.value;
  return true;
}

bool ParseGaibuNumber(const std::string& text, double* value) {
  const std::string s = Stripped(text);
  if (s.empty()) {
    *value = 0;
    return true;
  }
  const Scanned n = ScanNumber(s, true, false);
  // The scan must have used the whole text: "1.2.3" stops at the second point and is refused, as
  // is "-" for want of a digit.
  if (n.digits == 0 || n.end != s.size()) return false;
  *value = n.value;
  return true;
}

long GaibuLeadingNumber(const std::string& text) { return (long)ScanNumber(text, false, true).value; }

bool GaibuFitsFixed(double value, int decimals, int width) {
  // Digits before the point: width less the point, the decimals and a sign.
  const int whole = width - decimals - (decimals > 0 ? 1 : 0) - (value < 0 ? 1 : 0);
  if (whole < 1) return false;
  double limit = 1;
  for (int i = 0; i < whole; ++i) limit *= 10;
  // Printing rounds, so half a unit of the last place is added before the comparison. With width 8
  // and 2 decimals the limit is 100000: 99999.99 fits, while 99999.996 would print as 100000.00
  // and is refused.
  double half = 0.5;
  for (int i = 0; i < decimals; ++i) half /= 10;
  return (value < 0 ? -value : value) + half < limit;
}

std::string GaibuFixed(double value, int decimals, int width) {
  // Whole numbers, the common case of price data, need no general formatter.
  if (value == (double)(long long)value && value > -1e15 && value < 1e15) {
    std::string s = std::to_string((long long)value);
    if (decimals > 0) s += "." + std::string((size_t)decimals, '0');
    // Pads but does not cut: 12 with 2 decimals and width 8 gives "12.00" and three blanks, while
    // a value that is too wide lengthens the column. GaibuFitsFixed tells that beforehand.
    if ((int)s.size() < width) s.append((size_t)width - s.size(), ' ');
    return s;
  }
  return crt_format("%-*.*f", width, decimals, value);
}

long GaibuAtol(const std::string& text) {
  std::string s = Stripped(text);
  // Only the opening quote needs removing, as the scan stops by itself at the closing one.
  if (!s.empty() && s[0] == '"') s.erase(0, 1);
  return GaibuLeadingNumber(s);
}

void ShowGaibuLineError(const char* caption, const std::string& file, int line) {
  MessageBox(nullptr, crt_format("%sの%d行目が正しくありません。", file.c_str(), line).c_str(), caption,
             MB_OK | MB_ICONERROR);
}

void ShowGaibuLimitMessage(int leftOut) {
  if (leftOut <= 0) return;
  MessageBox(nullptr, crt_format("マスタの上限を超えた%d件は書き込んでいません。", leftOut).c_str(), "確認",
             MB_OK | MB_ICONINFORMATION);
}

void CutGaibuText(char* dst, size_t cap, const std::string& text, size_t bytes) {
  plat::SjisCopyCut(dst, plat::SjisCut(text, bytes).c_str(), cap);
}

bool AddGaibuGroups(const std::vector<std::string>& lines, long (*codeOf)(const std::string&), GaibuMasterSet* set,
                    GaibuGroups* groups, int* leftOut) {
  std::string mst1;
  char line[300];
  for (const std::string& l : lines) {
    const long code = codeOf(l);
    // Comes before the limit test, so a repeat of a code already numbered is not counted as left
    // out. A code past the limit is not remembered, and each of its lines counts.
    if (groups->numberOf.count(code)) continue;
    if ((int)groups->codes.size() == kZaiGroupMax) {
      ++*leftOut;
      continue;
    }
    const int n = (int)groups->codes.size() + 1;
    ZaiGroupRec g{};
    g.groupCode = n;
    g.fileNo = (int16_t)n;
    CutGaibuText(g.name, sizeof g.name, GaibuColumn(l, 10, 80), 59);
    // Both containers grow together: the code of number n is codes[n - 1].
    groups->numberOf[code] = n;
    groups->codes.push_back(code);
    mst1 += FormatMst1(line, &g);
  }
  if (groups->codes.empty()) {
    MessageBox(nullptr, "書き込みエラー。", plat::ProgramTitle().c_str(), MB_OK);
    return false;
  }
  set->Add("zairyou1.mst", mst1);
  return true;
}

bool GaibuItemStepCancelled(GaibuProgress* progress, int i, int n) {
  if (!progress) return false;
  progress->Text("小分類を作成しています。");
  progress->Percent(GaibuPercent(i, n));
  return progress->Cancelled();
}

std::string GaibuWriteFailedText(const std::string& whyNot) {
  return "マスタの書き込みに失敗しました。" + (whyNot.empty() ? "" : "\n" + whyNot);
}

int GaibuWriteFailed(const std::string& whyNot) {
  MessageBox(nullptr, GaibuWriteFailedText(whyNot).c_str(), "ｴﾗｰ", MB_OK | MB_ICONERROR);
  return -2;
}

std::string GaibuWhyNot(const std::string& path, int err) {
  if (path.empty()) return "";
  const char* why = "";
  switch (err) {
    case EACCES:
    case EPERM: why = "書き込む権限がありません。"; break;
    case EROFS: why = "書き込みが禁止されています。"; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: why = "空き容量が足りません。"; break;
    case ENOENT:
    case ENOTDIR: why = "フォルダがありません。"; break;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: why = "媒体が取り外されました。"; break;
    case EIO: why = "媒体に書き込めません。"; break;
    default: break;
  }
  return path + "を書けません。" + why;
}

std::string GaibuWhyNot(const plat::StagedReplace& swap, const std::string& fallback, int err) {
  // A swap that failed took more steps after the one that failed (it put back what it did):
  // errno is theirs, the reason is only what the swap says of the failed step.
  const std::string& error = swap.Error();
  // When the swap gives its own error text, err is cleared and set again only if that text ends in
  // the system's message for one of these codes. Without a match the box names the path and no
  // reason.
  if (!error.empty()) err = 0;
  for (int e : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, ENOENT, ENOTDIR, ENODEV, ENXIO, ENOMEDIUM, EIO}) {
    const std::string text = std::strerror(e);
    if (error.size() >= text.size() && error.compare(error.size() - text.size(), text.size(), text) == 0) {
      err = e;
      break;
    }
  }
  return GaibuWhyNot(swap.FailedPath().empty() ? fallback : swap.FailedPath(), err);
}

std::string GaibuWhyNotOfMasterWriter() {
  const ZaiMstWriteFailure failed = LastZaiMstWriteFailure();
  return GaibuWhyNot(failed.path, failed.err);
}

GaibuMasterSet::GaibuMasterSet(const std::string& masterFolder) : folder_(masterFolder) {
  // Commit() joins folder_ and file names directly, so the backslash must be there.
  if (!folder_.empty() && folder_.back() != '\\') folder_ += '\\';
}
GaibuMasterSet::~GaibuMasterSet() = default;

void GaibuMasterSet::Add(const std::string& name, std::string text) {
  files_.emplace_back(name, std::move(text));
}

bool GaibuMasterSet::Failed(const std::string& path, int err) {
  whyNot_ = GaibuWhyNot(path, err);
  return false;
}

bool GaibuMasterSet::Failed(const plat::StagedReplace& swap, const std::string& fallback, int err) {
  whyNot_ = GaibuWhyNot(swap, fallback, err);
  return false;
}

bool GaibuMasterSet::Commit() {
  whyNot_.clear();
  // Library calls set errno on failure but do not clear it on success, so it is zeroed before each
  // step whose reason is reported.
  errno = 0;
  if (!plat::MakeDirs(folder_) && !plat::IsDirectory(folder_)) return Failed(folder_, errno);
  plat::StagedReplace swap(plat::StagingFolderFor(folder_));
  errno = 0;
  if (!swap.Begin()) return Failed(swap, swap.StagingFolder(), errno);
  // Every old file goes that the new set does not replace.
  for (const plat::FileInfo& f : plat::ListFiles(folder_ + "*.*")) {
    bool replaced = false;
    // Compared without regard to ASCII case: an old ZAIRYOU1.MST counts as replaced by
    // zairyou1.mst and is not also cleared.
    for (const auto& n : files_) replaced = replaced || plat::SjisFoldAscii(n.first) == plat::SjisFoldAscii(f.name);
    if (!f.isDir && !replaced) swap.Clear(folder_ + f.name);
  }
  std::vector<std::unique_ptr<plat::AtomicFile>> writers;
  for (const auto& f : files_) {
    const std::string staged = swap.Stage(folder_ + f.first, f.first);
    if (staged.empty()) return Failed(folder_ + f.first, 0);
    errno = 0;
    auto w = std::make_unique<plat::AtomicFile>(staged, true);
    // Each file is written and closed but not yet published; that waits until one sync has covered
    // them all.
    if (!w->ok() || !w->Write(f.second.data(), f.second.size()) || !w->Close()) return Failed(staged, errno);
    writers.push_back(std::move(w));
  }
  errno = 0;
  if (!writers.empty() && !plat::SyncFileSystemOf(swap.StagingFolder())) return Failed(swap.StagingFolder(), errno);
  for (size_t i = 0; i < writers.size(); ++i) {
    errno = 0;
    // Each file either added a writer or ended the function, so writers[i] belongs to files_[i].
    if (!writers[i]->Publish()) return Failed(swap.StagedPathOf(folder_ + files_[i].first), errno);
  }
  errno = 0;
  if (swap.Commit()) return true;
  return Failed(swap, folder_, errno);
}
