// Dialog tables handed to the platform once, on the first use of one of their dialogs.
#pragma once
#include <cstddef>

#include "plat/resources.h"

// Registers the table's dialogs for the rest of the program; a table already registered is
// left as it is.
void RegisterDialogTable(const plat::DialogTemplate* dialogs, int count);

template <std::size_t N>
void RegisterDialogTable(const plat::DialogTemplate (&dialogs)[N]) {
  RegisterDialogTable(dialogs, (int)N);
}
