// The identity of an estimate record: its mark, and the one test of "the same record".
#include "cabinet/identity.h"

#include "cabinet/cabinetfile.h"

#include <cstdio>
#include <cstring>

namespace cabinet {

// Gives estimate records an identity apart from their contents: a random 16-bit mark in the first
// bytes of reserved558, where 0 means none. The marking functions draw marks that differ from
// those in a drawer and from the former one looked up by the record's number. The comparisons all
// go through SameRecord, which wants the same stem and then the same mark, or alike texts when no
// mark was seen. A record can also be handed on as a short text of mark, kind and digest, and be
// found again from that.
uint16_t HikMark(const HikRecord& r) {
  uint16_t m = 0;
  std::memcpy(&m, r.reserved558, sizeof m);
  return m;
}

void SetHikMark(HikRecord& r, uint16_t mark) { std::memcpy(r.reserved558, &mark, sizeof mark); }

namespace {
// Free slots are skipped, whatever bytes they still hold; without a drawer nothing is carried.
bool CarriedBy(const HikBlock* among, uint16_t mark) {
  if (!among) return false;
  for (const HikRecord& r : among->rec)
    if (r.flag != 0 && HikMark(r) == mark) return true;
  return false;
}
}  // namespace

// Draws until a mark is nonzero, differs from former and is carried by no used record in among.
// among may be null, and a former of 0 excludes nothing further.
uint16_t NewHikMark(const HikBlock* among, uint16_t former) {
  // 150 records take at most 150 of the 65535 marks: a free one comes within a few draws.
  for (;;) {
    const uint16_t m = DrawHikMarkBits();
    if (m != 0 && m != former && !CarriedBy(among, m)) return m;
  }
}

void MarkNewHikRecord(HikRecord& r, const HikBlock* among, const std::string& drawerPath) {
  SetHikMark(r, NewHikMark(among, ReadFormerHikMarks(drawerPath).At(r.mituIdx)));
}

// Gives every used record a new mark, including those that had none, so a copy is not taken for
// its original.
void MarkCopiedDrawer(HikBlock& drawer, const std::string& drawerPath) {
  const FormerHikMarks former = ReadFormerHikMarks(drawerPath);
  // Cleared first, so that a new mark is never one the original records carried.
  HikBlock given;
  std::memset(&given, 0, sizeof given);
  for (int i = 0; i < kHikSlots; ++i) {
    HikRecord& r = drawer.rec[i];
    if (r.flag == 0) continue;
    const uint16_t old = HikMark(r);
    uint16_t m;
    // NewHikMark has room for one excluded mark, taken here by the former one, so the record's own
    // old mark is ruled out by drawing again.
    do m = NewHikMark(&given, former.At(r.mituIdx));
    while (m == old);
    SetHikMark(r, m);
    // CarriedBy ignores slots with flag 0, so without this the marks already given could be drawn
    // twice.
    given.rec[i].flag = 1;
    SetHikMark(given.rec[i], m);
  }
}

// Keeps the record's mark unless it is missing, equals the former one for its number, or is
// carried by another slot. self is the record's own slot, which does not count as a clash; a value
// outside the drawer makes every slot count.
void MarkHikRecordIn(HikRecord& r, const HikBlock& drawer, int self, bool markUnmarked, const std::string& drawerPath) {
  const uint16_t mark = HikMark(r);
  if (mark == 0 && !markUnmarked) return;
  const uint16_t former = ReadFormerHikMarks(drawerPath).At(r.mituIdx);
  bool carried = mark == 0 || mark == former;
  for (int i = 0; i < kHikSlots && !carried; ++i)
    carried = i != self && drawer.rec[i].flag != 0 && HikMark(drawer.rec[i]) == mark;
  if (!carried) return;
  HikBlock others = drawer;
  // Only the marks of the other slots should limit the draw, so the record's own slot is emptied
  // in a copy of the drawer.
  if (self >= 0 && self < kHikSlots) others.rec[self].flag = 0;
  SetHikMark(r, NewHikMark(&others, former));
}

namespace {
// Compares number text, kind, work, subject and date only; a change elsewhere, such as in the
// amount, still counts as seen.
bool AsSeen(const HikRecord& now, const HikRecord& seen) {
  return FieldText(now.mituNo) == FieldText(seen.mituNo) && now.kind == seen.kind &&
         FieldText(now.kouji) == FieldText(seen.kouji) && FieldText(now.kenmei) == FieldText(seen.kenmei) &&
         FieldText(now.date) == FieldText(seen.date);
}
}  // namespace

namespace {
// The one rule of "the same record": under the same stem, by its mark where one was seen
// (a mark stays with its record; one made in its place has another, or none), else by what
// tells a record without one.
template <class TextsAlike>
bool SameRecord(const HikRecord& now, const std::string& stem, uint16_t mark, TextsAlike textsAlike) {
  if (now.flag == 0 || FieldText(now.stem) != stem) return false;
  // A mark decides alone, so a record whose texts were edited is still the same one, and a
  // lookalike with another mark is not.
  if (mark != 0) return HikMark(now) == mark;
  return textsAlike();
}

// FNV-1a over the kind and the four texts, each after its length, so that no two lists of
// texts give the same bytes.
uint64_t Digest(uint8_t kind, const std::string* texts, int n) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  add(kind);
  for (int i = 0; i < n; ++i) {
    const size_t len = texts[i].size();
    // Texts "ab", "c" feed 2,0,a,b,1,0,c while "a", "bc" feed 1,0,a,2,0,b,c; without the lengths
    // both would feed a,b,c.
    add((unsigned char)(len & 0xFF));
    add((unsigned char)(len >> 8));
    for (char c : texts[i]) add((unsigned char)c);
  }
  return h;
}
}  // namespace

