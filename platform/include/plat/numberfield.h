// A number typed into an edit of a dialog (full-width digits, sign and point read as
// theirs, plat/typednum.h). A text that is no number shows the framework's message
// ("数値を入力してください。" / "整数を入力してください。"), focuses the edit with its text
// selected and returns false with *value untouched.
#pragma once
#include "plat/wintypes.h"

bool ReadNumberField(HWND dialog, int id, double* value);
bool ReadIntegerField(HWND dialog, int id, int* value);
// The same for an edit outside a dialog (a tool bar's edit), given by its handle.
bool ReadIntegerEdit(HWND edit, int* value);
