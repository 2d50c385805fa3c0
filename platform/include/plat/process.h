// Program starts with the Windows semantics, never through a shell.
//
// A command line is split into program and arguments as the Windows runtime does
// (blanks separate, double quotes group, backslashes before a quote escape it). The
// program is looked up, in this order, as a suite path relative to the current folder,
// in the calling program's folder and along $PATH; a trailing ".exe" is ignored. The
// child inherits the drive table and the current drive and folders ($ULDRA_CWD) and
// runs with the host folder of the current suite folder as its working folder.
//
// Every started program runs in a process group of its own and writes its output and
// errors where this program does (a test build may send them to a file of its own).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "plat/wintypes.h"

// Returns a value above 31 when started; else 0 (out of resources), 2 (file not
// found), 3 (path not found), 11 (not an executable).
UINT WinExec(const char* cmdLine, UINT show);

// verb nullptr or "open": a program is started with params; any other file opens with
// the desktop's opener (xdg-open). Returns a value above 32 on success, else
// SE_ERR_FNF (2), SE_ERR_PNF (3), SE_ERR_ACCESSDENIED (5), SE_ERR_NOASSOC (31).
HINSTANCE ShellExecute(HWND hwnd, const char* verb, const char* file, const char* params,
                       const char* dir, int show);
enum { SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8,
       SE_ERR_NOASSOC = 31 };
enum : ULONG { SEE_MASK_NOCLOSEPROCESS = 0x40, SEE_MASK_FLAG_NO_UI = 0x400 };

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  const char* lpVerb;
  const char* lpFile;
  const char* lpParameters;
  const char* lpDirectory;
  int nShow;
  HINSTANCE hInstApp;   // > 32 on success, else the error code as in ShellExecute
  HANDLE hProcess;      // with SEE_MASK_NOCLOSEPROCESS: the child, for waits
};
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

enum : DWORD { INFINITE = 0xFFFFFFFF, WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 258, WAIT_FAILED = 0xFFFFFFFF,
               STILL_ACTIVE = 259 };
DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds);
BOOL GetExitCodeProcess(HANDLE h, DWORD* code);
BOOL TerminateProcess(HANDLE h, UINT exitCode);
BOOL CloseHandle(HANDLE h);
void Sleep(DWORD milliseconds);

namespace plat {
// The Windows runtime's split of a command line into argv.
std::vector<std::string> SplitCommandLine(const std::string& cmdLine);
// Host path of the program a command would start ("" when none is found); err gets 2 or 3.
std::string FindProgram(const std::string& program, int* err = nullptr);
// Suite path of the folder of the running program.
std::string ProgramFolder();
// The process's own command line as the suite sees it (arguments after the program).
std::string CommandLineArgs();
void SetCommandLineArgs(int argc, char** argv);

// The program token of a command line (as SplitCommandLine gives it) and, in rest, the
// arguments exactly as written after it (leading blanks removed).
std::string SplitProgram(const std::string& cmdLine, std::string* rest);
// One argument quoted so that SplitCommandLine gives it back unchanged.
std::string QuoteArgument(const std::string& arg);
// The host process id behind a process handle; 0 when h is not one.
int ProcessId(HANDLE h);
// Other kinds of handles join CloseHandle through a closer that returns true when it
// owned (and closed) h. Process handles are tried first.
void AddHandleCloser(std::function<bool(HANDLE)> closer);
// Observers learn the process id of every program this process starts (tests own what
// they start). Returns a token for RemoveProgramStartObserver.
int AddProgramStartObserver(std::function<void(int pid)> observer);
void RemoveProgramStartObserver(int token);
// The start time of process pid (clock ticks after boot): with the id it names one process,
// as an id alone does not once the system gave it to another. 0 when there is no such
// process, or it has ended and waits to be reaped.
unsigned long long ProcessStartTime(long pid);
// This program's process id.
long CurrentProcessId();
}  // namespace plat
