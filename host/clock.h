// Monotonic time for the whole program, with a manual clock for tests.
#pragma once
#include <cstdint>

namespace host {

// Ticks of CounterNow() per second (the counter runs in nanoseconds).
inline constexpr std::uint64_t kCounterPerSecond = 1000000000ull;

// A monotonic high-resolution counter (CLOCK_MONOTONIC, or the manual clock).
std::uint64_t CounterNow();

// Milliseconds of the monotonic clock, wrapping at 2^32 (the system tick count).
std::uint32_t TickMs();

// Sleeps the calling thread; under the manual clock it advances the clock instead.
void SleepMs(std::uint32_t ms);

// Test seam: while installed, CounterNow/TickMs read a clock that moves only
// through AdvanceManualClock (or SleepMs). Installing starts it at startMs.
void InstallManualClock(std::uint64_t startMs = 0);
void AdvanceManualClock(std::uint64_t ms);
void RemoveManualClock();
bool ManualClockInstalled();

}  // namespace host
