// A number the user typed into a field. Full-width digits, "＋", "－" (and the kana
// mode's "ー" / "‐"), "．" (and "。") and the full-width blank read as their ASCII forms;
// other characters stay. The whole text must then be one number between blanks, as
// crt_strtod reads it (ReadTypedInteger: [sign]digits within 64 bits); an empty text or
// anything else is refused with false and *value untouched. A number too large for a
// double ("1e400") is refused too; one too small for it ("1e-400") reads as 0 or the
// tiny value the double keeps.
#pragma once
#include <string>
#include <string_view>

std::string TypedNumberAscii(std::string_view text);
bool ReadTypedNumber(std::string_view text, double* value);
bool ReadTypedInteger(std::string_view text, long long* value);
