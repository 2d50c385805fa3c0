// Windows by handle: messages (post, send, peek, dispatch), timers, capture, focus,
// geometry, text, invalidation and scrolling, with the Windows semantics.
//
// Every window lives on the window thread (the thread that runs the application).
//
// Any thread may call PostMessage, PostQuitMessage, SendMessage, FindWindow, IsWindow,
// GetWindowThreadProcessId and plat::IsWindowThread. PostMessage queues a message
// (messages to one window are handled in the order they were posted) and SendMessage
// waits until the window thread has handled it; a send to a window that is closing or
// gone returns 0 at once instead of waiting. Every other call here belongs to the window
// thread; timers, capture and the look-ups of parents and dialog items refuse (0, FALSE
// or nullptr, with a line on stderr) when called from another thread.
//
// A handle found by title in another process (FindWindow) is a proxy: posting to it or
// sending to it reaches that process's window (integer wParam and lParam only). A post
// never waits for the other program: it is queued there and arrives once and in order,
// also while that program is busy or still starting, and also when the sender ends right
// after posting; FALSE when that window or program is gone. A send waits for the answer;
// while it waits, the window thread answers the sends that reach it, so two programs that
// send to each other both return. A receiver that ends meanwhile gives 0.
#pragma once
#include "plat/geometry.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/wintypes.h"

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_POPUPWINDOW = 0x80880000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x200;
inline constexpr DWORD WS_EX_STATICEDGE = 0x20000;
inline constexpr DWORD WS_EX_TOPMOST = 0x8;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x80;
// A top-level window that a click does not activate: the keyboard stays where it was.
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, uintptr_t, DWORD);

// ---- Messages -----------------------------------------------------------------------
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);   // hwnd nullptr: the thread's queue
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
void PostQuitMessage(int exitCode);
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// Looks at the posted messages of the window thread (hwnd nullptr: all). Before it looks,
// the window system's pending input and paint requests are delivered (they reach their
// windows' handlers directly, as Windows' own peek does with sent messages).
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits for the next posted message; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// The keyboard handling of a dialog: Tab / Shift+Tab move among its tab stops, arrows
// among a group, Enter presses the default button, Escape cancels. TRUE when it took msg.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l);

// ---- Timers ---------------------------------------------------------------------------
// A timer posts WM_TIMER (wParam the id) to its window every elapse milliseconds; with
// proc given, proc is called instead. Returns the id (nonzero) or 0. Window thread only.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, uintptr_t id);

// ---- Window state and geometry ----------------------------------------------------------
BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);   // returns TRUE when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetTopLevelWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);      // screen coordinates
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
enum : UINT { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOACTIVATE = 0x10,
              SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80 };
// Insert-after values: above its siblings (top-level windows: above the other windows),
// below them, always on top, no longer always on top.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags);
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;              // SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;     // screen coordinates of the restored window
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);   // also shows it by showCmd
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
HWND WindowFromPoint(POINT pt);
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3,
             SM_CYCAPTION = 4, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17,
             SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37 };
int GetSystemMetrics(int index);
// The work area (the screen less its panels, in screen coordinates) of the screen that holds
// pt, or of the primary screen when no screen holds it; FALSE when there is no screen.
BOOL GetWorkAreaAt(POINT pt, RECT* area);
UINT GetDoubleClickTime();
DWORD GetWindowLong(HWND hwnd, int index);   // GWL_STYLE, GWL_ID; 0, 4, ...: the window's extra values
DWORD SetWindowLong(HWND hwnd, int index, DWORD value);
enum : int { GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_ID = -12 };

// ---- Text (Shift-JIS) -------------------------------------------------------------------
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buf, int size);   // bytes copied, cut on a character
int GetWindowTextLength(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buf, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM w, LPARAM l);
// Fills a list box with a listing: files matching pathSpec (a suite path pattern), with
// DDL_DIRECTORY folders as "[name]" and with DDL_DRIVES drives as "[-c-]".
int DlgDirList(HWND dialog, char* pathSpec, int listId, int staticId, UINT type);
BOOL DlgDirSelectEx(HWND dialog, char* buf, int size, int listId);

// ---- Painting ------------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);   // rect nullptr: whole client
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);       // paints now when part of the window is invalid
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Moves the client area's pixels by (dx, dy) and invalidates the uncovered part.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// ---- Window scroll bars (WS_HSCROLL / WS_VSCROLL) and scroll-bar controls (SB_CTL) -----
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
enum : UINT { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8,
              SIF_TRACKPOS = 0x10, SIF_ALL = 0x17 };
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);   // returns the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);
enum : UINT { ESB_ENABLE_BOTH = 0, ESB_DISABLE_BOTH = 3 };

// ---- Mouse capture ------------------------------------------------------------------------
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Finding windows ---------------------------------------------------------------------
// A top-level window by exact title (Shift-JIS), in this process first, then among the
// windows that other programs of the user registered. cls is ignored (no window classes).
// Any thread.
HWND FindWindow(const char* cls, const char* title);
namespace plat {
// The same look-up for a top-level window whose title begins with prefix (Shift-JIS), for
// a program whose title changes with what it shows.
HWND FindWindowByTitlePrefix(const char* prefix);
}  // namespace plat
// The process of a window (this process's id for local windows).
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid);

void MessageBeepDefault();

namespace plat {
// True on the window thread.
bool IsWindowThread();
// The application object of the window layer exists (created on the first window when the
// program made none: tests need no set-up).
void EnsureApplication();
// Delivers the window system's pending events once (input, paint, timers) without taking
// a posted message. Returns the number of messages the windows handled meanwhile.
int ProcessPendingEvents();
// Handles what comes, posted messages too, for ms milliseconds and until nothing is left,
// but never past a timer's next tick once the time has passed: a timer whose handler is
// slower than the timer keeps no pump going for ever. With 0 it handles what is pending and
// what that posts, up to a timer's next tick.
void PumpMessages(int ms = 0);
}  // namespace plat
