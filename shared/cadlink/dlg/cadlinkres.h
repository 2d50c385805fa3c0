// Dialog templates of the CAD link's dialogs, in each program's form. A dialog puts its
// form first while it runs, so that a program's own template of the same id does not
// hide it.
#pragma once
#include "plat/resources.h"

struct CadZaiRegForm;

const plat::ResourceSet& CadZaiRegTemplates(const CadZaiRegForm& form);
// 集計挿入 126: the cabinet's form (ledger 0) or the single-sheet ledger's (ledger 1).
const plat::ResourceSet& ShuukeiTemplates(int ledger);
