// A recording from anywhere: a file that is no plain PCM recording is refused; one that
// is keeps its format within the player's bounds and whole frames of samples that were
// in the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "wavplay.h"

namespace {

std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (char)(v >> (8 * i) & 0xFF);
  return s;
}

std::string Wav(int channels, int rate, int bits, const std::string& samples, const std::string& extra) {
  std::string fmt = Le(1, 2) + Le((uint32_t)channels, 2) + Le((uint32_t)rate, 4) +
                    Le((uint32_t)(rate * channels * bits / 8), 4) + Le((uint32_t)(channels * bits / 8), 2) +
                    Le((uint32_t)bits, 2);
  std::string body = "WAVE" + extra + "fmt " + Le((uint32_t)fmt.size(), 4) + fmt + "data" +
                     Le((uint32_t)samples.size(), 4) + samples;
  if (samples.size() & 1) body += '\0';
  return "RIFF" + Le((uint32_t)body.size(), 4) + body;
}

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "mono16", Wav(1, 22050, 16, std::string(64, '\x10'), ""));
  uldra::fuzz::SaveSeed(dir, "stereo8-list", Wav(2, 8000, 8, std::string(33, '\x80'), "LIST" + Le(3, 4) + "abc" + '\0'));
  uldra::fuzz::SaveSeed(dir, "six24", Wav(6, 48000, 24, std::string(90, '\x01'), ""));
  // What the reader refuses or cuts: a format other than PCM, a recording cut inside its
  // data, an odd chunk before the format, a width or a rate it does not play.
  std::string adpcm = Wav(1, 22050, 16, std::string(8, '\x20'), "");
  adpcm[20] = 2;
  uldra::fuzz::SaveSeed(dir, "adpcm", adpcm);
  uldra::fuzz::SaveSeed(dir, "cut", Wav(2, 44100, 16, std::string(400, '\x33'), "").substr(0, 200));
  uldra::fuzz::SaveSeed(dir, "odd-chunk", Wav(1, 11025, 8, std::string(5, '\x7f'), "junk" + Le(1, 4) + "x" + '\0'));
  uldra::fuzz::SaveSeed(dir, "twelve-bits", Wav(1, 8000, 12, std::string(6, '\x01'), ""));
  uldra::fuzz::SaveSeed(dir, "slow", Wav(1, 500, 8, std::string(6, '\x01'), ""));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WavSound s;
  if (!ParseWav(bytes, &s)) return 0;
  if (s.channels < 1 || s.channels > 8 || s.rate < 1000 || s.rate > 384000) __builtin_trap();
  if (s.bits != 8 && s.bits != 16 && s.bits != 24 && s.bits != 32) __builtin_trap();
  if (s.samples.size() % ((size_t)s.channels * (size_t)(s.bits / 8)) != 0) __builtin_trap();
  if (s.samples.size() + 44 > size) __builtin_trap();
  return 0;
}
