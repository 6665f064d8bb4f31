#include "engine/timer.h"

#include "host/clock.h"

CpuTimer::CpuTimer() : start_(host::CounterNow()), ticksPerSecond_(host::kCounterPerSecond) {
  FillHistory();
}

std::uint32_t CpuTimer::Ms() const {
  // The manual clock counts from its own zero, not from the real start.
  const std::uint64_t start = host::ManualClockInstalled() ? 0 : start_;
  return static_cast<std::uint32_t>(((host::CounterNow() - start) * 1000u) / ticksPerSecond_);
}

void CpuTimer::FillHistory() {
  const std::uint32_t now = Ms();
  for (std::uint32_t& h : history_) h = now;
}

std::int32_t CpuTimer::AverageHistory() {
  std::uint64_t sum = 0;
  for (int i = 0; i < 7; ++i) {
    history_[i] = history_[i + 1];
    sum += history_[i];
  }
  history_[7] = Ms();
  sum += history_[7];
  return static_cast<std::int32_t>(sum / 8);
}

CpuTimer& GetCpuTimer() {
  static CpuTimer timer;
  return timer;
}

// The start time is taken while the program's static objects are built.
[[maybe_unused]] static const CpuTimer& kStartedBeforeMain = GetCpuTimer();
