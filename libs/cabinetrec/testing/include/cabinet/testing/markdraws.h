// Include once in a test program: the estimate records' marks that program draws are the
// ones the test queued in QueuedMarkDraws(), then random ones, so a test can make a new
// record draw the mark of a record that exists.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "cabinet/identity.h"

namespace cabinet::testing {
inline std::deque<uint16_t>& QueuedMarkDraws() {
  static std::deque<uint16_t> draws;
  return draws;
}
}  // namespace cabinet::testing

namespace cabinet {
uint16_t DrawHikMarkBits() {
  std::deque<uint16_t>& draws = testing::QueuedMarkDraws();
  if (draws.empty()) {
    static std::random_device device;
    return (uint16_t)device();
  }
  const uint16_t m = draws.front();
  draws.pop_front();
  return m;
}
}  // namespace cabinet
