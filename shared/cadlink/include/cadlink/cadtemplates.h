// The empty drawings a new drawing is made from: "A横0" ... "B縦6" (paper series, 横 or 縦,
// size digit 0-6) for each drawing extension, in the folder "template" of the programs'
// start folder. One generator writes them through the drawing writer for every program
// that makes drawings from them.
#pragma once
#include <string>

// Paper width and height in millimetres (landscape: the longer side across) and the
// paper code of the drawing header (0x10 + digit A, 0x20 + digit B, 0x8000 portrait).
struct CadPaper {
  double width = 0, height = 0;
  int code = 0;
};
CadPaper CadTemplatePaper(int seriesB, int portrait, int digit);

// Writes all 28 templates of each extension ("rzf", "tcf") into the folder (a suite path
// ending in a backslash, made when missing). The number written, 56 when all were.
int WriteCadTemplates(const char* folder);
