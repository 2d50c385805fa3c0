// 図面材料の登録 (21001) in the estimating program's form.
#pragma once
#include "cadzairegdlg.h"

// 1 when at least one material was registered, else 0.
int RunCadZaiRegDlg(DrawingMaterialEntry* entries, int count, int trade);
