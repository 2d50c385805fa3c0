// The per-user registry: keys under HKEY_CURRENT_USER kept in the file "registry.ini" of
// the suite's Windows folder (one section per key path, one "name=type:value" line per
// value). Keys under HKEY_LOCAL_MACHINE live in the same file under a root of their own
// (so they too are per user here). Only DWORD and string values are kept; other roots are
// refused.
#pragma once
#include "plat/wintypes.h"

struct RegKeyTag;
typedef RegKeyTag* HKEY;
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002)

enum : DWORD { REG_SZ = 1, REG_DWORD = 4 };
enum : DWORD { KEY_QUERY_VALUE = 0x0001, KEY_SET_VALUE = 0x0002, KEY_READ = 0x20019,
               KEY_WRITE = 0x20006, KEY_ALL_ACCESS = 0xF003F };
enum : DWORD { REG_OPTION_NON_VOLATILE = 0, REG_CREATED_NEW_KEY = 1, REG_OPENED_EXISTING_KEY = 2 };

// Opens the key below root (created when missing, also its file); ERROR_SUCCESS or an error.
LONG RegCreateKeyEx(HKEY root, const char* subKey, DWORD reserved, char* cls, DWORD options,
                    DWORD access, void* security, HKEY* result, DWORD* disposition);
LONG RegOpenKeyEx(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// type and data may be null; size in and out. ERROR_FILE_NOT_FOUND for a missing value,
// ERROR_MORE_DATA when data is too small (size then tells the size needed).
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegCloseKey(HKEY key);
