// The construction materials of one trade in the four material kinds (0 ﾕｰｻﾞ, 1 標準,
// 2 外部1, 3 外部2), as the construction-materials editor holds and changes them: names
// stored with new codes and file numbers, insert, delete, copy and move of blocks, with the
// material types and names of each construction material following it in the files.
//
// A command that changes files (WriteChanged, RemoveGroup, DeleteRange, CopyBlock,
// MoveBlock) works on copies: the lists it changes are copied, the master files it changes
// are staged beside the trade's folders and swapped in together, and only then do the
// lists in memory take their new state. A command that fails, by a file step or by an
// allocation, leaves the lists and every file as they were.
#pragma once
#include "tirnel3/zairec.h"

class ZaiMst1Lists {
 public:
  enum { kMax = 500, kKinds = 4 };
  enum Result { kDone, kNoRoom, kWriteFailed };

  explicit ZaiMst1Lists(int trade = 1) : trade_(trade) { Clear(); }
  void Clear();
  int Trade() const { return trade_; }

  // Reads the four lists (ﾕｰｻﾞ, 標準, 外部1, 外部2) or one of them; the change marks of
  // what was read are cleared.
  void ReadAll();
  void ReadList(int kind);
  // Writes one list with its used count: true when written (its change mark is cleared).
  bool WriteList(int kind);
  // Writes every list that changed, all of them or none; false when they could not be
  // written (the change marks then stay).
  bool WriteChanged();

  ZaiGroupRec* List(int kind) { return lists_[kind]; }
  const ZaiGroupRec& Rec(int kind, int i) const { return lists_[kind][i]; }
  static bool Used(const ZaiGroupRec& r) { return r.name[0] != 0; }
  // Index of the last used record + 1.
  int UsedCount(int kind) const;
  // The smallest code 1-29999 and file number 1-500 no used record of the list carries; 0
  // when none is free.
  int FreeCode(int kind) const { return FreeCodeIn(lists_[kind]); }
  int FreeNumber(int kind) const { return FreeNumberIn(lists_[kind]); }

  bool Changed(int kind) const { return changed_[kind]; }
  bool AnyChanged() const;
  void MarkChanged(int kind) { changed_[kind] = true; }

  // Storing a typed name into record i. A name (at most 60 bytes, cut without splitting
  // a character) into a record without a code gives it a new code and number. An empty
  // text on a coded record needs the user's word first: kAskDelete, and the caller then
  // calls RemoveGroup.
  enum StoreResult { kStored, kUnchanged, kAskDelete };
  StoreResult StoreName(int kind, int i, const char* text);
  // Removes the material types and names of record i, then clears it (the list itself is
  // written later). kWriteFailed, and the record kept, when a file could not be rewritten.
  Result RemoveGroup(int kind, int i);

  // An empty record at r: kNoRoom when record 499 is used.
  Result Insert(int kind, int r);
  // Removes records a..b with their types and names, writes the list and reads it back.
  Result DeleteRange(int kind, int a, int b);
  // Copies records a..b of list srcKind to row d of list dstKind with new codes and numbers
  // and their types and names; writes and rereads the destination. kNoRoom (nothing
  // changed) when the destination's last n records are not free or the block would end
  // beyond record 499.
  Result CopyBlock(int srcKind, int a, int b, int dstKind, int d);
  // Copy, then the (shifted) source block deleted from its list.
  Result MoveBlock(int srcKind, int a, int b, int dstKind, int d);

 private:
  class Change;   // a command's copies of the lists and its staged files
  static int FreeCodeIn(const ZaiGroupRec* list);
  static int FreeNumberIn(const ZaiGroupRec* list);
  // The types and names of record i of the changed list go; the names file goes whole only
  // when no other used record of the list shares its number.
  bool RemoveFiles(Change& c, int kind, int i);
  bool DeleteIn(Change& c, int kind, int a, int b);
  Result CopyIn(Change& c, int srcKind, int a, int b, int dstKind, int d);
  Result CopyOrMoveBlock(int srcKind, int a, int b, int dstKind, int d, bool move);

  int trade_;
  ZaiGroupRec lists_[kKinds][kMax];
  bool changed_[kKinds] = {};
};
