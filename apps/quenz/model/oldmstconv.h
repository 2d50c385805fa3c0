// Bringing the material masters of an older installation into this one. The material
// masters of one trade (construction materials zairyou1.mst, types zairyou2.mst, names
// zai???-3.mst) are read line by line through the reader library of the old version and
// written in the current format; the other masters are copied (or, for the oldest
// layout, converted). Everything a trade's conversion writes is staged and swapped in
// only when every step succeeded: a refusal leaves the trade as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "plat/wintypes.h"

namespace plat {
class StagedReplace;
}

// The three entries and their reader libraries: 40090 dralin500, 40077 dralin400,
// 40068 dralin300.
enum class OldMstEntry { ByTrade, ByTrade2, ByNumber };
const char* OldMstReaderName(OldMstEntry entry);   // "dralin500.dll" ...

// One trade's conversion in progress: the staged files and the first refusal.
class OldMstConversion {
 public:
  OldMstConversion(OldMstEntry entry, int trade);
  ~OldMstConversion();
  bool Begin();
  // The trade's masters swapped in; false (with Error) when the swap failed.
  bool Commit();
  OldMstEntry entry() const { return entry_; }
  // The first refusal's message ("" while none).
  const std::string& Error() const { return error_; }
  bool Fail(const std::string& message);
  bool Failed() const { return !error_.empty(); }
  // The staged path for a target file.
  std::string Stage(const std::string& target);
  void Clear(const std::string& target);

 private:
  OldMstEntry entry_;
  int trade_;
  std::unique_ptr<plat::StagedReplace> swap_;
  std::string error_;
};

// Material masters of source into target (folders ending in a backslash) through the
// entry's reader. False after a refusal (the conversion's Error says which).
bool ConvZaiMst1(OldMstConversion& c, const std::string& target, const std::string& source);
bool ConvZaiMst2(OldMstConversion& c, const std::string& target, const std::string& source);
bool ConvZaiMst3(OldMstConversion& c, const std::string& target, const std::string& source);
// The copies: a missing source leaves the target as it is.
bool CopyKoujiMst(OldMstConversion& c, const std::string& target, const std::string& source);
bool CopyKoujiMstFromOne(OldMstConversion& c, const std::string& target, const std::string& source);
bool CopyTanniMst(OldMstConversion& c, const std::string& target, const std::string& source);
bool CopyBikouMst(OldMstConversion& c, const std::string& target, const std::string& source);
bool CopyHokyuMst(OldMstConversion& c, const std::string& target, const std::string& source);
bool CopyKeihiMst(OldMstConversion& c, const std::string& target, const std::string& source);
// The old expense lines "code,name,amount" as "code+1,name,amount,1,0,0,0,0,0".
bool ConvKeihiMst(OldMstConversion& c, const std::string& target, const std::string& source);

// One old expense line (without its line end) split into its three fields: the code up
// to the first comma, the name up to the second, the amount to the end. False when a
// comma is missing.
bool SplitKeihiLine(const std::string& line, std::string* code, std::string* name, std::string* amount);
// The current line for an old one ("" when it cannot become one: a code outside 0-8 or
// an amount that is not a whole number).
std::string ConvKeihiLine(const std::string& line);

// The old installation's folders for a trade (folder ends in a backslash).
std::string OldMaterialFolder(OldMstEntry entry, const std::string& folder, int trade, int sub);
std::string OldOtherFolder(OldMstEntry entry, const std::string& folder, int trade);

// The whole conversion of one trade from the chosen folder; messages (caption "材料変換")
// say why it was refused. True when it ran to its end.
bool ConvertOldTrade(HWND owner, OldMstEntry entry, const std::string& folder, int trade);
