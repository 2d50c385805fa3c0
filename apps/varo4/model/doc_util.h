// Small helpers of the document's sources.
#pragma once
#include <cstring>

#include "gavrin3/sheetrec.h"
#include "plat/crt.h"

namespace varo4doc {

// A value printed with fmt and read back: the suite's text rounding.
inline double TextRound(double value, const char* fmt) {
  return crt_atof(crt_format(fmt, value).c_str());
}
inline int KindAt(const SheetBlock* sheet, int row) {
  return (row >= 0 && row < kSheetRows) ? sheet->rows[row].kind : 0;
}
inline bool IsSumOpen(int kind) { return kind == 20 || kind == 56; }
inline bool IsSumClose(int kind) { return kind == 22 || kind == 57; }
inline void ClearRow(SheetRow* row) { std::memset(row, 0, sizeof *row); }

}  // namespace varo4doc
