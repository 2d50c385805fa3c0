/*
 * Posts play and close requests to the player's window without waiting for them, and builds the
 * path of a recording. The process-wide atomic switch gates playing but not quitting.
 */
#include "wembly3/wembly3.h"

#include <atomic>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/window.h"

namespace {
std::atomic<int> g_on{1};
}  // namespace

void MyPlaySoundSet(int on) { g_on = on ? 1 : 0; }

int MyPlaySoundIsOn() { return g_on; }

void MyPlaySound(HWND player, int number) { MyPlaySoundExt(player, number, 0); }

void MyPlaySoundExt(HWND player, int number, int trade) {
  if (!player || !g_on) return;
  PostMessage(player, WEMBLY3_WM_PLAY, (WPARAM)number, (LPARAM)trade);
}

void MyPlaySoundQuit(HWND player) {
  if (!player) return;
  PostMessage(player, WM_CLOSE, 0, 0);
}

void WemblySoundFile(const char* waveFolder, int number, int trade, char* out, int size) {
  if (!out || size <= 0) return;
  const char* folder = waveFolder ? waveFolder : "";
  // Trade 2, number 305 gives "2\305.wav" after the folder; trade 9 is out of range, so number 7
  // gives "7.wav".
  std::string path = trade >= 1 && trade <= 4 ? crt_format("%s%d\\%d.wav", folder, trade, number)
                                              : crt_format("%s%d.wav", folder, number);
  plat::SjisCopyCut(out, path.c_str(), (size_t)size);
}
