#pragma once

#include <cstdint>

// The engine's own 15-bit generator: state = state * 214013 + 2531011,
// result (state >> 16) & 0x7FFF. The state starts as TimerMs() at start-up.
int Rand();
// Sets the generator's state.
void SeedRand(std::uint32_t state);
