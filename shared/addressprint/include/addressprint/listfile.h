// The file a list goes to: a name not yet taken, and the pages written complete or not
// at all.
#pragma once
#include <functional>
#include <string>

namespace addressprint {

// The chosen path, or, while a file of that path exists, the name (without folder and
// extension) followed by "～その%d" with n = 1, 2, 3 ...; *renamed tells whether it changed.
std::string UniqueListPath(const std::string& path, bool* renamed);

// Writes the pages 0..lastPage as text (CR LF line ends) through a file beside the path
// that replaces it when complete. 1 written; 0 the file could not be made; -1 a write or
// the replace failed (nothing is left of the new file).
int WriteListFile(const std::string& path, int lastPage, const std::function<bool(int page, std::string* out)>& page);

}  // namespace addressprint
