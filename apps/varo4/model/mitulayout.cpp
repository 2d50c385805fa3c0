#include "mitulayout.h"

int CMituLayout::GetTableRowCount() const { return sheet.rows > 2 ? sheet.rows - 2 : 0; }

int CMituLayout::IsKoujiKind(int kind) const { return (kind == 21 || kind == 31 || kind == 32) ? 1 : 0; }
