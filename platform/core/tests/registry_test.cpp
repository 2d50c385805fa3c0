// The per-user registry file: values kept across opens, types, sizes and refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "plat/registry.h"
#include "uldratest/testsupport.h"

namespace {
// Writes values through the Win32 registry calls, closes the key and reads them back through a
// newly opened handle, so a value held just in the first handle would fail. Each test keeps a
// TempSuite alive for its whole run. The later checks depend on the earlier steps: create, write,
// close, reopen, query.
TEST(RegistryTest, DwordAndStringValuesOutliveTheirKey) {
  plat::test::TempSuite suite;
  const char* path = "SOFTWARE\\Maker\\C:\\CAD\\Setup\\";
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &k), (LONG)ERROR_FILE_NOT_FOUND);
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), 0);
  EXPECT_EQ(disp, (DWORD)REG_CREATED_NEW_KEY);
  DWORD v = 0, type = 0, size = sizeof v;
  EXPECT_EQ(RegQueryValueEx(k, "bErrDown", nullptr, &type, (BYTE*)&v, &size), (LONG)ERROR_FILE_NOT_FOUND);
  v = 1;
  ASSERT_EQ(RegSetValueEx(k, "bErrDown", 0, REG_DWORD, (const BYTE*)&v, sizeof v), 0);
  const char* name = "図面 a";
  // The size of a REG_SZ counts the terminating zero: in UTF-8 the name takes 8 bytes, so nameSize
  // is 9.
  const DWORD nameSize = (DWORD)strlen(name) + 1;
  ASSERT_EQ(RegSetValueEx(k, "Name", 0, REG_SZ, (const BYTE*)name, nameSize), 0);
  RegCloseKey(k);

  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\maker\\c:\\cad\\setup", 0, KEY_READ, &k), 0)
      << "key paths compare without case, a trailing backslash aside";
  v = 0;
  size = sizeof v;
  ASSERT_EQ(RegQueryValueEx(k, "BERRDOWN", nullptr, &type, (BYTE*)&v, &size), 0);
  EXPECT_EQ(type, (DWORD)REG_DWORD);
  EXPECT_EQ(v, 1u);
  char small[4];
  // Four bytes cannot hold the name, so the query must refuse and still hand back the full size a
  // caller needs.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(k, "Name", nullptr, &type, (BYTE*)small, &size), (LONG)ERROR_MORE_DATA);
  EXPECT_EQ(size, nameSize);
  char text[32] = {};
  size = sizeof text;
  ASSERT_EQ(RegQueryValueEx(k, "Name", nullptr, &type, (BYTE*)text, &size), 0);
  EXPECT_EQ(type, (DWORD)REG_SZ);
  EXPECT_STREQ(text, name);
  // An equals sign in a value name and a line break in the data must both be refused.
  EXPECT_NE(RegSetValueEx(k, "a=b", 0, REG_DWORD, (const BYTE*)&v, sizeof v), 0);
  EXPECT_NE(RegSetValueEx(k, "x", 0, REG_SZ, (const BYTE*)"two\nlines", 10), 0);
  RegCloseKey(k);
  EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "bad]key", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
}

// A key made under HKEY_LOCAL_MACHINE must be missing at the same path under HKEY_CURRENT_USER,
// yet still readable under its own root.
TEST(RegistryTest, MachineKeysAreApartFromTheUsersOnes) {
  plat::test::TempSuite suite;
  const char* path = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ULDRA";
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
  const char* cmd = "C:\\ULDRA\\uninst -fC:\\ULDRA\\start\\pirsel1.ini -u";
  ASSERT_EQ(RegSetValueEx(k, "UninstallString", 0, REG_SZ, (const BYTE*)cmd, (DWORD)strlen(cmd) + 1), 0);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &k), (LONG)ERROR_FILE_NOT_FOUND)
      << "the user's root does not see the machine's keys";
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &k), 0);
  char text[256] = {};
  DWORD size = sizeof text, type = 0;
  ASSERT_EQ(RegQueryValueEx(k, "UninstallString", nullptr, &type, (BYTE*)text, &size), 0);
  EXPECT_STREQ(text, cmd);
  RegCloseKey(k);
}
}  // namespace
