// The material-name print's pages: a ruled table of 25 names a page on landscape paper,
// every position a fraction of the page's physical width W and height H, shifted by the
// printer's offsets; and the loop that prints the pages of one material type.
#pragma once
#include <functional>
#include <string>

#include "tirnel3/zairec.h"

class CDC;

enum { kNamePrnRows = 25 };

// The column boundaries X0 to X12 (fractions of W), the table's top T and row height R
// (fractions of H).
extern const double kNamePrnX[13];
extern const double kNamePrnTop, kNamePrnRow;

struct NamePrnPage {
  double W = 0, H = 0;      // physical page, device units
  int offX = 0, offY = 0;   // print offsets, device units
};

// The offset of an offset setting: 1 none, 2 the physical offset, 3 minus it, else none.
int NamePrnOffset(int setting, int physical);

// "%.0lf" with thousands separators; a labour factor as "%.3lf".
std::string NamePrnPrice(double value);
std::string NamePrnLabor(float value);

// A text box of fractions (left, right, top, bottom), inset from the right, font size s
// (tenths of the box height), alignment flags and fit mode, drawn transparently.
void NamePrnText(CDC* dc, const NamePrnPage& page, const char* text, double left, double right,
                 double top, double bottom, int inset, int size, int flags, int fit);
// The title, header, ruling and page number of a page.
void DrawNamePrnFrame(CDC* dc, const NamePrnPage& page, const char* groupName, const char* typeName,
                      int pageNo);
// One material in data row 1-25.
void DrawNamePrnRow(CDC* dc, const NamePrnPage& page, const ZaiItemRec& item, int row);

// How the type loop talks to its dialog: before each row whether to stop (the dialog lets
// one message through and asks when a stop was requested), and the failures of the print
// steps ("StartPage ERR", "EndPage ERR").
struct NamePrnHooks {
  std::function<bool()> stop;
  std::function<void(const char*)> error;
};
// The pages of one material type, 25 names a page, pages numbered from 1; nothing for a
// type without names. True when the type was printed to its end, false after a stop.
bool PrintNamePrnType(CDC* dc, const NamePrnPage& page, const char* groupName, const char* typeName,
                      const ZaiItemRec* items, int count, const NamePrnHooks& hooks);
