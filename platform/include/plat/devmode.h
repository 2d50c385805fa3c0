// The printer device-mode record (Windows DEVMODEA, 156 bytes, as the suite's files and
// memory blocks hold it) and the paper codes of our printer drivers.
// Included by plat/gdi.h.
#pragma once
#include <string>
#include <vector>
#include "plat/wintypes.h"

#define CCHDEVICENAME 32
#define CCHFORMNAME 32
struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;     // DMORIENT_PORTRAIT 1, DMORIENT_LANDSCAPE 2
  short dmPaperSize;       // DMPAPER_xxx, or a driver's own code
  short dmPaperLength;     // 0.1 mm
  short dmPaperWidth;      // 0.1 mm
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;    // dpi when positive
  short dmColor;           // DMCOLOR_MONOCHROME 1, DMCOLOR_COLOR 2
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmNup;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
typedef _devicemodeA DEVMODEA;
typedef _devicemodeA DEVMODE;
typedef DEVMODEA* LPDEVMODE;
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA keeps the Windows size");
static_assert(offsetof(DEVMODEA, dmFields) == 40, "DEVMODEA field offsets");
static_assert(offsetof(DEVMODEA, dmOrientation) == 44, "DEVMODEA field offsets");
static_assert(offsetof(DEVMODEA, dmColor) == 60, "DEVMODEA field offsets");
static_assert(offsetof(DEVMODEA, dmFormName) == 70, "DEVMODEA field offsets");

enum : DWORD {
  DM_ORIENTATION = 0x00000001, DM_PAPERSIZE = 0x00000002, DM_PAPERLENGTH = 0x00000004,
  DM_PAPERWIDTH = 0x00000008, DM_SCALE = 0x00000010, DM_COPIES = 0x00000100,
  DM_DEFAULTSOURCE = 0x00000200, DM_PRINTQUALITY = 0x00000400, DM_COLOR = 0x00000800,
  DM_DUPLEX = 0x00001000, DM_YRESOLUTION = 0x00002000, DM_TTOPTION = 0x00004000,
  DM_COLLATE = 0x00008000, DM_FORMNAME = 0x00010000
};
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2, DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2,
               DMDUP_SIMPLEX = 1 };
enum : short {
  DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A5 = 11,
  DMPAPER_B4 = 12, DMPAPER_B5 = 13, DMPAPER_JAPANESE_POSTCARD = 43,
  DMPAPER_DBL_JAPANESE_POSTCARD = 69, DMPAPER_A6 = 70, DMPAPER_JENV_KAKU2 = 71,
  DMPAPER_JENV_KAKU3 = 72, DMPAPER_JENV_CHOU3 = 73, DMPAPER_JENV_CHOU4 = 74,
  DMPAPER_A3_ROTATED = 76, DMPAPER_A4_ROTATED = 77, DMPAPER_A5_ROTATED = 78,
  DMPAPER_B4_JIS_ROTATED = 79, DMPAPER_B5_JIS_ROTATED = 80, DMPAPER_JAPANESE_POSTCARD_ROTATED = 81,
  DMPAPER_JENV_KAKU2_ROTATED = 84, DMPAPER_JENV_KAKU3_ROTATED = 85,
  DMPAPER_JENV_CHOU3_ROTATED = 86, DMPAPER_JENV_CHOU4_ROTATED = 87, DMPAPER_B6_JIS = 88,
  DMPAPER_JENV_YOU4 = 91, DMPAPER_JENV_YOU4_ROTATED = 92, DMPAPER_USER = 256
};
// Our drivers' own codes (beyond DMPAPER_USER), as Japanese drivers number their
// envelope and postcard forms.
enum : short { DMPAPER_DRV_POSTCARD = 263, DMPAPER_DRV_CHOU3 = 272, DMPAPER_DRV_CHOU4 = 273,
               DMPAPER_DRV_KAKU0 = 280, DMPAPER_DRV_KAKU1 = 281, DMPAPER_DRV_CHOU1 = 282,
               DMPAPER_DRV_CHOU2 = 283, DMPAPER_DRV_CHOU40 = 284 };

namespace plat {
// A paper of a printer driver: its code, its name (Shift-JIS, at most 63 bytes) and its
// size in 0.1 mm, portrait (width <= length).
struct PaperInfo {
  WORD code;
  std::string name;
  LONG width;    // 0.1 mm
  LONG length;   // 0.1 mm
};
// The paper list of our drivers (the PDF printer, the CUPS queues): the ISO and JIS
// sizes, letter and legal, the Japanese postcards and envelopes (長形, 角形, 洋形) under
// their standard codes and our drivers' own codes, and the user-defined size (256).
const std::vector<PaperInfo>& StandardPapers();
// The paper of a code in a list (StandardPapers() when list is null); null when unknown.
const PaperInfo* FindPaper(int code, const std::vector<PaperInfo>* list = nullptr);
}  // namespace plat
