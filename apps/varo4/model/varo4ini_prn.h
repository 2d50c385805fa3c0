// Print-dialog settings of addprn.ini that the other accessors do not cover.
#pragma once

// [印刷] 印刷日付2: the date source of the print dialog (2 the estimate's creation date,
// any other today); default 1.
int GetAddPrnDate2();
int SetAddPrnDate2(int v);
