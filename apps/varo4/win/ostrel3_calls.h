// The drawing-file library's calls that the CAD dialogs make, declared in one place so
// that they follow that library's exports. Until it exports them, ostrel3_calls.cpp reads
// the drawings through the drawing database itself.
#pragma once
#include "plat/gdi.h"

struct QorvDbHandle;

// The header and preview of a drawing (".otcf": RZU form, else RZX) into a zeroed handle:
// 1 read, 0 not read.
int QorvLoadInfoOfZELVO(const char* path, QorvDbHandle* handle, int* status);
// Writes title, author and remarks into the drawing's header; 0 when it did not read or
// the drawing could not be written.
int MyFQorvSetDBInfo(const char* path, const char* text1, const char* text2, const char* text3);
// The drawing's preview stretched to size[3] x size[2] (width x height) at (0, 0); 1 drawn.
int RzfFilePreview(HWND wnd, HDC dc, const int size[4], const char* path);
// The whole drawing fitted into rect (left, top, right, bottom); 1 drawn.
int DrawRzfFile(HDC dc, const int rect[4], const char* path, int colourMode, int fitMode, int cache);
// The symbol library "DENKID\symbl.ini" of the system folder: the group section names
// (SC1-SC20, 20 slots of 50 bytes; the number up to the last one set), a group's folder
// ("%sDENKID\%s" of its DIR) and the folder of a symbol file by its group code.
int GetVeskoRzfGroupKey(const char* systemFolder, char keys[][50]);
char* GetVeskoRzfGroupDir(const char* systemFolder, const char* section, char* buf);
const char* GetVeskoRzfSymPath(const char* systemFolder, const char* name);