bool IsSameHikRecord(const HikRecord& now, const HikRecord& seen) {
  if (seen.flag == 0) return false;
  return SameRecord(now, FieldText(seen.stem), HikMark(seen), [&] { return AsSeen(now, seen); });
}

HandedHik HandedHikOfTexts(uint16_t mark, uint8_t kind, const std::string& mituNo, const std::string& kouji,
                           const std::string& kenmei, const std::string& date) {
  const std::string texts[4] = {mituNo, kouji, kenmei, date};
  HandedHik h;
  h.mark = mark;
  h.kind = kind;
  h.digest = Digest(kind, texts, 4);
  return h;
}

HandedHik HandedHikOf(const HikRecord& r) {
  return HandedHikOfTexts(HikMark(r), r.kind, FieldText(r.mituNo), FieldText(r.kouji), FieldText(r.kenmei),
                          FieldText(r.date));
}

// Mark 0x1234 and kind 1 give "4660,1," and then the digest, zero-padded to 16 digits because
// ReadHandedHikText accepts no other length.
std::string HandedHikText(const HikRecord& r) {
  const HandedHik h = HandedHikOf(r);
  char line[64];
  std::snprintf(line, sizeof line, "%u,%u,%016llx", (unsigned)h.mark, (unsigned)h.kind, (unsigned long long)h.digest);
  return line;
}

bool ReadHandedHikText(const std::string& text, HandedHik* out) {
  // Exactly: digits "," digits "," 16 hexadecimal digits, nothing before or after.
  size_t at = 0;
  // Reads one number from at onwards and leaves at behind its last digit. The limit is tested
  // after each digit: 70000 passes as 7000 and is refused at the fifth digit, being over 65535.
  auto number = [&](unsigned long long limit, int base, size_t minDigits, size_t maxDigits, unsigned long long* v) {
    size_t n = 0;
    unsigned long long x = 0;
    while (at < text.size() && n < maxDigits) {
      const char c = text[at];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      x = x * (unsigned)base + (unsigned)d;
      ++at;
      ++n;
      if (x > limit) return false;
    }
    *v = x;
    return n >= minDigits;
  };
  unsigned long long mark = 0, kind = 0, digest = 0;
  if (!number(0xFFFF, 10, 1, 5, &mark) || at >= text.size() || text[at++] != ',') return false;
  if (!number(0xFF, 10, 1, 3, &kind) || at >= text.size() || text[at++] != ',') return false;
  // Sixteen hexadecimal digits fill 64 bits exactly, so the digest cannot overflow. out is written
  // only after this last check, and a refused text leaves it unchanged.
  if (!number(~0ull, 16, 16, 16, &digest) || at != text.size()) return false;
  out->mark = (uint16_t)mark;
  out->kind = (uint8_t)kind;
  out->digest = digest;
  return true;
}

// The digest is computed only when the handed mark is 0; otherwise stem and mark settle it.
bool IsHandedHikRecord(const HikRecord& now, const std::string& stem, const HandedHik& handed) {
  return SameRecord(now, stem, handed.mark, [&] {
    const HandedHik h = HandedHikOf(now);
    return h.kind == handed.kind && h.digest == handed.digest;
  });
}

int FindHandedHikRecord(const HikBlock& drawer, const std::string& stem, const HandedHik& handed) {
  for (int i = 0; i < kHikSlots; ++i)
    if (IsHandedHikRecord(drawer.rec[i], stem, handed)) return i;
  return -1;
}

// Stricter than IsSameHikRecord: a record with the same mark but a new subject is still the same,
// yet no longer as shown.
bool IsShownHikRecord(const HikRecord& now, const HikRecord& shown) {
  return IsSameHikRecord(now, shown) && AsSeen(now, shown);
}

int FindShownHikRecord(const HikBlock& drawer, const HikRecord& shown) {
  for (int i = 0; i < kHikSlots; ++i)
    if (IsShownHikRecord(drawer.rec[i], shown)) return i;
  return -1;
}

int FindSameHikRecord(const HikBlock& drawer, const HikRecord& seen) {
  for (int i = 0; i < kHikSlots; ++i)
    if (IsSameHikRecord(drawer.rec[i], seen)) return i;
  return -1;
}

bool IsUnnamedHikRecord(const HikRecord& r) { return r.flag != 0 && r.stem[0] == 0; }

std::string UnnamedHikRecordText(const std::string& customer, const HikRecord& r, bool invoice) {
  const char* kind = invoice ? "請求" : "見積";
  std::string text = (customer.empty() ? std::string("取引先") : customer) + " の" + kind + " No." +
                     std::to_string(r.mituIdx);
  if (r.mituNo[0]) text += "（" + FieldText(r.mituNo) + "）";
  if (r.kouji[0]) text += "「" + FieldText(r.kouji) + "」";
  return text + "は" + kind + "ファイルの名前がないため、開けません。";
}

}  // namespace cabinet
