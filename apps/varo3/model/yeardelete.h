// 年削除: every file of a year.
#pragma once

// Deletes the group, shelf and drawer files and the estimate and invoice files of year
// index y (the files whose names begin with the year's two digits), under the stem lock so
// that no other cabinet writes into the year meanwhile. The drawers' lists of former marks
// stay, and learn the marks of the drawers first. 1 done; 0 the lock could not be had or a
// list could not be read or written (said either way) and nothing was deleted.
int DeleteYearFiles(int y);
