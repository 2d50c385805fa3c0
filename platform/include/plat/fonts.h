// Fonts and text of the drawing layer: the logical-font record, font creation, text
// output and measuring. Included by plat/gdi.h.
//
// Faces: "ＭＳ ゴシック" (and "MS Gothic") draws with IPAGothic, "ＭＳ Ｐゴシック" with
// IPAPGothic, "ＭＳ 明朝" with IPAMincho, "ＭＳ Ｐ明朝" with IPAPMincho; a face starting
// with "@" is the vertical form of the face (full-width characters turned a quarter turn
// to the left, for use with escapement 2700). Other faces go to the host's font matching,
// Japanese ones falling back to IPAGothic. In the Japanese faces byte 0x5C shows as the
// yen sign, as there.
//
// lfHeight > 0 is the cell height, < 0 the character (em) height, 0 a default of 12
// pixels; lfWidth squeezes or widens the characters (0: natural width, half the height for
// a half-width character of these faces); lfEscapement turns the text counter-clockwise
// in tenths of a degree.
#pragma once
#include "plat/wintypes.h"

#define LF_FACESIZE 32
struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONT;
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA keeps the Windows size");

enum : int { FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300, FW_NORMAL = 400,
             FW_REGULAR = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_DEMIBOLD = 600, FW_BOLD = 700,
             FW_EXTRABOLD = 800, FW_HEAVY = 900, FW_BLACK = 900 };
enum : BYTE { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128,
              OEM_CHARSET = 255 };
enum : BYTE { OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, OUT_TT_ONLY_PRECIS = 7,
              CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2,
              NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };
enum : BYTE { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00,
              FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
              FF_DECORATIVE = 0x50 };

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA keeps the Windows size");

struct ABC { int abcA; UINT abcB; int abcC; };

HFONT CreateFontIndirect(const LOGFONTA* lf);
#define CreateFontIndirectA CreateFontIndirect
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                 DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                 const char* face);

// ---- Text attributes ----------------------------------------------------------------
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : UINT { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
              TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256 };
#define GDI_ERROR 0xFFFFFFFFu
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// ---- Text output --------------------------------------------------------------------
// count -1 means "up to the terminating NUL" for every call that takes a count.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
#define TextOutA TextOut
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx);
enum : UINT {
  DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
  DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
  DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
  DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
  DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000
};
// Returns the height of the text in logical units (with DT_VCENTER or DT_BOTTOM the
// offset from the rectangle's top to the bottom of the text), 0 on failure.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
#define DrawTextA DrawText
LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabs, const int* tabStops,
                   int tabOrigin);

// ---- Measuring ----------------------------------------------------------------------
// cx: the advance of the text, cy: the font's cell height, both in logical units.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextExtentPoint GetTextExtentPoint32
BOOL GetTextExtentExPoint(HDC dc, const char* text, int count, int maxExtent, int* fit, int* dx,
                          SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRICA* tm);
#define GetTextMetricsA GetTextMetrics
int GetTextFace(HDC dc, int size, char* face);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths);
#define GetCharWidth GetCharWidth32
BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, ABC* abc);
DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabs, const int* tabStops);

// ---- Font enumeration -----------------------------------------------------------------
// The machine's font families, and the Japanese faces the suite names (those the face
// table above maps, when the family they draw with is installed), each Japanese face
// also in its vertical "@" form. Names that do not fit a face name (31 bytes of
// Shift-JIS) are left out. The record handed to the callback is an ENUMLOGFONTA
// (ENUMLOGFONTEXA for EnumFontFamiliesEx) and a NEWTEXTMETRICEXA; the sizes in the
// metrics are not measured during enumeration and are 0.
#define LF_FULLFACESIZE 64
struct ENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTA) == 156, "ENUMLOGFONTA keeps the Windows size");
struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTEXA) == 188, "ENUMLOGFONTEXA keeps the Windows size");
struct NEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
static_assert(sizeof(NEWTEXTMETRICA) == 72, "NEWTEXTMETRICA keeps the Windows size");
struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
};
enum : DWORD { RASTER_FONTTYPE = 0x1, DEVICE_FONTTYPE = 0x2, TRUETYPE_FONTTYPE = 0x4 };
enum : DWORD { NTM_ITALIC = 0x1, NTM_BOLD = 0x20, NTM_REGULAR = 0x40 };
enum : BYTE { TMPF_FIXED_PITCH = 0x1, TMPF_VECTOR = 0x2, TMPF_TRUETYPE = 0x4, TMPF_DEVICE = 0x8 };
typedef int (*FONTENUMPROCA)(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD fontType, LPARAM data);
typedef FONTENUMPROCA FONTENUMPROC;
// family nullptr: one entry per family; else every style of that family (case does not
// count). Stops when the callback gives 0; returns the callback's last answer (1 when it
// was never called; 0 for an invalid device context).
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROCA proc, LPARAM data);
#define EnumFontFamiliesA EnumFontFamilies
// As above, with the family in lf->lfFaceName ("" for all) and lf->lfCharSet choosing
// the character set (DEFAULT_CHARSET: each family once for every set it has, of
// ANSI_CHARSET and SHIFTJIS_CHARSET). flags must be 0.
int EnumFontFamiliesEx(HDC dc, const LOGFONTA* lf, FONTENUMPROCA proc, LPARAM data, DWORD flags);
#define EnumFontFamiliesExA EnumFontFamiliesEx
