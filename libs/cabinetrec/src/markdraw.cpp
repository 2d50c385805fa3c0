// The random source of the estimate records' marks, on its own so that nothing else comes
// with it.
#include <random>

#include "cabinet/identity.h"

namespace cabinet {

uint16_t DrawHikMarkBits() {
  static std::random_device device;
  return (uint16_t)device();
}

}  // namespace cabinet
