// Whole-file and single-record access to the cabinet's files.
#include "cabinet/cabinetfile.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "plat/files.h"
#include "plat/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads and writes the cabinet's fixed-size record files, as whole blocks or single slots, by
// copying structs to and from bytes, so the layout in memory is the layout on disk. Record reads
// zero the output first and check soundness, so any result but kRead leaves zeros. Writes to a
// .hik drawer do more: the marks of the records it holds now are noted in a list file beside it,
// then the drawer is written, and the list is put back if that write fails. A list that exists but
// cannot be read stops the drawer write, and the reason is kept per thread for HikListFailure.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

namespace cabinet {

// Numbers run from 0 up to and including the slot count, so an all-zero record, as an empty slot
// holds, is sound.
bool IsSoundRecord(const GrpRecord& r) {
  return r.flag <= 1 && r.grpNo <= kGrpSlots && IsPlainStemField(r.tanStem, sizeof r.tanStem);
}
bool IsSoundRecord(const TanRecord& r) {
  return r.flag <= 1 && r.tanNo <= kTanSlots && IsPlainStemField(r.hikStem, sizeof r.hikStem);
}
// Drawer records allow flags 0 to 3, where the other two kinds stop at 1.
bool IsSoundRecord(const HikRecord& r) {
  return r.flag <= 3 && r.mituIdx <= kHikSlots && IsPlainStemField(r.stem, sizeof r.stem);
}

namespace {

std::string Describe(const char* name) { return name && *name ? name : "?"; }

// The bytes go into a local block and are checked there; out receives them only when every record
// has passed, so one bad record refuses the whole block and leaves out zeroed. data needs no
// alignment.
template <class Block>
int Parse(const void* data, size_t size, Block* out, const char* name, std::string* why) {
  std::memset(out, 0, sizeof *out);
  char msg[160];
  // Tested before data is touched, which lets ReadBlock pass an empty buffer just to get this
  // message and kRefused.
  if (size != sizeof(Block)) {
    std::snprintf(msg, sizeof msg, "の大きさが %zu バイトではありません。", sizeof(Block));
    if (why) *why = Describe(name) + msg;
    return kRefused;
  }
  Block tmp;
  std::memcpy(&tmp, data, sizeof tmp);
  constexpr int n = sizeof(tmp.rec) / sizeof(tmp.rec[0]);
  for (int i = 0; i < n; ++i) {
    if (!IsSoundRecord(tmp.rec[i])) {
      // Counted from 1 for the reader: a fault in rec[5] is reported as record 6.
      std::snprintf(msg, sizeof msg, "の %d 番目の記録が正しくありません。", i + 1);
      if (why) *why = Describe(name) + msg;
      return kRefused;
    }
  }
  std::memcpy(out, &tmp, sizeof tmp);
  return kRead;
}

// kMissing means there was no file to read, kRefused that a file is there but is not a sound
// block. Callers depend on the difference.
template <class Block>
int ReadBlock(const char* path, Block* out, std::string* why) {
  std::memset(out, 0, sizeof *out);
  if (!path || !*path) return kMissing;
  int64_t size = plat::FileSize(path);
  if (size < 0 || plat::IsDirectory(path)) return kMissing;
  if (size != (int64_t)sizeof(Block)) {
    // Never read more than a block's worth of a file that is not one.
    return Parse("", 0, out, path, why);
  }
  std::string bytes;
  // Parse compares the size again, because the file may have changed since FileSize looked at it.
  if (!plat::ReadWholeFile(path, bytes)) return kMissing;
  return Parse(bytes.data(), bytes.size(), out, path, why);
}

// Returns 1 only once Commit has succeeded; any earlier failure returns 0 without committing.
template <class Block>
int WriteBlock(const char* path, const Block& block) {
  if (!path || !*path) return 0;
  plat::AtomicFile f(path);
  if (!f.ok()) return 0;
  if (!f.Write(&block, sizeof block)) return 0;
  return f.Commit() ? 1 : 0;
}

// Reads one record at slot times record size: group records are 63 bytes, so slot 2 starts at byte
// 126. The size of the whole file is not checked; a file too short to hold the slot gives
// kMissing.
template <class Rec>
int ReadSlot(const char* path, int slot, int slots, Rec* out) {
  std::memset(out, 0, sizeof *out);
  if (!path || slot < 0 || slot >= slots) return kMissing;
  FILE* f = plat::fopen(path, "rb");
  if (!f) return kMissing;
  Rec tmp;
  bool ok = std::fseek(f, (long)slot * (long)sizeof(Rec), SEEK_SET) == 0 &&
            std::fread(&tmp, 1, sizeof tmp, f) == sizeof tmp;
  std::fclose(f);
  if (!ok) return kMissing;
  if (!IsSoundRecord(tmp)) return kRefused;
  std::memcpy(out, &tmp, sizeof tmp);
  return kRead;
}

// Overwrites one record in place. 0 means no file was opened for writing; -1 means the slot is out
// of range or the write failed after opening, when the record on disk may be partly changed.
template <class Rec>
int WriteSlot(const char* path, int slot, int slots, const Rec& rec) {
  if (!path || !*path) return 0;
  if (slot < 0 || slot >= slots) return -1;
  if (plat::IsDirectory(path)) return 0;
  // "r+b" opens only an existing file and keeps its other records; a write mode that creates would
  // truncate them.
  FILE* f = plat::fopen(path, "r+b");
  if (!f) return 0;
  // stdio buffers the bytes, so a full disk may show only at fflush or fclose; both must succeed
  // before 1 is returned.
  bool ok = std::fseek(f, (long)slot * (long)sizeof(Rec), SEEK_SET) == 0 &&
            std::fwrite(&rec, 1, sizeof rec, f) == sizeof rec && std::fflush(f) == 0;
  if (std::fclose(f) != 0) ok = false;
  return ok ? 1 : -1;
}

}  // namespace

namespace {

constexpr size_t kOldListSize = kHikSlots * sizeof(uint16_t);  // an earlier build's list
constexpr char kListMagic[8] = {'V', 'A', 'R', 'O', '-', 'H', 'K', 'M'};
constexpr uint32_t kListVersion = 2;
// 8 bytes of magic, 4 of version and 4 of entry count.
constexpr size_t kListHeader = 16;
// 2 bytes of number, 2 of mark, 10 of stem and 10 of the stem moved to.
constexpr size_t kListEntry = 24;
constexpr size_t kListMax = kListHeader + kListEntry * kFormerHikMarksMax;

// Set when a drawer write is refused because of its list, and cleared when the next one starts.
// Being per thread, they must be asked for on the thread that did the write.
thread_local std::string failedDrawer, listFailure;

std::string ListName(const std::string& list) { return list + "（記録の目印の一覧）"; }

}  // namespace

int ParseGrpBlock(const void* d, size_t n, GrpBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}
int ParseTanBlock(const void* d, size_t n, TanBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}
int ParseHikBlock(const void* d, size_t n, HikBlock* out, const char* name, std::string* why) {
  return Parse(d, n, out, name, why);
}

int ReadGrpBlock(const char* path, GrpBlock* out, std::string* why) { return ReadBlock(path, out, why); }
int ReadTanBlock(const char* path, TanBlock* out, std::string* why) { return ReadBlock(path, out, why); }
int ReadHikBlock(const char* path, HikBlock* out, std::string* why) { return ReadBlock(path, out, why); }

int WriteGrpBlock(const char* path, const GrpBlock& b) { return WriteBlock(path, b); }
int WriteTanBlock(const char* path, const TanBlock& b) { return WriteBlock(path, b); }
int ReadGrpSlot(const char* path, int slot, GrpRecord* out) { return ReadSlot(path, slot, kGrpSlots, out); }
int ReadTanSlot(const char* path, int slot, TanRecord* out) { return ReadSlot(path, slot, kTanSlots, out); }
int ReadHikSlot(const char* path, int slot, HikRecord* out) { return ReadSlot(path, slot, kHikSlots, out); }

int WriteGrpSlot(const char* path, int slot, const GrpRecord& r) { return WriteSlot(path, slot, kGrpSlots, r); }
int WriteTanSlot(const char* path, int slot, const TanRecord& r) { return WriteSlot(path, slot, kTanSlots, r); }

// "030101.hik" gives "030101.hkm", whatever the case of the suffix; a path with another ending
// keeps it and has .hkm appended.
std::string FormerHikMarksPath(const std::string& drawerPath) {
  std::string stem = drawerPath;
  if (stem.size() >= 4 && plat::SjisFoldAscii(stem.substr(stem.size() - 4)) == ".hik") stem.resize(stem.size() - 4);
  return stem + ".hkm";
}

// The mark must match, and then either the stem or the number is enough. An empty stem and number
// 0 count as unknown and match nothing, so entries from the headerless format, which have no stem,
// are found by number alone.
bool FormerHikMarks::Holds(int number, const std::string& stem, uint16_t mark) const {
  for (const FormerHikMark& e : entries)
    if (e.mark == mark && ((!stem.empty() && e.stem == stem) || (number != 0 && e.number == number))) return true;
  return false;
}

// Stricter than Holds: mark, stem and number must all match. The pointer leads into entries, so a
// later Note can invalidate it.
const FormerHikMark* FormerHikMarks::Find(int number, const std::string& stem, uint16_t mark) const {
  for (const FormerHikMark& e : entries)
    if (e.mark == mark && e.stem == stem && e.number == number) return &e;
  return nullptr;
}

// A triple already listed has its movedTo replaced and keeps its place, so noting it again does
// not make it newer. Mark 0 means no mark and is dropped.
void FormerHikMarks::Note(int number, const std::string& stem, uint16_t mark, const std::string& movedTo) {
  if (mark == 0) return;
  for (FormerHikMark& e : entries)
    if (e.mark == mark && e.stem == stem && e.number == number) {
      e.movedTo = movedTo;
      return;
    }
  // The oldest go first when the list is full: the records that left longest ago.
  if (entries.size() >= (size_t)kFormerHikMarksMax) entries.erase(entries.begin());
  entries.push_back(FormerHikMark{(uint16_t)number, mark, stem, movedTo});
}

// Searches from the newest entry back, so the latest move wins. nullptr means the mark is not
// listed under that stem; a pointer to an empty string means it is listed without a destination.
const std::string* FormerHikMarks::MovedTo(const std::string& stem, uint16_t mark) const {
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (e->mark == mark && !stem.empty() && e->stem == stem) return &e->movedTo;
  return nullptr;
}

// Entries taken over are appended, so they count as the newest here whatever their age in the
// other list.
void FormerHikMarks::Add(const FormerHikMarks& other) {
  // A record the list knows stays as the list knows it (it may have moved since).
  for (const FormerHikMark& e : other.entries)
    if (!Find(e.number, e.stem, e.mark)) Note(e.number, e.stem, e.mark, e.movedTo);
}

namespace {
uint16_t U16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
// The top byte is widened before its shift, since an int moved 24 places could reach the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
void Put16(std::string& out, uint16_t v) {
  out += (char)(v & 0xFF);
  out += (char)(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += (char)((v >> (8 * i)) & 0xFF);
}
// Writes exactly 10 bytes, cut or zero-filled. A stem of 10 characters fills the field with no
// terminator, so readers must go by the width.
void PutStem(std::string& out, const std::string& stem) {
  std::string field = stem.substr(0, 10);
  field.resize(10, '\0');
  out += field;
}
// The result is false in every case, so bool callers can return it directly; int callers follow it
// with a comma and kRefused.
bool Refuse(std::string* why, const char* name, const std::string& reason) {
  if (why) *why = ListName(Describe(name)) + reason;
  return false;
}
}  // namespace

// Entries are gathered in a local list and moved to out only when the whole input is sound; a
// refusal leaves out empty.
int ParseFormerHikMarks(const void* data, size_t size, FormerHikMarks* out, const char* name, std::string* why) {
  out->entries.clear();
  const unsigned char* p = static_cast<const unsigned char*>(data);
  const bool headed = p && size >= sizeof kListMagic && std::memcmp(p, kListMagic, sizeof kListMagic) == 0;
  FormerHikMarks f;
  // The headerless format holds one 16-bit mark per number, in order. Bytes 4 and 5 holding 0x21
  // and 0x43 become number 3 with mark 0x4321; zero marks are dropped by Note.
  if (!headed && p && size == kOldListSize) {
    for (int n = 1; n <= kHikSlots; ++n) f.Note(n, "", U16(p + 2 * (n - 1)));
    *out = std::move(f);
    return kRead;
  }
  if (!headed || size < kListHeader)
    return Refuse(why, name, "は記録の目印の一覧ではないか、途中で切れています。"), kRefused;
  if (U32(p + 8) != kListVersion) return Refuse(why, name, "はこの版では読めない形式です。"), kRefused;
  const uint32_t count = U32(p + 12);
  // The count is bounded before it enters the size arithmetic below.
  if (count > (uint32_t)kFormerHikMarksMax) return Refuse(why, name, "の項目の数が多すぎます。"), kRefused;
  // The size must fit exactly: two entries need 16 + 2 * 24 = 64 bytes.
  if (size != kListHeader + kListEntry * count)
    return Refuse(why, name, size < kListHeader + kListEntry * count ? "は途中で切れています。" : "の終わりに余分なデータがあります。"),
           kRefused;
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* e = p + kListHeader + kListEntry * i;
    const char* stem = reinterpret_cast<const char*>(e + 4);
    const char* to = reinterpret_cast<const char*>(e + 14);
    FormerHikMark m{U16(e), U16(e + 2), FieldText(stem, 10), FieldText(to, 10)};
    // An entry with neither number nor stem could never be matched by Holds, so it is taken as
    // damage, as is a zero mark.
    if (m.number > kHikSlots || m.mark == 0 || !IsPlainStemField(stem, 10) || !IsPlainStemField(to, 10) ||
        (m.number == 0 && m.stem.empty())) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "の %u 番目の項目が正しくありません。", (unsigned)i + 1);
      return Refuse(why, name, msg), kRefused;
    }
    // Appended directly rather than through Note, which keeps the order of the file and with it
    // the age of each entry.
    f.entries.push_back(std::move(m));
  }
  *out = std::move(f);
  return kRead;
}

