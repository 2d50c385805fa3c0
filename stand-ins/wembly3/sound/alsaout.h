// The sound device through ALSA: the only place that talks to it.
#pragma once
#include <atomic>
#include <string>

// Plays interleaved little-endian PCM samples on the default device ($ULDRA_SOUND_DEVICE
// names another ALSA device) and waits until they
// are out (or *stop turns true). False when there is no usable device.
bool AlsaPlay(int channels, int rate, int bits, const std::string& samples, const std::atomic<bool>* stop);
