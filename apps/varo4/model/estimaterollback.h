// The open estimate as it was before a command that changes its files and sheets: taken
// before the command's first change, put back when the command fails on the way, so that
// a half-done command never leaves sheets in memory or files to be saved.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"

class CVaro4Doc;

// The estimate's sheet files could not be read to be held: nothing was changed.
struct EstimateUnreadable : std::runtime_error {
  EstimateUnreadable() : std::runtime_error("estimate unreadable") {}
};

class EstimateRollback {
 public:
  // Reads the estimate's sheet files and copies the sheets in memory; throws
  // EstimateUnreadable or bad_alloc (changing nothing) when that cannot be done. Inside a
  // command whose rollback already holds the estimate (one command made of others), it
  // holds nothing and puts nothing back: the outer one covers the whole.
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
  const CVaro4Doc* outer_;   // the estimate an enclosing rollback holds on this thread
  std::vector<File> files_;
  std::unique_ptr<SheetBlock> cur_, parent_, spare_;
  int level_, block_, parentBlock_;
  int undoCount_, undoPos_, undoFloor_;
};

// Runs a command that changes the estimate's files and sheets: should it throw on the way,
// the estimate is put back as it was before and the exception goes on to the caller.
template <class Command>
auto WithRollback(CVaro4Doc* doc, Command&& command) -> decltype(command()) {
  EstimateRollback before(doc);
  try {
    return command();
  } catch (...) {
    before.PutBack();
    throw;
  }
}