std::string FormerHikMarksBytes(const FormerHikMarks& list) {
  std::string out(kListMagic, sizeof kListMagic);
  // Keeps the newest entries: with three too many, first is 3 and the three oldest are left out,
  // so the count stays within what ParseFormerHikMarks accepts.
  const size_t first = list.entries.size() > (size_t)kFormerHikMarksMax ? list.entries.size() - kFormerHikMarksMax : 0;
  Put32(out, kListVersion);
  Put32(out, (uint32_t)(list.entries.size() - first));
  for (size_t i = first; i < list.entries.size(); ++i) {
    const FormerHikMark& e = list.entries[i];
    Put16(out, e.number);
    Put16(out, e.mark);
    PutStem(out, e.stem);
    PutStem(out, e.movedTo);
  }
  return out;
}

namespace {
int ReadListFile(const std::string& list, FormerHikMarks* out, std::string* why) {
  out->entries.clear();
  // Only a regular file at the name itself: never through a link, never waited on.
  const int fd = ::open(plat::HostPath(list).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    // Only a name with nothing behind it counts as missing. Any other failure is a refusal,
    // because callers treat missing as an empty list and would write a new one over it.
    if (e == ENOENT || e == ENOTDIR) return kMissing;
    const char* reason = e == ELOOP ? "はリンクです。" : e == EACCES ? "を読む権限がありません。" : nullptr;
    return Refuse(why, list.c_str(), reason ? reason : std::string("を開けません（") + std::strerror(e) + "）。"), kRefused;
  }
  struct stat st;
  std::string bytes;
  // Asked of the open descriptor, so type and size belong to the file being read even if the name
  // is replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0;
  std::string reason;
  if (!ok)
    reason = "の大きさが分かりません。";
  else if (S_ISDIR(st.st_mode))
    reason = "はフォルダです。", ok = false;
  else if (!S_ISREG(st.st_mode))
    reason = "は普通のファイルではありません。", ok = false;
  else if (st.st_size > (off_t)kListMax)
    reason = "は記録の目印の一覧としては大きすぎます。", ok = false;
  if (ok) {
    // One byte beyond the reported size, to notice growth: a 100-byte file gets a 101-byte buffer,
    // and filling it means the file has changed.
    bytes.resize((size_t)st.st_size + 1);
    size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        reason = std::string("を読めません（") + std::strerror(errno) + "）。";
        ok = false;
        break;
      }
      // A short read just continues; the loop ends at end of file or with a full buffer. A file
      // that shrank is left to the size check of the parser.
      if (n == 0 || (got += (size_t)n) == bytes.size()) break;
    }
    if (ok && got > (size_t)st.st_size) reason = "は読んでいる間に変わりました。", ok = false;
    bytes.resize(got);
  }
  ::close(fd);
  if (!ok) return Refuse(why, list.c_str(), reason), kRefused;
  return ParseFormerHikMarks(bytes.data(), bytes.size(), out, list.c_str(), why);
}

