/*
 * Cuts text into fields at a separator, minding quotes and Shift-JIS pairs. SplitFields calls
 * NextField until it returns null or maxFields is reached, and itself steps over the separator
 * that NextField leaves standing. So "a,,b" gives three fields, while "a," gives one, since
 * nothing follows the comma.
 */
#include "tirnel3/fields.h"

#include "plat/cp932.h"

namespace tirnel3 {

namespace {
bool PlainSeparator(int separator) { return separator == '\t' || separator == ' ' || separator == ','; }
}  // namespace

// Returns where the next call goes on, or null when no text is left. A field that reaches cap
// stops there and its rest becomes the next field.
const char* NextField(const char* p, const char* end, int separator, size_t cap, std::string* field) {
  field->clear();
  const bool plain = PlainSeparator(separator);
  bool quoted = false;
  // Inside quotes a separator is ordinary text.
  if (p < end && *p == '"') {
    quoted = true;
    ++p;
  }
  if (p >= end) return nullptr;
  while (p < end) {
    if (p + 1 < end && _ismbblead((unsigned char)p[0]) && p[1] != 0 && _ismbbtrail((unsigned char)p[1])) {
      if (field->size() + 2 > cap) break;   // the character comes whole with the next field
      field->append(p, 2);
      p += 2;
      continue;
    }
    const char c = *p;
    if (quoted) {
      if (c == '"') {
        ++p;
        break;
      }
    } else if (plain) {
      if (c == separator) break;
    } else if (c == '\n') {
      ++p;   // stepped over here: nothing later would
      break;
    }
    if (field->size() + 1 > cap) break;
    field->push_back(c);
    ++p;
  }
  return p;
}

std::vector<std::string> SplitFields(const std::string& line, int separator, size_t maxFields) {
  std::vector<std::string> fields;
  const char* p = line.data();
  const char* const end = p + line.size();
  std::string field;
  for (bool first = true; fields.size() < maxFields; first = false) {
    if (!first && p < end && *p == separator) ++p;   // the separator that ended the last field
    p = NextField(p, end, separator, SIZE_MAX, &field);
    if (!p) break;
    fields.push_back(field);
  }
  return fields;
}

}  // namespace tirnel3
