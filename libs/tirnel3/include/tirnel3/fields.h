// Fields of a separated text line as the suite's readers take them: the tokenizer MyStrtok
// (format.h) and the readers of outside files that split a whole line at once share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tirnel3 {

// One field of the text [p, end), p at its first byte (the separator before it already
// stepped over). With a separator tab, blank or "," the field ends at that separator, which
// stays for the caller to step over; with any other separator it ends at a line feed, which
// is stepped over. A field that begins with a double quote runs to its closing quote
// (stepped over) and loses the quotes. A double-byte character is never split and its
// second byte never ends a field. At most cap bytes are taken; what is longer is left for
// the next call. Returns where the field ended, or nullptr when nothing is left (also
// after a lone opening quote).
const char* NextField(const char* p, const char* end, int separator, size_t cap, std::string* field);

// Every field of a line with a separator tab, blank or ",": the first field starts at the
// line's first byte (a separator there gives an empty first field), fields are taken
// whole, and at most maxFields of them.
std::vector<std::string> SplitFields(const std::string& line, int separator, size_t maxFields = SIZE_MAX);

}  // namespace tirnel3