bool WriteListFile(const std::string& path, const FormerHikMarks& list, std::string* why) {
  const std::string bytes = FormerHikMarksBytes(list);
  plat::AtomicFile out(path);
  if (out.ok() && out.Write(bytes.data(), bytes.size()) && out.Commit()) return true;
  return Refuse(why, path.c_str(), plat::IsDirectory(path) ? "はフォルダです。書き込めません。" : "を書き込めませんでした。");
}

// Notes the marks the drawer holds now into f; true when it learnt any.
bool NoteDrawer(const std::string& drawerPath, FormerHikMarks& f) {
  // The block is 85,800 bytes, so it is kept off the stack.
  auto now = std::make_unique<HikBlock>();
  if (ReadHikBlock(drawerPath.c_str(), now.get()) != kRead) return false;  // nothing it holds is known
  bool learnt = false;
  for (const HikRecord& r : now->rec) {
    uint16_t mark = 0;
    std::memcpy(&mark, r.reserved558, sizeof mark);
    // A record known there stays as noted: where it once moved to leads back to it only.
    if (r.flag == 0 || mark == 0 || f.Find(r.mituIdx, FieldText(r.stem), mark)) continue;
    // Added only to the list in memory; saving it is up to the caller, which uses the result to
    // decide whether that is needed.
    f.Note(r.mituIdx, FieldText(r.stem), mark);
    learnt = true;
  }
  return learnt;
}
}  // namespace

