// How the property editors read a content into its dialog and write it back: the kind of
// a key, and per kind the packing and unpacking of its option word, its packed texts and
// the memo's line count. No window code: the dialogs and the view call these.
#pragma once
#include <string>

// The kind of a content: the command of the tool that makes contents with its key, -1 for
// a key no tool makes. Keys compare exactly.
int ContentKindOfKey(const char* key);

// "STATIC3", "STATICTAX": bit 1 hides the content in the per-construction print, bit 2 on
// single sheets. The flags are 1 when the content is shown (the bit is clear).
struct ShowFlags {
  int showInKouji = 1;
  int showInTanpyo = 1;
};
ShowFlags SplitShowOption(int option);
int MakeShowOption(const ShowFlags& f);  // every other bit cleared

// "STATIC", "@BUSHO", "@NO", "@MAIL": the show flags, the "〒" mark (4), one postal-code
// digit 1..7 (bits 8 .. 512, the highest set wins; 0 all digits) and the frame (1024).
struct TextOptions {
  ShowFlags show;
  int yubinMark = 0;
  int digitChoice = 0;
  int frameOn = 0;
};
TextOptions SplitTextOption(int option);
int MakeTextOption(const TextOptions& t);

// Amounts, names and the remark: a number in the low three bits (amounts: 1 when the name
// is printed; the remark: its number 1..7) and a share in percent above them.
struct ShareOption {
  int low = 0;
  int share = 0;
};
ShareOption SplitShareOption(int option);
int MakeShareOption(const ShareOption& s);

// "@DATE": option 0, 1, 2, 4 and the dialog's choice 0 全て, 1 年, 2 月, 3 日; of several
// bits 4 wins over 2 and 2 over 1.
int DatePartOfOption(int option);
int OptionOfDatePart(int part);

// "@ADD1": the printed parts of the address, bits 1 .. 16; others dropped.
int AddressPartsOption(int option);

// The memo's line count: shown as 100 / fontSize, stored as fontSize = 100 / lines. A
// count outside 1..100 is refused; a stored size of 0 (or one above 100) opens with 1.
enum : int { MEMO_MIN_LINES = 1, MEMO_MAX_LINES = 100 };
int MemoLinesOfSize(int fontSize);
bool MemoLinesValid(int lines);
int MemoSizeOfLines(int lines);

// Packed texts: each part at most 99 bytes (its length is two decimal digits).
enum : int { PACKED_PART_MAX = 99 };
bool PackedPartFits(const char* part);
void SplitTitles(const char* packed, std::string* mitsu, std::string* seikyu, std::string* nouhin);
std::string MakeTitles(const char* mitsu, const char* seikyu, const char* nouhin);
void SplitTaxTexts(const char* packed, std::string* tax, std::string* noTax);
std::string MakeTaxTexts(const char* tax, const char* noTax);

// The pen width of a content is the low byte of its line attributes; a width outside
// 0..255 is held at the nearer end, and the fill flag above it stays.
int PenWidthOf(int lineAttr);
int WithPenWidth(int lineAttr, int width);

// The number text of "@NO": "99999999" (the placeholder) shows as "No.".
std::string ShownNumberText(const char* text);

// The amount key after OK: "@KINGAKU1" with tax included, else "@KINGAKU2".
const char* AmountKeyAfter(bool taxIncluded);

// The bitmap the paint program edits for a picture name: its file name without drive,
// folder and extension ("temp" when none is left), characters that cannot stand in a
// file name replaced by "_", and ".bmp".
std::string PaintBitmapName(const char* typed);
// The paint program's command line: the program, a blank and the path (quoted when it
// holds a blank).
std::string PaintCommandLine(const char* program, const char* path);
