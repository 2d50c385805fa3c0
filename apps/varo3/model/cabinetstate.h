// The one cabinet state of the program that every screen shares: the open year, the
// data kind and screen kind, the group, shelf and drawer tables and the selected slots.
#pragma once
#include <string>
#include "cabinet/records.h"
#include "plat/wintypes.h"

struct CabinetState {
  int yearIndex = -1;   // 0 = 1997; -1 none
  int dataKind = 1;     // 1 estimates, 2 invoices: the data folder of drawer operations
  int screenKind = 1;   // 1, 2; 3 and 4 copy into invoices / estimates; 8, 9 batch printing
  cabinet::GrpBlock grp{};
  cabinet::TanBlock tan{};
  cabinet::HikBlock hik{};
  int grpSlot = -1, tanSlot = -1, hikSlot = -1;
  int lastGroup[100];
  int mituNoAdvance[2] = {1, 1};  // numbering advance flags: estimates, invoices
  int copyOption2 = 0;
  HWND owner = nullptr;           // window that owns the cabinet's message boxes
  // How each table was last loaded (1 read, 0 no file, -1 refused): a table whose file
  // was refused is never written back over that file.
  int grpRead = 0, tanRead = 0, hikRead = 0;
  CabinetState();
};

// The program's cabinet state.
CabinetState& Cabinet();
// Back to the state at program start (tests, and a new run of the model).
void ResetCabinet();

// Message boxes of the cabinet, owned by the state's owner window.
int CabinetMessage(const char* text, const char* caption, unsigned type);
// A box that only tells (OK): shown once the program holds no data lock, so that no other
// program waits on the user reading it.
void CabinetNotice(const std::string& text, const char* caption, unsigned type);
