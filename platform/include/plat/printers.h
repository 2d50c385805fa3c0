// Printers: the machine's CUPS queues and the PDF printer, their device modes and
// capabilities, and print jobs on printer device contexts.
// Included by plat/gdi.h.
//
// Every printer has a device name, a driver name and a port, which the suite keeps as the
// text "device,driver,port" (and which win.ini's section "devices" lists as
// "device=driver,port"):
//   CUPS queue   "<queue>,winspool,CUPS:<queue>"
//   PDF printer  "PDF,winspool,PDF:"       one PDF file per job in the PDF folder
// A printer device context's origin is the printable area's top-left corner, in device
// pixels of the printer's resolution; PHYSICALOFFSETX/Y give the margin to the paper edge.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "plat/devmode.h"
#include "plat/dc.h"
#include "plat/wintypes.h"

// ---- Print jobs ---------------------------------------------------------------------
struct DOCINFOA {
  int cbSize;
  const char* lpszDocName;
  const char* lpszOutput;    // a suite path: the job goes to this file (PDF) instead
  const char* lpszDatatype;
  DWORD fwType;
};
typedef DOCINFOA DOCINFO;
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
int StartDoc(HDC dc, const DOCINFOA* info);   // job id > 0, or SP_ERROR
int StartPage(HDC dc);                        // > 0, or <= 0 on failure
int EndPage(HDC dc);                          // > 0, or <= 0 on failure
int EndDoc(HDC dc);                           // > 0, or <= 0 when the job could not be delivered
int AbortDoc(HDC dc);
typedef BOOL (*ABORTPROC)(HDC, int);
int SetAbortProc(HDC dc, ABORTPROC proc);

// ---- Spooler ------------------------------------------------------------------------
struct PRINTER_DEFAULTSA { char* pDatatype; DEVMODEA* pDevMode; DWORD DesiredAccess; };
BOOL OpenPrinter(const char* device, HANDLE* printer, PRINTER_DEFAULTSA* defaults);
BOOL ClosePrinter(HANDLE printer);
enum : DWORD { DM_UPDATE = 1, DM_COPY = 2, DM_PROMPT = 4, DM_MODIFY = 8,
               DM_OUT_BUFFER = 2, DM_IN_PROMPT = 4, DM_IN_BUFFER = 8 };
// mode 0: the size of the device mode; DM_OUT_BUFFER: writes the printer's current device
// mode (merged with the input one under DM_IN_BUFFER) and returns IDOK; < 0 on failure.
LONG DocumentProperties(HWND owner, HANDLE printer, const char* device, DEVMODEA* out,
                        const DEVMODEA* in, DWORD mode);
enum : WORD { DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_MINEXTENT = 4, DC_MAXEXTENT = 5,
              DC_BINS = 6, DC_DUPLEX = 7, DC_SIZE = 8, DC_EXTRA = 9, DC_VERSION = 10,
              DC_DRIVER = 11, DC_BINNAMES = 12, DC_ENUMRESOLUTIONS = 13, DC_FILEDEPENDENCIES = 14,
              DC_TRUETYPE = 15, DC_PAPERNAMES = 16, DC_ORIENTATION = 17, DC_COPIES = 18,
              DC_COLORDEVICE = 32 };
// DC_PAPERS: WORD codes; DC_PAPERNAMES: 64 bytes per name; DC_PAPERSIZE: POINT in 0.1 mm;
// DC_BINS: WORD; DC_BINNAMES: 24 bytes per name; DC_ENUMRESOLUTIONS: two LONGs each.
// output null: the count only. -1 for an unknown printer.
int DeviceCapabilities(const char* device, const char* port, WORD capability, char* output,
                       const DEVMODEA* devmode);
#define DeviceCapabilitiesA DeviceCapabilities
BOOL GetDefaultPrinter(char* buffer, DWORD* size);
BOOL SetDefaultPrinter(const char* device);

namespace plat {

struct PrinterInfo {
  std::string device;   // Shift-JIS
  std::string driver;
  std::string port;
  std::string Text() const { return device + "," + driver + "," + port; }
};
// The printers of the machine: CUPS queues (when a CUPS server answers), then the PDF
// printer.
std::vector<PrinterInfo> Printers();
bool FindPrinter(const char* device, PrinterInfo* out);
// Forgets the cached list of CUPS queues (read again on the next call).
void RefreshPrinters();

// The PDF printer's folder (host path). Default: $ULDRA_PDF_DIR, else the user's
// ~/.local/share/uldra/PDF. Each job writes "<document name>.pdf" there, with " (2)",
// " (3)" ... added when the name is taken; DOCINFO's lpszOutput names the file instead.
void SetPdfFolder(const std::string& hostFolder);
std::string PdfFolder();
// The host path of the last PDF file the PDF printer finished in this process.
std::string LastPdfFile();

// The device mode a printer starts with (null when there is no such printer).
bool DefaultDevMode(const char* device, DEVMODEA* out);

}  // namespace plat
