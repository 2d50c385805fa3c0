// The print-layout object of the estimate document. This is the part the document needs
// before the layout renderer takes the object over: an empty layout, the two print
// settings it starts with, and the removal of the layout work files when it goes.
#pragma once

class CMituLayout {
 public:
  CMituLayout();
  virtual ~CMituLayout();
  CMituLayout(const CMituLayout&) = delete;
  CMituLayout& operator=(const CMituLayout&) = delete;

  // Body lines of the table part of the loaded layout (its lines less 2); 0 without a table.
  int GetTableRowCount() const;
  // 1 for the item row kinds 21, 31 and 32.
  int IsKoujiKind(int kind) const;

 protected:
  int m_layoutCount = 0;   // items of the loaded layout
  int m_tableLines = 0;    // lines of its table part, 0 without a table
  int m_exOption = 0;      // extended print options (GetExOptionIni)
  int m_minusMark = 0;     // minus mark of printed amounts (GetMinusMarkIni)
};
