#pragma once

#include <cstdint>

// The program's millisecond clock over the host's monotonic counter. Under the
// host's manual clock (tests) the milliseconds are the manual clock's own.
class CpuTimer {
 public:
  // Takes the start reading and fills the history.
  CpuTimer();

  // Milliseconds since construction: ((now - start) * 1000) / ticks per
  // second in unsigned 64-bit arithmetic, cut to 32 bits.
  std::uint32_t Ms() const;
  // Sets all eight history entries to the current time.
  void FillHistory();
  // Drops the oldest entry, appends the current time and returns the mean
  // of the eight entries (truncated).
  std::int32_t AverageHistory();

 private:
  std::uint64_t start_;
  std::uint64_t ticksPerSecond_;
  std::uint32_t history_[8];
};

// The process-wide timer, started before main.
CpuTimer& GetCpuTimer();
// Milliseconds since the process-wide timer started.
inline std::uint32_t TimerMs() { return GetCpuTimer().Ms(); }
