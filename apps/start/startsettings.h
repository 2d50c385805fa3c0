// Values the launcher reads once when it starts, and its own start.ini.
#pragma once
#include <string>

struct StartSettings {
  int startNumber = 0;   // the command line's number; non-zero: back from another program
  int edition = 0;       // product edition
  int cadFlag = 0;       // 1: the outside CAD program is linked
  int helpFlag = 1;      // 0: no help command
  int powerOffFlag = 1;  // 1: leaving offers to power the computer off
};

// Leading digits of the whole command line (blanks before them allowed); 0 when it does
// not begin with a number.
int ParseStartNumber(const char* cmdLine);
StartSettings ReadStartSettings(const char* cmdLine);
// The settings read by CStartApp::InitInstance (set once, read everywhere).
StartSettings& TheStartSettings();

// 1 when the digitizer model asks for the digitizer badge and master warning (1 or 629).
int DigitizerFlag();

// "start.ini" in the current folder, [HISTORY] 解像度表示 (default 1).
std::string StartIniPath();
int GetKaizoudoIni();
void SetKaizoudoIni(int value);
// The resolution notice is shown when the setting is 1 and the screen is narrower than
// 1000 pixels.
bool ResolutionNoticeDue(int horizontalPixels);
