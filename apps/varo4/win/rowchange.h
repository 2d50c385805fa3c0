// One operation of the user on the sheets, from its start to its end: one undo step, kept
// when the operation changed the sheets.
#pragma once
#include "varo4doc.h"

class RowChange {
 public:
  explicit RowChange(CVaro4Doc* doc) : doc_(doc) {
    if (doc_) doc_->BeginUndoStep();
  }
  ~RowChange() {
    if (doc_) doc_->EndUndoStep();
  }
  RowChange(const RowChange&) = delete;
  RowChange& operator=(const RowChange&) = delete;

 private:
  CVaro4Doc* doc_;
};
