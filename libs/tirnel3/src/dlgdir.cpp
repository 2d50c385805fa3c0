// Dialog conveniences over the file listings: a list box of file names and the drive of a
// drive combo box.
#include <cstring>
#include <string>
#include <vector>

#include "plat/messages.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "tirnel3/fileops.h"

namespace {
constexpr int kListMax = 9900;  // names per dialog listing
}

int MyDlgDirList(CWnd* dialog, const char* pattern, int listId, int withExt) {
  std::vector<char> buffer((size_t)kListMax * 256);
  char(*names)[256] = reinterpret_cast<char(*)[256]>(buffer.data());
  const int n = dir(names, pattern, kListMax);
  dialog->SendDlgItemMessage(listId, LB_RESETCONTENT);
  for (int i = 0; i < n; ++i) {
    std::string shown = names[i];
    if (withExt != 1) {
      const size_t dot = shown.rfind('.');  // a dot is never a trail byte
      if (dot != std::string::npos) shown.resize(dot);
    }
    dialog->SendDlgItemMessage(listId, LB_ADDSTRING, 0, (LPARAM)shown.c_str());
  }
  return n;
}

void MyDlgDirSelectComboBox(HWND dialog, char* drive, int comboId) {
  char text[32] = {};
  GetDlgItemText(dialog, comboId, text, sizeof text);
  // The drive list shows "[-c-]": the letter is the third character.
  if (std::strlen(text) < 3) {
    drive[0] = 0;
    return;
  }
  drive[0] = text[2];
  drive[1] = ':';
  drive[2] = 0;
}
