#include "alsaout.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace {

// The library reports a missing device on standard error; the player stays quiet.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_format_t Format(int bits) {
  switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    default: return SND_PCM_FORMAT_S32_LE;
  }
}

}  // namespace

bool AlsaPlay(int channels, int rate, int bits, const std::string& samples, const std::atomic<bool>* stop) {
  snd_lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = nullptr;
  // The machine's default device, unless the user names another one.
  const char* device = getenv("ULDRA_SOUND_DEVICE");
  if (!device || !*device) device = "default";
  // Opened without blocking, so a busy or missing device never holds the player up.
  if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, Format(bits), SND_PCM_ACCESS_RW_INTERLEAVED, (unsigned)channels,
                         (unsigned)rate, 1, 200000) < 0) {
    snd_pcm_close(pcm);
    return false;
  }
  const size_t frameBytes = (size_t)channels * (size_t)(bits / 8);
  const char* data = samples.data();
  snd_pcm_uframes_t left = samples.size() / frameBytes;
  while (left > 0 && !*stop) {
    const snd_pcm_uframes_t chunk = left < 4096 ? left : 4096;
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, chunk);
    if (n < 0) n = snd_pcm_recover(pcm, (int)n, 1);
    if (n < 0) break;
    data += (size_t)n * frameBytes;
    left -= (snd_pcm_uframes_t)n;
  }
  if (!*stop) snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return true;
}
