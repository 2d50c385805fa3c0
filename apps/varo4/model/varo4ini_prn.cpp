// addprn.ini keys of the print dialog.
#include "varo4ini_prn.h"

#include "tirnel3/settings_io.h"
#include "varo4ini_io.h"

namespace ini = tirnel3::ini;
using varo4ini::AddPrnFile;

int GetAddPrnDate2() { return ini::ReadInt(AddPrnFile(), "印刷", "印刷日付2", "1", 100); }
// Returns the result of WriteInt. Both functions must use the same section and key texts.
int SetAddPrnDate2(int v) { return ini::WriteInt(AddPrnFile(), "印刷", "印刷日付2", v); }
