// The small list masters of a trade, one entry per line in its trade folder
// (GetMstDrv(trade, -1)): units tanni.mst, construction item names kouji1.mst and
// kouji2.mst, the four support-material names hokyu.mst, remarks bikou.mst ("%s\t%d").
// A file that cannot be opened reads as empty (0). Writers replace their file through a
// temporary file only when complete; they return 1, or 0 when it could not be written.
#pragma once

enum { TANNI_MAX = 100, TANNI_SLOT = 60, KOUJI_MAX = 300, KOUJI_SLOT = 61, HOKYU_MAX = 4,
       HOKYU_SLOT = 60, BIKOU_MAX = 300, BIKOU_SLOT = 61 };

int GetTanniMst(char units[][TANNI_SLOT], int trade);
int UpdateTanniMst(const char units[][TANNI_SLOT], int count, int trade);
// list 1: kouji1.mst; any other value: kouji2.mst.
int GetKoujiMst(int list, char names[][KOUJI_SLOT], int trade);
int UpdateKoujiMst(int list, const char names[][KOUJI_SLOT], int count, int trade);
int GetHokyuMst(char names[][HOKYU_SLOT], int trade);
int UpdateHokyuMst(const char names[][HOKYU_SLOT], int count, int trade);
// Clears 300 slots and 300 numbers, then reads the remarks: the text before the first tab
// and the number after it (0 without one).
int GetBikouMst(char remarks[][BIKOU_SLOT], int numbers[], int trade);
int UpdateBikouMst(const char remarks[][BIKOU_SLOT], const int numbers[], int count, int trade);
