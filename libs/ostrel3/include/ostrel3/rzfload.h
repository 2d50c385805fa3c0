// Drawing files loaded by name through the drawing database library, their header texts,
// paper and preview picture.
//
// Loads and saves that must choose between the two file forms go through the library file
// HalvoApiDb, loaded by name for each call: an extension of exactly ".otcf" or ".OTCF"
// takes the RZU form, every other extension the RZX form. A handle filled that way is
// read afterwards with the functions linked from Qorvex (the same library).
//
// Results of the by-name loaders: 1 read, 0 not read, -1 the library did not load,
// -2 the entry point is missing, -3 the library could not be released.
#pragma once
#include <cstdint>

#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

struct QorvDbHandle;

// Header and preview of a drawing into the caller's handle (zeroed here first). status:
// in 1 accepts headers newer than the reader, 0 refuses them; out the reader's failure
// bits. The caller releases a handle read with 1 (or -3) with QorvDeleteDB; 0 and -2
// leave it zeroed, -1 as it was.
int QorvLoadInfoOfZELVO(const char* path, QorvDbHandle* handle, int32_t* status);
// Writes title, author and remarks (the header texts at bytes 1065, 3149 and 3663) into
// the drawing file, keeping its elements. 1 written, 0 when the drawing could not be
// read or saved.
int MyFQorvSetDBInfo(const char* path, const char* title, const char* author, const char* remarks);
// The paper number of the drawing's paper code: 1..6 A series landscape, 8..13 A
// portrait, 15..20 B landscape, 22..27 B portrait; 0 for any other code or when the
// drawing cannot be read.
int MyFQorvGetPaperSize(const char* path);
// 0 for a portrait paper (numbers 8..13 and 22..27), else 1 (an unreadable drawing too).
int MyFQorvPaperYoko(const char* path);
// The drawing's preview picture stretched to (0, 0, size->bottom wide, size->right high)
// of dc (the record's third field is the height, its fourth the width). 1 drawn, 0 not.
int RzfFilePreview(HWND unused, HDC dc, const RECT* size, const char* path);
