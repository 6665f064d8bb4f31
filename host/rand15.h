// The 15-bit linear congruential generator of the classic C runtime:
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// Rand15/SeedRand15 stand in for the C library's rand/srand, which the
// program never calls (its sequence must be the same on every machine).
#pragma once
#include <cstdint>

namespace host {

struct Lcg15 {
  std::uint32_t state = 1;
  int Next() {
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
  }
};

inline constexpr int kRand15Max = 0x7FFF;

int Rand15();                      // next number of the process-wide generator, 0..32767
void SeedRand15(std::uint32_t seed);  // sets its state (1 at start-up)

}  // namespace host
