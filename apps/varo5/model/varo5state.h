// VARO5's program-wide state: the settings read once at start, the two record blocks
// (the ledger file and the open ledger's entry file, movable memory locked for one
// operation at a time) and the indexes every window shares.
#pragma once
#include <string>

#include "plat/gmem.h"
#include "plat/wintypes.h"
#include "tirnel3/ledger.h"

struct Varo5Values {
  int debug = 0, cadNo = 0, cad = 0, maker = 0, prodact = 0, version = 0, help = 0;
  int gijiCur = 0, veskoVer = 0, soundOn = 0;
  int mituNoAdvance = 1, seikyuuNoAdvance = 1;  // part 3 of the two numberings
  std::string bmpFolder = "bmp\\";
  std::string startFolder;                      // with a backslash
  HWND soundHelper = nullptr;
  int quitSound = 1;                            // 0 once VARO5 ends by starting another program
};
Varo5Values& Varo5Program();

struct Varo5State {
  HGLOBAL ledgerBlock = nullptr;   // 150 TanpLedgerRecord
  HGLOBAL entryBlock = nullptr;    // 100 TanpEntryRecord of the open ledger, zero when none
  int currentLedger = -1, currentEntry = -1;
  int firstLedgerRow = 0, firstEntry = 0;
  int dataKind = 3;
  // Counts up whenever the blocks are read again or an operation adds or removes files of
  // entries: what the screen keeps of the files (their marks) is good until it changes.
  unsigned filesGeneration = 0;
};
Varo5State& Varo5();

// The blocks, allocated by the view (and by tests); freed with FreeVaro5Blocks.
bool AllocVaro5Blocks();
void FreeVaro5Blocks();

// One operation's hold on a block: locked while the object lives.
class LedgerLock {
 public:
  LedgerLock();
  ~LedgerLock();
  LedgerLock(const LedgerLock&) = delete;
  LedgerLock& operator=(const LedgerLock&) = delete;
  TanpLedgerRecord* get() const { return p_; }
  TanpLedgerRecord& operator[](int i) const { return p_[i]; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  TanpLedgerRecord* p_ = nullptr;
};
class EntryLock {
 public:
  EntryLock();
  ~EntryLock();
  EntryLock(const EntryLock&) = delete;
  EntryLock& operator=(const EntryLock&) = delete;
  TanpEntryRecord* get() const { return p_; }
  TanpEntryRecord& operator[](int i) const { return p_[i]; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  TanpEntryRecord* p_ = nullptr;
};
