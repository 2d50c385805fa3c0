// Shared reading and writing rules of varo4.ini and addprn.ini.
#pragma once
#include <string>
#include <vector>

namespace varo4ini {

std::string Varo4File();
std::string AddPrnFile();

// Section "HISTORY" of varo4.ini.
std::string HistText(const char* key, const char* def, int buf);
int HistInt(const char* key, const char* def, int buf);
std::vector<std::string> HistList(const char* key, const char* def, int buf, size_t fields);
void HistSetText(const char* key, const char* value);
void HistSetInt(const char* key, int value);
// Stores field i of a list as an integer through a pointer that may be null.
void PutInt(int* out, const std::vector<std::string>& f, size_t i);

}  // namespace varo4ini
