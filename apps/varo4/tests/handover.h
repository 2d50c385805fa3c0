// The start parameters' identity line as the cabinet writes it for a record (line 19),
// read into Varo4StartParam as varo4's start reads it.
#pragma once
#include <gtest/gtest.h>

#include "cabinet/identity.h"
#include "startparam.h"

inline void HandOverRecord(const cabinet::HikRecord& r) {
  cabinet::HandedHik h;
  ASSERT_TRUE(cabinet::ReadHandedHikText(cabinet::HandedHikText(r), &h));
  Varo4StartParam.recordHanded = 1;
  Varo4StartParam.recordMark = h.mark;
  Varo4StartParam.recordKind = h.kind;
  Varo4StartParam.recordDigested = 1;
  Varo4StartParam.recordDigest = h.digest;
}
