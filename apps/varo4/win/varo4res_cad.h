// Dialog tables of the CAD link: drawing choice 21002, totals insertion 126, symbol
// choice 10002 (the drawing materials' 21001 is the CAD link's).
#pragma once

enum : int { IDD_RZFSHUUKEI = 126, IDD_RZFSYMBOL = 10002, IDD_RZFSELECT = 21002 };

void RegisterVaro4CadResources();
