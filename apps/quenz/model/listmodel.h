// The construction-item lists (kouji1.mst, kouji2.mst) and the remarks (bikou.mst) of a
// trade as the list editor holds them: 300 slots of which 0-99 are edited, a remark
// attribute per slot, and the lines beyond the reader's 300 kept to be written back.
// The units of a trade (tanni.mst) likewise: 100 slots and the lines beyond them.
#pragma once
#include <string>
#include <vector>

#include "tirnel3/smallmst.h"

class ListMaster {
 public:
  enum { kSlots = 300, kEdited = 100 };
  enum Result { kDone, kNoRoom };

  // list 1 kouji1.mst, 2 kouji2.mst, 0 the remarks.
  ListMaster(int trade = 1, int list = 2) : trade_(trade), list_(list) { Clear(); }
  void Clear();
  bool IsRemarks() const { return list_ == 0; }
  int Trade() const { return trade_; }
  int ListNo() const { return list_; }

  // False when the lines beyond the reader's could not be read: the file then must not be
  // written back over.
  bool Read();
  // 1 when written, 0 when the writer failed; -1 when the file was not read whole and is
  // left alone.
  int Write() const;

  const char* Text(int i) const { return i >= 0 && i < kSlots ? texts_[i] : ""; }
  int Attr(int i) const { return i >= 0 && i < kSlots ? attrs_[i] : 0; }
  void SetAttr(int i, int a) {
    if (i >= 0 && i < kEdited) attrs_[i] = a;
  }
  bool Used(int i) const { return i >= 0 && i < kSlots && texts_[i][0] != 0; }
  // Index of the last used slot of 0-99 + 1.
  int UsedCount() const;
  // n entries fit when the last n slots of 0-99 are free.
  bool HasRoom(int n) const;

  // The text (cut to 60 bytes) into slot i of 0-99; other slots are not stored.
  void Store(int i, const char* text);
  Result Insert(int r);
  void DeleteRange(int a, int b);
  // The texts and attributes of slots a..b (as they are now) put at d; kNoRoom, nothing
  // changed, when they do not fit before slot 100.
  Result CopyBlock(int a, int b, int d);
  Result MoveBlock(int a, int b, int d);

 private:
  struct Entry {
    char text[KOUJI_SLOT];
    int attr;
  };
  Entry Get(int i) const;
  void Put(int i, const Entry& e);

  int trade_;
  int list_;
  char texts_[kSlots][KOUJI_SLOT];
  int attrs_[kSlots];
  int readCount_ = 0;
  bool readWhole_ = true;
  std::vector<std::string> tail_;   // the pieces beyond slot 299
};

class UnitMaster {
 public:
  enum { kSlots = TANNI_MAX };
  explicit UnitMaster(int trade = 1) : trade_(trade) { Clear(); }
  void Clear();
  bool Read();
  int Write() const;   // as ListMaster::Write
  char (*Units())[TANNI_SLOT] { return units_; }
  int UsedCount() const;

 private:
  int trade_;
  char units_[kSlots][TANNI_SLOT];
  bool readWhole_ = true;
  std::vector<std::string> tail_;
};

// The list file of a trade: kouji1.mst, kouji2.mst, bikou.mst (list 0) or tanni.mst (-1).
std::string ListMasterPath(int trade, int list);
