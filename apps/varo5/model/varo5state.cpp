/*
 * Holds the program's two shared singletons and the movable blocks; a lock object pins its block
 * for its own scope and tests false when there is no block or locking failed.
 */
#include "varo5state.h"

Varo5Values& Varo5Program() {
  static Varo5Values v;
  return v;
}

Varo5State& Varo5() {
  static Varo5State s;
  return s;
}

bool AllocVaro5Blocks() {
  Varo5State& s = Varo5();
  if (!s.ledgerBlock) s.ledgerBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TANP1_BLOCK);
  if (!s.entryBlock) s.entryBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TANP2_BLOCK);
  return s.ledgerBlock && s.entryBlock;
}

// Call this with no LedgerLock or EntryLock alive: their destructors unlock through the handles
// cleared here.
void FreeVaro5Blocks() {
  Varo5State& s = Varo5();
  if (s.ledgerBlock) GlobalFree(s.ledgerBlock);
  if (s.entryBlock) GlobalFree(s.entryBlock);
  s.ledgerBlock = s.entryBlock = nullptr;
}

LedgerLock::LedgerLock() {
  if (Varo5().ledgerBlock) p_ = static_cast<TanpLedgerRecord*>(GlobalLock(Varo5().ledgerBlock));
}
LedgerLock::~LedgerLock() {
  if (p_) GlobalUnlock(Varo5().ledgerBlock);
}
EntryLock::EntryLock() {
  if (Varo5().entryBlock) p_ = static_cast<TanpEntryRecord*>(GlobalLock(Varo5().entryBlock));
}
EntryLock::~EntryLock() {
  if (p_) GlobalUnlock(Varo5().entryBlock);
}
