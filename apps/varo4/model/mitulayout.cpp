#include "mitulayout.h"

#include <string>

#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

CMituLayout::CMituLayout() {
  m_exOption = GetExOptionIni(1);
  m_minusMark = GetMinusMarkIni();
}

CMituLayout::~CMituLayout() {
  // The layout work files of this program's prints.
  std::string work = (const char*)GetWorkDrv();
  try {
    deletefile(work.c_str(), "*.lyt*");
  } catch (const CFileException&) {
    // a file that cannot be removed stays; a destructor never throws
  }
}

int CMituLayout::GetTableRowCount() const { return m_tableLines > 2 ? m_tableLines - 2 : 0; }

int CMituLayout::IsKoujiKind(int kind) const {
  return (kind == 21 || kind == 31 || kind == 32) ? 1 : 0;
}
