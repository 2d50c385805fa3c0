// Putting the shipped masters of the installation medium back into the installed system:
// one step per archive (standard or user materials of a trade, the trade's other masters,
// symbols, postal codes, a layout set, sounds). Each step extracts its archive into a
// staging folder beside its target and swaps the extracted files in, the files of the
// target that the archive replaces out, only when the archiver reported success; a
// failed step leaves the target as it was. Messages go to the owner window.
#pragma once
#include <functional>
#include <string>

#include "plat/wintypes.h"

// The archiver's two calls, replaceable by tests (empty: the suite's archiver).
struct QuenzArchiver {
  std::function<int(int)> modeSwitchB;
  std::function<int(HWND, const char*, char*, DWORD)> command;
};
QuenzArchiver& QuenzArchiverCalls();

// "MASTER21.LZH".."MASTER24.LZH" and "SONOTA1.LZH".."SONOTA4.LZH" (other trades give 1).
std::string StdMstArchiveName(int trade);
std::string OtherMstArchiveName(int trade);

// 1 when the trade may load materials ([SYSTEM] 種別電気 .. 種別建築 not 0).
int IsTradeEnabledFor(int trade);

// The material step: MASTER2t.LZH of source (a folder ending in a backslash) into the
// trade's standard (side 1) or user (side 0) materials, then the CAD-code table and, for
// the standard electrical side, the digitizer-panel step. True when installed.
bool InstallZaiMstFrom(HWND owner, const std::string& source, int trade, int side);
// SONOTAt.LZH into the trade folder, replacing its eight masters.
bool InstallOtherMstFrom(HWND owner, const std::string& source, int trade);
// BMP.LZH into the bitmap folder.
bool InstallSymbolsFrom(HWND owner, const std::string& source);
// mail.lzh, layout<set>.lzh (set 1-3) and wave.lzh into their folders.
bool InstallPostalCodesFrom(HWND owner, const std::string& source);
bool InstallLayoutsFrom(HWND owner, const std::string& source, int set);
bool InstallSoundsFrom(HWND owner, const std::string& source);
