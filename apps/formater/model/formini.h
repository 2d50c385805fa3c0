// The designer's own settings file form.ini in the folder it was started from: the paint
// program that the picture dialog starts.
#pragma once

// Records the current folder, with a backslash at its end, as the folder of form.ini.
void SaveStartDir();
// The recorded start folder ("" before SaveStartDir).
const char* GetStartDir();
// The start folder followed by "form.ini" into buf, which must hold the whole path
// (GetFormIniFileLength() + 1 bytes); returns buf.
char* GetFormIniFile(char* buf);
int GetFormIniFileLength();
// [HISTORY] LOGOEDIT (default "Pbrush.exe") into buf, at most 100 bytes with the
// terminator, never half a double-byte character; returns buf.
char* GetLogoEditIni(char* buf);
// Writes the command as [HISTORY] LOGOEDIT; false when the file could not be written.
bool SetLogoEditIni(const char* command);