int ReadFormerHikMarks(const std::string& drawerPath, FormerHikMarks* out, std::string* why) {
  out->entries.clear();
  if (drawerPath.empty()) return kMissing;
  return ReadListFile(FormerHikMarksPath(drawerPath), out, why);
}

// Merges into the staged list what the list in place knows and what the drawer holds, so putting
// the staged list in place loses none of it. Where both know a record, the entry in place wins.
// Without a staged list, the list in place is brought up to date instead.
bool KeepFormerHikMarks(const std::string& drawerPath, const std::string& stagedList, std::string* why) {
  if (stagedList.empty()) return RememberHikMarks(drawerPath, why);
  FormerHikMarks own, staged;
  if (ReadFormerHikMarks(drawerPath, &own, why) == kRefused || ReadListFile(stagedList, &staged, why) == kRefused)
    return false;
  NoteDrawer(drawerPath, own);
  own.Add(staged);
  return WriteListFile(stagedList, own, why);
}

// Writes nothing itself. True with empty bytes means the list needs no change; false means it
// could not be read.
bool HikMarksToKeep(const std::string& drawerPath, std::string* bytes, std::string* why) {
  bytes->clear();
  FormerHikMarks f;
  if (ReadFormerHikMarks(drawerPath, &f, why) == kRefused) return false;
  if (NoteDrawer(drawerPath, f)) *bytes = FormerHikMarksBytes(f);
  return true;
}

