/*
 * Turns a sheet row into a material record placed among the existing ones. The free code is looked
 * up and both refusals are made before the array is touched, so a return of -1 leaves the records
 * as they were.
 */
#include "zairegister.h"

#include <cstring>

#include "plat/msgbox.h"
#include "tirnel3/master.h"

int RegisterZaiRowInItems(HWND owner, ZaiItemRec* items, int count, int sel, const SheetRow* row) {
  int code = count < 300 ? WhatIsMst3Code(items, count) : -1;
  if (count >= 300 || code == -1) {
    MessageBox(owner, "これ以上、登録できません。", "設定ｴﾗｰ", MB_OK | MB_ICONERROR);
    return -1;
  }
  int b = sel >= 0 && sel <= count ? sel : 0;
  // With b = 2, records 2..298 move to 3..299; the ranges overlap, hence memmove.
  std::memmove(&items[b + 1], &items[b], sizeof(ZaiItemRec) * (299 - b));
  ZaiItemRec& r = items[b];
  // The whole item goes in first: assigned later, it would wipe the new code and the row's own
  // texts and prices.
  r = row->item;
  r.itemNo = code;
  std::memcpy(r.name, row->name, sizeof r.name);
  std::memcpy(r.spec, row->spec, sizeof r.spec);
  std::memcpy(r.subText, row->subText, sizeof r.subText);
  std::memcpy(r.unit, row->unit, sizeof r.unit);
  r.salePrices[0] = row->unitPrice;
  r.costPrices[0] = row->costUnitPrice;
  r.laborRates1[0] = row->laborRate1;
  r.laborRate2 = row->laborRate2;
  if (r.salePrices[0] >= 100000000.0) {
    MessageBox(owner, "単価が１億円を超えていますので0円で登録します。", "警告", MB_OK);
    r.salePrices[0] = 0;
  }
  if (r.costPrices[0] >= 100000000.0) {
    MessageBox(owner, "原価が１億円を超えていますので0円で登録します。", "警告", MB_OK);
    r.costPrices[0] = 0;
  }
  return count + 1;
}
