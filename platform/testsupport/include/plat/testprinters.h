// Test support: printers that log their jobs instead of printing them, for tests and benches
// (through the printers' hook, plat/hooks.h; linked only into test programs and test builds).
// Each is listed after the machine's printers as "<name>,winspool,TEST:".
#pragma once
#include <string>
#include <vector>

#include "plat/gdi.h"

namespace plat::test {

// A printer with the given resolution, physical size and offsets and paper list, whose jobs
// are logged (the calls, as on the recording device) instead of printed. Its page size
// follows the device mode's paper unless physicalWidth/Height are given (portrait, device
// units; swapped for landscape). Adding one of a name already added replaces it, and forgets
// the device mode kept for it.
struct TestPrinterSpec {
  std::string name = "TESTPRN";
  int dpiX = 600, dpiY = 600;
  int physicalWidth = 0, physicalHeight = 0;   // 0: from the paper
  int offsetX = 100, offsetY = 100;            // printable area's margin, device units
  std::vector<PaperInfo> papers;               // empty: StandardPapers()
  short defaultPaper = DMPAPER_A4;
  short defaultOrientation = DMORIENT_PORTRAIT;
  bool color = true;
  bool failStartDoc = false, failStartPage = false, failEndPage = false, failEndDoc = false;
  bool renderPages = false;                    // also keep each page as a PNG (host folder below)
  std::string pngFolder;                       // page images "<job>-<page>.png" when renderPages
};
void AddTestPrinter(const TestPrinterSpec& spec);
void RemoveTestPrinters();

struct TestPrintJob {
  std::string printer;
  std::string docName;
  int pages = 0;
  bool ended = false;      // EndDoc reached
  bool aborted = false;
  DEVMODEA devmode{};
  std::vector<GdiCall> calls;   // every call of the job, from StartDoc to EndDoc
};
std::vector<TestPrintJob> TestPrintJobs(const std::string& printer = "");
void ClearTestPrintJobs();

}  // namespace plat::test