bool IsFormerHikMarksName(const std::string& name) { return plat::SjisFoldAscii(name).ends_with(".hkm"); }

bool WriteFormerHikMarks(const std::string& drawerPath, const FormerHikMarks& list, std::string* why) {
  return WriteListFile(FormerHikMarksPath(drawerPath), list, why);
}

// Unlike NoteDrawer, this goes through Note for records already listed too, so a second move
// replaces the earlier destination.
bool NoteMovedHikRecords(const std::string& drawerPath, const std::vector<std::pair<HikRecord, std::string>>& moved,
                         std::string* why) {
  FormerHikMarks f;
  if (ReadFormerHikMarks(drawerPath, &f, why) == kRefused) return false;
  for (const auto& [r, to] : moved) {
    uint16_t mark = 0;
    std::memcpy(&mark, r.reserved558, sizeof mark);
    if (r.flag != 0 && mark != 0) f.Note(r.mituIdx, FieldText(r.stem), mark, to);
  }
  return WriteFormerHikMarks(drawerPath, f, why);
}

namespace {

// The marks of a drawer's list as the drawer file holds them now. *changed tells whether
// the list was written; *before (when given) keeps its bytes as they were ("" for none).
bool Remember(const std::string& drawerPath, bool* changed, std::string* before, std::string* why) {
  *changed = false;
  FormerHikMarks f;
  const int listRead = ReadFormerHikMarks(drawerPath, &f, why);
  if (listRead == kRefused) return false;  // nothing is written beside a list that says nothing
  // Empty stands only for no list file: a list without entries still gives its 16-byte header.
  // WriteRemembering relies on this to choose between deleting and restoring.
  const std::string was = listRead == kRead ? FormerHikMarksBytes(f) : "";
  *changed = NoteDrawer(drawerPath, f);
  if (!*changed) return true;
  if (before) *before = was;
  return WriteFormerHikMarks(drawerPath, f, why);
}

// A drawer write that notes the marks the file holds first; when the write does not happen,
// the list is put back as it was, so that a write that fails changes nothing.
template <class Write>
int WriteRemembering(const char* path, int notWritten, Write write) {
  // Cleared first, so that HikListFailure cannot report a reason left by an earlier write.
  failedDrawer.clear();
  listFailure.clear();
  bool changed = false;
  std::string before, why;
  if (!Remember(path, &changed, &before, &why)) {
    failedDrawer = path;
    listFailure = why;
    return notWritten;
  }
  // The list must be saved before this: once the drawer is replaced, the old marks can no longer
  // be read from it.
  const int written = write();
  if (written != 1 && changed) {
    const std::string list = FormerHikMarksPath(path);
    // There was no list before, so the one just created is removed.
    if (before.empty())
      ::DeleteFile(list.c_str());
    else
      plat::WriteWholeFile(list, before);
  }
  return written;
}

}  // namespace

int WriteHikBlock(const char* path, const HikBlock& b) {
  if (!path || !*path) return 0;
  return WriteRemembering(path, 0, [&] { return WriteBlock(path, b); });
}

int WriteHikSlot(const char* path, int slot, const HikRecord& r) {
  // Arguments that cannot lead to a write go straight to WriteSlot for its result code, so the
  // list is not touched for them.
  if (!path || !*path || slot < 0 || slot >= kHikSlots) return WriteSlot(path, slot, kHikSlots, r);
  return WriteRemembering(path, -1, [&] { return WriteSlot(path, slot, kHikSlots, r); });
}

bool RememberHikMarks(const std::string& drawerPath, std::string* why) {
  bool changed = false;
  return drawerPath.empty() || Remember(drawerPath, &changed, nullptr, why);
}

// The path must be spelled exactly as it was given to the write.
std::string HikListFailure(const std::string& drawerPath) {
  return !failedDrawer.empty() && failedDrawer == drawerPath ? listFailure : "";
}

}  // namespace cabinet
