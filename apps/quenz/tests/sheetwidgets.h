// What a test sees of a dialog's own widgets: the buttons and edits the window layer draws
// without windows of their own, found by the dialog's title.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sheettest {
// Texts (UTF-8) of the visible push buttons of the visible dialog titled `title` (UTF-8).
std::vector<std::string> DialogButtons(const std::string& title);
// For each visible edit of that dialog showing `text`: the width its text needs with the
// frame and margins, and the width it has.
std::vector<std::pair<int, int>> EditRoom(const std::string& title, const std::string& text);
}  // namespace sheettest
