// A number typed into an edit of a dialog (full-width digits, sign and point read as
// theirs, plat/typednum.h). A text that is no number shows the framework's message
// ("数値を入力してください。" / "整数を入力してください。"), focuses the edit with its text
// selected and returns false with *value untouched.
#pragma once
#include "plat/wintypes.h"

bool ReadNumberField(HWND dialog, int id, double* value);
bool ReadIntegerField(HWND dialog, int id, int* value);
// The same for an edit given by its handle (a tool bar's edit, a grid's cell editor).
bool ReadNumberEdit(HWND edit, double* value);
bool ReadIntegerEdit(HWND edit, int* value);
// An integer between lo and hi, refused with "lo から hi までの整数を入力してください。" when
// it reads but lies outside.
bool ReadIntegerEdit(HWND edit, int lo, int hi, int* value);

// Makes an edit a number field, or an ordinary edit again (an ES_NUMBER edit is one from
// the start). A number field's text, however it is read (GetWindowText, GetDlgItemText,
// GetDlgItemInt, its up-down's position), comes out with its full-width digits, sign and
// point as theirs. The input method never composes in a number field, whatever state the program
// set for it or for the window around it, and the user's half-width/full-width key leaves it
// so: digits go in as typed and it reads back closed. Its byte limit counts a full-width
// digit, sign or point as the one character it reads as, and a change that does not fit
// whole is refused with a beep: a number cut to what fits would read as another number.
void SetNumberField(HWND edit, bool on = true);
bool IsNumberField(HWND edit);
