// The identity of an estimate record: its mark, and the one test of "the same record".
#include "cabinet/identity.h"

#include <cstring>
#include <random>

namespace cabinet {

uint16_t HikMark(const HikRecord& r) {
  uint16_t m = 0;
  std::memcpy(&m, r.reserved558, sizeof m);
  return m;
}

void SetHikMark(HikRecord& r, uint16_t mark) { std::memcpy(r.reserved558, &mark, sizeof mark); }

namespace {
bool CarriedBy(const HikBlock* among, uint16_t mark) {
  if (!among) return false;
  for (const HikRecord& r : among->rec)
    if (r.flag != 0 && HikMark(r) == mark) return true;
  return false;
}
}  // namespace

uint16_t NewHikMark(const HikBlock* among) {
  static std::random_device device;
  // 150 records take at most 150 of the 65535 marks: a free one comes within a few draws.
  for (;;) {
    const uint16_t m = (uint16_t)device();
    if (m != 0 && !CarriedBy(among, m)) return m;
  }
}

void MarkNewHikRecord(HikRecord& r, const HikBlock* among) { SetHikMark(r, NewHikMark(among)); }

void MarkCopiedDrawer(HikBlock& drawer) {
  // Cleared first, so that a new mark is never one the original records carried.
  HikBlock given;
  std::memset(&given, 0, sizeof given);
  for (int i = 0; i < kHikSlots; ++i) {
    HikRecord& r = drawer.rec[i];
    if (r.flag == 0) continue;
    const uint16_t old = HikMark(r);
    uint16_t m;
    do m = NewHikMark(&given);
    while (m == old);
    SetHikMark(r, m);
    given.rec[i].flag = 1;
    SetHikMark(given.rec[i], m);
  }
}

namespace {
bool AsSeen(const HikRecord& now, const HikRecord& seen) {
  return FieldText(now.mituNo) == FieldText(seen.mituNo) && now.kind == seen.kind &&
         FieldText(now.kouji) == FieldText(seen.kouji) && FieldText(now.kenmei) == FieldText(seen.kenmei) &&
         FieldText(now.date) == FieldText(seen.date);
}
}  // namespace

bool IsSameHikRecord(const HikRecord& now, const HikRecord& seen) {
  if (now.flag == 0 || seen.flag == 0 || FieldText(now.stem) != FieldText(seen.stem)) return false;
  // A mark stays with its record: a record seen with one is only the record that carries
  // it still (a record made in its place has another, or none).
  if (HikMark(seen) != 0) return HikMark(now) == HikMark(seen);
  return AsSeen(now, seen);
}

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

}  // namespace cabinet
