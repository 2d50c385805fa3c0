// The settings an estimate window reads while it is made.
#pragma once
#include <optional>

#include "plat/profile.h"

// The document, the frame and the view of a new estimate window read many of the same
// settings files one after the other: each file is read once for all three. The scope
// begins before the document is made and ends as soon as the view is, before anything of
// the window runs, so that the next window made reads the files afresh.
class CEstimateOpenSettings {
 public:
  void Begin() {
    if (!scope_) scope_.emplace();
  }
  void End() { scope_.reset(); }

 private:
  std::optional<plat::ProfileReadCache> scope_;
};
