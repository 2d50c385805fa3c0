// Dialog templates of the CAD link's dialogs, in each program's form. A dialog puts its
// form first while it runs, so that a program's own template of the same id does not
// hide it.
#pragma once
#include "plat/resources.h"

struct CadZaiRegForm;

// Puts a form's template ahead of the program's own while a dialog runs.
struct ScopedCadlinkForm {
  explicit ScopedCadlinkForm(const plat::ResourceSet& s) : set(&s) { plat::RegisterResourcesFirst(set); }
  ~ScopedCadlinkForm() { plat::UnregisterResources(set); }
  ScopedCadlinkForm(const ScopedCadlinkForm&) = delete;
  ScopedCadlinkForm& operator=(const ScopedCadlinkForm&) = delete;
  const plat::ResourceSet* set;
};

// A resource set of one dialog template.
plat::ResourceSet CadlinkOneDialog(const plat::DialogTemplate& t);

const plat::ResourceSet& CadZaiRegTemplates(const CadZaiRegForm& form);
// 集計挿入 126: the cabinet's form (ledger 0) or the single-sheet ledger's (ledger 1).
const plat::ResourceSet& ShuukeiTemplates(int ledger);

// The table of 126 every form shows: the count (185), the heads, five rows of six texts
// (186-215) and the scroll bar (184), as items of a dialog template.
#define CADLINK_SHUUKEI_ROW(k, y)                                                                   \
  {plat::CTL_STATIC, 186 + (k), nullptr, 6, y, 80, 10, SS_LEFT | WS_BORDER},              \
      {plat::CTL_STATIC, 191 + (k), nullptr, 88, y, 70, 10, SS_LEFT | WS_BORDER},         \
      {plat::CTL_STATIC, 196 + (k), nullptr, 160, y, 40, 10, SS_RIGHT | WS_BORDER},       \
      {plat::CTL_STATIC, 201 + (k), nullptr, 202, y, 60, 10, SS_LEFT | WS_BORDER},        \
      {plat::CTL_STATIC, 206 + (k), nullptr, 264, y, 60, 10, SS_LEFT | WS_BORDER},        \
      {plat::CTL_STATIC, 211 + (k), nullptr, 326, y, 60, 10, SS_LEFT | WS_BORDER}
#define CADLINK_SHUUKEI_TABLE                                                                       \
  {plat::CTL_STATIC, -1, "集計材料数", 6, 6, 50, 10, SS_LEFT},                            \
      {plat::CTL_STATIC, 185, nullptr, 58, 6, 30, 10, SS_RIGHT | WS_BORDER},              \
      {plat::CTL_STATIC, -1, "名称", 6, 20, 80, 10, SS_CENTER},                           \
      {plat::CTL_STATIC, -1, "規格", 88, 20, 70, 10, SS_CENTER},                          \
      {plat::CTL_STATIC, -1, "数量", 160, 20, 40, 10, SS_CENTER},                         \
      {plat::CTL_STATIC, -1, "材料ｸﾞﾙｰﾌﾟ", 202, 20, 60, 10, SS_CENTER},                  \
      {plat::CTL_STATIC, -1, "工事材料", 264, 20, 60, 10, SS_CENTER},                     \
      {plat::CTL_STATIC, -1, "工事種類", 326, 20, 60, 10, SS_CENTER},                     \
      CADLINK_SHUUKEI_ROW(0, 32), CADLINK_SHUUKEI_ROW(1, 44), CADLINK_SHUUKEI_ROW(2, 56),   \
      CADLINK_SHUUKEI_ROW(3, 68), CADLINK_SHUUKEI_ROW(4, 80),                   \
      {plat::CTL_SCROLLBAR, 184, nullptr, 388, 32, 10, 58, SBS_VERT}
