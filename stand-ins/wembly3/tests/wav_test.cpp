// WAV recordings as the player reads them, and where it looks for a sound's recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plat/process.h"

#include "wavplay.h"
#include "wembly3/wembly3.h"

namespace {

std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

std::string Wav(int format, int channels, int rate, int bits, const std::string& data,
                const std::string& extraChunk = "") {
  std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                    Le(channels * bits / 8, 2) + Le(bits, 2);
  std::string body = "WAVE" + extraChunk + "fmt " + Le((uint32_t)fmt.size(), 4) + fmt + "data" +
                     Le((uint32_t)data.size(), 4) + data;
  return "RIFF" + Le((uint32_t)body.size(), 4) + body;
}

}  // namespace

TEST(WavTest, PlainPcmRecordings) {
  WavSound s;
  ASSERT_TRUE(ParseWav(Wav(1, 1, 22050, 16, std::string(10, '\1')), &s));
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.rate, 22050);
  EXPECT_EQ(s.bits, 16);
  EXPECT_EQ(s.samples.size(), 10u);
  // A chunk before the format is skipped (odd sizes are padded); a half frame is dropped.
  ASSERT_TRUE(ParseWav(Wav(1, 2, 44100, 16, std::string(11, '\2'), "LIST" + Le(3, 4) + "abc" + '\0'), &s));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.samples.size(), 8u);
}

TEST(WavTest, WhatIsNotPlayed) {
  WavSound s;
  EXPECT_FALSE(ParseWav("", &s));
  EXPECT_FALSE(ParseWav("RIFF\0\0\0\0WAVX", &s));
  EXPECT_FALSE(ParseWav(Wav(3, 1, 22050, 32, "abcd"), &s));   // floating point
  EXPECT_FALSE(ParseWav(Wav(1, 1, 22050, 12, "abcd"), &s));   // odd sample size
  EXPECT_FALSE(ParseWav(Wav(1, 0, 22050, 16, "abcd"), &s));
  std::string noData = Wav(1, 1, 8000, 8, "");
  noData.resize(noData.size() - 8);
  EXPECT_FALSE(ParseWav(noData, &s));
}

namespace {
bool WaitCount(int (*count)(), int want) {
  for (int i = 0; i < 500 && count() < want; ++i) Sleep(10);
  return count() >= want;
}
}  // namespace

TEST(WavTest, PlayedOnTheDeviceOrDroppedSilently) {
  // ALSA's null device takes the samples like a sound card.
  setenv("ULDRA_SOUND_DEVICE", "null", 1);
  QueueWav(Wav(1, 1, 8000, 16, std::string(1600, '\0')));
  QueueWav(Wav(1, 2, 44100, 8, std::string(882, '\x80')));
  EXPECT_TRUE(WaitCount(WavPlayedCount, 2));
  QueueWav("not a recording");  // skipped without a count
  // A device that does not exist: dropped, the player goes on.
  setenv("ULDRA_SOUND_DEVICE", "no_such_device", 1);
  QueueWav(Wav(1, 1, 8000, 8, "abcd"));
  EXPECT_TRUE(WaitCount(WavSilentCount, 1));
  EXPECT_EQ(WavPlayedCount(), 2);
  unsetenv("ULDRA_SOUND_DEVICE");
  for (int i = 0; i < 10; ++i) QueueWav(Wav(1, 1, 8000, 8, std::string(800, '\x80')));
  StopWavPlayer();  // returns although the queue was full and a device may be missing
  QueueWav(Wav(1, 1, 8000, 8, "x"));  // after the stop: dropped
  SUCCEED();
}

TEST(WavTest, RecordingOfASound) {
  char path[256];
  WemblySoundFile("C:\\ULDRA\\WAV\\", 1, 0, path, sizeof path);
  EXPECT_STREQ(path, "C:\\ULDRA\\WAV\\1.wav");
  WemblySoundFile("C:\\ULDRA\\WAV\\", 305, 2, path, sizeof path);
  EXPECT_STREQ(path, "C:\\ULDRA\\WAV\\2\\305.wav");
  WemblySoundFile("C:\\ULDRA\\WAV\\", 7, 9, path, sizeof path);
  EXPECT_STREQ(path, "C:\\ULDRA\\WAV\\7.wav");
}

TEST(WavTest, SwitchAndNullPlayer) {
  MyPlaySoundSet(0);
  EXPECT_EQ(MyPlaySoundIsOn(), 0);
  MyPlaySound(nullptr, 1);  // accepted, nothing happens
  MyPlaySoundQuit(nullptr);
  MyPlaySoundSet(5);
  EXPECT_EQ(MyPlaySoundIsOn(), 1);
}
