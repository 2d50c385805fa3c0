/*
 * Queues WAV recordings and plays them one at a time on a single worker thread. QueueWav starts
 * the worker on first use and wakes it; the worker takes the oldest entry, has ParseWav check it
 * and hands the samples to AlsaPlay. One mutex guards the queue and the counters. The stop flag,
 * once set by StopWavPlayer, is never cleared, so later recordings are ignored.
 */
#include "wavplay.h"

#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "alsaout.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  // The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the higher
  // bits.
  return (uint32_t)(unsigned char)b[at] | (uint32_t)(unsigned char)b[at + 1] << 8 |
         (uint32_t)(unsigned char)b[at + 2] << 16 | (uint32_t)(unsigned char)b[at + 3] << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return (uint16_t)((unsigned char)b[at] | (unsigned char)b[at + 1] << 8);
}

struct Player {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> queue;
  std::thread worker;
  std::atomic<bool> stop{false};
  int played = 0, silent = 0;
};

Player& ThePlayer() {
  static Player* p = new Player;  // lives until the process ends
  return *p;
}

enum { kMaxQueued = 4 };

void Work() {
  Player& p = ThePlayer();
  for (;;) {
    std::string bytes;
    {
      std::unique_lock<std::mutex> lock(p.mutex);
      p.wake.wait(lock, [&] { return p.stop || !p.queue.empty(); });
      if (p.stop) return;
      bytes = std::move(p.queue.front());
      p.queue.pop_front();
    }
    WavSound sound;
    if (!ParseWav(bytes, &sound)) continue;
    // Played without holding the lock, so QueueWav can add recordings meanwhile; the stop flag is
    // passed along to cut playback short.
    const bool reached = AlsaPlay(sound.channels, sound.rate, sound.bits, sound.samples, &p.stop);
    std::lock_guard<std::mutex> lock(p.mutex);
    ++(reached ? p.played : p.silent);
  }
}

}  // namespace

bool ParseWav(const std::string& b, WavSound* out) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool haveFormat = false, haveData = false;
  WavSound s;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    const size_t avail = b.size() - body;
    const size_t len = size < avail ? size : avail;  // a cut last chunk plays what is there
    if (id == "fmt ") {
      if (len < 16 || Le16(b, body) != 1) return false;  // PCM only
      s.channels = Le16(b, body + 2);
      s.rate = (int)Le32(b, body + 4);
      s.bits = Le16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      s.samples = b.substr(body, len);
      haveData = true;
    }
    // Chunk bodies are padded to an even length: a 3-byte body advances by 4.
    at = body + len + (len & 1);
  }
  if (!haveFormat || !haveData) return false;
  if (s.channels < 1 || s.channels > 8 || s.rate < 1000 || s.rate > 384000) return false;
  if (s.bits != 8 && s.bits != 16 && s.bits != 24 && s.bits != 32) return false;
  const size_t frame = (size_t)s.channels * (size_t)(s.bits / 8);
  // Drops a trailing partial frame: 11 bytes of 16-bit stereo, 4 per frame, become 8.
  s.samples.resize(s.samples.size() / frame * frame);
  *out = std::move(s);
  return true;
}

void QueueWav(const std::string& bytes) {
  Player& p = ThePlayer();
  std::lock_guard<std::mutex> lock(p.mutex);
  if (p.stop) return;
  if (!p.worker.joinable()) p.worker = std::thread(Work);
  // With four waiting, the oldest makes room; the one being played has already left the queue.
  if (p.queue.size() >= kMaxQueued) p.queue.pop_front();
  p.queue.push_back(bytes);
  p.wake.notify_one();
}

void StopWavPlayer() {
  Player& p = ThePlayer();
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.stop = true;
    p.queue.clear();
    p.wake.notify_all();
  }
  // Joined only after the lock is released: the worker needs the mutex to wake up or count, and
  // would otherwise deadlock.
  if (p.worker.joinable()) p.worker.join();
}

int WavPlayedCount() {
  Player& p = ThePlayer();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.played;
}

int WavSilentCount() {
  Player& p = ThePlayer();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.silent;
}
