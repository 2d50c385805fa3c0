// History lists: the texts typed into edit fields and combo boxes before, most recent
// first, kept by list number (0-99) in "histry.mst" of the system folder, a binary file
// shared by every program: 100 count bytes, then 3,000 bytes per list (30 entries of 100
// bytes). In memory a list is 30 slots of 100 bytes, one terminated text per slot.
#pragma once

class CWnd;
class CComboBox;

enum { HIST_LISTS = 100, HIST_ENTRIES = 30, HIST_SLOT = 100 };

// Fills the first count slots of list; returns the count (0 when the file is missing or
// unreadable). The count stored in the file is clamped to 0-30.
int ReadHist(int list, char slots[][HIST_SLOT]);
// Puts text (at most 99 bytes) first in list, removing an equal older entry and the
// oldest of a full list; creates the file when missing. 1 when stored, 0 when the file
// could not be written (the list is then unchanged).
int UpdateHist(int list, const char* text);
// Replaces list by count (clamped to 0-30) raw slots; does nothing when the file is
// missing. 1 when written, 0 otherwise.
int WriteHist(int list, int count, const char slots[][HIST_SLOT]);
// Appends the entries of list to the combo box; with select 1 also sets its text to text,
// or to the most recent entry when text is null ("" for an empty list).
void AddHistString(CComboBox* combo, int list, int select, const char* text);
// Takes the window's text (at most 99 bytes) into a buffer of the library and, when it is
// not empty, puts it first in list; returns the buffer.
char* UpHistString(CWnd* window, int list);
