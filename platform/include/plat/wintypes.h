// Basic types, constants and handles of the platform layer.
// Kept free of Qt, POSIX and iconv: suite code includes only this layer's headers.
#pragma once
#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef intptr_t WPARAM_BASE;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Opaque handles. A window handle names a window of the window layer; a null handle is "no window".
typedef struct PlatWindow* HWND;
typedef struct PlatInstance* HINSTANCE;
typedef struct PlatProcess* HANDLE_PROCESS;
typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };

inline constexpr COLORREF RGB(int r, int g, int b) {
  return (COLORREF)((BYTE)r | ((WORD)(BYTE)g << 8) | ((DWORD)(BYTE)b << 16));
}
inline constexpr BYTE GetRValue(COLORREF c) { return (BYTE)(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return (BYTE)((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return (BYTE)((c >> 16) & 0xFF); }

// Show-window modes used by program starts and windows.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
             SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// Last-error support: platform calls that fail set it, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD code);
enum : DWORD { ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3,
               ERROR_TOO_MANY_OPEN_FILES = 4, ERROR_ACCESS_DENIED = 5, ERROR_INVALID_HANDLE = 6,
               ERROR_NOT_ENOUGH_MEMORY = 8, ERROR_BAD_FORMAT = 11, ERROR_NO_MORE_FILES = 18,
               ERROR_WRITE_PROTECT = 19, ERROR_NOT_READY = 21, ERROR_SHARING_VIOLATION = 32,
               ERROR_HANDLE_EOF = 38, ERROR_FILE_EXISTS = 80, ERROR_INVALID_PARAMETER = 87,
               ERROR_DISK_FULL = 112, ERROR_INSUFFICIENT_BUFFER = 122, ERROR_ALREADY_EXISTS = 183,
               WAIT_TIMEOUT_CODE = 258,
               ERROR_NOT_SAME_DEVICE = 17, ERROR_WRITE_FAULT = 29, ERROR_GEN_FAILURE = 31, ERROR_HANDLE_DISK_FULL = 39,
               ERROR_CANNOT_MAKE = 82, ERROR_INVALID_NAME = 123, ERROR_DIR_NOT_EMPTY = 145,
               ERROR_BUSY = 170, ERROR_FILENAME_EXCED_RANGE = 206, ERROR_MORE_DATA = 234,
               ERROR_DIRECTORY = 267 };
