// The material master the editor's material tests start from: group 10 "電線" with kind
// 20 "幹線" (the kind's other fields as given) in the first master folder, ready for items.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

inline void WriteWireGroupAndKind(ZaiKindRec k = {}) {
  plat::MakeDirs((const char*)GetMstDrv(1, 0));
  ZaiGroupRec g{};
  g.groupCode = 10;
  std::strcpy(g.name, "電線");
  g.fileNo = 1;
  ASSERT_EQ(1, UpdateZaiMst1(&g, 1, 1, 0));
  k.kindCode = 20;
  std::strcpy(k.name, "幹線");
  ASSERT_EQ(1, UpdateZaiMst2_1(&k, 10, 1, 1, 0));
}
