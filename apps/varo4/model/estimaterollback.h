// The open estimate as it was before a command that changes its files and sheets: taken
// before the command's first change, put back when the command fails on the way, so that
// a half-done command never leaves sheets in memory or files to be saved.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"

class CVaro4Doc;

class EstimateRollback {
 public:
  // Reads the estimate's sheet files and copies the sheets in memory; throws (changing
  // nothing) when that cannot be done.
  explicit EstimateRollback(CVaro4Doc* doc);
  ~EstimateRollback();
  EstimateRollback(const EstimateRollback&) = delete;
  EstimateRollback& operator=(const EstimateRollback&) = delete;
  // Files, sheets and undo positions back as they were.
  void PutBack();

 private:
  struct File {
    std::string path;
    bool existed = false;
    std::string bytes;
  };
  CVaro4Doc* doc_;
  std::vector<File> files_;
  std::unique_ptr<SheetBlock> cur_, parent_, spare_;
  int level_, block_, parentBlock_;
  int undoCount_, undoPos_, undoFloor_;
};
