/*
 * Serves time in nanoseconds from the system's monotonic clock or from a counter moved by hand,
 * with g_manual choosing between them at each read and sleep.
 */
#include "host/clock.h"

#include <ctime>

namespace host {
namespace {
bool g_manual = false;
std::uint64_t g_manualNs = 0;

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * kCounterPerSecond + std::uint64_t(ts.tv_nsec);
}
}  // namespace

std::uint64_t CounterNow() { return g_manual ? g_manualNs : MonotonicNs(); }

std::uint32_t TickMs() { return std::uint32_t(CounterNow() / 1000000ull); }

void SleepMs(std::uint32_t ms) {
  if (g_manual) {
    AdvanceManualClock(ms);
    return;
  }
  timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  // When a signal interrupts nanosleep it writes the time left into ts, so the retry sleeps only
  // the remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void InstallManualClock(std::uint64_t startMs) {
  g_manual = true;
  g_manualNs = startMs * 1000000ull;
}

void AdvanceManualClock(std::uint64_t ms) { g_manualNs += ms * 1000000ull; }

void RemoveManualClock() { g_manual = false; }

bool ManualClockInstalled() { return g_manual; }

}  // namespace host
