// The access rules every settings accessor of the suite shares: values read
// through a buffer of a fixed size (a longer value is cut), integers from their leading
// digits, comma lists read field by field, integers written "%d", and the file read or
// written anew on every call. The per-program settings files use the same rules.
#pragma once
#include <string>
#include <vector>

namespace tirnel3::ini {

// Paths of the three files, built anew on every call (no 64-byte limit: our paths may
// be longer than the Windows build allowed).
std::string SuiteFile();   // start folder + "\pirsel1.ini"
std::string FuutouFile();  // start folder + "\fuutou.ini"
std::string LayoutFile();  // system folder's layout folder + "layout.ini"

// The value of section/key (def when absent) as read through a buffer of bufSize bytes,
// terminator included: at most bufSize - 1 bytes.
std::string ReadText(const std::string& file, const char* section, const char* key,
                     const char* def, int bufSize);
// The integer of a text: leading blanks skipped, an optional sign, the leading decimal
// digits; 0 for a text without digits (the C runtime's atoi).
int ParseInt(const char* text);
inline int ParseInt(const std::string& text) { return ParseInt(text.c_str()); }
// ReadText followed by ParseInt.
int ReadInt(const std::string& file, const char* section, const char* key, const char* def,
            int bufSize);
// The fields of a comma list, at most maxFields of them: each field is the text up to
// the next comma; an empty field ends the list (it and every later one are missing).
std::vector<std::string> SplitList(const std::string& value, size_t maxFields);
// Field i of a split list as an integer or a text; a missing field gives 0 or "".
int FieldInt(const std::vector<std::string>& fields, size_t i);
const std::string& FieldText(const std::vector<std::string>& fields, size_t i);

// Writes a text unchanged; returns the profile write's result (non-zero on success).
int WriteText(const std::string& file, const char* section, const char* key, const char* value);
// Writes an integer with "%d".
int WriteInt(const std::string& file, const char* section, const char* key, int value);

// Copies text into a caller buffer of cap bytes (terminator included), never splitting a
// double-byte character; returns dst.
char* CopyOut(char* dst, const std::string& text, int cap);

}  // namespace tirnel3::ini
