// The .lyt text format shared by the layout files and the contents files: Shift-JIS,
// CR LF lines, tab-separated fields.
//   LYT<TAB>1           version line
//   K<TAB>...           the key (layout files only): group, orientation, page, document,
//                       type, detail, extended option
//   C<TAB>...           one per content: its 18 fields in record order
//   T<TAB>...           the table block (layout files only), every field in record order
//   E                   end
// Doubles carry 17 significant digits, so they read back exactly. In texts CR LF is
// "<CE>", a tab "<TB>", "<" "<LT>" and any other control byte "<hh>" (two hex digits),
// so that a text never breaks its line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "rovena3/rovena3.h"

namespace rovena3 {

inline constexpr const char* kVersionLine = "LYT\t1";
// A layout or contents file larger than this is refused unread.
inline constexpr size_t kMaxFileBytes = 8u << 20;

void AppendText(std::string& out, const char* text);
void AppendInt(std::string& out, int value);
void AppendDouble(std::string& out, double value);

std::string ContentLine(const LytContent& c);   // without line end
std::string SheetLine(const LytSheetBlock& s);  // without line end

// Splits a line at tabs.
std::vector<std::string_view> SplitFields(std::string_view line);
bool ParseInt(std::string_view field, int& out);
bool ParseDouble(std::string_view field, double& out);
bool ParseText(std::string_view field, CString& out);
bool ParseContent(std::string_view line, LytContent& c);   // a whole "C" line
bool ParseSheet(std::string_view line, LytSheetBlock& s);  // a whole "T" line

}  // namespace rovena3
