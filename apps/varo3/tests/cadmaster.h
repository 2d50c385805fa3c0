// The electrical user master the drawing-totals tests price from: group 10 電線, kind 20
// 幹線, ｹｰﾌﾞﾙ (CAD code 123-45) at 1,000 a metre and ﾎﾞｯｸｽ (123-46) at 250 a piece.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/zairec.h"

inline void MakeCadPricedMaster() {
  ASSERT_TRUE(plat::MakeDirs((const char*)GetMstDrv(1, 0)));
  ZaiGroupRec g{};
  g.groupCode = 10;
  std::strcpy(g.name, "電線");
  g.fileNo = 1;
  ASSERT_EQ(1, UpdateZaiMst1(&g, 1, 1, 0));
  ZaiKindRec k{};
  k.kindCode = 20;
  std::strcpy(k.name, "幹線");
  ASSERT_EQ(1, UpdateZaiMst2_1(&k, 10, 1, 1, 0));
  ZaiItemRec items[2] = {};
  const char* names[2] = {"ｹｰﾌﾞﾙ", "ﾎﾞｯｸｽ"};
  for (int i = 0; i < 2; ++i) {
    items[i].cadCode1 = 123;
    items[i].cadCode2 = 45 + i;
    items[i].itemNo = i + 1;
    std::strcpy(items[i].name, names[i]);
    for (double& p : items[i].salePrices) p = i ? 250 : 1000;
  }
  ASSERT_EQ(1, UpdateZaiMst3(items, 1, 10, 20, 2, 1, 0));
}
