// The places where a test build stands in for the world: a full disk, a refused open, a kill
// at a step of a swap, a slow disk, a user answering the dialogs. Each is a table of
// functions that only the test support (platform/testsupport/hooks/ and gui/, never
// installed) fills and registers; the installed programs carry the empty pointer and one
// relaxed load of it at each place, and nothing that sets it.
// What tests call (plat::test::FileFault, ...) lives with the test support.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/devmode.h"

class QImage;
namespace plat {
struct GdiCall;
}

class CDialog;
class CFileDialog;

namespace plat::hook {

// ---- The file layer ----------------------------------------------------------------------
enum class FileStep { Open = 0, Write = 1, Sync = 2, Rename = 3, Read = 4, Remove = 5 };
struct FileHooks {
  // True while a test counts the file steps: the layer then takes one road for each step
  // (no second spelling tried, no stream opened another way), so that the count is the same
  // from run to run.
  bool (*counting)();
  // True, with errno set, when this step is to fail as a full disk or a refused open would.
  bool (*stepFails)(FileStep step);
  // True, with errno EACCES, when fd (opened with flags) is to be taken as unreadable.
  bool (*readRefused)(int fd, int flags);
  // True, with errno set, when a flock of the lock file hostPath is to fail.
  bool (*lockRefused)(const std::string& hostPath);
  // The statfs type every file system is to be taken for; 0 for the real ones.
  unsigned long (*fileSystemType)();
  // False while the kernel's change notices are not to be used for the listings of names;
  // *switches counts the switches so far (each forgets every listing kept).
  bool (*changeNotices)(unsigned long* switches);
};
extern std::atomic<const FileHooks*> g_file;

// ---- The staged replace ------------------------------------------------------------------
struct StagedHooks {
  // A swap begins: its kill points count from here.
  void (*swapBegins)();
  // A put-back begins or ends (put-backs nest: only the outermost counts).
  void (*putBackBegins)();
  void (*putBackEnds)();
  // The swap or put-back has just done what name says.
  void (*point)(const char* name);
  // True while a swap is to be killed at one of its points: what it leaves to a cleanup
  // thread is then done in place, so that the points come in their one order.
  bool (*swapKillArmed)();
  // The renames after which a swap stops as if the program ended there; 0 for none.
  int (*stopAfterRenames)();
  // Milliseconds each step of a swap takes longer.
  int (*slowStepMs)();
  // Milliseconds a cleanup left to its thread begins later; negative: held until it is not.
  int (*slowCleanupMs)();
};
extern std::atomic<const StagedHooks*> g_staged;

// ---- Program start -----------------------------------------------------------------------
struct ProcessHooks {
  // The file a started program's output and errors go to (an open descriptor the caller
  // closes), or -1 to keep ours.
  int (*childOutputFd)();
};
extern std::atomic<const ProcessHooks*> g_process;

// ---- The window list ----------------------------------------------------------------------
struct WindowHooks {
  // A look-up of windows (FindWindow, ListTopLevelWindows) has just removed one file of what
  // programs that are gone left behind.
  void (*lookupRemoved)();
};
extern std::atomic<const WindowHooks*> g_windows;

// ---- The PDF printer ---------------------------------------------------------------------
// The points of taking away a file a PDF job made (its own at its end, or a killed job's
// when the next job clears what it left): the file at the name checked and found the job's;
// moved to the job's private name beside it; checked there, just before it is removed or put
// back under its name; removed or put back.
enum class PdfDropPoint { Checked, SetAside, CheckedAside, Settled };
struct PrintHooks {
  void (*pdfDropPoint)(PdfDropPoint point, const std::string& path);
};
extern std::atomic<const PrintHooks*> g_print;

// ---- Printers a test build adds ------------------------------------------------------------
// What a printer is like: resolution, paper and printable area. The library has its own for
// the CUPS queues and the PDF printer; a printer a test build adds brings one.
struct PrinterModel {
  int dpiX = 600, dpiY = 600;
  int physicalWidth = 0, physicalHeight = 0;   // portrait, device units; 0: from the paper
  int offsetX = 100, offsetY = 100;            // the printable area's margin, device units
  std::vector<PaperInfo> papers;               // empty: StandardPapers()
  short defaultPaper = DMPAPER_A4;
  short defaultOrientation = DMORIENT_PORTRAIT;
  bool color = true;
};
struct AddedPrinter {
  std::string device, driver, port;
  PrinterModel model;
  // Each page of a job also drawn into an image, handed over at the page's end.
  bool pageImages = false;
  // A device mode kept for the printer (DocumentProperties with DM_UPDATE) under another
  // generation is forgotten.
  unsigned generation = 0;
};
enum class JobStep { StartDoc, StartPage, EndPage, EndDoc, Abort };
// A job on an added printer at one of its steps. Every call on an added printer's device
// context is logged; the job's own begin at calls[firstCall].
struct AddedJob {
  const std::string& device;
  const std::string& docName;
  int id;
  int pages;                                   // begun so far
  const DEVMODEA& devmode;
  const std::vector<plat::GdiCall>& calls;
  size_t firstCall;
  const QImage* page;                          // at EndPage with pageImages: the page drawn
};
struct PrinterHooks {
  // The printers added after the machine's.
  std::vector<AddedPrinter> (*added)();
  // A job on one of them has reached step: false when the step fails (a job whose StartDoc
  // or EndDoc fails is not delivered). It never prints anywhere else.
  bool (*jobStep)(JobStep step, const AddedJob& job);
};
extern std::atomic<const PrinterHooks*> g_printers;
// ---- The window layer's dialogs -----------------------------------------------------------
struct DialogHooks {
  // True while a test answers the modal dialogs in the user's place: each is then run by
  // act below and cancelled when it is still open with nothing more to do, and a message
  // box answers its default button at once.
  bool (*driven)();
  // A modal dialog opened while driven (by its template id; -1 for the file dialog).
  void (*opened)(int templateId);
  // Does what is queued next for the dialog that is open; false when nothing was.
  bool (*act)(CDialog& dialog, int templateId);
  // The dialog was cancelled for want of anything queued.
  void (*unanswered)(int templateId);
  // The file dialog's answer while driven: the suite path chosen, "" for a cancel; *had
  // false when nothing was queued.
  std::string (*fileChosen)(CFileDialog& dialog, bool* had);
  // A modal dialog shown: once just after it was shown, before it was drawn or took input
  // (drawn false), once as it begins to take input (drawn true).
  void (*shown)(void* hwnd, bool drawn);
  // Milliseconds before they were drawn that questions (boxes that take no hasty click)
  // are taken as drawn, on the program's clock and the X server's; 0 for when they were.
  int64_t (*questionsDrawnEarlierMs)();
};
extern std::atomic<const DialogHooks*> g_dialogs;

template <class T>
inline const T* Hooks(const std::atomic<const T*>& slot) {
  return slot.load(std::memory_order_relaxed);
}

}  // namespace plat::hook
