// The suite's sound library: programs switch their sounds on or off and hand numbered
// sounds to the sound player, a small program whose top-level window is titled
// "KORVIN-SOUND". The player finds the recordings in the installation's WAV folder.
// Every call accepts a null player window and then does nothing.
#pragma once
#include "plat/wintypes.h"

// Title of the player's window.
#define WEMBLY3_PLAYER_TITLE "KORVIN-SOUND"

// Messages the player's window understands (posted, integer arguments only).
enum : unsigned {
  WEMBLY3_WM_PLAY = 0x0400 + 0x357,  // wParam sound number, lParam trade (0 = none)
};

// Switches this program's sounds on (1) or off (0).
void MyPlaySoundSet(int on);
// Plays sound number on the player (when this program's sounds are on).
void MyPlaySound(HWND player, int number);
// Plays a trade's recording of number (trade 1-4; the common recording when the trade
// has none of its own).
void MyPlaySoundExt(HWND player, int number, int trade);
// Ends the player.
void MyPlaySoundQuit(HWND player);
// The current switch (1 on, 0 off).
int MyPlaySoundIsOn();

// The recording of a sound: the WAV folder followed by "<trade>\<n>.wav" for a trade,
// else "<n>.wav" ("%d"); waveFolder ends with a backslash.
void WemblySoundFile(const char* waveFolder, int number, int trade, char* out, int size);
