// 年削除: every file of a year.
#pragma once

// Deletes the group, shelf and drawer files and the estimate and invoice files of year
// index y (the files whose names begin with the year's two digits), under the stem lock so
// that no other cabinet writes into the year meanwhile. 1 done; 0 the lock could not be
// had (the lock said why) and nothing was deleted.
int DeleteYearFiles(int y);
