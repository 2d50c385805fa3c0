// Free frames of the print dialog: up to ten text or picture boxes laid over every page,
// kept in the layout object's free-frame table, and their ".tmplyt" files.
#pragma once
#include "rovena3/rovena3.h"

enum { kFreeFrameMax = LYT_MAX_FREE_FRAMES };

// Text lines of a frame text: its CR LF pairs plus one (1 for an empty text).
int CountTextLines(const char* text);

// Appends a new text frame at the given position (percent of the paper) with the
// defaults of a new frame: font by mincho (1 "ＭＳ 明朝", else "ＭＳ ゴシック"), writing
// by vertical. 0 when the table is full (nothing changes), else 1.
int AppendFreeFrame(LytContent* table, int* count, double x, double y, double width, double height, int mincho,
                    int vertical);
// Removes frame index; the later frames move up one place.
void RemoveFreeFrame(LytContent* table, int* count, int index);
// The frame and the last one exchange places, so that it is drawn last. Returns the
// frame's new place.
int RaiseFreeFrame(LytContent* table, int count, int index);

// A ".tmplyt" file: count and records through the layout library, CR LF of a text kept
// as "<CE>". 1 written / read; 0 when the file cannot be made or opened or the write
// failed; -1 when it is damaged or holds more than ten frames (the table is then left as
// it was).
int SaveFreeFrameFile(const char* path, const LytContent* table, int count);
int LoadFreeFrameFile(const char* path, LytContent* table, int* count);
