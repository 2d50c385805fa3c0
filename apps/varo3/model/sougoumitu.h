// The combined estimate (総合見積/請求): the chosen documents of the drawer become the rows
// of a new document's level-1 sheet, priced 1 式 at their amounts, and their level-1
// sheets become its level-2 sheets (their level-2 sheets its level-3 sheets when the
// suite works with three levels).
#pragma once
#include <functional>
#include <string>

#include "cabinet/records.h"

class SougouMituBuilder {
 public:
  struct Source {
    std::string kouji, kenmei;
    double amount = 0;
    int mituIdx = 0;    // estimate number 1..150
    int slot = -1;      // drawer slot, -1 when not found
  };
  // The choice of documents (the choice dialog): fills the chosen estimate numbers in
  // order and returns their count, or -1 when cancelled. Without one nothing is offered.
  std::function<int(std::vector<int>& mituIdx)> chooser;

  // Builds the combined document of stem (a full data-folder path without extension);
  // the sum of the chosen amounts, -1 when the choice was cancelled (nothing built).
  double Make(const std::string& stem);
  int ChooseSources();
  int FindRecord(int mituIdx) const;
  void BuildLevel1(const std::string& stem);
  void CopyToLevel2(const std::string& stem, const std::string& sourceStem, int block);
  void CopyToLevel3(const std::string& stem, int block, const std::string& sourceStem, int sourceBlock);
  std::string SourceStem(int mituIdx) const;

  std::string m_stem;
  Source m_src[cabinet::kHikSlots];
  int m_count = 0;
};
