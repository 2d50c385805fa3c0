// Playback of WAV recordings on the machine's sound device, one after the other on a
// worker thread. Without a sound device every recording is dropped silently.
#pragma once
#include <string>

// The PCM format and samples of a RIFF WAVE file's bytes; false when it is not a plain
// PCM recording (8, 16, 24 or 32 bits, 1 to 8 channels).
struct WavSound {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::string samples;
};
bool ParseWav(const std::string& bytes, WavSound* out);

// Queues a recording; a full queue drops the oldest. Returns at once.
void QueueWav(const std::string& bytes);
// Stops the worker (the recording being played is cut short).
void StopWavPlayer();
// How many recordings reached the device, and how many found none (for tests).
int WavPlayedCount();
int WavSilentCount();
